/*
 * Tests the member categories, the recharge log, the points rate, the exchange goods and the
 * points exchanges through the eTavecDBCall facade. Each test builds its own facade object, writes
 * through it, and then reads back through other facade calls or raw SQL on the tables. Writers
 * return the number of rows changed, so an unknown id gives 0, while a malformed number or date
 * raises an error that errorNumber turns into a comparable code. The expected counts rely on
 * tables that start empty, except for the single points rate row.
 */
#include "MemberFixture.h"

namespace tavik {
namespace {

using test::errorNumber;
using test::filledProperties;
using Names = std::set<std::string>;

class CategoriesAndPointsTest : public test::TestDatabase {};

// ---- member categories --------------------------------------------------------

TEST_F(CategoriesAndPointsTest, CategoryRoundTripReadsPeriodsAlike) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddHY("年卡", "1200", "12", "", "0.9", "包时"), 1);
    // Unlike the price, the period may be empty. The remark carries a quote and a comment marker,
    // which must come back as plain text.
    EXPECT_EQ(dbc.AddHY("次卡", "300.5", "", "O'Neil --", "1", "计次"), 1);
    auto all = dbc.HYSearch();
    // ASSERT ends the test here on a wrong count, so the indexing below cannot run past the list.
    ASSERT_EQ(all->size(), 2u);
    const HuiYuan year = (*all)[0];
    EXPECT_EQ(filledProperties(year), (Names{"ID", "HName", "Price", "ZQ", "ZKL", "SFXS"})); // empty remark
    EXPECT_EQ(year.ZQ, "12");
    EXPECT_EQ(year.Price, "1200");
    EXPECT_EQ(year.ZKL, "0.9");
    EXPECT_EQ(scalar("SELECT Descri FROM hy WHERE HName = '年卡'"), ""); // empty text, not NULL
    EXPECT_EQ((*all)[1].ZQ, "");
    EXPECT_EQ((*all)[1].Descri, "O'Neil --");

    // Records hold the ID as text, while update and delete take a number, hence the conversion.
    const Id id = std::stoll((*all)[1].ID);
    EXPECT_EQ(dbc.UpdateHY(id, "次卡", "300", "12", "", "1", "计次"), 1);
    EXPECT_EQ(dbc.HYSearchByID(id)->front().ZQ, "12");
    EXPECT_EQ(dbc.HYSearchByID(id)->front().Price, "300");
    // All the values are valid, so the 0 can only come from the id having no row.
    EXPECT_EQ(dbc.UpdateHY(99999, "x", "1", "1", "", "1", "计次"), 0);
    EXPECT_TRUE(dbc.HYSearchByID(99999)->empty());
    EXPECT_EQ(dbc.DeleteHY(id), 1);
    // Deleting the same row twice is no error. The second call finds nothing and returns 0, and
    // the other category stays.
    EXPECT_EQ(dbc.DeleteHY(id), 0);
    EXPECT_EQ(dbc.HYSearch()->size(), 1u);
}

TEST_F(CategoriesAndPointsTest, CategoriesByNameReturnEverySameNamedRow) {
    eTavecDBCall dbc;
    // Category names are not unique: both inserts succeed, and a search by name must return both
    // rows.
    dbc.AddHY("金卡", "100", "1", "旧", "0.8", "包时");
    dbc.AddHY("金卡", "200", "3", "新", "0.7", "计次");
    auto byName = dbc.HYSearchByName("金卡");
    ASSERT_EQ(byName->size(), 2u);
    EXPECT_EQ(byName->back().ZKL, "0.7");
    // Seven is the six properties of the round trip above plus Descri, since this remark is not
    // empty.
    EXPECT_EQ(filledProperties(byName->back()).size(), 7u);

    auto fee = dbc.ShowHF("金卡");
    ASSERT_EQ(fee->size(), 2u);
    // The fee lookup fills only these three properties, so its records carry no ID to update or
    // delete by.
    EXPECT_EQ(filledProperties(fee->back()), (Names{"Price", "SFXS", "ZQ"}));
    EXPECT_EQ(fee->back().Price, "200");
    EXPECT_TRUE(dbc.ShowHF("金")->empty()); // names are matched whole
    EXPECT_TRUE(dbc.HYSearchByName("' OR ''='")->empty());

    // members keep the name they were given when a category is renamed
    test::MemberValues("A1", "甲").set("CType", "金卡").add(dbc);
    // The update goes by ID, so only the first of the two rows is renamed. The member holds the
    // category name as its own text and is not touched.
    dbc.UpdateHY(std::stoll(byName->front().ID), "铂金卡", "100", "1", "", "0.8", "包时");
    EXPECT_EQ(dbc.ShowCustomersEnpByNumber("A1")->front().CType, "金卡");
}

TEST_F(CategoriesAndPointsTest, CategoryFeesAndPeriodsMustBeNumbers) {
    eTavecDBCall dbc;
    EXPECT_EQ(errorNumber([&] { dbc.AddHY("x", "", "1", "", "1", "包时"); }), db::LibraryError::BadNumber);
    // An empty period is accepted elsewhere, but a period that is given must be written in digits.
    EXPECT_EQ(errorNumber([&] { dbc.AddHY("x", "100", "十二", "", "1", "包时"); }),
              db::LibraryError::BadNumber);
    // The table is empty, so id 1 has no row. Getting BadNumber instead of 0 shows that the bad
    // price is reported even when there is nothing to update.
    EXPECT_EQ(errorNumber([&] { dbc.UpdateHY(1, "x", "1 OR 1=1", "1", "", "1", "包时"); }),
              db::LibraryError::BadNumber);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hy"), 0);
}

// ---- recharge log -------------------------------------------------------------

TEST_F(CategoriesAndPointsTest, RechargeLogIsListedAndSearchedByCard) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddCZJL("100.5", "2010-5-27", "店员", "A12", "甲", "首充"), 1);
    // The date is given with slashes here and must read back with dashes like the others.
    EXPECT_EQ(dbc.AddCZJL("20", "2010/5/28", "店员", "B123", "乙", ""), 1);
    // Negative amounts are valid log entries. The percent sign in the card number serves the
    // literal search below.
    EXPECT_EQ(dbc.AddCZJL("-5", "2010-5-28", "店员", "C%1", "丙", "冲正"), 1);

    auto all = dbc.ShowCZJL();
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ(filledProperties((*all)[0]),
              (Names{"ID", "DateOn", "CusBH", "CusName", "JE", "Employee", "Descri"}));
    EXPECT_EQ((*all)[0].JE, "100.5");
    EXPECT_EQ((*all)[1].DateOn, "2010-5-28");
    EXPECT_EQ((*all)[2].JE, "-5");

    // The search matches any part of the card number: "12" is in A12 and B123, and empty text is
    // in all three. "%" and "_" stand for themselves, so they find only C%1 and nothing.
    EXPECT_EQ(dbc.ShowCZJLBH("12")->size(), 2u);
    EXPECT_EQ(dbc.ShowCZJLBH("")->size(), 3u);
    EXPECT_EQ(dbc.ShowCZJLBH("%")->size(), 1u);
    EXPECT_EQ(dbc.ShowCZJLBH("_")->size(), 0u);

    auto dates = dbc.ShowBHByCZ("A12");
    ASSERT_EQ(dates->size(), 1u); // exact card number
    EXPECT_EQ(filledProperties(dates->front()), Names{"DateOn"});
    EXPECT_EQ(dates->front().DateOn, "2010-5-27");
}

TEST_F(CategoriesAndPointsTest, ReceiptLookupFindsByNumberOrByCardAndDate) {
    eTavecDBCall dbc;
    dbc.AddCZJL("50", "2010-5-27", "店员", "A1", "甲", "r");
    dbc.AddCZJL("60", "2010-5-27", "店员", "B1", "乙", "补");
    // AddCZJL takes no receipt number, so one is set directly, and only on the B1 row.
    exec("UPDATE czjl SET BH = 'SKD2010527905' WHERE CusBH = 'B1'");

    // ShowBH compares the receipt number alone, so a date that exists in the log still finds
    // nothing.
    EXPECT_TRUE(dbc.ShowBH("2010-5-27")->empty());
    auto byNumber = dbc.ShowBH("SKD2010527905");
    ASSERT_EQ(byNumber->size(), 1u);
    EXPECT_EQ(filledProperties(byNumber->front()),
              (Names{"BH", "CusBH", "DateOn", "Descri", "Employee", "JE"}));

    // the reprint window offers the card's dates as ShowBHByCZ gave them
    const std::string offered = dbc.ShowBHByCZ("A1")->front().DateOn;
    // The date goes back in its display form, without leading zeros, and must still match the
    // stored one. B1 has an entry on the same day, so the single result also shows that the card
    // is compared.
    auto byDate = dbc.ShowCZByDate("A1", offered);
    ASSERT_EQ(byDate->size(), 1u);
    EXPECT_EQ(byDate->front().JE, "50");
    EXPECT_EQ(byDate->front().Descri, "r");
    EXPECT_TRUE(dbc.ShowCZByDate("A1", "2010-5-26")->empty());
    EXPECT_EQ(errorNumber([&] { dbc.ShowCZByDate("A1", "x"); }), db::LibraryError::BadDate);
}

TEST_F(CategoriesAndPointsTest, RechargeNeedsANumberAndADate) {
    eTavecDBCall dbc;
    EXPECT_EQ(errorNumber([&] { dbc.AddCZJL("一百", "2010-5-27", "", "A1", "", ""); }),
              db::LibraryError::BadNumber);
    // An empty amount is refused, not read as 0.
    EXPECT_EQ(errorNumber([&] { dbc.AddCZJL("", "2010-5-27", "", "A1", "", ""); }),
              db::LibraryError::BadNumber);
    EXPECT_EQ(errorNumber([&] { dbc.AddCZJL("5", "", "", "A1", "", ""); }), db::LibraryError::BadDate);
    // This date has the right shape, but there is no month 13.
    EXPECT_EQ(errorNumber([&] { dbc.AddCZJL("5", "2010-13-1", "", "A1", "", ""); }),
              db::LibraryError::BadDate);
    EXPECT_EQ(count("SELECT COUNT(*) FROM czjl"), 0);
}

// ---- points rate and exchange goods --------------------------------------------

TEST_F(CategoriesAndPointsTest, PointsRateIsTheOneShippedRow) {
    eTavecDBCall dbc;
    // Nothing was added before this read, so the row must already be in the new database.
    auto rate = dbc.ShowZHL();
    ASSERT_EQ(rate->size(), 1u);
    EXPECT_EQ(rate->front().ZHL, "1");
    EXPECT_FALSE(rate->front().ID.empty());
    // No id is passed: the call sets the rate on whatever row the table holds, which is why the
    // table must keep exactly one.
    EXPECT_EQ(dbc.ModifyZHL("0.5"), 1);
    EXPECT_EQ(dbc.ShowZHL()->front().ZHL, "0.5");
    // The text begins with a valid number, but the whole of it has to be one. The rate read next
    // is still 0.5.
    EXPECT_EQ(errorNumber([&] { dbc.ModifyZHL("0.5 WHERE 0"); }), db::LibraryError::BadNumber);
    EXPECT_EQ(dbc.ShowZHL()->front().ZHL, "0.5");
    exec("DELETE FROM jfzh");
    EXPECT_EQ(dbc.ModifyZHL("2"), 0); // nothing to set: the window can say so
}

TEST_F(CategoriesAndPointsTest, ExchangeGoodsAreKeptInCodeOrder) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.ShowSPDH()->empty());
    // The arguments are quantity, name, code, points and remark, whereas ModifySPDH takes code,
    // name, quantity and points after the id. All are strings, so a mix-up would still compile.
    EXPECT_EQ(dbc.AddSPDH("10", "水杯", "G2", "50", ""), 1);
    EXPECT_EQ(dbc.AddSPDH("3", "毛巾 'A'", "G10", "20.5", "白色"), 1);
    auto goods = dbc.ShowSPDH();
    ASSERT_EQ(goods->size(), 2u);
    // G10 was added second but comes first, because '1' sorts before '2' when codes are compared
    // as text.
    EXPECT_EQ((*goods)[0].BH, "G10"); // codes sort as text
    EXPECT_EQ((*goods)[0].MC, "毛巾 'A'");
    EXPECT_EQ((*goods)[0].JF, "20.5");
    EXPECT_EQ(filledProperties((*goods)[0]), (Names{"ID", "JF", "BH", "MC", "SL", "Descri"}));

    // Index 1 is G2, the cup, because of that text order.
    const Id id = std::stoll((*goods)[1].ID);
    EXPECT_EQ(dbc.ModifySPDH(id, "G2", "保温杯", "8", "60", "新款"), 1);
    const DHSP cup = dbc.ShowSPDHByID(id)->front();
    EXPECT_EQ(cup.MC, "保温杯");
    EXPECT_EQ(cup.SL, "8");
    EXPECT_EQ(errorNumber([&] { dbc.ModifySPDH(id, "G2", "x", "八", "60", ""); }),
              db::LibraryError::BadNumber);
    EXPECT_EQ(errorNumber([&] { dbc.AddSPDH("1", "x", "G3", "", ""); }), db::LibraryError::BadNumber);

    EXPECT_EQ(dbc.ModifySPDH(99999, "x", "x", "1", "1", ""), 0);
    EXPECT_TRUE(dbc.ShowSPDHByID(99999)->empty());
    EXPECT_EQ(dbc.DeleteDHSP(99999), 0);
    EXPECT_EQ(dbc.DeleteDHSP(id), 1);
    EXPECT_EQ(dbc.ShowSPDH()->size(), 1u);
}

// ---- points exchanges -----------------------------------------------------------

TEST_F(CategoriesAndPointsTest, ExchangesAreListedPerCardAndDay) {
    eTavecDBCall dbc;
    dbc.AddSPDH("10", "水杯", "G2", "50", "");
    // The last four values end with the card number. Of the three before it, 2 reads back as JF
    // and 35 as JF2.
    EXPECT_EQ(dbc.AddJFXF("2010-5-27", "G2", "水杯", "0", "", "2", "100", "35", "A1"), 1);
    EXPECT_EQ(dbc.AddJFXF("2010-5-26", "G2", "水杯", "0", "", "1", "50", "135", "A1"), 1);
    EXPECT_EQ(dbc.AddJFXF("2010-5-27", "G2", "水杯", "0", "", "1", "50", "0", "B1"), 1);

    // Of the three exchanges, one differs in day and one in card, leaving a single match. The
    // padded, slashed date must name the same day as the stored one.
    auto today = dbc.ShowJFXFByNB("A1", "2010/05/27");
    ASSERT_EQ(today->size(), 1u);
    const JFXF x = today->front();
    EXPECT_EQ(filledProperties(x),
              (Names{"ID", "DateOn", "BH", "MC", "Price", "JF", "JF1", "JF2", "CustomerNumber"}));
    EXPECT_EQ(x.Price, "0");
    EXPECT_EQ(x.XFFS, "");
    EXPECT_EQ(x.MM, "");
    EXPECT_EQ(x.JF, "2");
    EXPECT_EQ(x.JF2, "35");
    EXPECT_EQ(x.DateOn, "2010-5-27");
    EXPECT_TRUE(dbc.ShowJFXFByNB("A1", "2010-5-25")->empty());
    // A card number is only compared, so odd text finds nothing, whereas an odd date is refused
    // with an error.
    EXPECT_TRUE(dbc.ShowJFXFByNB("A1' OR '1'='1", "2010-5-27")->empty());
    EXPECT_EQ(errorNumber([&] { dbc.ShowJFXFByNB("A1", "#2010-5-27# OR 1=1"); }), db::LibraryError::BadDate);
    EXPECT_EQ(dbc.ShowSPDH()->front().SL, "10"); // exchanges leave the goods' stock alone

    const Id id = std::stoll(x.ID);
    EXPECT_EQ(dbc.RemoveJFXF(id), 1);
    EXPECT_EQ(dbc.RemoveJFXF(id), 0);
    EXPECT_TRUE(dbc.ShowJFXFByNB("A1", "2010-5-27")->empty());
    const Id other = std::stoll(dbc.ShowJFXFByNB("B1", "2010-5-27")->front().ID);
    // RemoveJFXF and DeleteJFXF each delete one exchange by ID. Three were added and two are gone,
    // so A1's entry of the 26th is the one left.
    EXPECT_EQ(dbc.DeleteJFXF(other), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jfxf"), 1);
}

TEST_F(CategoriesAndPointsTest, ExchangeNeedsNumbersAndADate) {
    eTavecDBCall dbc;
    // Each call has one bad value among valid ones, so the error code can only come from that
    // value.
    EXPECT_EQ(errorNumber([&] { dbc.AddJFXF("", "G", "g", "0", "", "1", "1", "1", "A"); }),
              db::LibraryError::BadDate);
    EXPECT_EQ(errorNumber([&] { dbc.AddJFXF("2010-5-27", "G", "g", "", "", "1", "1", "1", "A"); }),
              db::LibraryError::BadNumber);
    EXPECT_EQ(errorNumber([&] { dbc.AddJFXF("2010-5-27", "G", "g", "0", "", "1", "x", "1", "A"); }),
              db::LibraryError::BadNumber);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jfxf"), 0);
}

} // namespace
} // namespace tavik
