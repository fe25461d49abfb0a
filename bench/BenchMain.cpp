// The benchmark runner: the window benchmarks need a Qt application, which
// must be made and ended inside main(), never as a static that outlives Qt.
// `--tavik-peak=<screen>` runs one screen in a process of its own and prints
// its peak memory (Screens.h); `--tavik-resident=<name>` measures what one
// small list keeps resident (ResidentBench.cpp); `--tavik-startup=<kind>`
// starts as the program does, with an application of its own
// (OpeningBench.cpp). $TAVIK_BENCH_BUSY=N runs the benchmarks on a busy
// machine (BusyMachine.h).

#include "BusyMachine.h"
#include "Screens.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string_view>

namespace tavik::bench {
void registerScreenBenchmarks();
int runStartupChild(int argc, char** argv, std::string_view kind);
} // namespace tavik::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    constexpr std::string_view Startup = "--tavik-startup=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(Startup))
        return tavik::bench::runStartupChild(argc, argv, std::string_view(argv[1]).substr(Startup.size()));
    QApplication app(argc, argv);
    tavik::bench::registerScreenBenchmarks();
    constexpr std::string_view Peak = "--tavik-peak=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(Peak))
        return tavik::bench::runPeakChild(std::string(std::string_view(argv[1]).substr(Peak.size())));
    constexpr std::string_view Resident = "--tavik-resident=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(Resident))
        return tavik::bench::runResidentChild(std::string(std::string_view(argv[1]).substr(Resident.size())));
    const tavik::bench::BusyMachine busy;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
