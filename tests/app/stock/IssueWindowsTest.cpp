// Stock issues through their windows: entry with the source lookup, audit
// and undo for a purchase return and a retail order with current stock
// checked after each step, the modify window and the list's refusals.

#include "StockFixture.h"

namespace tavik::test {
namespace {

using namespace tavik::ui;
using namespace tavik::ui::stock;

// Sets up known stock so that each audit and undo can be checked by subtraction: ten treadmills
// worth 1000 and twenty dumbbells worth 400, both in 主仓. Tests create a source document, enter an
// issue for it, then audit and undo it from the main list, watching the stock and the status of
// the source.
class IssueWindowsTest : public StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        // Stock to issue from: ten treadmills and twenty dumbbells in the main warehouse.
        holdTreadmills();
        // Twenty at a purchase price of 20 make the 400, and the selling price is 30. The two
        // prices differ, so an amount from a retail order is not the stock value.
        eTavecDBCall().AddDQKC(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model, "20", "20",
                               "400", "主仓", "P-2", "5", "100", "30");
    }
    // Command3 opens the lookup, so its handler is registered first. `list` names the tab's list,
    // which must hold exactly one source, the one with `number`.
    void pickSource(QWidget* window, const char* list, const QString& number) {
        whenOpen([=, this](QWidget* w) {
            auto* sources = child<ReportList>(w, list);
            ASSERT_EQ(sources->count(), 1);
            EXPECT_EQ(sources->text(0, 0), number);
            // A single click only shows the source's lines inside the lookup. The double-click
            // after it takes the source over into the note.
            click(sources, 0);
            EXPECT_EQ(child<ReportList>(w, "lstCGNR")->count(), 1);
            doubleClick(sources, 0);
            static_cast<QDialog*>(w)->reject();
        });
        press(window, "Command3");
    }
    // As with the toolbar, the window's button depends on the action: Command4 audits and Command1
    // undoes.
    void audit(ui::Button which, const char* button) {
        auditFromList("Toolbar31", "lstCKD", which, "frmCKDSH", button);
    }
};

TEST_F(IssueWindowsTest, AnIssueForAPurchaseReturnIsEnteredAuditedAndUndone) {
    purchaseReturn("CGTHD1", {{treadmill, "3", "100", "300"}});
    // The order is placed in 分仓 and the return in 主仓, so a pick that failed to replace the
    // warehouse would be noticed.
    retailOrder("LSD1", {{dumbbell, "4", "30", "120"}}, "分仓");
    NoteWindow add(&main(), Document::Issue);
    EXPECT_EQ(textOf(&add, "Text1"), QStringLiteral("CKD201052753"));
    EXPECT_EQ(child<QComboBox>(&add, "Combo2")->currentText(), QStringLiteral("退货出库"));

    // A pick from the retail tab sets the retail type, its number, warehouse and lines ...
    pickSource(&add, "lstLSTH", QStringLiteral("LSD1"));
    EXPECT_EQ(child<QComboBox>(&add, "Combo2")->currentText(), QStringLiteral("零售出库"));
    EXPECT_EQ(textOf(&add, "Text3"), QStringLiteral("分仓"));
    EXPECT_EQ(child<ReportList>(&add, "lstCGNR")->text(0, 1), QStringLiteral("哑铃"));
    // ... and one from the first tab replaces it all.
    pickSource(&add, "lstCGDD", QStringLiteral("CGTHD1"));
    EXPECT_EQ(textOf(&add, "Text2"), QStringLiteral("CGTHD1"));
    EXPECT_EQ(child<QComboBox>(&add, "Combo2")->currentText(), QStringLiteral("退货出库"));
    EXPECT_EQ(textOf(&add, "Text3"), QStringLiteral("主仓"));
    ASSERT_EQ(child<ReportList>(&add, "lstCGNR")->count(), 1);
    EXPECT_EQ(child<ReportList>(&add, "lstCGNR")->text(0, 1), QStringLiteral("跑步机"));
    // The total is that of the return, 3 * 100 = 300, with nothing left over from the order's 120.
    EXPECT_EQ(labelOf(&add, "Label5"), QStringLiteral("300"));

    pick(&add, "Combo1", QStringLiteral("李四"));
    press(&add, "Command1");
    EXPECT_TRUE(boxes().empty()) << boxTexts().join(u'|').toStdString();
    EXPECT_FALSE(child<QPushButton>(&add, "Command1")->isEnabled());
    ASSERT_EQ(mainList("lstCKD")->count(), 1);

    audit(Button::Audit, "Command4");
    // 10 - 3 = 7 pieces remain, worth 1000 - 300 = 700.
    EXPECT_EQ(quantity(treadmill, "主仓"), "7.0");
    EXPECT_EQ(value(treadmill, "主仓"), "700.0");
    // The audit adds a stock row of its own instead of changing the old one, so the row with the
    // highest id is the one it booked.
    EXPECT_EQ(
        scalar("SELECT bh || '/' || djj || '/' || xsjg || '/' || JHJ FROM dqkc ORDER BY dqKCID DESC LIMIT 1"),
        "P-1/2.0/1800.0/100.0")
        << "the product's code, alert lines and price travel into the new row; the unit price stays positive";
    EXPECT_EQ(status("cgth", "CGTHD1"), "已完成");
    EXPECT_EQ(mainList("lstCKD")->text(0, 4), QStringLiteral("已审核"));

    audit(Button::UndoAudit, "Command1");
    EXPECT_EQ(quantity(treadmill, "主仓"), "10.0");
    EXPECT_EQ(value(treadmill, "主仓"), "1000.0");
    // The undo takes the source back one step, to audited and ready to be issued again, while the
    // issue itself becomes unaudited.
    EXPECT_EQ(status("cgth", "CGTHD1"), "已审核");
    EXPECT_EQ(status("ckd", "CKD201052753"), "未审核");
}

TEST_F(IssueWindowsTest, AnIssueForARetailOrderTakesTheGoodsOutOfTheOrdersWarehouse) {
    retailOrder("LSD1", {{dumbbell, "4", "30", "120"}});
    NoteWindow add(&main(), Document::Issue);
    // A new issue starts as 退货出库, so the type is changed before the order's number is typed.
    type(&add, "Combo2", QStringLiteral("零售出库"));
    set(&add, "Text2", QStringLiteral("LSD1")); // typed: warehouse and lines follow the number
    EXPECT_EQ(textOf(&add, "Text3"), QStringLiteral("主仓"));
    EXPECT_EQ(child<ReportList>(&add, "lstCGNR")->count(), 1);
    pick(&add, "Combo1", QStringLiteral("张三"));
    press(&add, "Command1");

    audit(Button::Audit, "Command4");
    // 20 - 4 = 16. The undo must then bring back the full 400 as well as the 20 pieces.
    EXPECT_EQ(quantity(dumbbell, "主仓"), "16.0");
    EXPECT_EQ(status("lsdd", "LSD1"), "已完成");
    audit(Button::UndoAudit, "Command1");
    EXPECT_EQ(quantity(dumbbell, "主仓"), "20.0");
    EXPECT_EQ(value(dumbbell, "主仓"), "400.0");
    EXPECT_EQ(status("lsdd", "LSD1"), "已审核");
}

TEST_F(IssueWindowsTest, WithoutARowTheListAnswersAndTheModifyWindowChangesTheSource) {
    // The list is still empty, so each of the three buttons answers with a box and opens no
    // window.
    toolbar("Toolbar31", "lstCKD", Button::Modify);
    toolbar("Toolbar31", "lstCKD", Button::Audit);
    toolbar("Toolbar31", "lstCKD", Button::UndoAudit);
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("无信息记录"), QStringLiteral("无信息记录"),
                                       QStringLiteral("无信息记录")}));
    EXPECT_TRUE(opened().isEmpty());

    purchaseReturn("CGTHD1", {{treadmill, "3", "100", "300"}});
    retailOrder("LSD1", {{dumbbell, "4", "30", "120"}}, "分仓");
    // The issue is stored directly with the purchase return as its source, and the refresh puts it
    // into the list.
    eTavecDBCall().AddCKD("CKD1", "CGTHD1", "2010-5-20", "张三", "", "退货出库", "主仓");
    main().refresh(Refresh::CKDShow);
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmCKDUpdate"));
        EXPECT_EQ(child<ReportList>(w, "lstCGNR")->text(0, 1), QStringLiteral("跑步机"));
        type(w, "Combo2", QStringLiteral("零售出库"));
        set(w, "Text2", QStringLiteral("LSD1"));
        // Changing the type and the number replaces the lines shown with those of the retail
        // order.
        EXPECT_EQ(child<ReportList>(w, "lstCGNR")->text(0, 1), QStringLiteral("哑铃"));
        // The order belongs to 分仓, yet the issue keeps 主仓. In the window for a new issue a typed
        // number does fill in the warehouse.
        EXPECT_EQ(textOf(w, "Text3"), QStringLiteral("主仓")) << "typing keeps the stored warehouse";
        press(w, "Command1");
    });
    toolbar("Toolbar31", "lstCKD", Button::Modify);
    EXPECT_EQ(scalar("SELECT ddbh || '/' || lx || '/' || ck FROM ckd"), "LSD1/零售出库/主仓");
}

TEST_F(IssueWindowsTest, TheExportWritesTheListedIssues) {
    eTavecDBCall().AddCKD("CKD1", "CGTHD1", "2010-5-20", "张三", "", "退货出库", "主仓");
    main().refresh(Refresh::CKDShow);
    const QString path = tempPath(QStringLiteral("issues.xlsx"));
    // The file name is set before the export, which asks for it while it runs.
    saveAs(path);
    toolbar("Toolbar31", "lstCKD", Button::Export);
    // An xlsx file is a zip archive whose cell texts are kept in this shared part, so titles and
    // values can both be looked for here. The check covers their presence, not their cells.
    const std::string sheet = readZipEntry(path.toStdString(), "xl/sharedStrings.xml");
    for (const char* title : {"出库单编号", "单据编号", "出库类型", "CKD1", "CGTHD1"})
        EXPECT_NE(sheet.find(title), std::string::npos) << title;
}

} // namespace
} // namespace tavik::test
