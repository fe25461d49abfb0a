/*
 * Works the card windows as a clerk does, with keys, clicks, wheel and paste, and compares the
 * screen with the stored rows. A card's balance and points are in jf, members in cus, recharges in
 * czjl, replaced cards in hk and points exchanges in jfxf, linked by the card number. The windows
 * find their member as that number is typed, so a test stores its rows before it types. Dialogs
 * run through handlers registered with whenOpen ahead of the click that opens them. The last tests
 * cover receipts written to a print folder, exchange goods and member categories.
 */
#include "AwkwardAmounts.h"
#include "MembersFixture.h"
#include "support/FileCopies.h"
#include "support/FullDisk.h"
#include "support/OtherUser.h"

#include "core/Clock.h"
#include "db/ThreadConnection.h"
#include "db/file/DatabaseCopy.h"
#include "facade/eTavecDBCall.h"
#include "members/MemberCommon.h"
#include "ui/Library.h"
#include "ui/Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// A good recharge leaves two traces that must agree: the raised ZHYE in jf and a row in czjl. Most
// tests here check both, or that neither was written.
class RechargeTest : public MembersTest {
protected:
    // The recharge window shown for A001 (balance 250), recharged by 李四.
    void showA001(RechargeWindow& window) {
        // The member has to be stored before the number is typed, since typing it is what fetches
        // name and balance.
        addMember("A001", "甲", 250);
        showFor(window, "A001");
    }
    void showFor(RechargeWindow& window, const char* card) {
        // A failed ASSERT leaves this helper alone; the calling test runs on with the card and
        // handler not filled in.
        ASSERT_TRUE(showActive(&window));
        set(&window, "Text1", QString::fromUtf8(card));
        child<QComboBox>(&window, "Combo5")->setEditText(QStringLiteral("李四"));
    }
};

TEST_F(RechargeTest, RechargesOnceAndRefusesBadAmounts) {
    addMember("A001", "甲", 250);
    RechargeWindow window(&main());
    EXPECT_EQ(textOf(&window, "Text10"), QStringLiteral("SKD2010527953"));
    set(&window, "Text1", QStringLiteral("A00"));
    // An unfinished number matches no member, so the name stays empty and the balance shows 0. The
    // next step shows that a trailing blank is ignored.
    EXPECT_EQ(textOf(&window, "Text5"), QStringLiteral(""));
    EXPECT_EQ(textOf(&window, "Text7"), QStringLiteral("0"));
    set(&window, "Text1", QStringLiteral("A001 "));
    EXPECT_EQ(textOf(&window, "Text5"), QStringLiteral("甲"));
    EXPECT_EQ(textOf(&window, "Text7"), QStringLiteral("250"));

    struct Case {
        QString amount;
        QStringList boxes;
    };
    const Case cases[] = {
        {QStringLiteral("0.00"), {QStringLiteral("冲值金额不能小于0")}},
        {QStringLiteral("-5"), {QStringLiteral("冲值金额不能小于0")}},
        {QStringLiteral("abc"),
         {QStringLiteral("类型错误"), QStringLiteral("冲值金额不能小于0")}}, // reset to 0 while typing
    };
    // The handler is still empty during these cases, yet the message is about the amount: that
    // check comes first.
    for (const Case& c : cases) {
        boxes().clear();
        set(&window, "Text6", c.amount);
        press(&window, "Command1");
        // The last message alone is compared, because "abc" can raise a message of its own while
        // it is being entered.
        EXPECT_EQ(boxTexts().mid(boxTexts().size() - 1), QStringList{QStringLiteral("冲值金额不能小于0")})
            << c.amount.toStdString();
    }
    set(&window, "Text6", QStringLiteral("100"));
    press(&window, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("经办人不能为空")});
    // Quotes, comment marks and a whole statement are entered as handler and remark. They have to
    // come back from czjl exactly as typed, and jf has to be there still.
    child<QComboBox>(&window, "Combo5")->setEditText(QStringLiteral("O'Neil --"));
    set(&window, "Text16", QStringLiteral("'; DROP TABLE jf; --"));
    press(&window, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("冲值成功")});
    // 250 + 100. The button is then disabled, so a second click cannot recharge again.
    EXPECT_EQ(textOf(&window, "Text7"), QStringLiteral("350"));
    EXPECT_FALSE(child<QPushButton>(&window, "Command1")->isEnabled());
    EXPECT_EQ(
        scalar("SELECT JE || '|' || Employee || '|' || CusBH || '|' || CusName || '|' || Descri FROM czjl"),
        "100.0|O'Neil --|A001|甲|'; DROP TABLE jf; --");
}

// 充值金额 emptied by Backspace is refused and "0" put back; the clerk answers
// the message and clicks into the box, where the focus already is: the "5"
// typed then replaces the "0" (the click once put the cursor before it, and
// 50 was stored), and 5 is what the recharge stores.
TEST_F(RechargeTest, AnAmountPutBackIsReplacedAfterAClickIntoTheBoxTheFocusIsIn) {
    addMember("A001", "甲", 250);
    RechargeWindow window(&main());
    ASSERT_TRUE(showActive(&window));
    set(&window, "Text1", QStringLiteral("A001"));
    child<QComboBox>(&window, "Combo5")->setEditText(QStringLiteral("李四"));
    auto* amount = child<QLineEdit>(&window, "Text6");
    clickInText(amount, -1);
    ASSERT_TRUE(amount->hasFocus());
    // Selects what the box holds, so "500" replaces it; the two backspaces in the same string then
    // leave "5".
    QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
    typeAsKeyboard(amount, QStringLiteral("500\b\b"));
    // Clears the list so that the one message found below comes from the backspace that empties
    // the box.
    boxes().clear();
    typeAsKeyboard(amount, QStringLiteral("\b"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
    EXPECT_EQ(amount->text(), QStringLiteral("0"));
    // The desktop gives the window back as the message closes.
    ASSERT_TRUE(showActive(&window));
    ASSERT_TRUE(amount->hasFocus()) << "back from the message";
    // Clicks at the very start of the text, the place where a plain cursor would turn a typed 5
    // into "50".
    clickInText(amount, 0);
    typeAsKeyboard(amount, QStringLiteral("5"));
    EXPECT_EQ(amount->text(), QStringLiteral("5"));
    clickWithMouse(&window, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("冲值成功")});
    EXPECT_EQ(scalar("SELECT JE FROM czjl"), "5.0");
    // 250 + 5: screen, log and balance agree on the amount.
    EXPECT_EQ(textOf(&window, "Text7"), QStringLiteral("255"));
}

// 充值金额 typed with more decimals than the fen shows, once left, the
// amount the recharge records and adds to the balance (100.005 was once
// recorded and added as 100).
TEST_F(RechargeTest, TheAmountRechargedIsTheOneShown) {
    RechargeWindow window(&main());
    showA001(window);
    QLineEdit* amount = child<QLineEdit>(&window, "Text6");
    clickInText(amount, -1);
    // The third decimal may stand while the clerk is typing; leaving the box with Tab rounds it,
    // 100.005 to 100.01.
    typeAsKeyboard(amount, QStringLiteral("100.005"));
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(amount->text(), QStringLiteral("100.01"));
    clickWithMouse(&window, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("冲值成功")});
    EXPECT_EQ(scalar("SELECT JE FROM czjl"), "100.01");
    // 250 + 100.01, so the balance grew by the rounded amount that czjl records as well.
    EXPECT_EQ(textOf(&window, "Text7"), QStringLiteral("350.01"));
}

// A card's balance is raised by the one rule: 100.005 recharged by 5 is
// 105.01. One that is no amount ('12.3元' became 17.3), or none (became 5),
// is never recharged: refused, naming it, with no log row either.
TEST_F(RechargeTest, ABalanceIsRechargedByTheOneRuleOrNotAtAll) {
    addMember("A001", "甲", 250);
    // A window opened on the club as it is now recharges A001 by 5.
    const auto recharge = [&] {
        // A new window for each call reads the account as it is stored at that moment, and nothing
        // is carried over from the case before.
        RechargeWindow window(&main());
        showFor(window, "A001");
        QLineEdit* amount = child<QLineEdit>(&window, "Text6");
        clickInText(amount, -1);
        amount->selectAll();
        typeAsKeyboard(amount, QStringLiteral("5"));
        clickWithMouse(&window, "Command1");
        return boxTexts();
    };
    // For NULL the value read is empty, but the message must still name something, so it shows
    // "（空）".
    const struct {
        const char* stored;
        const char* read; // as stored, read with its row's ID
        const char* shown;
    } unreadable[] = {{"'12.3元'", "12.3元", "12.3元"}, {"NULL", "", "（空）"}};
    for (const auto& [stored, read, shown] : unreadable) {
        // Puts in a balance that is not a number, which the window then has to meet as already
        // stored.
        storeAsAnOlderFile(std::string("UPDATE jf SET ZHYE = ") + stored);
        // Read with its ID, as the library reads a record: a server reads
        // the value as the file held it.
        const std::string before = row("SELECT jfID, ZHYE FROM jf");
        // The text up to the first bar is the row's ID; what follows it is the balance.
        EXPECT_EQ(before.substr(before.find('|') + 1), read);
        EXPECT_EQ(
            recharge(),
            QStringList{
                QStringLiteral("会员卡 A001 的余额无法读取：%1，没有充值").arg(QString::fromUtf8(shown))});
        // The row must be the same as before the attempt, so a refusal may not tidy up the
        // unreadable value either.
        EXPECT_EQ(row("SELECT jfID, ZHYE FROM jf"), before);
        EXPECT_EQ(scalar("SELECT count(*) FROM czjl"), "0");
    }
    // 100.005 + 5 = 105.005, which is stored rounded to the fen as 105.01.
    exec("UPDATE jf SET ZHYE = 100.005");
    EXPECT_EQ(recharge(), QStringList{QStringLiteral("冲值成功")});
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf"), "105.01");
}

// 充值时间 refused as typed is put back whole and selected, so what is
// pasted next replaces it (and is the time the recharge records).
TEST_F(RechargeTest, ARechargeTimePutBackIsReplacedByWhatIsPastedNext) {
    RechargeWindow window(&main());
    showA001(window);
    set(&window, "Text6", QStringLiteral("10"));
    QLineEdit* time = child<QLineEdit>(&window, "Text3");
    // The time the window opened with, kept to show that the refusal restores all of it.
    const QString now = time->text();
    clickInText(time, -1);
    boxes().clear();
    // One wrong letter is enough for a refusal; the time must come back without it.
    typeAsKeyboard(time, QStringLiteral("x"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
    EXPECT_EQ(time->text(), now);
    pasteAsKeyboard(time, QStringLiteral("2010-5-20 8:30:00"));
    EXPECT_EQ(time->text(), QStringLiteral("2010-5-20 8:30:00"));
    clickWithMouse(&window, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("冲值成功")});
    // Stored with two digits for month and hour, although it was pasted as "2010-5-20 8:30:00".
    EXPECT_EQ(scalar("SELECT DateOn FROM czjl"), "2010-05-20 08:30:00");
}

// The wheel turned over 经办人 while the clerk is in another box leaves the
// handler chosen: a recharge was once stored with admin instead of 李四.
TEST_F(RechargeTest, TheWheelOverTheHandlerNeverClickedLeavesTheOneChosen) {
    addMember("A001", "甲", 250);
    RechargeWindow window(&main());
    ASSERT_TRUE(showActive(&window));
    set(&window, "Text1", QStringLiteral("A001"));
    pick(&window, "Combo5", QStringLiteral("李四"));
    auto* handler = child<QComboBox>(&window, "Combo5");
    // With a single handler in the list the wheel could change nothing and the test would prove
    // nothing.
    ASSERT_GT(handler->count(), 1);
    auto* amount = child<QLineEdit>(&window, "Text6");
    // Puts the focus into the amount, so the wheel turns over a box the clerk is not in.
    QTest::mouseClick(amount, Qt::LeftButton);
    typeAsKeyboard(amount, QStringLiteral("100"));
    // Turns down if another handler follows the chosen one and up otherwise, so that there is an
    // entry the wheel could move to.
    turnWheel(handler, handler->currentIndex() + 1 < handler->count() ? -1 : 1);
    EXPECT_EQ(handler->currentText(), QStringLiteral("李四"));
    press(&window, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("冲值成功")});
    EXPECT_EQ(scalar("SELECT JE || '|' || Employee FROM czjl"), "100.0|李四");
}

// A recharge refused because a backup is still being copied over the
// database says so, and its box's details say it in Chinese: a copy under
// way, never the engine's English "malformed" nor a damaged file.
TEST_F(RechargeTest, ARefusalForACopyUnderWayIsDetailedInChinese) {
    using namespace std::chrono_literals;
    addMember("A001", "甲", 250);
    // The backup is made before the rows below are added, so it is the smaller of the two files.
    const std::string backup = tempPath(QStringLiteral("backup.db")).toStdString();
    db::backupDatabase(path(), backup);
    // The database grows past the backup, so that half the backup written
    // over it disagrees with its own header.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
         "INSERT INTO czjl (JE, Employee, CusBH, Descri) SELECT 0, '备份后', 'A001', printf('%.1000c', 'x') "
         "FROM n");
    // Shortens the wait for a running copy, so that the refusal comes after a fraction of a
    // second.
    db::setCopyWait({.still = 50ms, .patience = 300ms});
    RechargeWindow window(&main());
    ASSERT_TRUE(showActive(&window));
    set(&window, "Text1", QStringLiteral("A001"));
    pick(&window, "Combo5", QStringLiteral("李四"));
    set(&window, "Text6", QStringLiteral("100"));
    // Read for its length alone: the copy below stops halfway through the backup.
    const std::string content = readTextFile(backup);
    // The database file now holds the first half of the backup and nothing more, as if the copy
    // were still running when the clerk confirms.
    copyOver(backup, path(), CopyWay::Truncating, 0, content.size() / 2);
    press(&window, "Command1");
    // Puts the default waits back before the first ASSERT, which could otherwise leave the test
    // with the short ones still set for those that follow.
    db::setCopyWait({});
    ASSERT_EQ(boxes().size(), 1u) << boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("正被复制或替换"))) << boxes()[0].text.toStdString();
    const QString details = boxes()[0].details;
    EXPECT_FALSE(details.isEmpty());
    EXPECT_FALSE(holdsLatinLetters(details.toStdString())) << details.toStdString();
    EXPECT_FALSE(details.contains(QStringLiteral("损坏"))) << details.toStdString();
    // Finishes the copy, so that the fixture finds a whole database when the test ends.
    copyOver(backup, path(), CopyWay::Truncating);
}

TEST_F(RechargeTest, ACardWithoutAccountGetsNeitherLogNorSuccess) {
    addMember("A001", "甲");
    // Leaves a member without a row in jf: the name is still found, but there is no balance to
    // raise.
    exec("DELETE FROM jf");
    RechargeWindow window(&main());
    set(&window, "Text1", QStringLiteral("A001"));
    set(&window, "Text6", QStringLiteral("100"));
    child<QComboBox>(&window, "Combo5")->setEditText(QStringLiteral("张三"));
    press(&window, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该会员卡没有帐户,冲值未能成功.")});
    EXPECT_EQ(count("SELECT count(*) FROM czjl"), 0);
    // Nothing was recharged, so the button stays usable, unlike after a success.
    EXPECT_TRUE(child<QPushButton>(&window, "Command1")->isEnabled());
}

TEST_F(RechargeTest, PasswordChangeAsksForTheOldOneOnceSet) {
    addMember("A001", "甲");
    RechargeWindow window(&main());
    set(&window, "Text1", QStringLiteral("A001"));
    // Fills in the password dialog once and leaves it. The handler takes its own copies of the
    // three texts and is registered before Command3 opens the dialog.
    auto change = [&](const QString& old, const QString& password, const QString& again) {
        whenOpen([=, this](QWidget* w) {
            set(w, "Text1", old);
            set(w, "Text4", password);
            set(w, "Text13", again);
            press(w, "Command1");
            child<QPushButton>(w, "Command2")->click();
        });
        press(&window, "Command3");
    };
    change(QStringLiteral("ignored"), QStringLiteral("pw1"),
           QStringLiteral("pw1")); // no password yet: the old one is not asked
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码修改成功.")});
    // Asks the database directly, so the checks do not rest on the window's own message.
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.VerifyCardPassword("A001", "pw1"));
    change(QStringLiteral("PW1"), QStringLiteral("pw2"), QStringLiteral("pw2"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("原密码输入不正确.")}) << "case counts";
    // The old password is right in this step and the next, so the refusals are about the new one:
    // first two different entries, then an empty one.
    change(QStringLiteral("pw1"), QStringLiteral("pw2"), QStringLiteral("pw3"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("两次输入的密码不一致,密码修改未能成功.")});
    change(QStringLiteral("pw1"), QStringLiteral(""), QStringLiteral(""));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("输入的密码不能为空,密码修改未能成功.")});
    // "pw1" is still accepted as the old password, which shows that the three refusals before
    // changed nothing.
    change(QStringLiteral("pw1"), QStringLiteral("pw2"), QStringLiteral("pw2"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("密码修改成功.")});
    EXPECT_TRUE(dbc.VerifyCardPassword("A001", "pw2"));

    exec("DELETE FROM jf");
    set(&window, "Text1", QStringLiteral(""));
    set(&window, "Text1", QStringLiteral("A001"));
    change(QStringLiteral(""), QStringLiteral("pw3"), QStringLiteral("pw3"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该会员卡没有帐户,密码修改未能成功.")});
    set(&window, "Text1", QStringLiteral("X"));
    // No handler is registered this time: an unknown card is refused before the dialog would open.
    press(&window, "Command3");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号不存在")});
}

TEST_F(RechargeTest, RecordsTotalAddsEveryRecharge) {
    std::string rows;
    // The amounts go in as SQL text, one statement for each, joined into a single string that is
    // stored in one go.
    for (const char* amount : Awkward)
        rows += std::string("INSERT INTO czjl (JE, DateOn, Employee, CusBH, CusName) VALUES (") + amount +
                ", '2010-05-20 10:00:00', '张三', 'A001', '甲');";
    storeAsAnOlderFile(rows);
    RechargeRecordsWindow records(&main());
    // Tied to the length of Awkward: an amount added there changes this count.
    EXPECT_EQ(child<ReportList>(&records, "lstCK")->count(), 8);
    // The total has to match the one worked out beside the amounts, which plain adding of such
    // values may miss by a fen.
    EXPECT_EQ(child<QLabel>(&records, "Label3")->text(), awkwardLinesTotal());
}

TEST_F(RechargeTest, RecordsListAndReprintLookupFindTheRecharges) {
    exec("INSERT INTO czjl (JE, DateOn, Employee, CusBH, CusName) VALUES (100, '2010-05-20 10:00:00', "
         "'张三', 'A001', "
         "'甲'), (50.5, '2010-05-21 11:00:00', '李四', 'B010', '乙')");
    RechargeRecordsWindow records(&main());
    EXPECT_EQ(child<ReportList>(&records, "lstCK")->count(), 2);
    // 100 + 50.5 before any filter; the sums and counts below follow the filter.
    EXPECT_EQ(child<QLabel>(&records, "Label3")->text(), QStringLiteral("150.5"));
    set(&records, "Text1", QStringLiteral("A0"));
    EXPECT_EQ(child<QLabel>(&records, "Label4")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(&records, "Label3")->text(), QStringLiteral("100"));
    set(&records, "Text1", QStringLiteral("01"));
    EXPECT_EQ(child<ReportList>(&records, "lstCK")->count(), 2);
    set(&records, "Text1", QStringLiteral("%"));
    EXPECT_EQ(child<QLabel>(&records, "Label3")->text(), QStringLiteral("0"));

    RechargeReprintWindow reprint(&main());
    // No recharge has been chosen yet, so there is no time to print for.
    press(&reprint, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("冲值时间不能为空.")});
    set(&reprint, "Text1", QStringLiteral("A001"));
    auto* times = child<QComboBox>(&reprint, "Combo1");
    ASSERT_EQ(times->count(), 1);
    times->setCurrentIndex(0);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the test sends it to make the window load the recharge.
    emit times->activated(0);
    EXPECT_EQ(textOf(&reprint, "Text6"), QStringLiteral("100"));
    EXPECT_EQ(child<QComboBox>(&reprint, "Combo5")->currentText(), QStringLiteral("张三"));
}

class LostCardTest : public MembersTest {};

// Replacing a card carries the member, the account and the charge lines over to the new number and
// notes the change in hk. The refusals come first, so the count of hk can show that they wrote
// nothing.
TEST_F(LostCardTest, MovesMemberAccountAndChargesAndRefusesATakenNumber) {
    addMember("A001", "甲", 80, 7);
    addMember("B002", "乙");
    exec("INSERT INTO ys (wldw, SumFee, status) VALUES ('A001', 10, '完成'), ('A001', 5, '未完成')");
    exec("INSERT INTO czjl (JE, CusBH, DateOn) VALUES (1, 'A001', '2010-05-01 00:00:00')");
    LostCardWindow window(&main());
    set(&window, "Text1", QStringLiteral("A00"));
    EXPECT_EQ(child<QLabel>(&window, "Label7")->text(), QStringLiteral(""));
    press(&window, "Command2");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("客户名称不能为空,卡号有误")});
    set(&window, "Text1", QStringLiteral("A001"));
    EXPECT_EQ(child<QLabel>(&window, "Label7")->text(), QStringLiteral("甲"));
    press(&window, "Command2");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("现卡号不能为空")});
    set(&window, "Text2", QStringLiteral("b002 "));
    child<QComboBox>(&window, "Combo1")->setEditText(QStringLiteral("临时'工"));
    press(&window, "Command2");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号重复")});
    EXPECT_EQ(count("SELECT count(*) FROM hk"), 0);

    set(&window, "Text2", QStringLiteral("C003"));
    press(&window, "Command2");
    EXPECT_TRUE(boxTexts().isEmpty());
    // Disabled after the change, so the same replacement cannot be entered twice.
    EXPECT_FALSE(child<QPushButton>(&window, "Command2")->isEnabled());
    EXPECT_EQ(scalar("SELECT YKH || XKH || MC || Employee FROM hk"), "A001C003甲临时'工");
    EXPECT_EQ(count("SELECT count(*) FROM cus WHERE CustomerNumber = 'C003'"), 1);
    EXPECT_EQ(scalar("SELECT ZHYE || '/' || JF FROM jf WHERE CustomerNumber = 'C003'"), "80.0/7.0");
    // The settled line moves along with the open one.
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE wldw = 'C003'"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM czjl WHERE CusBH = 'A001'"), 1) << "the log keeps the old number";
}

TEST_F(LostCardTest, PickerCopiesTheFirstMemberFound) {
    addMember("A001", "张明");
    addMember("B002", "李明");
    LostCardWindow window(&main());
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(child<ReportList>(w, "lstEnp")->count(), 2);
        child<QRadioButton>(w, "Option2")->click();
        // With Option2 chosen the text is matched against names; "李" fits the second member and
        // not the first.
        child<QComboBox>(w, "Combo2")->setEditText(QStringLiteral("李"));
        press(w, "Command1");
        // No row is selected: the button takes the first one found, here B002, and the window then
        // looks up its name.
        child<QPushButton>(w, "Command2")->click();
    });
    press(&window, "Command1");
    EXPECT_EQ(textOf(&window, "Text1"), QStringLiteral("B002"));
    EXPECT_EQ(child<QLabel>(&window, "Label7")->text(), QStringLiteral("李明"));
}

class PointsTest : public MembersTest {};

// Remaining points are JF + JF1 - JF2, worked out for the list and not stored. For A001 that is 10
// + 5 - 3 = 12.
TEST_F(PointsTest, ListShowsRemainingPointsAndSearchFilters) {
    addMember("A001", "甲", 0, 10);
    addMember("B002", "乙", 0, 10001);
    addMember("C003", "丙", 0, 16777216);
    exec("UPDATE jf SET JF1 = 5, JF2 = 3 WHERE CustomerNumber = 'A001'");
    exec("UPDATE jf SET JF1 = 1 WHERE CustomerNumber = 'C003'");
    main().refresh(Refresh::JFShow1);
    ReportList* list = main().list(QStringLiteral("lstJFGL"));
    ASSERT_EQ(list->count(), 3);
    // 16777216 + 1 has eight digits, more than the seven shown, so it appears with an exponent.
    EXPECT_EQ(list->text(0, 6), QStringLiteral("1.677722E+07"));
    EXPECT_EQ(list->text(2, 0), QStringLiteral("A001"));
    // The search below goes by this remaining figure too, and changes the rows of the same list in
    // the main window.
    EXPECT_EQ(list->text(2, 6), QStringLiteral("12"));

    PointsSearchWindow search(&main());
    child<QCheckBox>(&search, "Check1")->setChecked(true);
    press(&search, "Command1");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->text(0, 0), QStringLiteral("A001"));
    set(&search, "Text1", QStringLiteral("10.5")); // rounds to 10
    set(&search, "Text3", QStringLiteral("A001' OR '1'='1"));
    // The text after the quote is part of the number looked for. Were it read as a condition, the
    // list would fill instead of being empty.
    press(&search, "Command1");
    EXPECT_EQ(list->count(), 0);
    set(&search, "Text1", QStringLiteral("40000"));
    press(&search, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
}

// Points are written in single precision with at most seven significant
// digits, as the desk has always shown and stored them; a value exactly
// half-way at the eighth digit rounds away from zero.
TEST(PointsTextTest, SinglePrecisionWithAtMostSevenDigits) {
    // 1234567 just fits into seven digits and stays plain; 12345678 does not and turns into
    // 1.234568E+07. 1488734.5 and 674676.25 are exact halves at the eighth digit: rounding to even
    // would give 1488734 and 674676.2. Infinity and a value that is no number have texts of their
    // own.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {12, "12"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {-3, "-3"},
        {123456.7, "123456.7"},
        {1234567, "1234567"},
        {12345678, "1.234568E+07"},
        {16777217, "1.677722E+07"},
        {0.00001, "1E-05"},
        {1488734.5, "1488735"},
        {-1707434.5, "-1707435"},
        {674676.25, "674676.3"},
        {15790105, "1.579011E+07"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(members::singleText(c.value), QString::fromUtf8(c.text)) << c.value;
}

// Points awarded by hand are added to JF1 and leave the points from purchases in JF alone.
TEST_F(PointsTest, AwardAddsToTheRewardPointsAndTheRateIsSaved) {
    addMember("A001", "甲", 0, 10);
    main().refresh(Refresh::JFShow1);
    PointsViewWindow view(&main(), QStringLiteral("A001"));
    EXPECT_EQ(textOf(&view, "Text4"), QStringLiteral("10"));
    // "x" is refused and adds nothing. The 5 is then confirmed twice and counts twice, and -3
    // takes points back: 5 + 5 - 3 = 7.
    whenOpen([this](QWidget* w) {
        set(w, "Text5", QStringLiteral("x"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        set(w, "Text5", QStringLiteral("5"));
        press(w, "Command1");
        press(w, "Command1");
        set(w, "Text5", QStringLiteral("-3"));
        press(w, "Command1");
        child<QPushButton>(w, "Command2")->click();
    });
    press(&view, "Command3");
    EXPECT_EQ(scalar("SELECT JF1 FROM jf"), "7.0");
    // 10 + 7. The open window and the main list both follow without a refresh by the test.
    EXPECT_EQ(textOf(&view, "Text4"), QStringLiteral("17"));
    EXPECT_EQ(main().list(QStringLiteral("lstJFGL"))->text(0, 4), QStringLiteral("7"));

    RateWindow rate(&main());
    EXPECT_EQ(textOf(&rate, "Text1"), QStringLiteral("1"));
    set(&rate, "Text1", QStringLiteral("1.50"));
    press(&rate, "Command1");
    EXPECT_EQ(textOf(&rate, "Text1"), QStringLiteral("1.5"));
    EXPECT_EQ(scalar("SELECT ZHL FROM jfzh"), "1.5");
}

// Holds one member with 100 points and one article, G01, at 10 points a piece. A quantity of 3
// therefore costs 30.
class ExchangeTest : public MembersTest {
protected:
    void SetUp() override {
        MembersTest::SetUp();
        // Sends printing into files below the test's own folder, where the tests can count and
        // read them.
        qputenv("TAVIK_PRINT_DIR", tempPath(QStringLiteral("prints")).toUtf8());
        addMember("A001", "甲", 0, 100);
        exec("INSERT INTO dhsp (BH, MC, SL, JF) VALUES ('G01', '水杯', 20, 10)");
        // The exchange window takes its card from the checkout it is opened from. A bare widget
        // with a box named Combo4 is enough for that, so the name must stay as it is.
        checkout_ = std::make_unique<QWidget>();
        auto* card = new QComboBox(checkout_.get());
        card->setObjectName("Combo4");
        card->setEditable(true);
        card->setEditText(QStringLiteral("A001"));
    }
    // Runs even when a test stops at an ASSERT, so neither the print folder nor a clock set by a
    // test carries over to the next one.
    void TearDown() override {
        checkout_.reset();
        qunsetenv("TAVIK_PRINT_DIR");
        Clock::setFixed(std::nullopt);
        MembersTest::TearDown();
    }
    // Opens the exchange dialog, picks the goods and records `quantity` `times` times.
    void exchange(PointsExchangeWindow& window, const QString& quantity, int times,
                  QStringList* seen = nullptr) {
        whenOpen([=, this](QWidget* w) {
            auto* goods = child<ReportList>(w, "lstDealer");
            // Row 0 is G01. Selecting it is not enough: the double click is what enters the goods
            // into the dialog.
            goods->selectRow(0);
            QTest::mouseDClick(goods->viewport(), Qt::LeftButton, {},
                               goods->visualRect(goods->model()->index(0, 0)).center());
            set(w, "Text3", quantity);
            for (int i = 0; i < times; ++i)
                press(w, "Command1");
            if (seen)
                *seen = boxTexts();
            child<QPushButton>(w, "Command2")->click();
        });
        chooseAction(toolbarButton(&window, "Toolbar19", Button::Add));
    }
    std::unique_ptr<QWidget> checkout_;
};

TEST_F(ExchangeTest, ExchangeTakesThePointsEachTimeAndUndoGivesThemBack) {
    PointsExchangeWindow window(checkout_.get());
    EXPECT_EQ(textOf(&window, "Text5"), QStringLiteral("甲"));
    EXPECT_EQ(textOf(&window, "Text3"), QStringLiteral("100"));
    // Two confirmations in the same dialog: 100 - 2 * 30 = 40.
    exchange(window, QStringLiteral("3"), 2);
    EXPECT_EQ(scalar("SELECT JF FROM jf"), "40.0") << "the second 确定 takes its points too";
    EXPECT_EQ(textOf(&window, "Text3"), QStringLiteral("40"));
    ASSERT_EQ(child<ReportList>(&window, "lstMR")->count(), 2);
    // scalar yields the first row: 3 pieces, 30 points used, 70 left after it. The second exchange
    // has a row of its own.
    EXPECT_EQ(
        scalar(
            "SELECT JF || '/' || JF1 || '/' || JF2 || '/' || Price || '/' || XFFS FROM jfxf ORDER BY JFXFID"),
        "3.0/30.0/70.0/0.0/");
    EXPECT_EQ(child<QLabel>(&window, "Label9")->text(), QStringLiteral("60"));

    // Points a checkout awards meanwhile are kept.
    exec("UPDATE jf SET JF = JF + 5");
    QStringList seen;
    // The stored points decide: 40 + 5 = 45 do not cover 5 * 10 = 50, while 4 * 10 = 40 pass and
    // leave 5.
    exchange(window, QStringLiteral("5"), 1, &seen);
    EXPECT_EQ(seen, QStringList{QStringLiteral("剩余积分不足")});
    exchange(window, QStringLiteral("4"), 1);
    EXPECT_EQ(scalar("SELECT JF FROM jf"), "5.0");

    auto* list = child<ReportList>(&window, "lstMR");
    // The first row took 30 points, and its removal gives them back: 5 + 30 = 35. Of the three
    // rows two remain.
    list->selectRow(0);
    answer(QMessageBox::Yes);
    chooseAction(toolbarButton(&window, "Toolbar19", Button::Delete));
    EXPECT_EQ(scalar("SELECT JF FROM jf"), "35.0");
    EXPECT_EQ(textOf(&window, "Text3"), QStringLiteral("35"));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM dhsp WHERE SL = 20"), 1) << "stock is untouched";
}

TEST_F(ExchangeTest, QuantityMustBeAWholeNumberOfAtLeastOne) {
    PointsExchangeWindow window(checkout_.get());
    // Zero, a negative number and a fraction get the same refusal, and afterwards neither a row
    // nor a point may have changed.
    for (const char* quantity : {"0", "-2", "1.5"}) {
        QStringList seen;
        exchange(window, QString::fromUtf8(quantity), 1, &seen);
        EXPECT_EQ(seen, QStringList{QStringLiteral("兑换数量应为不小于1的整数")}) << quantity;
    }
    EXPECT_EQ(count("SELECT count(*) FROM jfxf"), 0);
    EXPECT_EQ(scalar("SELECT JF FROM jf"), "100.0");
}

// 数量 "2" taken back with Backspace is refused and "1" put back; the "3"
// typed next replaces it (never "13", 130 points), and the exchange stores
// the points the dialog shows for 3.
TEST_F(ExchangeTest, AQuantityPutBackIsReplacedByTheNextKeyAndThePointsShownAreStored) {
    PointsExchangeWindow window(checkout_.get());
    whenOpen([this](QWidget* w) {
        auto* goods = child<ReportList>(w, "lstDealer");
        // Picks G01, without which there is no price to reckon the points from.
        QTest::mouseDClick(goods->viewport(), Qt::LeftButton, {},
                           goods->visualRect(goods->model()->index(0, 0)).center());
        // Types 2, takes it back and types 3, keeping the text found after the refusal and the
        // text found at the end.
        const Retyped shown =
            retypeAfterRefusal(child<QLineEdit>(w, "Text3"), QStringLiteral("2"), QStringLiteral("3"));
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(shown.putBack, QStringLiteral("1"));
        EXPECT_EQ(shown.after, QStringLiteral("3"));
        // Points used and points left for 3 pieces: 3 * 10 = 30 and 100 - 30 = 70. The stored row
        // must hold the same two figures.
        EXPECT_EQ(textOf(w, "Text6") + u'/' + textOf(w, "Text7"), QStringLiteral("30/70"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
        child<QPushButton>(w, "Command2")->click();
    });
    chooseAction(toolbarButton(&window, "Toolbar19", Button::Add));
    EXPECT_EQ(scalar("SELECT JF || '/' || JF1 || '/' || JF2 FROM jfxf"), "3.0/30.0/70.0");
}

TEST_F(ExchangeTest, PrintsThreeReceiptsWithTheDaysExchanges) {
    // The club's name, phone and greeting come from the settings and have to be in place before
    // printing, since the receipt is searched for them.
    writeSetting(SystemSetup, ClubName, QStringLiteral("健身会所"));
    writeSetting(SystemSetup, ClubPhone, QStringLiteral("021-5555"));
    writeSetting(SystemSetup, ReceiptGreeting, QStringLiteral("欢迎再来"));
    setCurrentOperator(QStringLiteral("admin"));
    PointsExchangeWindow window(checkout_.get());
    exchange(window, QStringLiteral("2"), 1);
    press(&window, "Command1");
    EXPECT_TRUE(boxTexts().isEmpty());
    const QStringList files = QDir(tempPath(QStringLiteral("prints")))
                                  .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // One press prints three copies, and each of the three has to carry the full text.
    ASSERT_EQ(files.size(), 3);
    for (const QString& file : files) {
        QProcess pdf;
        // pdftotext must be installed where the tests run; "-" makes it write the text to standard
        // output.
        pdf.start(QStringLiteral("pdftotext"),
                  {QDir(tempPath(QStringLiteral("prints"))).filePath(file), QStringLiteral("-")});
        // Also false when the program could not be started, so the test stops here instead of
        // searching an empty text.
        ASSERT_TRUE(pdf.waitForFinished(20000));
        const QString text = QString::fromUtf8(pdf.readAllStandardOutput());
        for (const char* expected :
             {"健身会所", "会员卡号:A001", "会员姓名:甲", "水杯", "消费积分", "20", "收银:admin", "021-5555",
              "此票为消费开票凭证请保留好小票！", "欢迎再来"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
}

// Receipts were opened by name after a check that a link leading nowhere
// passes: receipts (the member's card, name and phone) were written through
// links planted in the print folder into a folder of the planter's choosing,
// readable by anyone. Each is a new file now, the owner's alone.
TEST_F(ExchangeTest, AReceiptIsANewFileOfItsOwnNeverWrittenThroughAPlantedLink) {
    // The file names carry the time, so a fixed clock is what lets the test foresee them.
    Clock::setFixed(DateTime{2012, 3, 15, 10, 0, 0});
    const QString prints = tempPath(QStringLiteral("prints"));
    const QString planters = tempPath(QStringLiteral("planters"));
    ASSERT_TRUE(QDir().mkpath(prints));
    ASSERT_TRUE(QDir().mkpath(planters));
    const auto receipt = [&](int n) {
        return prints + QStringLiteral("/receipt-20120315-100000-%1.pdf").arg(n);
    };
    // Takes the first two names with links whose targets do not exist. Asking whether such a path
    // exists follows the link and answers no, although the name is taken.
    for (int n : {1, 2})
        ASSERT_TRUE(QFile::link(planters + QStringLiteral("/taken-%1.pdf").arg(n), receipt(n)));
    PointsExchangeWindow window(checkout_.get());
    exchange(window, QStringLiteral("2"), 1);
    // lstat looks at the name itself, not at what a link leads to. Anything but a regular file
    // gives 0, which matches neither mode expected below.
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::lstat(path.toUtf8().constData(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_mode & 07777
                                                                                       : 0u;
    };
    // Fixes the mask, so the modes below do not depend on who runs the tests. It is put back after
    // the second print.
    const mode_t oldMask = ::umask(022);
    press(&window, "Command1");
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(QDir(planters).entryList(QDir::Files), QStringList()) << "written through a planted link";
    // Numbers 1 and 2 are taken by the links, so the three copies move on to 3, 4 and 5.
    for (int n : {3, 4, 5})
        EXPECT_EQ(modeOf(receipt(n)), 0600u) << n;
    // QDir lists links that lead nowhere only with the System filter; without it the count would
    // be 3.
    EXPECT_EQ(QDir(prints).entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::System).size(), 5)
        << "the three receipts and the two links";

    // In a folder a group shares (set-group-ID), the group may read them too.
    ASSERT_EQ(::chmod(prints.toUtf8().constData(), 02770), 0);
    // The clock still stands, so the next copies follow as 6, 7 and 8. A mask of 022 would cut
    // group writing, so 0660 shows that the mode is set explicitly.
    press(&window, "Command1");
    ::umask(oldMask);
    for (int n : {6, 7, 8})
        EXPECT_EQ(modeOf(receipt(n)), 0660u) << n;
}

// A print folder that another user set up for a group of theirs
// (set-group-ID) made receipts 0660 there: the member's card, name and
// phone went to that group. There they are the owner's alone.
TEST_F(ExchangeTest, ReceiptsInAPrintFolderOfAnotherUsersGroupAreTheOwnersAlone) {
    const QString prints = tempPath(QStringLiteral("prints"));
    // The folder has to exist before it can be handed over, so the test makes it and does not
    // leave that to the printing.
    ASSERT_TRUE(QDir().mkpath(prints));
    if (!giveToOtherGroup(prints.toStdString()))
        GTEST_SKIP() << "giving a folder to another user takes root";
    PointsExchangeWindow window(checkout_.get());
    exchange(window, QStringLiteral("2"), 1);
    press(&window, "Command1");
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    const QStringList receipts = QDir(prints).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    EXPECT_EQ(receipts.size(), 3);
    // Printing must still succeed in such a folder; it is the mode of the files that changes, not
    // whether they are written.
    for (const QString& receipt : receipts) {
        struct stat info {};
        ASSERT_EQ(::stat(QDir(prints).filePath(receipt).toUtf8().constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u) << receipt.toStdString();
        // Tries to read the receipt as a member of that group, so the result does not rest on the
        // mode bits alone.
        EXPECT_EQ(readAsOtherUser(OtherGroup, prints.toStdString(), receipt.toStdString()), EACCES)
            << receipt.toStdString();
    }
}

// A receipt kept as a file on a full disk: Qt's PDF engine went on past the
// writes the disk refused, and a cut-off receipt took its name as printed.
// The operator is told the disk is full, and no file is left.
TEST_F(ExchangeTest, AFullDiskIsNamedAndLeavesNoReceipt) {
    // The expected message names the receipt, so the time in its name has to be known.
    Clock::setFixed(DateTime{2012, 3, 15, 10, 0, 0});
    const QString prints = tempPath(QStringLiteral("prints"));
    // Declared ahead of the window, so the disk is still there while the window is taken down.
    const FullDisk disk(prints.toStdString());
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small disk takes root";
    PointsExchangeWindow window(checkout_.get());
    exchange(window, QStringLiteral("2"), 1);
    press(&window, "Command1");
    // One message for the first copy; the other two are not tried, or they would add messages of
    // their own.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("小票打印失败：文件 %1/receipt-20120315-100000-1.pdf "
                                                     "没有写成：磁盘已满，请清理出磁盘空间后再试")
                                          .arg(prints)});
    // "filler" is what fills the disk. Nothing else may be left, neither a cut-off receipt nor a
    // file on the way to becoming one.
    EXPECT_EQ(QDir(prints).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("filler")});
}

// Each reason is said in the operator's words, never the system's English.
TEST_F(ExchangeTest, AFolderThatCannotTakeTheReceiptsIsNamedWithItsReason) {
    const QString notAFolder = tempPath(QStringLiteral("plain"));
    {
        // The block closes the file at its end; what remains is a plain file standing where the
        // path needs a folder.
        QFile plain(notAFolder);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    const QString loop = tempPath(QStringLiteral("loop"));
    // The link names itself as its target, so following it never arrives anywhere.
    ASSERT_EQ(::symlink("loop", loop.toUtf8().constData()), 0);
    const struct {
        QString prints;
        QString reason;
    } cases[] = {
        {notAFolder + QStringLiteral("/prints"), QStringLiteral("路径中有一项不是文件夹")},
        {loop + QStringLiteral("/prints"), QStringLiteral("路径中的链接互相指向，形成循环")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prints.toStdString());
        // Set anew for each case, ahead of the window that prints; TearDown removes it.
        qputenv("TAVIK_PRINT_DIR", c.prints.toUtf8());
        PointsExchangeWindow window(checkout_.get());
        // Gives the window something to print. Two cases use 2 * 20 of the 100 points, so the
        // points do not run short.
        exchange(window, QStringLiteral("2"), 1);
        press(&window, "Command1");
        EXPECT_EQ(boxTexts(),
                  QStringList{QStringLiteral("小票打印失败：文件夹 %1 不能使用：%2").arg(c.prints, c.reason)})
            << "once, not for each copy";
    }
}

class GoodsAndCategoriesTest : public MembersTest {};

TEST_F(GoodsAndCategoriesTest, GoodsDialogsCheckAndStore) {
    GoodsWindow goods(&main());
    whenOpen([this](QWidget* w) {
        set(w, "Text1", QStringLiteral("A01"));
        set(w, "Text2", QStringLiteral("水杯"));
        set(w, "Text3", QStringLiteral("abc"));
        // A number that is none is refused on confirming and replaced by the box's default, 1 for
        // the stock and 0 for the points, while the dialog stays open for another try.
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("库存数量应为数字")});
        EXPECT_EQ(textOf(w, "Text3"), QStringLiteral("1"));
        set(w, "Text3", QStringLiteral("20"));
        set(w, "Text4", QStringLiteral("x"));
        press(w, "Command1");
        EXPECT_EQ(textOf(w, "Text4"), QStringLiteral("0"));
        set(w, "Text4", QStringLiteral("150"));
        // Everything is in order now, and this is the press that stores the article: the list must
        // show one row, not three.
        press(w, "Command1");
    });
    chooseAction(toolbarButton(&goods, "Toolbar9", Button::Add));
    auto* list = child<ReportList>(&goods, "lstDealer");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->rows()[0].texts,
              (QStringList{QStringLiteral("A01"), QStringLiteral("水杯"), QStringLiteral("20"),
                           QStringLiteral("150"), QStringLiteral("")}));
    list->selectRow(0);
    answer(QMessageBox::Yes);
    chooseAction(toolbarButton(&goods, "Toolbar9", Button::Delete));
    EXPECT_EQ(list->count(), 0);
}

// A number the add dialog refuses as 确定 is pressed by Enter in its box is
// put back to its start and selected: the figure typed next replaces it
// (never "120" or "0150"), and is the one stored.
TEST_F(GoodsAndCategoriesTest, ANumberPutBackIsReplacedByTheNextKey) {
    GoodsWindow goods(&main());
    whenOpen([this](QWidget* w) {
        set(w, "Text1", QStringLiteral("A01"));
        set(w, "Text2", QStringLiteral("水杯"));
        const struct {
            const char* box;
            const char* message;
            const char* putBack;
            const char* then;
        } cases[] = {{"Text3", "库存数量应为数字", "1", "20"}, {"Text4", "兑付积分应为数字", "0", "150"}};
        // The order of the cases matters. The first ends with a good stock figure in Text3, so
        // that the second gets past that check to the points in Text4.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.box);
            QLineEdit* box = child<QLineEdit>(w, c.box);
            clickInText(box, -1);
            box->selectAll();
            typeAsKeyboard(box, QStringLiteral("x"));
            boxes().clear();
            // Enter in the box confirms the dialog, so the focus is still in the box when its text
            // is put back.
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(box->text(), QString::fromUtf8(c.putBack));
            typeAsKeyboard(box, QString::fromUtf8(c.then));
            // "20" typed over a selected 1 stays 20; with the cursor merely placed in the box the
            // digits would mix with the default.
            EXPECT_EQ(box->text(), QString::fromUtf8(c.then));
        }
        // Both figures are good at this point, so the same key now stores the article.
        QTest::keyClick(child<QLineEdit>(w, "Text4"), Qt::Key_Return);
    });
    chooseAction(toolbarButton(&goods, "Toolbar9", Button::Add));
    EXPECT_EQ(scalar("SELECT SL || '/' || JF FROM dhsp"), "20.0/150.0");
}

// A discount is a factor from 0 to 1, so 5 is refused while 0.85 passes. The refusal must leave
// the dialog open with the entry still to be corrected.
TEST_F(GoodsAndCategoriesTest, CategoryDiscountOutsideTheRangeIsNeverStored) {
    CategoryListWindow categories(&main());
    EXPECT_EQ(child<ReportList>(&categories, "lstHY")->count(), 3);
    whenOpen([this](QWidget* w) {
        set(w, "Text1", QStringLiteral("年卡'--"));
        set(w, "Text2", QStringLiteral("2000"));
        set(w, "Text5", QStringLiteral("5"));
        QTest::keyClick(child<QLineEdit>(w, "Text5"), Qt::Key_Return); // confirmed with Enter
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("折扣率应在0-1之间")});
        // The focus stays in the refused box, so the clerk can correct the rate at once.
        EXPECT_EQ(w->focusWidget(), child<QLineEdit>(w, "Text5"));
        set(w, "Text5", QStringLiteral("0.85"));
        press(w, "Command1");
    });
    press(&categories, "Command3");
    // The doubled quote is SQL for a single one: the name is stored with the quote and dashes as
    // typed.
    EXPECT_EQ(scalar("SELECT zq || '/' || zkl FROM hy WHERE HName = '年卡''--'"), "1.0/0.85")
        << "an empty period is 1";
    // One more than the three at the start: the refused attempt added no category.
    EXPECT_EQ(child<ReportList>(&categories, "lstHY")->count(), 4);
}

} // namespace
} // namespace tavik::test
