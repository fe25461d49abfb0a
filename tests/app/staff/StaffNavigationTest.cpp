/*
 * Clicks every navigation entry listed here and checks that it opens the expected window and puts
 * its own name in the status bar, then checks that the area's refreshers and toolbar handlers can
 * be found in the registry.
 */
#include "StaffFixture.h"

namespace tavik::test {
namespace {

using namespace tavik::ui;

class StaffNavigationTest : public StaffWindowsTest {};

TEST_F(StaffNavigationTest, EveryEntryOfTheAreaOpensItsWindow) {
    const std::pair<const char*, const char*> entries[] = {
        {"私教课时购买", "frmSJGM"},
        {"私教消费", "frmSJXF"},
        {"私教购买记录查询", "frmSJGMJL"},
        {"私教消费记录查询", "frmSJXFJL"},
        {"私教预约", "frmSJYY"},
        {"课程相关设置", "frmKCSZ"},
        {"班次设置", "frmBCSZ"},
        {"排班", "frmPB"},
        {"请假与调班", "frmQJTB"},
        {"岗位设置", "frmGW"},
        {"课程预约", "frmYY"},
    };
    for (const auto& [node, window] : entries) {
        // The handler must be queued anew on every round, since it serves one modal window.
        // Rejecting the dialog lets nodeClick() return.
        then([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        // Emptied each time, so the comparison also fails if an entry opens a second window.
        opened().clear();
        main().nodeClick(QString::fromUtf8(node));
        EXPECT_EQ(opened(), QStringList{QString::fromUtf8(window)}) << node;
        EXPECT_EQ(main().statusText(ui::StatusPanel::Place), QString::fromUtf8(node)) << node;
    }
    then([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    opened().clear();
    main().runControl(QStringLiteral("mnuJS"));
    EXPECT_EQ(opened(), QStringList{QStringLiteral("frmJSZSJH")});

    // These are looked up by key at run time, so a missing registration would otherwise show only
    // when used.
    for (Refresh refresher :
         {Refresh::EmployeeSerach, Refresh::WXGSerach, Refresh::ShowCQ, Refresh::ShowPK, Refresh::XLXMShow})
        EXPECT_NE(findRefresher(refresher), nullptr) << refresherName(refresher).toStdString();
    for (const char* toolbar : {"Toolbar8", "Toolbar40", "Toolbar19", "Toolbar21"})
        EXPECT_NE(findToolbarHandler(QString::fromUtf8(toolbar)), nullptr) << toolbar;
}

} // namespace
} // namespace tavik::test
