#include "GoodsFixture.h"

namespace tavik::test {
namespace {

class GoodsNavigationTest : public GoodsTest {};

TEST_F(GoodsNavigationTest, TheNodesFillTheAreasListsAndTheMenuItemsOpenItsWindows) {
    // The nodes fill their lists; the menu items open the entry windows and the editors.
    main().nodeClick(QStringLiteral("仓库"));
    EXPECT_EQ(mainList("lstCK")->count(), 2);
    EXPECT_EQ(main().statusText(6), QStringLiteral("总数：2"));
    main().nodeClick(QStringLiteral("供应商信息"));
    EXPECT_EQ(mainList("lstDealer")->count(), 1);
    for (const char* control : {"mnuCG(1)", "mnuCG(2)", "mnuYWSZ(6)", "mnuJC(5)", "mnuJC(6)"}) {
        whenOpen([](QWidget* w) { static_cast<ui::Dialog*>(w)->reject(); });
        main().runControl(QString::fromUtf8(control));
    }
    EXPECT_EQ(opened(),
              (QStringList{QStringLiteral("frmCGAdd"), QStringLiteral("frmTHAdd"), QStringLiteral("frmZone"),
                           QStringLiteral("frmCPSZ"), QStringLiteral("frmJXSZ")}));
}

} // namespace
} // namespace tavik::test
