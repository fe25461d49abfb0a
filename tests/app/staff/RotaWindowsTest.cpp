/*
 * Drives the shift, rota, handover and attendance windows through their buttons and compares the
 * lists on screen with the rows in bcsz, pb, qjtb and cq. A handler for a modal dialog is queued
 * with then() before the press that opens it, because that press returns only once the dialog has
 * closed. press() empties the recorded message boxes first, so boxTexts() speaks of the latest
 * press alone. The last two tests skip the windows and call the staff functions directly, checking
 * their result codes and what a refused call leaves in the tables.
 */
#include "StaffFixture.h"

#include "staff/StaffSequences.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTimeEdit>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// Adds nothing to the fixture, but the tests rely on its rows: outlets 总店 and 分店, and the staff 张三
// (1101) and 李四 (1102).
class StaffRotaTest : public StaffWindowsTest {};

// Shift times are stored as text without leading zeros, so 08:05 becomes 8:5. The change dialog
// must turn that text back into the same time, or saving a shift would alter a time nobody
// touched.
TEST_F(StaffRotaTest, ShiftsKeepTheirTimesUnpaddedAndTheChangeDialogReadsThemBack) {
    ShiftsWindow window;
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmBCSZAdd"));
        edit(w, "Text1")->setText(QStringLiteral("早班"));
        child<QTimeEdit>(w, "DTPicker1")->setTime(QTime(8, 5));
        child<QTimeEdit>(w, "DTPicker2")->setTime(QTime(17, 30));
        // The apostrophe and dashes must arrive in column cd as plain text. Pasted into a
        // statement unescaped, they would end the string and turn the rest into a comment.
        edit(w, "Text2")->setText(QStringLiteral("十'--"));
        press(w, "Command1");
        press(w, "Command1"); // the dialog stays open: a second shift
        press(w, "Command2");
    });
    press(&window, "Command3");
    EXPECT_EQ(count("SELECT count(*) FROM bcsz"), 2);
    // The second press saved the same fields again, so both rows are alike and it does not matter
    // which one is read. The handler never touches zt and kg: 15 and 60 are what a shift gets when
    // nothing else is entered.
    EXPECT_EQ(scalar("SELECT mc || '/' || sj || '/' || sj1 || '/' || cd || '/' || zt || '/' || kg FROM bcsz"),
              "早班/8:5/17:30/十'--/15/60");
    ASSERT_EQ(window.list()->count(), 2);

    window.list()->selectRow(1);
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmBCSZUpdate"));
        EXPECT_EQ(child<QTimeEdit>(w, "DTPicker1")->time(), QTime(8, 5));
        edit(w, "Text1")->setText(QStringLiteral("晚班"));
        child<QTimeEdit>(w, "DTPicker2")->setTime(QTime(0, 0));
        press(w, "Command1");
        press(w, "Command2");
    });
    press(&window, "Command1");
    // The two shifts were identical until now, so a change that looked its row up by name or times
    // would have renamed both.
    EXPECT_EQ(column(window.list(), 0), (QStringList{QStringLiteral("早班"), QStringLiteral("晚班")}));
    EXPECT_EQ(window.list()->text(1, 2), QStringLiteral("0:0"));

    // No answer is queued here, since this delete goes ahead without asking. The remaining 晚班
    // shows that only the selected row went.
    window.list()->selectRow(0);
    press(&window, "Command4");
    EXPECT_TRUE(boxTexts().isEmpty()) << "deleted without a question";
    EXPECT_EQ(column(window.list(), 0), QStringList{QStringLiteral("晚班")});
}

// A rota number must be unique in pb whether it was generated or typed, both when an entry is
// added and when it is changed.
TEST_F(StaffRotaTest, RotaNumbersAreNeverHandedOutTwiceNorTypedTwice) {
    RotaWindow window;
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmPBAdd"));
        EXPECT_EQ(edit(w, "Text1")->text(), QStringLiteral("PB2010527953"));
        choose(w, "Combo1", QStringLiteral("张三"));
        // choose() fails on a text the list lacks. This test stores no shift, so the name is typed
        // instead.
        combo(w, "Combo2")->setEditText(QStringLiteral("早班"));
        choose(w, "Combo3", QStringLiteral("总店"));
        press(w, "Command1");
        EXPECT_EQ(edit(w, "Text1")->text(), QStringLiteral("PB2010527954"))
            << "the next entry gets a number of its own";
        // Outlet, shift, employee and date are the same as in the first entry. Saving still
        // succeeds, because only the number has to differ.
        press(w, "Command1");
        // Lower case on purpose: it must count as the same number as PB2010527953, which a
        // case-sensitive comparison would let through.
        edit(w, "Text1")->setText(QStringLiteral("pb2010527953"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("排班编号已存在")});
        press(w, "Command2");
    });
    press(&window, "Command3");
    // Two entries, not three: the refused press stored nothing.
    EXPECT_EQ(scalar("SELECT group_concat(bh || '/' || employee || '/' || dateon, ';') FROM pb"),
              "PB2010527953/张三/2010-05-27 00:00:00;PB2010527954/张三/2010-05-27 00:00:00");

    // A change may keep its own number, not take another entry's.
    window.list()->selectRow(1);
    then([this](QWidget* w) {
        EXPECT_EQ(combo(w, "Combo1")->currentText(), QStringLiteral("张三"));
        edit(w, "Text1")->setText(QStringLiteral("PB2010527953"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("排班编号已存在")});
        // This number is already in pb, on the very row being changed. The check has to leave that
        // row out, or an entry could not be saved without a new number.
        edit(w, "Text1")->setText(QStringLiteral("PB2010527954"));
        combo(w, "Combo1")->setEditText(QStringLiteral("李四"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
        press(w, "Command2");
    });
    press(&window, "Command1");
    EXPECT_EQ(window.list()->text(1, 4), QStringLiteral("李四"));
}

// A record in qjtb points to its rota entry through the number in bh1, and saving it also rewrites
// the employee in pb. The test follows entry PB1 from 张三 to 李四 to 王五, while PB2 stands by to show
// that no other entry moves.
TEST_F(StaffRotaTest, AHandoverChangesExactlyItsEntryAndAChangedRecordFollowsIt) {
    // Both entries lie on 28 May, while the record numbers are made for 27 May. The dateon
    // expected in qjtb can therefore only come from the entry, not from the current day.
    exec("INSERT INTO pb (rshop, mc, employee, dateon, bh) VALUES ('总店', '早班', '张三', '2010-05-28 "
         "00:00:00', "
         "'PB1'), ('总店', '晚班', '李四', '2010-05-28 00:00:00', 'PB2')");
    LeaveWindow window;
    ASSERT_EQ(window.rota()->count(), 2);
    window.rota()->selectRow(0);
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmQJTBAdd"));
        EXPECT_EQ(edit(w, "Text1")->text(), QStringLiteral("QJTB2010527953"));
        EXPECT_EQ(combo(w, "Combo1")->currentText(), QStringLiteral("张三"));
        // The former employee is taken from the selected entry and cannot be edited, so the record
        // cannot name someone who did not hold the shift.
        EXPECT_FALSE(combo(w, "Combo1")->isEnabled());
        EXPECT_EQ(combo(w, "Combo5")->currentText(), QStringLiteral("调班"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("新员工不能为空")});
        choose(w, "Combo4", QStringLiteral("李四"));
        combo(w, "Combo5")->setEditText(QStringLiteral(""));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型不能为空")});
        choose(w, "Combo5", QStringLiteral("请假"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
        EXPECT_EQ(combo(w, "Combo1")->currentText(), QStringLiteral("李四")) << "the entry as it now stands";
        EXPECT_EQ(edit(w, "Text1")->text(), QStringLiteral("QJTB2010527954"));
        // A typed record number another record carries stores nothing.
        edit(w, "Text1")->setText(QStringLiteral("qjtb2010527953"));
        // Every other field is valid again, so only the number can cause the refusal. Had the
        // entry been moved before that check, the query on pb below would give 张三,李四 instead of
        // 李四,李四.
        choose(w, "Combo4", QStringLiteral("张三"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("记录编号重复")});
        EXPECT_EQ(w->focusWidget(), edit(w, "Text1"));
        press(w, "Command2");
    });
    press(&window, "Command3");
    EXPECT_EQ(
        scalar("SELECT bh || '/' || employee || '/' || employee1 || '/' || lx || '/' || bh1 || '/' || dateon "
               "FROM qjtb"),
        "QJTB2010527953/张三/李四/请假/PB1/2010-05-28 00:00:00");
    // The inner query fixes the order by pbID; without it group_concat may join the names in
    // another order.
    EXPECT_EQ(scalar("SELECT group_concat(employee, ',') FROM (SELECT * FROM pb ORDER BY pbID)"),
              "李四,李四");
    EXPECT_EQ(window.rota()->text(0, 4), QStringLiteral("李四"));
    ASSERT_EQ(window.records()->count(), 1);

    window.records()->selectRow(0);
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmQJTBUpdate"));
        // 王五 is not among the staff the fixture inserts, so the name is typed rather than chosen.
        combo(w, "Combo4")->setEditText(QStringLiteral("王五"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
        press(w, "Command2");
    });
    press(&window, "Command1");
    EXPECT_EQ(scalar("SELECT group_concat(employee, ',') FROM (SELECT * FROM pb ORDER BY pbID)"),
              "王五,李四");

    // Should the number stand on two entries, nothing changes at all.
    exec("UPDATE pb SET bh = 'PB1'");
    window.records()->selectRow(0);
    then([this](QWidget* w) {
        combo(w, "Combo4")->setEditText(QStringLiteral("赵六"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该记录的排班编号没有对应唯一的排班记录，未修改")});
        press(w, "Command2");
    });
    press(&window, "Command1");
    // Both tables are read after the refusal: the record must keep 王五 just as the two entries keep
    // their employees. A record changed without its entry would leave the two in disagreement.
    EXPECT_EQ(scalar("SELECT employee1 FROM qjtb"), "王五");
    EXPECT_EQ(scalar("SELECT group_concat(employee, ',') FROM (SELECT * FROM pb ORDER BY pbID)"),
              "王五,李四");

    window.records()->selectRow(0);
    press(&window, "Command4");
    EXPECT_EQ(count("SELECT count(*) FROM qjtb"), 0);
    EXPECT_EQ(scalar("SELECT employee FROM pb WHERE pbID = 1"), "王五")
        << "a deleted record gives nothing back";
}

// Takes two attendance records on different days, so that the search by day and the search by
// employee each have one row to find and one to leave out.
TEST_F(StaffRotaTest, AttendanceIsTakenFromTheStaffListSearchedExportedAndDeleted) {
    main().nodeClick(QStringLiteral("出勤登记"));
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmCQAdd"));
        ReportList* staff = list(w, "lstEmployee");
        ASSERT_EQ(staff->count(), 3);
        // The list holds one person more than the two the fixture inserts, so the row is looked up
        // by name instead of assumed.
        const int row = column(staff, 0).indexOf(QStringLiteral("张三"));
        // Selecting a row in code does not send the view's clicked signal, which is what fills the
        // dialog's boxes, so the signal is emitted by hand.
        emit staff->clicked(staff->model()->index(row, 0));
        EXPECT_EQ(edit(w, "Text2")->text(), QStringLiteral("1101"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("所属分部不能为空")});
        choose(w, "Combo1", QStringLiteral("总店"));
        child<QRadioButton>(w, "Option3")->setChecked(true);
        press(w, "Command1");
        edit(w, "Text1")->setText(QStringLiteral("李四"));
        edit(w, "Text2")->clear();
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员编号不能为空")});
        edit(w, "Text2")->setText(QStringLiteral("1102"));
        child<QRadioButton>(w, "Option1")->setChecked(true);
        // A week before the current day, which keeps this record out of the search for today.
        child<QDateEdit>(w, "DTPicker1")->setDate(QDate(2010, 5, 20));
        press(w, "Command1");
        press(w, "Command2");
    });
    mainToolbar("Toolbar19", "lstCQ", Button::Add);
    // QJ, cd, zt and kg are joined with nothing between them, so a single 是 means that exactly one
    // of the four is set. The others must be empty strings: a NULL would make the row's whole text
    // NULL, and group_concat would skip it.
    EXPECT_EQ(
        scalar(
            "SELECT group_concat(employee || ':' || QJ || cd || zt || kg || ':' || bh || ':' || dateon, ';')"
            " FROM cq"),
        "张三:是:1101:2010-05-27 00:00:00;李四:是:1102:2010-05-20 00:00:00");
    ReportList* attendance = mainList("lstCQ");
    ASSERT_EQ(attendance->count(), 2);
    EXPECT_EQ(attendance->text(0, 6), QStringLiteral("是")) << "请假";

    then([this, attendance](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmCQSe"));
        child<QCheckBox>(w, "Check1")->setChecked(true);
        press(w, "Command1");
        EXPECT_EQ(column(attendance, 2), QStringList{QStringLiteral("张三")}) << "today only";
        // The day limit has to go first; 李四 was recorded on 20 May and would not be found among
        // today's records.
        child<QCheckBox>(w, "Check1")->setChecked(false);
        combo(w, "Combo2")->setEditText(QStringLiteral("李四"));
        press(w, "Command1");
        EXPECT_EQ(column(attendance, 2), QStringList{QStringLiteral("李四")});
        // Both records belong to 总店, so 分店 leaves no row whichever employee is named.
        combo(w, "Combo1")->setEditText(QStringLiteral("分店"));
        press(w, "Command1");
        EXPECT_EQ(attendance->count(), 0);
        press(w, "Command2");
    });
    mainToolbar("Toolbar19", "lstCQ", Button::Search);
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：0"));

    // The last search left the list empty. Showing all records again gives the delete below a row
    // to select.
    main().refresh(Refresh::ShowCQ);
    const QString path = tempPath(QStringLiteral("cq.xlsx"));
    saveAs(path);
    mainToolbar("Toolbar19", "lstCQ", Button::Export);
    // An xlsx file is a zip archive that can keep its cell texts in this part. One heading and one
    // name are enough to show that both headings and rows were written.
    const std::string strings = readZipEntry(path.toStdString(), "xl/sharedStrings.xml");
    EXPECT_NE(strings.find("所属分部"), std::string::npos);
    EXPECT_NE(strings.find("李四"), std::string::npos);

    attendance->selectRow(0);
    // Queued before the click because this delete, unlike that of a shift, asks first.
    answer(QMessageBox::Yes);
    mainToolbar("Toolbar19", "lstCQ", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM cq"), 1);
    EXPECT_EQ(attendance->count(), 1);
}

// Built on UiTest directly, so there is no main window and the outlets and staff of
// StaffWindowsTest are not inserted. The functions take the names as plain text.
class StaffSequencesTest : public UiTest {};

TEST_F(StaffSequencesTest, RotaNumbersStayUniqueAndAGoneEntryIsSaidSo) {
    const staff::RotaEntry first{
        .outlet = "总店", .shift = "早班", .employee = "张三", .date = "2010-5-27", .number = "PB1"};
    EXPECT_EQ(staff::addRotaEntry(first), staff::RotaSave::Saved);
    EXPECT_EQ(staff::addRotaEntry(first), staff::RotaSave::NumberTaken);
    EXPECT_EQ(
        staff::addRotaEntry(
            {.outlet = "总店", .shift = "早班", .employee = "李四", .date = "2010-5-27", .number = "PB2"}),
        staff::RotaSave::Saved);
    // Entries get their ids in the order they were saved, so this is the first one. It keeps PB1
    // while its other fields change.
    EXPECT_EQ(
        staff::modifyRotaEntry(
            1, {.outlet = "分店", .shift = "晚班", .employee = "张三", .date = "2010-5-28", .number = "PB1"}),
        staff::RotaSave::Saved);
    EXPECT_EQ(staff::modifyRotaEntry(2, first), staff::RotaSave::NumberTaken);
    // PB9 is free, so the answer comes from the id 99, which no entry has.
    EXPECT_EQ(
        staff::modifyRotaEntry(
            99,
            {.outlet = "总店", .shift = "早班", .employee = "张三", .date = "2010-5-27", .number = "PB9"}),
        staff::RotaSave::Gone);
    EXPECT_EQ(scalar("SELECT group_concat(bh || rshop, ',') FROM (SELECT * FROM pb ORDER BY pbID)"),
              "PB1分店,PB2总店");
}

// A handover inserts into qjtb and updates pb. If either row cannot be written, the other must not
// stay behind.
TEST_F(StaffSequencesTest, AHandoverWritesBothRowsOrNeither) {
    staff::HandOver h;
    // pb is still empty, so this id leads nowhere and the record already inserted has to be taken
    // back.
    h.entryId = 7;
    h.outlet = "总店";
    h.shift = "早班";
    h.formerEmployee = "张三";
    h.newEmployee = "李四";
    h.date = "2010-5-27";
    h.number = "QJTB1";
    h.type = "调班";
    h.rotaNumber = "PB1";
    EXPECT_EQ(staff::recordHandOver(h), staff::HandOverSave::EntryGone);
    EXPECT_EQ(count("SELECT count(*) FROM qjtb"), 0);

    staff::HandOverChange c;
    c.recordId = 1;
    c.date = "2010-5-27";
    c.newEmployee = "王五";
    c.rotaNumber = "PB1";
    EXPECT_EQ(staff::changeHandOver(c), staff::HandOverChangeSave::RecordGone);

    exec("INSERT INTO pb (employee, dateon, bh) VALUES ('张三', '2010-05-27 00:00:00', 'PB1')");
    // The same handover is tried again with a real id, so the entry is the only thing that differs
    // from the failed attempt.
    h.entryId = std::stoll(scalar("SELECT pbID FROM pb"));
    EXPECT_EQ(staff::recordHandOver(h), staff::HandOverSave::Saved);
    EXPECT_EQ(scalar("SELECT employee FROM pb"), "李四");
    // The record's ID as the engine handed it out: the server's count moved
    // past the one the rolled-back try took, the file's did not.
    c.recordId = std::stoll(scalar("SELECT QJTBID FROM qjtb"));
    EXPECT_EQ(staff::changeHandOver(c), staff::HandOverChangeSave::Saved);
    EXPECT_EQ(scalar("SELECT employee FROM pb") + "/" + scalar("SELECT employee1 FROM qjtb"), "王五/王五");
}

} // namespace
} // namespace tavik::test
