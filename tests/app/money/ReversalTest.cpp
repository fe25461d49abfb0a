// The reverse settlement as a business function, without windows, on a real file.

#include "MoneyWindowTest.h"

#include "db/DbError.h"
#include "money/Reversal.h"

namespace tavik::test {
namespace {

using namespace tavik::ui::money;

class ReversalTest : public MoneyWindowTest {};

// Two identical product lines of one receipt, each with its own stock issue:
// a line reversed twice (a second click, or another desk meanwhile) takes
// back its own issue once, never the other line's.
TEST_F(ReversalTest, ALineIsReversedOnceAndTakesBackOnlyItsOwnIssue) {
    settledLine("A01", "P01", "矿泉水", "9.5", "SKD2", "2012-3-14 12:00");
    settledLine("A01", "P01", "矿泉水", "9.5", "SKD2", "2012-3-14 12:00");
    eTavecDBCall dbc;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(
            dbc.AddDQKC1("饮料", "矿泉水", "", "", "-1", "9.5", "-9.5", "一号库", "P01", "", "", "5", "SKD2"),
            1);
    const Id first = std::stoll(scalar("SELECT min(YSID) FROM ys"));

    EXPECT_EQ(reverseSettlement(first), ReversalOutcome::Reversed);
    EXPECT_EQ(scalar("SELECT status || Descri1 || FK || ZH FROM ys WHERE YSID = " + std::to_string(first)),
              "未完成反结算9.5现金");
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = 'SKD2'"), 1);

    EXPECT_EQ(reverseSettlement(first), ReversalOutcome::NotSettled);
    EXPECT_EQ(reverseSettlement(first + 100), ReversalOutcome::NotSettled);
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = 'SKD2'"), 1) << "the other line's issue stays";
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE status = '完成'"), 1);
}

TEST_F(ReversalTest, AFailureLeavesTheLineSettledAndItsIssueBooked) {
    settledLine("A01", "P01", "矿泉水", "9.5", "SKD2", "2012-3-14 12:00");
    eTavecDBCall dbc;
    ASSERT_EQ(
        dbc.AddDQKC1("饮料", "矿泉水", "", "", "-1", "9.5", "-9.5", "一号库", "P01", "", "", "5", "SKD2"), 1);
    refuseChanges("no_reopen", "UPDATE", "ys", "refused");
    EXPECT_THROW(reverseSettlement(std::stoll(scalar("SELECT YSID FROM ys"))), db::DbError);
    EXPECT_EQ(scalar("SELECT status FROM ys"), "完成");
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = 'SKD2'"), 1);
}

} // namespace
} // namespace tavik::test
