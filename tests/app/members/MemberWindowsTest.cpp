/*
 * Drives the member windows the way a clerk would, by filling boxes and pressing buttons found by
 * object name, and then checks the message boxes, the main window's list and the rows in the
 * database. The enrolment tests fill a MemberAddWindow and save it. A save that succeeds goes on
 * to a password dialog, so its handler has to be set up before the button is pressed. Several
 * tests then open a MemberEditWindow on the stored cusID to see that loading and saving agree with
 * what was enrolled. The list tests start from members put straight into the database and cover
 * deleting, searching, editing, changing a card number and picking a member for a sign-up.
 */
#include "AwkwardAmounts.h"
#include "MembersFixture.h"

#include "core/Clock.h"
#include "facade/eTavecDBCall.h"

#include <QApplication>
#include <QDateEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// Holds the two steps the enrolment tests share: filling the boxes a save needs, and answering the
// password dialog that a successful save opens.
class EnrolmentTest : public MembersTest {
protected:
    // Fills what a save asks for, with a fixed consultant, branch and status. The category comes
    // last because picking it also writes the fee to Text16 and the period to Text30 or Text7. An
    // empty category leaves Combo1 as it is.
    void fill(MemberAddWindow& add, const QString& card, const QString& name, const QString& category) {
        set(&add, "Text13", card);
        set(&add, "Text1", name);
        pick(&add, "Combo3", QStringLiteral("张三"));
        pick(&add, "Combo7", QStringLiteral("总店"));
        pick(&add, "Combo2", QStringLiteral("使用"));
        if (!category.isEmpty())
            pick(&add, "Combo1", category);
    }
    // Answers the set-password dialog that follows a stored member.
    void setPasswordTo(const QString& password, const QString& again) {
        // The handler runs later, when the dialog opens during the save, so it takes the passwords
        // by value: the references passed in may be gone by then.
        whenOpen([this, password, again](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("frmCZGM1"));
            set(w, "Text4", password);
            set(w, "Text13", again);
            // The first try has to fail, so callers must pass two different passwords. The dialog
            // stays open after the refusal, and correcting the second box alone is enough for the
            // next press to succeed.
            press(w, "Command1");
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("两次输入的密码不一致,密码修改未能成功.")});
            set(w, "Text13", password);
            press(w, "Command1");
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码修改成功.")});
            // A password once set locks the button, so the dialog is left by Command2.
            EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled());
            child<QPushButton>(w, "Command2")->click();
        });
    }
};

// Follows one enrolment from the boxes to every table it writes: the member in cus, the card
// account in jf and the joining fee in ys. The name holds a quote and two dashes, which must
// arrive as plain text, and the card ends in a blank, which must not.
TEST_F(EnrolmentTest, StoresMemberCardAccountAndJoiningFeeThenSetsThePassword) {
    MemberAddWindow add(&main());
    EXPECT_EQ(textOf(&add, "Text16"), QStringLiteral("0.00"));
    fill(add, QStringLiteral("A001 "), QStringLiteral("O'Brien --"), QStringLiteral("金卡"));
    EXPECT_EQ(textOf(&add, "Text16"), QStringLiteral("1200"));
    EXPECT_EQ(textOf(&add, "Text30"), QStringLiteral("12")) << "包时: the period is months";
    EXPECT_EQ(textOf(&add, "Text7"), QStringLiteral("0"));
    // Changing the category has to replace both periods, not just add one: 12 months and 0 visits
    // become 0 months and 20 visits. 金卡 is picked again afterwards because the stored values below
    // are those of that category.
    pick(&add, "Combo1", QStringLiteral("次卡"));
    EXPECT_EQ(textOf(&add, "Text30"), QStringLiteral("0"));
    EXPECT_EQ(textOf(&add, "Text7"), QStringLiteral("20")) << "计次: the period is visits";
    pick(&add, "Combo1", QStringLiteral("金卡"));

    // Must come before the press, which does not return until the password dialog has been
    // answered.
    setPasswordTo(QStringLiteral("s3cret"), QStringLiteral("other"));
    press(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码修改成功.")}) << "only the password dialog's";
    // With the button disabled, the same window cannot store the member a second time.
    EXPECT_FALSE(child<QPushButton>(&add, "Command1")->isEnabled());

    EXPECT_EQ(scalar("SELECT CustomerName FROM cus WHERE CustomerNumber = 'A001'"), "O'Brien --")
        << "the card number is stored without its trailing blank";
    // The consultant picked in Combo3 is stored twice, in HJGE and in Employee, and the 12 months
    // shown in Text30 end up in YSSJ.
    EXPECT_EQ(scalar("SELECT HJGE || '/' || Employee || '/' || SSFB || '/' || YSSJ FROM cus"),
              "张三/张三/总店/12");
    EXPECT_EQ(count("SELECT count(*) FROM jf WHERE CustomerNumber = 'A001'"), 1);
    // The fee is charged as an open line under the card number, not as money already received;
    // that is why its status is 未完成.
    EXPECT_EQ(
        scalar(
            "SELECT SumFee || ' ' || status || ' ' || Descri || ' ' || Employee FROM ys WHERE wldw = 'A001'"),
        "1200.0 未完成 入会费 张三");
    // The rest of both numbers depends on the moment of the enrolment, so just their prefixes are
    // compared.
    EXPECT_EQ(scalar("SELECT substr(YSBH, 1, 3) || substr(BH, 1, 3) FROM ys"), "SKDRHF");
    // The column must not hold the typed password itself. That the right one was stored is shown
    // by asking the facade to verify it.
    EXPECT_NE(scalar("SELECT MM FROM jf"), "s3cret");
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.VerifyCardPassword("A001", "s3cret"));
    ASSERT_EQ(memberList()->count(), 1) << "the member list is refreshed";
    EXPECT_EQ(memberList()->text(0, 0), QStringLiteral("A001"));

    // The same card again (any case, any blanks) is refused before anything else.
    MemberAddWindow again(&main());
    set(&again, "Text13", QStringLiteral(" a001"));
    // The name and the category are still empty here, so a single box about the card shows that
    // the duplicate check comes before those checks.
    press(&again, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号重复")});
    EXPECT_EQ(count("SELECT count(*) FROM cus"), 1);
}

// Walks through the checks in their order: card, name, category, fee. Each press stops at the
// first one that fails, so every refusal gives exactly one box, and the next value is filled in
// before pressing again.
TEST_F(EnrolmentTest, ChecksRefuseAndAFreeCategoryChargesNothing) {
    MemberAddWindow add(&main());
    // Blanks alone are no card number.
    set(&add, "Text13", QStringLiteral("  "));
    press(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员编号不能为空")});
    set(&add, "Text13", QStringLiteral("B002"));
    // A real click moves the focus to the button, so finding it in Text1 afterwards shows that the
    // window put it in the box to be corrected.
    clickWithMouse(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员名称不能为空")});
    EXPECT_EQ(add.focusWidget(), child<QLineEdit>(&add, "Text1"));
    set(&add, "Text1", QStringLiteral("王五"));
    clickWithMouse(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员类型不能为空")});
    EXPECT_EQ(add.focusWidget(), child<QComboBox>(&add, "Combo1"));
    // A category name no category has leaves the fee empty: "类型错误", fee 0.
    child<QComboBox>(&add, "Combo1")->addItem(QStringLiteral("无此类"));
    // The added entry can be picked but has no row in hy, so there is no fee to show. Saving
    // refuses the empty fee and writes 0 in its place.
    pick(&add, "Combo1", QStringLiteral("无此类"));
    EXPECT_EQ(textOf(&add, "Text16"), QStringLiteral(""));
    press(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
    EXPECT_EQ(textOf(&add, "Text16"), QStringLiteral("0"));
    EXPECT_EQ(count("SELECT count(*) FROM cus"), 0);

    // This category's fee is 0, so the save goes through and writes the member and the account,
    // but no line in ys.
    pick(&add, "Combo1", QStringLiteral("体验"));
    whenOpen([](QWidget* w) { child<QPushButton>(w, "Command2")->click(); }); // no password
    press(&add, "Command1");
    EXPECT_EQ(count("SELECT count(*) FROM cus WHERE CustomerNumber = 'B002'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 0) << "a fee of 0 charges nothing";
    // Leaving the dialog by Command2 sets no password, so the account keeps the one it was created
    // with.
    EXPECT_EQ(scalar("SELECT MM FROM jf WHERE CustomerNumber = 'B002'"), "407958");
}

// A category's fee larger than a window takes is refused on saving and
// "0" put back in its place; nothing is stored.
TEST_F(EnrolmentTest, AFeeTooLargeIsPutBackToZero) {
    exec("INSERT INTO hy (HName, Price, zq, Descri, zkl, SFXS) VALUES ('贵宾', 200000000, 12, '', '1', "
         "'包时')");
    MemberAddWindow add(&main());
    fill(add, QStringLiteral("C001"), QStringLiteral("王五"), QStringLiteral("贵宾"));
    // Picking the category shows the fee unchecked; the limit is applied when saving.
    EXPECT_EQ(textOf(&add, "Text16"), QStringLiteral("200000000"));
    clickWithMouse(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
    EXPECT_EQ(textOf(&add, "Text16"), QStringLiteral("0"));
    EXPECT_EQ(count("SELECT count(*) FROM cus"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 0);
}

// A category fee stored with more decimals than the fen shows as the
// enrolment stores and charges it.
TEST_F(EnrolmentTest, TheFeeShownIsTheFeeCharged) {
    exec("INSERT INTO hy (HName, Price, zq, Descri, zkl, SFXS) VALUES ('季卡', 300.005, 3, '', '1', '包时')");
    MemberAddWindow add(&main());
    fill(add, QStringLiteral("C002"), QStringLiteral("王五"), QStringLiteral("季卡"));
    // 300.005 has half a fen too much and is rounded up to 300.01 as soon as it is shown, so the
    // clerk sees the amount that is charged.
    EXPECT_EQ(textOf(&add, "Text16"), QStringLiteral("300.01"));
    whenOpen([](QWidget* w) { child<QPushButton>(w, "Command2")->click(); }); // no password
    clickWithMouse(&add, "Command1");
    // The price kept with the member and the amount of the charge must agree with each other as
    // well as with the box.
    EXPECT_EQ(scalar("SELECT Price FROM cus") + "|" + scalar("SELECT SumFee FROM ys"), "300.01|300.01");
}

// Each box of the record lands in its own column, and a change saved
// without touching a box writes back what the enrolment stored.
TEST_F(EnrolmentTest, EveryBoxIsStoredInItsOwnColumnAndAnUntouchedChangeKeepsThem) {
    MemberAddWindow add(&main());
    fill(add, QStringLiteral("A001"), QStringLiteral("名1"), QStringLiteral("次卡"));
    // Replaces the consultant and the status that fill chose, so that the row is checked against
    // values other than its usual ones.
    pick(&add, "Combo3", QStringLiteral("李四"));
    pick(&add, "Combo2", QStringLiteral("暂停"));
    struct Typed {
        const char* box;
        const char* text;
    };
    // Each text carries the number of its box, such as L4 for Text4, so two columns that were
    // swapped show up in the comparison at once.
    for (const Typed& typed :
         {Typed{"Text4", "L4"}, Typed{"Text2", "A2"}, Typed{"Text5", "P5"}, Typed{"Text31", "P31"},
          Typed{"Text14", "U14"}, Typed{"Text32", "P32"}, Typed{"Text15", "Z15"}, Typed{"Text29", "Q29"},
          Typed{"Text19", "E19"}, Typed{"Text20", "Q20"}, Typed{"Text3", "R3"}})
        set(&add, typed.box, QString::fromUtf8(typed.text));
    // Set as edit text because most of these values are made up and need not be entries of the
    // box.
    for (const Typed& typed : {Typed{"Combo13", "女"}, Typed{"Combo4", "S4"}, Typed{"Combo14", "F14"},
                               Typed{"Combo17", "C17"}, Typed{"Combo18", "H18"}, Typed{"Combo19", "W19"}})
        child<QComboBox>(&add, typed.box)->setEditText(QString::fromUtf8(typed.text));
    // Three different dates, so that joining, end and birth dates cannot stand in for one another
    // unnoticed.
    child<QDateEdit>(&add, "DTPicker1")->setDate(QDate(2010, 1, 2));
    child<QDateEdit>(&add, "DTPicker2")->setDate(QDate(2011, 3, 4));
    child<QDateEdit>(&add, "DTPicker4")->setDate(QDate(1980, 5, 6));
    whenOpen([](QWidget* w) { child<QPushButton>(w, "Command2")->click(); }); // no password
    press(&add, "Command1");
    // Joins the columns into one string. In SQL a NULL in any of them would make the whole string
    // NULL, so the comparison also shows that each was filled.
    const std::string row =
        "SELECT CustomerNumber || '|' || CustomerName || '|' || Licence || '|' || QYDM || '|' || address || "
        "'|' || Phone || '|' || Phone1 || '|' || Phone2 || '|' || RHSJ || '|' || JSSJ || '|' || Birthdate || "
        "'|' || CType || '|' || Status || '|' || SSFB || '|' || Price || '|' || FKFS || '|' || DWMC || '|' "
        "|| "
        "ZW || '|' || LXFS || '|' || XQAH || '|' || XWFW || '|' || EAMIL || '|' || QQ || '|' || Employee || "
        "'|' || Phone3 || '|' || Descri || '|' || sex || '|' || HJGE || '|' || LYQD || '|' || YSSJ || '|' || "
        "cs || '|' || sycs FROM cus";
    // Some boxes feed two columns: Text5 gives P5 to both Phone and Phone3, and Combo3 gives 李四 to
    // both Employee and HJGE. 次卡 counts visits, so YSSJ is 0 while cs and sycs both start at 20.
    const std::string stored =
        "A001|名1|L4|Q29|A2|P5|P31|P32|2010-01-02 00:00:00|2011-03-04 00:00:00|"
        "1980-05-06 00:00:00|次卡|暂停|总店|300.0|F14|U14|Z15|C17|H18|W19|E19|Q20|李四|"
        "P5|R3|女|李四|S4|0|20|20";
    EXPECT_EQ(scalar(row), stored);

    // Saves without touching a box. A column loaded into the wrong box, or not loaded at all,
    // would change the row here.
    MemberEditWindow edit(&main(), std::stoll(scalar("SELECT cusID FROM cus")));
    press(&edit, "Command1");
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(scalar(row), stored);
}

// One notch of the wheel over a box, towards an entry or a day it could step to.
void notchOver(QWidget* box) {
    // A notch of -1 steps to the next entry. On the last entry that would move nothing and the
    // test would pass without proving anything, so the wheel turns back instead: with 3 entries
    // and index 2, 2 + 1 >= 3 gives 1. A date box is no combo and gets -1.
    const auto* combo = qobject_cast<QComboBox*>(box);
    turnWheel(box, combo && combo->currentIndex() + 1 >= combo->count() ? 1 : -1);
}

// The wheel turned over boxes the clerk never clicked changes none of them:
// it once changed 性别, 来源渠道, 联系方式, the date of birth, the joining date
// and the consultant, and the member was stored so. The box the clerk is in
// still takes the wheel, and its step is stored.
TEST_F(EnrolmentTest, TheWheelOverABoxNeverClickedChangesNothingStored) {
    MemberAddWindow add(&main());
    // Keyboard focus needs an active window, and the whole test turns on which box has it.
    ASSERT_TRUE(showActive(&add));
    fill(add, QStringLiteral("A001"), QStringLiteral("王五"), QStringLiteral("金卡"));
    pick(&add, "Combo13", QStringLiteral("女"));
    pick(&add, "Combo4", QStringLiteral("朋友介绍"));
    pick(&add, "Combo17", QStringLiteral("短信"));
    auto* born = child<QDateEdit>(&add, "DTPicker4");
    born->setFocus(Qt::TabFocusReason);
    typeAsKeyboard(born, QStringLiteral("1985-3-12"));
    // Read before the wheel is turned, as the joining date was left at the window's own default
    // and is compared with the stored one later.
    const QDate joined = child<QDateEdit>(&add, "DTPicker1")->date();
    auto* name = child<QLineEdit>(&add, "Text1");
    // Moves the focus to the name, so none of the boxes the wheel passes over is the one the clerk
    // is in.
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    for (const char* box : {"Combo13", "Combo4", "Combo17", "DTPicker4", "DTPicker1", "Combo3", "Combo2"})
        notchOver(child<QWidget>(&add, box));
    // The wheel must not pull the focus to a box either, or a second notch would change it.
    EXPECT_TRUE(name->hasFocus());

    // In the box the clerk clicked into, the wheel steps to the next entry.
    QLineEdit* source = child<QComboBox>(&add, "Combo4")->lineEdit();
    QTest::mouseClick(source, Qt::LeftButton);
    turnWheel(source, -1);
    EXPECT_EQ(source->text(), QStringLiteral("网络"));

    whenOpen([](QWidget* w) { child<QPushButton>(w, "Command2")->click(); }); // no password
    press(&add, "Command1");
    // Of the boxes wheeled over, just 来源渠道 differs from what was entered, and by the one step made
    // on purpose: 朋友介绍 became 网络.
    EXPECT_EQ(scalar("SELECT sex || '|' || LYQD || '|' || LXFS || '|' || Birthdate || '|' || RHSJ || '|' || "
                     "HJGE || '|' || Status FROM cus"),
              "女|网络|短信|1985-03-12 00:00:00|" + joined.toString(Qt::ISODate).toStdString() +
                  " 00:00:00|张三|使用");
}

// The member's two charge tabs (open and settled) add every line exactly;
// a line that is no number, or has no amount, is said as lstYS says it.
TEST_F(EnrolmentTest, TheChargeTabsTotalsAddEveryLine) {
    std::string rows = "INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('A001', '甲');";
    // Every awkward amount is stored once as open and once as settled, which is why both tabs must
    // show the same total.
    for (const char* status : {"未完成", "完成"})
        for (const char* amount : Awkward)
            rows += std::string("INSERT INTO ys (wldw, SumFee, status, Descri) VALUES ('A001', ") + amount +
                    ", '" + status + "', '私教课');";
    storeAsAnOlderFile(rows);
    MemberEditWindow edit(&main(), std::stoll(scalar("SELECT cusID FROM cus")));
    EXPECT_EQ(child<ReportList>(&edit, "lstYFByDW1")->count(), 8);
    const QString total = QStringLiteral("1000000123456790.51（另有 2 行金额无法读取，未计入）");
    EXPECT_EQ(child<QLabel>(&edit, "Label10")->text(), total);
    EXPECT_EQ(child<QLabel>(&edit, "Label11")->text(), total);
}

// A date of birth is in the past: a year of two figures typed into it is
// the latest such year not after today's ("85-3-12" once stored
// 2085-03-12), and a day after today is refused, the date kept. The joining
// date still reads two figures as this century's. Today is the library's,
// here a day other than the machine's.
TEST_F(EnrolmentTest, ADateOfBirthTypedIsInThePast) {
    // Fixes the library's day at 2019-06-20 for this test. The destructor gives the real clock
    // back even when an ASSERT leaves the test early; otherwise later tests would run in 2019.
    struct FixedClock {
        FixedClock() { Clock::setFixed(DateTime{2019, 6, 20, 12, 0, 0}); }
        ~FixedClock() { Clock::setFixed(std::nullopt); }
    } today;
    // Typed after a click at the box's start, and the box left.
    const auto typeDate = [](QWidget* window, const char* box, const char* typed) {
        // The click near the left edge puts the cursor at the start of the date. Tab then leaves
        // the box, which ends the entry and lets the window judge or correct the date.
        auto* edit = child<QDateEdit>(window, box)->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        typeAsKeyboard(QApplication::focusWidget(), QString::fromUtf8(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    MemberAddWindow add(&main());
    add.show();
    add.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&add));
    fill(add, QStringLiteral("A001"), QStringLiteral("名1"), QStringLiteral("次卡"));
    auto* born = child<QDateEdit>(&add, "DTPicker4");
    // The year is settled first and the day checked afterwards. 05 gives 2005, while 20 would give
    // 2020, after 2019, and so becomes 1920. 19 stays 2019: the 20th of June is today and is
    // taken, but the 21st is refused and not read as 1919.
    const struct {
        const char* typed;
        QDate born;
    } cases[] = {
        {"85-3-12", QDate(1985, 3, 12)}, {"99-1-1", QDate(1999, 1, 1)},   {"30-6-1", QDate(1930, 6, 1)},
        {"05-6-1", QDate(2005, 6, 1)},   {"19-6-20", QDate(2019, 6, 20)}, // today
        {"20-1-1", QDate(1920, 1, 1)},   {"19-6-21", QDate(1980, 5, 6)},  // tomorrow: refused
        {"2020-1-1", QDate(1980, 5, 6)},
    };
    for (const auto& c : cases) {
        // Starts each case from the same date, so a refused entry shows as 1980-05-06 and not as
        // the result of the case before.
        born->setDate(QDate(1980, 5, 6));
        typeDate(&add, "DTPicker4", c.typed);
        EXPECT_EQ(born->date().toString(Qt::ISODate), c.born.toString(Qt::ISODate)) << c.typed;
    }
    auto* joined = child<QDateEdit>(&add, "DTPicker1");
    typeDate(&add, "DTPicker1", "85-3-12");
    EXPECT_EQ(joined->date().toString(Qt::ISODate), QStringLiteral("2085-03-12"))
        << "a joining date's year is of this century";
    typeDate(&add, "DTPicker1", "26-12-1");
    typeDate(&add, "DTPicker4", "85-3-12");
    whenOpen([](QWidget* w) { child<QPushButton>(w, "Command2")->click(); }); // no password
    press(&add, "Command1");
    EXPECT_EQ(scalar("SELECT Birthdate FROM cus"), "1985-03-12 00:00:00");

    MemberEditWindow edit(&main(), std::stoll(scalar("SELECT cusID FROM cus")));
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    // The edit window must read two figures by the same rule: 99 is 1999, and that is what the
    // save stores.
    typeDate(&edit, "DTPicker4", "99-1-1");
    press(&edit, "Command1");
    EXPECT_EQ(scalar("SELECT Birthdate FROM cus"), "1999-01-01 00:00:00");
}

// A failure reading the chosen category's fee is said in a box; the window
// carries on (it once ended the program).
TEST_F(EnrolmentTest, ACategoryFeeThatCannotBeReadIsSaidInABox) {
    // The window is opened before the table is damaged, so its category list is already filled and
    // the failure comes from reading the fee.
    MemberAddWindow add(&main());
    damageTable("hy");
    // Drops whatever was said so far, so the one box counted below belongs to the pick.
    boxes().clear();
    pick(&add, "Combo1", QStringLiteral("金卡"));
    // An ASSERT, because the lines below read the first box and there must be one.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(boxes()[0].text, QStringLiteral("数据库文件已损坏，请停止录入并联系管理员用备份还原"));
    EXPECT_EQ(textOf(&add, "Text16"), QStringLiteral(""));
}

// The member and the account are written along with the fee, so when the fee cannot be written
// both must be gone again. The button stays enabled, so the clerk can try again from the same
// window.
TEST_F(EnrolmentTest, AFailureMidwayLeavesNothingWritten) {
    damageTable("ys"); // the fee's line cannot be written
    MemberAddWindow add(&main());
    fill(add, QStringLiteral("C003"), QStringLiteral("赵六"), QStringLiteral("金卡"));
    press(&add, "Command1");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(count("SELECT count(*) FROM cus"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jf"), 0);
    EXPECT_TRUE(child<QPushButton>(&add, "Command1")->isEnabled());
}

// A filled member list takes the enrolled and the edited member's row where
// its order (by joining date) puts them, and is not read again: a member
// stored behind its back stays out of it.
TEST_F(EnrolmentTest, AFilledMemberListTakesTheNewAndTheEditedRowAlone) {
    addMember("A001", "甲");
    addMember("B002", "乙");
    // A joining date far ahead keeps B002 last, so the new member has to be put between two rows
    // and not simply added at the end.
    exec("UPDATE cus SET RHSJ = '2031-06-01 00:00:00' WHERE CustomerNumber = 'B002'");
    main().refresh(Refresh::ShowCustomerEnp);
    // Stored after the list was filled. Reading the list again would bring this row in and make
    // four, so the count of 3 below shows that one row alone was added.
    addMember("Z999", "外");

    MemberAddWindow add(&main());
    fill(add, QStringLiteral("N001"), QStringLiteral("新"), QStringLiteral("金卡"));
    whenOpen([this](QWidget* w) { child<QPushButton>(w, "Command2")->click(); });
    press(&add, "Command1");
    ASSERT_EQ(memberList()->count(), 3);
    QStringList cards;
    for (int i = 0; i < 3; ++i)
        cards << memberList()->text(i, 0);
    EXPECT_EQ(cards, (QStringList{QStringLiteral("A001"), QStringLiteral("N001"), QStringLiteral("B002")}));
    const QString enrolled = toKey(scalar("SELECT cusID FROM cus WHERE CustomerNumber = 'N001'"));
    // The new row is also selected, by the key made from its cusID, and the count in the status
    // bar follows the list.
    EXPECT_EQ(memberList()->selectedKey(), enrolled);
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：3"));

    MemberEditWindow edit(&main(), std::stoll(scalar("SELECT cusID FROM cus WHERE CustomerNumber = 'A001'")));
    set(&edit, "Text1", QStringLiteral("甲改"));
    press(&edit, "Command1");
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QStringLiteral(",")).toStdString();
    ASSERT_EQ(memberList()->count(), 3);
    // The edited row is changed in its place: still first, with the same card and the new name.
    EXPECT_EQ(memberList()->text(0, 2), QStringLiteral("甲改"));
    EXPECT_EQ(memberList()->text(0, 0), QStringLiteral("A001"));
}

class MemberListTest : public MembersTest {};

// Deletes from the list's toolbar, once answered with No and once with Yes. A001 has a settled and
// an open charge, and both must go with it; the line of B002 is there to show that other members'
// charges stay.
TEST_F(MemberListTest, DeleteTakesChargesAndCardAccountAfterYes) {
    addMember("A001", "甲");
    addMember("B002", "乙");
    exec("INSERT INTO ys (wldw, SumFee, status) VALUES ('A001', 10, '完成'), ('A001', 5, '未完成'), ('B002', "
         "1, '未完成')");
    main().refresh(Refresh::ShowCustomerEnp);
    ASSERT_EQ(memberList()->count(), 2);
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：2"));

    memberList()->selectRow(0);
    // The answer is set before the toolbar button is pressed, because the question is asked while
    // that press is running.
    answer(QMessageBox::No);
    toolbar("Toolbar2", "lstEnp", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM cus"), 2);

    answer(QMessageBox::Yes);
    toolbar("Toolbar2", "lstEnp", Button::Delete);
    // Both questions are in the record, so the deletion refused the first time was asked about
    // again.
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("您是否确定要删除该项记录"),
                                       QStringLiteral("您是否确定要删除该项记录")}));
    EXPECT_EQ(count("SELECT count(*) FROM cus WHERE CustomerNumber = 'A001'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE wldw = 'A001'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jf WHERE CustomerNumber = 'A001'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 1);
    EXPECT_EQ(memberList()->count(), 1);
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：1"));
}

// Each case opens a new search window, chooses a criterion, types into its box and compares the
// cards left in the main list. A001 is a prefix of A0012, which makes a search by part of a number
// tell itself apart from one by the whole number.
TEST_F(MemberListTest, SearchFillsTheMemberListByEachCriterion) {
    addMember("A001", "张''明");
    addMember("A0012", "李明");
    exec("UPDATE cus SET Status = '暂停', SSFB = '总店' WHERE CustomerNumber = 'A0012'");
    struct Case {
        const char* option;
        const char* box;
        QString text;
        QStringList cards;
    };
    // The box need not have the number of its option: Option5 goes with Combo6. The last case
    // finds nobody because % is looked for as a character; as a wildcard it would match both
    // names.
    const Case cases[] = {
        {"Option1",
         "Combo1",
         QStringLiteral("A001 "),
         {QStringLiteral("A001")}},                       // whole number, blanks ignored
        {"Option1", "Combo1", QStringLiteral("A00"), {}}, // a part finds nothing
        {"Option2",
         "Combo2",
         QStringLiteral("明"),
         {QStringLiteral("A001"), QStringLiteral("A0012")}},                  // name contains
        {"Option2", "Combo2", QStringLiteral("'"), {QStringLiteral("A001")}}, // a quote is plain text
        {"Option3", "Combo3", QStringLiteral("金"), {QStringLiteral("A001"), QStringLiteral("A0012")}},
        {"Option4", "Combo4", QStringLiteral("停"), {QStringLiteral("A0012")}},
        {"Option5", "Combo6", QStringLiteral("总店"), {QStringLiteral("A0012")}},
        {"Option2", "Combo2", QStringLiteral("%"), {}},
    };
    for (const Case& c : cases) {
        MemberSearchWindow search(&main());
        child<QRadioButton>(&search, c.option)->click();
        child<QComboBox>(&search, c.box)->setEditText(c.text);
        press(&search, "Command1");
        QStringList cards;
        for (int i = 0; i < memberList()->count(); ++i)
            cards << memberList()->text(i, 0);
        // Sorted because these cases compare which members were found, not their order.
        cards.sort();
        EXPECT_EQ(cards, c.cards) << c.option << " " << c.text.toStdString();
        EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：%1").arg(c.cards.size()));
    }
    // A chosen criterion with an empty box is refused with a message and not run as a search for
    // everything.
    MemberSearchWindow search(&main());
    child<QRadioButton>(&search, "Option5")->click();
    child<QComboBox>(&search, "Combo6")->setEditText(QStringLiteral(""));
    press(&search, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("省份不能为空")});
}

// Edits a member opened from the list's toolbar. The quote and dashes in the new name must be
// stored as typed.
TEST_F(MemberListTest, EditSavesTheRecordAndShowsCharges) {
    addMember("A001", "甲");
    exec("INSERT INTO ys (wldw, SumFee, status, BH) VALUES ('A001', 10.5, '未完成', 'x'), ('A001', 4, "
         "'未完成', 'y')");
    main().refresh(Refresh::ShowCustomerEnp);
    memberList()->selectRow(0);
    // Set up before the toolbar press, since the edit window is used and closed while that press
    // is still running.
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(child<QTabWidget>(w, "SSTab1")->currentIndex(), 4);
        // The two open lines add up to 10.5 + 4 = 14.5. Nothing is settled, so the other total is
        // 0.
        EXPECT_EQ(child<QLabel>(w, "Label10")->text(), QStringLiteral("14.5"));
        EXPECT_EQ(child<QLabel>(w, "Label11")->text(), QStringLiteral("0"));
        EXPECT_EQ(textOf(w, "Text13"), QStringLiteral("A001"));
        set(w, "Text1", QStringLiteral("甲'--"));
        set(w, "Text5", QStringLiteral("123"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QStringLiteral(",")).toStdString();
        EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled());
        child<QPushButton>(w, "Command2")->click();
    });
    toolbar("Toolbar2", "lstEnp", Button::Modify);
    // The phone appears twice because Text5 is written to both Phone and Phone3.
    EXPECT_EQ(scalar("SELECT CustomerName || Phone || Phone3 FROM cus"), "甲'--123123");
}

// The card number links a member to the account and the charges, so a change has to carry both
// along. The balance of 50 and the charge of 10 show that they were moved and not started afresh.
TEST_F(MemberListTest, ACardNumberChangeMovesTheAccountAndRefusesATakenNumber) {
    addMember("A001", "甲", 50);
    addMember("B002", "乙");
    exec("INSERT INTO ys (wldw, SumFee, status) VALUES ('A001', 10, '未完成')");
    const Id first = std::stoll(scalar("SELECT CusID FROM cus WHERE CustomerNumber = 'A001'"));
    {
        // The block ends this window before the next one opens on the same member, so the second
        // change starts from the stored record and not from the refused number.
        MemberEditWindow edit(&main(), first);
        set(&edit, "Text13", QStringLiteral("B002"));
        press(&edit, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号重复")});
        EXPECT_EQ(count("SELECT count(*) FROM cus WHERE CustomerNumber = 'B002'"), 1);
    }
    MemberEditWindow edit(&main(), first);
    set(&edit, "Text13", QStringLiteral("C003"));
    press(&edit, "Command1");
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QStringLiteral(",")).toStdString();
    // The account is found under the new number with its balance unchanged.
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf WHERE CustomerNumber = 'C003'"), "50.0");
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE wldw = 'C003'"), 1);
}

// B002 is stored before A001, so the order of joining and the order of card numbers differ and the
// test can tell which one the picker follows.
TEST_F(MemberListTest, PickerHandsTheCardNumberToTheSignUpBox) {
    addMember("B002", "李明");
    addMember("A001", "张明");
    QWidget signUp;
    auto* cardBox = new QLineEdit(&signUp);
    // The picker hands its result to the box of this name, so a bare widget with one line edit is
    // enough to receive it.
    cardBox->setObjectName("Text1");
    auto opened = signUpPicker(&signUp);
    MemberPicker& picker = *opened;
    EXPECT_EQ(picker.objectName(), QStringLiteral("frmCuEnpSerach2"));
    auto* number = child<QComboBox>(&picker, "Combo1");
    auto* name = child<QComboBox>(&picker, "Combo2");
    // Every card number and every name, both in card-number order.
    ASSERT_EQ(number->count(), 2);
    ASSERT_EQ(name->count(), 2);
    EXPECT_EQ(number->itemText(0) + number->itemText(1), QStringLiteral("A001B002"));
    EXPECT_EQ(name->itemText(0) + name->itemText(1), QStringLiteral("张明李明"));
    // The list is searched again with every key: A00 is no whole number and finds nobody, and the
    // added 1 completes A001.
    QTest::keyClicks(number->lineEdit(), QStringLiteral("A00"));
    EXPECT_EQ(child<ReportList>(&picker, "lstEnp")->count(), 0) << "exact match only";
    QTest::keyClicks(number->lineEdit(), QStringLiteral("1"));
    EXPECT_EQ(child<ReportList>(&picker, "lstEnp")->count(), 1);
    QTest::keyClick(number->lineEdit(), Qt::Key_Backspace);
    // Emptying the box is said in a message. The record may hold other boxes by now, so the check
    // looks for this text among them.
    number->lineEdit()->selectAll();
    QTest::keyClick(number->lineEdit(), Qt::Key_Delete);
    EXPECT_TRUE(boxTexts().contains(QStringLiteral("会员编号不能为空")));

    child<QRadioButton>(&picker, "Option2")->click();
    child<QComboBox>(&picker, "Combo2")->setEditText(QStringLiteral("明"));
    // Both names contain 明. B002 is handed over because it was stored first, although A001 comes
    // first by card number.
    press(&picker, "Command1");
    EXPECT_EQ(cardBox->text(), QStringLiteral("B002")) << "the first member found, in the order they joined";
}

} // namespace
} // namespace tavik::test
