// Member activities, their sign-ups and the printed report.

#include "FrontDeskFixture.h"

#include "frontdesk/FrontDeskSequences.h"
#include "support/Desks.h"

#include <QProcess>

namespace tavik::test {

using ui::Button;

// Drives the member activity windows through their widgets and checks what comes out in the
// message boxes, the list rows, the tables and the text of the saved report. Activities are rows
// of hyhd, sign-ups rows of bm, and the charge that goes with a sign-up is a row of ys. What a
// test does inside a window is handed to whenOpen before the press that opens it, and an answer or
// a file path is set before the box that needs it. Reading boxTexts empties it, so each reading
// covers the boxes since the last. The report tests read the PDF back as text.
class ActivityTest : public FrontDeskUiTest {
protected:
    // The text of a PDF file as pdftotext lays it out.
    static QString pdfText(const QString& path) {
        // The program pdftotext must be installed where the tests run. The "-" sends its text to
        // standard output, and -layout keeps the columns side by side. If it does not start or
        // finish in 20 seconds the expectation fails and the test goes on with whatever was read.
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(20000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    // Writes the row straight into the table, past the add window and its checks. The arguments
    // are spliced into the statement, so a quote in a name must come doubled. Dates, handler and
    // the fee of 20 are the same for each row.
    void addActivity(const std::string& number, const std::string& name, const std::string& status) {
        exec("INSERT INTO hyhd (MC, DateOn, DateOff, BH, JHSJ, Status, Employee, Price, XXMS, Descri) VALUES "
             "('" +
             name + "', '2012-04-01 00:00:00', '2012-04-02 00:00:00', '" + number +
             "', '2012-03-20 00:00:00', '" + status + "', '张三', 20, '', '')");
    }
};

// Follows one activity from the add window through a sign-up to the removal of that sign-up. Wrong
// entries are made on the way, and their messages are compared in order once the outer window is
// closed.
TEST_F(ActivityTest, AnActivityIsPlannedSignedUpForAndItsSignUpsRemovedWithTheirCharges) {
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    auto* list = mainList("lstHYHD");
    whenOpen([this](QWidget* add) {
        EXPECT_EQ(add->objectName(), QStringLiteral("frmHYHDAdd"));
        EXPECT_EQ(text(add, "Text6"), QStringLiteral("HDD201231500")); // no hour in activity numbers
        EXPECT_EQ(text(add, "Combo1"), QStringLiteral("计划"));
        // Name and handler are both missing here, yet one box comes up: the check stops at the
        // first fault, and the name is looked at before the handler.
        press(add, "Command1");
        set(add, "Text2", QStringLiteral("春季长跑"));
        press(add, "Command1");
        pick(add, "Combo3", QStringLiteral("张三"));
        set(add, "Text8", QStringLiteral("x"));
        // With name and handler filled, the fee "x" is the fault left. The window stays open after
        // each refusal, so the next press works on the corrected entries.
        press(add, "Command1");
        set(add, "Text8", QStringLiteral("20"));
        press(add, "Command1");
        // A stored activity turns the save button off, so a second press cannot add it twice; the
        // window itself stays until it is left.
        EXPECT_FALSE(child<QPushButton>(add, "Command1")->isEnabled());
        press(add, "Command2");
    });
    toolbar("Toolbar6", Button::Add);
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("活动名称不能为空"), QStringLiteral("经办人不能为空"),
                                       QStringLiteral("类型错误")}));
    ASSERT_EQ(list->count(), 1);
    // The dates and the status were never typed: the window's own defaults, the test's day
    // 2012-3-15 and 计划, are what was stored.
    EXPECT_EQ(list->row(0).texts,
              (QStringList{QStringLiteral("HDD201231500"), QStringLiteral("春季长跑"), QStringLiteral(""),
                           QStringLiteral("2012-3-15"), QStringLiteral("2012-3-15"),
                           QStringLiteral("2012-3-15"), QStringLiteral("20"), QStringLiteral("计划"),
                           QStringLiteral("张三"), QStringLiteral("")}));

    // The sign-up button works on the selected activity, so the row is chosen first.
    list->selectRow(0);
    whenOpen([this](QWidget* view) {
        EXPECT_EQ(view->objectName(), QStringLiteral("frmHYHDShow"));
        EXPECT_EQ(text(view, "Text6"), QStringLiteral("HDD201231500"));
        auto* signUps = child<ui::ReportList>(view, "lstEnp");
        // This is registered while the activity's window is already open, as the sign-up window
        // opens from that one's toolbar.
        whenOpen([this](QWidget* signUp) {
            EXPECT_EQ(signUp->objectName(), QStringLiteral("frmCJHD"));
            set(signUp, "Text1", QStringLiteral("A0"));
            // "A0" is only the beginning of card A01. A partial number must fill in nobody; the
            // full number brings name, phone and card type.
            EXPECT_EQ(text(signUp, "Text2"), QStringLiteral(""));
            set(signUp, "Text1", QStringLiteral("A01"));
            EXPECT_EQ(text(signUp, "Text2"), QStringLiteral("王五"));
            EXPECT_EQ(text(signUp, "Text4"), QStringLiteral("5550001"));
            EXPECT_EQ(text(signUp, "Combo1"), QStringLiteral("金卡"));
            set(signUp, "Text8", QStringLiteral("二十"));
            set(signUp, "Combo3", QStringLiteral("李四"));
            // 二十 is no number, so this press gives 类型错误 and stores nothing; the next one, with
            // -20, goes through in the same window.
            press(signUp, "Command1");
            // A discount or refund the club gives is a fee below nothing.
            set(signUp, "Text8", QStringLiteral("-20"));
            press(signUp, "Command1");
            EXPECT_FALSE(child<QPushButton>(signUp, "Command1")->isEnabled());
            press(signUp, "Command2");
        });
        chooseAction(toolbarButton(view, "Toolbar2", Button::Add));
        ASSERT_EQ(signUps->count(), 1);
        EXPECT_EQ(signUps->row(0).texts,
                  (QStringList{QStringLiteral("王五"), QStringLiteral("A01"), QStringLiteral("金卡"),
                               QStringLiteral(""), QStringLiteral("5550001"), QStringLiteral(""),
                               QStringLiteral("总店"), QStringLiteral("2012-3-15"), QStringLiteral("-20")}));
        // Signs a card up once and leaves.
        const auto signUpOnce = [this, view](const QString& card) {
            // The steps take the card by value, so they do not depend on how long the caller's
            // string lives.
            whenOpen([this, card](QWidget* signUp) {
                set(signUp, "Text1", card);
                set(signUp, "Combo3", QStringLiteral("李四"));
                press(signUp, "Command1");
                // Needed after a refusal as well as after a success, since neither closes the
                // window.
                press(signUp, "Command2");
            });
            chooseAction(toolbarButton(view, "Toolbar2", Button::Add));
        };
        // No member has card Z9, so the refusal comes from the card check.
        signUpOnce(QStringLiteral("Z9"));
        // Another desk renumbers the activity meanwhile: the sign-up is refused.
        exec("UPDATE hyhd SET BH = 'HDD9'");
        // Card B02 exists, so the refusal here comes from the activity: the open window still
        // carries HDD201231500 while the table holds HDD9.
        signUpOnce(QStringLiteral("B02"));
        exec("UPDATE hyhd SET BH = 'HDD201231500'");
        // The charge carries the activity's number and name, the card and the negative fee, and
        // starts as 未完成.
        EXPECT_EQ(
            scalar("SELECT BH || '|' || wldw || '|' || SumFee || '|' || Descri || '|' || status FROM ys"),
            "HDD201231500|A01|-20.0|春季长跑|未完成");
        signUps->selectRow(0);
        // The reply is set before the press, because the press itself brings up the question.
        answer(QMessageBox::Yes);
        chooseAction(toolbarButton(view, "Toolbar2", Button::Delete));
        EXPECT_EQ(signUps->count(), 0);
        press(view, "Command2");
    });
    toolbar("Toolbar6", Button::SignUp);
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("类型错误"), QStringLiteral("会员卡号不存在，请确认。"),
                                       QStringLiteral("该活动已被删除，不能报名。"),
                                       QStringLiteral("您是否确定要删除该项记录")}));
    // Counts cannot be negative, so a sum of 0 means both tables are empty. As one row was
    // removed, it also shows that the two refused sign-ups left nothing behind.
    EXPECT_EQ(count("SELECT count(*) FROM bm") + count("SELECT count(*) FROM ys"), 0);
}

// The view lists two sign-ups of one card. Meanwhile another desk removes
// the second, with its fee, and signs another member up; then the first's
// stored fee is changed. Removing either row the view still shows writes
// nothing: the second's ID names no sign-up (the new one has an ID of its
// own), the first is no longer what the list showed.
TEST_F(ActivityTest, ARemovalFromAListAnotherDeskChangedRemovesNothingTheListDidNotShow) {
    addActivity("HDD1", "春季长跑", "计划");
    // Signs up through the program's own function without a window, so the same call serves the
    // setup and the other desk.
    const auto signUp = [](const char* card, double fee) {
        return frontdesk::signUp({.card = QString::fromUtf8(card),
                                  .time = QStringLiteral("2012-3-15 9:30:00"),
                                  .activityNumber = QStringLiteral("HDD1"),
                                  .activityName = QStringLiteral("春季长跑"),
                                  .handler = QStringLiteral("张三"),
                                  .fee = Money::fromYuan(fee),
                                  .remark = QStringLiteral("")});
    };
    // Two sign-ups alike in card, activity and fee: nothing but the BMID tells them apart.
    signUp("A01", 20);
    signUp("A01", 20);
    // IDs rise with each sign-up, so the lowest is the first row and the highest the second. They
    // are read before the other desk changes anything.
    const std::string first = scalar("SELECT min(BMID) FROM bm"), second = scalar("SELECT max(BMID) FROM bm");
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    mainList("lstHYHD")->selectRow(0);
    whenOpen([&](QWidget* view) {
        auto* signUps = child<ui::ReportList>(view, "lstEnp");
        ASSERT_EQ(signUps->count(), 2);
        // The other desk's work reports through its return value: 0 if the removal and then the
        // new sign-up both succeeded. The && keeps that order, and the order matters: the highest
        // ID is free when B02 is stored.
        const auto statuses = runDesks(1, [&](int) {
            const frontdesk::ListedSignUp listed{.id = std::stoll(second),
                                                 .card = QStringLiteral("A01"),
                                                 .activityNumber = QStringLiteral("HDD1"),
                                                 .fee = Money::fromYuan(20)};
            return frontdesk::removeSignUp(listed) == frontdesk::SignUpRemoval::Removed &&
                           signUp("B02", 30) == frontdesk::SignUpOutcome::SignedUp
                       ? 0
                       : 1;
        });
        ASSERT_EQ(statuses, std::vector<int>{0});
        // Had B02 been given the freed ID, the stale row in the list would point at B02's sign-up.
        EXPECT_EQ(scalar("SELECT count(*) FROM bm WHERE BMID = " + second), "0");
        const auto removeRow = [&](int row) {
            signUps->selectRow(row);
            answer(QMessageBox::Yes);
            chooseAction(toolbarButton(view, "Toolbar2", Button::Delete));
        };
        // The refusal also reloads the list, so row 1 turns from the vanished A01 into B02.
        removeRow(1); // still showing A01 and 20
        ASSERT_EQ(signUps->count(), 2) << "the list shows the sign-ups as they are now";
        EXPECT_EQ(signUps->text(1, 1), QStringLiteral("B02"));
        // Changes the fee after the reload, so row 0 is out of date again. Its ID still exists,
        // and the differing fee, 25 against the 20 shown, is what must stop the removal.
        exec("UPDATE bm SET Price = 25 WHERE BMID = " + first);
        removeRow(0); // still showing 20
        press(view, "Command2");
    });
    toolbar("Toolbar6", Button::SignUp);
    const QString confirm = QStringLiteral("您是否确定要删除该项记录"),
                  refused = QStringLiteral("该报名已不存在或已被修改，没有删除");
    // The question comes before the comparison with the stored row, so each attempt gives two
    // boxes.
    EXPECT_EQ(boxTexts(), (QStringList{confirm, refused, confirm, refused}));
    // The inner query puts the rows in ID order, so the joined text is the same on each run. A01
    // has 25 here and 20 among the charges below, because the update touched bm alone.
    EXPECT_EQ(
        scalar("SELECT group_concat(CustomerNumber || ':' || Price) FROM (SELECT * FROM bm ORDER BY BMID)"),
        "A01:25.0,B02:30.0");
    EXPECT_EQ(scalar("SELECT group_concat(wldw || ':' || SumFee) FROM (SELECT * FROM ys ORDER BY ysID)"),
              "A01:20.0,B02:30.0");
}

// A typed activity number is checked inside the unit that stores it, on a
// file whose rows hold a duplicate number already (so no unique index backs
// the check): the add and the modify window refuse another activity's number
// at the number box and store nothing.
TEST_F(ActivityTest, TheActivityWindowsRefuseANumberAnotherActivityCarries) {
    // With the index in place the second HDD1 could not be inserted.
    exec("DROP INDEX hyhd_number");
    addActivity("HDD1", "春季长跑", "计划");
    addActivity("HDD1", "春季长跑", "计划");
    addActivity("HDD2", "瑜伽", "计划");
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    // Saves a window under another activity's number, and leaves it.
    const auto refused = [this](QWidget* window, const char* number) {
        set(window, "Text6", QString::fromUtf8(number));
        press(window, "Command1");
        // Read inside the window, so each of the two refusals is checked against its own box.
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("活动编号重复")});
        EXPECT_EQ(window->focusWidget(), child<QLineEdit>(window, "Text6"));
        // Still enabled, unlike after a save, so the operator can correct the number and press
        // again.
        EXPECT_TRUE(child<QPushButton>(window, "Command1")->isEnabled());
        press(window, "Command2");
    };
    whenOpen([&](QWidget* add) {
        set(add, "Text2", QStringLiteral("夏季长跑"));
        pick(add, "Combo3", QStringLiteral("张三"));
        // Lower case on purpose: hdd2 must count as the number HDD2 that is already taken.
        refused(add, "hdd2");
    });
    toolbar("Toolbar6", Button::Add);
    // Row 2 is HDD2, the one activity whose number is not yet a duplicate; giving it HDD1 must be
    // refused.
    mainList("lstHYHD")->selectRow(2);
    whenOpen([&](QWidget* modify) { refused(modify, "HDD1"); });
    toolbar("Toolbar6", Button::Modify);
    EXPECT_EQ(scalar("SELECT group_concat(BH, ',') FROM hyhd"), "HDD1,HDD1,HDD2");
}

// A fee stored with more decimals than the fen (an older file) shows in the
// modify window as it is stored again.
TEST_F(ActivityTest, AStoredFeeShowsAsItIsStoredAgain) {
    addActivity("HDD1", "春季长跑", "计划");
    // 20.005 lies halfway between 20.00 and 20.01 and is taken up to 20.01.
    exec("UPDATE hyhd SET Price = 20.005");
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    mainList("lstHYHD")->selectRow(0);
    whenOpen([this](QWidget* modify) {
        EXPECT_EQ(text(modify, "Text8"), QStringLiteral("20.01"));
        // Saved without touching the fee, so the stored value becomes exactly what the box showed.
        press(modify, "Command1");
        press(modify, "Command2");
    });
    toolbar("Toolbar6", Button::Modify);
    EXPECT_EQ(scalar("SELECT Price FROM hyhd"), "20.01");
}

// Deleting has two conditions, the status and then the sign-ups. The activity starts out failing
// both, and each is put right in turn to bring up the next answer.
TEST_F(ActivityTest, OnlyAFinishedOrCancelledActivityWithoutSignUpsIsDeleted) {
    addActivity("HDD1", "春季长跑", "计划");
    // Goes into bm alone, with no charge in ys, as deleting the activity is tested against the
    // sign-up.
    exec("INSERT INTO bm (CustomerNumber, DateOn, BH, Employee, Price) VALUES ('A01', '2012-03-15', 'HDD1', "
         "'张三', 0)");
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    auto* list = mainList("lstHYHD");
    toolbar("Toolbar6", Button::Delete);
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral("该活动尚未完成，无法删除。或者先将活动状态设置为取消。")});

    whenOpen([this](QWidget* modify) {
        EXPECT_EQ(modify->objectName(), QStringLiteral("frmHYHDUpdate"));
        auto* handler = child<QComboBox>(modify, "Combo3");
        tabFrom(child<QLineEdit>(modify, "Text7"), handler);
        EXPECT_EQ(handler->currentText(), QStringLiteral("张三")); // entering the box keeps the handler
        EXPECT_GE(handler->findText(QStringLiteral("李四")), 0);
        set(modify, "Combo1", QStringLiteral("取消"));
        press(modify, "Command1");
    });
    toolbar("Toolbar6", Button::Modify);
    // Column 7 is the status; the list shows the change without being reopened by the test.
    EXPECT_EQ(list->text(0, 7), QStringLiteral("取消"));

    // The status now allows deleting, so the sign-up is what refuses. The single box shows that
    // the question is not asked while a condition fails.
    toolbar("Toolbar6", Button::Delete);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该活动已有会员报名，无法删除。请先删除报名会员。")});
    exec("DELETE FROM bm");
    // Both conditions hold now, so this is the first press that gets as far as asking.
    answer(QMessageBox::Yes);
    toolbar("Toolbar6", Button::Delete);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM hyhd"), 0);
}

TEST_F(ActivityTest, TheReportIsPreviewedAndSavedAsPdfWithItsLayout) {
    addActivity("HDD1", "春季长跑", "计划");
    addActivity("HDD2", "O''Brien 瑜伽", "完成"); // quoted for the fixture's SQL
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    const QString path = tempPath(QStringLiteral("report.pdf"));
    whenOpen([this, path](QWidget* preview) {
        EXPECT_EQ(preview->objectName(), QStringLiteral("drpHYHDAll"));
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("会员活动表"));
        // The path has to be set before savePdf is triggered, which asks for it.
        saveAs(path);
        child<QAction>(preview, "savePdf")->trigger();
        static_cast<QDialog*>(preview)->reject();
    });
    toolbar("Toolbar6", Button::Print);
    const QString text = pdfText(path);
    // Looks for each text anywhere in the page, whatever its place: title, print time, page
    // number, headings, values and the record count. Dates are printed without leading zeros, as
    // in 2012-3-20.
    for (const char* expected :
         {"会员活动表", "打印时间:2012年3月15日", "第 1/1 页", "活动编号", "活动名称", "计划时间", "开始时间",
          "结束时间", "参加费用", "状态", "HDD1", "春季长跑", "O'Brien 瑜伽", "2012-3-20", "记录数:2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// Fills the columns with long values, such as a 15-character number, two-digit months and days and
// a fee of 99999.99, to show that the column widths hold them.
TEST_F(ActivityTest, EveryColumnOfTheReportShowsItsValuesWhole) {
    exec("INSERT INTO hyhd (MC, DateOn, DateOff, BH, JHSJ, Status, Employee, Price, XXMS, Descri) VALUES "
         "('世纪大道一二三四号金', '2026-12-29 00:00:00', '2026-12-31 00:00:00', 'HDD202612280930', "
         "'2026-12-28 00:00:00', '进行', '张三', 99999.99, '', '')");
    const QString path = tempPath(QStringLiteral("whole.pdf"));
    ASSERT_TRUE(ui::saveActivityReport(path));
    const QString text = pdfText(path);
    // A value broken over two lines would not be found, as its parts would be apart in the text.
    for (const char* whole : {"HDD202612280930", "世纪大道一二三四号金", "2026-12-28", "2026-12-29",
                              "2026-12-31", "99999.99", "进行"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(whole))) << whole << "\n" << text.toStdString();
    // A value cut short to fit its column would end in this sign.
    EXPECT_FALSE(text.contains(QStringLiteral("…"))) << text.toStdString();
}

TEST_F(ActivityTest, ALongReportNumbersItsPages) {
    // Sixty rows are more than one page takes and fit on two.
    for (int i = 1; i <= 60; ++i)
        addActivity("HDD" + std::to_string(i), "活动" + std::to_string(i), "计划");
    const QString path = tempPath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(ui::saveActivityReport(path));
    const QString text = pdfText(path);
    // The space after 活动1 matters: without it, 活动10 to 活动19 would satisfy the search even if the
    // first row were missing.
    for (const char* expected : {"第 1/2 页", "第 2/2 页", "活动1 ", "活动60", "记录数:60"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(text.count(QStringLiteral("活动编号")), 2); // the headings on every page
}

} // namespace tavik::test
