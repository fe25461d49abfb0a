// The purchase-order and purchase-return line dialogs driven by keys: the
// names offered follow a code's type, an amount follows its quantity and
// price, and a figure put back after a refused entry gives way to the next key.

#include "GoodsFixture.h"

#include <QTest>

namespace tavik::test {
namespace {

class GoodsLineDialogsTest : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        exec("INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JSumFee, ck, bh) "
             "VALUES ('器材', '哑铃', '康师傅', '500ml', 2, 100, '一号库', 'Q01')");
        exec("INSERT INTO cgdd (BH, MC, CK, DateOn, Employee) VALUES ('CGD1', '远方商贸', '一号库', "
             "'2012-03-15 00:00:00', '张三')");
        // A line whose actual amount was agreed below its quantity times price.
        exec("INSERT INTO ddnr (lx, mc, pp, xl, jhsl, jhdj, jhsumfee, sjsl, sjdj, sjsumfee, color, bh) "
             "VALUES ('饮料', '矿泉水', '康师傅', '500ml', 3, 2.5, 7.5, 2, 3, 5.5, '无', 'CGD1')");
        order_ = std::make_unique<ui::PurchaseOrderWindow>(
            &main(), std::stoll(scalar("SELECT cgddID FROM cgdd")), ui::PurchaseOrderWindow::Modify);
    }
    void TearDown() override {
        order_.reset();
        GoodsTest::TearDown();
    }
    std::unique_ptr<ui::OrderLineDialog> changeLine() {
        return std::make_unique<ui::OrderLineDialog>(*order_, std::stoll(scalar("SELECT ddnrID FROM ddnr")),
                                                     true, order_.get());
    }
    static void pressTab(int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    std::unique_ptr<ui::PurchaseOrderWindow> order_;
};

// A code of another type typed, then Tab through 产品类型 into 产品名称: the
// names offered are that type's (a changed line once offered the stored
// type's, a new one none), and 确定 stores the code's product.
TEST_F(GoodsLineDialogsTest, TheNamesOfferedFollowTheTypeOfACodeTyped) {
    ui::PurchaseOrderEntry entry;
    for (const bool change : {true, false}) {
        SCOPED_TRACE(change ? "修改" : "新增");
        std::unique_ptr<ui::OrderLineDialog> dialog =
            change ? changeLine() : std::make_unique<ui::OrderLineDialog>(entry, std::nullopt, false, &entry);
        ASSERT_TRUE(showActive(dialog.get()));
        auto* code = child<QLineEdit>(dialog.get(), "Text7");
        clickInText(code, 0);
        typeAsKeyboard(code, QStringLiteral("Q01"));
        pressTab(2);
        ASSERT_TRUE(child<QComboBox>(dialog.get(), "Combo3")->hasFocus());
        EXPECT_EQ(text(dialog.get(), "Combo2"), QStringLiteral("器材"));
        EXPECT_EQ(text(dialog.get(), "Combo3"), QStringLiteral("哑铃"));
        EXPECT_EQ(items(dialog.get(), "Combo3"), QStringList{QStringLiteral("哑铃")});
        EXPECT_EQ(items(dialog.get(), "Combo4"), QStringList{QStringLiteral("500ml")});
        if (change) {
            press(dialog.get(), "Command1");
            EXPECT_TRUE(boxTexts().isEmpty());
            EXPECT_EQ(scalar("SELECT lx || '|' || mc FROM ddnr"), "器材|哑铃");
        }
    }
}

// A changed line shows the actual amount it stored; the actual quantity and
// price then typed give the amount shown and stored with them.
TEST_F(GoodsLineDialogsTest, TheActualAmountFollowsTheActualQuantityAndPrice) {
    const auto dialog = changeLine();
    ASSERT_TRUE(showActive(dialog.get()));
    EXPECT_EQ(text(dialog.get(), "Text6"), QStringLiteral("5.5")) << "the amount stored";
    EXPECT_EQ(text(dialog.get(), "Text3"), QStringLiteral("7.5"));
    auto* quantity = child<QLineEdit>(dialog.get(), "Text4");
    clickInText(quantity, -1);
    QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
    typeAsKeyboard(quantity, QStringLiteral("4"));
    pressTab();
    typeAsKeyboard(QApplication::focusWidget(), QStringLiteral("2.5"));
    EXPECT_EQ(text(dialog.get(), "Text6"), QStringLiteral("10"));
    press(dialog.get(), "Command1");
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(scalar("SELECT jhsumfee || '|' || sjsl || '*' || sjdj || '=' || sjsumfee FROM ddnr"),
              "7.5|4.0*2.5=10.0");
}

// An amount is its quantity times its price as they show, rounded once: 0.5
// at 2.01 is 1.005, so 1.01 (through a double it came out 1); a price typed
// with more decimals than the fen shows, once left, as it is stored, and the
// amount follows it.
TEST_F(GoodsLineDialogsTest, AnAmountIsWorkedOutOnceFromWhatTheBoxesShow) {
    const auto dialog = changeLine();
    ASSERT_TRUE(showActive(dialog.get()));
    const auto retype = [&](const char* box, const QString& figure) {
        auto* edit = child<QLineEdit>(dialog.get(), box);
        clickInText(edit, -1);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        typeAsKeyboard(edit, figure);
        pressTab();
    };
    retype("Text4", QStringLiteral("0.5"));
    retype("Text5", QStringLiteral("2.01"));
    EXPECT_EQ(text(dialog.get(), "Text6"), QStringLiteral("1.01"));
    retype("Text1", QStringLiteral("33.335"));
    EXPECT_EQ(text(dialog.get(), "Text1"), QStringLiteral("33.34"));
    EXPECT_EQ(text(dialog.get(), "Text3"), QStringLiteral("100.02"));
    clickWithMouse(dialog.get(), "Command1");
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(scalar("SELECT jhsl || '*' || jhdj || '=' || jhsumfee || '|' || sjsl || '*' || sjdj || '=' || "
                     "sjsumfee FROM ddnr"),
              "3.0*33.34=100.02|0.5*2.01=1.01");
}

// Amounts stored with more decimals than the fen (an older file) show in the
// change window as they are stored again.
TEST_F(GoodsLineDialogsTest, StoredAmountsShowAsTheyAreStoredAgain) {
    exec("UPDATE ddnr SET jhsumfee = 7.505, sjsumfee = 5.495");
    const auto dialog = changeLine();
    EXPECT_EQ(text(dialog.get(), "Text3"), QStringLiteral("7.51"));
    EXPECT_EQ(text(dialog.get(), "Text6"), QStringLiteral("5.5"));
    press(dialog.get(), "Command1");
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(scalar("SELECT jhsumfee || '|' || sjsumfee FROM ddnr"), "7.51|5.5");
}

// A figure put back after an entry refused as it was typed gives way to the
// next key: "2", Backspace, "3" makes "3", never "13" or "03".
TEST_F(GoodsLineDialogsTest, AFigurePutBackIsReplacedByTheNextKey) {
    ui::PurchaseOrderEntry orderEntry;
    ui::OrderLineDialog orderLine(orderEntry, std::nullopt, false, &orderEntry);
    ui::PurchaseReturnEntry returnEntry;
    const QStringList product{QStringLiteral("饮料"), QStringLiteral("矿泉水"), {}, {}, QStringLiteral("5")};
    ui::ReturnQuantityDialog returnLine(returnEntry, product, &returnEntry);
    const struct {
        QWidget* window;
        const char* box;
        const char* putBack;
    } cases[] = {
        {&orderLine, "Text2", "0"},  // 计划数量
        {&orderLine, "Text1", "0"},  // 计划单价
        {&returnLine, "Text1", "1"}, // 退货数量
        {&returnLine, "Text3", "0"}, // 单价
    };
    {
        // The quantity dialog opens on its default quantity, which the first key replaces.
        ui::ReturnQuantityDialog opened(returnEntry, product, &returnEntry);
        ASSERT_TRUE(showActive(&opened));
        ASSERT_TRUE(child<QLineEdit>(&opened, "Text1")->hasFocus());
        typeAsKeyboard(QApplication::focusWidget(), QStringLiteral("3"));
        EXPECT_EQ(text(&opened, "Text1"), QStringLiteral("3"));
        EXPECT_TRUE(boxTexts().isEmpty());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " of " + c.window->objectName().toStdString());
        ASSERT_TRUE(showActive(c.window));
        boxes().clear();
        const Retyped shown =
            retypeAfterRefusal(child<QLineEdit>(c.window, c.box), QStringLiteral("2"), QStringLiteral("3"));
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(shown.putBack, QString::fromUtf8(c.putBack));
        EXPECT_EQ(shown.after, QStringLiteral("3"));
        c.window->hide();
    }
}

} // namespace
} // namespace tavik::test
