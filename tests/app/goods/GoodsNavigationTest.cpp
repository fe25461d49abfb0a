/*
 * Checks that the main window leads to the right goods windows from its navigation nodes, menu
 * controls and list toolbars. The windows that open are rejected at once, so the tests read only
 * the list counts, the boxes raised and the names gathered in opened(). That list grows in opening
 * order, so expectations must follow the order of the clicks, and it is cleared before each new
 * kind of document.
 */
#include "GoodsFixture.h"

namespace tavik::test {
namespace {

class GoodsNavigationTest : public GoodsTest {};

TEST_F(GoodsNavigationTest, TheNodesFillTheAreasListsAndTheMenuItemsOpenItsWindows) {
    // The nodes fill their lists; the menu items open the entry windows and the editors.
    main().nodeClick(QStringLiteral("仓库"));
    // The two warehouses the fixture stores.
    EXPECT_EQ(mainList("lstCK")->count(), 2);
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：2"));
    main().nodeClick(QStringLiteral("供应商信息"));
    EXPECT_EQ(mainList("lstDealer")->count(), 1);
    for (const char* control : {"mnuCG(1)", "mnuCG(2)", "mnuYWSZ(6)", "mnuJC(5)", "mnuJC(6)"}) {
        // Set anew for each control, because the handler is for the next window only; the reject
        // ends that window so the loop can go on.
        whenOpen([](QWidget* w) { static_cast<ui::Dialog*>(w)->reject(); });
        main().runControl(QString::fromUtf8(control));
    }
    EXPECT_EQ(opened(),
              (QStringList{QStringLiteral("frmCGAdd"), QStringLiteral("frmTHAdd"), QStringLiteral("frmZone"),
                           QStringLiteral("frmCPSZ"), QStringLiteral("frmJXSZ")}));
}

// The purchase-order, purchase-return and retail-return lists share one
// toolbar: each button opens the window of its own list's kind, and the
// buttons that need a document do nothing (or say "内容为空") without one.
TEST_F(GoodsNavigationTest, EachDocumentListsButtonsOpenTheWindowsOfItsKind) {
    struct Case {
        const char *node, *toolbar, *list, *document;
        QStringList opened; // by 新增, 查询, 查看, 修改, 审核 and 撤销
    };
    const Case cases[] = {
        {"采购订单信息",
         "Toolbar27",
         "lstCGDD",
         "INSERT INTO cgdd (BH, Status) VALUES ('CG1', '未审核')",
         {QStringLiteral("frmCGAdd"), QStringLiteral("frmCGSe"), QStringLiteral("frmCGShow"),
          QStringLiteral("frmCGUpdate"), QStringLiteral("frmCGSH"), QStringLiteral("frmCGSH")}},
        {"退货单信息",
         "Toolbar28",
         "LstTH",
         "INSERT INTO cgth (BH, Status) VALUES ('TH1', '未审核')",
         {QStringLiteral("frmTHAdd"), QStringLiteral("frmTHSe"), QStringLiteral("frmTHUpdate"),
          QStringLiteral("frmTHUpdate"), QStringLiteral("frmTHSH"), QStringLiteral("frmTHSH")}},
        {"零售退货单信息",
         "Toolbar32",
         "lstLSTH",
         "INSERT INTO lsthd (BH, Status) VALUES ('LS1', '未审核')",
         {QStringLiteral("frmLSTHAdd"), QStringLiteral("frmLSTHSe"), QStringLiteral("frmLSTHShow"),
          QStringLiteral("frmLSTHShow"), QStringLiteral("frmLSTHSH"), QStringLiteral("frmLSTHSH")}},
    };
    using enum ui::Button;
    // Same order as the names in Case::opened, one window to a button.
    const ui::Button buttons[] = {Add, Search, View, Modify, Audit, UndoAudit};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolbar);
        main().nodeClick(QString::fromUtf8(c.node));
        ASSERT_EQ(mainList(c.list)->count(), 0);
        opened().clear();
        // Add and Search are left out as they need no document, and Delete is tried apart because
        // it answers with a box.
        for (ui::Button button : {View, Modify, Audit, UndoAudit})
            toolbar(c.toolbar, c.list, button);
        EXPECT_TRUE(opened().isEmpty()) << opened().join(u' ').toStdString();
        toolbar(c.toolbar, c.list, Delete);
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("内容为空")});

        exec(c.document);
        // The row was written by SQL behind the window's back, so the list is refilled by its own
        // refresher before the buttons can find a document.
        main().refresh(main().frameOfList(QString::fromUtf8(c.list))->spec().refresher);
        ASSERT_EQ(mainList(c.list)->count(), 1);
        for (ui::Button button : buttons) {
            whenOpen([](QWidget* w) { static_cast<ui::Dialog*>(w)->reject(); });
            toolbar(c.toolbar, c.list, button);
        }
        EXPECT_EQ(opened(), c.opened);
    }
}

} // namespace
} // namespace tavik::test
