/*
 * Tests the staff list, the coach list, the positions window and the function that checks
 * identity-card numbers. Most tests select a row in a main-window list, register a handler for the
 * dialog, click a toolbar button, and then compare the list with the employee table. Rows inserted
 * by SQL are unknown to the list until `refresh` is called, so that call comes before `select`.
 * Rights are set by reopening the main window with `openMain`, after which the list has to be
 * fetched and refreshed again.
 */
#include "StaffFixture.h"

#include "staff/StaffSequences.h"

#include <QInputDialog>

#include <optional>
#include <string>
#include <vector>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class StaffPeopleTest : public StaffWindowsTest {
protected:
    // Selects the row of the list whose first column reads `name`.
    void select(ReportList* list, const QString& name) {
        // `indexOf` gives the first match, or -1 if there is none, so names in a test should be
        // unique in the list. A failed ASSERT leaves only this helper; the calling test runs on
        // with the old selection.
        const int row = column(list, 0).indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        list->selectRow(row);
    }
    // Fills in valid values for a coach but chooses no outlet and no position. The position isn't
    // needed: the coach test finds 教练 stored without having picked it.
    void fillPerson(QWidget* w) {
        edit(w, "Text1")->setText(QStringLiteral("王五"));
        edit(w, "Text2")->setText(QStringLiteral("110101850101123"));
        edit(w, "Text4")->setText(QStringLiteral("北京"));
        edit(w, "Text5")->setText(QStringLiteral("13800000000"));
        edit(w, "Text7")->setText(QStringLiteral("28"));
        choose(w, "Combo1", QStringLiteral("男"));
        combo(w, "Combo2")->setEditText(QStringLiteral("大专"));
    }
};

// An identity-card number is 15 figures, or 18 whose last may be the check
// letter X (one person in eleven has one): "职员身份证应为数字" once refused
// every such employee.
TEST(IdentityCardNumberTest, FifteenOrEighteenFiguresTheLastOfEighteenMayBeX) {
    // Each pair holds the typed text and the text to be stored, with `nullopt` for a refusal. A
    // small x is accepted but stored as a capital X. The samples with a Y, a blank, a plus sign or
    // a misplaced X are all 18 characters long, so a check of the length alone would let them
    // through.
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"110101850101123", "110101850101123"},
        {"110101199001011234", "110101199001011234"},
        {"11010119900101123X", "11010119900101123X"},
        {"11010119900101123x", "11010119900101123X"},
        {"11010119900101123", std::nullopt},   // 17 figures: an 18 short of its check figure
        {"1101011990010112", std::nullopt},    // 16 figures
        {"11010185010112", std::nullopt},      // 14
        {"1101011990010112345", std::nullopt}, // 19
        {"11010185010112X", std::nullopt},     // 15 with X
        {"1101011990010X1234", std::nullopt},  // X elsewhere
        {"11010119900101123Y", std::nullopt},
        {"11010119900101123 ", std::nullopt},
        {" 11010119900101123", std::nullopt},
        {"110101 19900101123", std::nullopt},
        {"+11010119900101123", std::nullopt},             // a number, not figures
        {"１１０１０１８５０１０１１２３", std::nullopt}, // full-width
        {"", std::nullopt},
    };
    // One comparison covers both the verdict and the stored form. The quotes around the typed text
    // make a leading or trailing blank visible when a case fails.
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(staff::identityCardNumber(typed), stored) << '"' << typed << '"';
}

TEST_F(StaffPeopleTest, StaffAddChecksEachFieldInTurnThenStoresAndRefreshesTheList) {
    main().nodeClick(QStringLiteral("职员信息"));
    ASSERT_EQ(mainList("lstEmployee")->count(), 3) << "the operator admin and two staff";
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmEmployeeAdd"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("添加"));
        EXPECT_EQ(combo(w, "Combo4")->count(), 2) << "the outlets";
        struct Step {
            const char* message;
            const char* box;
            const char* text;
        };
        // The array follows the order in which the window checks its boxes. Each message is the
        // refusal expected before the step's text is typed, and the text then leads to the next
        // refusal. For example, the 16 figures typed at 职员身份证不能为空 cause 职员身份证应为数字, and the
        // 18-character number typed there moves the check on to the address.
        const Step steps[] = {
            {"职员姓名不能为空", "Text1", "O'Neil --"},
            {"职员身份证不能为空", "Text2", "1101011990010112"},
            {"职员身份证应为数字", "Text2", "11010119900101123x"},
            {"职员住址不能为空", "Text4", "北京"},
            {"职员电话不能为空", "Text5", "010-6512"},
            {"电话应为数字", "Text5", "0106512"},
            {"职员年龄不能为空", "Text7", "三十"},
            {"年龄应为数字", "Text7", "30"},
        };
        // Each refusal leaves the focus on the box it is about.
        for (const Step& step : steps) {
            // A real mouse click can take the focus to the button, so finding it on the faulty box
            // afterwards proves that the window moved it there. The tests in this class use the
            // mouse wherever they check the focus next.
            clickWithMouse(w, "Command1");
            EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(step.message)});
            EXPECT_EQ(w->focusWidget(), edit(w, step.box)) << step.message;
            edit(w, step.box)->setText(QString::fromUtf8(step.text));
        }
        clickWithMouse(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("职员性别不能为空")});
        EXPECT_EQ(w->focusWidget(), combo(w, "Combo1"));
        choose(w, "Combo1", QStringLiteral("女"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("职员学历不能为空")});
        combo(w, "Combo2")->setEditText(QStringLiteral("本科"));
        clickWithMouse(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("职员岗位不能为空")});
        EXPECT_EQ(w->focusWidget(), combo(w, "Combo3"));
        choose(w, "Combo3", QStringLiteral("前台"));
        // Still inside the open dialog: the count is the 3 rows from before, although nearly all
        // boxes are valid by now.
        EXPECT_EQ(count("SELECT count(*) FROM employee"), 3) << "nothing written while a check fails";
        // The outlet in Combo4 was never chosen, and the dialog still accepts the record; the
        // change dialog, by contrast, insists on one.
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
    });
    mainToolbar("Toolbar8", "lstEmployee", Button::Add);
    // Only Status and BZ are wrapped in IFNULL, since a bare NULL would turn the whole joined text
    // into NULL. The empty place between the date and the first NULL is Posi, so a missing outlet
    // is stored as empty text and not as NULL.
    EXPECT_EQ(
        scalar("SELECT EmployeeName || '/' || License || '/' || Phone || '/' || Age || '/' || Sex || '/' || "
               "Degreen || '/' || EType || '/' || PyTime || '/' || Posi || '/' || IFNULL(Status, 'NULL') || "
               "'/' || IFNULL(BZ, 'NULL') FROM employee WHERE EmployeeName LIKE 'O%'"),
        "O'Neil --/11010119900101123X/0106512/30/女/本科/前台/2010-05-27 00:00:00//NULL/NULL");
    EXPECT_EQ(mainList("lstEmployee")->count(), 4);
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：4"));
}

TEST_F(StaffPeopleTest, StaffChangeNeedsAHireDateStatusAndOutletAndKeepsWhatTheBoxesShow) {
    // Status is left out on purpose: the dialog has to refuse this record with 状态不能为空 until one is
    // typed.
    exec("INSERT INTO employee (EmployeeName, License, address, Phone, Age, Sex, Degreen, EType, Posi, "
         "PyTime, BZ)"
         " VALUES ('赵六', '310101196905021103', '上海', '139', '40', '男', '硕士', '教练', '分店', "
         "'2009-03-01 00:00:00', "
         "'一组')");
    // The row was written straight to the table, so the list has to be read again before 赵六 can be
    // selected.
    main().refresh(Refresh::EmployeeSerach);
    select(mainList("lstEmployee"), QStringLiteral("赵六"));
    then([this](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("修改"));
        // The outlet is Combo5 here and the status is Combo4, while in the add dialog Combo4 holds
        // the outlets. The same control name can't be carried over from one dialog to the other.
        EXPECT_EQ(combo(w, "Combo5")->currentText(), QStringLiteral("分店"))
            << "the refilled outlet list keeps the stored outlet";
        EXPECT_EQ(combo(w, "Combo5")->count(), 2);
        EXPECT_EQ(combo(w, "Combo3")->currentText(), QStringLiteral("教练"));
        EXPECT_EQ(edit(w, "Text8")->text(), QStringLiteral("2009-3-1"));
        // Month 13 and day 45 don't exist, so this has the shape of a date but has to be refused,
        // with a different message from the one for an empty box.
        edit(w, "Text8")->setText(QStringLiteral("2009-13-45"));
        clickWithMouse(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("职员聘用时间格式不正确")});
        EXPECT_EQ(w->focusWidget(), edit(w, "Text8"));
        edit(w, "Text8")->clear();
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("职员聘用时间不能为空")});
        // Slashes are accepted as well as dashes. The typed 2009/4/1 is stored as 2009-04-01
        // 00:00:00, in the same padded form as the other dates in the column.
        edit(w, "Text8")->setText(QStringLiteral("2009/4/1"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("状态不能为空")});
        combo(w, "Combo4")->setEditText(QStringLiteral("待命"));
        combo(w, "Combo5")->setEditText(QStringLiteral(""));
        clickWithMouse(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("位置不能为空")});
        EXPECT_EQ(w->focusWidget(), combo(w, "Combo5"));
        choose(w, "Combo5", QStringLiteral("总店"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
    });
    mainToolbar("Toolbar8", "lstEmployee", Button::Modify);
    // BZ was set to 一组 by the insert and has no part in the dialog steps above, so it must come
    // through the save untouched.
    EXPECT_EQ(
        scalar(
            "SELECT Status || '/' || Posi || '/' || PyTime || '/' || BZ FROM employee WHERE EmployeeName = "
            "'赵六'"),
        "待命/总店/2009-04-01 00:00:00/一组")
        << "a coach changed as staff keeps its work group";
}

TEST_F(StaffPeopleTest, ChangeAndDeleteFollowTheirRightsAndTheDoubleClickChangesOrShows) {
    exec("INSERT INTO employee (EmployeeName, License, address, Phone, Age, Sex, Degreen, EType, Posi, "
         "PyTime, Status) VALUES ('赵六', '310101196905021103', '上海', '139', '40', '男', '硕士', '前台', "
         "'分店', "
         "'2009-03-01 00:00:00', '待命')");
    main().refresh(Refresh::EmployeeSerach);
    ReportList* staff = mainList("lstEmployee");
    // These two keys are the 修改 and 删除 buttons; they are checked as enabled here so that finding
    // them disabled later can be put down to the missing rights.
    EXPECT_TRUE(main().controlEnabled(QStringLiteral("Toolbar8#3")));
    EXPECT_TRUE(main().controlEnabled(QStringLiteral("Toolbar8#6")));

    // 查看 shows the record and saves nothing.
    select(staff, QStringLiteral("张三"));
    // Viewing uses the same form as changing. Only the title and the disabled Command1 tell the
    // two apart, so both are checked.
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmEmployeeModify"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("查看"));
        EXPECT_EQ(edit(w, "Text1")->text(), QStringLiteral("张三"));
        EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled());
        press(w, "Command2");
    });
    mainToolbar("Toolbar8", "lstEmployee", Button::View);

    // With the right to change staff the double-click opens the change, whose
    // 确定 saves and refills the list.
    const int row = column(staff, 0).indexOf(QStringLiteral("赵六"));
    then([this](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("修改"));
        EXPECT_EQ(combo(w, "Combo4")->currentText(), QStringLiteral("待命"));
        combo(w, "Combo4")->setEditText(QStringLiteral("休息"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
    });
    doubleClick(staff, row);
    EXPECT_EQ(scalar("SELECT Status FROM employee WHERE EmployeeName = '赵六'"), "休息");
    // The row is looked up again by name because saving refilled the list, and the earlier index
    // need not hold any more.
    EXPECT_EQ(staff->text(column(staff, 0).indexOf(QStringLiteral("赵六")), 11), QStringLiteral("休息"));

    // Without the rights (ids 9 and 11) 修改 and 删除 are disabled and take no
    // click, and the double-click only shows the record.
    openMain({9, 11});
    // Forgets the dialogs opened so far, so that the empty list below speaks only for the two
    // disabled buttons, and the last check for the one double-click.
    opened().clear();
    main().refresh(Refresh::EmployeeSerach);
    // Fetched anew after `openMain`; the pointer taken from the earlier main window must not be
    // used from here on.
    staff = mainList("lstEmployee");
    EXPECT_FALSE(main().controlEnabled(QStringLiteral("Toolbar8#3")));
    EXPECT_FALSE(main().controlEnabled(QStringLiteral("Toolbar8#6")));
    select(staff, QStringLiteral("张三"));
    mainToolbar("Toolbar8", "lstEmployee", Button::Modify);
    mainToolbar("Toolbar8", "lstEmployee", Button::Delete);
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_TRUE(boxes().empty());
    // Checked in the table too: no box and no dialog would also be what a silent delete looks
    // like.
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE EmployeeName = '张三'"), 1);
    then([this](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("查看"));
        EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled());
        press(w, "Command2");
    });
    doubleClick(staff, column(staff, 0).indexOf(QStringLiteral("张三")));
    EXPECT_EQ(opened(), QStringList{QStringLiteral("frmEmployeeModify")});
}

TEST_F(StaffPeopleTest, DeleteAsksFirstAndLeavesOperatorsToThoseWhoMayEditOperators) {
    main().refresh(Refresh::EmployeeSerach);
    ReportList* staff = mainList("lstEmployee");
    // Without a selected row, delete has to stop at the message 内容为空 and not ask for confirmation.
    staff->clearSelection();
    mainToolbar("Toolbar8", "lstEmployee", Button::Delete);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("内容为空")});

    select(staff, QStringLiteral("张三"));
    // The answer is set before the click because the question appears during it. With No the row
    // must stay, and the same click with Yes then removes it, taking the list from 3 to 2.
    answer(QMessageBox::No);
    mainToolbar("Toolbar8", "lstEmployee", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE EmployeeName = '张三'"), 1);
    answer(QMessageBox::Yes);
    mainToolbar("Toolbar8", "lstEmployee", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE EmployeeName = '张三'"), 0);
    EXPECT_EQ(staff->count(), 2);

    openMain({42}); // may not edit operators
    main().refresh(Refresh::EmployeeSerach);
    select(mainList("lstEmployee"), QStringLiteral("admin"));
    answer(QMessageBox::Yes);
    mainToolbar("Toolbar8", "lstEmployee", Button::Delete);
    // The order matters: the question comes first, and the right to delete an operator is tested
    // only after Yes. The row must therefore survive a confirmed delete.
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("您是否确定要删除该项记录"),
                                       QStringLiteral("该职员是系统操作员，您没有删除操作员的权限")}));
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE UserN = 'admin'"), 1);

    // Reopened without an argument, the main window takes no right away, and the same confirmed
    // delete now removes admin.
    openMain();
    main().refresh(Refresh::EmployeeSerach);
    select(mainList("lstEmployee"), QStringLiteral("admin"));
    answer(QMessageBox::Yes);
    mainToolbar("Toolbar8", "lstEmployee", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE UserN = 'admin'"), 0);
}

TEST_F(StaffPeopleTest, ACoachIsAddedInTheEmptyGroupChangedWithItAndShownWithIt) {
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmEmployeeAdd1"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("姓名不能为空")});
        fillPerson(w);
        // The age is spelt out in characters, so it is not empty but still has to fail as a
        // number.
        edit(w, "Text7")->setText(QStringLiteral("二十八"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("年龄应为数字")});
        edit(w, "Text7")->setText(QStringLiteral("28"));
        // In this add dialog Combo4 is the outlet, as Posi shows below; in the coach's change
        // dialog it is the status and Combo5 the outlet.
        choose(w, "Combo4", QStringLiteral("总店"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
    });
    mainToolbar("Toolbar40", "lstWXG", Button::Add);
    // `typeof` tells empty text from NULL. A new coach gets a text value in BZ, unlike a new staff
    // member, whose BZ stays NULL.
    EXPECT_EQ(
        scalar("SELECT EType || '/' || Posi || '/' || typeof(BZ) FROM employee WHERE EmployeeName = '王五'"),
        "教练/总店/text");
    ReportList* coaches = mainList("lstWXG");
    ASSERT_EQ(coaches->count(), 1);
    EXPECT_EQ(coaches->text(0, 4), QStringLiteral("110101850101123"))
        << "the identity-card number under 身份证号";

    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmEmployeeModify1"));
        // No hire date was typed when the coach was added, so this is the test's current day,
        // filled in by the add.
        EXPECT_EQ(edit(w, "Text8")->text(), QStringLiteral("2010-5-27"));
        edit(w, "Text8")->clear();
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("职员聘用时间不能为空")})
            << "the staff windows' words";
        edit(w, "Text8")->setText(QStringLiteral("2008-1-1"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("状态不能为空")});
        combo(w, "Combo4")->setEditText(QStringLiteral("休息"));
        combo(w, "Combo5")->setEditText(QStringLiteral("分店"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
    });
    mainToolbar("Toolbar40", "lstWXG", Button::Modify);
    // BZ must still be text after the change: a coach without a group keeps the empty one and
    // doesn't fall back to NULL.
    EXPECT_EQ(scalar("SELECT Status || '/' || Posi || '/' || typeof(BZ) || '/' || EType FROM employee WHERE "
                     "EmployeeName = '王五'"),
              "休息/分店/text/教练");
    EXPECT_EQ(coaches->text(0, 10), QStringLiteral("休息"));

    // Sets the group directly in the table, and the test asks for no refresh before the view, so
    // the dialog has to show what the table holds now.
    exec("UPDATE employee SET BZ = '一组' WHERE EmployeeName = '王五'");
    then([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmEmployeeShow1"));
        EXPECT_EQ(edit(w, "Text9")->text(), QStringLiteral("一组"));
        EXPECT_EQ(edit(w, "Text10")->text(), QStringLiteral("休息"));
        EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled()) << "打印 prints nothing";
        press(w, "Command2");
    });
    mainToolbar("Toolbar40", "lstWXG", Button::View);

    // 删除 asks first, like the staff list's.
    select(coaches, QStringLiteral("王五"));
    answer(QMessageBox::No);
    mainToolbar("Toolbar40", "lstWXG", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE EmployeeName = '王五'"), 1);
    // The same click is repeated with Yes to show that the row was kept above because of the
    // answer, and not because delete had failed.
    answer(QMessageBox::Yes);
    mainToolbar("Toolbar40", "lstWXG", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE EmployeeName = '王五'"), 0);
    EXPECT_EQ(coaches->count(), 0);
}

TEST_F(StaffPeopleTest, TheStaffExportHeadsTheIdentityCardColumnByItsMeaning) {
    // Gives 张三 a known phone number, age and hire date, one for each kind of cell checked below:
    // text, number and date.
    exec("UPDATE employee SET Phone = '13812345678', Age = '28', PyTime = '2010-05-27 00:00:00' "
         "WHERE EmployeeName = '张三'");
    main().refresh(Refresh::EmployeeSerach);
    const QString path = tempPath(QStringLiteral("staff.xlsx"));
    // Sets the target path in advance, because the export asks for it during the click.
    saveAs(path);
    mainToolbar("Toolbar8", "lstEmployee", Button::Export);
    // An xlsx file is a zip archive. Shared texts are kept in this part and the cells refer to
    // them by index, so headings and names are looked for here, and numbers in the sheet part.
    const std::string strings = readZipEntry(path.toStdString(), "xl/sharedStrings.xml");
    EXPECT_NE(strings.find("身份证号"), std::string::npos);
    EXPECT_NE(strings.find("驾驶证号"), std::string::npos);
    EXPECT_EQ(strings.find("档案号"), std::string::npos);
    EXPECT_NE(strings.find("张三"), std::string::npos);
    // A phone number stays text (never 1.38E+10), the age is a number and
    // the date of hire a date cell.
    const std::string sheet = readZipEntry(path.toStdString(), "xl/worksheets/sheet1.xml");
    EXPECT_NE(strings.find("13812345678"), std::string::npos);
    // An 11-figure number as a cell's own value would mean that the phone was written as a number;
    // it may appear only among the shared texts.
    EXPECT_EQ(sheet.find("<v>13812345678</v>"), std::string::npos);
    EXPECT_NE(sheet.find("<v>28</v>"), std::string::npos) << sheet;
    // A date cell holds a day count plus a style that displays it as a date. 2010-01-01 is day
    // 40179, and 2010-05-27 comes 146 days later, which gives 40325.
    EXPECT_NE(sheet.find(" s=\"1\"><v>40325</v>"), std::string::npos) << sheet;
}

TEST_F(StaffPeopleTest, PositionsAreAddedByNameAndDeletedByName) {
    PositionsWindow window;
    then([](QWidget* w) {
        // The cast gives null for any other kind of dialog. The ASSERT then leaves only this
        // lambda, before the null pointer is used.
        auto* input = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->labelText(), QStringLiteral("请输入岗位名称："));
        input->setTextValue(QStringLiteral("保洁'--"));
        input->accept();
    });
    press(&window, "Command3");
    QComboBox* names = combo(&window, "Combo1");
    // The two positions from the start plus the new one. This same combo box is checked until the
    // end, so the window has to refill it in place.
    EXPECT_EQ(names->count(), 3);
    EXPECT_EQ(names->currentText(), QStringLiteral(""));
    // Inside an SQL string a doubled quote stands for one, so this looks for 保洁'-- exactly as it
    // was typed.
    EXPECT_EQ(count("SELECT count(*) FROM gw WHERE mc = '保洁''--'"), 1);

    then([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    press(&window, "Command3");
    EXPECT_EQ(count("SELECT count(*) FROM gw"), 3) << "a cancelled name adds nothing";

    // Relies on the box being empty after the add, as checked above; with no name, delete only
    // shows a message.
    press(&window, "Command4");
    // `boxes` is read here instead of `boxTexts` because the icon is checked as well as the text.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("请选择岗位名称"));
    EXPECT_EQ(boxes()[0].icon, QMessageBox::NoIcon);
    names->setEditText(QStringLiteral("前台"));
    press(&window, "Command4");
    EXPECT_TRUE(boxTexts().isEmpty()) << "deleted at once";
    EXPECT_EQ(count("SELECT count(*) FROM gw WHERE mc = '前台'"), 0);
    // The three names less 前台 leave two, so the deleted name is gone from the box as well as from
    // the table.
    EXPECT_EQ(names->count(), 2);
}

} // namespace
} // namespace tavik::test
