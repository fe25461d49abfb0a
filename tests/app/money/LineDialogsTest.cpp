// The checkout's product and service line dialogs, driven by keys and clicks:
// what a line stores is the price, quantity, discount and amount they show.

#include "MoneyWindowTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class LineDialogsTest : public MoneyWindowTest {
protected:
    void SetUp() override {
        MoneyWindowTest::SetUp();
        // P01 矿泉水 sells at 5 (its code's price) and retails at 6 (its name's).
        exec("INSERT INTO cplx (cplxID, mc) VALUES (1, '饮料')");
        exec("INSERT INTO cpmc (mc, cplxID) VALUES ('矿泉水', 1), ('果汁', 1)");
        exec("INSERT INTO dqkc (lxmc, MC, bh, sl, JSumFee, xsjg, LSJ, ck) "
             "VALUES ('饮料', '果汁', 'P02', 5, 20, 7, 8, '一号库')");
        exec("INSERT INTO lx (lxID, LX) VALUES (1, '私教')");
        exec("INSERT INTO mc (LXID, MC) VALUES (1, '单节课')");
        exec("INSERT INTO fwnr (LX, MC, Price) VALUES ('私教', '单节课', 80)");
        checkout_ = std::make_unique<CheckoutWindow>();
        field<TextCombo>(checkout_.get(), "Combo1")->setText(QStringLiteral("李四"));
        checkout_->setCard(QStringLiteral("A01")); // a member of rate 0.9
    }
    void TearDown() override {
        checkout_.reset();
        MoneyWindowTest::TearDown();
    }

    // Keys as the keyboard sends them to the box that has the focus.
    static void pressKey(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key);
    }
    // Picks `entry` from the list of the combo box that has the focus, as a
    // person does: Alt+Down opens it, a click on the entry picks it.
    static void pickFromList(QComboBox* box, const QString& entry) {
        ASSERT_TRUE(box->hasFocus()) << box->objectName().toStdString();
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(index, 0)).center());
        ASSERT_EQ(box->currentText(), entry);
    }
    // The lines stored: price, quantity, rate and amount.
    std::string stored() {
        return scalar("SELECT group_concat(YF || '*' || sl || '*' || zkl || '=' || SumFee, ',') FROM ys");
    }

    std::unique_ptr<CheckoutWindow> checkout_;
};

// A product picked by its type and name, 确定 pressed after tabbing through
// to 折扣率 or clicked at once after the name: the line stores the retail
// price its name brought and the amount shown, which is that price times
// the quantity and the rate (it was once the code's price's amount).
TEST_F(LineDialogsTest, AProductLineStoresTheAmountItShowsTabbedThroughOrClickedAtOnce) {
    for (const bool tabbed : {true, false}) {
        SCOPED_TRACE(tabbed ? "tabbed to 折扣率" : "确定 clicked after the name");
        exec("DELETE FROM ys");
        whenOpen([&](QWidget* dialog) {
            ASSERT_TRUE(field(dialog, "Text4")->hasFocus());
            pressKey(Qt::Key_Tab);
            pickFromList(field<QComboBox>(dialog, "Combo2"), QStringLiteral("饮料"));
            pressKey(Qt::Key_Tab);
            pickFromList(field<QComboBox>(dialog, "Combo3"), QStringLiteral("矿泉水"));
            if (tabbed) {
                pressKey(Qt::Key_Tab, 5); // brand, series, 数量, 单价, 折扣率
                ASSERT_TRUE(field(dialog, "Text7")->hasFocus());
            }
            clickWithMouse(dialog, "Command1");
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("商品已添加")});
            EXPECT_EQ(text(dialog, "Text4"), QStringLiteral("P01"));
            EXPECT_EQ(text(dialog, "Text1"), QStringLiteral("6"));
            EXPECT_EQ(text(dialog, "Text6"), QStringLiteral("5.4")) << "6 x 1 x 0.9";
            static_cast<Dialog*>(dialog)->leave();
        });
        trigger(checkout_.get(), "Toolbar13", Button::SpendProduct);
        EXPECT_EQ(stored(), "6.0*1.0*0.9=5.4");
        EXPECT_EQ(text(checkout_.get(), "Text3"), QStringLiteral("5.4"));
    }
}

// A line's amount is worked out once from the price, quantity and rate it
// shows: a selling price of 1.005 at half price is 0.5025, so 0.5 (rounding
// the price times the quantity to the fen first made it 0.51); a price typed
// with more decimals shows, once left, as it is stored, and the amount
// follows what it shows.
TEST_F(LineDialogsTest, ALineAmountIsWorkedOutOnceFromWhatItShows) {
    exec("INSERT INTO dqkc (lxmc, MC, bh, sl, JSumFee, xsjg, LSJ, ck) "
         "VALUES ('饮料', '果汁', 'P03', 5, 20, 1.005, 2, '一号库')");
    for (const bool typed : {false, true}) {
        whenOpen([&](QWidget* dialog) {
            ASSERT_TRUE(field(dialog, "Text4")->hasFocus());
            typeAsKeyboard(field(dialog, "Text4"), QStringLiteral("P03"));
            EXPECT_EQ(text(dialog, "Text1"), QStringLiteral("1.005")) << "the code's selling price";
            if (typed) {
                clickInText(field(dialog, "Text1"), -1);
                field(dialog, "Text1")->selectAll();
                typeAsKeyboard(field(dialog, "Text1"), QStringLiteral("1.005"));
            }
            clickInText(field(dialog, "Text7"), -1);
            field(dialog, "Text7")->selectAll();
            typeAsKeyboard(field(dialog, "Text7"), QStringLiteral("0.5"));
            EXPECT_EQ(text(dialog, "Text1"), typed ? QStringLiteral("1.01") : QStringLiteral("1.005"));
            EXPECT_EQ(text(dialog, "Text6"), typed ? QStringLiteral("0.51") : QStringLiteral("0.5"));
            clickWithMouse(dialog, "Command1");
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("商品已添加")});
            static_cast<Dialog*>(dialog)->leave();
        });
        trigger(checkout_.get(), "Toolbar13", Button::SpendProduct);
    }
    EXPECT_EQ(stored(), "1.005*1.0*0.5=0.5,1.01*1.0*0.5=0.51");
}

// Leaving 产品名称 changed fills the code and retail price of that name and
// the amount they give; leaving it as it was (the code's product) fills
// nothing, so the code's selling price stays.
TEST_F(LineDialogsTest, OnlyAProductNameLeftChangedFillsTheCodeAndPrice) {
    ProductLineDialog dialog(*checkout_, checkout_.get());
    ASSERT_TRUE(showActive(&dialog));
    typeAsKeyboard(field(&dialog, "Text4"), QStringLiteral("P01"));
    pressKey(Qt::Key_Tab, 3);
    ASSERT_TRUE(field<QComboBox>(&dialog, "Combo5")->hasFocus());
    EXPECT_EQ(text(&dialog, "Combo3"), QStringLiteral("矿泉水"));
    EXPECT_EQ(text(&dialog, "Text4"), QStringLiteral("P01"));
    EXPECT_EQ(text(&dialog, "Text1"), QStringLiteral("5")) << "the code's selling price";
    EXPECT_EQ(text(&dialog, "Text6"), QStringLiteral("4.5"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(field<QComboBox>(&dialog, "Combo3")->hasFocus());
    typeAsKeyboard(QApplication::focusWidget(), QStringLiteral("果汁"));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(text(&dialog, "Text4"), QStringLiteral("P02"));
    EXPECT_EQ(text(&dialog, "Text1"), QStringLiteral("8")) << "the name's retail price";
    EXPECT_EQ(text(&dialog, "Text6"), QStringLiteral("7.2")) << "8 x 1 x 0.9";
}

// 消费服务: "2" typed into 数量 and taken back with Backspace is refused and
// "1" put back; the "3" typed next replaces it (never "13"), whether the
// clerk types at once or first clicks into 数量, where the focus already is
// once the message is answered -- the click once put the cursor after the
// "1", and the line stored 13 at 2340. The line stores 3 at the item's price
// and the member's rate, as shown.
TEST_F(LineDialogsTest, AServiceQuantityPutBackIsReplacedByTheNextKey) {
    for (const bool clickFirst : {false, true}) {
        SCOPED_TRACE(clickFirst ? "a click into 数量, then 3" : "3");
        exec("DELETE FROM ys");
        whenOpen([&](QWidget* dialog) {
            ASSERT_TRUE(field<QComboBox>(dialog, "Combo1")->hasFocus());
            pickFromList(field<QComboBox>(dialog, "Combo1"), QStringLiteral("私教"));
            pressKey(Qt::Key_Tab);
            pickFromList(field<QComboBox>(dialog, "Combo2"), QStringLiteral("单节课"));
            pressKey(Qt::Key_Tab, 2); // 收费金额, then 数量
            auto* quantity = field(dialog, "Text1");
            ASSERT_TRUE(quantity->hasFocus());
            EXPECT_EQ(text(dialog, "Text8"), QStringLiteral("80"));
            boxes().clear();
            typeAsKeyboard(quantity, QStringLiteral("2\b"));
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
            EXPECT_EQ(quantity->text(), QStringLiteral("1"));
            // The desktop gives the window back as the message closes.
            ASSERT_TRUE(showActive(dialog));
            ASSERT_TRUE(quantity->hasFocus()) << "back from the message";
            if (clickFirst)
                clickInText(quantity, -1);
            typeAsKeyboard(quantity, QStringLiteral("3"));
            EXPECT_EQ(quantity->text(), QStringLiteral("3"));
            EXPECT_EQ(text(dialog, "Text3"), QStringLiteral("216")) << "80 x 3 x 0.9";
            clickWithMouse(dialog, "Command4");
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("服务项目已添加")});
            static_cast<Dialog*>(dialog)->leave();
        });
        trigger(checkout_.get(), "Toolbar13", Button::SpendService);
        EXPECT_EQ(stored(), "80.0*3.0*0.9=216.0");
    }
}

// Every other figure the checkout and its line dialogs put back after an
// entry refused as it was typed is replaced by the next key too.
TEST_F(LineDialogsTest, EveryFigurePutBackIsReplacedByTheNextKey) {
    ProductLineDialog product(*checkout_, checkout_.get());
    ServiceLineDialog service(*checkout_, checkout_.get());
    const struct {
        QWidget* window;
        const char* box;
        const char* putBack;
    } cases[] = {
        {&product, "Text2", "1"},        // 数量
        {&product, "Text7", "0.9"},      // 折扣率: the member's rate
        {&service, "Text8", "1"},        // 收费金额
        {&service, "Text2", "0.9"},      // 折扣率
        {checkout_.get(), "Text9", "0"}, // 提交金额
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " of " + c.window->objectName().toStdString());
        ASSERT_TRUE(showActive(c.window));
        boxes().clear();
        const Retyped shown =
            retypeAfterRefusal(field(c.window, c.box), QStringLiteral("5"), QStringLiteral("7"));
        EXPECT_EQ(boxes().size(), 1u);
        EXPECT_EQ(shown.putBack, QString::fromUtf8(c.putBack));
        EXPECT_EQ(shown.after, QStringLiteral("7"));
        if (c.window != checkout_.get())
            c.window->hide();
    }
}

} // namespace
} // namespace tavik::test
