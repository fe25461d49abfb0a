// The main window reaches every front-desk list, button and window.

#include "FrontDeskFixture.h"

namespace tavik::test {

using FrontDeskNavigationTest = FrontDeskUiTest;

// EXPECT, not ASSERT, is used for every lookup, so one run reports all the missing names. The name
// is streamed into the message because a bare null pointer would not tell which loop entry failed.
TEST_F(FrontDeskNavigationTest, EveryListToolbarAndWindowOfTheFrontDeskIsRegistered) {
    using enum ui::Refresh;
    for (ui::Refresh refresher : {SPShow, CWShow, ShowFW, ShowHYHD, ShowCustomerTs})
        EXPECT_NE(ui::findRefresher(refresher), nullptr) << ui::refresherName(refresher).toStdString();
    for (const char* toolbar : {"Toolbar15", "Toolbar18", "Toolbar39", "Toolbar6", "Toolbar10"})
        EXPECT_NE(ui::findToolbarHandler(QString::fromUtf8(toolbar)), nullptr) << toolbar;
    for (const char* window : {"frmJC", "frmSKSP", "frmJSJL", "frmCwgJG", "frmCWGZY", "frmCWGTH", "frmCWGTX",
                               "frmCWGZYMX", "frmFWAdd", "frmFWNRUpdate", "frmHYHDShow", "frmTSShow"})
        EXPECT_NE(ui::findWindow(QString::fromUtf8(window)), nullptr) << window;
}

TEST_F(FrontDeskNavigationTest, MenusAndTheMainToolbarOpenTheirWindows) {
    // Several controls may lead to one window: mnuPGD and Toolbar1#3 both open frmJC. A suffix as
    // in mnuJC(4) or Toolbar1#3 is part of the text handed to runControl.
    const std::vector<std::pair<const char*, const char*>> entries = {
        {"mnuPGD", "frmJC"},        {"Toolbar1#3", "frmJC"},    {"mnuWG", "frmJSJL"},
        {"mnuYWGN(8)", "frmSKSP"},  {"Toolbar1#2", "frmSKSP"},  {"mnuJC(4)", "frmCwgJG"},
        {"mnuLS(1)", "frmCWGZY"},   {"mnuLS(2)", "frmCWGTH"},   {"mnuLS(3)", "frmCWGTX"},
        {"mnuLS(4)", "frmCWGZYMX"}, {"mnuYWSZ(4)", "frmFWAdd"},
    };
    for (const auto& [control, window] : entries) {
        main().runControl(QString::fromUtf8(control));
        // last() must not be called on an empty list, so a control that opens nothing ends the
        // test here.
        ASSERT_FALSE(opened().isEmpty()) << control;
        EXPECT_EQ(opened().last(), QString::fromUtf8(window)) << control;
    }
    // The loop ends on frmFWAdd, so frmJC cannot be left over from it, nor can frmCwgJG from this
    // click.
    main().nodeClick(QStringLiteral("刷卡进场"));
    EXPECT_EQ(opened().last(), QStringLiteral("frmJC"));
    main().nodeClick(QStringLiteral("储物柜价格设置"));
    EXPECT_EQ(opened().last(), QStringLiteral("frmCwgJG"));
}

} // namespace tavik::test
