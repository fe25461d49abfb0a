/*
 * Checks the amounts still owed per counterparty in the yf table and how paying a row takes it off
 * the open lists. The fixture stores six rows that differ in status and in which amounts are NULL;
 * the tests read them through the totals and the per-name list, then pay one through FuK and read
 * again.
 */
#include "MoneyFixture.h"

namespace tavik {
namespace {

class PayablesTest : public test::MoneyTest {
protected:
    void SetUp() override {
        MoneyTest::SetUp();
        // The base set-up has to run before these inserts. A doubled quote is SQL's escape, so the
        // stored name holds a single one. Each counterparty has two rows: open ones, ones lacking
        // an amount, and ones that do not count as open.
        exec("INSERT INTO yf (BH, WLDW, SumFee, YF, DateOn, Status) VALUES "
             "('G1', '健身器材''公司', 1000, 200, '2010-05-01 00:00:00', '未完成'),"
             "('G2', '健身器材''公司', 500, 0, '2010-05-02 00:00:00', ''),"
             "('G3', '水电', NULL, 10, '2010-05-03 00:00:00', '未完成'),"
             "('G4', '水电', 80, NULL, '2010-05-03 00:00:00', '未完成'),"
             "('G5', '保洁', 60, 0, '2010-05-04 00:00:00', NULL),"
             "('G6', '保洁', 70, 0, '2010-05-04 00:00:00', '完成')");
    }
};

TEST_F(PayablesTest, OutstandingPerCounterpartySkipsPaidRowsAndRowsWithoutStatus) {
    eTavecDBCall dbc;
    auto owed = dbc.ShowYF();
    ASSERT_TRUE(owed);
    ASSERT_EQ(owed->size(), 2u);
    EXPECT_EQ((*owed)[0].DW, "健身器材'公司");
    // (1000 - 200) + (500 - 0) = 1300.
    EXPECT_EQ((*owed)[0].YE, "1300"); // an empty status counts as open
    EXPECT_EQ((*owed)[1].DW, "水电");
    // No row with both amounts: each is a line the sum cannot read, which
    // the list's rows hand beside the sum.
    EXPECT_EQ((*owed)[1].YE, "0");
    EXPECT_TRUE((*owed)[0].ID.empty());
    std::vector<std::string> unread;
    // The third text counts the lines left out of the sum: G3 lacks SumFee and G4 lacks YF, hence
    // 2.
    dbc.ShowYFRows([&](eTavecDBCall::RowTexts row) { unread.emplace_back(row[2]); });
    EXPECT_EQ(unread, (std::vector<std::string>{"0", "2"}));
}

TEST_F(PayablesTest, PayingARowTakesItOutOfTheOpenLists) {
    eTavecDBCall dbc;
    auto open = dbc.ShowYFByMC("健身器材'公司");
    ASSERT_EQ(open->size(), 2u);
    const YF first = open->front();
    EXPECT_EQ(first.BH, "G1");
    EXPECT_EQ(first.SumFee, "1000");
    EXPECT_EQ(first.YF, "200");
    EXPECT_EQ(first.DateOn, "2010-5-1");
    EXPECT_EQ(first.FK, "");
    EXPECT_TRUE(first.WLDW.empty());
    EXPECT_TRUE(dbc.ShowYFByMC("健身器材")->empty()); // part of a name finds nothing
    EXPECT_TRUE(dbc.ShowYFByMC("保洁")->empty());

    const Id id = std::stoll(first.ID);
    ASSERT_EQ(dbc.FuK(id, "FKD1", "会计", "2010-5-27 9:05:03", "300", "现金", "部分", "先付'一部分"), 1);
    // A later payment replaces the earlier one instead of adding to it: the row ends with 800, not
    // 1100.
    ASSERT_EQ(dbc.FuK(id, "FKD2", "出纳", "2010-5-28 0:00:00", "800", "B-1", "完成", "付清 -- 谢谢"), 1);
    EXPECT_EQ(row("SELECT YFBH, Employee, FKSJ, FK, ZH, Descri "
                  "FROM yf WHERE YFID = " +
                  std::to_string(id)),
              "FKD2|出纳|2010-05-28 00:00:00|800.0|B-1|付清 -- 谢谢");
    EXPECT_EQ(dbc.ShowYFByMC("健身器材'公司")->size(), 1u);
    // G2 alone is left: 500 - 0.
    EXPECT_EQ(dbc.ShowYF()->front().YE, "500");

    EXPECT_EQ(dbc.FuK(9999, "FKD3", "会计", "2010-5-27", "1", "现金", "完成", ""), 0);
    // A sign without digits is no number.
    EXPECT_EQ(test::errorNumber([&] { dbc.FuK(id, "FKD3", "会计", "2010-5-27", "-", "现金", "完成", ""); }),
              db::BadNumber);
    EXPECT_EQ(test::errorNumber([&] { dbc.FuK(id, "FKD3", "会计", "昨天", "1", "现金", "完成", ""); }),
              db::BadDate);
}

} // namespace
} // namespace tavik
