/*
 * Drives the fitness window and the member record through their dialogs, checking both the lists
 * on screen and the rows in jssz and jsjh. A dialog is handled by a lambda given to `then` before
 * the click that opens it, so its checks run while that click is still in progress; the lines
 * after the click see the result with the dialog gone. The steps inside a test build on each
 * other: a row added early is changed, deleted or counted later, so they can't be reordered.
 */
#include "StaffFixture.h"

#include "members/MemberWindows.h"

namespace tavik::test {
namespace {

using namespace tavik::ui;

class StaffFitnessTest : public StaffWindowsTest {
protected:
    void SetUp() override {
        StaffWindowsTest::SetUp();
        // Inserted after the base SetUp, so both tests start with member A001 and the two xlxm
        // entries on top of what the base prepares.
        exec("INSERT INTO cus (CustomerNumber, CustomerName, CType, Status) VALUES ('A001', '王小明', "
             "'金卡', '使用')");
        exec("INSERT INTO xlxm (mc) VALUES ('深蹲'), ('硬拉')");
    }
};

TEST_F(StaffFitnessTest, TheFitnessWindowKeepsTheMeasurementsAndPlansOfTheMemberFound) {
    FitnessWindow window;
    act(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("卡号不能为空")});
    act(&window, "Toolbar1", Button::View);
    // The same single text again, not two, shows that the boxes of the earlier click are no longer
    // counted here.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("卡号不能为空")})
        << "every button asks for a member first";
    edit(&window, "Text1")->setText(QStringLiteral("A001"));
    press(&window, "Command1");
    ASSERT_EQ(edit(&window, "Text13")->text(), QStringLiteral("A001"));

    // Registered before the click on Add further down, because the dialog has to be filled in and
    // closed before that click can finish.
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmJKZSAdd"));
        EXPECT_EQ(child<QDateEdit>(w, "DTPicker1")->date(), QDate(2010, 5, 27)) << "the date starts at today";
        edit(w, "Text1")->setText(QStringLiteral("175"));
        // The quote and the two dashes would end a string and start a comment if the text were
        // pasted into an SQL statement, so reading them back unchanged proves they are stored as
        // plain data.
        edit(w, "Text11")->setText(QStringLiteral("O'Brien --"));
        press(w, "Command1");
        EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled()) << "one measurement an opening";
        press(w, "Command2");
    });
    act(&window, "Toolbar13", Button::Add);
    // This pointer is used until the end of the test, so the window has to refill the same list
    // widget after a change and not replace it.
    ReportList* measurements = list(&window, "lstZS");
    ASSERT_EQ(measurements->count(), 1);
    EXPECT_EQ(measurements->row(0).texts.mid(0, 2),
              (QStringList{QStringLiteral("2010-5-27"), QStringLiteral("175")}));
    // In SQL, joining with NULL gives NULL, so this one comparison also proves that neither column
    // was left unset.
    EXPECT_EQ(scalar("SELECT bh || '/' || Descri FROM jssz"), "A001/O'Brien --");

    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmJKZSUpdate"));
        EXPECT_EQ(edit(w, "Text1")->text(), QStringLiteral("175"));
        edit(w, "Text1")->setText(QStringLiteral("176"));
        press(w, "Command1"); // saves and closes
    });
    doubleClick(measurements, 0);
    EXPECT_EQ(measurements->text(0, 1), QStringLiteral("176"));

    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmJSZSAdd"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("请选择计划内容")});
        choose(w, "Combo1", QStringLiteral("深蹲"));
        // Each press appends the chosen entry to Text3 with no separator, so two presses turn 深蹲
        // into 深蹲深蹲.
        press(w, "Command1");
        press(w, "Command1");
        EXPECT_EQ(edit(w, "Text3")->text(), QStringLiteral("深蹲深蹲"));
        edit(w, "Text1")->setText(QStringLiteral("增肌"));
        child<QDateEdit>(w, "DTPicker2")->setDate(QDate(2010, 4, 1));
        press(w, "Command2");
        EXPECT_FALSE(child<QPushButton>(w, "Command2")->isEnabled());
        press(w, "Command3");
    });
    act(&window, "Toolbar1", Button::Add);
    ReportList* plans = list(&window, "lstJH");
    ASSERT_EQ(plans->count(), 1);
    EXPECT_EQ(plans->row(0).texts,
              (QStringList{QStringLiteral("2010-5-27"), QStringLiteral("2010-4-1"), QStringLiteral("增肌"),
                           QStringLiteral("深蹲深蹲"), QStringLiteral("")}));

    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmJSJHUpdate"));
        EXPECT_EQ(edit(w, "Text3")->text(), QStringLiteral("深蹲深蹲"));
        edit(w, "Text1")->setText(QStringLiteral("减脂"));
        press(w, "Command2");
    });
    // The test selects no row in lstJH itself; the change has to reach the one plan listed.
    act(&window, "Toolbar1", Button::Modify);
    EXPECT_EQ(plans->text(0, 2), QStringLiteral("减脂"));

    act(&window, "Toolbar1", Button::Delete);
    act(&window, "Toolbar13", Button::Delete);
    EXPECT_TRUE(boxTexts().isEmpty()) << "deleted at once";
    EXPECT_EQ(plans->count() + measurements->count(), 0);
    // Neither count can be negative, so a sum of 0 means that both tables are empty. The loop
    // below relies on this start.
    EXPECT_EQ(count("SELECT (SELECT count(*) FROM jssz) + (SELECT count(*) FROM jsjh)"), 0);

    // 查询 with no search text, by number or by name, keeps the member and
    // reads both lists again.
    edit(&window, "Text1")->clear();
    for (const char* kind : {"会员卡号", "会员名称"}) {
        // The row is inserted behind the window's back, so the list can match only if the search
        // reads it again: 1 plan in the first pass, 2 in the second.
        exec("INSERT INTO jsjh (bh, mc) VALUES ('A001', '拉伸')");
        choose(&window, "Combo1", QString::fromUtf8(kind));
        press(&window, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty()) << kind;
        EXPECT_EQ(edit(&window, "Text13")->text(), QStringLiteral("A001"));
        EXPECT_EQ(plans->count(), count("SELECT count(*) FROM jsjh")) << kind;
    }
}

TEST_F(StaffFitnessTest, TheMemberRecordOpensTheSameDialogsForItsOwnCardAndLists) {
    exec("INSERT INTO jssz (bh, dateon, SG) VALUES ('A001', '2010-05-01 00:00:00', '170')");
    MemberEditWindow record(nullptr, 1);
    ReportList* measurements = list(&record, "lstZS");
    ASSERT_EQ(measurements->count(), 1);
    // The list is captured as well, because its count is checked while the dialog is open: the
    // seeded row plus the new one make 2.
    then([this, measurements](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmJKZSAdd1"));
        edit(w, "Text1")->setText(QStringLiteral("180"));
        press(w, "Command1");
        EXPECT_EQ(measurements->count(), 2) << "listed at once, the dialog still open";
        EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled());
        press(w, "Command2");
    });
    act(&record, "Toolbar7", Button::Add);
    EXPECT_EQ(count("SELECT count(*) FROM jssz WHERE bh = 'A001'"), 2);

    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmJSZSAdd1"));
        edit(w, "Text1")->setText(QStringLiteral("计划"));
        press(w, "Command2");
        press(w, "Command3");
    });
    act(&record, "Toolbar1", Button::Add);
    ReportList* plans = list(&record, "lstJH");
    ASSERT_EQ(plans->count(), 1);
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmJSJHUpdate1"));
        edit(w, "Text1")->setText(QStringLiteral("新计划"));
        press(w, "Command2");
    });
    act(&record, "Toolbar1", Button::Modify);
    EXPECT_EQ(plans->text(0, 2), QStringLiteral("新计划"));

    // A separate window has to find the same two measurements and the renamed plan, which shows
    // that the record's dialogs write under the member's card number.
    FitnessWindow fitness;
    edit(&fitness, "Text1")->setText(QStringLiteral("A001"));
    press(&fitness, "Command1");
    EXPECT_EQ(list(&fitness, "lstZS")->count(), 2);
    EXPECT_EQ(column(list(&fitness, "lstJH"), 2), QStringList{QStringLiteral("新计划")});
}

} // namespace
} // namespace tavik::test
