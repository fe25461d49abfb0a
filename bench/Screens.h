#pragma once

// Screens of the program timed as a person waits for them, each beside its
// own SQL in plain SQLite.
//
// A screen is a window the program opens (by its registered name, modally
// over the main window), a list frame of the main window refreshed, or a
// list toolbar's button that opens a window. Its time runs from the call
// until the window is shown and painted (every event that showing posts
// handled), offscreen; the window is then closed. A message box it raises
// is answered and named in the benchmark's label.
//
// Its twin: the statements the screen ran on the library's connection
// (StatementLog.h), captured during a first opening, replayed through plain
// sqlite3 calls on the same file with the same page-cache settings after
// each timed opening. Reported: the screen's time, `sql_ms` (the replay),
// `ratio` (screen / SQL), the statements and the rows they read; and the
// same for the CPU time of the thread (`cpu_ms`, `sql_cpu_ms`, `cpu_ratio`),
// steadier on a machine other work shares; and, for each side, the page
// faults of an opening and the system's part of its CPU time (`faults`,
// `sql_faults`, `sys_ms`, `sql_sys_ms`): on a virtual machine a fault costs
// microseconds, so memory a screen takes afresh at each opening shows there
// and in none of the instructions it runs.
//
// The peak memory of a screen is measured in a process of its own
// (`tavik_bench --tavik-peak=<screen>`, started by the Peak benchmarks): the
// main window is made and the screen opened once, and the process reports
// its peak resident size (VmHWM of /proc/self/status: every page the process
// touched, its heap and the database pages it read) before and after.

#include "BenchMainWindow.h"
#include "PlainSqlite.h"
#include "Resident.h"
#include "StatementLog.h"
#include "db/DatabaseLocation.h"
#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"
#include "main/MainWindow.h"
#include "main/Registry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <time.h>

namespace tavik::bench {

struct Screen {
    enum class Kind { Window, Frame, Action, Button };
    Kind kind = Kind::Window;
    // Window and Button: the registered name of the window; Action: a list
    // toolbar's button ("Toolbar2#2").
    QString target = {};
    // Button: the push button of that window that opens the screen (a
    // grouping's "按会员归类统计"); the screen is timed from its press, the
    // window that offers it being open already.
    QString button = {};
    // Frame: the list's refresher.
    ui::Refresh list = ui::Refresh::None;
    // The list frame shown meanwhile.
    QString frame = QStringLiteral("fraCustomer");
    // A refresher run once before (the list an Action works on).
    ui::Refresh prefill = ui::Refresh::None;
};

// Every screen a benchmark of this run may open, by its benchmark name (the
// peak-memory child finds its screen here).
inline std::map<std::string, Screen>& knownScreens() {
    static std::map<std::string, Screen> screens;
    return screens;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The CPU seconds this thread has used: on a machine others share, steadier
// than the time on the clock.
inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// This thread's page faults (minor and major) and system CPU seconds so far.
struct ThreadUsage {
    double faults = 0;
    double systemSeconds = 0;
};
inline ThreadUsage threadUsage() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {static_cast<double>(usage.ru_minflt + usage.ru_majflt),
            static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) * 1e-6};
}
// Adds to `total` what this thread has used since `since` was read.
inline void addUsageSince(ThreadUsage& total, const ThreadUsage& since) {
    const ThreadUsage now = threadUsage();
    total.faults += now.faults - since.faults;
    total.systemSeconds += now.systemSeconds - since.systemSeconds;
}

// Handles what showing and painting a window post.
inline void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The main window on the file $TAVIK_DB names, and one screen over it.
class ScreenRunner {
public:
    explicit ScreenRunner(const Screen& screen) : screen_(screen), main_(screen.frame) {
        if (main_.window() && screen_.prefill != ui::Refresh::None) {
            main_.window()->refresh(screen_.prefill);
            settle();
        }
    }
    bool ready() const { return main_.window() != nullptr; }
    ui::MainWindow& main() const { return *main_.window(); }

    // Opens the screen once; the seconds until it was shown and painted.
    double open() {
        ui::MainWindow& window = main();
        switch (screen_.kind) {
        case Screen::Kind::Window:
            return openModal([&] { ui::openWindow(screen_.target, &window); });
        case Screen::Kind::Action:
            return openModal([&] {
                if (QAction* action = window.control(screen_.target))
                    action->trigger();
            });
        case Screen::Kind::Frame:
            return watched([&] {
                window.refresh(screen_.list);
                settle();
            });
        case Screen::Kind::Button:
            return openFromButton([&] { ui::openWindow(screen_.target, &window); });
        }
        return 0;
    }
    // Called as a Button screen's button is pressed (a statement log starts
    // there).
    void onPress(std::function<void()> pressed) { pressed_ = std::move(pressed); }
    // The thread's CPU seconds from a Button screen's press until it was
    // shown (the window offering it is not the screen's cost); none for the
    // other kinds, whose whole opening counts.
    std::optional<double> pressCpu() const { return pressCpu_; }
    // The texts of the message boxes the screen raised.
    const QStringList& boxes() const { return boxes_; }

private:
    // Runs `action` while message boxes are answered; its seconds.
    double watched(const std::function<void()>& action) {
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [this] { answerBox(); });
        watcher.start();
        const auto start = std::chrono::steady_clock::now();
        action();
        return secondsSince(start);
    }

    bool answerBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return false;
        if (!boxes_.contains(box->text()))
            boxes_ << box->text();
        if (QAbstractButton* button = box->defaultButton())
            button->click();
        else
            box->reject();
        return true;
    }

    // The modal window shown over the main window, once its message boxes
    // are answered; none while there is none.
    QWidget* shownModal() {
        if (answerBox())
            return nullptr;
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() && modal != &main() ? modal : nullptr;
    }
    static void closeModal(QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    // Opens a modal window through `opener`; the seconds until it was shown
    // and settled (or, when none opened, until the opener returned).
    double openModal(const std::function<void()>& opener) {
        QTimer watcher;
        watcher.setInterval(0);
        bool seen = false;
        double shown = -1;
        auto start = std::chrono::steady_clock::now();
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QWidget* modal = shownModal();
            if (!modal)
                return;
            if (!seen) {
                seen = true;
                settle();
                shown = secondsSince(start);
            }
            closeModal(modal);
        });
        watcher.start();
        start = std::chrono::steady_clock::now();
        opener();
        return seen ? shown : secondsSince(start);
    }

    // Opens the window offering the screen through `opener`, presses the
    // screen's button in it once it is shown; the seconds from the press
    // until the screen was shown and settled. Both are closed then.
    double openFromButton(const std::function<void()>& opener) {
        QTimer watcher;
        watcher.setInterval(0);
        QWidget* offering = nullptr;
        bool pressed = false, seen = false;
        double shown = -1, cpu = 0;
        pressCpu_.reset();
        auto start = std::chrono::steady_clock::now();
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QWidget* modal = shownModal();
            if (!modal)
                return;
            if (!offering) {
                offering = modal;
                settle();
                auto* button = offering->findChild<QPushButton*>(screen_.button);
                if (!button) {
                    modal->close();
                    return;
                }
                pressed = true;
                // Pressed from the event loop, not from this watcher: a timer
                // never fires again inside its own handler, and the screen's
                // loop runs inside the press.
                QTimer::singleShot(0, button, [&, button] {
                    if (pressed_)
                        pressed_();
                    start = std::chrono::steady_clock::now();
                    cpu = threadCpuSeconds();
                    button->click();
                });
                return;
            }
            if (modal != offering && !seen) {
                seen = true;
                settle();
                shown = secondsSince(start);
                pressCpu_ = threadCpuSeconds() - cpu;
            }
            closeModal(modal);
        });
        watcher.start();
        opener();
        return pressed && seen ? shown : 0;
    }

    Screen screen_;
    BenchMainWindow main_;
    QStringList boxes_;
    std::function<void()> pressed_;
    std::optional<double> pressCpu_;
};

// Times a screen beside its statements replayed in plain SQLite (see above).
inline void timeScreen(benchmark::State& state, const Screen& screen) {
    ScreenRunner runner(screen);
    if (!runner.ready()) {
        state.SkipWithError("the library could not be registered");
        return;
    }
    const auto connection = db::threadConnection(db::databasePath());
    std::vector<LoggedStatement> statements;
    {
        // The first opening also brings the file's pages into memory, for
        // both sides.
        StatementLog log(db::asFile(*connection).handle());
        runner.onPress([&log] { log.clear(); });
        runner.open();
        runner.onPress(nullptr);
        statements = log.statements();
    }
    PlainSqlite plain(db::databasePath());
    plain.sameSettingsAs(db::asFile(*connection).handle());
    std::size_t rows = replay(plain, statements);
    double screenSeconds = 0, plainSeconds = 0, screenCpu = 0, plainCpu = 0;
    ThreadUsage screenUsage, plainUsage;
    for (auto _ : state) {
        double cpu = threadCpuSeconds();
        ThreadUsage usage = threadUsage();
        const double seconds = runner.open();
        screenCpu += runner.pressCpu().value_or(threadCpuSeconds() - cpu);
        addUsageSince(screenUsage, usage);
        state.SetIterationTime(seconds);
        screenSeconds += seconds;
        cpu = threadCpuSeconds();
        usage = threadUsage();
        const auto start = std::chrono::steady_clock::now();
        rows = replay(plain, statements);
        plainSeconds += secondsSince(start);
        plainCpu += threadCpuSeconds() - cpu;
        addUsageSince(plainUsage, usage);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["sql_ms"] = plainSeconds / iterations * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? screenSeconds / plainSeconds : 0;
    state.counters["cpu_ms"] = screenCpu / iterations * 1e3;
    state.counters["sql_cpu_ms"] = plainCpu / iterations * 1e3;
    state.counters["cpu_ratio"] = plainCpu > 0 ? screenCpu / plainCpu : 0;
    state.counters["faults"] = screenUsage.faults / iterations;
    state.counters["sql_faults"] = plainUsage.faults / iterations;
    state.counters["sys_ms"] = screenUsage.systemSeconds / iterations * 1e3;
    state.counters["sql_sys_ms"] = plainUsage.systemSeconds / iterations * 1e3;
    state.counters["statements"] = static_cast<double>(statements.size());
    state.counters["rows"] = static_cast<double>(rows);
    if (!runner.boxes().isEmpty())
        state.SetLabel(runner.boxes().join(QStringLiteral(" | ")).toStdString());
}

// ---- peak memory, a process per screen

// The peak resident size of this process's memory (VmHWM). Not getrusage's
// ru_maxrss: Linux carries the peak of the process that started this one
// over into it (posix_spawn shares that process's memory until the exec).
inline long peakResidentKb() {
    return static_cast<long>(peakResidentMegabytes() * 1024.0);
}

// The child: opens the screen once and prints its figures.
inline int runPeakChild(const std::string& name) {
    const auto found = knownScreens().find(name);
    if (found == knownScreens().end()) {
        std::fprintf(stderr, "no screen %s\n", name.c_str());
        return 2;
    }
    ScreenRunner runner(found->second);
    if (!runner.ready())
        return 3;
    const long before = peakResidentKb();
    const double seconds = runner.open();
    std::printf("peak_kb=%ld before_kb=%ld seconds=%f\n", peakResidentKb(), before, seconds);
    return 0;
}

// The parent: runs the child on the file $TAVIK_DB names and reports its peak.
inline void measurePeak(benchmark::State& state, const std::string& name) {
    long peak = 0, before = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto output = childOutput("--tavik-peak=" + name);
        if (!output || std::sscanf(output->c_str(), "peak_kb=%ld before_kb=%ld seconds=%lf", &peak, &before,
                                   &seconds) != 3) {
            state.SkipWithError("the screen's process failed");
            return;
        }
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["before_MB"] = static_cast<double>(before) / 1024.0;
    state.counters["screen_s"] = seconds;
}

} // namespace tavik::bench
