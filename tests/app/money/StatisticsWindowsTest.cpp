/*
 * Drives the income, expense, profit, account and voucher windows through their named controls and
 * compares their lists, totals, charts and exported sheets with rows seeded in the database. SetUp
 * runs before each test and gives them all the same settled lines, so changing one amount there
 * changes the figures expected in many tests. A window opened by a button is handled in a whenOpen
 * callback, which has to be registered before the click that opens it, and which calls leave()
 * unless the window closes itself. Results that are stored rather than shown are read back with
 * scalar and count.
 */
#include "MoneyWindowTest.h"
#include "core/DateText.h"
#include "db/DatabaseLocation.h"
#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"

#include <QPointer>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineSeries>
#include <QPointer>
#include <QScreen>
#include <QValueAxis>

#include <sqlite3.h>

#include <algorithm>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// The fixture's figures count on a clock standing at 2012-3-15: the date pickers open on the 14th
// and the 15th, and the month views on March 2012.
class StatisticsWindowsTest : public MoneyWindowTest {
protected:
    void SetUp() override {
        MoneyWindowTest::SetUp();
        exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('B02', '赵六')");
        // The members' lines of the 14th and 15th come to 49.1: 30 + 9.5 + 9.5 for A01 and 0.1 for
        // B02. The walk-in's 50 falls in the same days but belongs to nobody in cus, so a total of
        // 99.1 would mean that it was counted. The 1000 of 2011 shows whether a date range is
        // applied at all. The 0.1 lies on the first instant of the 15th and is the one line with
        // another handler.
        settledLine("A01", "", "私教课", "30", "SKD1", "2012-3-14 10:00");
        settledLine("A01", "P01", "矿泉水", "9.5", "SKD2", "2012-3-14 12:00");
        settledLine("A01", "P01", "矿泉水", "9.5", "SKD2", "2012-3-14 12:00");
        settledLine("B02", "", "私教课", "0.1", "SKD3", "2012-3-15 0:00", "张三");
        settledLine("1001", "", "门票", "50", "SKD4", "2012-3-14 10:00"); // walk-in: no member
        settledLine("A01", "", "年卡", "1000", "SKD5", "2011-5-1 10:00");
        eTavecDBCall dbc;
        // One stock issue for each of the two SKD2 product lines, alike in every column, so a
        // reversal has to take exactly one of two equal rows.
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(dbc.AddDQKC1("饮料", "矿泉水", "", "", "-1", "9.5", "-9.5", "一号库", "P01", "", "",
                                   "5", "SKD2"),
                      1);
    }
};

TEST_F(StatisticsWindowsTest, IncomeListFiltersReversesOneLineAndExportsCellByCell) {
    IncomeStatistics window;
    click(&window, "Command2");
    auto* list = field<ReportList>(&window, "lstYFByDW");
    ASSERT_EQ(list->count(), 4) << "yesterday and the first instant of today, members only";
    EXPECT_EQ(text(&window, "Label4"), QStringLiteral("49.1"));
    EXPECT_EQ(text(&window, "Label10"), QStringLiteral("4"));
    EXPECT_EQ(list->rows()[0].texts,
              (QStringList{QStringLiteral("SKD1"), QStringLiteral(""), QStringLiteral("王五"),
                           QStringLiteral("30"), QStringLiteral("私教课"), QStringLiteral("现金"),
                           QStringLiteral("李四"), QStringLiteral("2012-3-14 10:00:00")}));

    // Quotes and dashes are only text; the two number boxes keep one filled.
    field<TextCombo>(&window, "Combo1")->setText(QStringLiteral("李四' OR '1'='1 --"));
    // The handler box now holds text that no line carries, so nothing is listed. Were it spliced
    // into the statement unescaped, its '1'='1' would let lines through.
    click(&window, "Command2");
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(text(&window, "Label4"), QStringLiteral("0"));
    field<TextCombo>(&window, "Combo1")->setText(QStringLiteral(""));
    field(&window, "Text4")->setText(QStringLiteral("P0"));
    // KD2 is only a part of SKD2: the number box finds lines by a piece of the receipt number.
    field(&window, "Text3")->setText(QStringLiteral("KD2"));
    EXPECT_EQ(text(&window, "Text4"), QStringLiteral(""));
    // Unticking this box lifts the date range. It stays unticked for the rest of the test, which
    // is why the line of 2011 appears in the export below.
    field<QCheckBox>(&window, "Check1")->setChecked(false);
    click(&window, "Command2");
    ASSERT_EQ(list->count(), 2);

    // Reversal reopens the selected line and takes back only its own ledger row.
    list->selectRow(0);
    // The list holds settled lines only, so the reversed one drops out of it, and its status in ys
    // goes back to 未完成 with 反结算 noted in Descri1.
    trigger(&window, "mnuFJS");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE status = '未完成' AND Descri1 = '反结算'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = 'SKD2'"), 1);

    // With the receipt filter gone and no date range, four lines remain: 30, the one SKD2 line
    // still settled at 9.5, 0.1 and 1000. They add up to the 1039.6 expected in the sheet's total
    // row.
    field(&window, "Text3")->clear();
    click(&window, "Command2");
    ASSERT_EQ(list->count(), 4);
    const QString path = tempPath(QStringLiteral("income.xlsx"));
    saveAs(path);
    click(&window, "Command4");
    auto sheet = cells(path);
    EXPECT_EQ(sheet["A1"], "编号");
    EXPECT_EQ(sheet["B1"], "收款单编号");
    EXPECT_EQ(sheet["E1"], "金额");
    EXPECT_EQ(sheet["I1"], "业务时间");
    // Sheet row 1 holds the headings, so list row i is in sheet row i + 2 and the total follows in
    // row 6. Column A is a running number that the list does not have, which shifts list columns 0
    // to 6 to B to H and leaves the time, list column 7, in I.
    for (int i = 0; i < 4; ++i) {
        const std::string r = std::to_string(i + 2);
        EXPECT_EQ(sheet["A" + r], std::to_string(i + 1));
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(sheet[std::string(1, static_cast<char>('B' + c)) + r], list->text(i, c).toStdString())
                << "row " << r << " column " << c;
        // 业务时间 is a date cell: days since 1899-12-30, the time of day as a fraction.
        const auto when = parseDateTime(list->text(i, 7).toStdString());
        ASSERT_TRUE(when);
        // Adding 25569, the serial number of 1970-01-01, turns a day count from 1970 into a
        // spreadsheet date. For 2012-3-14 10:00 that is 15413 + 25569 = 40982, plus 36000 / 86400
        // for the hour, about 40982.4167. The tolerance is in days, so 1e-9 is less than a tenth
        // of a millisecond.
        EXPECT_NEAR(std::stod(sheet["I" + r]),
                    static_cast<double>(when->dayNumber() + 25569) +
                        (when->hour * 3600 + when->minute * 60 + when->second) / 86400.0,
                    1e-9)
            << "row " << r;
    }
    EXPECT_EQ(sheet["D6"], "总计金额");
    EXPECT_EQ(sheet["E6"], "1039.6");
}

// A day chosen as a bound is included whole, at either end, in both lists.
TEST_F(StatisticsWindowsTest, DateBoundsIncludeBothDaysWhole) {
    IncomeStatistics income;
    auto* incomeList = field<ReportList>(&income, "lstYFByDW");
    field<QDateEdit>(&income, "DTPicker1")->setDate(QDate(2012, 3, 14));
    field<QDateEdit>(&income, "DTPicker2")->setDate(QDate(2012, 3, 14));
    click(&income, "Command2");
    EXPECT_EQ(incomeList->count(), 3) << "10:00 and 12:00 of the 14th, not the 15th";
    EXPECT_EQ(text(&income, "Label4"), QStringLiteral("49"));
    field<QDateEdit>(&income, "DTPicker1")->setDate(QDate(2012, 3, 15));
    field<QDateEdit>(&income, "DTPicker2")->setDate(QDate(2012, 3, 15));
    click(&income, "Command2");
    EXPECT_EQ(incomeList->count(), 1) << "0:00 of the 15th";

    // The three payments sit on the edges of the range: the first second of the 14th and the last
    // of the 15th count, 80 + 20 = 100, while the first second of the 16th would add 5.
    exec("INSERT INTO yf (BH, WLDW, SumFee, Status, FK, FKSJ, YFBH, ZH) VALUES "
         "('C1', '甲', 80, '完成', 80, '2012-03-14 00:00:00', 'FKD1', '6222'), "
         "('C2', '甲', 20, '完成', 20, '2012-03-15 23:59:59', 'FKD2', '6222'), "
         "('C3', '甲', 5, '完成', 5, '2012-03-16 00:00:00', 'FKD3', '6222')");
    ExpenseStatistics expense;
    auto* expenseList = field<ReportList>(&expense, "lstYFByDW");
    // The pickers open on yesterday and today: the 14th and the 15th.
    click(&expense, "Command2");
    EXPECT_EQ(expenseList->count(), 2);
    EXPECT_EQ(text(&expense, "Label4"), QStringLiteral("100"));
    // Only the lower bound moves; the upper one is still the 15th, so C1 falls out and C2, paid in
    // that day's last second, stays.
    field<QDateEdit>(&expense, "DTPicker1")->setDate(QDate(2012, 3, 15));
    click(&expense, "Command2");
    ASSERT_EQ(expenseList->count(), 1);
    EXPECT_EQ(expenseList->text(0, 0), QStringLiteral("FKD2"));
}

TEST_F(StatisticsWindowsTest, GroupedViewsAndReceiptTimeChartTheSums) {
    IncomeStatistics window;
    // Groups are listed by rising sum, so B02 with 0.1 comes before A01 with 30 + 9.5 + 9.5 = 49,
    // and the bars follow the order of the rows: bar 1 is A01's.
    whenOpen([this](QWidget* w) {
        auto* list = field<ReportList>(w, "lstYFByDW");
        EXPECT_EQ(w->objectName(), QStringLiteral("frmBuPoH"));
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->rows()[0].texts, (QStringList{QStringLiteral("B02"), QStringLiteral("0.1")}));
        EXPECT_EQ(list->rows()[1].texts, (QStringList{QStringLiteral("A01"), QStringLiteral("49")}));
        // A group's row is keyed by the group (it has no line's ID).
        EXPECT_EQ(list->rows()[1].key, QStringLiteral("eA01"));
        EXPECT_EQ(text(w, "Label4"), QStringLiteral("49.1"));
        auto* chart = field<QChartView>(w, "MSChart1")->chart();
        ASSERT_EQ(chart->series().size(), 1);
        auto* bars = static_cast<QBarSeries*>(chart->series().front())->barSets().front();
        EXPECT_EQ(bars->count(), 2);
        EXPECT_DOUBLE_EQ(bars->at(1), 49);
        const QString path = tempPath(QStringLiteral("members.xlsx"));
        saveAs(path);
        click(w, "Command4");
        // Here the total is in row 4, below the heading and two groups, and the figures are in
        // column C, after the running number and the group.
        auto sheet = cells(path);
        EXPECT_EQ(sheet["B1"], "往来单位");
        EXPECT_EQ(sheet["B3"], "A01");
        EXPECT_EQ(sheet["C3"], "49");
        EXPECT_EQ(sheet["B4"], "总计金额");
        EXPECT_EQ(sheet["C4"], "49.1");
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command1");

    // The filter set in the income window carries over into the view opened from it: without 张三's
    // 0.1 the 15th has no line, and only the 14th is left.
    field<TextCombo>(&window, "Combo1")->setText(QStringLiteral("李四"));
    whenOpen([this](QWidget* w) {
        auto* list = field<ReportList>(w, "lstYFByDW");
        ASSERT_EQ(list->count(), 1) << "the days of March with the handler filter";
        EXPECT_EQ(list->rows()[0].texts, (QStringList{QStringLiteral("14"), QStringLiteral("49")}));
        // Text1 is the month here and Text2 the year. A month of 13 is refused with a message and
        // becomes 1, and the list is refilled for January 2012, which has no lines.
        field(w, "Text1")->setText(QStringLiteral("13"));
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(text(w, "Text1"), QStringLiteral("1"));
        EXPECT_EQ(list->count(), 0);
        // A refill frees the chart's old axes: it holds two, never more.
        auto* chart = field<QChartView>(w, "MSChart1")->chart();
        ASSERT_EQ(chart->axes().size(), 2);
        // A QPointer turns null when its object is destroyed, so this tells freed axes from axes
        // merely taken off the chart, which QChart::removeAxis hands back to its caller undeleted.
        const QPointer<QAbstractAxis> oldX = chart->axes()[0], oldY = chart->axes()[1];
        // The third toolbar button groups by year. The order still goes by sum, not by date: 2012
        // with 49 stands before 2011 with 1000.
        trigger(w, "Toolbar1#3");
        EXPECT_TRUE(oldX.isNull() && oldY.isNull()) << "the old axes are freed";
        EXPECT_EQ(chart->axes().size(), 2);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->rows()[0].texts, (QStringList{QStringLiteral("2012"), QStringLiteral("49")}));
        EXPECT_EQ(list->rows()[1].texts, (QStringList{QStringLiteral("2011"), QStringLiteral("1000")}));
        field(w, "Text2")->setText(QStringLiteral("abc"));
        EXPECT_EQ(text(w, "Text2"), QStringLiteral("2012"));
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command7");
}

// Opening 按收款时间归类统计 runs the statement it shows once: the month's
// days. Setting its boxes' first figures once ran the year's months, which
// it threw away, and the days twice.
TEST_F(StatisticsWindowsTest, OpeningTheReceiptTimeViewRunsItsStatementOnce) {
    IncomeStatistics window;
    std::vector<std::string> groupings;
    const auto connection = db::threadConnection(db::databasePath());
    // The trace sits on this thread's connection and has to be set before the click, or the
    // statements run while the view opens would be missed. SQLite takes a plain C function, so the
    // lambda captures nothing and gets the vector through the context pointer.
    sqlite3_trace_v2(
        db::asFile(*connection).handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
            const std::string_view text = static_cast<const char*>(sql);
            // Only the grouping statements contain this name; the others that run while the window
            // opens are not collected.
            if (text.find("unrounded_sum") != std::string_view::npos)
                static_cast<std::vector<std::string>*>(context)->emplace_back(text);
            return 0;
        },
        &groupings);
    whenOpen([&](QWidget* w) {
        // Tracing ends as soon as the view is open, so that only the statements of the opening are
        // counted.
        sqlite3_trace_v2(db::asFile(*connection).handle(), 0, nullptr, nullptr);
        ASSERT_EQ(groupings.size(), 1u);
        EXPECT_NE(groupings[0].find("DATEPART('d', fksj)"), std::string::npos) << groupings[0];
        EXPECT_EQ(field<ReportList>(w, "lstYFByDW")->count(), 2) << "the 14th and the 15th of March";
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command7");
    // The connection holds a pointer to the local vector, so the trace must be off before the test
    // returns, even if the callback never ran.
    sqlite3_trace_v2(db::asFile(*connection).handle(), 0, nullptr, nullptr);
}

// A grouping of more groups than the screen is pixels across lists every
// group and its total; its chart keeps its legend and value axis over the
// range the bars would give it, and leaves out the bars and names, none of
// which could be a pixel wide (and which Qt took seconds to lay out at tens
// of thousands of groups). Fewer groups each have a bar and a name.
// A chart shows every group's figure: bars as long as the screen could give
// each a pixel, each bar edged in its own colour (Qt draws a bar narrower than
// its white edge as the edge alone: an empty chart), and past that the area
// the bars make side by side, stepping from each group's figure to the next.
TEST_F(StatisticsWindowsTest, AChartShowsEveryGroupsFigureHoweverManyGroupsThereAre) {
    // One group more than the screen is wide is the smallest number for which a bar each no longer
    // fits.
    const int groups = QGuiApplication::primaryScreen()->virtualGeometry().width() + 1;
    // A WITH clause lasts for one statement only, so the second INSERT reads the new members back
    // from cus, and the M pattern keeps A01 and B02 out. M5's FK becomes 7 while its SumFee stays
    // 2, so the total, groups * 2 + 5, shows that the view sums what was paid.
    exec("DELETE FROM ys; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(groups) +
         ") INSERT INTO cus (CustomerNumber, CustomerName) SELECT 'M' || i, '会员' FROM n; "
         "INSERT INTO ys (YSBH, wldw, SumFee, FK, FKSJ, Employee, status, Descri) "
         "SELECT 'SKD1', CustomerNumber, 2, 2, '2012-03-14 10:00:00', '李四', '完成', '私教课' FROM cus "
         "WHERE CustomerNumber LIKE 'M%'; UPDATE ys SET FK = 7 WHERE wldw = 'M5'");
    MonthlyIncome monthly;
    whenOpen([&](QWidget* w) {
        EXPECT_EQ(field<ReportList>(w, "lstYFByDW")->count(), groups);
        EXPECT_EQ(text(w, "Label4"), QString::number(groups * 2 + 5));
        auto* chart = field<QChartView>(w, "MSChart1")->chart();
        ASSERT_EQ(chart->series().size(), 1);
        const auto* area = qobject_cast<QAreaSeries*>(chart->series().front());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->name(), QStringLiteral("金额"));
        EXPECT_EQ(area->borderColor(), area->color());
        // One more group than the screen has columns: two groups share the
        // last, which rises from the one's 2 to M5's 7 (the rows go by their
        // figures), every other column stands at 2.
        const QList<QPointF> outline = area->upperSeries()->points();
        // Two points for each screen column. With 801 groups on 800 columns that makes 1600
        // points: the last column starts at x = 799 with a figure of 2 and ends at x = 801 with 7,
        // covering the last two groups.
        ASSERT_EQ(outline.size(), 2 * (groups - 1));
        EXPECT_EQ(outline.front(), QPointF(0, 2));
        EXPECT_EQ(outline[outline.size() - 2], QPointF(groups - 2, 2));
        EXPECT_EQ(outline.back(), QPointF(groups, 7));
        EXPECT_EQ(std::count_if(outline.begin(), outline.end(), [](QPointF p) { return p.y() == 2; }),
                  outline.size() - 1);
        const auto* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->min(), 0);
        EXPECT_EQ(values->max(), 7);
        static_cast<Dialog*>(w)->leave();
    });
    click(&monthly, "Command1");

    // The members stay in cus, yet only M5 and M6 still have lines: a group comes from lines, not
    // from the member list. Two groups fit the screen, so this chart has bars and names, M6 with 2
    // before M5 with 7.
    exec("DELETE FROM ys WHERE wldw <> 'M5' AND wldw <> 'M6'");
    MonthlyIncome fewer;
    whenOpen([&](QWidget* w) {
        auto* chart = field<QChartView>(w, "MSChart1")->chart();
        const auto* bars = qobject_cast<QBarSeries*>(chart->series().front());
        ASSERT_NE(bars, nullptr);
        QBarSet* set = bars->barSets().front();
        EXPECT_EQ(set->label(), QStringLiteral("金额"));
        EXPECT_EQ(set->borderColor(), set->color());
        ASSERT_EQ(set->count(), 2);
        EXPECT_EQ(set->at(0), 2);
        EXPECT_EQ(set->at(1), 7);
        auto* names = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).front());
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->categories(), (QStringList{QStringLiteral("M6"), QStringLiteral("M5")}));
        static_cast<Dialog*>(w)->leave();
    });
    click(&fewer, "Command1");
}

TEST_F(StatisticsWindowsTest, DayMonthAndProfit) {
    DailyIncome daily;
    auto* dayList = field<ReportList>(&daily, "lstYFByDW");
    EXPECT_EQ(dayList->count(), 1) << "0:00:00 of today is today";
    // The daily view has no query button to press here: it fills itself on opening and again when
    // the date changes.
    field<QDateEdit>(&daily, "DTPicker1")->setDate(QDate(2012, 3, 14));
    EXPECT_EQ(dayList->count(), 3);
    EXPECT_EQ(text(&daily, "Label4"), QStringLiteral("49"));

    MonthlyIncome monthly;
    EXPECT_EQ(text(&monthly, "Label10"), QStringLiteral("4"));
    // In this window Text1 is the year and Text2 the month, the other way round from the receipt
    // time view. An emptied month goes back to the current one, and 05 is read as May.
    field(&monthly, "Text2")->setText(QStringLiteral(""));
    EXPECT_EQ(text(&monthly, "Text2"), QStringLiteral("3"));
    field(&monthly, "Text1")->setText(QStringLiteral("2011"));
    field(&monthly, "Text2")->setText(QStringLiteral("05"));
    EXPECT_EQ(text(&monthly, "Label4"), QStringLiteral("1000"));

    exec("INSERT INTO yf (BH, WLDW, SumFee, Status, FK, FKSJ, YFBH) "
         "VALUES ('C1', '供应商', 80, '完成', 80, '2012-03-14 20:00:00', 'FKD1')");
    // Income less expenses over the default two days: 49.1 - 80 = -30.9. The 1000 of 2011 and the
    // walk-in's 50 are not in it.
    ProfitStatement profit;
    click(&profit, "Command2");
    EXPECT_EQ(text(&profit, "Label4"), QStringLiteral("49.1"));
    EXPECT_EQ(text(&profit, "Label15"), QStringLiteral("80"));
    EXPECT_EQ(text(&profit, "Label6"), QStringLiteral("-30.9"));
}

TEST_F(StatisticsWindowsTest, VoucherPaysTickedRowsAndDebitsWhatItWrites) {
    AccountsWindow accounts;
    whenOpen([this](QWidget* w) {
        field(w, "Text1")->setText(QStringLiteral("银行"));
        field(w, "Text2")->setText(QStringLiteral("6222"));
        field(w, "Text3")->setText(QStringLiteral("abc"));
        clickWithMouse(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        field(w, "Text3")->setText(QStringLiteral("100"));
        // After the refused amount the window is still open with its other boxes filled, so
        // correcting Text3 is enough, and this click saves the account and closes it.
        clickWithMouse(w, "Command1");
    });
    click(&accounts, "Command3");
    // An account is told apart by its number: 6222 is refused under another name too. The refusal
    // leaves the window open, hence the leave(), and the balance stays at the 100 first entered.
    whenOpen([this](QWidget* w) {
        field(w, "Text1")->setText(QStringLiteral("银行二"));
        field(w, "Text2")->setText(QStringLiteral("6222"));
        clickWithMouse(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该账号已存在")});
        static_cast<Dialog*>(w)->leave();
    });
    click(&accounts, "Command3");
    EXPECT_EQ(accounts.list()->count(), 2);
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '6222'"), "100.0");

    // The doubled quote is SQL's way of writing one quote inside a text. What is owed is the
    // amount less what was already paid: 100 - 0 for C1 and 50 - 20 for C2, together 130.
    exec("INSERT INTO yf (BH, WLDW, SumFee, FK, Status) VALUES ('C1', '供应商''甲', 100, 0, '未完成'), "
         "('C2', '供应商''甲', 50, 20, '未完成')");
    PaymentVoucher voucher;
    field<TextCombo>(&voucher, "Combo4")->setText(QStringLiteral("供应商'甲"));
    auto* list = field<ReportList>(&voucher, "lstYFByDW");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(text(&voucher, "Text4"), QStringLiteral("130"));
    field<TextCombo>(&voucher, "Combo1")->setText(QStringLiteral("李四"));
    field<TextCombo>(&voucher, "Combo2")->setText(QStringLiteral("银行"));
    field<TextCombo>(&voucher, "Combo3")->setText(QStringLiteral("6222"));
    // 100 does not cover the 130 owed, so nothing is paid yet: the voucher asks which lines are
    // meant and makes the list tickable.
    field(&voucher, "Text5")->setText(QStringLiteral("100"));
    click(&voucher, "Command4");
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral("本次付款金额小于应付金额，请在将要结算的业务前打对号。")});
    EXPECT_TRUE(list->checkable());
    EXPECT_EQ(count("SELECT count(*) FROM yf WHERE Status = '完成'"), 0);

    list->setChecked(1, true);
    EXPECT_EQ(text(&voucher, "Text5"), QStringLiteral("30")) << "what paying C2 debits: 50 less the 20 paid";
    click(&voucher, "Command4");
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(scalar("SELECT Status || '|' || FK || '|' || ZH || '|' || Employee FROM yf WHERE BH = 'C2'"),
              "完成|30.0|6222|李四");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '6222'"), "70.0")
        << "the account pays what the payable records";
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(field<QPushButton>(&voucher, "Command4")->isEnabled());

    ExpenseStatistics expense;
    field<QDateEdit>(&expense, "DTPicker2")->setDate(QDate(2012, 3, 16));
    field<TextCombo>(&expense, "Combo2")->setText(QStringLiteral("6222"));
    click(&expense, "Command2");
    auto* rows = field<ReportList>(&expense, "lstYFByDW");
    ASSERT_EQ(rows->count(), 1);
    // mid(1, 4) passes over column 0, the payment's own number, and compares the four columns
    // after it.
    EXPECT_EQ(rows->rows()[0].texts.mid(1, 4), (QStringList{QStringLiteral("C2"), QStringLiteral("供应商'甲"),
                                                            QStringLiteral("30"), QStringLiteral("6222")}));
    EXPECT_EQ(text(&expense, "Label4"), QStringLiteral("30"));
}

// A month and a year are ranges of payment times: their first and last
// seconds count, the seconds either side do not.
TEST_F(StatisticsWindowsTest, ReceiptTimeMonthsAndYearsEndAtTheirLastSecond) {
    // The six amounts are different powers of two, so a wrong sum tells which line slipped over a
    // boundary. They come on top of the fixture's 49 on the 14th and 0.1 on the 15th.
    settledLine("B02", "", "私教课", "1", "SKD6", "2012-2-29 23:59:59");
    settledLine("B02", "", "私教课", "2", "SKD7", "2012-3-1 0:00:00");
    settledLine("B02", "", "私教课", "4", "SKD8", "2012-3-31 23:59:59");
    settledLine("B02", "", "私教课", "8", "SKD9", "2012-4-1 0:00:00");
    settledLine("B02", "", "私教课", "16", "SKD10", "2012-12-31 23:59:59");
    settledLine("B02", "", "私教课", "32", "SKD11", "2013-1-1 0:00:00");
    IncomeStatistics window;
    whenOpen([this](QWidget* w) {
        auto* list = field<ReportList>(w, "lstYFByDW");
        auto rowsOf = [list] {
            QStringList rows;
            for (int i = 0; i < list->count(); ++i)
                rows << list->text(i, 0) + QStringLiteral("=") + list->text(i, 1);
            return rows;
        };
        EXPECT_EQ(rowsOf(), (QStringList{QStringLiteral("15=0.1"), QStringLiteral("1=2"),
                                         QStringLiteral("31=4"), QStringLiteral("14=49")}))
            << "March of 2012, by day";
        trigger(w, "Toolbar1#2");
        // March is 49 + 0.1 + 2 + 4 = 55.1. The 1 of 29 February and the 8 of 1 April stand in
        // their own months, and the 32 of 2013 is absent until the year box is changed.
        EXPECT_EQ(rowsOf(), (QStringList{QStringLiteral("2=1"), QStringLiteral("4=8"),
                                         QStringLiteral("12=16"), QStringLiteral("3=55.1")}))
            << "2012 by month";
        field(w, "Text2")->setText(QStringLiteral("2013"));
        EXPECT_EQ(rowsOf(), (QStringList{QStringLiteral("1=32")}));
        static_cast<Dialog*>(w)->leave();
    });
    click(&window, "Command7");
}

} // namespace
} // namespace tavik::test
