/*
 * Follows charge lines in the ys table: added open, settled by ShouK, reopened by FJS, totalled
 * per card by ShowYS, and deleted by card or by id. For a member, ShowSKByMC lists the open lines
 * and ShowSKJLByMC the settled ones, so settling and reopening move a line between the two lists.
 * Facade reads are mixed with raw SQL reads because their texts differ and because the lists leave
 * some columns unfilled. Refused input must throw and leave the table as it was.
 */
#include "MoneyFixture.h"

namespace tavik {
namespace {

using ChargeLinesTest = test::MoneyTest;
using test::errorNumber;

TEST_F(ChargeLinesTest, ProductLineRoundTripsWithQuotesAndDashesAsText) {
    addMember("A'01", "王五");
    eTavecDBCall dbc;
    const std::string item = "O'Neil 蛋白粉 -- '; DELETE FROM ys; --";
    ASSERT_EQ(dbc.AddYS2("SKD1'", "P-01", "A'01", "-12.5", "2010/5/27 9:05:03", "李'四", "未完成", item,
                         "0.8", "2", "  赠品  ", "7.8125"),
              1);
    auto lines = dbc.ShowSKByMC("A'01");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1u);
    const YS& line = lines->front();
    EXPECT_EQ(line.ID, scalar("SELECT YSID FROM ys"));
    EXPECT_EQ(line.BH, "P-01");
    EXPECT_EQ(line.Descri, item);
    // The remark went in with spaces on both sides and comes back trimmed.
    EXPECT_EQ(line.Descri1, "赠品");
    EXPECT_EQ(line.Employee, "李'四");
    EXPECT_EQ(line.SumFee, "-12.5");
    EXPECT_EQ(line.YF, "7.8125");
    EXPECT_EQ(line.ZKL, "0.8");
    EXPECT_EQ(line.SL, "2");
    // One moment in two forms: the input with slashes is stored with dashes and zero padding, as
    // the raw read below shows, and the facade drops the padding again but keeps the time.
    EXPECT_EQ(line.DateOn, "2010-5-27 9:05:03");
    // Empty although the row has a value for YSBH: this list does not fill these two fields.
    EXPECT_TRUE(line.YSBH.empty());
    EXPECT_TRUE(line.Status.empty());
    EXPECT_EQ(scalar("SELECT DateOn FROM ys"), "2010-05-27 09:05:03");
    EXPECT_EQ(scalar("SELECT YSBH FROM ys"), "SKD1'");

    auto twin = dbc.ShowSKByMC1("A'01");
    ASSERT_EQ(twin->size(), 1u);
    EXPECT_EQ(twin->front().Descri, item);
    // A card number has to match as a whole, so its first letter finds nothing.
    EXPECT_TRUE(dbc.ShowSKByMC("A")->empty());
    EXPECT_TRUE(dbc.ShowSKJLByMC("A'01")->empty());
}

TEST_F(ChargeLinesTest, JoiningFeeLeavesTheColumnsItDoesNotWriteEmpty) {
    addMember("A01", "王五");
    eTavecDBCall dbc;
    ASSERT_EQ(dbc.AddYS1("SKD2010527", "RHF2010527", "A01", "300", "2010-5-27", "顾问", "未完成", "入会费"),
              1);
    const YS line = dbc.ShowSKByMC("A01")->front();
    EXPECT_EQ(line.SumFee, "300");
    // Midnight is left off the text, so a date given without a time reads back without one.
    EXPECT_EQ(line.DateOn, "2010-5-27");
    EXPECT_EQ(line.YF, "");
    EXPECT_EQ(line.ZKL, "");
    EXPECT_EQ(line.SL, "");
    EXPECT_EQ(line.Descri1, "");
    // Asked in SQL because a NULL reads as an empty text through the facade, which would hide
    // whether the column was ever written.
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE FK IS NULL AND FKSJ IS NULL AND ZH IS NULL"), 1);

    ASSERT_EQ(
        dbc.AddYS3("SKD2", "HD07", "A01", "50", "2010-5-27 9:05:03", "顾问", "未完成", "瑜伽活动", "50", "1"),
        1);
    EXPECT_EQ(dbc.ShowSKByMC("A01")->back().YF, "50");
}

TEST_F(ChargeLinesTest, SettleReopenAndSettleAgain) {
    addMember("A01", "王五");
    eTavecDBCall dbc;
    addOpenLine(dbc, "A01", "毛巾", "20");
    const Id id = lastLine();

    ASSERT_EQ(
        dbc.ShouK(id, "SKD2010527101010", "收银员", "2010-5-27 10:10:10", "20", "现金", "完成", "会员'结账"),
        1);
    EXPECT_TRUE(dbc.ShowSKByMC("A01")->empty());
    auto settled = dbc.ShowSKJLByMC("A01");
    ASSERT_EQ(settled->size(), 1u);
    // The cashier passed to ShouK replaces the employee the line was added with, and the
    // settlement remark fills Descri1, while the item text and SumFee stay as they were.
    EXPECT_EQ(settled->front().Employee, "收银员");
    EXPECT_EQ(settled->front().Descri1, "会员'结账");
    EXPECT_EQ(settled->front().Descri, "毛巾");
    EXPECT_EQ(settled->front().SumFee, "20");
    EXPECT_EQ(row("SELECT YSBH, FK, FKSJ, ZH FROM ys"), "SKD2010527101010|20.0|2010-05-27 10:10:10|现金");

    ASSERT_EQ(dbc.FJS(id), 1);
    auto reopened = dbc.ShowSKByMC("A01");
    ASSERT_EQ(reopened->size(), 1u);
    // Reopening puts its own remark over the one the settlement wrote.
    EXPECT_EQ(reopened->front().Descri1, "反结算");
    EXPECT_TRUE(dbc.ShowSKJLByMC("A01")->empty());
    // What the settlement wrote stays until the line is settled again.
    EXPECT_EQ(row("SELECT status, YSBH, FK, FKSJ, ZH, Employee "
                  "FROM ys"),
              "未完成|SKD2010527101010|20.0|2010-05-27 10:10:10|现金|收银员");

    // The second settlement overwrites the number, cashier, date, amount and account of the first.
    // The amount need not equal the line's SumFee: 18 is accepted for a line of 20.
    ASSERT_EQ(dbc.ShouK(id, "SKD2010528", "店长", "2010-5-28", "18", "银行", "完成", ""), 1);
    EXPECT_EQ(dbc.ShowSKJLByMC("A01")->front().Descri1, ""); // an empty remark empties it
    EXPECT_EQ(row("SELECT YSBH, FK, FKSJ, ZH FROM ys"), "SKD2010528|18.0|2010-05-28 00:00:00|银行");

    // lastLine returned the highest key, so id + 1 names no line; both calls report 0 rows instead
    // of throwing.
    EXPECT_EQ(dbc.ShouK(id + 1, "X", "X", "2010-5-28", "1", "X", "完成", ""), 0);
    EXPECT_EQ(dbc.FJS(id + 1), 0);
}

TEST_F(ChargeLinesTest, BadAmountsAndDatesAreRefusedAndStoreNothing) {
    addMember("A01", "王五");
    eTavecDBCall dbc;
    addOpenLine(dbc, "A01", "毛巾", "20");
    const Id id = lastLine();
    // One refused input. Exactly one of amount and date is bad in each case, so the expected error
    // does not depend on which of them a writer checks first.
    struct Case {
        std::string amount, date;
        int error;
    };
    // Amounts are plain decimals, so 1e3 is refused although C++ would read it as 1000. 2010 is no
    // leap year, so its 29 February fails; in 2012 that day exists and it is the hour 24 that
    // fails.
    const Case cases[] = {
        {"abc", "2010-5-27", db::BadNumber},
        {"", "2010-5-27", db::BadNumber},
        {"1e3", "2010-5-27", db::BadNumber},
        {"12abc", "2010-5-27", db::BadNumber},
        {"1 or 1=1", "2010-5-27", db::BadNumber},
        {"10", "2010-2-29", db::BadDate},
        {"10", "", db::BadDate},
        {"10", "2012-2-29 24:00:00", db::BadDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount + " / " + c.date);
        EXPECT_EQ(errorNumber([&] { dbc.AddYS1("S", "B", "A01", c.amount, c.date, "E", "未完成", "D"); }),
                  c.error);
        EXPECT_EQ(errorNumber([&] {
                      dbc.AddYS4("S", "B", "1001", c.amount, c.amount, c.date, c.date, "E", "完成", "D",
                                 "现金", c.amount, "1");
                  }),
                  c.error);
        EXPECT_EQ(errorNumber([&] { dbc.ShouK(id, "S", "E", c.date, c.amount, "现金", "完成", ""); }),
                  c.error);
    }
    // Amount and date are good here. The text 九折 stands where the first test passed 0.8, so the
    // numbers after the item are checked too.
    EXPECT_EQ(errorNumber([&] {
                  dbc.AddYS2("S", "B", "A01", "1", "2010-5-27", "E", "未完成", "D", "九折", "1", "", "1");
              }),
              db::BadNumber);
    EXPECT_EQ(
        errorNumber([&] { dbc.AddYS3("S", "B", "A01", "1", "2010-5-27", "E", "未完成", "D", "1", "x"); }),
        db::BadNumber);
    // The line added at the start is still alone and still open: no refused call inserted a row or
    // settled this one.
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 1);
    EXPECT_EQ(scalar("SELECT status FROM ys"), "未完成");
    // A leap day with the last second of the day is a real date.
    EXPECT_EQ(dbc.AddYS1("S", "B", "A01", "-5", "2012-2-29 23:59:59", "E", "未完成", "D"), 1);
    EXPECT_EQ(scalar("SELECT DateOn FROM ys WHERE SumFee = -5"), "2012-02-29 23:59:59");
}

TEST_F(ChargeLinesTest, WalkInSalesAreSettledAndNeverListedForMembers) {
    addMember("A01", "王五");
    eTavecDBCall dbc;
    ASSERT_EQ(dbc.AddYS4("SKD2010527", "T0001", "1001", "30", "30", "2010-5-27 9:05:03", "2010-5-27 9:05:03",
                         "admin", "完成", "散客售票", "现金", "30", "2"),
              1);
    // No member carries 1001 and the line is settled from the start, so neither member list nor
    // the open totals may show it.
    EXPECT_TRUE(dbc.ShowSKByMC("1001")->empty());
    EXPECT_TRUE(dbc.ShowSKJLByMC("1001")->empty());
    EXPECT_TRUE(dbc.ShowYS()->empty());
    // AddYS4 writes the payment with the line itself; no ShouK call was needed.
    EXPECT_EQ(row("SELECT status, FK, ZH, sl FROM ys"), "完成|30.0|现金|2.0");
}

TEST_F(ChargeLinesTest, OpenTotalsPerMemberCard) {
    addMember("A01", "王五");
    addMember("B02", "赵六");
    addMember("C03", "钱七");
    // A file made before card numbers were unique: two members share a card.
    exec("DROP INDEX cus_card_unique; INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('B02', "
         "'赵六的第二张卡')");
    eTavecDBCall dbc;
    // 40 and -40 cancel out, yet the card must still be listed, with a total of 0.
    addOpenLine(dbc, "A01", "储物柜租用", "40");
    addOpenLine(dbc, "A01", "储物柜退还", "-40");
    // With two members on B02, pairing lines with members row by row would total 40.6; the
    // expected sum is 20.1 + 0.2 = 20.3.
    addOpenLine(dbc, "B02", "毛巾", "20.1");
    addOpenLine(dbc, "B02", "饮料", "0.2");
    addOpenLine(dbc, "C03", "退款", "-15");
    addOpenLine(dbc, "C03", "已付", "99");
    // Settles the 99 just added, which takes it out of the open total: C03 shows -15, not 84.
    dbc.ShouK(lastLine(), "SKD9", "E", "2010-5-27", "99", "现金", "完成", "");
    // Open money on a card no member carries must not add a fourth row.
    addOpenLine(dbc, "Z99", "非会员", "10");

    auto totals = dbc.ShowYS();
    ASSERT_TRUE(totals);
    ASSERT_EQ(totals->size(), 3u);
    EXPECT_EQ((*totals)[0].DW, "A01");
    EXPECT_EQ((*totals)[0].YE, "0");
    EXPECT_EQ((*totals)[1].DW, "B02");
    EXPECT_EQ((*totals)[1].YE, "20.3"); // counted once although two members carry the card
    EXPECT_EQ((*totals)[2].DW, "C03");
    EXPECT_EQ((*totals)[2].YE, "-15");
    EXPECT_TRUE((*totals)[0].ID.empty());
    // The open list must not repeat lines for the shared card either: two, not four.
    EXPECT_EQ(dbc.ShowSKByMC("B02")->size(), 2u);
}

TEST_F(ChargeLinesTest, DeletesTakeOnlyTheLinesTheyName) {
    addMember("A01", "王五");
    addMember("B02", "赵六");
    eTavecDBCall dbc;
    addOpenLine(dbc, "A01", "毛巾", "20");
    dbc.ShouK(lastLine(), "SKD9", "E", "2010-5-27", "20", "现金", "完成", "");
    addOpenLine(dbc, "A01", "饮料", "5");
    addOpenLine(dbc, "B02", "饮料", "5");
    const Id b02 = lastLine();

    // Read as SQL, this condition would match all three lines; as a card number it matches none.
    EXPECT_EQ(dbc.DeleteYS("A01' OR '1'='1"), 0);
    EXPECT_EQ(dbc.DeleteYS("A01"), 2); // settled lines go too
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 1);
    // Settled first to show that removal by id takes finished lines as well.
    dbc.ShouK(b02, "SKD9", "E", "2010-5-27", "5", "现金", "完成", "");
    EXPECT_EQ(dbc.RemoveYS(b02), 1);
    EXPECT_EQ(dbc.RemoveYS(b02), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 0);
}

TEST_F(ChargeLinesTest, WithoutADatabaseWritersDoNothingAndReadersGiveNoCollection) {
    // Without a database a reader returns no value at all, which callers can tell apart from a
    // value holding an empty collection, the answer when nothing matches. Writers return 0, the
    // same as when no row matched.
    useMissingDatabase();
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddYS1("S", "B", "A01", "1", "2010-5-27", "E", "未完成", "D"), 0);
    EXPECT_EQ(dbc.ShouK(1, "S", "E", "2010-5-27", "1", "现金", "完成", ""), 0);
    EXPECT_EQ(dbc.FJS(1), 0);
    EXPECT_FALSE(dbc.ShowSKByMC("A01").has_value());
    EXPECT_FALSE(dbc.ShowYS().has_value());
    EXPECT_FALSE(dbc.ShowSKKH("A01").has_value());
    EXPECT_FALSE(dbc.ZWSearch().has_value());
    EXPECT_FALSE(dbc.ShowYF().has_value());
    EXPECT_FALSE(dbc.ShowSRWN("SELECT * FROM ys", {}).has_value());
    EXPECT_EQ(dbc.FuKFromZW("现金", "1"), 0);
}

} // namespace
} // namespace tavik
