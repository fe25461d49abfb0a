/*
 * Covers courses, classrooms, lesson periods, lesson fees, the class schedule and bookings through
 * eTavecDBCall. The pattern is to add rows, read them back as text records, then change or delete
 * them by the ID that was read. Calls that change a row return how many rows they touched, lookups
 * with no match return an empty list, and unreadable numbers or dates throw DbError. ScheduleTest
 * starts from five classes, and its expected lists depend on the order in which they are added.
 */
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

namespace tavik {
namespace {

class CourseTest : public test::TestDatabase {};

TEST_F(CourseTest, CoursesAreStoredChangedAndRemovedByKey) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.KCSerach()->empty());
    EXPECT_EQ(dbc.AddKC("KC01", "瑜伽'初级", "总店", "李教练", "一号教室", "0"), 1);
    const KCSZ course = dbc.KCSerach()->front();
    EXPECT_EQ(course.BH, "KC01");
    EXPECT_EQ(course.MC, "瑜伽'初级");
    EXPECT_EQ(course.Rshop, "总店");
    EXPECT_EQ(course.SL, "0");

    // The argument order differs from AddKC: after the ID comes the name and then the course
    // number, whereas AddKC takes the number first. Both are text, so swapping them would compile.
    EXPECT_EQ(dbc.ModifyKC(course.ID, "普拉提", "KC02", "分店", "王教练", "二号教室", "20"), 1);
    const KCSZ changed = dbc.KCSerach1(course.ID)->front();
    EXPECT_EQ(changed.MC, "普拉提");
    EXPECT_EQ(changed.BH, "KC02");
    EXPECT_EQ(changed.SL, "20");
    // An ID that no course has changes nothing and returns 0 without an error.
    EXPECT_EQ(dbc.ModifyKC("999", "", "", "", "", "", ""), 0);
    EXPECT_TRUE(dbc.KCSerach1("999")->empty());
    EXPECT_EQ(dbc.RemoveKC(course.ID), 1);
    EXPECT_TRUE(dbc.KCSerach()->empty());
}

TEST_F(CourseTest, ClassroomsAreLookedUpByWholeNameWithoutRegardToCase) {
    eTavecDBCall dbc;
    dbc.AddJS("JS1", "Room A", "20");
    dbc.AddJS("JS2", "room a", "35");
    dbc.AddJS("JS3", "Room AB", "10");
    auto found = dbc.JSSerachByMC("ROOM A");
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ(found->back().SL, "35"); // the scheduling dialog keeps the last one's capacity
    // A part of the name does not match, and in the next line % is taken as a plain character, not
    // as a wildcard.
    EXPECT_TRUE(dbc.JSSerachByMC("Room")->empty());
    EXPECT_TRUE(dbc.JSSerachByMC("%")->empty());

    // Removing a classroom leaves the courses that name it.
    dbc.AddKC("KC1", "动感单车", "总店", "李", "Room A", "20");
    EXPECT_EQ(dbc.RemoveJS(found->front().ID), 1);
    EXPECT_EQ(dbc.JSSerach()->size(), 2u);
    EXPECT_EQ(dbc.KCSerach()->front().JS, "Room A");
}

TEST_F(CourseTest, LessonPeriodsKeepTheirTimeText) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.KSSerach()->empty());
    // Times are kept as typed, so 9:5 is not padded to 09:05 and cannot be relied on to sort by
    // time.
    dbc.AddKS("KS1", "9:5", "10:30");
    dbc.AddKS("KS2", "14:30", "9:0"); // an end before the start is stored as well
    auto periods = dbc.KSSerach();
    ASSERT_EQ(periods->size(), 2u);
    EXPECT_EQ((*periods)[0].SKSJ, "9:5");
    EXPECT_EQ((*periods)[0].XKSJ, "10:30");
    EXPECT_EQ(dbc.RemoveKS((*periods)[1].ID), 1);
    EXPECT_EQ(dbc.KSSerach()->size(), 1u);
}

TEST_F(CourseTest, LessonFeesAreNumbersAndBadAmountsAreRefused) {
    eTavecDBCall dbc;
    // Blanks around an amount are dropped, so " 5 " reads back as 5; zero and negative amounts are
    // accepted.
    EXPECT_EQ(dbc.AddKSF("F1", "李教练", "瑜伽", "12.5", "0", " 5 ", "-2"), 1);
    const KSF fee = dbc.KSFSerach()->front();
    EXPECT_EQ(fee.DKF, "12.5");
    EXPECT_EQ(fee.ChiDao, "0");
    EXPECT_EQ(fee.QingJia, "5");
    EXPECT_EQ(fee.KuangGong, "-2");
    // The column holds a real number, not the text that was passed in.
    EXPECT_EQ(scalar("SELECT typeof(dkf) FROM ksf"), "real");

    // Each of the six bad texts is tried in each of the four amounts while the other three stay
    // valid, giving 24 calls that must all be refused. The exponent form 1e3 and the comma in 12,5
    // are among them.
    for (const char* bad : {"", "abc", "1e3", "12,5", "5 元", "0);DELETE FROM ksf;--"}) {
        for (int column = 0; column < 4; ++column) {
            std::string amounts[4] = {"1", "1", "1", "1"};
            amounts[column] = bad;
            try {
                dbc.AddKSF("F2", "王", "单车", amounts[0], amounts[1], amounts[2], amounts[3]);
                ADD_FAILURE() << "stored \"" << bad << "\" in amount " << column;
            } catch (const db::DbError& error) {
                EXPECT_EQ(error.number(), db::LibraryError::BadNumber);
            }
        }
    }
    // Just the first fee is stored, so none of the refused calls left a row behind.
    EXPECT_EQ(count("SELECT count(*) FROM ksf"), 1);
    EXPECT_EQ(dbc.RemoveKSF(fee.ID), 1);
}

TEST_F(CourseTest, ScheduleGroupsShipInWeekdayOrder) {
    eTavecDBCall dbc;
    // Nothing is added first: the seven groups are already there in a new test database.
    auto groups = dbc.XQSSerach();
    ASSERT_TRUE(groups);
    std::vector<std::string> names;
    for (const auto& g : *groups) {
        names.push_back(g.MC);
        EXPECT_FALSE(g.ID.empty());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六",
                                               "星期日"}));
}

class ScheduleTest : public test::TestDatabase {
protected:
    // The classes go in out of weekday order, and one belongs to a group that is no weekday, so a
    // listing in plain insertion order would not pass.
    void SetUp() override {
        TestDatabase::SetUp();
        eTavecDBCall dbc;
        dbc.AddPK("星期日", "2010-5-30", "9：5", "10：0", "李教练", "一号教室", "20", "", "瑜伽");
        dbc.AddPK("星期一", "2010-5-24 18:00", "18：0", "19：0", "王教练", "二号教室", "15", "", "单车");
        dbc.AddPK("临时", "2010-5-25", "9：0", "10：0", "李教练", "一号教室", "20", "", "瑜伽");
        dbc.AddPK("星期三", "2010-5-26", "9：0", "10：0", "王教练", "一号教室", "20", "备注'", "普拉提");
        dbc.AddPK("星期一", "2010-5-24", "9：0", "10：0", "李教练", "一号教室", "20", "", "瑜伽");
    }
    // Renders each row as group/course, for example 星期一/单车, so that content and order are compared
    // in one step.
    static std::vector<std::string> groupsOf(const Records<PK>& rows) {
        std::vector<std::string> out;
        for (const auto& r : *rows)
            out.push_back(r.BH + "/" + r.MC);
        return out;
    }
};

TEST_F(ScheduleTest, AllClassesComeGroupedInWeekdayOrder) {
    eTavecDBCall dbc;
    // Groups follow the week and the group 临时, which is no weekday, comes last. Within Monday the
    // 18：0 class precedes the 9：0 one, so rows of a group are not sorted by time.
    EXPECT_EQ(groupsOf(dbc.PKSerachAll()),
              (std::vector<std::string>{"星期一/单车", "星期一/瑜伽", "星期三/普拉提", "星期日/瑜伽",
                                        "临时/瑜伽"}));
    const PK sunday = dbc.PKSerach("星期日")->front();
    EXPECT_EQ(sunday.SJ, "9：5");
    EXPECT_EQ(sunday.DateOn, "2010-5-30");
    EXPECT_EQ(sunday.LS, "李教练");
    EXPECT_EQ(sunday.ZDXYS, "20");
    EXPECT_EQ(dbc.PKSerachByID(sunday.ID)->front().MC, "瑜伽");
}

TEST_F(ScheduleTest, ClassesAreFoundByCourseTeacherAndDay) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.PKSerachMC("瑜伽")->size(), 3u);
    EXPECT_EQ(dbc.PKSerachLS("王教练")->size(), 2u);
    // Course names must match whole: 瑜 does not find 瑜伽.
    EXPECT_TRUE(dbc.PKSerachMC("瑜")->empty());
    EXPECT_TRUE(dbc.PKSerach("星期二")->empty());
    // The day matches whatever the class's time of day.
    EXPECT_EQ(groupsOf(dbc.PKSerachSJ("2010/5/24")),
              (std::vector<std::string>{"星期一/单车", "星期一/瑜伽"}));
    EXPECT_TRUE(dbc.PKSerachSJ("2010-5-23")->empty());
    EXPECT_THROW(dbc.PKSerachSJ("5月"), db::DbError);
    // The date is required; an empty one is refused, although the other empty texts are not what
    // is being tested here.
    EXPECT_THROW(dbc.AddPK("星期一", "", "9：0", "10：0", "", "", "", "", ""), db::DbError);
}

TEST_F(ScheduleTest, DeletingAClassLeavesItsBookings) {
    eTavecDBCall dbc;
    const PK cls = dbc.PKSerach("星期三")->front();
    // A booking takes the class's values and the card number but not the class ID, which is why it
    // outlives the class deleted next.
    EXPECT_EQ(dbc.AddYY(cls.SJ, cls.DateOn, cls.BH, cls.JS, cls.SJ1, cls.LS, "C001", cls.MC), 1);
    EXPECT_EQ(dbc.DeletePK(cls.ID), 1);
    EXPECT_EQ(dbc.DeletePK(cls.ID), 0);
    EXPECT_EQ(dbc.YYSerachByBH("C001")->size(), 1u);
}

TEST_F(ScheduleTest, BookingsAreCopiesListedByCardAndDeletedOneByOne) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.YYSerachByBH("C001")->empty());
    const PK cls = dbc.PKSerach("星期日")->front();
    dbc.AddYY(cls.SJ, cls.DateOn, cls.BH, cls.JS, cls.SJ1, cls.LS, "C001", cls.MC);
    dbc.AddYY(cls.SJ, cls.DateOn, cls.BH, cls.JS, cls.SJ1, cls.LS, "C001", cls.MC);
    // This card begins with C001 but is another card. The lookup below returns 2 bookings, not 3,
    // so card numbers match whole; the two identical bookings are both kept.
    dbc.AddYY(cls.SJ, cls.DateOn, cls.BH, cls.JS, cls.SJ1, cls.LS, "C0011", cls.MC);

    auto bookings = dbc.YYSerachByBH("C001");
    ASSERT_EQ(bookings->size(), 2u);
    const YY& booking = bookings->front();
    EXPECT_EQ(booking.MC, "瑜伽");
    EXPECT_EQ(booking.DateOn, "2010-5-30");
    EXPECT_EQ(booking.SJ, "9：5");
    EXPECT_EQ(booking.BH, "星期日");
    // The card number is stored in Descri, and BH holds the group name of the class.
    EXPECT_EQ(booking.Descri, "C001");
    EXPECT_EQ(dbc.YYSerachByID(booking.ID)->size(), 1u);

    EXPECT_EQ(dbc.DeleteYY(booking.ID), 1);
    // booking refers to the list already read, so its ID is still usable after the row is gone.
    // The second delete finds nothing and returns 0.
    EXPECT_EQ(dbc.DeleteYY(booking.ID), 0);
    EXPECT_EQ(dbc.YYSerachByBH("C001")->size(), 1u);
    EXPECT_TRUE(dbc.YYSerachByID(booking.ID)->empty());
    EXPECT_THROW(dbc.AddYY("9：0", "不是日期", "星期一", "", "", "", "C001", ""), db::DbError);
}

} // namespace
} // namespace tavik
