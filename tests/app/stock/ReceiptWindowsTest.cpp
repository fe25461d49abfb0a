// Stock receipts through their windows: entry with the source lookup, the
// list, audit and undo with current stock checked after each step, modify,
// delete and the checks of the entry window.

#include "StockFixture.h"

#include <QDateEdit>

namespace tavik::test {
namespace {

using namespace tavik::ui;
using namespace tavik::ui::stock;

// The receipt's number, type, source, warehouse, handler and status are checked in the table rkd,
// while stock is read from the ledger or from the list built on it. Each audit must move three
// things together: the receipt's status, its source's status and the stock.
class ReceiptWindowsTest : public StockWindowTest {
protected:
    // Picks a source in the lookup that "查找" opens: the row of `list` that
    // reads `number`, clicked then double-clicked; then closes the lookup.
    void pickSource(QWidget* window, const char* list, const QString& number, const QString& linesTotal) {
        // The handler is registered before the press on Command3, because that press opens the
        // lookup it has to act on. It copies its arguments instead of referring to them.
        whenOpen([=, this](QWidget* w) {
            auto* sources = child<ReportList>(w, list);
            // Stays -1 when no row carries the number, so the check below stops the handler before
            // it clicks a row that does not exist.
            int row = -1;
            for (int i = 0; i < sources->count(); ++i)
                if (sources->text(i, 0) == number)
                    row = i;
            ASSERT_GE(row, 0) << number.toStdString();
            click(sources, row);
            // One click only previews the source: the label shows the sum of its lines, for CGD1
            // 3000 + 205 = 3205. The double click is what carries the source into the entry
            // window.
            EXPECT_EQ(labelOf(w, "Label5"), linesTotal);
            doubleClick(sources, row);
            static_cast<QDialog*>(w)->reject();
        });
        press(window, "Command3");
    }
    // The current-stock list's quantity of a product in a warehouse, as shown.
    QString shownStock(const Product& p, const QString& warehouse) {
        // Refilled on every call, so the rows include postings made since the list was last read.
        main().refresh(Refresh::DQKCShow);
        ReportList* list = mainList("lstDQKC");
        // Rows are matched by product name and warehouse, not by model, and the first match wins.
        // Two models of one name in the same warehouse would need a further column here.
        for (int i = 0; i < list->count(); ++i)
            if (list->text(i, 2) == QString::fromStdString(p.name) && list->text(i, 8) == warehouse)
                return list->text(i, 5);
        // "none" means that no row is listed, which is not the same as "0": after an audit and its
        // undo the product is still listed, with quantities that cancel out.
        return QStringLiteral("none");
    }
    void audit(ui::Button which, const char* button) {
        // In the receipt's audit window Command4 audits and Command1 undoes, so `button` has to
        // match `which`. The shared helper also expects no message box and a disabled button
        // afterwards.
        auditFromList("Toolbar30", "lstRKD", which, "frmRKDSH", button);
    }
};

// One receipt goes through its whole life, and each step builds on the state left by the one
// before. The order moves from 已审核 to 已完成 with the audit and back with the undo.
TEST_F(ReceiptWindowsTest, AReceiptFromAPurchaseOrderIsEnteredAuditedAndUndone) {
    purchaseOrder("CGD1", {{treadmill, "2", "1500", "3000"}, {dumbbell, "10", "20.5", "205"}});
    // This return is never received here. It stays in the lookup after the order is completed,
    // which shows that just the completed source drops out.
    retailReturn("LSD1", {{treadmill, "1", "2000", "2000"}});
    NoteWindow add(&main(), Document::Receipt);
    EXPECT_EQ(add.objectName(), QStringLiteral("frmRKDAdd"));
    EXPECT_EQ(textOf(&add, "Text1"), QStringLiteral("RKD201052753")) << "the number leaves out the hour";
    EXPECT_EQ(child<QComboBox>(&add, "Combo2")->currentText(), QStringLiteral("采购入库"));
    EXPECT_EQ(labelOf(&add, "Label5"), QStringLiteral("0.00"));
    EXPECT_FALSE(child<QPushButton>(&add, "Command4")->isEnabled()) << "打印 prints nothing";

    pickSource(&add, "lstCGDD", QStringLiteral("CGD1"), QStringLiteral("3205"));
    EXPECT_EQ(textOf(&add, "Text2"), QStringLiteral("CGD1"));
    // The warehouse comes from the order through the lookup; the test never types it.
    EXPECT_EQ(textOf(&add, "Text3"), QStringLiteral("主仓"));
    auto* lines = child<ReportList>(&add, "lstCGNR");
    ASSERT_EQ(lines->count(), 2);
    EXPECT_EQ(lines->text(0, 1), QStringLiteral("跑步机"));
    EXPECT_EQ(lines->text(1, 6), QStringLiteral("20.5"));
    EXPECT_EQ(labelOf(&add, "Label5"), QStringLiteral("3205"));

    press(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("经办人不能为空")});
    pick(&add, "Combo1", QStringLiteral("张三"));
    press(&add, "Command1");
    EXPECT_TRUE(boxes().empty()) << boxTexts().join(u'|').toStdString();
    // A stored receipt locks its save button, so the same window cannot store it a second time.
    EXPECT_FALSE(child<QPushButton>(&add, "Command1")->isEnabled());
    EXPECT_EQ(status("rkd", "RKD201052753"), "未审核");
    EXPECT_EQ(scalar("SELECT ddbh || '/' || ck || '/' || lx || '/' || Employee FROM rkd"),
              "CGD1/主仓/采购入库/张三");
    ASSERT_EQ(mainList("lstRKD")->count(), 1) << "the list is refreshed";
    EXPECT_EQ(mainList("lstRKD")->text(0, 4), QStringLiteral("未审核"));
    // Entering a receipt books nothing; stock changes with the audit.
    EXPECT_EQ(shownStock(treadmill, QStringLiteral("主仓")), QStringLiteral("none"));

    select("lstRKD", QStringLiteral("RKD201052753"));
    audit(Button::Audit, "Command4");
    EXPECT_EQ(shownStock(treadmill, QStringLiteral("主仓")), QStringLiteral("2"));
    EXPECT_EQ(shownStock(dumbbell, QStringLiteral("主仓")), QStringLiteral("10"));
    EXPECT_EQ(status("cgdd", "CGD1"), "已完成");
    // Between the audit and this check the test itself refreshes just the stock list, so the new
    // status reached the receipt list through the audit.
    EXPECT_EQ(mainList("lstRKD")->text(0, 4), QStringLiteral("已审核"));

    // An audited receipt is neither changed nor deleted.
    main().refresh(Refresh::RKDShow);
    select("lstRKD", QStringLiteral("RKD201052753"));
    toolbar("Toolbar30", "lstRKD", Button::Modify);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该单据已审核，请先撤销审核")});
    // Modify and Delete are refused in the same words. Dropping the first box ensures that the
    // next one checked comes from Delete.
    boxes().clear();
    toolbar("Toolbar30", "lstRKD", Button::Delete);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该单据已审核，请先撤销审核")});
    EXPECT_EQ(count("SELECT count(*) FROM rkd"), 1);

    // The completed order is no longer offered; the undo reopens it.
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(child<ReportList>(w, "lstCGDD")->count(), 0);
        EXPECT_EQ(child<ReportList>(w, "lstLSTH")->count(), 1);
        static_cast<QDialog*>(w)->reject();
    });
    NoteWindow another(&main(), Document::Receipt);
    press(&another, "Command3");
    set(&another, "Text2", QStringLiteral("CGD1")); // typed: it is refused all the same
    pick(&another, "Combo1", QStringLiteral("张三"));
    // A typed number bypasses the lookup's filter, so the source's status has to be checked again
    // on saving.
    press(&another, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("关联单据已完成，不能再入库")});
    EXPECT_EQ(count("SELECT count(*) FROM rkd"), 1);

    select("lstRKD", QStringLiteral("RKD201052753"));
    audit(Button::UndoAudit, "Command1");
    // The undo books opposite rows instead of removing the audit's, so 2 and -2 leave a listed
    // product at "0", not "none".
    EXPECT_EQ(shownStock(treadmill, QStringLiteral("主仓")), QStringLiteral("0"));
    EXPECT_EQ(value(dumbbell, "主仓"), "0.0");
    EXPECT_EQ(status("cgdd", "CGD1"), "已审核");
    EXPECT_EQ(status("rkd", "RKD201052753"), "未审核");
}

// The same path with the other kind of source, whose status lives in lsthd. The warehouse is 分仓,
// so a receipt that fell back to 主仓 would show.
TEST_F(ReceiptWindowsTest, AReceiptFromARetailReturnIsAuditedAndUndone) {
    retailReturn("LSD1", {{treadmill, "1", "2000", "2000"}}, "分仓");
    NoteWindow add(&main(), Document::Receipt);
    pickSource(&add, "lstLSTH", QStringLiteral("LSD1"), QStringLiteral("2000"));
    EXPECT_EQ(textOf(&add, "Text3"), QStringLiteral("分仓"));
    // A new receipt starts as 采购入库, so the type has to be changed for a return.
    type(&add, "Combo2", QStringLiteral("退货入库"));
    pick(&add, "Combo1", QStringLiteral("李四"));
    press(&add, "Command1");
    EXPECT_TRUE(boxes().empty());

    main().refresh(Refresh::RKDShow);
    audit(Button::Audit, "Command4");
    EXPECT_EQ(shownStock(treadmill, QStringLiteral("分仓")), QStringLiteral("1"));
    EXPECT_EQ(status("lsthd", "LSD1"), "已完成");
    audit(Button::UndoAudit, "Command1");
    EXPECT_EQ(shownStock(treadmill, QStringLiteral("分仓")), QStringLiteral("0"));
    EXPECT_EQ(status("lsthd", "LSD1"), "已审核");
}

TEST_F(ReceiptWindowsTest, TheAuditWindowPostsTheStoredReceiptAndRefusesACompletedSource) {
    purchaseOrder("CGD1", {{treadmill, "2", "100", "200"}});
    eTavecDBCall dbc;
    // Both receipts are stored directly, without the entry window and its checks. That gives two
    // unaudited receipts of one order, and the audit has to tell them apart.
    dbc.AddRKD("RKD1", "CGD1", "2010-5-27", "张三", "", "采购入库", "主仓");
    dbc.AddRKD("RKD2", "CGD1", "2010-5-27", "张三", "", "采购入库", "主仓");
    main().refresh(Refresh::RKDShow);
    select("lstRKD", QStringLiteral("RKD1"));
    whenOpen([this](QWidget* w) {
        EXPECT_FALSE(child<QLineEdit>(w, "Text3")->isEnabled()) << "the warehouse is the stored one";
        EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled())
            << "an unaudited receipt offers 审核 only";
        EXPECT_EQ(child<ReportList>(w, "lstCGNR")->count(), 1);
        press(w, "Command4");
        static_cast<QDialog*>(w)->reject();
    });
    toolbar("Toolbar30", "lstRKD", Button::Audit);
    EXPECT_EQ(quantity(treadmill, "主仓"), "2.0");

    // A second receipt of the same, now completed, order books nothing.
    select("lstRKD", QStringLiteral("RKD2"));
    whenOpen([this](QWidget* w) {
        press(w, "Command4");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("关联单据不是已审核状态，未能审核")});
        // A refused audit leaves its button enabled, unlike a successful one, which disables it.
        EXPECT_TRUE(child<QPushButton>(w, "Command4")->isEnabled());
        static_cast<QDialog*>(w)->reject();
    });
    toolbar("Toolbar30", "lstRKD", Button::Audit);
    // Still 2.0: booking the order's line again would have made it 4.0.
    EXPECT_EQ(quantity(treadmill, "主仓"), "2.0");
    EXPECT_EQ(status("rkd", "RKD2"), "未审核");
}

// The checks run in the order number, source, type, handler. Each step fills just the box
// complained about last, so the next message must come from the next check.
TEST_F(ReceiptWindowsTest, EntryChecksComeInOrderAndQuotesAreStoredAsTyped) {
    NoteWindow add(&main(), Document::Receipt);
    set(&add, "Text1", QStringLiteral(""));
    press(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("入库单编号不能为空")});
    set(&add, "Text1", QStringLiteral("R'1 --"));
    press(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("关联采购订单编号不能为空")});
    set(&add, "Text2", QStringLiteral("C'x"));
    type(&add, "Combo2", QStringLiteral(""));
    press(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("入库类型不能为空")});
    type(&add, "Combo2", QStringLiteral("采购入库"));
    press(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("经办人不能为空")});
    EXPECT_EQ(count("SELECT count(*) FROM rkd"), 0);
    EXPECT_EQ(child<ReportList>(&add, "lstCGNR")->count(), 0) << "a typed source shows no lines";

    pick(&add, "Combo1", QStringLiteral("张三"));
    set(&add, "Text8", QStringLiteral("'); DROP TABLE rkd; --"));
    press(&add, "Command1");
    // The number, source and remark all contain quotes and must come back character for character.
    EXPECT_EQ(scalar("SELECT BH || '|' || ddbh || '|' || Descri FROM rkd"),
              "R'1 --|C'x|'); DROP TABLE rkd; --");

    // The same number again, whatever its case, is refused at its box.
    NoteWindow again(&main(), Document::Receipt);
    set(&again, "Text1", QStringLiteral("r'1 --"));
    set(&again, "Text2", QStringLiteral("CGD9"));
    pick(&again, "Combo1", QStringLiteral("张三"));
    press(&again, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("入库单编号重复")});
    EXPECT_EQ(again.focusWidget(), child<QLineEdit>(&again, "Text1"));
    // The button stays enabled after the refusal, so the number can be corrected and saved from
    // the same window.
    EXPECT_TRUE(child<QPushButton>(&again, "Command1")->isEnabled());
    EXPECT_EQ(count("SELECT count(*) FROM rkd"), 1);
}

TEST_F(ReceiptWindowsTest, TheModifyWindowChangesTheSourceAndKeepsTheNumber) {
    purchaseOrder("CGD1", {{treadmill, "2", "100", "200"}});
    // Two lines against the order's one, so the line count alone tells which source the modify
    // window is showing.
    retailReturn("LSD1", {{dumbbell, "1", "30", "30"}, {treadmill, "1", "2000", "2000"}}, "分仓");
    eTavecDBCall().AddRKD("RKD1", "CGD1", "2010-5-20", "张三", "旧", "采购入库", "主仓");
    main().refresh(Refresh::RKDShow);
    select("lstRKD", QStringLiteral("RKD1"));
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmRKDUpdate"));
        EXPECT_FALSE(child<QLineEdit>(w, "Text1")->isEnabled());
        EXPECT_EQ(child<QDateEdit>(w, "DTPicker1")->date(), QDate(2010, 5, 20));
        EXPECT_EQ(child<ReportList>(w, "lstCGNR")->count(), 1);
        set(w, "Text2", QStringLiteral("LSD1")); // a typed number shows its lines by its first letter
        EXPECT_EQ(child<ReportList>(w, "lstCGNR")->count(), 2);
        // The total follows the typed source: 30 + 2000 = 2030.
        EXPECT_EQ(labelOf(w, "Label5"), QStringLiteral("2030"));
        set(w, "Text2", QStringLiteral("X"));
        // X begins neither kind of source number, so the previous source's lines must disappear
        // instead of staying on show.
        EXPECT_EQ(child<ReportList>(w, "lstCGNR")->count(), 0);
        set(w, "Text2", QStringLiteral("LSD1"));
        set(w, "Text3", QStringLiteral("分仓"));
        press(w, "Command1");
        EXPECT_TRUE(boxes().empty()) << boxTexts().join(u'|').toStdString();
    });
    toolbar("Toolbar30", "lstRKD", Button::Modify);
    // Source and warehouse change, while the number, the remark 旧 and the unaudited status survive
    // the save.
    EXPECT_EQ(scalar("SELECT BH || '/' || ddbh || '/' || ck || '/' || Descri || '/' || Status FROM rkd"),
              "RKD1/LSD1/分仓/旧/未审核");
    EXPECT_EQ(mainList("lstRKD")->text(0, 1), QStringLiteral("LSD1"));
}

TEST_F(ReceiptWindowsTest, DeleteAsksFirstAndWithoutARowOnlyRefreshes) {
    eTavecDBCall().AddRKD("RKD1", "CGD1", "2010-5-20", "张三", "", "采购入库", "主仓");
    // The receipt was stored behind the list's back and the list has not been filled yet, so
    // Delete finds no selected row and asks nothing.
    toolbar("Toolbar30", "lstRKD", Button::Delete);
    EXPECT_TRUE(boxes().empty());
    ASSERT_EQ(mainList("lstRKD")->count(), 1) << "no row selected: the list is refreshed";
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：1"));
    mainList("lstRKD")->selectRow(0);
    // The answer is set before Delete is chosen, because the question comes up during that call.
    // No must leave the row in place, and Yes then removes it.
    answer(QMessageBox::No);
    toolbar("Toolbar30", "lstRKD", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM rkd"), 1);
    answer(QMessageBox::Yes);
    toolbar("Toolbar30", "lstRKD", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM rkd"), 0);
    // The total falls from 1 to 0 without a refresh by the test, so the deletion updates the count
    // itself.
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：0"));
}

} // namespace
} // namespace tavik::test
