/*
 * Checks the stock figures worked out from the movements in dqkc, where stock is the sum of signed
 * rows sharing the same product attributes and warehouse. The tests book movements through the
 * fixture, sometimes change attributes by SQL or ModifyDQKC2, and then compare the list calls with
 * sums done by hand. The list calls differ in the fields they fill, so a field left empty is part
 * of what is expected.
 */
#include "StockFixture.h"

namespace tavik {
namespace {

using test::dumbbell;
using test::treadmill;

class CurrentStockTest : public test::StockFixture {};

TEST_F(CurrentStockTest, StockIsTheSumOfMovementsPerProductAndWarehouse) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.ShowDQKC()->empty());
    book(treadmill, "主仓", "10", "100", "1000");
    book(treadmill, "主仓", "-3", "100", "-300");
    book(treadmill, "分仓", "5", "100", "500");
    book(dumbbell, "分仓", "2", "50", "100");
    book(dumbbell, "分仓", "-2", "50", "-100");

    // Five movements fold into three lines: treadmill in 主仓 10 - 3 = 7 worth 1000 - 300 = 700,
    // treadmill in 分仓 5, dumbbell in 分仓 2 - 2 = 0.
    auto list = dbc.ShowDQKC();
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(stockOf(treadmill, "主仓").quantity, "7");
    EXPECT_EQ(stockOf(treadmill, "主仓").value, "700");
    EXPECT_EQ(stockOf(treadmill, "分仓").quantity, "5");
    EXPECT_EQ(stockOf(dumbbell, "分仓").quantity, "0"); // movements that cancel still list the product
    // A line stands for several rows, so it has no ID and no purchase price of its own.
    for (const auto& r : *list) {
        EXPECT_TRUE(r.ID.empty());
        EXPECT_TRUE(r.JHJ.empty());
    }

    auto branch = dbc.ShowDQKCByCK("分仓");
    ASSERT_EQ(branch->size(), 2u);
    EXPECT_TRUE(branch->front().XSJG.empty());
    EXPECT_TRUE(dbc.ShowDQKCByCK("空仓")->empty());
}

TEST_F(CurrentStockTest, DifferingAttributesSplitALineUntilTheProductIsEdited) {
    book(treadmill, "主仓", "10", "100", "1000");
    exec("UPDATE dqkc SET xsjg = 1500");
    book(treadmill, "主仓", "4", "100", "400"); // copies 1500 from the newest row
    // Written straight into the table, this row skips the copying of attributes. The product now
    // has 14 pieces at 1500 and one at 1800, which are two lines for one warehouse.
    exec("INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, xsjg) "
         "VALUES ('健身器材', '跑步机', '舒华', 'SH-5918', 1, 100, 100, '主仓', 1800)");
    EXPECT_EQ(quantityOf(treadmill, "主仓"), "split");

    eTavecDBCall dbc;
    // The edit rewrites the attributes on all rows of the product, so they group into one line
    // again: 10 + 4 + 1 = 15 pieces worth 1000 + 400 + 100 = 1500.
    dbc.ModifyDQKC2(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, 1600, "1", "30", "P-9",
                    "1600");
    EXPECT_EQ(quantityOf(treadmill, "主仓"), "15");
    auto byId = dbc.ShowDQKCByID("P-9", "主仓");
    ASSERT_EQ(byId->size(), 1u);
    EXPECT_EQ(byId->front().SL, "15");
    EXPECT_EQ(byId->front().XSJG, "1600");
    // Both lookups leave out some fields, here even the warehouse or code that was searched for,
    // so a caller has to keep those values itself.
    EXPECT_TRUE(byId->front().CK.empty());
    EXPECT_TRUE(byId->front().LSJ.empty());
    auto byCodeAndWarehouse = dbc.ShowDQKCByBHCK("P-9", "主仓");
    ASSERT_EQ(byCodeAndWarehouse->size(), 1u);
    EXPECT_EQ(byCodeAndWarehouse->front().JSumFee, "1500");
    EXPECT_TRUE(byCodeAndWarehouse->front().BH.empty());
}

TEST_F(CurrentStockTest, CodeLookupSumsAllWarehousesWithTheAveragePrice) {
    book(treadmill, "主仓", "2", "100", "200");
    eTavecDBCall dbc;
    // The edit needs a row to work on, so it follows the first booking; later bookings copy the
    // code P-1 from it. Retail price 1999 and selling price 1800 differ, so mixing up LSJ and XSJG
    // would show below.
    dbc.ModifyDQKC2(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, 1999, "", "", "P-1",
                    "1800");
    book(treadmill, "分仓", "2", "130", "260");
    // The amount is deliberately not 1 times 100. In total 2 + 2 - 1 = 3 pieces are worth 200 +
    // 260 - 115 = 345, which averages 115, a figure none of the unit prices gives.
    book(treadmill, "主仓", "-1", "100", "-115");

    auto byCode = dbc.ShowDQKCByBH("P-1");
    ASSERT_EQ(byCode->size(), 1u); // one product, not one record per movement
    const DQKCRecord& r = byCode->front();
    EXPECT_EQ(r.SL, "3");
    EXPECT_EQ(r.JSumFee, "345");
    EXPECT_EQ(r.JHJ, "115"); // stock value / stock quantity
    EXPECT_EQ(r.XSJG, "1800");
    EXPECT_EQ(r.LSJ, "1999");
    EXPECT_TRUE(r.CK.empty());
    EXPECT_FALSE(r.ID.empty());

    // Quantity and value both reach 0. The average would divide by zero, so it is left empty while
    // the product stays listed.
    book(treadmill, "分仓", "-3", "115", "-345");
    EXPECT_EQ(dbc.ShowDQKCByBH("P-1")->front().SL, "0");
    EXPECT_EQ(dbc.ShowDQKCByBH("P-1")->front().JHJ, ""); // no stock, no average
    EXPECT_TRUE(dbc.ShowDQKCByBH("P-2")->empty());
}

TEST_F(CurrentStockTest, CentsCancelExactly) {
    // 0.1 has no exact binary form, so plain floating-point sums could leave a tiny rest. Thirty
    // times 0.1 in and ten times 0.3 out must show "0", not something near it.
    for (int i = 0; i < 30; ++i)
        book(treadmill, "主仓", "1", "0.1", "0.1");
    for (int i = 0; i < 10; ++i)
        book(treadmill, "主仓", "-3", "0.1", "-0.3");
    const auto line = stockOf(treadmill, "主仓");
    EXPECT_EQ(line.quantity, "0");
    EXPECT_EQ(line.value, "0");
    eTavecDBCall dbc;
    // The product was never given a code, and an empty code finds it.
    EXPECT_EQ(dbc.ShowDQKCByBHCK("", "主仓")->front().JSumFee, "0");
}

TEST_F(CurrentStockTest, WindowQueryRunsWithItsValuesAndReadsOnlyTheLedger) {
    book(treadmill, "主仓", "10", "100", "1000");
    book(dumbbell, "主仓", "3", "50", "150");
    eTavecDBCall dbc;
    // The question mark is filled from the list of values passed beside the query, one value for
    // each mark.
    const std::string search =
        "SELECT LXMC,mc,bh,djj,gjj,xsjg,ck,fac,JXType,sum(sl) as sl,sum(JSumFee) as JSumFee "
        "From dqkc where dqkcid>=1 and mc = ? "
        "group by LXMC,mc,bh,ck,fac,JXType,djj,gjj,XSJG";
    auto found = dbc.ShowDQKCByWN(search, {std::string("跑步机")});
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().SL, "10");
    EXPECT_EQ(found->front().CK, "主仓");
    EXPECT_TRUE(found->front().JHJ.empty());

    // The value is compared as one product name, quotes included, so it matches nothing instead of
    // widening the condition.
    auto quoted = dbc.ShowDQKCByWN(search, {std::string("跑步机' OR '1'='1")});
    EXPECT_TRUE(quoted->empty());

    // Refused in turn: a deletion, a second statement behind a valid one, a read of another table
    // under a known column name, and an update.
    for (const char* refused : {"DELETE FROM dqkc", "SELECT * FROM dqkc; DELETE FROM dqkc",
                                "SELECT UserN AS MC FROM employee", "UPDATE dqkc SET sl = 0"})
        EXPECT_THROW(dbc.ShowDQKCByWN(refused), db::DbError) << refused;
    EXPECT_EQ(count("SELECT count(*) FROM dqkc"), 2);
}

} // namespace
} // namespace tavik
