// 支出统计's 确定 after a period is entered, at the large club (LargeClub.h),
// beside its statements replayed in plain SQLite (StatementLog.h):
//
//   Period/frmCuPo/typed   the clerk types the period into the two date
//                          boxes ("2011-5-1", "2011-5-31", as the keyboard
//                          sends the keys), then presses 确定
//   Period/frmCuPo/set     the window's code sets the two dates, then 确定
//
// Each round opens the window afresh over the main window (new boxes, so
// no calendar made by an earlier round) and times from the first key or
// date set until the list is shown and painted. Reported beside the time:
// `sql_ms` and `ratio` as the screen benchmarks give them, and `calendars`,
// the date boxes' calendars made in a round (Qt makes one, a millisecond
// and more, on the first ask for it). The large club's payables carry no
// payment time, so the list is empty: what is timed is the window's own
// cost, the period and the statement.
//
//   tavik_bench --benchmark_filter='^Period/' --benchmark_counters_tabular=true

#include "BenchMainWindow.h"
#include "LargeClub.h"
#include "PlainSqlite.h"
#include "StatementLog.h"
#include "db/DatabaseLocation.h"
#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"
#include "main/Registry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace tavik::bench {

namespace {

enum class Entry { Typed, Set };

void settleEvents() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Keys as the keyboard sends them to the widget holding the focus: figures
// and "-", each pressed and let go.
void typeKeys(const QString& text) {
    for (const QChar c : text) {
        QWidget* to = QApplication::focusWidget();
        if (!to)
            return;
        const int key = c == u'-' ? Qt::Key_Minus : Qt::Key_0 + (c.unicode() - u'0');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &release);
    }
}

// Enters the period into the window's two date boxes and presses 确定.
void enterPeriodAndQuery(QWidget* window, Entry entry) {
    auto* from = window->findChild<QDateEdit*>(QStringLiteral("DTPicker1"));
    auto* to = window->findChild<QDateEdit*>(QStringLiteral("DTPicker2"));
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("Command2"));
    if (!from || !to || !ok)
        return;
    if (entry == Entry::Typed) {
        from->setFocus(Qt::MouseFocusReason);
        typeKeys(QStringLiteral("2011-5-1"));
        to->setFocus(Qt::MouseFocusReason);
        typeKeys(QStringLiteral("2011-5-31"));
    } else {
        from->setDate(QDate(2011, 5, 1));
        to->setDate(QDate(2011, 5, 31));
    }
    ok->click();
    settleEvents();
}

int calendarsOf(const QWidget* window) {
    int made = 0;
    for (const auto* box : window->findChildren<QDateEdit*>())
        made += box->findChild<QCalendarWidget*>() ? 1 : 0;
    return made;
}

// One round: the window opened over the main window and made active, then
// the period entered and 确定 pressed; the seconds of the entry and the
// query, and the calendars the round made.
struct Round {
    double seconds = 0;
    int calendars = 0;
};
Round runRound(ui::MainWindow& main, Entry entry, const std::function<void()>& around = {}) {
    Round round;
    QTimer watcher;
    watcher.setInterval(0);
    bool done = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (done || !window || !window->isVisible() || static_cast<QWidget*>(window) == &main)
            return;
        window->activateWindow();
        settleEvents();
        if (QApplication::activeWindow() != window)
            return;
        done = true;
        const auto start = std::chrono::steady_clock::now();
        if (around)
            around();
        enterPeriodAndQuery(window, entry);
        round.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        round.calendars = calendarsOf(window);
        window->reject();
    });
    watcher.start();
    ui::openWindow(QStringLiteral("frmCuPo"), &main);
    return round;
}

void timePeriod(benchmark::State& state, Entry entry) {
    LargeClub::club();
    BenchMainWindow main(state, QStringLiteral("fraCustomer"));
    if (!main.window())
        return;
    // A first round brings the file's pages in, for both sides, and logs the
    // statements 确定 runs.
    const auto connection = db::threadConnection(db::databasePath());
    std::vector<LoggedStatement> statements;
    {
        std::unique_ptr<StatementLog> log;
        runRound(*main.window(), entry,
                 [&] { log = std::make_unique<StatementLog>(db::asFile(*connection).handle()); });
        if (log)
            statements = log->statements();
    }
    PlainSqlite plain(db::databasePath());
    plain.sameSettingsAs(db::asFile(*connection).handle());
    std::size_t rows = replay(plain, statements);
    double windowSeconds = 0, plainSeconds = 0;
    int calendars = 0;
    for (auto _ : state) {
        const Round round = runRound(*main.window(), entry);
        state.SetIterationTime(round.seconds);
        windowSeconds += round.seconds;
        calendars = round.calendars;
        const auto start = std::chrono::steady_clock::now();
        rows = replay(plain, statements);
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["sql_ms"] = plainSeconds / iterations * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? windowSeconds / plainSeconds : 0;
    state.counters["calendars"] = calendars;
    state.counters["statements"] = static_cast<double>(statements.size());
    state.counters["rows"] = static_cast<double>(rows);
}

void PeriodTyped(benchmark::State& state) {
    timePeriod(state, Entry::Typed);
}
void PeriodSet(benchmark::State& state) {
    timePeriod(state, Entry::Set);
}

} // namespace

BENCHMARK(PeriodTyped)
    ->Name("Period/frmCuPo/typed")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK(PeriodSet)
    ->Name("Period/frmCuPo/set")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace tavik::bench
