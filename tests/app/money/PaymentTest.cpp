// The payment voucher: its payment as a business function, and its 账号 pick
// list driven by keyboard and mouse.

#include "money/Payment.h"
#include "MoneyWindowTest.h"
#include "db/DbError.h"
#include "ui/DocumentNumbers.h"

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
};

TEST_F(PaymentTest, PaysWhatThePayablesRecordOrNothing) {
    const std::string before = written();
    // C2 as the voucher lists it (total 50, 20 paid), paying 30.
    const auto c2 = [this] { return money::PaidPayable{payable("C2"), yuan("50"), yuan("20"), yuan("30")}; };
    struct Refused {
        const char* account;
        const char* payment;
        money::PaymentRefusal refusal;
    };
    for (const Refused& r : {Refused{"6223", "30", money::PaymentRefusal::NoSuchAccount},
                             Refused{"6222", "100.01", money::PaymentRefusal::BalanceShort}}) {
        const auto outcome = money::pay({.voucher = "FKD1",
                                         .party = "供应商",
                                         .handler = "李四",
                                         .account = r.account,
                                         .remark = "",
                                         .payment = yuan(r.payment),
                                         .payables = {c2()}});
        EXPECT_EQ(outcome.refusal, r.refusal) << r.account << " " << r.payment;
        EXPECT_EQ(written(), before);
    }
    // The debit alone can exceed the balance too.
    EXPECT_EQ(money::pay({.voucher = "FKD1",
                          .party = "供应商",
                          .handler = "李四",
                          .account = "6222",
                          .remark = "",
                          .payment = yuan("1"),
                          .payables = {{payable("C1"), yuan("100"), yuan("0"), yuan("100.5")}}})
                  .refusal,
              money::PaymentRefusal::BalanceShort);

    const auto paid = money::pay({.voucher = "FKD1",
                                  .party = "供应商",
                                  .handler = "李四",
                                  .account = "6222",
                                  .remark = "备注",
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
                                    .payment = yuan("130"),
                                    .payables = {{payable("C1"), yuan("100"), yuan("0"), yuan("100")},
                                                 {payable("C2"), yuan("50"), yuan("20"), yuan("30")}}};
        exec(c.meanwhile);
        const std::string before = written();
        EXPECT_EQ(money::pay(listed).refusal, money::PaymentRefusal::PayablesChanged) << c.meanwhile;
        EXPECT_EQ(written(), before) << c.meanwhile;
        exec("DELETE FROM yf; INSERT INTO yf (BH, WLDW, SumFee, FK, Status) VALUES "
             "('C1', '供应商', 100, 0, '未完成'), ('C2', '供应商', 50, 20, '未完成')");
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
