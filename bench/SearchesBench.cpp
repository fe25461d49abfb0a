// The lists' search windows and the member picker's search by name, each
// beside its own statements in plain SQLite (Screens.h, StatementLog.h):
//
//   Searches/<toolbar>         a list's "查询" window opened over the large
//                              club (LargeClub.h)
//   SearchLists1x|4x/<toolbar> the same windows over a club holding what
//                              they offer (staff and suppliers) at one and
//                              four times the large club's
//   NameSearch1x|4x            the member picker's search by name finding
//                              every one of 100,000 and 400,000 members
//   MonthStatistics1x|4x       the month statistics (frmYTJ) listing a
//                              month's 20,000 and 80,000 settled lines
//   Found1x|4x/<window>        a search window's "确定" with nothing chosen,
//                              filling its list with every document,
//                              attendance row, points account or stock group
//                              of the large club at one and four times its
//                              rows (LargeClub::club(4)), the caller's-query
//                              limits of rows and time lifted
//
// The bar: nothing per row beyond the SQL -- a window costs at four times
// the rows at most 1.5 times what it costs beyond its SQL at one time (at
// least 1 ms allowed).
//
//   tavik_bench --benchmark_filter='^(Searches|SearchLists|NameSearch|Found)'
//   --benchmark_counters_tabular=true

#include "ClubDatabase.h"
#include "LargeClub.h"
#include "Screens.h"
#include "db/CallerQuery.h"
#include "db/file/FileConnection.h"
#include "goods/GoodsWindows.h"
#include "main/Navigation.h"
#include "members/MemberWindows.h"
#include "money/MoneyWindows.h"
#include "staff/StaffWindows.h"
#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/MemberPicker.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <string>

namespace tavik::bench {

namespace {

// The "查询" of each list that has one, by its toolbar.
constexpr const char* SearchToolbars[] = {"Toolbar19", "Toolbar27", "Toolbar28", "Toolbar30",
                                          "Toolbar31", "Toolbar32", "Toolbar34"};

// A list toolbar's "查询" (its second button), over that list's frame.
Screen searchWindow(const std::string& toolbar) {
    Screen screen{.kind = Screen::Kind::Action, .target = QString::fromStdString(toolbar + "#2")};
    for (const ui::FrameSpec& spec : ui::frameSpecs())
        if (toolbar == spec.toolbar)
            screen.frame = QString::fromUtf8(spec.frame);
    return screen;
}

// Runs SQL on a file being made; throws with the engine's message.
void run(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Rows 0 to `rows` - 1 for an INSERT ... SELECT ... FROM n.
std::string numbered(int rows) {
    return "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(rows - 1) + ") ";
}

// What the search windows offer, at `scale` times the large club's: 200
// staff and 1,000 suppliers each time.
void pickLists(sqlite3* db, int scale) {
    run(db,
        numbered(200 * scale) +
            "INSERT INTO employee (EmployeeName, UserN, Powers) SELECT '员工' || i, 'user' || i, '' FROM n");
    run(db, numbered(1000 * scale) +
                "INSERT INTO Dealer (DealerName, address, Phone, Email, Contract, Descri) "
                "SELECT '供应商' || i, '工业路' || i || '号', 13700000000 + i, '', '张三', '' FROM n");
}

// A month of settled lines of members' cards, at `scale` times 20,000 lines
// of 10,000 members, all in May 2010.
void monthOfLines(sqlite3* db, int scale) {
    const int members = 10'000 * scale;
    ClubDatabase::insertMembers(db, members, false);
    run(db,
        numbered(20'000 * scale) +
            "INSERT INTO ys (YSBH, BH, wldw, SumFee, FK, DateOn, FKSJ, ZH, Employee, Descri, status) "
            "SELECT 'SKD' || i, 'B' || (i % 50), CAST(10000000 + i % " +
            std::to_string(members) +
            " AS TEXT), 100 + i % 7, 100 + i % 7, printf('2010-05-%02d %02d:%02d:00', 1 + i % 28, i % 24, "
            "i % 60), printf('2010-05-%02d %02d:%02d:00', 1 + i % 28, i % 24, i % 60), '现金', "
            "'员工' || (i % 5), '会费', '完成' FROM n");
}

// Points TAVIK_DB at the file `fill` makes at `scale`, made once per run
// (and kept where $TAVIK_BENCH_DATA says).
void useFile(const std::string& name, int scale, void (*fill)(sqlite3*, int)) {
    static std::map<std::string, std::unique_ptr<BenchDatabase>> files;
    const std::string kept = name + "-" + std::to_string(scale) + "-1.db";
    auto& file = files[kept];
    if (!file) {
        file = std::make_unique<BenchDatabase>(kept);
        if (!file->reused())
            fillInChildProcess(
                [&] {
                    db::FileConnection connection(file->path());
                    run(connection.handle(), "BEGIN");
                    fill(connection.handle(), scale);
                    run(connection.handle(), "COMMIT; ANALYZE");
                },
                "the benchmark's database " + kept + " could not be made");
    }
    setenv("TAVIK_DB", file->path().c_str(), 1);
}

// Times `action` beside the statements it ran (logged at a first run)
// replayed in plain SQLite, with the counters of timeScreen.
void timeBesideSql(benchmark::State& state, const std::function<void()>& action) {
    const auto connection = db::threadConnection(db::databasePath());
    std::vector<LoggedStatement> statements;
    {
        StatementLog log(db::asFile(*connection).handle());
        action();
        statements = log.statements();
    }
    PlainSqlite plain(db::databasePath());
    plain.sameSettingsAs(db::asFile(*connection).handle());
    std::size_t rows = replay(plain, statements);
    double seconds = 0, plainSeconds = 0, cpu = 0, plainCpu = 0;
    for (auto _ : state) {
        double startCpu = threadCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        action();
        const double took = secondsSince(start);
        state.SetIterationTime(took);
        seconds += took;
        cpu += threadCpuSeconds() - startCpu;
        startCpu = threadCpuSeconds();
        start = std::chrono::steady_clock::now();
        rows = replay(plain, statements);
        plainSeconds += secondsSince(start);
        plainCpu += threadCpuSeconds() - startCpu;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["sql_ms"] = plainSeconds / iterations * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? seconds / plainSeconds : 0;
    state.counters["beyond_ms"] = (seconds - plainSeconds) / iterations * 1e3;
    state.counters["cpu_ms"] = cpu / iterations * 1e3;
    state.counters["sql_cpu_ms"] = plainCpu / iterations * 1e3;
    state.counters["cpu_ratio"] = plainCpu > 0 ? cpu / plainCpu : 0;
    state.counters["statements"] = static_cast<double>(statements.size());
    state.counters["rows"] = static_cast<double>(rows);
}

// The picker's search by name for "会员", which every member's name holds.
void nameSearch(benchmark::State& state, int members) {
    ClubDatabase::withMembers(members);
    BenchMainWindow main(state, QStringLiteral("fraCustomer"));
    if (!main.window())
        return;
    ui::MemberPicker picker(
        main.window(), {.objectName = QStringLiteral("frmCuEnpSerach2"), .listOpenChargesFirst = false}, {});
    picker.findChild<QRadioButton*>(QStringLiteral("Option2"))->setChecked(true);
    picker.findChild<ui::TextCombo*>(QStringLiteral("Combo2"))->setText(QStringLiteral("会员"), true);
    timeBesideSql(state, [&] { picker.search(); });
    state.counters["listed"] = picker.list()->count();
}

// The month statistics of May 2010, listed again.
void monthStatistics(benchmark::State& state, int scale) {
    useFile("month-statistics", scale, monthOfLines);
    BenchMainWindow main(state, QStringLiteral("fraCustomer"));
    if (!main.window())
        return;
    ui::MonthlyIncome window(main.window());
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("2010"));
    window.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("5"));
    timeBesideSql(state, [&] { window.refresh(); });
    state.counters["listed"] = window.findChild<ui::ReportList*>(QStringLiteral("lstYFByDW"))->count();
}

// A search window's "确定" with no date range: every row of its list, on the
// large club at `scale` times its rows.
void everyRowFound(benchmark::State& state, const std::function<ui::Dialog*(QWidget*)>& open, int scale) {
    LargeClub::club(scale);
    BenchMainWindow main(state, QStringLiteral("fraCustomer"));
    if (!main.window())
        return;
    std::unique_ptr<ui::Dialog> window(open(main.window()));
    if (auto* dates = window->findChild<QCheckBox*>(QStringLiteral("Check1")); dates && dates->isChecked())
        dates->click();
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("Command1"));
    // The caller's-query limits lifted (their checks still run on every
    // row): at four times the club the attendance and points searches find
    // more rows than a desk may list, and under a profiler a search runs
    // longer than a desk may wait.
    db::CallerQuery::setLimits({std::chrono::hours(1), std::numeric_limits<std::int64_t>::max()});
    timeBesideSql(state, [&] { ok->click(); });
    db::CallerQuery::setLimits(db::CallerQuery::DefaultLimits);
}

void addTimed(const std::string& name, const std::function<void(benchmark::State&)>& run, int iterations) {
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

const bool registered = [] {
    for (const std::string toolbar : SearchToolbars) {
        addTimed(
            "Searches/" + toolbar,
            [toolbar](benchmark::State& state) {
                LargeClub::club();
                timeScreen(state, searchWindow(toolbar));
            },
            10);
        for (const int scale : {1, 4})
            addTimed(
                "SearchLists" + std::to_string(scale) + "x/" + toolbar,
                [toolbar, scale](benchmark::State& state) {
                    useFile("pick-lists", scale, pickLists);
                    timeScreen(state, searchWindow(toolbar));
                },
                10);
    }
    const std::pair<const char*, ui::Dialog* (*)(QWidget*)> searches[] = {
        {"frmCQSe", [](QWidget* main) -> ui::Dialog* { return new ui::AttendanceSearchWindow(main); }},
        {"frmCGSe",
         [](QWidget* main) -> ui::Dialog* {
             return new ui::DocumentSearch(ui::DocumentSearch::PurchaseOrders, main);
         }},
        {"frmTHSe",
         [](QWidget* main) -> ui::Dialog* {
             return new ui::DocumentSearch(ui::DocumentSearch::PurchaseReturns, main);
         }},
        {"frmLSTHSe",
         [](QWidget* main) -> ui::Dialog* {
             return new ui::DocumentSearch(ui::DocumentSearch::RetailReturns, main);
         }},
        {"frmRKDSe",
         [](QWidget* main) -> ui::Dialog* {
             return new ui::stock::NoteSearchWindow(main, ui::stock::Document::Receipt);
         }},
        {"frmCKDSe",
         [](QWidget* main) -> ui::Dialog* {
             return new ui::stock::NoteSearchWindow(main, ui::stock::Document::Issue);
         }},
        {"frmDQKCTZSe",
         [](QWidget* main) -> ui::Dialog* { return new ui::stock::AdjustmentSearchWindow(main); }},
        {"frmJFSe", [](QWidget* main) -> ui::Dialog* { return new ui::PointsSearchWindow(main); }},
        {"frmDQKCSe", [](QWidget* main) -> ui::Dialog* { return new ui::stock::StockQueryWindow(main); }},
    };
    for (const int scale : {1, 4})
        for (const auto& [name, open] : searches)
            addTimed(
                "Found" + std::to_string(scale) + "x/" + name,
                [open, scale](benchmark::State& state) { everyRowFound(state, open, scale); }, 5);
    for (const int scale : {1, 4})
        addTimed(
            "MonthStatistics" + std::to_string(scale) + "x",
            [scale](benchmark::State& state) { monthStatistics(state, scale); }, 10);
    for (const int scale : {1, 4})
        addTimed(
            "NameSearch" + std::to_string(scale) + "x",
            [scale](benchmark::State& state) { nameSearch(state, 100'000 * scale); }, 5);
    return true;
}();

} // namespace

} // namespace tavik::bench
