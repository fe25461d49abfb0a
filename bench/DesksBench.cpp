// Four desks, each a process of its own, each making 1,000 recharges of one
// card as the recharge window does (the log row and the balance in one unit
// of work), all at once on one database file. Every unit must succeed and the
// balance must come out exact. Reported: units per second of the whole run,
// the units that failed, the slowest unit and the 99th percentile.
//
// The baseline makes the same units through plain sqlite3 with SQLite's own
// 5-second busy timeout, as the library did before it waited fairly.

#include "BenchDatabase.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tavik;

// With 1,000 units a desk, a run makes 4 * 1,000 = 4,000. The same two constants size the parent's
// read buffers and give the log row count that the final check expects, so all three change
// together.
constexpr int Desks = 4;
constexpr int UnitsPerDesk = 1000;

// What one unit took, in microseconds; negative when it failed.
using Timing = std::int64_t;

// Any return before commit() leaves the unit uncommitted. Exceptions end here as a failed unit, so
// none can unwind out of a desk's loop into the benchmark code that the forked child also carries.
bool facadeRecharge(int desk) {
    try {
        db::UnitOfWork work;
        eTavecDBCall dbc;
        dbc.AddCZJL("0.1", "2010-5-27 9:05:03", "desk" + std::to_string(desk), "C1", "甲", "");
        if (dbc.ChZ("C1", "0.1") != 1)
            return false;
        work.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Opens and closes a connection for each unit, so a baseline timing includes that cost as well as
// the wait for the lock.
bool plainRecharge(const std::string& path, int desk) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    // BEGIN IMMEDIATE takes the write lock up front, so the wait under the busy timeout comes
    // there and not midway, when a read would have to become a write.
    const std::string sql =
        "BEGIN IMMEDIATE; INSERT INTO czjl (JE, DateOn, Employee, CusBH, CusName, Descri) "
        "VALUES (0.1, '2010-05-27 09:05:03', 'desk" +
        std::to_string(desk) +
        "', 'C1', '甲', ''); "
        "UPDATE jf SET ZHYE = ZHYE + 0.1 WHERE CustomerNumber = 'C1'; COMMIT;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // sqlite3_exec stops at the first statement that fails, which can leave the transaction open.
    // If BEGIN itself failed there is nothing to roll back, and the error from this call is
    // ignored.
    if (!ok)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}

// Runs the desks as child processes; each sends its timings through a pipe.
std::vector<Timing> runDesks(const std::function<bool(int)>& unit) {
    std::vector<std::pair<pid_t, int>> children;
    for (int desk = 0; desk < Desks; ++desk) {
        int channel[2];
        if (pipe(channel) != 0)
            throw std::runtime_error("pipe");
        const pid_t pid = fork();
        if (pid == 0) {
            close(channel[0]);
            std::vector<Timing> timings;
            for (int i = 0; i < UnitsPerDesk; ++i) {
                const auto start = std::chrono::steady_clock::now();
                const bool ok = unit(desk);
                const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                // The sign carries the outcome, so a failure that took 0 microseconds is stored as
                // -1; a plain 0 would count as a success.
                timings.push_back(ok ? took : -std::max<Timing>(took, 1));
            }
            // Sent only after the last unit, so passing on the results doesn't slow the desk's own
            // units. write may take fewer bytes than offered, hence the loop.
            const auto* bytes = reinterpret_cast<const char*>(timings.data());
            std::size_t left = timings.size() * sizeof(Timing);
            while (left > 0) {
                const ssize_t n = write(channel[1], bytes, left);
                if (n <= 0)
                    break;
                bytes += n;
                left -= static_cast<std::size_t>(n);
            }
            // _exit skips the exit handlers and the stdio buffers copied from the parent, which
            // could otherwise print the benchmark's output twice.
            _exit(0);
        }
        // The parent must drop its write end before the next fork. Otherwise it and later desks
        // would hold the pipe open, and reading from a desk that died early would never reach end
        // of file.
        close(channel[1]);
        children.emplace_back(pid, channel[0]);
    }
    std::vector<Timing> all;
    for (auto [pid, channel] : children) {
        std::vector<Timing> timings(UnitsPerDesk);
        auto* bytes = reinterpret_cast<char*>(timings.data());
        std::size_t got = 0;
        // Reads before waitpid, since a child blocked on a full pipe would never exit.
        for (ssize_t n; got < timings.size() * sizeof(Timing) &&
                        (n = read(channel, bytes + got, timings.size() * sizeof(Timing) - got)) > 0;)
            got += static_cast<std::size_t>(n);
        close(channel);
        waitpid(pid, nullptr, 0);
        // Keeps whole timings only: 20 bytes received give 2. A desk that died early thus shows up
        // as fewer units.
        timings.resize(got / sizeof(Timing));
        all.insert(all.end(), timings.begin(), timings.end());
    }
    return all;
}

void report(benchmark::State& state, const std::vector<Timing>& timings, double seconds, bool exact) {
    std::vector<Timing> succeeded;
    for (Timing t : timings)
        if (t >= 0)
            succeeded.push_back(t);
    std::sort(succeeded.begin(), succeeded.end());
    state.counters["units"] = static_cast<double>(timings.size());
    state.counters["failed"] = static_cast<double>(timings.size() - succeeded.size());
    // Counts failed units too: 4,000 units in 8 seconds give 500, however many succeeded.
    state.counters["units_per_s"] = static_cast<double>(timings.size()) / seconds;
    // For 4,000 successes the index is 3,960; integer division keeps it below the size, and one
    // success gives index 0.
    state.counters["p99_ms"] =
        succeeded.empty() ? 0 : static_cast<double>(succeeded[succeeded.size() * 99 / 100]) / 1000.0;
    state.counters["max_ms"] = succeeded.empty() ? 0 : static_cast<double>(succeeded.back()) / 1000.0;
    state.counters["balance_exact"] = exact ? 1 : 0;
}

void fourDesks(benchmark::State& state, const std::function<bool(const std::string&, int)>& unit) {
    for (auto _ : state) {
        state.PauseTiming();
        bench::BenchDatabase database;
        {
            // The block closes this connection before the desks are forked, because an SQLite
            // connection must not be carried across a fork.
            db::FileConnection setUp(database.path());
            setUp.exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C1', '甲');"
                       "INSERT INTO jf (CustomerNumber) VALUES ('C1')");
        }
        const std::string path = database.path();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const auto timings = runDesks([&](int desk) { return unit(path, desk); });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        bool exact = false;
        {
            db::FileConnection check(database.path());
            sqlite3_stmt* stmt = nullptr;
            // Gives 1 only if all 4,000 log rows exist and the balance equals round(4000 * 0.1, 2)
            // = 400. One failed unit therefore makes the result inexact, even when log and balance
            // agree.
            sqlite3_prepare_v2(
                check.handle(),
                "SELECT (SELECT ZHYE FROM jf WHERE CustomerNumber = 'C1') = "
                "round((SELECT count(*) FROM czjl) * 0.1, 2) AND (SELECT count(*) FROM czjl) = ?",
                -1, &stmt, nullptr);
            sqlite3_bind_int(stmt, 1, Desks * UnitsPerDesk);
            exact = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 1;
            sqlite3_finalize(stmt);
        }
        report(state, timings, seconds, exact);
        state.ResumeTiming();
    }
}

void FourDesksRecharging_UnitsOfWork(benchmark::State& state) {
    fourDesks(state, [](const std::string&, int desk) { return facadeRecharge(desk); });
}
void FourDesksRecharging_PlainSqliteBusyTimeout(benchmark::State& state) {
    fourDesks(state, plainRecharge);
}

// Real time is used because the work happens in child processes, which the parent's own CPU time
// would miss.
BENCHMARK(FourDesksRecharging_UnitsOfWork)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(FourDesksRecharging_PlainSqliteBusyTimeout)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
