// The main window's current-stock list over 1,000,000 ledger rows in 10
// warehouses (StockLedger.h): the refresh the tree node and the menu run,
// from the query to the filled list frame (50,000 stock groups). It must
// stay under a second.

#include "BenchMainWindow.h"
#include "StockLedger.h"
#include "ui/ReportList.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavik;

void BM_CurrentStockList_Refresh(benchmark::State& state) {
    bench::ledger();
    const bench::BenchMainWindow shown(state, QStringLiteral("Frame29"));
    ui::MainWindow* main = shown.window();
    if (!main)
        return;
    const ui::ReportList* list = main->list(QStringLiteral("lstDQKC"));
    for (auto _ : state) {
        main->refresh(ui::Refresh::DQKCShow);
        QApplication::processEvents();
        benchmark::DoNotOptimize(list->count());
    }
    if (list->count() != bench::Products * bench::Warehouses)
        state.SkipWithError("wrong number of stock groups");
    state.counters["groups"] = static_cast<double>(list->count());
}
BENCHMARK(BM_CurrentStockList_Refresh)->Unit(benchmark::kMillisecond);

} // namespace
