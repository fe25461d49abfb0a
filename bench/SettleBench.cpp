// The checkout's and the payment voucher's 确定 on the large club, as the
// clerk presses them: a member's ticked lines settled in cash, a supplier's
// payables paid from an account, each beside the statements it ran replayed
// in plain SQLite. Every iteration's writes are taken back (the window's unit
// of work runs as a savepoint of an outer one the benchmark never commits),
// so each settles and pays the same rows; only the press is timed.

#include "BenchMainWindow.h"
#include "LargeClub.h"
#include "PlainSqlite.h"
#include "Screens.h"
#include "StatementLog.h"

#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "money/MoneyWindows.h"
#include "ui/Controls.h"
#include "ui/ReportList.h"

#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace tavik::bench {
namespace {

// What one iteration needs: `setUp` writes the rows it works on (SQL run on
// the library's connection inside the outer unit, and again on the plain
// one), `open` opens the window over them, `press` presses its 确定, and
// `done` counts the rows it settled or paid (read before they are taken back).
struct Press {
    std::string setUp;
    std::string done;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<void(QWidget*)> press;
};

void run(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void timePress(benchmark::State& state, const Press& p) {
    LargeClub::club();
    BenchMainWindow main(state, QStringLiteral("fraCustomer"));
    if (!main.window())
        return;
    const auto connection = db::threadConnection(db::databasePath());
    // One press, its writes taken back.
    const auto once = [&] {
        db::UnitOfWork outer;
        run(db::asFile(*connection).handle(), p.setUp);
        const auto window = p.open();
        settle();
        const auto start = std::chrono::steady_clock::now();
        p.press(window.get());
        return secondsSince(start);
    };
    std::vector<LoggedStatement> statements;
    {
        db::UnitOfWork outer;
        run(db::asFile(*connection).handle(), p.setUp);
        const auto window = p.open();
        settle();
        {
            StatementLog log(db::asFile(*connection).handle());
            p.press(window.get());
            statements = log.statements();
        }
        sqlite3_stmt* done = nullptr;
        sqlite3_prepare_v2(db::asFile(*connection).handle(), p.done.c_str(), -1, &done, nullptr);
        if (sqlite3_step(done) == SQLITE_ROW)
            state.counters["done"] = static_cast<double>(sqlite3_column_int64(done, 0));
        sqlite3_finalize(done);
    }
    PlainSqlite plain(db::databasePath());
    plain.sameSettingsAs(db::asFile(*connection).handle());
    double seconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const double took = once();
        state.SetIterationTime(took);
        seconds += took;
        plain.exec("BEGIN IMMEDIATE");
        run(plain.handle(), p.setUp);
        const auto start = std::chrono::steady_clock::now();
        replay(plain, statements);
        plainSeconds += secondsSince(start);
        plain.exec("ROLLBACK");
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["sql_ms"] = plainSeconds / iterations * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? seconds / plainSeconds : 0;
    state.counters["statements"] = static_cast<double>(statements.size());
}

template <class T = QLineEdit> T* child(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromUtf8(name));
}

// 20 open lines of a member with a card account, all ticked and paid in cash.
Press checkout() {
    std::string card;
    {
        PlainSqlite plain(db::databasePath());
        PlainSqlite::Statement first(plain, "SELECT CustomerNumber FROM jf ORDER BY rowid LIMIT 1");
        card = first.rows().at(0).at(0);
    }
    std::string lines =
        "INSERT INTO ys (YSBH, BH, wldw, SumFee, YF, sl, zkl, DateOn, status, Descri) VALUES ";
    for (int i = 0; i < 20; ++i)
        lines += std::string(i ? ", " : "") + "('SKD1', '', '" + card + "', " + std::to_string(10 + i) +
                 ".005, 1, 1, 1, '2010-05-27 09:00:00', '未完成', '私教课')";
    return {.setUp = "DELETE FROM ys WHERE wldw = '" + card + "' AND status <> '完成'; " + lines,
            .done = "SELECT count(*) FROM ys WHERE wldw = '" + card +
                    "' AND YSBH <> 'SKD1' AND status = '完成' "
                    "AND Descri1 IS NOT '反结算' AND DateOn = '2010-05-27 09:00:00'",
            .open =
                [card] {
                    auto window = std::make_unique<ui::CheckoutWindow>();
                    child<ui::TextCombo>(window.get(), "Combo1")->setText(QStringLiteral("收银员"));
                    window->setCard(QString::fromStdString(card));
                    auto* list = child<ui::ReportList>(window.get(), "lstYFByDW");
                    for (int row = 0; row < list->count(); ++row)
                        list->setChecked(row, true);
                    child(window.get(), "Text9")->setText(QStringLiteral("100000"));
                    return std::unique_ptr<QWidget>(std::move(window));
                },
            .press = [](QWidget* window) { child<QPushButton>(window, "Command4")->click(); }};
}

// A supplier's 50 open payables, paid in full from an account that holds enough.
Press voucher() {
    std::string payables = "INSERT INTO yf (BH, WLDW, SumFee, FK, Status) VALUES ";
    for (int i = 0; i < 50; ++i)
        payables += std::string(i ? ", " : "") + "('FKBENCH" + std::to_string(i) + "', '基准供应商', " +
                    std::to_string(100 + i) + ".005, 0, '未完成')";
    return {.setUp = "INSERT INTO zw (MC, zh, ye) VALUES ('基准银行', 'BENCH-6222', 100000000); " + payables,
            .done = "SELECT count(*) FROM yf WHERE WLDW = '基准供应商' AND Status = '完成'",
            .open =
                [] {
                    auto window = std::make_unique<ui::PaymentVoucher>();
                    child<ui::TextCombo>(window.get(), "Combo4")->setText(QStringLiteral("基准供应商"));
                    child<ui::TextCombo>(window.get(), "Combo1")->setText(QStringLiteral("收银员"));
                    child<ui::TextCombo>(window.get(), "Combo2")->setText(QStringLiteral("基准银行"));
                    child<ui::TextCombo>(window.get(), "Combo3")->setText(QStringLiteral("BENCH-6222"));
                    return std::unique_ptr<QWidget>(std::move(window));
                },
            .press = [](QWidget* window) { child<QPushButton>(window, "Command4")->click(); }};
}

void CheckoutSettles20Lines(benchmark::State& state) {
    LargeClub::club();
    timePress(state, checkout());
}
void VoucherPays50Payables(benchmark::State& state) {
    LargeClub::club();
    timePress(state, voucher());
}
BENCHMARK(CheckoutSettles20Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(VoucherPays50Payables)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
} // namespace tavik::bench
