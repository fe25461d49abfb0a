/*
 * Drives the exercise, course-setting, class-schedule and booking windows through their widgets,
 * then checks the rows they stored and the lists they show. A dialog's steps go into a callback
 * given to then() before the action that opens the dialog, because the statements after that
 * action already rely on what the callback did. Replies to questions are likewise set with
 * answer() before the press that asks. The callbacks press Command2 last, and the database and
 * list checks follow in the test body. Message checks expect just the boxes raised by the latest
 * action, so their order matters.
 */
#include "StaffFixture.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimeEdit>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class StaffCourseTest : public StaffWindowsTest {
protected:
    // Inserts a member by pasting both arguments straight into the SQL text, so neither may hold a
    // single quote. The fixed HJGE value 张三 is what the booking test later expects in Combo3.
    void addMember(const char* card, const char* name) {
        exec(
            std::string(
                "INSERT INTO cus (CustomerNumber, CustomerName, CType, Status, HJGE, SSFB, RHSJ) VALUES ('") +
            card + "', '" + name + "', '金卡', '使用', '张三', '总店', '2010-01-02 00:00:00')");
    }
};

TEST_F(StaffCourseTest, ExercisesAreAddedAgainAndAgainChangedOnceAndDeletedAfterTheQuestion) {
    main().nodeClick(QStringLiteral("训练项目设置"));
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmXLXMAdd"));
        edit(w, "Text2")->setText(QStringLiteral("X01"));
        edit(w, "Text1")->setText(QStringLiteral("深蹲"));
        // Sixty characters are entered so that the stored length of 50 proves a cut; a text of 50
        // or fewer would pass without one.
        child<QPlainTextEdit>(w, "Text4")->setPlainText(QString(60, u'要'));
        press(w, "Command1");
        // The second press stores the same exercise again, which works because Command1 stays
        // enabled here, unlike in the change dialog below, where one save disables it.
        press(w, "Command1");
        EXPECT_TRUE(child<QPushButton>(w, "Command1")->isEnabled());
        press(w, "Command2");
    });
    mainToolbar("Toolbar21", "lstXLXM", Button::Add);
    EXPECT_EQ(count("SELECT count(*) FROM xlxm WHERE mc = '深蹲' AND length(Descri) = 50"), 2)
        << "two identical exercises, the essentials cut to 50 characters";
    ReportList* exercises = mainList("lstXLXM");
    ASSERT_EQ(exercises->count(), 2);
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：2"));

    // Both rows hold identical text, so changing the second shows that the update reaches the
    // selected row alone: the list must then read 深蹲, 硬拉 and not 硬拉 twice.
    exercises->selectRow(1);
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmXLXMMo"));
        EXPECT_EQ(edit(w, "Text2")->text(), QStringLiteral("X01"));
        edit(w, "Text1")->setText(QStringLiteral("硬拉"));
        press(w, "Command1");
        EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled());
        press(w, "Command2");
    });
    mainToolbar("Toolbar21", "lstXLXM", Button::View);
    EXPECT_EQ(column(exercises, 1), (QStringList{QStringLiteral("深蹲"), QStringLiteral("硬拉")}));

    exercises->selectRow(0);
    // The refusal comes first and must leave both rows; the same selection then serves the
    // confirmed delete, which leaves only the changed exercise.
    answer(QMessageBox::No);
    mainToolbar("Toolbar21", "lstXLXM", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM xlxm"), 2);
    answer(QMessageBox::Yes);
    mainToolbar("Toolbar21", "lstXLXM", Button::Delete);
    EXPECT_EQ(column(exercises, 1), QStringList{QStringLiteral("硬拉")});
}

TEST_F(StaffCourseTest, CourseSettingsCheckCountsAndAmountsAndStoreOneRowAnOpening) {
    CourseSettingsWindow window;
    EXPECT_EQ(window.tabs()->count(), 4);
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmKCAdd"));
        choose(w, "Combo1", QStringLiteral("分店"));
        edit(w, "Text1")->setText(QStringLiteral("瑜伽"));
        // Typed with type() because the message is expected during entry. The later corrections
        // use setText() with valid values.
        type(w, "Text5", QStringLiteral("x"));
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")}) << "told while typing";
        EXPECT_EQ(edit(w, "Text5")->text(), QStringLiteral("x")) << "the text stays as typed";
        press(w, "Command1");
        // One message, not two: the warning given while typing is no longer in the list, so this
        // one comes from the save itself.
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")}) << "and refused at saving";
        EXPECT_EQ(count("SELECT count(*) FROM kcsz"), 0);
        edit(w, "Text5")->setText(QStringLiteral("20"));
        press(w, "Command1");
        EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled());
        press(w, "Command2");
    });
    press(&window, "Command3");
    EXPECT_EQ(scalar("SELECT RSHOP || '/' || MC || '/' || SL FROM kcsz"), "分店/瑜伽/20");
    EXPECT_EQ(list(&window, "lsKC")->text(0, 2), QStringLiteral("瑜伽"));

    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmKSFAdd"));
        edit(w, "Text1")->setText(QStringLiteral("瑜伽"));
        // An emptied fee is refused like a wrong one; it does not count as zero.
        edit(w, "Text3")->clear();
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        edit(w, "Text3")->setText(QStringLiteral("80.5"));
        // 1e3 would convert to the number 1000, yet exponent notation is refused as an amount.
        // Text3 is already valid by now, so the message can only concern this box.
        edit(w, "Text6")->setText(QStringLiteral("1e3"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(count("SELECT count(*) FROM ksf"), 0) << "a fee that is no amount is never sent";
        edit(w, "Text6")->setText(QStringLiteral("20"));
        press(w, "Command1");
        press(w, "Command2");
    });
    press(&window, "Command11");
    // The fees come back as real numbers, so the 20 typed in Text6 reads 20.0, and ChiDao, whose
    // box the test never fills, reads 0.0.
    EXPECT_EQ(scalar("SELECT kc || '/' || dkf || '/' || ChiDao || '/' || KuangGong FROM ksf"),
              "瑜伽/80.5/0.0/20.0");
    EXPECT_EQ(list(&window, "lstKSF")->text(0, 3), QStringLiteral("80.5"));

    then([](QWidget* w) {
        child<QTimeEdit>(w, "DTPicker1")->setTime(QTime(8, 5));
        child<QTimeEdit>(w, "DTPicker2")->setTime(QTime(9, 0));
        child<QPushButton>(w, "Command1")->click();
        child<QPushButton>(w, "Command2")->click();
    });
    press(&window, "Command5");
    // Hours and minutes are stored without leading zeros and with a plain colon, so 08:05 becomes
    // 8:5. The schedule test below expects a full-width colon instead.
    EXPECT_EQ(scalar("SELECT sksj || '-' || xksj FROM ks"), "8:5-9:0");

    ReportList* courses = list(&window, "lsKC");
    courses->clearSelection();
    press(&window, "Command4");
    EXPECT_TRUE(boxTexts().isEmpty()) << "without a row the list is only read again";
    courses->selectRow(0);
    answer(QMessageBox::No);
    press(&window, "Command4");
    EXPECT_EQ(count("SELECT count(*) FROM kcsz"), 1);
    answer(QMessageBox::Yes);
    press(&window, "Command4");
    EXPECT_EQ(count("SELECT count(*) FROM kcsz"), 0);
    EXPECT_EQ(courses->count(), 0);
}

TEST_F(StaffCourseTest, AGroupsClassesAreScheduledWithFullWidthTimesAndTheRoomsCapacity) {
    // The teacher, the classroom and the course must exist before the dialog opens, since its
    // boxes are filled by choosing them.
    exec("INSERT INTO employee (EmployeeName, BZ) VALUES ('孙教练', '一组')");
    exec("INSERT INTO js (BH, mc, sl) VALUES ('J1', '一号厅', '30')");
    exec("INSERT INTO kcsz (BH, MC, LS) VALUES ('K1', '瑜伽', '孙教练')");
    main().nodeClick(QStringLiteral("排课"));
    ReportList* groups = mainList("lstPK");
    ASSERT_EQ(groups->count(), 7);
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：7"));
    // The selected group decides which day the dialog schedules: row 0 appears as 星期一 in Label8
    // and is stored as bh.
    groups->selectRow(0);
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmPKAdd"));
        EXPECT_EQ(child<QLabel>(w, "Label8")->text(), QStringLiteral("星期一"));
        choose(w, "Combo4", QStringLiteral("瑜伽"));
        choose(w, "Combo1", QStringLiteral("孙教练"));
        choose(w, "Combo2", QStringLiteral("一号厅"));
        // The 12 is a decoy: leaving the classroom box must replace it with 30, the sl of 一号厅
        // inserted above.
        combo(w, "Combo3")->setEditText(QStringLiteral("12"));
        leaveBox(combo(w, "Combo2"));
        EXPECT_EQ(combo(w, "Combo3")->currentText(), QStringLiteral("30")) << "the classroom's capacity";
        child<QTimeEdit>(w, "DTPicker2")->setTime(QTime(9, 5));
        child<QTimeEdit>(w, "DTPicker3")->setTime(QTime(14, 30));
        press(w, "Command1");
        // A capacity that is no number is refused, so the list below still holds only the class
        // saved by the first press.
        combo(w, "Combo3")->setEditText(QStringLiteral("三十"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        ReportList* classes = list(w, "lstPK");
        ASSERT_EQ(classes->count(), 1);
        EXPECT_EQ(classes->text(0, 2), QStringLiteral("9：5"));
        act(w, "sc");
        EXPECT_EQ(classes->count(), 0) << "deleted at once";
        // The capacity must be valid again before the last save. The first class was deleted and
        // the second refused, so this save supplies the one row read after the dialog.
        combo(w, "Combo3")->setEditText(QStringLiteral("30"));
        press(w, "Command1");
        press(w, "Command2");
    });
    // The dialog is opened by its window name instead of a toolbar button, and the callback above
    // runs on it.
    EXPECT_TRUE(openWindow(QStringLiteral("frmPKAdd"), &main()));
    EXPECT_EQ(
        scalar("SELECT bh || '/' || dateon || '/' || sj || '/' || sj1 || '/' || ls || '/' || js || '/' || "
               "ZDXYS || '/' || mc FROM pk"),
        "星期一/2010-05-27 00:00:00/9：5/14：30/孙教练/一号厅/30/瑜伽");
}

TEST_F(StaffCourseTest, AMemberIsBookedOntoAScheduledClassAndALookupThatFindsNobodyClearsTheMember) {
    addMember("A001", "王小明");
    exec("INSERT INTO kcsz (MC, LS) VALUES ('瑜伽', '孙教练'), ('普拉提', '孙教练')");
    // The two classes differ in day, teacher and course, so each filter tried below leaves exactly
    // one of them.
    exec("INSERT INTO pk (bh, dateon, sj, sj1, ls, js, ZDXYS, mc) VALUES "
         "('星期四', '2010-05-27 00:00:00', '9：5', '10：0', '孙教练', '一号厅', '30', '瑜伽'),"
         "('星期五', '2010-05-28 00:00:00', '18：0', '19：0', '钱教练', '二号厅', '20', '普拉提')");
    BookingWindow window;
    press(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号不能为空")});
    act(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号不能为空")});

    edit(&window, "Text1")->setText(QStringLiteral("A001"));
    press(&window, "Command1");
    EXPECT_EQ(edit(&window, "Text13")->text(), QStringLiteral("A001"));
    EXPECT_EQ(edit(&window, "Text2")->text(), QStringLiteral("王小明"));
    EXPECT_EQ(combo(&window, "Combo3")->currentText(), QStringLiteral("张三"));

    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmYYAdd"));
        ReportList* classes = list(w, "lstPK");
        ASSERT_EQ(classes->count(), 2);
        choose(w, "Combo1", QStringLiteral("老师"));
        EXPECT_EQ(combo(w, "Combo2")->count(), 2) << "a teacher of two courses is offered twice";
        // 钱教练 appears in the schedule but in no course setting, so the name is typed rather than
        // chosen from the offered teachers.
        combo(w, "Combo2")->setEditText(QStringLiteral("钱教练"));
        press(w, "Command1");
        ASSERT_EQ(column(classes, 0), QStringList{QStringLiteral("普拉提")});
        choose(w, "Combo1", QStringLiteral("上课时间"));
        EXPECT_TRUE(child<QDateEdit>(w, "DTPicker1")->isVisibleTo(w));
        press(w, "Command1");
        ASSERT_EQ(column(classes, 0), QStringList{QStringLiteral("瑜伽")}) << "the classes of today";
        answer(QMessageBox::No);
        // Row 0 counts within the filtered list, so it is 瑜伽 here; without the date filter the row
        // could be another class.
        doubleClick(classes, 0);
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("您确定要预约该课程吗？")});
        EXPECT_EQ(boxes()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(count("SELECT count(*) FROM yy"), 0);
        answer(QMessageBox::Yes);
        doubleClick(classes, 0);
        press(w, "Command2");
    });
    act(&window, "Toolbar13", Button::Add);
    // The booking copies the class's day, times, teacher, room and course, and keeps the member's
    // card number in Descri.
    EXPECT_EQ(
        scalar("SELECT sj || '/' || DateOn || '/' || BH || '/' || js || '/' || sj1 || '/' || ls || '/' || "
               "Descri || '/' || mc FROM yy"),
        "9：5/2010-05-27 00:00:00/星期四/一号厅/10：0/孙教练/A001/瑜伽");
    ReportList* bookings = list(&window, "lstCW");
    ASSERT_EQ(bookings->count(), 1);
    act(&window, "Toolbar13", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM yy"), 0) << "deleted at once";
    EXPECT_EQ(bookings->count(), 0);

    // A lookup that finds nobody shows nobody.
    edit(&window, "Text1")->setText(QStringLiteral("B404"));
    // Leaving the previous member on screen would let the next booking go to A001, so a failed
    // lookup has to empty the card, the name and Combo3.
    press(&window, "Command1");
    EXPECT_EQ(edit(&window, "Text13")->text(), QStringLiteral(""));
    EXPECT_EQ(edit(&window, "Text2")->text(), QStringLiteral(""));
    EXPECT_EQ(combo(&window, "Combo3")->currentText(), QStringLiteral(""));

    // With only a hand tag the booking dialog opens, but books nobody.
    edit(&window, "Text6")->setText(QStringLiteral("H1"));
    then([this](QWidget* w) {
        ReportList* classes = list(w, "lstPK");
        // The hand tag gets past the check that stopped Add when both boxes were empty, but the
        // card is checked again here. The single message shows that this happens before the
        // booking question is asked.
        doubleClick(classes, 0);
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号不能为空")});
        press(w, "Command2");
    });
    act(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(count("SELECT count(*) FROM yy"), 0);
}

} // namespace
} // namespace tavik::test
