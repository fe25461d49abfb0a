// The upper halves of the vector registers left in use before a statement
// steps, as Qt's string hash leaves them (DESIGN section 1): three lists'
// statements on the large club (LargeClub.h), every row's values copied
// out as text, in plain SQLite, each round stepped three ways in turn:
//
//   clear     the halves clear, as a program without Qt steps
//   in_use    put in use before every step
//   library   put in use before every step, stepped by the library's
//             db::step, which clears them
//
// Reported: each way's best round (`*_ms`, the thread's CPU time, steadier
// on a machine other work shares) and its ratio to clear's. On a CPU that
// slows SSE code while the halves are in use, in_use shows what a screen
// lost and library what it keeps; on one that does not, the three are
// alike. Without AVX (or off x86) nothing is put in use.

#include "LargeClub.h"
#include "PlainSqlite.h"
#include "db/file/Step.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <time.h>

namespace {

using namespace tavik;
using bench::LargeClub;
using bench::PlainSqlite;

enum class Halves { Clear, InUse, Library };

void putInUse() {
#if defined(__x86_64__) || defined(__i386__)
    if (db::clearsUpperVectorState())
        __asm__ volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
#endif
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Steps the statement to its end, every value copied out; the CPU seconds.
double readAll(sqlite3_stmt* stmt, Halves halves, std::size_t& rows) {
    const int columns = sqlite3_column_count(stmt);
    std::string texts;
    const double start = threadCpuSeconds();
    rows = 0;
    db::clearUpperVectorState();
    for (;;) {
        if (halves != Halves::Clear)
            putInUse();
        if ((halves == Halves::Library ? db::step(stmt) : sqlite3_step(stmt)) != SQLITE_ROW)
            break;
        ++rows;
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            texts.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
        }
    }
    sqlite3_reset(stmt);
    return threadCpuSeconds() - start;
}

void readList(benchmark::State& state, const char* sql) {
    PlainSqlite plain(LargeClub::club().path());
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(plain.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(plain.handle()));
        return;
    }
    constexpr Halves ways[] = {Halves::Clear, Halves::InUse, Halves::Library};
    double best[3] = {1e9, 1e9, 1e9};
    std::size_t rows = 0, round = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < 3; ++i) { // each way first in turn
            const std::size_t way = (round + i) % 3;
            best[way] = std::min(best[way], readAll(stmt, ways[way], rows));
        }
        ++round;
    }
    sqlite3_finalize(stmt);
    state.counters["clear_ms"] = best[0] * 1e3;
    state.counters["in_use_ms"] = best[1] * 1e3;
    state.counters["library_ms"] = best[2] * 1e3;
    state.counters["in_use_ratio"] = best[1] / best[0];
    state.counters["library_ratio"] = best[2] / best[0];
    state.counters["rows"] = static_cast<double>(rows);
}

void registerList(const char* table, const char* sql) {
    benchmark::RegisterBenchmark((std::string("VectorState/") + table).c_str(),
                                 [sql](benchmark::State& state) { readList(state, sql); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
}

// The recharge records, the private-training consumptions and the rota:
// lists whose screens step with the halves in use, left so by Qt's hash.
[[maybe_unused]] const bool registered = [] {
    registerList("czjl",
                 "SELECT czjlID, CusBH, CusName, JE, DateOn, Employee, Descri FROM czjl ORDER BY czjlID");
    registerList("sjxf",
                 "SELECT sjxfID, BH, DateOn, KH, MC, SJ, SL, Employee, Descri FROM sjxf ORDER BY sjxfID");
    registerList("pb", "SELECT pbID, bh, rshop, dateon, mc, employee FROM pb ORDER BY pbID");
    return true;
}();

} // namespace
