// How long a main-window list takes to fill with 100,000 rows, and to sort
// them by a header click: both must stay well under a second.

#include "BenchApplication.h"
#include "ui/ReportList.h"

#include <benchmark/benchmark.h>

namespace {

using tavik::bench::application;

// Builds the same rows on every call. Keys run from e1 upwards, so they stay unique even where
// texts repeat.
std::vector<tavik::ui::ListRow> memberRows(int count) {
    std::vector<tavik::ui::ListRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Scatters six-digit numbers out of order, so a sort has work to do: i = 1 gives 107919, i
        // = 114 gives 102766. As 7919 shares no factor with 900000, none repeats within 900,000
        // rows, but the int product overflows once i passes 271,181.
        const QString number = QString::number(100000 + (i * 7919) % 900000);
        rows.push_back(
            {QStringLiteral("e") + QString::number(i + 1),
             {number, QStringLiteral("金卡"), QStringLiteral("会员") + number, QStringLiteral("2010-5-27"),
              QStringLiteral("使用"), QStringLiteral("张三"), QStringLiteral("13800000000"),
              QStringLiteral("北京市朝阳区"), QStringLiteral("总店")}});
    }
    return rows;
}

void ListFill100k(benchmark::State& state) {
    application();
    tavik::ui::ReportList list(nullptr, QStringLiteral("lstEnp"));
    list.setColumns({{QStringLiteral("会员卡号")},
                     {QStringLiteral("会员类型")},
                     {QStringLiteral("会员名称")},
                     {QStringLiteral("入会时间")},
                     {QStringLiteral("会员状态")},
                     {QStringLiteral("会籍顾问")},
                     {QStringLiteral("联系电话")},
                     {QStringLiteral("联系地址")},
                     {QStringLiteral("所属分部")}});
    list.resize(1000, 700);
    list.show();
    // Made before the loop, so building the strings is not timed.
    const auto rows = memberRows(100000);
    for (auto _ : state) {
        list.beginFill();
        for (const auto& row : rows)
            list.addRow(row.key, row.texts);
        list.endFill();
        // Runs the events the fill left pending, such as repaints of the shown list, while the
        // clock still runs.
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(ListFill100k)->Unit(benchmark::kMillisecond);

void ListSort100k(benchmark::State& state) {
    application();
    tavik::ui::ReportList list(nullptr, QStringLiteral("lstEnp"));
    list.setColumns(
        {{QStringLiteral("会员卡号")}, {QStringLiteral("会员类型")}, {QStringLiteral("会员名称")}});
    list.setSortOnHeaderClick(true);
    const auto rows = memberRows(100000);
    int column = 0;
    for (auto _ : state) {
        // Puts the unsorted rows back off the clock; otherwise later rounds would start from
        // sorted ones.
        state.PauseTiming();
        list.setRows(rows);
        state.ResumeTiming();
        list.sortBy(column);
        // Alternates 0, 2, 0, skipping column 1, whose text is the same in every row.
        column = 2 - column;
    }
}
BENCHMARK(ListSort100k)->Unit(benchmark::kMillisecond);

} // namespace
