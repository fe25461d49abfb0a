// The main window's member list with 1,000,000 members (ClubDatabase.h): the
// refresh the tree node and the menu run, from the query to the filled list
// frame. The bars: filled in under 2 s, the program under 400 MB resident.
// Reported: the time, the process's resident memory once the list is shown
// and its peak during the refreshes (measured from just before the first),
// and beside them the same SELECT stepped through plain sqlite3 calls with
// every row's texts kept.
//
// Run it alone for the memory figures, so that no other benchmark's memory
// counts:  tavik_bench --benchmark_filter=MemberList1M

#include "BenchMainWindow.h"
#include "ClubDatabase.h"
#include "PlainSqlite.h"
#include "Resident.h"
#include "ui/ReportList.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavik;

constexpr int Members = 1'000'000;

void MemberList1M_FrameRefresh(benchmark::State& state) {
    bench::ClubDatabase::withMembers(Members);
    const bench::BenchMainWindow shown(state, QStringLiteral("fraCustomer"));
    ui::MainWindow* main = shown.window();
    if (!main)
        return;
    const ui::ReportList* list = main->list(QStringLiteral("lstEnp"));
    bench::resetPeakResident();
    for (auto _ : state) {
        main->refresh(ui::Refresh::ShowCustomerEnp);
        QApplication::processEvents();
        benchmark::DoNotOptimize(list->count());
    }
    if (list->count() != Members)
        state.SkipWithError("wrong member count");
    state.counters["members"] = list->count();
    state.counters["resident_MB"] = bench::residentMegabytes();
    state.counters["peak_resident_MB"] = bench::peakResidentMegabytes();
}
BENCHMARK(MemberList1M_FrameRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);

void MemberList1M_PlainSqlite(benchmark::State& state) {
    bench::PlainSqlite plain(bench::ClubDatabase::withMembers(Members).path());
    constexpr const char* sql =
        "SELECT cusID, CustomerNumber, CType, CustomerName, RHSJ, Status, Employee, Phone, "
        "address, SSFB FROM cus ORDER BY RHSJ, cusID";
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(plain.handle(), sql, -1, &stmt, nullptr);
        std::vector<std::string> texts;
        texts.reserve(Members * 10);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < 10; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                texts.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
            }
        sqlite3_finalize(stmt);
        if (texts.size() != Members * 10)
            state.SkipWithError("wrong member count");
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(MemberList1M_PlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
