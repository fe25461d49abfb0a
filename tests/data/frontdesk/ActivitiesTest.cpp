/*
 * Checks the activity and sign-up calls of eTavecDBCall against a fresh database per test.
 * Activities go in through addActivity and sign-ups through AddBM, and the two are tied by the
 * activity number as text, not by a row ID. The tests read records back through the list readers
 * and take from them the IDs that changes and removals need.
 */
#include "FrontDeskFixture.h"

#include "db/DbError.h"

namespace tavik {
namespace {

class ActivitiesTest : public test::FrontDeskTest {
protected:
    // Everything but name and number is fixed. The times carry no seconds, which ActivityRoundTrip
    // relies on when it expects "8:00" back as "8:00:00".
    Rows addActivity(eTavecDBCall& dbc, const std::string& number, const std::string& name = "登山") {
        return dbc.AddHYHD(name, "2010-6-1 8:00", "2010-6-1 17:00", number, "2010-5-30", "计划", "李四", "50",
                           "香山 -- 集合", "带水");
    }
};

TEST_F(ActivitiesTest, ActivityRoundTrip) {
    eTavecDBCall dbc;
    EXPECT_EQ(addActivity(dbc, "HDD20105270503"), 1);
    auto all = dbc.ShowHYHD();
    ASSERT_EQ(all->size(), 1u);
    const HYHD a = all->front();
    EXPECT_EQ(a.MC, "登山");
    EXPECT_EQ(a.BH, "HDD20105270503");
    EXPECT_EQ(a.DateOn, "2010-6-1 8:00:00");
    EXPECT_EQ(a.DateOff, "2010-6-1 17:00:00");
    // A date given without a time comes back without one, while the two values above gained their
    // seconds.
    EXPECT_EQ(a.JHSJ, "2010-5-30");
    EXPECT_EQ(a.Status, "计划");
    EXPECT_EQ(a.Employee, "李四");
    EXPECT_EQ(a.Price, "50");
    EXPECT_EQ(a.XXMS, "香山 -- 集合");
    EXPECT_EQ(a.Descri, "带水");

    const Id id = idOf(a.ID);
    // The argument order differs from AddHYHD: staff and price come before the planning date, and
    // the number moves to the end. The values are all text, so a swapped pair would still compile.
    EXPECT_EQ(
        dbc.ModifyHYHD(id, "爬山", "2010-6-2", "2010-6-2", "王五", "0", "2010-6-1", "完成", "", "'", "HDD2"),
        1);
    const HYHD b = dbc.ShowHYHDByID(id)->front();
    EXPECT_EQ(b.MC + "|" + b.Status + "|" + b.Price + "|" + b.Descri + "|" + b.BH, "爬山|完成|0|'|HDD2");
    EXPECT_EQ(dbc.RemoveHYHD(id), 1);
    EXPECT_TRUE(dbc.ShowHYHDByID(id)->empty());
    // A change to a removed ID is reported as 0 rows, not as an exception.
    EXPECT_EQ(dbc.ModifyHYHD(id, "x", "", "", "", "0", "", "", "", "", ""), 0);
}

TEST_F(ActivitiesTest, BadFeesAndDatesAreRefused) {
    eTavecDBCall dbc;
    EXPECT_THROW(dbc.AddHYHD("登山", "2010-6-1", "2010-6-1", "H1", "", "计划", "", "五十", "", ""),
                 db::DbError);
    EXPECT_THROW(dbc.AddHYHD("登山", "六月", "2010-6-1", "H1", "", "计划", "", "50", "", ""), db::DbError);
    // The empty fifth argument is the fee. Empty staff and remarks are accepted elsewhere, so it
    // is the fee that gets this call refused: empty text is not read as zero.
    EXPECT_THROW(dbc.AddBM("A001", "2010-5-27", "H1", "", "", ""), db::DbError);
    EXPECT_EQ(count("SELECT count(*) FROM hyhd") + count("SELECT count(*) FROM bm"), 0);
}

TEST_F(ActivitiesTest, SignUpsAreListedWithTheirMembersAndRemovedOneByOne) {
    addMember("A001", "张三", "139", "总店", "年卡", "男");
    addMember("B'2", "O'Neil", "138", "分店", "次卡", "女");
    eTavecDBCall dbc;
    addActivity(dbc, "H1");
    EXPECT_EQ(dbc.AddBM("A001", "2010-5-27 9:05", "H1", "李四", "50", ""), 1);
    EXPECT_EQ(dbc.AddBM("A001", "2010-5-27 9:06", "H1", "李四", "50", "再报"), 1); // twice is allowed
    EXPECT_EQ(dbc.AddBM("B'2", "2010-5-27", "H1", "李四", "0", ""), 1);
    // No activity H2 was added, yet the sign-up is stored and listed: AddBM does not require the
    // activity to exist.
    EXPECT_EQ(dbc.AddBM("A001", "2010-5-27", "H2", "李四", "30", ""), 1);

    auto signUps = dbc.ShowCustomerBM("H1");
    ASSERT_EQ(signUps->size(), 3u);
    const Cus first = signUps->front();
    EXPECT_EQ(first.CustomerNumber, "A001");
    EXPECT_EQ(first.CustomerName, "张三");
    EXPECT_EQ(first.Phone, "139");
    EXPECT_EQ(first.SSFB, "总店");
    EXPECT_EQ(first.CType, "年卡");
    EXPECT_EQ(first.Sex, "男");
    EXPECT_EQ(first.DateOn, "2010-5-27 9:05:00");
    EXPECT_EQ(first.Price, "50");
    EXPECT_EQ(first.Email, "");
    EXPECT_EQ(signUps->back().CustomerName, "O'Neil");

    // The record's ID is the sign-up's, so exactly that sign-up goes.
    EXPECT_EQ(dbc.RemoveBM(idOf(first.ID)), 1);
    // The rest stay in the order they were added. Sorting by date would put the plain "2010-5-27"
    // before 9:06.
    EXPECT_EQ(column(dbc.ShowCustomerBM("H1"), &Cus::DateOn),
              (std::vector<std::string>{"2010-5-27 9:06:00", "2010-5-27"}));
    EXPECT_EQ(dbc.ShowCustomerBM("H2")->size(), 1u);
}

TEST_F(ActivitiesTest, SignUpsOfUnknownCardsAndDeletedActivitiesStayReachable) {
    addMember("A001", "张三");
    eTavecDBCall dbc;
    addActivity(dbc, "H1");
    dbc.AddBM("GONE", "2010-5-27", "H1", "", "0", ""); // a card no member holds
    dbc.AddBM("A001", "2010-5-27", "H1", "", "0", "");

    auto signUps = dbc.ShowCustomerBM("H1");
    ASSERT_EQ(signUps->size(), 2u);
    EXPECT_EQ(signUps->front().CustomerNumber, "GONE");
    // The card number comes from the sign-up itself, so it is filled even though there is no
    // member to supply a name.
    EXPECT_EQ(signUps->front().CustomerName, "");
    EXPECT_EQ(dbc.RemoveBM(idOf(signUps->front().ID)), 1);

    dbc.RemoveHYHD(idOf(dbc.ShowHYHD()->front().ID));
    EXPECT_EQ(dbc.ShowCustomerBM("H1")->size(), 1u); // the sign-ups outlive their activity
    // As a LIKE pattern "H%" would match H1, whose sign-up is still stored; the empty list shows
    // the number is compared as a whole.
    EXPECT_TRUE(dbc.ShowCustomerBM("H%")->empty());
}

} // namespace
} // namespace tavik
