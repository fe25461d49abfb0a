/*
 * Follows coaching purchases, consumptions and appointments from the typed text to the stored row
 * and on to the totals and lists. One TrainingLedgerWindow serves both ledgers: its Kind picks
 * purchases or consumptions, and its last argument picks browsing every record over working with
 * one member's card. Dialog handlers are queued with then() before act() opens the dialog. Some
 * tests send real keys and others call setText(), because checks made while typing and checks made
 * at saving are separate paths.
 */
#include "AwkwardAmounts.h"
#include "StaffFixture.h"

#include <QApplication>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>

namespace tavik::test {
namespace {

using namespace tavik::ui;
using Kind = TrainingLedgerWindow::Kind;

// A coach and a member with a category and a membership end.
class StaffTrainingTest : public StaffWindowsTest {
protected:
    // The base fixture must run first, as it prepares the database these rows go into. The coach
    // becomes one more employee, and A001 is the card the tests look up.
    void SetUp() override {
        StaffWindowsTest::SetUp();
        exec("INSERT INTO employee (EmployeeName, BZ) VALUES ('孙教练', '一组')");
        exec("INSERT INTO cus (CustomerNumber, CustomerName, CType, Status, JSSJ) VALUES "
             "('A001', '王小明', '金卡', '使用', '2011-01-01 00:00:00')");
    }
    QString label(QObject* window, const char* name) {
        return child<QLabel>(window, QString::fromUtf8(name))->text();
    }
};

TEST_F(StaffTrainingTest, EveryRecordsTotalAddsEveryPurchase) {
    std::string lines;
    // The amounts go into the rows as bare number literals, past the add dialog and its rounding,
    // so the total has to cope with them as they are.
    for (const char* amount : Awkward)
        lines += std::string("INSERT INTO sjgm (BH, MC, KH, SJ, DJ, Price, SL, DateOn, Employee) VALUES "
                             "('SKD1', '王小明', 'A001', '孙教练', 1, ") +
                 amount + ", 1, '2010-05-27 00:00:00', '李四');";
    storeAsAnOlderFile(lines);
    TrainingLedgerWindow window(nullptr, Kind::Purchases, true);
    // Checked before the sum, so that a dropped row is reported as such and not just as a wrong
    // total.
    EXPECT_EQ(list(&window, "lstSJ")->count(), 8);
    EXPECT_EQ(label(&window, "Label5"), awkwardLinesTotal());
}

TEST_F(StaffTrainingTest, APurchaseShowsTheMemberWorksOutItsAmountAndTotalsExactly) {
    TrainingLedgerWindow window(nullptr, Kind::Purchases, false);
    EXPECT_EQ(window.objectName(), QStringLiteral("frmSJGM"));
    // 0.00 is the text before any lookup. Once a card is found, the total is worked out and loses
    // its trailing zeros, so a member without purchases shows 0.
    EXPECT_EQ(label(&window, "Label5"), QStringLiteral("0.00"));
    // type() sends single keys, so the lookup runs while the number is still incomplete. Only a
    // whole card number may match.
    type(&window, "Text2", QStringLiteral("A00"));
    EXPECT_EQ(edit(&window, "Text1")->text(), QStringLiteral("")) << "a prefix is no card";
    type(&window, "Text2", QStringLiteral("A001"));
    EXPECT_EQ(edit(&window, "Text1")->text(), QStringLiteral("王小明"));
    EXPECT_EQ(edit(&window, "Text3")->text(), QStringLiteral("金卡"));
    EXPECT_EQ(edit(&window, "Text4")->text(), QStringLiteral("2011-1-1"));
    EXPECT_EQ(label(&window, "Label5"), QStringLiteral("0"));

    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmSJGMAdd"));
        EXPECT_EQ(edit(w, "Text1")->text(), QStringLiteral("SKD201052753")) << "the number has no hour";
        // The amount follows each edit of price or hours: 12.5 x 2 gives 25.
        type(w, "Text3", QStringLiteral("12.5"));
        type(w, "Text2", QStringLiteral("2"));
        EXPECT_EQ(edit(w, "Text4")->text(), QStringLiteral("25"));
        type(w, "Text2", QStringLiteral("x"));
        EXPECT_EQ(edit(w, "Text2")->text(), QStringLiteral("0")) << "no number becomes 0, without a message";
        EXPECT_EQ(edit(w, "Text4")->text(), QStringLiteral("0"));
        EXPECT_TRUE(boxTexts().isEmpty());
        // The refused x left the hours at 0, so they are entered again before saving.
        type(w, "Text2", QStringLiteral("2"));
        choose(w, "Combo1", QStringLiteral("李四"));
        choose(w, "Combo2", QStringLiteral("孙教练"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
        EXPECT_EQ(edit(w, "Text1")->text(), QStringLiteral("SKD201052754"))
            << "the next purchase gets a number of its own";
        // The same number in lower case must be recognised as taken, as with rota numbers.
        edit(w, "Text1")->setText(QStringLiteral("skd201052753"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("购买单编号重复")}) << "a typed number is checked";
        EXPECT_EQ(w->focusWidget(), edit(w, "Text1"));
        EXPECT_EQ(count("SELECT count(*) FROM sjgm"), 1);
        edit(w, "Text1")->setText(QStringLiteral("SKD201052754"));
        // In binary floating point 0.1 x 3 comes to 0.30000000000000004, so the product has to be
        // rounded before it is shown.
        type(w, "Text3", QStringLiteral("0.1"));
        type(w, "Text2", QStringLiteral("3"));
        EXPECT_EQ(edit(w, "Text4")->text(), QStringLiteral("0.3"));
        press(w, "Command1");
        press(w, "Command2");
    });
    act(&window, "Toolbar13", Button::Add);
    // The handler never enters card or name: A001 and 王小明 come from the window behind the dialog.
    EXPECT_EQ(
        scalar(
            "SELECT BH || '/' || KH || '/' || MC || '/' || SJ || '/' || Employee || '/' || DateOn FROM sjgm "
            "WHERE sjgmID = 1"),
        "SKD201052753/A001/王小明/孙教练/李四/2010-05-27 00:00:00");
    ReportList* purchases = list(&window, "lstSJ");
    ASSERT_EQ(purchases->count(), 2);
    EXPECT_EQ(purchases->row(0).texts.mid(5, 3),
              (QStringList{QStringLiteral("12.5"), QStringLiteral("2"), QStringLiteral("25")}));
    EXPECT_EQ(label(&window, "Label5"), QStringLiteral("25.3")) << "0.1 x 3 adds up to the fen";

    // Removing the purchase of 25 has to bring the total from 25.3 down to 0.3, so it is worked
    // out again after a delete.
    purchases->selectRow(0);
    act(&window, "Toolbar13", Button::Delete);
    EXPECT_TRUE(boxTexts().isEmpty()) << "deleted without a question";
    EXPECT_EQ(purchases->count(), 1);
    EXPECT_EQ(label(&window, "Label5"), QStringLiteral("0.3"));
}

// A price typed with more decimals than the fen shows, once its box is left
// (by Tab, or by Enter, which saves), as it is stored, and the amount is
// worked out from what it shows.
TEST_F(StaffTrainingTest, APriceIsStoredAsItShows) {
    TrainingLedgerWindow window(nullptr, Kind::Purchases, false);
    type(&window, "Text2", QStringLiteral("A001"));
    then([this](QWidget* w) {
        QLineEdit* price = edit(w, "Text3");
        QLineEdit* hours = edit(w, "Text2");
        choose(w, "Combo1", QStringLiteral("李四"));
        clickInText(hours, -1);
        typeAsKeyboard(hours, QStringLiteral("3"));
        clickInText(price, -1);
        typeAsKeyboard(price, QStringLiteral("33.335"));
        // While the box has the focus, the price keeps its three decimals: 33.335 x 3 = 100.005,
        // which rounds to 100.01. Leaving the box makes it 33.34, and 33.34 x 3 = 100.02, so
        // amount and shown price agree again.
        EXPECT_EQ(edit(w, "Text4")->text(), QStringLiteral("100.01")) << "33.335 x 3, rounded once";
        QTest::keyClick(price, Qt::Key_Tab);
        EXPECT_EQ(price->text(), QStringLiteral("33.34"));
        EXPECT_EQ(edit(w, "Text4")->text(), QStringLiteral("100.02"));
        clickWithMouse(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());

        // The dialog stays open after a save and the hours are still 3, so the next price gives
        // 12.35 x 3 = 37.05.
        clickInText(price, -1);
        price->selectAll();
        typeAsKeyboard(price, QStringLiteral("12.345"));
        // Return saves without moving the focus away, so the price has to be rounded on this path
        // as well.
        QTest::keyClick(price, Qt::Key_Return);
        EXPECT_EQ(price->text(), QStringLiteral("12.35"));
        EXPECT_EQ(edit(w, "Text4")->text(), QStringLiteral("37.05"));
        EXPECT_EQ(count("SELECT count(*) FROM sjgm"), 2) << "Enter saved the row as it shows";

        // 小时 is no amount: it keeps every figure typed, and the amount is
        // worked out from it as it shows.
        clickInText(hours, -1);
        hours->selectAll();
        typeAsKeyboard(hours, QStringLiteral("1.125"));
        QTest::keyClick(hours, Qt::Key_Tab);
        EXPECT_EQ(hours->text(), QStringLiteral("1.125"));
        clickInText(price, -1);
        price->selectAll();
        typeAsKeyboard(price, QStringLiteral("10"));
        // 1.125 x 10 = 11.25. Hours rounded to two decimals would give 1.13 and an amount of 11.3.
        EXPECT_EQ(edit(w, "Text4")->text(), QStringLiteral("11.25"));
        clickWithMouse(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
        static_cast<Dialog*>(w)->leave();
    });
    act(&window, "Toolbar13", Button::Add);
    // Each stored amount equals the stored price times the stored hours. 3.0 and 10.0 carry a
    // decimal because the values are held as real numbers.
    EXPECT_EQ(scalar("SELECT group_concat(DJ || ' x ' || SL || ' = ' || Price, ', ') FROM sjgm"),
              "33.34 x 3.0 = 100.02, 12.35 x 3.0 = 37.05, 10.0 x 1.125 = 11.25");
}

// 单价 and 小时 taken back to nothing become "0" without a message; the
// figure typed next replaces it (never "03"), and 总金额 follows.
TEST_F(StaffTrainingTest, APriceOrHoursPutBackIsReplacedByTheNextKey) {
    // No card is typed, since the arithmetic in the dialog does not need a member.
    TrainingLedgerWindow window(nullptr, Kind::Purchases, false);
    then([this](QWidget* w) {
        for (const char* box : {"Text3", "Text2"}) {
            SCOPED_TRACE(box);
            // retypeAfterRefusal() is used without press(), so messages from the round before are
            // cleared by hand.
            boxes().clear();
            const Retyped shown = retypeAfterRefusal(edit(w, box), QStringLiteral("2"), QStringLiteral("3"));
            EXPECT_TRUE(boxTexts().isEmpty());
            EXPECT_EQ(shown.putBack, QStringLiteral("0"));
            EXPECT_EQ(shown.after, QStringLiteral("3"));
        }
        // Each round leaves 3 in its box, hence 3 x 3 = 9.
        EXPECT_EQ(edit(w, "Text4")->text(), QStringLiteral("9"));
        static_cast<Dialog*>(w)->leave();
    });
    act(&window, "Toolbar13", Button::Add);
}

TEST_F(StaffTrainingTest, ConsumptionsTotalTheirHoursAndTheRecordWindowsBrowseEveryRow) {
    // B002 has no row in cus. Its purchase must still count when every record is listed.
    exec("INSERT INTO sjgm (BH, KH, Price, SL, DJ) VALUES ('SKD1', 'A001', 10, 1, 10), ('SKD2', 'B002', "
         "20.5, 1, 20.5)");
    // For consumptions the total is a sum of hours, not of money, and the labels change with it.
    TrainingLedgerWindow use(nullptr, Kind::Consumptions, false);
    EXPECT_EQ(label(&use, "Label4"), QStringLiteral("时间总计"));
    EXPECT_EQ(label(&use, "Label6"), QStringLiteral("小时"));
    type(&use, "Text2", QStringLiteral("A001"));
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmSJXFAdd"));
        EXPECT_EQ(edit(w, "Text1")->text(), QStringLiteral("XFD201052753"));
        type(w, "Text2", QStringLiteral("1.5"));
        press(w, "Command1");
        // setText() does not count as typing, so the text reaches the save unchecked and must be
        // refused there.
        edit(w, "Text2")->setText(QStringLiteral("两小时"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")}) << "hours are checked at saving too";
        edit(w, "Text2")->setText(QStringLiteral("2"));
        press(w, "Command1");
        press(w, "Command2");
    });
    act(&use, "Toolbar13", Button::Add);
    EXPECT_EQ(count("SELECT count(*) FROM sjxf WHERE KH = 'A001'"), 2);
    // 1.5 + 2 = 3.5: the refused save added neither a row nor hours.
    EXPECT_EQ(label(&use, "Label5"), QStringLiteral("3.5"));

    TrainingLedgerWindow records(nullptr, Kind::Purchases, true);
    EXPECT_EQ(records.objectName(), QStringLiteral("frmSJGMJL"));
    EXPECT_EQ(records.findChild<QToolBar*>(), nullptr) << "the records are only browsed";
    EXPECT_EQ(list(&records, "lstSJ")->count(), 2);
    // 10 + 20.5, over both cards. Typing a card below narrows the list, and the total follows it
    // down to 10.
    EXPECT_EQ(label(&records, "Label5"), QStringLiteral("30.5"));
    type(&records, "Text2", QStringLiteral("A001"));
    EXPECT_EQ(column(list(&records, "lstSJ"), 0), QStringList{QStringLiteral("SKD1")});
    EXPECT_EQ(label(&records, "Label5"), QStringLiteral("10"));
}

TEST_F(StaffTrainingTest, AnAppointmentIsMadeForTheMemberWithTheCoachAndBothListsFollow) {
    AppointmentWindow window;
    // Without a member the click is refused before any dialog opens, so no handler is queued for
    // it.
    act(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号不能为空")});
    choose(&window, "Combo1", QStringLiteral("会员名称"));
    // Part of a name is enough here, as 小明 finds 王小明.
    edit(&window, "Text1")->setText(QStringLiteral("小明"));
    press(&window, "Command1");
    EXPECT_EQ(edit(&window, "Text13")->text(), QStringLiteral("A001"));
    // Fetched now so that the handlers can watch the member's list while the dialogs are still
    // open on top of it.
    ReportList* mine = list(&window, "lstCW");

    then([this, mine](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmSJYYAdd"));
        EXPECT_EQ(combo(w, "Combo1")->currentText(), QStringLiteral("")) << "no coach chosen yet";
        act(w, "Toolbar13", Button::Add);
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("教练不能为空")});
        choose(w, "Combo1", QStringLiteral("孙教练"));
        // A second handler, for the entry dialog that opens from within this one. It has to be
        // queued before the add click below, and after the refused click, which opened nothing.
        then([this](QWidget* entry) {
            EXPECT_EQ(entry->objectName(), QStringLiteral("frmSJYYAdd1"));
            EXPECT_EQ(edit(entry, "Text1")->text(), QStringLiteral("YYD201052753"));
            // Typed at once: the type, never after the number the window made.
            ASSERT_TRUE(showActive(entry));
            typeAsKeyboard(QApplication::focusWidget(), QStringLiteral("tn"));
            EXPECT_EQ(combo(entry, "Combo1")->currentText(), QStringLiteral("tn"));
            EXPECT_EQ(edit(entry, "Text1")->text(), QStringLiteral("YYD201052753"));
            combo(entry, "Combo1")->setEditText(QStringLiteral("体能'--"));
            choose(entry, "Combo2", QStringLiteral("李四"));
            child<QTimeEdit>(entry, "DTPicker2")->setTime(QTime(9, 5));
            child<QTimeEdit>(entry, "DTPicker4")->setTime(QTime(10, 0));
            press(entry, "Command4");
            EXPECT_EQ(edit(entry, "Text1")->text(), QStringLiteral("YYD201052754"));
            edit(entry, "Text1")->setText(QStringLiteral("yyd201052753"));
            press(entry, "Command4");
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("预约号重复")}) << "a typed number is checked";
            EXPECT_EQ(entry->focusWidget(), edit(entry, "Text1"));
            press(entry, "Command3");
        });
        act(w, "Toolbar13", Button::Add);
        // Date and time are stored as one text without leading zeros, so 09:05 becomes 9:5. The
        // query itself supplies open: status is NULL, and joining a NULL would make the whole text
        // NULL.
        EXPECT_EQ(
            scalar("SELECT sj || '/' || sj1 || '/' || lx || '/' || BH || '/' || bh1 || '/' || ls || '/' || "
                   "employee || '/' || IFNULL(status, 'open') FROM sjyy"),
            "2010-5-27 9:5/2010-5-27 10:0/体能'--/YYD201052753/A001/孙教练/李四/open");
        // Both windows call their list lstCW, so the search has to start from the dialog to get
        // the coach's list and not the member's.
        ReportList* coachList = list(w, "lstCW");
        EXPECT_EQ(coachList->count(), 1);
        EXPECT_EQ(mine->count(), 1) << "the member's list follows the save";
        coachList->selectRow(0);
        act(w, "Toolbar13", Button::Delete);
        EXPECT_EQ(count("SELECT count(*) FROM sjyy"), 0);
        EXPECT_EQ(coachList->count(), 0) << "the deleted row leaves the coach's list";
        EXPECT_EQ(mine->count(), 0);
        press(w, "Command3");
    });
    act(&window, "Toolbar13", Button::Add);

    choose(&window, "Combo1", QStringLiteral("会员卡号"));
    // The boxes still show the member found before, so a failed lookup has to empty them.
    // Otherwise an appointment could be made for the wrong person.
    edit(&window, "Text1")->setText(QStringLiteral("B404"));
    press(&window, "Command1");
    EXPECT_EQ(edit(&window, "Text2")->text(), QStringLiteral(""))
        << "a lookup that finds nobody shows nobody";
}

// The coach view lists every appointment until a coach is named. Passing
// through its coach box, left as it was, empties nothing (it once listed the
// appointments of no coach); a coach typed lists that coach's once the box
// is left; passing through again keeps them.
TEST_F(StaffTrainingTest, TheCoachViewListsACoachsAppointmentsOnceItsBoxIsLeftChanged) {
    exec("INSERT INTO sjyy (BH, bh1, ls, sj, sj1, lx) VALUES "
         "('YY1', 'A001', '孙教练', '2010-5-27 9:0', '2010-5-27 10:0', '体能'), "
         "('YY2', 'A001', '张三', '2010-5-27 11:0', '2010-5-27 12:0', '体能')");
    AppointmentWindow member;
    CoachAppointmentsDialog coaches(&member);
    // Leaving the box is what starts the search, and focus changes reach the box only in an active
    // window.
    ASSERT_TRUE(showActive(&coaches));
    ReportList* appointments = list(&coaches, "lstCW");
    const QStringList all{QStringLiteral("YY1"), QStringLiteral("YY2")};
    ASSERT_EQ(column(appointments, 0), all);
    QLineEdit* coach = combo(&coaches, "Combo1")->lineEdit();
    // Clicks into the coach box, types the given text and tabs out; an empty text means passing
    // through. A failed ASSERT ends only this lambda, and the test goes on with the next line.
    const auto passThrough = [coach](const QString& typed) {
        QTest::mouseClick(coach, Qt::LeftButton, {}, QPoint(4, coach->height() / 2));
        ASSERT_TRUE(coach->hasFocus());
        typeAsKeyboard(coach, typed);
        QTest::keyClick(coach, Qt::Key_Tab);
        ASSERT_FALSE(coach->hasFocus());
    };
    passThrough({});
    EXPECT_EQ(column(appointments, 0), all) << "left as it was";
    passThrough(QStringLiteral("孙教练"));
    EXPECT_EQ(column(appointments, 0), QStringList{QStringLiteral("YY1")}) << "a coach typed";
    // The box still says 孙教练, so leaving it unchanged must neither clear the list nor bring back
    // YY2.
    passThrough({});
    EXPECT_EQ(column(appointments, 0), QStringList{QStringLiteral("YY1")}) << "passed through again";
}

} // namespace
} // namespace tavik::test
