/*
 * Drives the administration windows through their named controls and checks the message boxes, the
 * rows in the test database and the written files. The fixtures build on UiTest, which supplies
 * the database, the collected boxes and the prepared answers to dialogs. A test sets such an
 * answer before the click that needs it and clears the boxes where it wants to see those of one
 * click. Afterwards the database is read directly, so that a window's own display is not the only
 * evidence. Names with quotes and dashes recur to show that input stays data.
 */
#include "UiTest.h"

#include "admin/AdminWindows.h"
#include "db/ThreadConnection.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FileConnection.h"
#include "db/server/ServerConnection.h"
#include "facade/mPower.h"
#include "main/MainWindow.h"
#include "main/Permissions.h"
#include "support/Desks.h"
#include "support/FileCopies.h"
#include "ui/Library.h"
#include "ui/Settings.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <thread>

namespace tavik::test {

// Stands in for the browser: the web addresses the program asks to open.
class AboutLinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Called by QDesktopServices through the slot's name, given as "open" at registration, so the
    // name and the single QUrl parameter must stay.
    void open(const QUrl& url) { opened << url; }
};

namespace {

using namespace tavik::ui;

// Takes a new mPower for each check, so no state of an earlier check in that object can decide the
// answer.
bool logsIn(const std::string& name, const std::string& password) {
    mPower power;
    return power.TestPwd(name, password);
}

class OperatorsEditorTest : public UiTest {
protected:
    // Sends key events, which raise the line edit's textEdited signal as a user's typing does;
    // setEditText does not. The tests use this to look up an operator, and setEditText to put in
    // another name without loading that operator's row.
    void type(QComboBox* combo, const QString& text) {
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), text);
    }
    // Clears the boxes first, so boxTexts afterwards holds what this click brought up.
    void press(OperatorsEditor& editor, const char* button) {
        boxes().clear();
        child<QPushButton>(&editor, button)->click();
    }
    // The boxes are named by permission id, so id 42 is the control "Check1(42)".
    QCheckBox* box(OperatorsEditor& editor, int id) {
        return child<QCheckBox>(&editor, QStringLiteral("Check1(%1)").arg(id));
    }
};

TEST_F(OperatorsEditorTest, AddsAnOperatorThatCanLogInWithItsPermissions) {
    OperatorsEditor editor;
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("权限设置"));
    EXPECT_EQ(child<QComboBox>(&editor, "Combo1")->currentText(), QStringLiteral("admin"));
    EXPECT_TRUE(box(editor, 119)->isChecked()) << "the first row shows";
    EXPECT_TRUE(child<QLineEdit>(&editor, "Text1(0)")->text().isEmpty()) << "passwords are never shown";
    EXPECT_EQ(child<QTabWidget>(&editor, "SSTab1")->count(), 7);

    // In a statement put together from text, the quote would end the literal and the dashes would
    // comment out the rest. Bound as a value, the name comes back unchanged.
    const QString odd = QStringLiteral("O'Brien --");
    child<QComboBox>(&editor, "Combo2")->setEditText(odd);
    child<QComboBox>(&editor, "Combo1")->setEditText(QStringLiteral("clerk'--"));
    child<QLineEdit>(&editor, "Text1(0)")->setText(QStringLiteral("pw 1"));
    // Sets every box, not just the two wanted: the window opened with the first row's permissions
    // ticked, 119 among them, and they would be saved with the new operator.
    for (int id = 0; id < EditorPermissionCount; ++id)
        box(editor, id)->setChecked(id == 0 || id == 42);
    press(editor, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("操作完成")});
    // Each id is stored between its own two commas, so 0 and 42 give ",0,,42,". A search for ",4,"
    // therefore does not hit 42.
    EXPECT_EQ(scalar("SELECT Powers FROM employee WHERE UserN = 'clerk''--'"), ",0,,42,");
    EXPECT_EQ(scalar("SELECT EmployeeName FROM employee WHERE UserN = 'clerk''--'"), odd.toStdString());
    // This shows that the typed text is not what is stored; the login below shows that the stored
    // form still accepts it.
    EXPECT_NE(scalar("SELECT Password FROM employee WHERE UserN = 'clerk''--'"), "pw 1")
        << "stored as a hash";
    EXPECT_TRUE(logsIn("clerk'--", "pw 1"));

    // The same login name again is refused; an empty password too.
    child<QComboBox>(&editor, "Combo1")->setEditText(QStringLiteral("CLERK'--  "));
    // The name above differs from the stored one in case and by two trailing blanks and still
    // counts as taken. A password is filled in, so the name alone can be the reason for the
    // refusal.
    child<QLineEdit>(&editor, "Text1(0)")->setText(QStringLiteral("pw"));
    press(editor, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该账号已存在")});
    child<QComboBox>(&editor, "Combo1")->setEditText(QStringLiteral("other"));
    child<QLineEdit>(&editor, "Text1(0)")->clear();
    press(editor, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码不能为空")});
    // The first operator and the one added; neither refused attempt left a row.
    EXPECT_EQ(count("SELECT count(*) FROM employee"), 2);
}

TEST_F(OperatorsEditorTest, ChangeKeepsTheStoredPasswordAndTheIdsWithoutABox) {
    // Holds one id that the editor shows, 1, and two that it has no box for, 120 and 165. Saving
    // must carry these two over from the stored text, as the boxes cannot supply them.
    addOperator("clerk", "old", ",1,,120,,165,", "小王");
    OperatorsEditor editor;
    type(child<QComboBox>(&editor, "Combo1"), QStringLiteral("clerk"));
    // Typing the complete login name loads that operator's row into the other fields.
    EXPECT_EQ(child<QComboBox>(&editor, "Combo2")->currentText(), QStringLiteral("小王"));
    EXPECT_TRUE(box(editor, 1)->isChecked());
    EXPECT_FALSE(box(editor, 0)->isChecked());
    // A partial name that matches nothing changes no field.
    type(child<QComboBox>(&editor, "Combo1"), QStringLiteral("cle"));
    EXPECT_EQ(child<QComboBox>(&editor, "Combo2")->currentText(), QStringLiteral("小王"));
    type(child<QComboBox>(&editor, "Combo1"), QStringLiteral("clerk"));

    box(editor, 2)->setChecked(true);
    // The password field was not filled, so this change has to leave the stored password alone.
    press(editor, "Command2");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("操作完成")});
    // The newly ticked 2 stands between 1 and 120: the ids are written in ascending order, with
    // the two that have no box kept.
    EXPECT_EQ(scalar("SELECT Powers FROM employee WHERE UserN = 'clerk'"), ",1,,2,,120,,165,");
    EXPECT_TRUE(logsIn("clerk", "old"));

    // Another operator's login name is refused; a name no row has writes nothing.
    type(child<QComboBox>(&editor, "Combo1"), QStringLiteral("clerk"));
    // Replaces the name without a lookup, so the editor still holds clerk's fields while the login
    // name belongs to another row.
    child<QComboBox>(&editor, "Combo1")->setEditText(QStringLiteral("admin"));
    press(editor, "Command2");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该账号已存在")});
    child<QComboBox>(&editor, "Combo2")->setEditText(QStringLiteral("无此人"));
    press(editor, "Command2");
    // One box answers the click; its wording is left open here. The row checked next shows that
    // nothing was renamed.
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(scalar("SELECT UserN FROM employee WHERE EmployeeName = '小王'"), "clerk");
}

TEST_F(OperatorsEditorTest, AStaffMemberBecomesAnOperatorOnlyWithAPassword) {
    // A staff row with neither login name, password nor permissions.
    exec("INSERT INTO employee (EmployeeName) VALUES ('张三')");
    OperatorsEditor editor;
    auto* names = child<QComboBox>(&editor, "Combo2");
    const int index = names->findText(QStringLiteral("张三"));
    // Stops here if the name is not offered, as the index would be -1 and the steps below would
    // act on no entry.
    ASSERT_GE(index, 0);
    names->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it.
    emit names->activated(index);
    EXPECT_TRUE(child<QComboBox>(&editor, "Combo1")->currentText().isEmpty());
    // No box may stay ticked from the operator shown before, or the staff member would inherit
    // those permissions.
    for (int id = 0; id < EditorPermissionCount; ++id)
        EXPECT_FALSE(box(editor, id)->isChecked()) << id;

    child<QComboBox>(&editor, "Combo1")->setEditText(QStringLiteral("zhang"));
    box(editor, 30)->setChecked(true);
    // Uses the change button, as the row already exists. Unlike clerk in the test above, this row
    // has no stored password that an empty field could keep.
    press(editor, "Command2");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码不能为空")});
    child<QLineEdit>(&editor, "Text1(0)")->setText(QStringLiteral("z1"));
    press(editor, "Command2");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("操作完成")});
    EXPECT_EQ(scalar("SELECT Powers FROM employee WHERE EmployeeName = '张三'"), ",30,");
    EXPECT_TRUE(logsIn("zhang", "z1"));

    // Deleting by login name removes that row.
    type(child<QComboBox>(&editor, "Combo1"), QStringLiteral("zhang"));
    press(editor, "Command3");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("操作完成")});
    // The whole employee row is gone, not just its login.
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE EmployeeName = '张三'"), 0);
    // An empty login name must not match anything: the one remaining row survives the click.
    child<QComboBox>(&editor, "Combo1")->setEditText(QStringLiteral(""));
    press(editor, "Command3");
    EXPECT_EQ(count("SELECT count(*) FROM employee"), 1);
}

// The header bytes SQLite compares to tell whether another connection wrote
// the file: its change counter, page count and free-list.
std::string comparedHeader(const std::string& file) {
    // Four fields of four bytes from offset 24: the change counter, the page count, the first
    // free-list page and the number of free pages, so bytes 24 to 39. A file shorter than 24 bytes
    // makes substr throw.
    return readTextFile(file).substr(24, 16);
}

// The window open while the club's file is copied back over the database in
// place, and another desk adds an operator to the copy, bringing back the
// header the window's connection last read: 新增 adds into the file as it is
// now, and the other desk's operator stays.
TEST_F(OperatorsEditorTest, AddsIntoTheFileAsItIsAfterACopyInPlaceWhileItWasOpen) {
    using namespace std::chrono_literals;
    // Short waits keep the test quick; the pauses of 100ms below are as long as the settled time
    // set here.
    db::setCopyWait({.still = 20ms, .settled = 100ms, .patience = 5s});
    OperatorsEditor editor;
    const std::string copy = path() + ".copy";
    // Taken before the next insert, so the copy's change counter is one write behind. Copied back,
    // it needs exactly one more write to reach the value the window last saw: with n in the copy,
    // both files end at n + 1.
    std::filesystem::copy_file(path(), copy);
    exec("INSERT INTO province (provincename) VALUES ('浙江')");
    std::this_thread::sleep_for(100ms);
    type(child<QComboBox>(&editor, "Combo1"), QStringLiteral("admin")); // the window reads the file again
    // Read after the window's lookup, so this is the header its connection knows.
    const std::string seen = comparedHeader(path());
    test::copyOver(copy, path(), test::CopyWay::Truncating);
    // Writes through a connection of its own, so the window's connection learns nothing of it from
    // its own state.
    test::runDesks(1, [this](int) {
        db::FileConnection(path()).exec("INSERT INTO employee (UserN, EmployeeName) VALUES ('other', '他')");
        return 0;
    });
    // The precondition of the whole test: if the headers differed, SQLite would notice the change
    // by itself and the case would not be tried. Hence ASSERT instead of EXPECT.
    ASSERT_EQ(comparedHeader(path()), seen) << "SQLite would find the file unchanged";
    std::this_thread::sleep_for(100ms);

    for (const auto& [box, text] :
         {std::pair{"Combo2", QStringLiteral("新人")}, std::pair{"Combo1", QStringLiteral("new")}}) {
        QLineEdit* edit = child<QComboBox>(&editor, box)->lineEdit();
        // The selected text is replaced by the first key; without this the new text would be added
        // to the name already shown.
        edit->selectAll();
        typeAsKeyboard(edit, text);
    }
    typeAsKeyboard(child<QLineEdit>(&editor, "Text1(0)"), QStringLiteral("pw"));
    press(editor, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("操作完成")});
    // Three names prove both writes: "other" came from the other desk and "new" from the window,
    // and neither displaced the other.
    EXPECT_EQ(scalar("SELECT group_concat(UserN) FROM (SELECT UserN FROM employee ORDER BY UserN)"),
              "admin,new,other");
    // Pages remembered from the replaced file and written into the new one could leave the row
    // check intact and still break the structure.
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
}

class PasswordChangeTest : public UiTest {
protected:
    // The base comes first, as the operator's row needs its database. The window takes its user
    // from the current operator and not from a field, so that is set before a window exists.
    void SetUp() override {
        UiTest::SetUp();
        addOperator("clerk", "old", ",0,");
        setCurrentOperator(QStringLiteral("clerk"));
    }
    void TearDown() override {
        // The current operator is kept outside the fixture and would carry over into later tests
        // if it were not reset.
        setCurrentOperator({});
        UiTest::TearDown();
    }
    // Fills in the old password, the new one and its repetition, then saves; the boxes are cleared
    // first, so each call can be judged alone.
    void fill(PasswordChangeWindow& w, const char* old, const char* fresh, const char* again) {
        child<QLineEdit>(&w, "Text2")->setText(QString::fromUtf8(old));
        child<QLineEdit>(&w, "Text3")->setText(QString::fromUtf8(fresh));
        child<QLineEdit>(&w, "Text4")->setText(QString::fromUtf8(again));
        boxes().clear();
        child<QPushButton>(&w, "Command1")->click();
    }
};

// Runs four refusals in a row before the one change that succeeds, all in the same window.
TEST_F(PasswordChangeTest, ChecksTheOldPasswordAndTheRepetition) {
    PasswordChangeWindow window;
    EXPECT_EQ(child<QLineEdit>(&window, "Text1")->text(), QStringLiteral("clerk"));
    // The login name is shown but cannot be edited, so the window changes the password of the
    // current operator alone.
    EXPECT_FALSE(child<QLineEdit>(&window, "Text1")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(&window, "Text3")->maxLength(), 10);

    fill(window, "wrong", "new", "new");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码错误")});
    fill(window, "old", "new", "nwe");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码匹配")});
    // After a failed repetition both new entries are emptied, so neither half of the mismatch
    // remains.
    EXPECT_TRUE(child<QLineEdit>(&window, "Text3")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(&window, "Text4")->text().isEmpty());
    fill(window, "old", "", "");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码不能为空")});
    fill(window, "old", " x", " x");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码不能以空格开头")});
    // The password from the setup still works, so none of the four refused attempts wrote
    // anything.
    EXPECT_TRUE(logsIn("clerk", "old"));

    fill(window, "old", "n'--", "n'--");
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("操作完成"), QStringLiteral("密码修改成功")}));
    EXPECT_TRUE(logsIn("clerk", "n'--"));
    EXPECT_FALSE(logsIn("clerk", "old"));
    // The update touches the password and leaves the permissions as they were.
    EXPECT_EQ(scalar("SELECT Powers FROM employee WHERE UserN = 'clerk'"), ",0,");
}

class RemindersTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The clock stands at 2010-05-27 09:05:03.
        exec("INSERT INTO cus (cusID, CustomerNumber, CustomerName, Phone, JSSJ, Birthdate) VALUES "
             "(1, 'C1', '今天到期', '111', '2010-05-27 08:00:00', '1980-05-30 00:00:00'),"
             "(2, 'C2', '五天后', '222', '2010-06-01 00:00:00', '1980-06-02 00:00:00'),"
             "(3, 'C3', '早已过期', '333', '2010-05-26 00:00:00', '1980-05-26 00:00:00'),"
             "(4, 'C4', '很久以后', '444', '2010-12-01 00:00:00', '1980-05-27 00:00:00')");
        // One line is open, one is settled, and one belongs to 1001, a number that no row in cus
        // has. The list of arrears is expected to show the first.
        exec("INSERT INTO ys (wldw, status, BH, Descri, YF, zkl, sl, SumFee, DateOn) VALUES "
             "('C1', '未完成', 'B1', '毛巾', 5, 1, 2, 10, '2010-05-20 00:00:00'),"
             "('C1', '完成', 'B2', '水', 3, 1, 1, 3, '2010-05-20 00:00:00'),"
             "('1001', '未完成', 'B3', '散客', 20, 1, 1, 20, '2010-05-20 00:00:00')");
        // The rental ends at midnight at the start of 30 May, 2 days and almost 15 hours after the
        // clock's time. It is therefore inside 3 lead days and outside 2.
        exec("INSERT INTO cwgzy (bh, mc, Gh, dateon, dateoff, lb, price, zj, yj) VALUES "
             "('C2', '五天后', 'G7', '2010-05-01 00:00:00', '2010-05-30 00:00:00', '月租', 150, 100, 50)");
    }
    // Collects one column over all rows, so a single comparison checks which rows are listed and
    // in what order.
    static QStringList column(const ReportList* list, int c) {
        QStringList texts;
        for (int r = 0; r < list->count(); ++r)
            texts << list->text(r, c);
        return texts;
    }
};

// Walks through the four tabs with the starting lead days, then changes the number and looks
// again. Some values are typed while another tab is open, so the lists are also checked after a
// switch.
TEST_F(RemindersTest, ListsFollowTheLeadDays) {
    RemindersWindow window;
    window.show();
    EXPECT_EQ(child<QLabel>(&window, "Label1")->text(),
              QStringLiteral("会员到期、会员生日、欠费信息和衣柜到期提醒"));
    EXPECT_EQ(child<QTabWidget>(&window, "SSTab2")->currentIndex(), 3);
    auto* cards = child<ReportList>(&window, "lstBY");
    auto* birthdays = child<ReportList>(&window, "lstSR");
    auto* arrears = child<ReportList>(&window, "lstYFByDW");
    auto* lockers = child<ReportList>(&window, "lstCW");

    EXPECT_EQ(column(lockers, 0), QStringList{QStringLiteral("G7")});
    // The phone is not in the rental's row; it comes from the member whose number the rental
    // carries.
    EXPECT_EQ(lockers->text(0, 3), QStringLiteral("222"));
    openTab(&window, "SSTab2", 0);
    EXPECT_EQ(column(cards, 0), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
    // The days are counted by date: 27 May to 1 June is 5, although fewer than five full days
    // remain. C1, whose card ended an hour before the clock's time, counts as 0. C3 ended
    // yesterday and is left out.
    EXPECT_EQ(column(cards, 3), (QStringList{QStringLiteral("0"), QStringLiteral("5")}));
    // A card's row key is "e" and the member's number; a birthday's key, checked further down, is
    // "e" and the cusID.
    EXPECT_EQ(cards->row(0).key, QStringLiteral("eC1"));
    EXPECT_EQ(cards->row(0).texts,
              (QStringList{QStringLiteral("C1"), QStringLiteral("今天到期"),
                           QStringLiteral("2010-5-27 8:00:00"), QStringLiteral("0"), QStringLiteral("111")}));
    openTab(&window, "SSTab2", 1);
    // Sorted by days left and not by number: C4 has its birthday today, C1 in 3 days. C3's was
    // yesterday, and C2's, 6 days ahead, is not listed either.
    EXPECT_EQ(column(birthdays, 0), (QStringList{QStringLiteral("C4"), QStringLiteral("C1")}));
    EXPECT_EQ(column(birthdays, 3), (QStringList{QStringLiteral("0"), QStringLiteral("3")}));
    EXPECT_EQ(birthdays->row(0).key, QStringLiteral("e4"));
    EXPECT_EQ(birthdays->row(1).texts,
              (QStringList{QStringLiteral("C1"), QStringLiteral("今天到期"), QStringLiteral("1980-5-30"),
                           QStringLiteral("3"), QStringLiteral("111")}));
    openTab(&window, "SSTab2", 2);
    EXPECT_EQ(column(arrears, 2), QStringList{QStringLiteral("B1")}) << "settled and walk-in lines stay out";
    EXPECT_EQ(
        arrears->row(0).texts,
        (QStringList{QStringLiteral("C1"), QStringLiteral("今天到期"), QStringLiteral("B1"),
                     QStringLiteral("毛巾"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2"),
                     QStringLiteral("10"), QStringLiteral("2010-5-20"), QString()}));

    openTab(&window, "SSTab2", 0);
    auto* lead = child<QLineEdit>(&window, "Text1");
    lead->setText(QStringLiteral("3"));
    // C2's 5 days are more than 3, so it drops out as soon as the text changes on the open tab.
    EXPECT_EQ(column(cards, 0), QStringList{QStringLiteral("C1")});
    lead->setText(QStringLiteral("abc'--"));
    EXPECT_EQ(column(cards, 0), QStringList{QStringLiteral("C1")})
        << "a text that is no number changes nothing";
    openTab(&window, "SSTab2", 3);
    // The refused text left 3 in force, and the rental with less than 3 days to go is still
    // listed.
    EXPECT_EQ(column(lockers, 0), QStringList{QStringLiteral("G7")});
    lead->setText(QStringLiteral("0"));
    openTab(&window, "SSTab2", 0);
    EXPECT_EQ(column(cards, 0), QStringList{QStringLiteral("C1")}) << "what ended earlier today";
    openTab(&window, "SSTab2", 1);
    // With 0 lead days the list of birthdays is empty, today's included, while the list of cards
    // still shows the one that ended today.
    EXPECT_TRUE(column(birthdays, 0).isEmpty());
    lead->setText(QStringLiteral("-2"));
    openTab(&window, "SSTab2", 0);
    // A negative number is accepted as lead days and puts the limit before today, so nothing
    // qualifies.
    EXPECT_TRUE(column(cards, 0).isEmpty());
    openTab(&window, "SSTab2", 3);
    EXPECT_TRUE(column(lockers, 0).isEmpty());
    openTab(&window, "SSTab2", 2);
    // Open bills have no date to wait for, so the lead days do not affect this list.
    EXPECT_EQ(arrears->count(), 1);
    // 20 is set first to give the refused 99999 something to fall back on. C2 is back in the list
    // afterwards, which tells 20 apart from the -2 before it.
    lead->setText(QStringLiteral("20"));
    lead->setText(QStringLiteral("99999"));
    openTab(&window, "SSTab2", 0);
    EXPECT_EQ(column(cards, 0), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}))
        << "out of range: the lists keep the last lead days";
    EXPECT_TRUE(boxes().empty());
}

// A tab nobody opened is read when it is first opened, with the lead days
// typed while it was hidden.
TEST_F(RemindersTest, AHiddenTabIsReadWhenOpened) {
    // The window opens on the lockers' tab, so the cards are still unread when the next member is
    // inserted.
    RemindersWindow window;
    window.show();
    exec("INSERT INTO cus (cusID, CustomerNumber, CustomerName, Phone, JSSJ) VALUES "
         "(5, 'C5', '明天到期', '555', '2010-05-28 00:00:00')");
    openTab(&window, "SSTab2", 0);
    EXPECT_EQ(column(child<ReportList>(&window, "lstBY"), 0),
              (QStringList{QStringLiteral("C1"), QStringLiteral("C5"), QStringLiteral("C2")}))
        << "the member entered after the window opened";

    set(&window, "Text1", QStringLiteral("2"));
    // On the open tab the new number works at once: C5 ends tomorrow and stays, C2 with 5 days
    // goes.
    EXPECT_EQ(column(child<ReportList>(&window, "lstBY"), 0),
              (QStringList{QStringLiteral("C1"), QStringLiteral("C5")}));
    // This tab was hidden when 2 was typed. C1's birthday in 3 days is missing, so the first
    // reading already uses the new number.
    openTab(&window, "SSTab2", 1);
    EXPECT_EQ(column(child<ReportList>(&window, "lstSR"), 0), QStringList{QStringLiteral("C4")})
        << "birthdays within 2 days, not 20";
    openTab(&window, "SSTab2", 3);
    EXPECT_TRUE(column(child<ReportList>(&window, "lstCW"), 0).isEmpty()) << "the rental ends in 2.6 days";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(RemindersTest, ExportsLeaveOutThePhone) {
    RemindersWindow window;
    const QString path = tempPath(QStringLiteral("cards.xlsx"));
    // Prepares the answer to the file dialog, so it has to come before the click.
    saveAs(path);
    child<QPushButton>(&window, "Command6")->click();
    ASSERT_TRUE(QFile::exists(path));
    // An xlsx file is a zip archive that keeps its cell texts in this entry, so the export can be
    // searched without a spreadsheet program.
    const std::string text = readZipEntry(path.toStdString(), "xl/sharedStrings.xml");
    // The phone must not be in the file, and neither is the list's title.
    for (const char* s : {"会员到期提醒表", "111"})
        EXPECT_EQ(text.find(s), std::string::npos) << s;
    for (const char* s : {"编号", "到期日期", "今天到期", "C2"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    // The window was never shown, so isVisible would be false for any button. isVisibleTo tells
    // whether this one would appear together with the window.
    EXPECT_FALSE(child<QPushButton>(&window, "Command5")->isVisibleTo(&window));
}

class BackupTest : public UiTest {};

// Goes from a refused backup through a good one to a restore, with a row added in between that
// shows which state the database is in.
TEST_F(BackupTest, BacksUpAndRestoresOnlyADatabaseOfThisSystem) {
    BackupWindow window;
    EXPECT_EQ(BackupWindow::fileNameOf(QStringLiteral("/a/b/tavik.db")), QStringLiteral("tavik.db"));
    // The name is what follows the last slash; a path without one gives an empty name.
    EXPECT_EQ(BackupWindow::fileNameOf(QStringLiteral("tavik.db")), QStringLiteral(""));

    // No folder chosen yet.
    child<QPushButton>(&window, "Copy")->click();
    ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("请选择一个备份路径。")});
    EXPECT_EQ(boxes()[0].icon, QMessageBox::Critical);
    // The refusal leaves the button usable, so the user can choose a folder and try again.
    EXPECT_TRUE(child<QPushButton>(&window, "Copy")->isEnabled());

    const QString folder = tempPath(QStringLiteral("backups"));
    QDir().mkpath(folder);
    // The folder dialog's answer is set before the click that opens it.
    chooseFolder(folder);
    child<QPushButton>(&window, "Browsedestination")->click();
    const QString target = child<QLineEdit>(&window, "Destinationpath")->text();
    // A file club's backup is named as its file, a server club's by its database.
    const std::string named = test::onServer() ? db::databaseNameOf(path()) + ".db" : "tavik.db";
    EXPECT_EQ(target, folder + QStringLiteral("/") + QString::fromStdString(named));
    boxes().clear();
    child<QPushButton>(&window, "Copy")->click();
    EXPECT_TRUE(boxes().empty());
    // After a successful backup the button goes off; with no box shown, this is the visible sign
    // that it ran.
    EXPECT_FALSE(child<QPushButton>(&window, "Copy")->isEnabled());
    // Checks the written file itself, as a button's state says nothing about its content.
    EXPECT_NO_THROW(db::verifyBackup(target.toStdString()));

    // Changes after the backup are undone by the restore.
    exec("INSERT INTO employee (EmployeeName, UserN) VALUES ('后来', 'later')");
    chooseFolder(folder);
    child<QPushButton>(&window, "Command1")->click();
    // Choosing the folder alone is enough: the window finds the same file name there that the
    // backup was given.
    EXPECT_EQ(child<QLineEdit>(&window, "Text1")->text(), target);
    // The restore asks before it replaces the data; the answer has to be ready before the click.
    answer(QMessageBox::Yes);
    child<QPushButton>(&window, "Command4")->click();
    // The row added after the backup is gone and the one from before is there, so the content was
    // replaced and not merged.
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE UserN = 'later'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE UserN = 'admin'"), 1);
    EXPECT_FALSE(child<QPushButton>(&window, "Command4")->isEnabled());
}

// Tries four failures in turn: a file that is no database, one lacking a table, one with a damaged
// index, and a folder that has vanished. After each refused restore the open database is checked
// to be unchanged.
TEST_F(BackupTest, RefusesAFileThatIsNoBackupOfThisSchemaAndReportsAnUnwritableFolder) {
    const QString folder = tempPath(QStringLiteral("junk"));
    QDir().mkpath(folder);
    {
        // The inner block closes the file at its end, so its bytes are written before the window
        // reads it.
        QFile junk(folder + QStringLiteral("/tavik.db"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a database");
    }
    BackupWindow window;
    chooseFolder(folder);
    child<QPushButton>(&window, "Command1")->click();
    child<QPushButton>(&window, "Command4")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("所选文件不是本系统的数据库备份")));
    EXPECT_EQ(count("SELECT count(*) FROM employee"), 1);
    // The button stays on after a refusal, and the cases below press it again without choosing the
    // folder anew.
    EXPECT_TRUE(child<QPushButton>(&window, "Command4")->isEnabled());

    // A database of another schema: the box says what it lacks.
    QFile::remove(folder + QStringLiteral("/tavik.db"));
    db::backupDatabase(path(), (folder + QStringLiteral("/tavik.db")).toStdString());
    // Starts from a real backup, so the file is sound and just its schema is short of a table. The
    // temporary connection closes at the end of the statement, before the window opens the file.
    db::FileConnection((folder + QStringLiteral("/tavik.db")).toStdString()).exec("DROP TABLE hyhd");
    boxes().clear();
    child<QPushButton>(&window, "Command4")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("备份文件缺少表 hyhd")))
        << boxes()[0].text.toStdString();
    // Asks the open database, not the backup: its own hyhd is still there.
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE name = 'hyhd'"), 1);

    // A damaged file: the box gives the reason in a line (the engine's long
    // report once made a 61-line box); what the check found is in its
    // "详细信息" part, in Chinese.
    QFile::remove(folder + QStringLiteral("/tavik.db"));
    db::backupDatabase(path(), (folder + QStringLiteral("/tavik.db")).toStdString());
    {
        // Fills a table with 80 rows, indexes them by name, then rewrites the index's stored
        // definition to name the ID column. The file still opens and has its tables, but the
        // entries hold names where the definition promises IDs, which an integrity check finds.
        sqlite3* damaged = nullptr;
        ASSERT_EQ(sqlite3_open((folder + QStringLiteral("/tavik.db")).toUtf8().constData(), &damaged),
                  SQLITE_OK);
        // An index whose entries no longer match its declared column.
        sqlite3_exec(damaged,
                     "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 80) "
                     "INSERT INTO province (provincename) SELECT 'p' || x FROM n;"
                     "CREATE INDEX damaged ON province (provincename);"
                     "PRAGMA writable_schema = ON;"
                     "UPDATE sqlite_master SET sql = 'CREATE INDEX damaged ON province (provinceID)' "
                     "WHERE name = 'damaged'",
                     nullptr, nullptr, nullptr);
        // Closed before the click, so the window reads the finished file with no other connection
        // on it.
        sqlite3_close(damaged);
    }
    boxes().clear();
    child<QPushButton>(&window, "Command4")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("所选文件不是本系统的数据库备份，没有还原：\n") + folder +
                                   QStringLiteral("/tavik.db\n备份文件已损坏，未通过完整性检查。"));
    // Start and end are compared and the number between them is left open, as it depends on how
    // many problems the check counts.
    EXPECT_TRUE(boxes()[0].details.startsWith(QStringLiteral("检查发现 ")) &&
                boxes()[0].details.endsWith(QStringLiteral(" 处问题，涉及索引 damaged")))
        << boxes()[0].details.toStdString();
    // The damaged index exists in the backup alone; finding none here shows that the restore
    // stopped before replacing anything.
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE name = 'damaged'"), 0);

    // A folder that cannot be written (gone by the time of the backup): the
    // platform's error, then the window's.
    const QString gone = tempPath(QStringLiteral("gone"));
    QDir().mkpath(gone);
    chooseFolder(gone);
    child<QPushButton>(&window, "Browsedestination")->click();
    // Removed after the choice, so the target path is already filled in and the failure comes from
    // the writing, not from a path left empty.
    QDir(gone).removeRecursively();
    boxes().clear();
    child<QPushButton>(&window, "Copy")->click();
    ASSERT_EQ(boxes().size(), 2u);
    // The first box carries the platform's own wording and is not compared; the second is the
    // window's.
    EXPECT_EQ(boxes()[1].text, QStringLiteral("备份错误."));
    EXPECT_EQ(boxes()[1].icon, QMessageBox::NoIcon);
    // Here the button goes off, unlike after the refusal for want of a folder in the test above.
    EXPECT_FALSE(child<QPushButton>(&window, "Copy")->isEnabled());
}

// The folder chooser writes its folders' dates as the program's Chinese does
// ("2010/5/27 09:05"), never in the machine's locale ("27 May 2010
// 09:05:00" on a plain or English one), which Qt's file dialog would use.
class BasicInfoTest : public UiTest {};

TEST_F(BasicInfoTest, SavesAndShowsTheFourValues) {
    {
        // The block destroys the window after saving, so what is read below must come from the
        // settings.
        BasicInfoWindow window;
        for (const char* box : {"Text1", "Text2", "Text3", "Text4"})
            EXPECT_TRUE(child<QLineEdit>(&window, box)->text().isEmpty());
        child<QLineEdit>(&window, "Text1")->setText(QStringLiteral("健身'俱乐部 --"));
        child<QLineEdit>(&window, "Text3")->setText(QStringLiteral("010-1234"));
        child<QPushButton>(&window, "Command1")->click();
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("数据设置完成！")});
    }
    EXPECT_EQ(readSetting(SystemSetup, ClubName), QStringLiteral("健身'俱乐部 --"));
    EXPECT_EQ(readSetting(SystemSetup, ClubPhone), QStringLiteral("010-1234"));
    // A box left empty is saved as an empty text.
    EXPECT_EQ(readSetting(SystemSetup, ClubAddress), QStringLiteral(""));
    BasicInfoWindow again;
    EXPECT_EQ(child<QLineEdit>(&again, "Text1")->text(), QStringLiteral("健身'俱乐部 --"));
}

class AboutBoxTest : public UiTest {};

TEST_F(AboutBoxTest, ShowsTheMakerAndItsLinkLooksUpAndOpensTheSiteInTheBrowser) {
    // Sets the phone alone, so the box is seen once with a stored value and otherwise with its
    // defaults.
    writeSetting(AboutSection, MakerPhoneKey, QStringLiteral("0571-1234"));
    AboutLinkCatcher browser;
    // Takes over https links for the whole program, so the clicks below reach the catcher and no
    // browser starts.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    MainWindow main(QStringLiteral("admin"), [](int) { return true; });
    // The checks run inside a callback; if the box did not open, they would all be skipped and the
    // test would pass. This flag is tested at the end for that reason.
    bool shown = false;
    // Registered before the menu action, as the box has to be examined while it is open.
    whenOpen([&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w->objectName(), QStringLiteral("frmAbout"));
        const auto textOf = [w](const char* name) { return child<QLabel>(w, name)->text(); };
        EXPECT_EQ(textOf("Label1"), QStringLiteral("Corvane"));
        EXPECT_EQ(textOf("Label2"), QStringLiteral("V2010-网络版"));
        EXPECT_EQ(textOf("Label11"), QStringLiteral("服务电话"));
        EXPECT_EQ(textOf("Label10"), QStringLiteral("0571-1234")) << "the setting";
        EXPECT_EQ(textOf("Label7"), QStringLiteral("地址"));
        EXPECT_EQ(textOf("Label6"), DefaultMakerAddress) << "no setting: the default";
        EXPECT_EQ(textOf("Label5"), QStringLiteral("网址"));
        EXPECT_EQ(textOf("Label4"), DefaultMakerWeb);
        EXPECT_EQ(textOf("Label3"), DefaultMakerSupport);
        auto* picture = child<QLabel>(w, "Picture1");
        EXPECT_GT(picture->pixmap().height(), picture->pixmap().width()) << "a tall picture";

        auto* link = child<QLabel>(w, "Label4");
        // Reads size and colour afresh at each call, so the same comparison works before, during
        // and after hovering.
        const auto look = [link] {
            return std::pair(link->font().pointSize(), link->palette().color(QPalette::WindowText));
        };
        const auto rest = std::pair(12, QColor(Qt::black)), hover = std::pair(16, QColor(Qt::blue));
        EXPECT_EQ(look(), rest);
        QTest::mouseMove(link);
        EXPECT_EQ(look(), hover);
        EXPECT_EQ(link->cursor().shape(), Qt::UpArrowCursor);
        // Onto the picture and another label the link keeps its look; the
        // bare surface of the window puts it back.
        QTest::mouseMove(picture);
        QTest::mouseMove(child<QLabel>(w, "Label2"));
        // Leaving the link is not what resets it: the pointer is on another label by now and the
        // look is unchanged.
        EXPECT_EQ(look(), hover);
        // One pixel in from the left edge and just above the bottom. The next line makes sure that
        // no control lies there, as it would receive the move in place of the window.
        const QPoint bare(1, w->height() - 2);
        ASSERT_EQ(w->childAt(bare), nullptr);
        QTest::mouseMove(w, bare);
        EXPECT_EQ(look(), rest);

        // Each click asks the browser again and the box stays open.
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mouseClick(link, Qt::LeftButton);
        // Two clicks give two entries, so a repeated click is neither swallowed nor merged.
        EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl(DefaultMakerWeb), QUrl(DefaultMakerWeb)}));
        EXPECT_TRUE(w->isVisible());
        // Closes the box, so that the menu action which opened it can finish.
        press(w, "Command1");
    });
    chooseAction(main.control(QStringLiteral("mnuAbout")));
    // The handler points to a local object, so it must be taken back before that object is
    // destroyed, or a later link would call into it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace tavik::test

#include "AdminWindowsTest.moc"
