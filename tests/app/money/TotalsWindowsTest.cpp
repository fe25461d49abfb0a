#include "AwkwardAmounts.h"
#include "MoneyWindowTest.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"

#include <QDateEdit>

namespace tavik::test {
namespace {

using namespace tavik::ui;

const QString AwkwardTotal = awkwardTotal();

class TotalsWindowsTest : public MoneyWindowTest {
protected:
    // A settled income line of A01 paid yesterday, handled by `handler`.
    void income(const std::string& amount, const std::string& handler = "李四",
                const std::string& paidAt = "2012-03-14 11:00:00") {
        exec("INSERT INTO ys (YSBH, wldw, SumFee, FK, FKSJ, Employee, status, Descri, ZH) VALUES ('SKD1', "
             "'A01', " +
             amount + ", " + amount + ", '" + paidAt + "', '" + handler + "', '完成', '私教课', '现金')");
    }
    // A paid payable, paid yesterday.
    void expense(const std::string& amount) {
        exec("INSERT INTO yf (BH, WLDW, SumFee, FK, FKSJ, YFBH, Status) VALUES ('C1', '供应商', " + amount +
             ", " + amount + ", '2012-03-14 11:00:00', 'FKD1', '完成')");
    }
};

TEST_F(TotalsWindowsTest, IncomeExpenseDayMonthAndProfitAddEveryRowExactly) {
    for (const char* amount : Awkward) {
        income(amount);
        expense(amount);
    }
    IncomeStatistics incomeList;
    click(&incomeList, "Command2");
    EXPECT_EQ(field<ReportList>(&incomeList, "lstYFByDW")->count(), 8);
    EXPECT_EQ(text(&incomeList, "Label4"), AwkwardTotal);

    ExpenseStatistics expenseList;
    click(&expenseList, "Command2");
    EXPECT_EQ(text(&expenseList, "Label4"), AwkwardTotal);

    DailyIncome daily;
    field<QDateEdit>(&daily, "DTPicker1")->setDate(QDate(2012, 3, 14));
    EXPECT_EQ(text(&daily, "Label4"), AwkwardTotal);
    MonthlyIncome monthly;
    EXPECT_EQ(text(&monthly, "Label4"), AwkwardTotal);

    ProfitStatement profit;
    click(&profit, "Command2");
    EXPECT_EQ(text(&profit, "Label4"), AwkwardTotal);
    EXPECT_EQ(text(&profit, "Label15"), AwkwardTotal);
    EXPECT_EQ(text(&profit, "Label6"), QStringLiteral("0（另有 2 行金额无法读取，未计入）"));
}

// A grouping lists each group's exact sum (one row each here) and adds the
// groups it lists; a group holding a text that is no number says so.
TEST_F(TotalsWindowsTest, GroupedViewsAddEveryGroupAndSayTheOneTheyCannotRead) {
    int handler = 0;
    for (const char* amount : Awkward)
        income(amount, "经办人" + std::to_string(++handler));
    IncomeStatistics window;
    whenOpen([this](QWidget* w) {
        auto* list = field<ReportList>(w, "lstYFByDW");
        ASSERT_EQ(list->count(), 8);
        QStringList sums;
        for (int i = 0; i < list->count(); ++i)
            sums << list->text(i, 1);
        sums.sort();
        EXPECT_EQ(sums, (QStringList{QStringLiteral(""), QStringLiteral("-2.68"), QStringLiteral("0.01"),
                                     QStringLiteral("1.01"), QStringLiteral("1000000000000000"),
                                     QStringLiteral("123456789.5"), QStringLiteral("2.68"),
                                     QStringLiteral("无法读取：12.3元")}));
        EXPECT_EQ(text(w, "Label4"), QStringLiteral("1000000123456790.52（另有 1 行金额无法读取，未计入）"));
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command6");
}

TEST_F(TotalsWindowsTest, YearsPastAHundredMillionAddUp) {
    income("151520340", "李四", "2011-05-01 10:00:00");
    income("165640335", "李四", "2012-03-14 10:00:00");
    IncomeStatistics window;
    whenOpen([this](QWidget* w) {
        trigger(w, "Toolbar1#3");
        EXPECT_EQ(field<ReportList>(w, "lstYFByDW")->count(), 2);
        EXPECT_EQ(text(w, "Label4"), QStringLiteral("317160675"));
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command7");
}

TEST_F(TotalsWindowsTest, VoucherAndCheckoutAddEveryRowTheyList) {
    for (const char* amount : Awkward) {
        exec(std::string("INSERT INTO yf (BH, WLDW, SumFee, Status) VALUES ('C1', '供应商', ") + amount +
             ", '未完成')");
        exec(
            std::string("INSERT INTO ys (YSBH, BH, wldw, SumFee, YF, sl, zkl, DateOn, status, Descri) VALUES "
                        "('SKD1', '', 'A01', ") +
            amount + ", " + amount + ", 1, 1, '2012-03-15 09:00:00', '未完成', '私教课')");
    }
    PaymentVoucher voucher;
    field<TextCombo>(&voucher, "Combo4")->setText(QStringLiteral("供应商"));
    EXPECT_EQ(field<ReportList>(&voucher, "lstYFByDW")->count(), 8);
    EXPECT_EQ(text(&voucher, "Text3"), AwkwardTotal);
    EXPECT_EQ(text(&voucher, "Text8"), QStringLiteral("0"));
    EXPECT_EQ(text(&voucher, "Text4"), AwkwardTotal);

    // A payable whose total and paid amount both cannot be read is one row
    // the amount due leaves out; the payment box takes the figure alone.
    exec("INSERT INTO yf (BH, WLDW, SumFee, FK, Status) VALUES ('C2', '供应商乙', 10, 4, '未完成'), "
         "('C3', '供应商乙', '5元', '1元', '未完成')");
    field<TextCombo>(&voucher, "Combo4")->setText(QStringLiteral("供应商乙"));
    const QString unread = QStringLiteral("（另有 1 行金额无法读取，未计入）");
    EXPECT_EQ(text(&voucher, "Text3"), QStringLiteral("10") + unread);
    EXPECT_EQ(text(&voucher, "Text8"), QStringLiteral("4") + unread);
    EXPECT_EQ(text(&voucher, "Text4"), QStringLiteral("6") + unread);
    EXPECT_EQ(text(&voucher, "Text5"), QStringLiteral("6"));

    CheckoutWindow checkout;
    field<TextCombo>(&checkout, "Combo1")->setText(QStringLiteral("李四"));
    checkout.setCard(QStringLiteral("A01"));
    auto* lines = field<ReportList>(&checkout, "lstYFByDW");
    EXPECT_EQ(lines->count(), 8);
    EXPECT_EQ(text(&checkout, "Text3"), AwkwardTotal);
    // 本次收款金额 adds the ticked lines as 收款总额 adds them all.
    for (int row = 0; row < lines->count(); ++row)
        lines->setChecked(row, true);
    EXPECT_EQ(text(&checkout, "Text5"), AwkwardTotal);
}

// The receivable and payable lists: one row a card or party (its exact
// sum), the status panel's total rounded to whole yuan after every row.
TEST_F(TotalsWindowsTest, ReceivableAndPayableListsCountEveryRow) {
    exec("DELETE FROM cus; DELETE FROM jf");
    int card = 0;
    for (const char* amount : Awkward) {
        const std::string key = "C" + std::to_string(++card);
        exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('" + key + "', '会员')");
        exec("INSERT INTO ys (wldw, SumFee, status) VALUES ('" + key + "', " + amount + ", '未完成')");
        exec("INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('" + key + "', " + amount + ", 0, '未完成')");
    }
    MainWindow main(QStringLiteral("admin"), [](int) { return true; });
    // 0.01 → 0, +2.68 → 3, -2.68 → 0, +1.01 → 1, +123456789.5 → 123456790
    // (the even one), +1e15; "12.3元" said; NULL nothing.
    const QString total = QStringLiteral("1000000123456790（另有 1 行金额无法读取，未计入）");
    main.refresh(Refresh::YSShow);
    EXPECT_EQ(main.list(QStringLiteral("lstYS"))->count(), 8);
    EXPECT_EQ(main.statusText(StatusPanel::Count), QStringLiteral("总金额:") + total);
    main.refresh(Refresh::YFShow);
    EXPECT_EQ(main.statusText(StatusPanel::Count), QStringLiteral("总金额：") + total);
}

} // namespace
} // namespace tavik::test
