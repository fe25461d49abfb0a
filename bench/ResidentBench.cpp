// What small lists keep resident: a pick list of one text, a list of one
// row, and the member picker as the sign-up opens it (its list empty, its two
// pick lists holding the club's one member). Each is measured in a process
// of its own (`tavik_bench --tavik-resident=<name>`): a number of the objects
// are made and kept, and the growth of the process's resident size (VmRSS)
// is shared among them.
//
//   tavik_bench --benchmark_filter='^Resident/' --benchmark_counters_tabular=true

#include "BenchMainWindow.h"
#include "ClubDatabase.h"
#include "Resident.h"
#include "ui/MemberPicker.h"
#include "ui/ReportList.h"
#include "ui/TextListModel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tavik::bench {

namespace {

// The kilobytes each of `count` objects `make` returns keeps resident.
template <class Make> double kilobytesEach(int count, Make make) {
    std::vector<decltype(make())> kept;
    kept.reserve(static_cast<std::size_t>(count));
    QApplication::processEvents();
    const double before = residentMegabytes();
    for (int i = 0; i < count; ++i)
        kept.push_back(make());
    QApplication::processEvents();
    return (residentMegabytes() - before) * 1024.0 / count;
}

double oneRowPickList() {
    return kilobytesEach(32, [] {
        auto list = std::make_unique<ui::TextListModel>();
        list->beginFill();
        list->append("10000000");
        list->endFill();
        return list;
    });
}

double oneRowList() {
    return kilobytesEach(32, [] {
        auto list = std::make_unique<ui::ReportList>(nullptr, QStringLiteral("lstTest"));
        list->setColumns({{QStringLiteral("客户卡号")}, {QStringLiteral("客户名称")}});
        list->fillRecordRows([](const auto& rows) {
            const std::string_view row[] = {"1", "10000000", "会员0"};
            rows(std::span<const std::string_view>(row));
            return true;
        });
        return list;
    });
}

double emptyMemberPicker() {
    const BenchMainWindow main(QStringLiteral("fraCustomer"));
    if (!main.window())
        return 0;
    ui::MemberPicker::Options options;
    options.listOpenChargesFirst = false;
    return kilobytesEach(16,
                         [&] { return std::make_unique<ui::MemberPicker>(main.window(), options, nullptr); });
}

const std::map<std::string, std::function<double()>>& measurements() {
    static const std::map<std::string, std::function<double()>> all = {
        {"OneRowPickList", oneRowPickList},
        {"OneRowList", oneRowList},
        {"EmptyMemberPicker", emptyMemberPicker},
    };
    return all;
}

void residentSize(benchmark::State& state, const std::string& name) {
    ClubDatabase::withMembers(1);
    double kilobytes = 0;
    for (auto _ : state) {
        const auto output = childOutput("--tavik-resident=" + name);
        if (!output || std::sscanf(output->c_str(), "kb=%lf", &kilobytes) != 1) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    }
    state.counters["resident_kB"] = kilobytes;
}

const bool registered = [] {
    for (const auto& [name, measure] : measurements())
        benchmark::RegisterBenchmark(("Resident/" + name).c_str(),
                                     [name = name](benchmark::State& state) { residentSize(state, name); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

} // namespace

int runResidentChild(const std::string& name) {
    const auto found = measurements().find(name);
    if (found == measurements().end()) {
        std::fprintf(stderr, "no measurement %s\n", name.c_str());
        return 2;
    }
    std::printf("kb=%f\n", found->second());
    return 0;
}

} // namespace tavik::bench
