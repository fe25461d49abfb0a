// The payment voucher: its payment as a business function, and its 账号 pick
// list driven by keyboard and mouse.

#include "money/Payment.h"
#include "MoneyWindowTest.h"
#include "db/DbError.h"
#include "support/StatementCount.h"
#include "ui/DocumentNumbers.h"

#include <map>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class PaymentTest : public MoneyWindowTest {
protected:
    void SetUp() override {
        MoneyWindowTest::SetUp();
        exec("INSERT INTO zw (MC, zh, ye) VALUES ('银行', '6222', 100)");
        exec("INSERT INTO yf (BH, WLDW, SumFee, FK, Status) VALUES ('C1', '供应商', 100, 0, '未完成'), "
             "('C2', '供应商', 50, 20, '未完成')");
    }
    Id payable(const char* number) {
        return std::stoll(scalar(std::string("SELECT YFID FROM yf WHERE BH = '") + number + "'"));
    }
    std::string written() {
        return scalar(
            "SELECT (SELECT group_concat(Status || FK) FROM yf) || '|' || (SELECT group_concat(ye) FROM zw)");
    }
    static Money yuan(const char* text) { return *Money::parse(text); }
    // The voucher listing a party's payables, to be paid from 银行 6222 by 李四.
    void payFrom6222(PaymentVoucher& voucher, const char* party) {
        field<TextCombo>(&voucher, "Combo4")->setText(QString::fromUtf8(party));
        field<TextCombo>(&voucher, "Combo1")->setText(QStringLiteral("李四"));
        field<TextCombo>(&voucher, "Combo2")->setText(QStringLiteral("银行"));
        field<TextCombo>(&voucher, "Combo3")->setText(QStringLiteral("6222"));
    }
};

// The payment as a business function: the account pays the payment shown,
// which must be what the payables owe (paying all, at least that); each
// payable records its total, or what it still owed when only the ticked are
// paid.
TEST_F(PaymentTest, PaysWhatItShowsOrNothing) {
    const std::string before = written();
    // C2 as the voucher lists it (total 50, 20 paid).
    const auto c2 = [this] {
        return money::PaidPayable{.id = payable("C2"), .total = "50", .paidBefore = "20"};
    };
    struct Refused {
        const char* account;
        money::PaymentMode mode;
        const char* payment;
        money::PaymentRefusal refusal;
    };
    using enum money::PaymentMode;
    for (const Refused& r : {Refused{"6223", Ticked, "30", money::PaymentRefusal::NoSuchAccount},
                             Refused{"6222", All, "100.01", money::PaymentRefusal::BalanceShort},
                             Refused{"6222", All, "29.99", money::PaymentRefusal::NotWhatIsOwed},
                             Refused{"6222", Ticked, "50", money::PaymentRefusal::NotWhatIsOwed},
                             Refused{"6222", Ticked, "29.99", money::PaymentRefusal::NotWhatIsOwed}}) {
        const auto outcome = money::pay({.voucher = "FKD1",
                                         .party = "供应商",
                                         .handler = "李四",
                                         .account = r.account,
                                         .remark = "",
                                         .mode = r.mode,
                                         .payment = yuan(r.payment),
                                         .payables = {c2()}});
        EXPECT_EQ(outcome.refusal, r.refusal) << r.account << " " << r.payment;
        EXPECT_EQ(written(), before);
    }
    // A payable whose amount is no number is never paid.
    EXPECT_THROW(money::pay({.voucher = "FKD1",
                             .party = "供应商",
                             .handler = "李四",
                             .account = "6222",
                             .remark = "",
                             .mode = All,
                             .payment = yuan("100"),
                             .payables = {{.id = payable("C1"), .total = "100元", .paidBefore = ""}}}),
                 db::DbError);
    EXPECT_EQ(written(), before);

    const auto paid = money::pay({.voucher = "FKD1",
                                  .party = "供应商",
                                  .handler = "李四",
                                  .account = "6222",
                                  .remark = "备注",
                                  .mode = Ticked,
                                  .payment = yuan("30"),
                                  .payables = {c2()}});
    EXPECT_EQ(paid.refusal, money::PaymentRefusal::None);
    EXPECT_EQ(paid.balance, "100");
    EXPECT_EQ(scalar("SELECT Status || '|' || FK || '|' || YFBH || '|' || ZH || '|' || Employee FROM yf "
                     "WHERE BH = 'C2'"),
              "完成|30.0|FKD1|6222|李四");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '6222'"), "70.0");
}

// A voucher lists C1 and C2; another desk then pays, changes or removes one
// of them. Paying the list as it stands pays nothing, and debits nothing.
TEST_F(PaymentTest, APayableNoLongerOpenAsListedPaysNothing) {
    const struct Case {
        const char* meanwhile;
    } cases[] = {
        {"UPDATE yf SET Status = '完成', FK = 50 WHERE BH = 'C2'"},
        {"UPDATE yf SET SumFee = 80 WHERE BH = 'C2'"},
        {"UPDATE yf SET FK = 30 WHERE BH = 'C2'"},
        {"UPDATE yf SET WLDW = '另一供应商' WHERE BH = 'C2'"},
        {"DELETE FROM yf WHERE BH = 'C2'"},
    };
    exec("UPDATE zw SET ye = 1000");
    for (const Case& c : cases) {
        const money::Payment listed{.voucher = "FKD2",
                                    .party = "供应商",
                                    .handler = "李四",
                                    .account = "6222",
                                    .remark = "",
                                    .mode = money::PaymentMode::All,
                                    .payment = yuan("130"),
                                    .payables = {{.id = payable("C1"), .total = "100", .paidBefore = "0"},
                                                 {.id = payable("C2"), .total = "50", .paidBefore = "20"}}};
        exec(c.meanwhile);
        const std::string before = written();
        EXPECT_EQ(money::pay(listed).refusal, money::PaymentRefusal::PayablesChanged) << c.meanwhile;
        EXPECT_EQ(written(), before) << c.meanwhile;
        exec("DELETE FROM yf; INSERT INTO yf (BH, WLDW, SumFee, FK, Status) VALUES "
             "('C1', '供应商', 100, 0, '未完成'), ('C2', '供应商', 50, 20, '未完成')");
    }
}

// A voucher of a few hundred payables sends a statement per batch of them,
// not one per payable, each payable recording its own amount: paying the
// ticked, its total less what it showed as paid.
TEST_F(PaymentTest, AVoucherOfManyPayablesPaysThemInAFewStatements) {
    exec("UPDATE zw SET ye = 100000;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
         "INSERT INTO yf (BH, WLDW, SumFee, FK, Status) "
         "SELECT 'P' || i, '供应商乙', 10 + i % 7, i % 3, '未完成' FROM n");
    money::Payment p{.voucher = "FKD9",
                     .party = "供应商乙",
                     .handler = "李四",
                     .account = "6222",
                     .remark = "批量",
                     .mode = money::PaymentMode::Ticked,
                     .payment = {},
                     .payables = {}};
    const auto listed = eTavecDBCall().ShowYFByMC("供应商乙");
    for (const auto& row : *listed)
        p.payables.push_back(
            {.id = std::stoll(row.ID.str()), .total = row.SumFee.str(), .paidBefore = row.FK.str()});
    ASSERT_EQ(p.payables.size(), 300u);
    p.payment = *money::owed(p.payables);

    StatementCount statements(path(), {"UPDATE yf SET"});
    const auto outcome = money::pay(p);
    statements.stop();
    ASSERT_EQ(outcome.refusal, money::PaymentRefusal::None);

    EXPECT_EQ(count("SELECT count(*) FROM yf WHERE Status = '完成' AND YFBH = 'FKD9' AND ZH = '6222' AND "
                    "Employee = '李四' AND Descri = '批量' AND "
                    "FK = 10 + CAST(substr(BH, 2) AS INTEGER) % 7 - CAST(substr(BH, 2) AS INTEGER) % 3"),
              300);
    EXPECT_EQ(
        scalar("SELECT group_concat(Status || FK, ',') FROM (SELECT Status, FK FROM yf WHERE WLDW = '供应商' "
               "ORDER BY YFID) AS untouched"),
        "未完成0.0,未完成20.0");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '6222'"), "96397.0"); // 3,603 paid
    if (statements.counting()) {
        EXPECT_EQ(statements.counts(), (std::map<std::string, int>{{"UPDATE yf SET", 2}}));
    }
}

// The voucher pays what it shows, each payable read by the one rule in the
// window and in the unit that pays: a total of 1.005 is 1.01, two of 0.005
// owe 0.01 together; paying the ticked shows and debits their totals less
// what they show as paid. What the payables record adds up to the payment
// (each its share, rounded once), so 支出统计 adds up to the money moved.
// Paying all for more than is owed debits the payment typed, each payable
// recording its total.
TEST_F(PaymentTest, TheVoucherPaysTheFigureItShows) {
    const struct Case {
        const char* payables; // the rows of 供应商丙: number, total, paid
        bool ticked;          // paid by ticking them after a payment below the amount due
        const char* typed;    // typed over 本次付款金额 paying all (empty: as shown)
        const char* shown;    // 本次付款金额 as 确定 is pressed
        const char* recorded; // each payable's FK after paying
        const char* balance;  // the account's balance after paying, from 100
    } cases[] = {
        {"('D1', 1.005, 0)", false, "", "1.01", "1.01", "98.99"},
        {"('D1', 0.005, 0), ('D2', 0.005, NULL)", false, "", "0.01", "0.01,0.0", "99.99"},
        {"('D1', 50, 20)", true, "", "30", "30.0", "70.0"},
        {"('D1', 0.005, 0), ('D2', 1.005, 0.5)", true, "", "0.51", "0.01,0.5", "99.49"},
        {"('D1', 1.005, 0), ('D2', 2, 1)", true, "", "2.01", "1.01,1.0", "97.99"},
        {"('D1', 1.005, 0), ('D2', 2, 0)", false, "5", "5", "1.01,2.0", "95.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payables);
        exec("DELETE FROM yf; UPDATE zw SET ye = 100");
        exec(
            std::string("INSERT INTO yf (BH, SumFee, FK, WLDW, Status) SELECT v.*, '供应商丙', '未完成' FROM "
                        "(VALUES ") +
            c.payables + ") AS v");
        PaymentVoucher voucher;
        ASSERT_TRUE(showActive(&voucher));
        payFrom6222(voucher, "供应商丙");
        auto* list = field<ReportList>(&voucher, "lstYFByDW");
        if (c.ticked) {
            QLineEdit* payment = field(&voucher, "Text5");
            clickInText(payment, -1);
            QTest::keyClick(payment, Qt::Key_A, Qt::ControlModifier);
            typeAsKeyboard(payment, QStringLiteral("0"));
            ASSERT_EQ(payment->text(), QStringLiteral("0"));
            clickWithMouse(&voucher, "Command4");
            ASSERT_EQ(boxTexts(),
                      QStringList{QStringLiteral("本次付款金额小于应付金额，请在将要结算的业务前打对号。")});
            for (int row = 0; row < list->count(); ++row)
                tickWithMouse(list, row);
        }
        if (*c.typed) {
            QLineEdit* payment = field(&voucher, "Text5");
            clickInText(payment, -1);
            QTest::keyClick(payment, Qt::Key_A, Qt::ControlModifier);
            typeAsKeyboard(payment, QString::fromUtf8(c.typed));
        }
        EXPECT_EQ(text(&voucher, "Text5"), QString::fromUtf8(c.shown));
        clickWithMouse(&voucher, "Command4");
        EXPECT_EQ(boxTexts(), QStringList{});
        EXPECT_EQ(scalar("SELECT count(*) FROM yf WHERE Status <> '完成'"), "0");
        EXPECT_EQ(scalar("SELECT group_concat(FK, ',') FROM (SELECT FK FROM yf ORDER BY YFID)"), c.recorded);
        EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '6222'"), c.balance);
    }
}

// The account paying is read, compared and debited by the one rule: 100.005
// pays 100.01 and is left at 0. One whose balance is no amount is never
// debited.
TEST_F(PaymentTest, TheAccountIsDebitedByTheOneRule) {
    exec("DELETE FROM yf; INSERT INTO yf (BH, WLDW, SumFee, FK, Status) VALUES ('D1', '供应商丁', 100.01, 0, "
         "'未完成')");
    const auto pay = [this] {
        PaymentVoucher voucher;
        EXPECT_TRUE(showActive(&voucher));
        payFrom6222(voucher, "供应商丁");
        clickWithMouse(&voucher, "Command4");
        return boxTexts();
    };
    for (const auto& [stored, shown] : {std::pair{"'12.3元'", "12.3元"}, {"NULL", "（空）"}}) {
        storeAsAnOlderFile(std::string("UPDATE zw SET ye = ") + stored + " WHERE zh = '6222'");
        const std::string before = written();
        EXPECT_EQ(
            pay(),
            QStringList{
                QStringLiteral("帐户 6222 的余额无法读取：%1，没有付款").arg(QString::fromUtf8(shown))});
        EXPECT_EQ(written(), before);
    }
    exec("UPDATE zw SET ye = 100.005 WHERE zh = '6222'");
    EXPECT_EQ(pay(), QStringList{});
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '6222'"), "0.0");
    EXPECT_EQ(scalar("SELECT Status || FK FROM yf"), "完成100.01");
}

// A payable whose total or paid amount is no number, or that has no total,
// is never paid as one of 0 (with the window's check gone, '5元' was marked
// 完成 as paid 0).
TEST_F(PaymentTest, APayableItCannotReadIsNeverPaid) {
    const struct Case {
        const char* total;
        const char* paid;
        const char* message;
    } cases[] = {
        {"'5元'", "0", "业务编号 C3 的金额无法读取：5元，没有付款"},
        {"10", "'1元'", "业务编号 C3 的金额无法读取：1元，没有付款"},
        {"NULL", "NULL", "业务编号 C3 的金额无法读取：（空），没有付款"},
    };
    for (const Case& c : cases) {
        storeAsAnOlderFile(
            std::string("DELETE FROM yf WHERE BH = 'C3'; INSERT INTO yf (BH, WLDW, SumFee, FK, "
                        "Status) VALUES ('C3', '供应商乙', ") +
            c.total + ", " + c.paid + ", '未完成')");
        const std::string before = written();
        PaymentVoucher voucher;
        ASSERT_TRUE(showActive(&voucher));
        payFrom6222(voucher, "供应商乙");
        clickWithMouse(&voucher, "Command4");
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(written(), before);
    }
}

TEST_F(PaymentTest, AVoucherNumberNoPayableCarries) {
    // The clock stands at 2012-3-15 10:00:00.
    EXPECT_EQ(documentNumber(numbers::PaymentVoucher), QStringLiteral("FKD20123151000"));
    exec("UPDATE yf SET YFBH = 'FKD20123151000' WHERE BH = 'C1'");
    exec("UPDATE yf SET YFBH = 'FKD20123151001' WHERE BH = 'C2'");
    EXPECT_EQ(documentNumber(numbers::PaymentVoucher), QStringLiteral("FKD20123151002"));
    PaymentVoucher voucher;
    EXPECT_EQ(text(&voucher, "Text1"), QStringLiteral("FKD20123151002"));
}

// The 账号 box offers the chosen account's numbers when the operator enters
// it; an entry picked from its list stays picked, by keyboard or by mouse.
TEST_F(PaymentTest, AnAccountNumberPickedFromTheListStaysPicked) {
    for (const bool byMouse : {false, true}) {
        PaymentVoucher voucher;
        voucher.show();
        QApplication::setActiveWindow(&voucher);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&voucher));
        field<TextCombo>(&voucher, "Combo4")->setText(QStringLiteral("供应商"));
        field<TextCombo>(&voucher, "Combo1")->setText(QStringLiteral("李四"));
        field<TextCombo>(&voucher, "Combo2")->setText(QStringLiteral("现金"));
        auto* number = field<TextCombo>(&voucher, "Combo3");
        field<TextCombo>(&voucher, "Combo2")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(number->hasFocus());
        ASSERT_EQ(number->count(), 1) << "entering the box offers the account's numbers";
        EXPECT_EQ(number->currentText(), QStringLiteral(""));

        QAbstractItemView* list = number->view();
        if (byMouse) {
            number->showPopup();
            ASSERT_TRUE(list->isVisible());
            const QRect item = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        } else {
            QTest::keyClick(number, Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(list->isVisible());
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        }
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(number->hasFocus());
        EXPECT_EQ(number->currentText(), QStringLiteral("现金")) << (byMouse ? "mouse" : "keyboard");

        // 确定 then finds the number: too little in the cash account.
        click(&voucher, "Command4");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("本次付款金额大于所选择账户余额，请确认。")})
            << (byMouse ? "mouse" : "keyboard");
        voucher.close();
    }
}

} // namespace
} // namespace tavik::test
