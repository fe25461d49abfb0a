#include "AwkwardAmounts.h"
#include "MoneyWindowTest.h"

#include "core/DecimalSum.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDateEdit>

namespace tavik::test {
namespace {

using namespace tavik::ui;

const QString AwkwardTotal = awkwardTotal();
const QString AwkwardLinesTotal = awkwardLinesTotal();

QString unread(int lines) {
    return QStringLiteral("（另有 %1 行金额无法读取，未计入）").arg(lines);
}

// A grouping's rows (group, sum) in the list's order.
std::vector<std::pair<QString, QString>> groupRows(QWidget* w) {
    std::vector<std::pair<QString, QString>> rows;
    for (const ListRow& row : child<ReportList>(w, QStringLiteral("lstYFByDW"))->rows())
        rows.emplace_back(row.texts.value(0), row.texts.value(1));
    return rows;
}

// The chart's bars, in the list's order.
std::vector<double> bars(QWidget* w) {
    std::vector<double> heights;
    auto* chart = child<QChartView>(w, QStringLiteral("MSChart1"))->chart();
    if (chart->series().empty())
        return heights;
    const QBarSet* set = static_cast<QBarSeries*>(chart->series().front())->barSets().front();
    for (int i = 0; i < set->count(); ++i)
        heights.push_back(set->at(i));
    return heights;
}

class TotalsWindowsTest : public MoneyWindowTest {
protected:
    // A settled income line of a card paid yesterday, handled by `handler`:
    // its statement, for exec() or, holding an odd amount, storeAsAnOlderFile().
    static std::string income(const std::string& amount, const std::string& handler = "李四",
                              const std::string& paidAt = "2012-03-14 11:00:00",
                              const std::string& item = "私教课", const std::string& card = "A01") {
        return "INSERT INTO ys (YSBH, wldw, SumFee, FK, FKSJ, Employee, status, Descri, ZH) VALUES ('SKD1', "
               "'" +
               card + "', " + amount + ", " + amount + ", '" + paidAt + "', '" + handler + "', '完成', '" +
               item + "', '现金');";
    }
    // The cells of the workbook the window's 导出 writes.
    std::map<std::string, std::string> exported(QWidget* window) {
        const QString path = tempPath(QStringLiteral("export%1.xlsx").arg(++exports_));
        saveAs(path);
        click(window, "Command4");
        return cells(path);
    }
    int exports_ = 0;
    // A paid payable, paid yesterday: its statement, as income()'s.
    static std::string expense(const std::string& amount) {
        return "INSERT INTO yf (BH, WLDW, SumFee, FK, FKSJ, YFBH, Status) VALUES ('C1', '供应商', " + amount +
               ", " + amount + ", '2012-03-14 11:00:00', 'FKD1', '完成');";
    }
};

TEST_F(TotalsWindowsTest, IncomeExpenseDayMonthAndProfitAddEveryRowExactly) {
    std::string lines;
    for (const char* amount : Awkward)
        lines += income(amount) + expense(amount);
    storeAsAnOlderFile(lines);
    IncomeStatistics incomeList;
    click(&incomeList, "Command2");
    EXPECT_EQ(field<ReportList>(&incomeList, "lstYFByDW")->count(), 8);
    EXPECT_EQ(text(&incomeList, "Label4"), AwkwardLinesTotal);
    // The export's total row is the total the window shows, to the fen: a
    // figure no double holds is written as the text it is.
    auto sheet = exported(&incomeList);
    EXPECT_EQ(sheet["D10"], "总计金额" + unread(2).toStdString());
    EXPECT_EQ(sheet["E10"], "1000000123456790.51");

    ExpenseStatistics expenseList;
    click(&expenseList, "Command2");
    EXPECT_EQ(text(&expenseList, "Label4"), AwkwardLinesTotal);

    DailyIncome daily;
    field<QDateEdit>(&daily, "DTPicker1")->setDate(QDate(2012, 3, 14));
    EXPECT_EQ(text(&daily, "Label4"), AwkwardLinesTotal);
    MonthlyIncome monthly;
    EXPECT_EQ(text(&monthly, "Label4"), AwkwardLinesTotal);

    ProfitStatement profit;
    click(&profit, "Command2");
    EXPECT_EQ(text(&profit, "Label4"), AwkwardLinesTotal);
    EXPECT_EQ(text(&profit, "Label15"), AwkwardLinesTotal);
    EXPECT_EQ(text(&profit, "Label6"), QStringLiteral("0") + unread(4));
}

// A grouping lists each group's exact sum (one row each here) rounded once,
// and under them the exact sum of every line rounded once; a group whose
// line is no number, or empty, says so.
TEST_F(TotalsWindowsTest, GroupedViewsAddEveryGroupAndSayTheOneTheyCannotRead) {
    int handler = 0;
    std::string lines;
    for (const char* amount : Awkward)
        lines += income(amount, "经办人" + std::to_string(++handler));
    storeAsAnOlderFile(lines);
    IncomeStatistics window;
    whenOpen([this](QWidget* w) {
        auto* list = field<ReportList>(w, "lstYFByDW");
        ASSERT_EQ(list->count(), 8);
        QStringList sums;
        for (int i = 0; i < list->count(); ++i)
            sums << list->text(i, 1);
        sums.sort();
        EXPECT_EQ(sums, (QStringList{QStringLiteral("-2.68"), QStringLiteral("0.01"),
                                     QStringLiteral("0") + unread(1), QStringLiteral("0") + unread(1),
                                     QStringLiteral("1.01"), QStringLiteral("1000000000000000"),
                                     QStringLiteral("123456789.5"), QStringLiteral("2.68")}));
        // Not the groups' figures added (…790.52).
        EXPECT_EQ(text(w, "Label4"), AwkwardLinesTotal);
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command6");
}

TEST_F(TotalsWindowsTest, YearsPastAHundredMillionAddUp) {
    exec(income("151520340", "李四", "2011-05-01 10:00:00") +
         income("165640335", "李四", "2012-03-14 10:00:00"));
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
    std::string rows;
    for (const char* amount : Awkward)
        rows += std::string("INSERT INTO yf (BH, WLDW, SumFee, Status) VALUES ('C1', '供应商', ") + amount +
                ", '未完成');"
                "INSERT INTO ys (YSBH, BH, wldw, SumFee, YF, sl, zkl, DateOn, status, Descri) VALUES "
                "('SKD1', '', 'A01', " +
                amount + ", " + amount + ", 1, 1, '2012-03-15 09:00:00', '未完成', '私教课');";
    // And another party's payables, listed further on.
    storeAsAnOlderFile(rows +
                       "INSERT INTO yf (BH, WLDW, SumFee, FK, Status) VALUES "
                       "('C2', '供应商乙', 10, 4, '未完成'), ('C3', '供应商乙', '5元', '1元', '未完成')");
    PaymentVoucher voucher;
    field<TextCombo>(&voucher, "Combo4")->setText(QStringLiteral("供应商"));
    EXPECT_EQ(field<ReportList>(&voucher, "lstYFByDW")->count(), 8);
    // A payable without a total is one no total reads (its paid amount,
    // empty, is nothing paid yet).
    EXPECT_EQ(text(&voucher, "Text3"), AwkwardLinesTotal);
    EXPECT_EQ(text(&voucher, "Text8"), QStringLiteral("0"));
    EXPECT_EQ(text(&voucher, "Text4"), AwkwardLinesTotal);

    // A payable whose total and paid amount both cannot be read is one row
    // the amount due leaves out; the payment box takes the figure alone.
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
    // A line without an amount is one the totals cannot read, as lstYS says
    // it, and one the settlement refuses.
    EXPECT_EQ(text(&checkout, "Text3"), AwkwardLinesTotal);
    // 本次收款金额 adds the ticked lines as 收款总额 adds them all.
    for (int row = 0; row < lines->count(); ++row)
        lines->setChecked(row, true);
    EXPECT_EQ(text(&checkout, "Text5"), AwkwardLinesTotal);
}

// The receivable and payable lists: one row a card or party (its exact
// sum), the status panel's total rounded to whole yuan after every row.
TEST_F(TotalsWindowsTest, ReceivableAndPayableListsCountEveryRow) {
    std::string rows = "DELETE FROM cus; DELETE FROM jf;";
    int card = 0;
    for (const char* amount : Awkward) {
        const std::string key = "C" + std::to_string(++card);
        rows += "INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('" + key + "', '会员');" +
                "INSERT INTO ys (wldw, SumFee, status) VALUES ('" + key + "', " + amount + ", '未完成');" +
                "INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('" + key + "', " + amount +
                ", 0, '未完成');";
    }
    // A card and a party whose 5 stands beside a line that cannot be read.
    storeAsAnOlderFile(rows +
                       "INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C9', '会员');"
                       "INSERT INTO ys (wldw, SumFee, status) VALUES ('C9', 5, '未完成'), ('C9', '5元', "
                       "'未完成');"
                       "INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('C9', 5, 0, '未完成'), ('C9', "
                       "'5元', 0, '未完成')");
    MainWindow main(QStringLiteral("admin"), [](int) { return true; });
    // 0.01 → 0, +2.68 → 3, -2.68 → 0, +1.01 → 1, +123456789.5 → 123456790
    // (the even one), +1e15, +5; "12.3元", NULL and "5元" said.
    const QString total = QStringLiteral("1000000123456795") + unread(3);
    main.refresh(Refresh::YSShow);
    EXPECT_EQ(main.list(QStringLiteral("lstYS"))->count(), 9);
    EXPECT_EQ(main.list(QStringLiteral("lstYS"))->text(8, 1), QStringLiteral("5") + unread(1));
    EXPECT_EQ(main.statusText(StatusPanel::Count), QStringLiteral("总金额:") + total);
    main.refresh(Refresh::YFShow);
    EXPECT_EQ(main.statusText(StatusPanel::Count), QStringLiteral("总金额：") + total);
}

// A year, an item, a handler or a member holding lines it cannot read adds
// the rest and counts those lines, never the group it lost; the total adds
// every line it read, and the bar stands as high as the group's readable sum.
TEST_F(TotalsWindowsTest, AGroupHoldingLinesItCannotReadAddsTheRestAndCountsThoseLines) {
    std::string lines;
    for (const char* amount : {"100", "200.5", "'12.3元'", "X'FF'"})
        lines += income(amount, "李四", "2011-05-01 10:00:00");
    storeAsAnOlderFile(lines + income("925710", "李四", "2012-03-14 10:00:00") +
                       income("'12.3元'", "李四", "2012-03-14 10:00:00") +
                       income("5.5", "张三", "2012-03-14 10:00:00", "饮料"));
    IncomeStatistics window;
    whenOpen([this](QWidget* w) {
        trigger(w, "Toolbar1#3");
        EXPECT_EQ(groupRows(w), (std::vector<std::pair<QString, QString>>{
                                    {QStringLiteral("2011"), QStringLiteral("300.5") + unread(2)},
                                    {QStringLiteral("2012"), QStringLiteral("925715.5") + unread(1)}}));
        EXPECT_EQ(text(w, "Label4"), QStringLiteral("926016") + unread(3));
        EXPECT_EQ(bars(w), (std::vector<double>{300.5, 925715.5}));
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command7");

    // March's groupings: by member, by item, by handler.
    const struct {
        const char* button;
        std::vector<std::pair<QString, QString>> rows;
        std::vector<double> bars;
    } groupings[] = {
        {"Command1", {{QStringLiteral("A01"), QStringLiteral("925715.5") + unread(1)}}, {925715.5}},
        {"Command3",
         {{QStringLiteral("饮料"), QStringLiteral("5.5")},
          {QStringLiteral("私教课"), QStringLiteral("925710") + unread(1)}},
         {5.5, 925710}},
        {"Command6",
         {{QStringLiteral("张三"), QStringLiteral("5.5")},
          {QStringLiteral("李四"), QStringLiteral("925710") + unread(1)}},
         {5.5, 925710}},
    };
    for (const auto& g : groupings) {
        whenOpen([&](QWidget* w) {
            EXPECT_EQ(groupRows(w), g.rows) << g.button;
            EXPECT_EQ(text(w, "Label4"), QStringLiteral("925715.5") + unread(1)) << g.button;
            EXPECT_EQ(bars(w), g.bars) << g.button;
            static_cast<Dialog*>(w)->leave();
        });
        click(&window, g.button);
    }
}

// An amount an older file or a tool stored as bytes ("7") is the amount its
// bytes spell in the checkout, the receivables list, the income list and
// its grouping, which count the same lines they cannot read.
TEST_F(TotalsWindowsTest, AnAmountStoredAsBytesReadsAsItsTextEverywhere) {
    std::string lines = "INSERT INTO ys (YSBH, BH, wldw, SumFee, YF, sl, zkl, DateOn, status, Descri) VALUES "
                        "('SKD1', '', 'A01', X'37', X'37', 1, 1, '2012-03-15 09:00:00', '未完成', '私教课');";
    for (const char* amount : {"X'37'", "X'372E3235'", "'12.3元'", "NULL"})
        lines += income(amount);
    storeAsAnOlderFile(lines);

    CheckoutWindow checkout;
    field<TextCombo>(&checkout, "Combo1")->setText(QStringLiteral("李四"));
    checkout.setCard(QStringLiteral("A01"));
    EXPECT_EQ(text(&checkout, "Text3"), QStringLiteral("7"));
    MainWindow main(QStringLiteral("admin"), [](int) { return true; });
    main.refresh(Refresh::YSShow);
    ASSERT_EQ(main.list(QStringLiteral("lstYS"))->count(), 1);
    EXPECT_EQ(main.list(QStringLiteral("lstYS"))->text(0, 1), QStringLiteral("7"));
    EXPECT_EQ(main.statusText(StatusPanel::Count), QStringLiteral("总金额:7"));

    IncomeStatistics window;
    click(&window, "Command2");
    const QString total = QStringLiteral("14.25") + unread(2);
    EXPECT_EQ(text(&window, "Label4"), total);
    whenOpen([&](QWidget* w) {
        EXPECT_EQ(groupRows(w), (std::vector<std::pair<QString, QString>>{{QStringLiteral("A01"), total}}));
        EXPECT_EQ(text(w, "Label4"), total);
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command1");
}

// The total under a grouping is the exact sum of its lines rounded once, in
// the window and in its export's 总计金额 row, whatever its groups' figures
// add up to: two members' 0.005 show 0.01 each and 0.01 together.
TEST_F(TotalsWindowsTest, AGroupingsTotalIsItsLinesSumRoundedOnceInTheWindowAndItsExport) {
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('B02', '赵六');" + income("0.005") +
         income("0.005", "李四", "2012-03-14 11:00:00", "私教课", "B02"));
    MonthlyIncome window;
    EXPECT_EQ(text(&window, "Label4"), QStringLiteral("0.01"));
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(groupRows(w), (std::vector<std::pair<QString, QString>>{
                                    {QStringLiteral("A01"), QStringLiteral("0.01")},
                                    {QStringLiteral("B02"), QStringLiteral("0.01")}}));
        EXPECT_EQ(text(w, "Label4"), QStringLiteral("0.01"));
        auto sheet = exported(w);
        EXPECT_EQ(sheet["C3"], "0.01");
        EXPECT_EQ(sheet["B4"], "总计金额");
        EXPECT_EQ(sheet["C4"], "0.01");
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command1");

    // A point typed after the month ("3.", a month to the box's check but
    // none to the period) empties the list and the figures its export writes.
    ASSERT_TRUE(showActive(&window));
    QLineEdit* month = field(&window, "Text2");
    const QString shown = month->text();
    clickInText(month, -1);
    QTest::keyClick(month, Qt::Key_End);
    typeAsKeyboard(month, QStringLiteral("."));
    ASSERT_EQ(month->text(), shown + QStringLiteral("."));
    EXPECT_EQ(field<ReportList>(&window, "lstYFByDW")->count(), 0);
    EXPECT_EQ(text(&window, "Label4"), QStringLiteral("0"));
    auto sheet = exported(&window);
    EXPECT_EQ(sheet["D2"], "总计金额");
    EXPECT_EQ(sheet["E2"], "0");
}

// What a settled line records adds up to what its receipt or voucher moved,
// in every statistic: five checkouts in cash of open lines {1.005}, {0.005,
// 0.005}, {2.675}, {1.015}, {0.285} take 5.01 (each receipt its rounded
// figure); five vouchers paying payables of the same amounts debit 5.01.
// With each line recording its amount as listed, every statistic said 4.99.
TEST_F(TotalsWindowsTest, EveryStatisticAddsUpToTheMoneyMoved) {
    exec("INSERT INTO zw (MC, zh, ye) VALUES ('银行', '6222', 100)");
    const std::vector<std::vector<const char*>> receipts = {
        {"1.005"}, {"0.005", "0.005"}, {"2.675"}, {"1.015"}, {"0.285"}};
    const char* const taken[] = {"1.01", "0.01", "2.68", "1.02", "0.29"};
    for (std::size_t r = 0; r < receipts.size(); ++r) {
        SCOPED_TRACE(taken[r]);
        for (const char* amount : receipts[r])
            openLine("A01", "", "私教课", amount);
        CheckoutWindow checkout;
        ASSERT_TRUE(showActive(&checkout));
        field<TextCombo>(&checkout, "Combo1")->setText(QStringLiteral("李四"));
        checkout.setCard(QStringLiteral("A01"));
        auto* lines = field<ReportList>(&checkout, "lstYFByDW");
        for (int row = 0; row < lines->count(); ++row)
            tickWithMouse(lines, row);
        ASSERT_EQ(text(&checkout, "Text5"), QString::fromUtf8(taken[r]));
        clickInText(field(&checkout, "Text9"), -1);
        typeAsKeyboard(field(&checkout, "Text9"), QString::fromUtf8(taken[r]));
        clickWithMouse(&checkout, "Command4");
        ASSERT_EQ(boxTexts(), QStringList{});

        for (const char* amount : receipts[r])
            exec(std::string("INSERT INTO yf (BH, WLDW, SumFee, FK, Status) VALUES ('C1', '供应商") +
                 std::to_string(r) + "', " + amount + ", 0, '未完成')");
        PaymentVoucher voucher;
        ASSERT_TRUE(showActive(&voucher));
        field<TextCombo>(&voucher, "Combo4")->setText(QStringLiteral("供应商%1").arg(r));
        field<TextCombo>(&voucher, "Combo1")->setText(QStringLiteral("李四"));
        field<TextCombo>(&voucher, "Combo2")->setText(QStringLiteral("银行"));
        field<TextCombo>(&voucher, "Combo3")->setText(QStringLiteral("6222"));
        ASSERT_EQ(text(&voucher, "Text5"), QString::fromUtf8(taken[r]));
        clickWithMouse(&voucher, "Command4");
        ASSERT_EQ(boxTexts(), QStringList{});
    }
    // The money moved: the receipts' cash less change, the cash account,
    // the bank account's debit.
    EXPECT_EQ(scalar("SELECT round(sum(sk - zl), 2) FROM skjl"), "5.01");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "5.01");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '6222'"), "94.99");

    const QString moved = QStringLiteral("5.01");
    IncomeStatistics incomeList;
    click(&incomeList, "Command2");
    EXPECT_EQ(text(&incomeList, "Label4"), moved);
    ExpenseStatistics expenseList;
    click(&expenseList, "Command2");
    EXPECT_EQ(text(&expenseList, "Label4"), moved);
    DailyIncome daily;
    EXPECT_EQ(text(&daily, "Label4"), moved);
    MonthlyIncome monthly;
    EXPECT_EQ(text(&monthly, "Label4"), moved);
    // Every grouping of the month: its total, and its groups' figures added.
    for (const char* grouping : {"Command1", "Command3", "Command6"}) {
        whenOpen([&](QWidget* w) {
            EXPECT_EQ(text(w, "Label4"), moved) << grouping;
            DecimalSum shown;
            for (const auto& [group, figure] : groupRows(w))
                shown.add(std::string_view(figure.toStdString()));
            EXPECT_EQ(shown.text(), "5.01") << grouping;
            static_cast<Dialog*>(w)->leave();
        });
        click(&monthly, grouping);
    }
    ProfitStatement profit;
    click(&profit, "Command2");
    EXPECT_EQ(text(&profit, "Label4"), moved);
    EXPECT_EQ(text(&profit, "Label15"), moved);
    EXPECT_EQ(text(&profit, "Label6"), QStringLiteral("0"));
}

// A grouping lists its groups in the order of the figures it shows (the
// years in their order among equal ones), a group holding a line it cannot
// read by the sum of the others; its export writes each figure as the
// window shows it, one of more than fifteen significant digits as text.
// Ordered by SQLite's sum(), the year holding '12.3元' came last.
TEST_F(TotalsWindowsTest, GroupsAreListedByTheFiguresTheyShowAndExportedAsShown) {
    storeAsAnOlderFile(
        income("422.51", "李四", "2016-05-01 10:00:00") + income("422.51", "李四", "2017-05-01 10:00:00") +
        income("'12.3元'", "李四", "2017-06-01 10:00:00") + income("429.51", "李四", "2018-05-01 10:00:00") +
        income("1e15", "李四", "2019-05-01 10:00:00") + income("422.51", "李四", "2019-06-01 10:00:00"));
    IncomeStatistics window;
    whenOpen([this](QWidget* w) {
        trigger(w, "Toolbar1#3");
        EXPECT_EQ(groupRows(w), (std::vector<std::pair<QString, QString>>{
                                    {QStringLiteral("2016"), QStringLiteral("422.51")},
                                    {QStringLiteral("2017"), QStringLiteral("422.51") + unread(1)},
                                    {QStringLiteral("2018"), QStringLiteral("429.51")},
                                    {QStringLiteral("2019"), QStringLiteral("1000000000000422.51")}}));
        EXPECT_EQ(text(w, "Label4"), QStringLiteral("1000000000001697.04") + unread(1));
        auto sheet = exported(w);
        EXPECT_EQ(sheet["C2"], "422.51");
        EXPECT_EQ(sheet["C5"], "1000000000000422.51");
        EXPECT_EQ(sheet["C6"], "1000000000001697.04");
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command7");
}

} // namespace
} // namespace tavik::test
