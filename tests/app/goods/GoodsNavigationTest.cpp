#include "GoodsFixture.h"

namespace tavik::test {
namespace {

class GoodsNavigationTest : public GoodsTest {};

TEST_F(GoodsNavigationTest, EveryListToolbarAndWindowOfTheAreaIsReached) {
    for (const char* method :
         {"ShowCGDD", "ShowCGTH", "ShowLSTHD", "ShowLSDD", "DealerShow", "RShopShow", "ShowCK"})
        EXPECT_NE(ui::findRefresher(QString::fromUtf8(method)), nullptr) << method;
    for (const char* toolbarName :
         {"Toolbar27", "Toolbar28", "Toolbar32", "Toolbar33", "Toolbar9(3)", "Toolbar7(0)", "Toolbar26"})
        EXPECT_NE(ui::findToolbarHandler(QString::fromUtf8(toolbarName)), nullptr) << toolbarName;
    for (const char* window : {"frmCGAdd", "frmTHAdd", "frmCPSZ", "frmJXSZ", "frmZone", "frmRShopModify"})
        EXPECT_NE(ui::findWindow(QString::fromUtf8(window)), nullptr) << window;

    // The nodes fill their lists; the menu items open the entry windows and the editors.
    main().nodeClick(QStringLiteral("仓库"));
    EXPECT_EQ(mainList("lstCK")->count(), 2);
    EXPECT_EQ(main().statusText(6), "总数：2");
    main().nodeClick(QStringLiteral("供应商信息"));
    EXPECT_EQ(mainList("lstDealer")->count(), 1);
    for (const char* control : {"mnuCG(1)", "mnuCG(2)", "mnuYWSZ(6)", "mnuJC(5)", "mnuJC(6)"}) {
        whenOpen([](QWidget* w) { static_cast<ui::Dialog*>(w)->reject(); });
        main().runControl(QString::fromUtf8(control));
    }
    EXPECT_EQ(opened(), (QStringList{"frmCGAdd", "frmTHAdd", "frmZone", "frmCPSZ", "frmJXSZ"}));
}

} // namespace
} // namespace tavik::test
