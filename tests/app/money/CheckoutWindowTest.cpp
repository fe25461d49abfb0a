#include "MoneyWindowTest.h"
#include "members/CardRecharge.h"
#include "money/Reversal.h"
#include "support/Desks.h"
#include "ui/MemberPicker.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRadioButton>

#include <vector>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class CheckoutWindowTest : public MoneyWindowTest {
protected:
    // What a settlement writes, to show that a refusal wrote nothing.
    std::string written() {
        return scalar("SELECT (SELECT count(*) FROM skjl) || '|' || (SELECT count(*) FROM dqkc) || '|' || "
                      "(SELECT group_concat(status) FROM ys) || '|' || (SELECT ZHYE || '/' || JF FROM jf "
                      "WHERE CustomerNumber = 'A01') || '|' || (SELECT group_concat(ye) FROM zw)");
    }
    // The checkout showing a card, its handler chosen.
    void showCard(CheckoutWindow& window, const char* card) {
        field<TextCombo>(&window, "Combo1")->setText(QStringLiteral("李四"));
        window.setCard(QString::fromUtf8(card));
    }
    void tickAll(ReportList* list) {
        for (int i = 0; i < list->count(); ++i)
            list->setChecked(i, true);
    }
};

TEST_F(CheckoutWindowTest, CashSettlementIssuesTheProductFromStockAndCreditsTheAccount) {
    openLine("A01", "", "私教课", "30");
    CheckoutWindow window;
    EXPECT_EQ(text(&window, "Text1"), QStringLiteral("")) << "the number is taken when the checkout settles";
    window.setCard(QStringLiteral("A01"));
    EXPECT_EQ(text(&window, "Text19"), QStringLiteral("王五"));
    EXPECT_EQ(text(&window, "Text23"), QStringLiteral("0.9"));
    EXPECT_EQ(text(&window, "Text11"), QStringLiteral("100"));
    EXPECT_EQ(text(&window, "Text3"), QStringLiteral("30"));

    // A product line: its code brings the selling price, the discount applies.
    whenOpen([this](QWidget* w) {
        auto* dialog = dynamic_cast<ProductLineDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(text(dialog, "Text7"), QStringLiteral("0.9"));
        field(dialog, "Text4")->setText(QStringLiteral("P01"));
        EXPECT_EQ(text(dialog, "Combo2"), QStringLiteral("饮料"));
        EXPECT_EQ(text(dialog, "Text1"), QStringLiteral("5"));
        field(dialog, "Text2")->setText(QStringLiteral("2"));
        EXPECT_EQ(text(dialog, "Text6"), QStringLiteral("9"));
        field(dialog, "Text7")->setText(QStringLiteral("1.5"));
        click(dialog, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("折扣率应在0-1之间")});
        field(dialog, "Text7")->setText(QStringLiteral("0.9"));
        click(dialog, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("商品已添加")});
        dialog->leave();
    });
    trigger(&window, "Toolbar13", Button::SpendProduct);
    auto* list = field<ReportList>(&window, "lstYFByDW");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(text(&window, "Text3"), QStringLiteral("39"));
    tickAll(list);
    EXPECT_EQ(text(&window, "Text5"), QStringLiteral("39"));
    EXPECT_EQ(text(&window, "Text16"), QStringLiteral("39")) << "one point per yuan";

    // Refusals write nothing: no handler, no warehouse for a product, too little cash.
    const std::string before = written();
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("经办人不能为空。")});
    field<TextCombo>(&window, "Combo1")->setText(QStringLiteral("李四"));
    field(&window, "Text9")->setText(QStringLiteral("50"));
    EXPECT_EQ(text(&window, "Text10"), QStringLiteral("11"));
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("出货仓库不能为空。")});
    field<TextCombo>(&window, "Combo5")->setText(QStringLiteral("一号库"));
    field(&window, "Text9")->setText(QStringLiteral("20"));
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("提交金额不能小于本次应收款金额。")});
    // Too little cash is answered by the amount check even below zero, where
    // the change is negative too.
    field(&window, "Text9")->setText(QStringLiteral("-5"));
    EXPECT_EQ(text(&window, "Text10"), QStringLiteral("-44"));
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("提交金额不能小于本次应收款金额。")});
    boxes().clear();
    field(&window, "Text9")->setText(QStringLiteral("abc"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误。")});
    EXPECT_EQ(text(&window, "Text9"), QStringLiteral("0"));
    EXPECT_EQ(written(), before);
    EXPECT_TRUE(field<QPushButton>(&window, "Command4")->isEnabled());

    field(&window, "Text9")->setText(QStringLiteral("50"));
    click(&window, "Command4");
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(scalar("SELECT sl || '|' || JHJ || '|' || JSumFee || '|' || ck || '|' || bj || '|' || xsjg "
                     "FROM dqkc WHERE bj IS NOT NULL"),
              "-2.0|5.0|-9.0|一号库|SKD20123151001|5.0");
    EXPECT_EQ(scalar("SELECT ZHYE || '/' || JF FROM jf"), "100.0/39.0") << "cash leaves the balance";
    EXPECT_EQ(
        scalar("SELECT Employee || '|' || sk || '|' || zl || '|' || SKFS || '|' || CusName || '|' || JLJF "
               "FROM skjl"),
        "收银员|50.0|11.0|现金方式|王五|39");
    EXPECT_EQ(
        scalar("SELECT group_concat(status || ':' || FK || ':' || YSBH || ':' || Employee, ',') FROM ys"),
        "完成:30.0:SKD20123151001:李四,完成:9.0:SKD20123151001:李四");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "39.0");
    // The settled lines are gone, so a second click has nothing to settle.
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(field<QPushButton>(&window, "Command4")->isEnabled());
    // The receipt just written; the product line took the clock's second
    // (SKD20123151000) as its own number when it was added.
    EXPECT_EQ(text(&window, "Text1"), QStringLiteral("SKD20123151001")) << "the receipt just written";
}

// After settling, the figures are those of the receipt just written, not the
// cash handed over against an amount the refilled list no longer ticks.
TEST_F(CheckoutWindowTest, AfterSettlingTheFiguresAreThoseSettled) {
    {
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.ModifyMM("A01", "1234"), 1);
    }
    struct Case {
        const char* way;
        const char* tendered; // 提交金额 handed over in cash (none from the card)
        QString change;       // 找零 shown after settling
    };
    for (const Case& c :
         {Case{"Option2", "200", QStringLiteral("100")}, Case{"Option1", "", QStringLiteral("0")}}) {
        exec("DELETE FROM ys");
        openLine("A01", "", "私教课", "100");
        openLine("A01", "", "游泳", "20");
        CheckoutWindow window;
        showCard(window, "A01");
        field<QRadioButton>(&window, c.way)->setChecked(true);
        field(&window, "Text13")->setText(QStringLiteral("1234"));
        if (*c.tendered)
            field(&window, "Text9")->setText(QString::fromUtf8(c.tendered));
        auto* list = field<ReportList>(&window, "lstYFByDW");
        list->setChecked(0, true);
        click(&window, "Command4");
        ASSERT_TRUE(boxTexts().isEmpty()) << c.way;
        ASSERT_EQ(list->count(), 1) << c.way;
        EXPECT_EQ(text(&window, "Text5"), QStringLiteral("100")) << c.way;
        EXPECT_EQ(text(&window, "Text9"), *c.tendered ? QString::fromUtf8(c.tendered) : QStringLiteral("0"))
            << c.way;
        EXPECT_EQ(text(&window, "Text10"), c.change) << c.way;
        EXPECT_EQ(text(&window, "Text16"), QStringLiteral("100")) << c.way;
        EXPECT_EQ(text(&window, "Text3"), QStringLiteral("20")) << "the line left open";
    }
}

// Two checkouts opened in the same second, for two members: each settlement
// takes its own receipt number, and a member's checkout records list only
// that member's lines.
TEST_F(CheckoutWindowTest, TwoCheckoutsOpenedInOneSecondShareNoReceiptNumber) {
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('B02', '赵六')");
    exec("INSERT INTO jf (CustomerNumber, ZHYE, JF) VALUES ('B02', 0, 0)");
    CheckoutWindow forA, forB;
    for (auto [window, card] : {std::pair{&forA, "A01"}, std::pair{&forB, "B02"}}) {
        window->setCard(QString::fromUtf8(card));
        field<TextCombo>(window, "Combo1")->setText(QStringLiteral("李四"));
        field<TextCombo>(window, "Combo5")->setText(QStringLiteral("一号库"));
        whenOpen([this](QWidget* dialog) {
            field(dialog, "Text4")->setText(QStringLiteral("P01"));
            click(dialog, "Command1");
            dynamic_cast<Dialog*>(dialog)->leave();
        });
        trigger(window, "Toolbar13", Button::SpendProduct);
    }
    EXPECT_EQ(count("SELECT count(DISTINCT YSBH) FROM ys"), 2) << "each open line has a number of its own";
    for (CheckoutWindow* window : {&forA, &forB}) {
        auto* list = field<ReportList>(window, "lstYFByDW");
        ASSERT_EQ(list->count(), 1);
        list->setChecked(0, true);
        field(window, "Text9")->setText(QStringLiteral("10"));
        click(window, "Command4");
        EXPECT_TRUE(boxTexts().isEmpty());
    }
    EXPECT_NE(text(&forA, "Text1"), text(&forB, "Text1"));
    EXPECT_EQ(count("SELECT count(DISTINCT BH) FROM skjl"), 2);
    eTavecDBCall dbc;
    for (const char* card : {"A01", "B02"}) {
        const auto records = dbc.ShowSKKH(card);
        ASSERT_EQ(records->size(), 1u) << card;
        EXPECT_EQ(records->front().CusBH.str(), card);
    }
}

// A list that another desk's settlement made stale: the settlement is
// refused, nothing is written, and the list shows the lines as they are.
TEST_F(CheckoutWindowTest, AStaleListIsRefusedAndRefilled) {
    openLine("A01", "", "私教课", "30");
    openLine("A01", "", "游泳", "20");
    CheckoutWindow window;
    window.setCard(QStringLiteral("A01"));
    field<TextCombo>(&window, "Combo1")->setText(QStringLiteral("李四"));
    auto* list = field<ReportList>(&window, "lstYFByDW");
    ASSERT_EQ(list->count(), 2);
    list->setChecked(0, true);
    field(&window, "Text9")->setText(QStringLiteral("30"));
    // Another desk settles the 私教课 line meanwhile.
    exec("UPDATE ys SET status = '完成', YSBH = 'SKD1', FK = 30 WHERE Descri = '私教课'");
    const std::string before = written();
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("收费项目已有变动，请重新勾选。")});
    EXPECT_EQ(written(), before);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->text(0, 1), QStringLiteral("游泳"));
    EXPECT_TRUE(list->checkedRows().empty());
    EXPECT_EQ(text(&window, "Text3"), QStringLiteral("20"));
    EXPECT_EQ(text(&window, "Text5"), QStringLiteral("0"));
    EXPECT_TRUE(field<QPushButton>(&window, "Command4")->isEnabled());
}

TEST_F(CheckoutWindowTest, CardSettlementChecksThePasswordAndTheStoredBalance) {
    {
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.ModifyMM("A01", "1234"), 1);
    }
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('B02', '赵六')");
    exec("INSERT INTO jf (CustomerNumber, ZHYE) VALUES ('B02', 500)");
    openLine("A01", "P01", "矿泉水", "120");
    openLine("A01", "", "私教课", "40");

    CheckoutWindow window;
    field<TextCombo>(&window, "Combo1")->setText(QStringLiteral("李四"));
    field<QRadioButton>(&window, "Option1")->setChecked(true);
    EXPECT_FALSE(field(&window, "Text9")->isEnabled());
    // A card still on the default password cannot pay from its balance.
    window.setCard(QStringLiteral("B02"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该会员还未修改缺省密码,操作无法进行,请先修改密码。")});
    EXPECT_FALSE(field<QPushButton>(&window, "Command4")->isEnabled());
    field<QRadioButton>(&window, "Option2")->setChecked(true);
    EXPECT_TRUE(field<QPushButton>(&window, "Command4")->isEnabled());
    boxes().clear();
    window.setCard(QStringLiteral("A01"));
    field<QRadioButton>(&window, "Option1")->setChecked(true);
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_TRUE(field<QPushButton>(&window, "Command4")->isEnabled());

    auto* list = field<ReportList>(&window, "lstYFByDW");
    const std::string before = written();
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("请在要结算的项目前打对号。")});
    list->setChecked(0, true);
    field(&window, "Text13")->setText(QStringLiteral("9999"));
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("输入的密码错误,请重新输入。")});
    // The balance box can be edited; the balance in the database decides.
    field(&window, "Text11")->setText(QStringLiteral("1000"));
    field(&window, "Text13")->setText(QStringLiteral("1234"));
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("帐户余额小于本次应收款金额。")});
    EXPECT_EQ(written(), before);
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE status = '完成'"), 0);

    list->setChecked(0, false);
    list->setChecked(1, true);
    EXPECT_EQ(text(&window, "Text5"), QStringLiteral("40"));
    click(&window, "Command4");
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(scalar("SELECT ZHYE || '/' || JF FROM jf WHERE CustomerNumber = 'A01'"), "60.0/40.0");
    EXPECT_EQ(scalar("SELECT sk || '|' || zl || '|' || SKFS FROM skjl"), "0.0|0.0|帐户付款");
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj IS NOT NULL"), 0) << "no stock issue from the card";
    EXPECT_EQ(scalar("SELECT ye FROM zw"), "40.0");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->text(0, 5), QStringLiteral("120"));
}

// Another desk pays from the card and recharges it while the checkout is
// open: the balance and points the checkout shows are read again with its
// lines, and a payment refused for the balance shows the balance compared
// (the window once showed 650 while it refused 640 against 550).
TEST_F(CheckoutWindowTest, TheBalanceAndPointsAreReadAgainWithTheLines) {
    {
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.ModifyMM("A01", "1234"), 1);
    }
    exec("UPDATE jf SET ZHYE = 650, JF = 230 WHERE CustomerNumber = 'A01'");
    openLine("A01", "", "私教课", "640");
    openLine("A01", "", "游泳", "100");
    const Id swim = std::stoll(scalar("SELECT YSID FROM ys WHERE Descri = '游泳'"));
    const auto balanceAndPoints = [this] { return scalar("SELECT ZHYE || '/' || JF FROM jf"); };
    const auto shown = [](CheckoutWindow& window) {
        return (text(&window, "Text11") + u'/' + text(&window, "Text12")).toStdString();
    };

    CheckoutWindow window;
    showCard(window, "A01");
    field<QRadioButton>(&window, "Option1")->setChecked(true);
    field(&window, "Text13")->setText(QStringLiteral("1234"));
    EXPECT_EQ(shown(window), "650/230");

    // Another desk settles 游泳 from the card, with 100 points.
    money::Settlement other = settlementOfA01(false);
    other.points = 100;
    other.lines = {{swim, "", 1, "100", "100"}};
    ASSERT_EQ(
        runDesks(1,
                 [&](int) { return money::settle(other).refusal == money::SettlementRefusal::None ? 0 : 1; }),
        std::vector<int>{0});
    ASSERT_EQ(balanceAndPoints(), "550.0/330.0");
    auto* list = field<ReportList>(&window, "lstYFByDW");
    ASSERT_EQ(list->count(), 2) << "the list as it was read";
    list->setChecked(list->text(0, 1) == QStringLiteral("私教课") ? 0 : 1, true);
    const std::string before = written();
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("帐户余额小于本次应收款金额。")});
    EXPECT_EQ(shown(window), "550/330") << "the balance compared";
    EXPECT_EQ(written(), before);

    // Another desk recharges the card; adding a line reads the lines again.
    ASSERT_EQ(runDesks(1,
                       [](int) {
                           const auto outcome = members::rechargeCard({.card = "A01",
                                                                       .memberName = "王五",
                                                                       .time = "2012-3-15 10:00:00",
                                                                       .handler = "李四",
                                                                       .remark = "",
                                                                       .amount = *Money::parse("200")});
                           return outcome == members::RechargeOutcome::Recharged ? 0 : 1;
                       }),
              std::vector<int>{0});
    whenOpen([this](QWidget* dialog) {
        field(dialog, "Text4")->setText(QStringLiteral("P01"));
        click(dialog, "Command1");
        static_cast<Dialog*>(dialog)->leave();
    });
    trigger(&window, "Toolbar13", Button::SpendProduct);
    EXPECT_EQ(list->count(), 2) << "私教课 and the product";
    EXPECT_EQ(shown(window), "750/330");
}

TEST_F(CheckoutWindowTest, AnUnknownAccountOrACardWithoutAnAccountWritesNothing) {
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C03', '孙七')");
    openLine("C03", "", "私教课", "40");
    openLine("A01", "", "私教课", "40");
    CheckoutWindow window;
    field<TextCombo>(&window, "Combo1")->setText(QStringLiteral("李四"));
    window.setCard(QStringLiteral("C03"));
    auto* list = field<ReportList>(&window, "lstYFByDW");
    list->setChecked(0, true);
    field(&window, "Text9")->setText(QStringLiteral("40"));
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该会员卡没有帐户,无法结算。")});

    window.setCard(QStringLiteral("A01"));
    list->setChecked(0, true);
    field(&window, "Text9")->setText(QStringLiteral("40"));
    field<QComboBox>(&window, "Combo3")->setEditText(QStringLiteral("银行"));
    click(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("账号不存在。")});
    EXPECT_EQ(count("SELECT count(*) FROM skjl"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE status = '完成'"), 0);
    EXPECT_EQ(scalar("SELECT JF FROM jf"), "0.0");

    // Quotes and dashes in the card box are only text.
    window.setCard(QStringLiteral("A01' OR '1'='1 --"));
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(text(&window, "Text19"), QStringLiteral(""));
}

// The checkout settles exactly the figure 本次收款金额 shows, the ticked
// lines' amounts added exactly and rounded once: the cash compared, the
// receipt, 找零, the card's debit and the cash account all come from it,
// and each line records its share of it (the lines add up to it).
TEST_F(CheckoutWindowTest, SettlesExactlyTheFigureItShows) {
    {
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.ModifyMM("A01", "1234"), 1);
    }
    const struct Case {
        std::vector<const char*> lines;
        const char* way;      // Option2 in cash, Option1 from the card
        const char* tendered; // typed into 提交金额 (cash)
        const char* shown;    // 本次收款金额
        const char* change;   // 找零 after settling
        const char* receipt;  // the receipt's 提交金额 and 找零
        const char* paid;     // each line's FK: its share of the receipt
        const char* card;     // the card's balance after settling, from 100
    } cases[] = {
        {{"1.005"}, "Option2", "1.01", "1.01", "0", "1.01|0.0", "1.01", "100.0"},
        {{"0.005", "0.005"}, "Option2", "0.01", "0.01", "0", "0.01|0.0", "0.01,0.0", "100.0"},
        {{"1.005"}, "Option2", "5", "1.01", "3.99", "5.0|3.99", "1.01", "100.0"},
        {{"0.005", "0.005"}, "Option1", "", "0.01", "0", "0.0|0.0", "0.01,0.0", "99.99"},
        {{"17.085", "1.005"}, "Option1", "", "18.09", "0", "0.0|0.0", "17.09,1.0", "81.91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lines.front()) + " " + c.way + " " + c.tendered);
        exec("DELETE FROM ys; DELETE FROM skjl; UPDATE jf SET ZHYE = 100; UPDATE zw SET ye = 0");
        for (const char* amount : c.lines)
            openLine("A01", "", "私教课", amount);
        CheckoutWindow window;
        ASSERT_TRUE(showActive(&window));
        showCard(window, "A01");
        field<QRadioButton>(&window, c.way)->click();
        auto* list = field<ReportList>(&window, "lstYFByDW");
        for (int row = 0; row < list->count(); ++row)
            tickWithMouse(list, row);
        EXPECT_EQ(text(&window, "Text5"), QString::fromUtf8(c.shown));
        if (*c.tendered) {
            clickInText(field(&window, "Text9"), -1);
            typeAsKeyboard(field(&window, "Text9"), QString::fromUtf8(c.tendered));
        } else {
            clickInText(field(&window, "Text13"), -1);
            typeAsKeyboard(field(&window, "Text13"), QStringLiteral("1234"));
        }
        clickWithMouse(&window, "Command4");
        ASSERT_EQ(boxTexts(), QStringList{});
        EXPECT_EQ(text(&window, "Text5"), QString::fromUtf8(c.shown));
        EXPECT_EQ(text(&window, "Text10"), QString::fromUtf8(c.change));
        EXPECT_EQ(scalar("SELECT sk || '|' || zl FROM skjl"), c.receipt);
        EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"),
                  scalar(std::string("SELECT ") + c.shown + " + 0.0"));
        EXPECT_EQ(scalar("SELECT group_concat(FK, ',') FROM (SELECT FK FROM ys ORDER BY YSID)"), c.paid);
        EXPECT_EQ(scalar("SELECT ZHYE FROM jf"), c.card);
    }
}

// The card's balance and the cash account are read, compared, moved and
// stored by the one rule: a card of 100.005 pays a line of 100.01 and is
// left at 0 (SQL's round(ZHYE - 100.01, 2) left -0.01), one of 0.015 pays
// 0.02. A balance that is no amount, or none, has no money moved over it.
TEST_F(CheckoutWindowTest, BalancesAreMovedByTheOneRule) {
    {
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.ModifyMM("A01", "1234"), 1);
    }
    // Settles A01's one open line of `amount` in cash or from the card; the
    // boxes the window raised, and whether it wrote nothing.
    bool wroteNothing = false;
    const auto settleOne = [this, &wroteNothing](const char* amount, bool fromCard) {
        exec("DELETE FROM ys");
        openLine("A01", "", "私教课", amount);
        const std::string before = written();
        CheckoutWindow window;
        EXPECT_TRUE(showActive(&window));
        showCard(window, "A01");
        field<QRadioButton>(&window, fromCard ? "Option1" : "Option2")->click();
        tickWithMouse(field<ReportList>(&window, "lstYFByDW"), 0);
        QLineEdit* typed = field(&window, fromCard ? "Text13" : "Text9");
        clickInText(typed, -1);
        typeAsKeyboard(typed, fromCard ? QStringLiteral("1234") : QString::fromUtf8(amount));
        clickWithMouse(&window, "Command4");
        wroteNothing = written() == before;
        return boxTexts();
    };
    const struct Case {
        const char* balance; // the card's, as stored
        const char* line;
        const char* left;    // the card's balance after paying it
        const char* account; // the cash account's, from 0.005
    } cases[] = {{"100.005", "100.01", "0.0", "100.02"},
                 {"0.015", "0.02", "0.0", "0.03"},
                 {"96.985", "1.005", "95.98", "1.02"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        exec(std::string("UPDATE jf SET ZHYE = ") + c.balance + "; UPDATE zw SET ye = 0.005");
        EXPECT_EQ(settleOne(c.line, true), QStringList{});
        EXPECT_EQ(scalar("SELECT ZHYE FROM jf"), c.left);
        EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), c.account);
    }

    exec("DELETE FROM skjl; UPDATE zw SET ye = 0");
    for (const auto& [stored, shown] :
         {std::pair{"'12.3元'", "12.3元"}, {"''", "（空）"}, {"NULL", "（空）"}}) {
        SCOPED_TRACE(stored);
        storeAsAnOlderFile(std::string("UPDATE jf SET ZHYE = ") + stored);
        EXPECT_EQ(
            settleOne("5", true),
            QStringList{
                QStringLiteral("会员卡 A01 的余额无法读取：%1，没有结算").arg(QString::fromUtf8(shown))});
        EXPECT_TRUE(wroteNothing);
        // In cash the card's balance does not move: the sale is made.
        EXPECT_EQ(settleOne("5", false), QStringList{});
        EXPECT_EQ(scalar("SELECT count(*) FROM skjl"), "1");
        exec("DELETE FROM skjl; UPDATE zw SET ye = 0");
    }
    storeAsAnOlderFile("UPDATE jf SET ZHYE = 100; UPDATE zw SET ye = '5元' WHERE zh = '现金'");
    EXPECT_EQ(settleOne("5", false), QStringList{QStringLiteral("帐户 现金 的余额无法读取：5元，没有结算")});
    EXPECT_TRUE(wroteNothing);
}

// A product line paid in cash leaves the warehouse by a ledger row of the
// exact opposite of its amount as listed (stock keeps its value), while
// the line records its share of the money taken.
TEST_F(CheckoutWindowTest, AProductLinesStockRowIsTheExactOppositeOfItsAmount) {
    openLine("A01", "P01", "矿泉水", "1.005", "1", "1.005");
    openLine("A01", "P01", "矿泉水", "0.005", "1", "0.005");
    CheckoutWindow window;
    ASSERT_TRUE(showActive(&window));
    showCard(window, "A01");
    field<TextCombo>(&window, "Combo5")->setText(QStringLiteral("一号库"));
    auto* list = field<ReportList>(&window, "lstYFByDW");
    for (int row = 0; row < list->count(); ++row)
        tickWithMouse(list, row);
    EXPECT_EQ(text(&window, "Text5"), QStringLiteral("1.01"));
    clickInText(field(&window, "Text9"), -1);
    typeAsKeyboard(field(&window, "Text9"), QStringLiteral("1.01"));
    clickWithMouse(&window, "Command4");
    ASSERT_EQ(boxTexts(), QStringList{});
    EXPECT_EQ(scalar("SELECT group_concat(sl || ':' || JSumFee, ',') FROM "
                     "(SELECT sl, JSumFee FROM dqkc WHERE bj IS NOT NULL ORDER BY dqKCID)"),
              "-1.0:-1.005,-1.0:-0.005");
    EXPECT_EQ(scalar("SELECT group_concat(FK, ',') FROM (SELECT FK FROM ys ORDER BY YSID)"), "1.01,0.0");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "1.01");
    // Reversing the line takes back its own row.
    EXPECT_EQ(money::reverseSettlement(std::stoll(scalar("SELECT min(YSID) FROM ys"))),
              money::ReversalOutcome::Reversed);
    EXPECT_EQ(scalar("SELECT group_concat(JSumFee) FROM dqkc WHERE bj IS NOT NULL"), "-0.005");
}

// Figures that follow what cannot be read are cleared, never left from
// before: 找零 once 本次收款金额 cannot be read, the balance and points of a
// card without an account.
TEST_F(CheckoutWindowTest, FiguresItCannotWorkOutAreCleared) {
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C03', '孙七')");
    openLine("A01", "", "私教课", "40");
    storeAsAnOlderFile("INSERT INTO ys (YSBH, BH, wldw, SumFee, YF, sl, zkl, DateOn, status, Descri) VALUES "
                       "('SKD1', '', 'A01', '12.3元', 1, 1, 1, '2012-03-15 09:00:00', '未完成', '游泳')");
    CheckoutWindow window;
    ASSERT_TRUE(showActive(&window));
    showCard(window, "A01");
    auto* list = field<ReportList>(&window, "lstYFByDW");
    ASSERT_EQ(list->count(), 2);
    const int readable = list->text(0, 1) == QStringLiteral("私教课") ? 0 : 1;
    tickWithMouse(list, readable);
    clickInText(field(&window, "Text9"), -1);
    typeAsKeyboard(field(&window, "Text9"), QStringLiteral("50"));
    EXPECT_EQ(text(&window, "Text10"), QStringLiteral("10"));
    tickWithMouse(list, 1 - readable);
    EXPECT_EQ(text(&window, "Text5"), QStringLiteral("40（另有 1 行金额无法读取，未计入）"));
    EXPECT_EQ(text(&window, "Text10"), QStringLiteral(""));
    clickWithMouse(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误。")});
    EXPECT_EQ(count("SELECT count(*) FROM skjl"), 0);

    EXPECT_EQ(text(&window, "Text11"), QStringLiteral("100"));
    window.setCard(QStringLiteral("C03"));
    EXPECT_EQ(text(&window, "Text11"), QStringLiteral(""));
    EXPECT_EQ(text(&window, "Text12"), QStringLiteral(""));
}

TEST_F(CheckoutWindowTest, ServiceLinesPickerAndDelete) {
    exec("INSERT INTO lx (LX) VALUES ('私教')");
    exec("INSERT INTO mc (LXID, MC) VALUES ((SELECT max(LXID) FROM lx), '单节课')");
    exec("INSERT INTO fwnr (LX, MC, Price) VALUES ('私教', '单节课', 80)");
    CheckoutWindow window;
    field<TextCombo>(&window, "Combo1")->setText(QStringLiteral("李四"));

    trigger(&window, "Toolbar13", Button::SpendService);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号不能为空。")});

    // The picker hands a card over by a double-click on its row.
    whenOpen([this](QWidget* w) {
        auto* picker = dynamic_cast<MemberPicker*>(w);
        ASSERT_NE(picker, nullptr);
        auto* list = field<ReportList>(picker, "lstEnp");
        ASSERT_EQ(list->count(), 1);
        field<QRadioButton>(picker, "Option2")->setChecked(true);
        field<TextCombo>(picker, "Combo2")->setText(QStringLiteral("王"));
        ASSERT_EQ(list->count(), 1);
        field<TextCombo>(picker, "Combo2")->setText(QStringLiteral("'--"));
        EXPECT_EQ(list->count(), 0);
        field<TextCombo>(picker, "Combo2")->setText(QStringLiteral("五"));
        click(picker, "Command1");
        picker->leave();
    });
    click(&window, "Command1");
    EXPECT_EQ(text(&window, "Combo4"), QStringLiteral("A01"));
    EXPECT_EQ(text(&window, "Text19"), QStringLiteral("王五"));

    whenOpen([this](QWidget* w) {
        auto* dialog = dynamic_cast<ServiceLineDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* type = field<QComboBox>(dialog, "Combo1");
        type->setCurrentIndex(0);
        emit type->activated(0);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(type, &out);
        auto* name = field<QComboBox>(dialog, "Combo2");
        ASSERT_EQ(name->count(), 1);
        name->setCurrentIndex(0);
        QApplication::sendEvent(name, &out);
        EXPECT_EQ(text(dialog, "Text8"), QStringLiteral("80"));
        EXPECT_EQ(text(dialog, "Text3"), QStringLiteral("72"));
        field(dialog, "Text3")->setText(QStringLiteral("abc"));
        click(dialog, "Command4");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        field(dialog, "Text1")->setText(QStringLiteral("1"));
        field(dialog, "Text2")->setText(QStringLiteral("0.5"));
        EXPECT_EQ(text(dialog, "Text3"), QStringLiteral("40"));
        click(dialog, "Command4");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("服务项目已添加")});
        dialog->leave();
    });
    trigger(&window, "Toolbar13", Button::SpendService);
    EXPECT_EQ(scalar("SELECT BH || '|' || Descri || '|' || SumFee || '|' || YF || '|' || zkl FROM ys"),
              "|单节课|40.0|80.0|0.5");
    auto* list = field<ReportList>(&window, "lstYFByDW");
    ASSERT_EQ(list->count(), 1);

    answer(QMessageBox::No);
    trigger(&window, "Toolbar13", Button::RemoveLine);
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 1);
    answer(QMessageBox::Yes);
    trigger(&window, "Toolbar13", Button::RemoveLine);
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 0);
    EXPECT_EQ(text(&window, "Text3"), QStringLiteral("0"));
}

} // namespace
} // namespace tavik::test
