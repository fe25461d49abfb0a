/*
 * Drives the windows for goods returned to a supplier and checks both what they show and what they
 * store. A return is a header in cgth and its lines in thnr, tied by the number in BH; the goods
 * offered are summed from the stock movements in dqkc. Dialogs opened from a window are worked by
 * handlers, which have to be registered with whenOpen before the click that opens them. Headers
 * inserted by SQL reach the main list through a refresh or a search.
 */
#include "GoodsFixture.h"

namespace tavik::test {
namespace {

using ui::Button;

// One warehouse holds five bottles of water (eight in, three out) and has
// given out every dumbbell it had.
class PurchaseReturnTest : public GoodsTest {
protected:
    // Stock on hand is the sum of signed movements: 8 - 3 = 5 bottles, 2 - 2 = 0 dumbbells. The
    // juice lies in another warehouse, so a picker that ignored the chosen one would show a third
    // row.
    void SetUp() override {
        GoodsTest::SetUp();
        exec("INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JSumFee, ck, bh) VALUES "
             "('饮料', '矿泉水', '康师傅', '500ml', 8, 16, '一号库', 'P01'), "
             "('饮料', '矿泉水', '康师傅', '500ml', -3, -6, '一号库', 'P01'), "
             "('器材', '哑铃', '', '', 2, 100, '一号库', 'P02'), ('器材', '哑铃', '', '', -2, -100, "
             "'一号库', 'P02'), "
             "('饮料', '果汁', '', '', 9, 9, '二号库', 'P03')");
    }
    // The values go into the SQL text as given, so number and status must hold no single quote.
    // Supplier and warehouse are fixed; a test that needs another supplier updates the row
    // afterwards.
    void returnHeader(int id, const char* number, const char* status) {
        exec(std::string("INSERT INTO cgth (cgthID, BH, MC, CK, DateOn, Employee, Status) VALUES (") +
             std::to_string(id) + ", '" + number +
             "', '远方商贸', '一号库', '2010-05-20 00:00:00', '张三', '" + status + "')");
    }
    // With a quantity of 1, price and line sum are both the amount, so a window's total is the
    // plain sum of the amounts passed here.
    void returnLine(const char* number, double amount) {
        exec(std::string(
                 "INSERT INTO thnr (LX, MC, JHSL, BH, JHDJ, JHSumFee) VALUES ('饮料', '矿泉水', 1, '") +
             number + "', " + std::to_string(amount) + ", " + std::to_string(amount) + ")");
    }
    // What a purchase-return line dialog is left holding after a typed quantity.
    void typeQuantity(QWidget* dialog, const char* quantity, const QString& message) {
        // Messages of the quantity tried before are dropped, since the check below wants this
        // one's message alone.
        boxes().clear();
        set(dialog, "Text1", QString::fromUtf8(quantity));
        EXPECT_EQ(boxTexts(), QStringList{message}) << quantity;
        EXPECT_EQ(text(dialog, "Text1"), QStringLiteral("1"));
    }
};

TEST_F(PurchaseReturnTest, LinesComeFromTheWarehouseStockAndTheFirstOneStoresTheHeader) {
    ui::PurchaseReturnEntry window;
    // Offered on opening; the header and its line are later found stored under this same number.
    EXPECT_EQ(text(&window, "Text2"), QStringLiteral("CGTHD201052753"));
    trigger(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("供货方名称不能为空")});
    set(&window, "Combo2", QStringLiteral("远方商贸"));
    set(&window, "Combo3", QStringLiteral("一号库"));
    pick(&window, "Combo1", QStringLiteral("张三"));

    // The handlers nest as the dialogs do: the picker's handler registers the one for the quantity
    // dialog before it double-clicks a row.
    whenOpen([this](QWidget* picker) {
        EXPECT_EQ(picker->objectName(), QStringLiteral("frmCGTH"));
        auto* stock = list(picker, "lstDQKC");
        // A product with nothing left is still listed, with 0. The row order matters below: row 1
        // is the water, row 0 the dumbbells.
        EXPECT_EQ(rowsOf(stock, 6), QStringLiteral("器材|哑铃|||0|一号库;饮料|矿泉水|康师傅|500ml|5|一号库"));
        whenOpen([this](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmTHSL"));
            EXPECT_EQ(text(dialog, "Text2"), QStringLiteral("5"));
            // The stock of 5 is the upper limit and 1 the lower, so 6 and 0 fall just outside.
            typeQuantity(dialog, "6", QStringLiteral("退货数量不能大于库存数量"));
            typeQuantity(dialog, "0", QStringLiteral("退货数量不能小于1"));
            typeQuantity(dialog, "abc", QStringLiteral("类型错误"));
            set(dialog, "Text1", QStringLiteral("4"));
            set(dialog, "Text3", QStringLiteral("2.5"));
            // The sum follows the typed values: 4 * 2.5 = 10.
            EXPECT_EQ(text(dialog, "Text4"), QStringLiteral("10"));
            press(dialog, "Command1");
            EXPECT_TRUE(boxTexts().isEmpty());
            EXPECT_FALSE(enabled(dialog, "Command1")) << "a line is stored once";
            static_cast<ui::Dialog*>(dialog)->leave();
        });
        doubleClick(stock, 1);
        // Nothing left of a product: the default quantity is refused at "确定".
        whenOpen([this](QWidget* dialog) {
            press(dialog, "Command1");
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("退货数量不能大于库存数量")});
            static_cast<ui::Dialog*>(dialog)->leave();
        });
        doubleClick(stock, 0);
        static_cast<ui::Dialog*>(picker)->leave();
    });
    // The handlers above run during this call, so the checks that follow already see the stored
    // header and line.
    trigger(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(scalar("SELECT BH || '|' || MC || '|' || CK || '|' || Employee || '|' || Status FROM cgth"),
              "CGTHD201052753|远方商贸|一号库|张三|未审核");
    // A second line would appear here after a comma; one group proves that the refused dumbbells
    // left no row.
    EXPECT_EQ(scalar("SELECT group_concat(LX || '|' || MC || '|' || PP || '|' || JHSL || '|' || JHDJ || '|' "
                     "|| JHSumFee "
                     "|| '|' || BH) FROM thnr"),
              "饮料|矿泉水|康师傅|4.0|2.5|10.0|CGTHD201052753");
    EXPECT_FALSE(enabled(&window, "Text2"));
    EXPECT_FALSE(enabled(&window, "Combo3")) << "later lines come from the stored warehouse";
    EXPECT_EQ(rowsOf(list(&window), 7), QStringLiteral("饮料|矿泉水|康师傅|500ml|4|2.5|10"));
    EXPECT_EQ(text(&window, "Label5"), QStringLiteral("10"));
    EXPECT_EQ(mainList("LstTH")->count(), 1);

    // Confirming the window keeps the header stored with the first line instead of adding another.
    press(&window, "Command1");
    EXPECT_FALSE(enabled(&window, "Command1"));
    EXPECT_EQ(count("SELECT count(*) FROM cgth"), 1);
}

TEST_F(PurchaseReturnTest, ModifyAddsLinesUnderTheStoredNumberFromTheStoredWarehouse) {
    returnHeader(1, "TH1", "未审核");
    returnLine("TH1", 100);
    returnLine("TH1", 50.5);
    ui::PurchaseReturnWindow window(nullptr, 1, ui::PurchaseReturnWindow::Modify);
    EXPECT_EQ(window.objectName(), QStringLiteral("frmTHUpdate"));
    EXPECT_TRUE(child<QLineEdit>(&window, "Text2")->isReadOnly());
    EXPECT_FALSE(enabled(&window, "Combo3"));
    EXPECT_EQ(text(&window, "Label5"), QStringLiteral("150.5"));

    whenOpen([this](QWidget* picker) {
        EXPECT_EQ(picker->objectName(), QStringLiteral("frmCGTH1"));
        auto* stock = list(picker, "lstDQKC");
        // Still 5, although TH1 already holds two bottles: its lines are in thnr, and the figure
        // comes from dqkc.
        EXPECT_EQ(rowsOf(stock, 5), QStringLiteral("器材|哑铃|||0;饮料|矿泉水|康师傅|500ml|5"));
        whenOpen([this](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmTHSL1"));
            set(dialog, "Text1", QStringLiteral("2"));
            press(dialog, "Command1");
            static_cast<ui::Dialog*>(dialog)->leave();
        });
        doubleClick(stock, 1);
        static_cast<ui::Dialog*>(picker)->leave();
    });
    trigger(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(count("SELECT count(*) FROM thnr WHERE BH = 'TH1'"), 3);
    // The added line had a quantity but no typed price, so it leaves the total at 100 + 50.5.
    EXPECT_EQ(text(&window, "Label5"), QStringLiteral("150.5"));

    list(&window)->selectRow(0);
    // Answering no keeps the three lines and the selection, so the second Delete acts on the same
    // row: 150.5 - 100 = 50.5.
    answer(QMessageBox::No);
    trigger(&window, "Toolbar13", Button::Delete);
    EXPECT_EQ(list(&window)->count(), 3);
    answer(QMessageBox::Yes);
    trigger(&window, "Toolbar13", Button::Delete);
    EXPECT_EQ(text(&window, "Label5"), QStringLiteral("50.5"));
    press(&window, "Command1");
    EXPECT_EQ(scalar("SELECT MC || '|' || CK FROM cgth"), "远方商贸|一号库");
}

TEST_F(PurchaseReturnTest, AuditUndoAndTheRefusalOfACompletedReturn) {
    returnHeader(1, "TH1", "未审核");
    returnHeader(2, "TH2", "已完成");
    main().refresh(ui::Refresh::ShowCGTH);
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmTHSH"));
        // In this window Command3 audits and Command1 takes the audit back; whichever has done its
        // work is disabled.
        press(w, "Command3");
        EXPECT_EQ(scalar("SELECT Status FROM cgth WHERE cgthID = 1"), "已审核");
        EXPECT_FALSE(enabled(w, "Command3"));
        press(w, "Command1");
        EXPECT_EQ(scalar("SELECT Status FROM cgth WHERE cgthID = 1"), "未审核");
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList()) << "the button that has made its change is disabled";
        static_cast<ui::Dialog*>(w)->leave();
    });
    mainList("LstTH")->selectRow(0);
    toolbar("Toolbar28", "LstTH", Button::Audit);

    // Opened directly by its ID. A completed return refuses both changes and keeps its status.
    ui::PurchaseReturnWindow completed(nullptr, 2, ui::PurchaseReturnWindow::Audit);
    press(&completed, "Command3");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该订单已经完成，状态不能改变")});
    press(&completed, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该订单已经完成，状态不能改变")});
    EXPECT_EQ(scalar("SELECT Status FROM cgth WHERE cgthID = 2"), "已完成");
}

TEST_F(PurchaseReturnTest, DeleteTakesTheReturnWithItsLinesAndSearchFindsBySupplier) {
    returnHeader(1, "TH1", "未审核");
    returnHeader(2, "TH2", "未审核");
    exec("UPDATE cgth SET MC = '近邻公司' WHERE cgthID = 2");
    returnLine("TH1", 1);
    returnLine("TH2", 2);
    main().refresh(ui::Refresh::ShowCGTH);

    ui::DocumentSearch search(ui::DocumentSearch::PurchaseReturns);
    EXPECT_EQ(search.objectName(), QStringLiteral("frmTHSe"));
    set(&search, "Combo2", QStringLiteral("近邻公司"));
    // The search narrows the main list to TH2, which makes it the return that the Delete below
    // removes; TH1 and its line must survive.
    press(&search, "Command1");
    EXPECT_EQ(rowsOf(mainList("LstTH"), 2), QStringLiteral("TH2|近邻公司"));

    answer(QMessageBox::Yes);
    toolbar("Toolbar28", "LstTH", Button::Delete);
    EXPECT_EQ(scalar("SELECT group_concat(BH) FROM cgth"), "TH1");
    EXPECT_EQ(scalar("SELECT group_concat(BH) FROM thnr"), "TH1");
    EXPECT_EQ(rowsOf(mainList("LstTH"), 1), QStringLiteral("TH1")) << "the delete shows every return again";
}

} // namespace
} // namespace tavik::test
