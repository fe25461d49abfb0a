// Income statistics over a club-sized history: 100,000 members and 1,000,000
// settled charge lines over three years. Each query runs once through the
// facade (records of text, as the statistics windows get them) and once as a
// plain sqlite3 loop over the same SELECT on the same file, reading every
// column as text; the two should stay within a factor of 1.5.
// IncomeByMember_Window opens a grouping's window itself: the query, the
// groups' figures, the total under them and the chart.

#include "BenchDatabase.h"
#include "PlainSqlite.h"
#include "Screens.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "db/file/DatePart.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"
#include "money/MoneyWindows.h"
#include "registry/ClassFactory.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace tavik;

constexpr int Members = 100'000;
constexpr int Lines = 1'000'000;

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The database file, made once per run in one transaction and removed at exit.
class IncomeData {
public:
    static const IncomeData& get() {
        static const IncomeData data;
        return data;
    }
    const std::string& path() const { return database_.path(); }

private:
    IncomeData() { fill(); }

    void fill() const {
        sqlite3* db = nullptr;
        check(sqlite3_open(path().c_str(), &db), db);
        check(sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr), db);

        sqlite3_stmt* member = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO cus (CustomerNumber, CustomerName, Phone) VALUES (?, ?, ?)",
                                 -1, &member, nullptr),
              db);
        for (int i = 1; i <= Members; ++i) {
            const std::string card = cardNumber(i);
            const std::string name = "会员" + std::to_string(i);
            sqlite3_bind_text(member, 1, card.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(member, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(member, 3, "13800000000", -1, SQLITE_STATIC);
            check(sqlite3_step(member), db);
            sqlite3_reset(member);
        }
        sqlite3_finalize(member);

        static const char* const accounts[] = {"现金", "银行", "刷卡"};
        static const char* const handlers[] = {"张三", "李四", "王五", "赵六",
                                               "钱七", "孙八", "周九", "吴十"};
        static const char* const items[] = {"入会费", "年卡",       "私教课",  "毛巾",
                                            "饮料",   "储物柜租用", "瑜伽活动"};
        sqlite3_stmt* line = nullptr;
        check(sqlite3_prepare_v2(
                  db,
                  "INSERT INTO ys (YSBH, BH, wldw, SumFee, FK, DateOn, FKSJ, Employee, status, "
                  "Descri, ZH, YF, sl, zkl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '完成', ?, ?, ?, 1, 1)",
                  -1, &line, nullptr),
              db);
        std::uint64_t seed = 88172645463325252ull;
        auto next = [&seed] { // xorshift: the same data every run
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            return seed;
        };
        const DateTime first{2009, 1, 1};
        const std::int64_t days = DateTime{2012, 1, 1}.dayNumber() - first.dayNumber();
        for (int i = 0; i < Lines; ++i) {
            // Lines come in time order, as a club's days do.
            const std::int64_t second = static_cast<std::int64_t>(i) * days * 86400 / Lines;
            DateTime paid = DateTime::fromDayNumber(first.dayNumber() + second / 86400);
            paid.hour = static_cast<int>(second % 86400 / 3600);
            paid.minute = static_cast<int>(second % 3600 / 60);
            paid.second = static_cast<int>(second % 60);
            const std::string when = paid.stored();
            const std::string receipt = "SKD" + std::to_string(i);
            const std::string item = "P" + std::to_string(i % 100);
            const std::string card = cardNumber(static_cast<int>(next() % Members) + 1);
            const double amount = static_cast<double>(next() % 50000) / 100.0;
            sqlite3_bind_text(line, 1, receipt.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, item.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, card.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 4, amount);
            sqlite3_bind_double(line, 5, amount);
            sqlite3_bind_text(line, 6, when.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 7, when.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 8, handlers[next() % std::size(handlers)], -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 9, items[next() % std::size(items)], -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 10, accounts[next() % std::size(accounts)], -1, SQLITE_STATIC);
            sqlite3_bind_double(line, 11, amount);
            check(sqlite3_step(line), db);
            sqlite3_reset(line);
        }
        sqlite3_finalize(line);
        check(sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr), db);
        sqlite3_close(db);
        // Wait for the system to write the new file out, so that its write-back
        // does not slow whichever benchmark happens to run first.
        const int file = open(path().c_str(), O_RDONLY);
        if (file >= 0) {
            fsync(file);
            close(file);
        }
    }

    static std::string cardNumber(int i) {
        std::string digits = std::to_string(i);
        return "M" + std::string(6 - digits.size(), '0') + digits;
    }

    bench::BenchDatabase database_;
};

// One month of one account, as the income statistics list shows it.
constexpr const char* FilteredList =
    "select ysid, ysbh, bh, wldw, CustomerName, fk, fksj, zh, ys.employee, ys.Descri from [ys],[cus] "
    "where ys.wldw=cus.customernumber and ys.status=? and fksj >= ? and fksj <= ? and zh = ?";
const db::Params FilteredListValues{"完成", "2011-05-01 00:00:00", "2011-05-31 23:59:59", "现金"};

// The same month's income by day.
constexpr const char* DayGrouping =
    "select DATEPART('d', fksj) as da,sum(fk) as we from [ys],[cus] "
    "where ys.wldw=cus.customernumber and ys.status=? and fksj >= ? and fksj <= ? "
    "group by(DATEPART('d', fksj)) order by sum(fk)";
const db::Params DayGroupingValues{"完成", "2011-05-01 00:00:00", "2011-05-31 23:59:59"};

// Every settled line grouped by year, as the receipt-time view's year tab asks:
// the grouping that reads the whole million lines, members first.
constexpr const char* YearGrouping =
    "SELECT DATEPART('yyyy', fksj) AS da, round(sum(fk), 2) AS we FROM cus CROSS JOIN ys "
    "WHERE ys.wldw = cus.customernumber AND ys.status = ? "
    "GROUP BY DATEPART('yyyy', fksj) ORDER BY sum(fk), DATEPART('yyyy', fksj)";
const db::Params YearGroupingValues{"完成"};

// The receipt-time view's day tab, as the window builds it: one month by
// day, the month a range of payment times, so the index of settled lines by
// payment time reads only that month's lines.
constexpr const char* MonthByDay =
    "SELECT DATEPART('d', fksj) AS da, round(sum(fk), 2) AS we FROM ys, cus "
    "WHERE ys.wldw = cus.customernumber AND ys.status = ? AND fksj >= ? AND fksj < ? "
    "GROUP BY DATEPART('d', fksj) ORDER BY sum(fk), DATEPART('d', fksj)";
const db::Params MonthByDayValues{"完成", db::date("2011-05-01 00:00:00"), db::date("2011-06-01 00:00:00")};
// The same month picked by DATEPART, as the view asked before: every settled
// line is read. For comparison only.
constexpr const char* MonthByDayThroughDatePart =
    "SELECT DATEPART('d', fksj) AS da, round(sum(fk), 2) AS we FROM cus CROSS JOIN ys "
    "WHERE ys.wldw = cus.customernumber AND ys.status = ? AND DATEPART('yyyy', fksj) = ? "
    "AND DATEPART('m', fksj) = ? GROUP BY DATEPART('d', fksj) ORDER BY sum(fk), DATEPART('d', fksj)";
const db::Params MonthByDayThroughDatePartValues{"完成", std::int64_t{2011}, std::int64_t{5}};

// The month tab: one year by month, the year a range too.
constexpr const char* YearByMonth =
    "SELECT DATEPART('m', fksj) AS da, round(sum(fk), 2) AS we FROM ys, cus "
    "WHERE ys.wldw = cus.customernumber AND ys.status = ? AND fksj >= ? AND fksj < ? "
    "GROUP BY DATEPART('m', fksj) ORDER BY sum(fk), DATEPART('m', fksj)";
const db::Params YearByMonthValues{"完成", db::date("2011-01-01 00:00:00"), db::date("2012-01-01 00:00:00")};

// One year by month, as the month tab asked before (DATEPART).
constexpr const char* MonthGrouping =
    "SELECT DATEPART('m', fksj) AS da, round(sum(fk), 2) AS we FROM cus CROSS JOIN ys "
    "WHERE ys.wldw = cus.customernumber AND ys.status = ? AND DATEPART('yyyy', fksj) = ? "
    "GROUP BY DATEPART('m', fksj) ORDER BY sum(fk), DATEPART('m', fksj)";
const db::Params MonthGroupingValues{"完成", std::int64_t{2011}};

// A grouped view of one month by handler, as the grouped income windows ask.
constexpr const char* HandlerGrouping =
    "SELECT ys.employee, round(sum(fk), 2) AS we FROM ys, cus "
    "WHERE ys.wldw = cus.customernumber AND ys.status = ? AND fksj >= ? AND fksj <= ? "
    "GROUP BY ys.employee ORDER BY sum(fk), ys.employee";

// A month by member, as 按会员归类统计 asks: the grouping with the most
// groups, one a member who paid that month.
constexpr const char* MemberGrouping =
    "SELECT wldw, round(sum(fk), 2) AS we FROM ys, cus "
    "WHERE ys.wldw = cus.customernumber AND ys.status = ? AND fksj >= ? AND fksj <= ? "
    "GROUP BY wldw ORDER BY sum(fk), wldw";

// The windows sum a group exactly, every digit kept for the total under
// the groups (unrounded_sum), count the lines they could not read
// (unread_lines), and list the groups by the figures they show, sorting
// them themselves; the plain twin keeps SQLite's own sum and order, the
// cheapest statement that lists the same groups.
std::string asWindowsAsk(std::string sql) {
    const std::string plainSum = "round(sum(fk), 2) AS we", byFigure = "ORDER BY sum(fk), ";
    if (const auto at = sql.find(plainSum); at != std::string::npos)
        sql.replace(at, plainSum.size(), "unrounded_sum(fk) AS we, unread_lines(fk) AS un");
    if (const auto at = sql.find(byFigure); at != std::string::npos)
        sql.replace(at, byFigure.size(), "ORDER BY ");
    return sql;
}

void throughFacade(benchmark::State& state, const char* plainSql, const db::Params& values) {
    IncomeData::get();
    const std::string sql = asWindowsAsk(plainSql);
    std::size_t rows = 0;
    for (auto _ : state) {
        eTavecDBCall dbc;
        auto records = dbc.ShowSRWN(sql, values);
        rows = records->size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// What the facade does, without it: on a kept connection, prepare the
// SELECT, read every column of every row as text.
void plainLoop(benchmark::State& state, const char* sql, const db::Params& values) {
    bench::PlainSqlite plain(IncomeData::get().path());
    std::size_t rows = 0;
    for (auto _ : state)
        rows = plain.run(sql, values);
    state.counters["rows"] = static_cast<double>(rows);
}

// The plain twin binds the dates a window marks as the text they are stored as.
db::Params storedForm(db::Params values) {
    for (auto& value : values)
        if (const auto* marked = std::get_if<db::MarkedDate>(&value))
            value = parseDateTime(marked->text)->stored();
    return values;
}

void IncomeList_Facade(benchmark::State& state) {
    throughFacade(state, FilteredList, FilteredListValues);
}
void IncomeList_PlainSqlite(benchmark::State& state) {
    plainLoop(state, FilteredList, FilteredListValues);
}
void IncomeByDay_Facade(benchmark::State& state) {
    throughFacade(state, DayGrouping, DayGroupingValues);
}
void IncomeByDay_PlainSqlite(benchmark::State& state) {
    plainLoop(state, DayGrouping, DayGroupingValues);
}

BENCHMARK(IncomeList_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeList_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeByDay_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeByDay_PlainSqlite)->Unit(benchmark::kMillisecond);

void IncomeByYear_Facade(benchmark::State& state) {
    throughFacade(state, YearGrouping, YearGroupingValues);
}
void IncomeByYear_PlainSqlite(benchmark::State& state) {
    plainLoop(state, YearGrouping, YearGroupingValues);
}
void IncomeByMonth_Facade(benchmark::State& state) {
    throughFacade(state, MonthGrouping, MonthGroupingValues);
}
void IncomeByMonth_PlainSqlite(benchmark::State& state) {
    plainLoop(state, MonthGrouping, MonthGroupingValues);
}
void IncomeByHandler_Facade(benchmark::State& state) {
    throughFacade(state, HandlerGrouping, DayGroupingValues);
}
void IncomeByHandler_PlainSqlite(benchmark::State& state) {
    plainLoop(state, HandlerGrouping, DayGroupingValues);
}
BENCHMARK(IncomeByYear_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeByYear_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeByMonth_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeByMonth_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeByHandler_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeByHandler_PlainSqlite)->Unit(benchmark::kMillisecond);

void IncomeByMember_Facade(benchmark::State& state) {
    throughFacade(state, MemberGrouping, DayGroupingValues);
}
void IncomeByMember_PlainSqlite(benchmark::State& state) {
    plainLoop(state, MemberGrouping, DayGroupingValues);
}
// The same month by member as its window shows it: the query, each group's
// figure in the list, the total under them and the chart.
void IncomeByMember_Window(benchmark::State& state) {
    setenv("TAVIK_DB", IncomeData::get().path().c_str(), 1);
    // The window makes its library objects through the registered factory.
    QTemporaryDir registry;
    qputenv("TAVIK_REGISTRY", registry.filePath(QStringLiteral("registry")).toUtf8());
    if (!registry::DllRegisterServer()) {
        state.SkipWithError("the library could not be registered");
        return;
    }
    const auto may = ui::Period::month(QStringLiteral("2011"), QStringLiteral("5"));
    for (auto _ : state) {
        ui::GroupedView view(ui::Grouping::Member, false, may);
        benchmark::DoNotOptimize(&view);
    }
    qunsetenv("TAVIK_REGISTRY");
}
BENCHMARK(IncomeByMember_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeByMember_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeByMember_Window)->Unit(benchmark::kMillisecond);

// The grouped windows as a person opens them in June 2011: 收入统计's
// 按会员归类统计 (the month by member) and 按收款时间归类统计 (the month's
// days), 月统计's 按会员; each timed from its button's press until it is
// shown and painted, beside the statements it ran replayed in plain SQLite
// (Screens.h: sql_ms, ratio, statements).
void GroupedWindow(benchmark::State& state, const char* window, const char* button) {
    setenv("TAVIK_DB", IncomeData::get().path().c_str(), 1);
    Clock::setFixed(DateTime{2011, 6, 15, 10, 0, 0});
    bench::timeScreen(state, {.kind = bench::Screen::Kind::Button,
                              .target = QString::fromUtf8(window),
                              .button = QString::fromUtf8(button)});
    Clock::setFixed(std::nullopt);
}
BENCHMARK_CAPTURE(GroupedWindow, IncomeByMember, "frmBuPo", "Command1")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(GroupedWindow, MonthlyByMember, "frmYTJ", "Command1")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(GroupedWindow, ReceiptTime, "frmBuPo", "Command7")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void ReceiptTimeMonthByDay_Facade(benchmark::State& state) {
    throughFacade(state, MonthByDay, MonthByDayValues);
}
void ReceiptTimeMonthByDay_PlainSqlite(benchmark::State& state) {
    plainLoop(state, MonthByDay, storedForm(MonthByDayValues));
}
void ReceiptTimeMonthByDay_DatePartFacade(benchmark::State& state) {
    throughFacade(state, MonthByDayThroughDatePart, MonthByDayThroughDatePartValues);
}
void ReceiptTimeYearByMonth_Facade(benchmark::State& state) {
    throughFacade(state, YearByMonth, YearByMonthValues);
}
void ReceiptTimeYearByMonth_PlainSqlite(benchmark::State& state) {
    plainLoop(state, YearByMonth, storedForm(YearByMonthValues));
}
BENCHMARK(ReceiptTimeMonthByDay_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(ReceiptTimeMonthByDay_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(ReceiptTimeMonthByDay_DatePartFacade)->Unit(benchmark::kMillisecond);
BENCHMARK(ReceiptTimeYearByMonth_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(ReceiptTimeYearByMonth_PlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace
