// The main window's current-stock list over 1,000,000 ledger rows in 10
// warehouses (StockLedger.h): the refresh the tree node and the menu run,
// from the query to the filled list frame (50,000 stock groups). It must
// stay under a second.

#include "BenchApplication.h"
#include "StockLedger.h"
#include "main/MainWindow.h"
#include "registry/ClassFactory.h"
#include "ui/ReportList.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tavik;

void BM_CurrentStockList_Refresh(benchmark::State& state) {
    bench::ledger();
    bench::application();
    // The program creates its library objects through the registered class factory.
    QTemporaryDir registry;
    qputenv("TAVIK_REGISTRY", registry.filePath(QStringLiteral("registry")).toUtf8());
    if (!registry::DllRegisterServer()) {
        state.SkipWithError("the library could not be registered");
        return;
    }
    ui::MainWindow main(QStringLiteral("admin"), [](int) { return true; });
    main.resize(1200, 800);
    main.show();
    main.arrangeListFrame(QStringLiteral("Frame29"));
    const ui::ReportList* list = main.list(QStringLiteral("lstDQKC"));
    for (auto _ : state) {
        main.refresh(QStringLiteral("DQKCShow"));
        QApplication::processEvents();
        benchmark::DoNotOptimize(list->count());
    }
    if (list->count() != bench::Products * bench::Warehouses)
        state.SkipWithError("wrong number of stock groups");
    state.counters["groups"] = static_cast<double>(list->count());
    qunsetenv("TAVIK_REGISTRY");
}
BENCHMARK(BM_CurrentStockList_Refresh)->Unit(benchmark::kMillisecond);

} // namespace
