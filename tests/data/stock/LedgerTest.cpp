/*
 * Checks how rows enter, change and leave dqkc, the table of stock movements. Bookings and
 * checkouts add signed rows, a change of quantity adds one more movement, and a product edit
 * rewrites the attributes on the rows already there. Taking back a checkout deletes the rows that
 * carry its receipt number. The writers return the number of rows they touched, and the tests
 * compare that with raw SQL and with the summed stock.
 */
#include "StockFixture.h"

namespace tavik {
namespace {

using test::dumbbell;
using test::treadmill;

class LedgerTest : public test::StockFixture {};

TEST_F(LedgerTest, MovementsKeepTheirSignAndTextsStayText) {
    // Quotes, a semicolon and comment marks are spread over product and warehouse, so each of
    // these texts has to be stored and found again as it is.
    const test::Product odd{"器材'; --", "跑步机 -- 'x'", "O'Neil", "型号\"1\""};
    EXPECT_EQ(book(odd, "主仓'--", "-5", "12.5", "-62.5"), 1);
    // Read raw, the column gives a floating-point text, "-5.0". The summed line below formats the
    // same quantity as "-5".
    EXPECT_EQ(scalar("SELECT sl FROM dqkc"), "-5.0");
    EXPECT_EQ(scalar("SELECT JHJ FROM dqkc"), "12.5");
    EXPECT_EQ(scalar("SELECT JSumFee FROM dqkc"), "-62.5");
    EXPECT_EQ(scalar("SELECT bj FROM dqkc"), ""); // only checkout rows carry a receipt number
    const auto line = stockOf(odd, "主仓'--");
    EXPECT_EQ(line.quantity, "-5");
    EXPECT_EQ(line.value, "-62.5");
}

TEST_F(LedgerTest, AmountsAreStoredToTheFen) {
    // 3 times 0.833 is 2.499. The amount is rounded to two decimals and becomes 2.5, while the
    // unit price keeps all three.
    book(treadmill, "主仓", "3", "0.833", "2.499");
    EXPECT_EQ(scalar("SELECT JSumFee FROM dqkc"), "2.5");
    EXPECT_EQ(scalar("SELECT JHJ FROM dqkc"), "0.833"); // unit prices keep their places
}

TEST_F(LedgerTest, ProductLookupAlwaysGivesExactlyOneRecord) {
    // Three rows in three warehouses still have to give one record, because the lookup describes
    // the product and not its stock. That is also why SL stays empty.
    for (const char* warehouse : {"主仓", "分仓", "三仓"})
        book(treadmill, warehouse, "1", "100", "100");
    eTavecDBCall dbc;
    auto held = dbc.ShowDQKCStatus(treadmill.type, treadmill.name, treadmill.brand, treadmill.model);
    ASSERT_EQ(held->size(), 1u);
    EXPECT_EQ(held->front().MC, "跑步机");
    EXPECT_EQ(held->front().DJJ, "0");
    EXPECT_TRUE(held->front().SL.empty());

    // An unknown product also gives one record, with empty fields. Callers can use front() without
    // a check, but must look at the fields, not the size, to see whether something was found.
    auto unknown = dbc.ShowDQKCStatus(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model);
    ASSERT_EQ(unknown->size(), 1u);
    EXPECT_EQ(unknown->front().MC, "");
    EXPECT_EQ(unknown->front().BH, "");

    auto byCode = dbc.ShowDQKCStatus1("没有的编码");
    ASSERT_EQ(byCode->size(), 1u);
    EXPECT_EQ(byCode->front().BH, "");
}

TEST_F(LedgerTest, ProductEditReachesEveryWarehouseAndOnlyThatProduct) {
    // Differs from the treadmill in the brand alone, so an edit that matched by type, name and
    // model would reach it as well.
    const test::Product otherBrand{treadmill.type, treadmill.name, "乔山", treadmill.model};
    book(treadmill, "主仓", "10", "100", "1000");
    book(treadmill, "分仓", "5", "100", "500");
    book(otherBrand, "主仓", "2", "90", "180");

    eTavecDBCall dbc;
    // Two rows are changed, one in each warehouse. The edit sets retail price, both alert lines,
    // code and selling price together.
    EXPECT_EQ(dbc.ModifyDQKC2(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, 1999.5, "2",
                              "50", "P-001", "1999.5"),
              2);
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bh = 'P-001' AND LSJ = 1999.5 AND djj = 2 AND gjj = 50"),
              2);
    // The other brand's row keeps its empty code and its NULL retail price.
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE fac = '乔山' AND bh = '' AND LSJ IS NULL"), 1);

    // A later audit copies the new attributes, and the row carries the retail
    // price, so the checkout finds it on the newest row.
    book(treadmill, "三仓", "1", "100", "100");
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE ck = '三仓' AND bh = 'P-001' AND xsjg = 1999.5 "
                    "AND LSJ = 1999.5"),
              1);
    // Follows a checkout: the code gives the product's fields, and these are passed on to AddDQKC1
    // with a negative quantity and the receipt number last.
    const DQKCRecord status1 = dbc.ShowDQKCStatus1("P-001")->front();
    EXPECT_EQ(status1.LXMC, "健身器材");
    EXPECT_EQ(status1.JXType, "SH-5918");
    EXPECT_EQ(dbc.AddDQKC1(status1.LXMC, status1.MC, status1.FAC, status1.JXType, "-1", "1999.5", "-1999.5",
                           "主仓", status1.BH, status1.DJJ, status1.GJJ, status1.XSJG, "SKD2010527"),
              1);
    // No retail price was passed to AddDQKC1, so the 1999.5 on this row was copied from the
    // product's earlier rows.
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = 'SKD2010527' AND LSJ = 1999.5"), 1);
    // The other brand has the same type and name. The last record still shows the edited
    // treadmill, whose rows were added later.
    const DQKCRecord picked = dbc.ShowDQKCByLN(treadmill.type, treadmill.name)->back();
    EXPECT_EQ(picked.LSJ, "1999.5");
    EXPECT_EQ(picked.BH, "P-001");
}

TEST_F(LedgerTest, ReverseSettlementRemovesOnlyThatCheckoutsRows) {
    book(treadmill, "主仓", "10", "100", "1000");
    eTavecDBCall dbc;
    // SKD1 appears twice, as for a checkout with two lines. Stock goes from 10 to 7, deleting SKD1
    // gives two back for 9, and the opening row and the one of SKD2 remain.
    for (const char* receipt : {"SKD1", "SKD1", "SKD2"})
        dbc.AddDQKC1(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "-1", "150", "-150",
                     "主仓", "", "0", "0", "0", receipt);
    EXPECT_EQ(quantityOf(treadmill, "主仓"), "7");
    EXPECT_EQ(dbc.DeleteDQKCByBH("SKD1"), 2);
    EXPECT_EQ(dbc.DeleteDQKCByBH("SKD1"), 0);
    EXPECT_EQ(quantityOf(treadmill, "主仓"), "9");
    EXPECT_EQ(count("SELECT count(*) FROM dqkc"), 2);
}

TEST_F(LedgerTest, QuantityChangeAppendsOneMovementWhateverTheRowCount) {
    for (int i = 0; i < 3; ++i)
        book(treadmill, "主仓", "1", "100", "100");
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.ModifyDQKC(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "5"), 1);
    EXPECT_EQ(quantityOf(treadmill, "主仓"), "8"); // not 3 + 3×5
    // The quantity is given as a positive number and taken away: 8 - 2 = 6. The value stays at the
    // 3 times 100 booked at the start.
    EXPECT_EQ(dbc.ModifyDQKC1(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "2"), 1);
    const auto line = stockOf(treadmill, "主仓");
    EXPECT_EQ(line.quantity, "6");
    EXPECT_EQ(line.value, "300"); // a change of quantity alone
    // A product without any row gives 0 and gets no first movement this way.
    EXPECT_EQ(dbc.ModifyDQKC(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model, "5"), 0);
}

TEST_F(LedgerTest, BadNumbersAreRefusedAndWriteNothing) {
    const auto& p = treadmill;
    // The label is printed when a case fails, since the calls themselves leave nothing to tell
    // them apart.
    struct Case {
        const char* what;
        std::function<void(eTavecDBCall&)> call;
    };
    // Quantities may be negative for a booking, but not for ModifyDQKC. In ModifyDQKC2 the empty
    // alert lines are allowed, so the last case is refused for its selling price alone.
    const Case cases[] = {
        {"empty quantity",
         [&](auto& d) { d.AddDQKC(p.type, p.name, p.brand, p.model, "", "1", "1", "主仓", "", "", "", ""); }},
        {"text price",
         [&](auto& d) {
             d.AddDQKC(p.type, p.name, p.brand, p.model, "1", "abc", "1", "主仓", "", "", "", "");
         }},
        {"empty amount",
         [&](auto& d) {
             d.AddDQKC1(p.type, p.name, p.brand, p.model, "-1", "1", "", "主仓", "", "", "", "", "S");
         }},
        {"injected amount",
         [&](auto& d) {
             d.AddDQKC(p.type, p.name, p.brand, p.model, "1", "1", "1); DELETE FROM dqkc; --", "主仓", "", "",
                       "", "");
         }},
        {"negative alert line",
         [&](auto& d) {
             d.AddDQKC(p.type, p.name, p.brand, p.model, "1", "1", "1", "主仓", "", "-1", "", "");
         }},
        {"negative selling price",
         [&](auto& d) {
             d.AddDQKC(p.type, p.name, p.brand, p.model, "1", "1", "1", "主仓", "", "", "", "-5");
         }},
        {"negative added quantity", [&](auto& d) { d.ModifyDQKC(p.type, p.name, p.brand, p.model, "-5"); }},
        {"text taken quantity", [&](auto& d) { d.ModifyDQKC1(p.type, p.name, p.brand, p.model, "五"); }},
        {"negative retail price",
         [&](auto& d) { d.ModifyDQKC2(p.type, p.name, p.brand, p.model, -1, "", "", "P", "1"); }},
        {"empty selling price",
         [&](auto& d) { d.ModifyDQKC2(p.type, p.name, p.brand, p.model, 1, "", "", "P", ""); }},
    };
    // Gives the changing calls a product to find; without it they could end with 0 rows instead of
    // reaching a refusal.
    book(p, "主仓", "1", "100", "100");
    for (const auto& c : cases) {
        eTavecDBCall dbc;
        EXPECT_THROW(c.call(dbc), db::DbError) << c.what;
    }
    // Still the one row booked above, and it did not take the code P from either refused edit.
    EXPECT_EQ(count("SELECT count(*) FROM dqkc"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bh = 'P'"), 0);
}

TEST_F(LedgerTest, WithoutADatabaseReadersGiveNothingAndWritersWriteNothing) {
    useMissingDatabase();
    eTavecDBCall dbc;
    // Without a database a reader returns no list at all, which differs from the empty list of a
    // search that found nothing. Writers return 0, the same as when no row matched, so their
    // result alone does not tell the two apart.
    EXPECT_FALSE(dbc.ShowDQKCStatus("a", "b", "c", "d").has_value());
    EXPECT_FALSE(dbc.ShowDQKC().has_value());
    EXPECT_EQ(dbc.AddDQKC("a", "b", "c", "d", "1", "1", "1", "主仓", "", "", "", ""), 0);
    EXPECT_EQ(dbc.SHENHERKD("RKD1"), 0);
}

} // namespace
} // namespace tavik
