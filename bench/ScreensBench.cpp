// Every screen of the program at a large club's volumes (LargeClub.h), each
// beside its own statements in plain SQLite (Screens.h):
//
//   Screen/<window or list>    every registered window and every list frame
//                              of the main window, on the large club;
//                              Screen/Toolbar2#2 is the member list's "查询"
//   Screen4x/<...>             the same screens on the large club at four
//                              times its rows (LargeClub::club(4))
//   Screen1M/<...>             the member picker, the member list, its "查询"
//                              and the points list with 1,000,000 members
//   Peak1M/<...>               the same screens' peak memory, each in a
//                              process of its own
//   Documents1x|4x/<list>      the stock document lists at 25,000 and
//                              100,000 documents of each kind
//
// The bars: a screen a person waits for (100 ms or more, or 50 ms of SQL)
// within 1.5x its SQL; the member and points lists at 1,000,000 members
// within 1.3x, and every Screen1M screen under 400 MB at its peak; a
// document list at 4x the rows within 5x its time at 1x, on both sides;
// every screen at 4x the rows at most 1.5x what it costs beyond its SQL
// at 1x (or beyond 1 ms, where it costs less), and every list whose SQL
// takes 2 ms or more within 1.2x its SQL at 1x and at 4x, on a quiet and
// on a busy machine ($TAVIK_BENCH_BUSY, BusyMachine.h).
//
// Run one family at a time, e.g.
//   tavik_bench --benchmark_filter='^Screen/' --benchmark_counters_tabular=true
// and the lists at 1x and 4x on a busy machine:
//   TAVIK_BENCH_BUSY=6 tavik_bench --benchmark_filter='^Screen(4x)?/lst'
//
// The peaks depend on the machine: GLIBC_TUNABLES=glibc.malloc.hugetlb=1
// gives the heap huge pages wherever it can, as a kernel that backs every
// large mapping with them does (transparent huge pages "always"), and
// FONTCONFIG_FILE naming a configuration that adds font folders shows the
// screens with other fonts installed (with LANG=zh_CN.UTF-8, the default
// font is then the first Chinese one).

#include "ClubDatabase.h"
#include "LargeClub.h"
#include "Screens.h"
#include "main/Navigation.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace tavik::bench {

namespace {

using File = void (*)();

void largeClub() {
    LargeClub::club();
}
void largeClubFourTimes() {
    LargeClub::club(4);
}
void millionMembers() {
    ClubDatabase::withMembers(1'000'000);
}
void documentsOnce() {
    LargeClub::stockDocuments(1);
}
void documentsFourTimes() {
    LargeClub::stockDocuments(4);
}

void addTimed(const std::string& name, const Screen& screen, File file, int iterations) {
    knownScreens()[name] = screen;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [screen, file](benchmark::State& state) {
                                     file();
                                     timeScreen(state, screen);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

void addPeak(const std::string& name, const std::string& screen, File file) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [screen, file](benchmark::State& state) {
                                     file();
                                     measurePeak(state, screen);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

Screen window(const QString& name) {
    return {.kind = Screen::Kind::Window, .target = name};
}

// The list frame of a list, as the navigation lays it out.
Screen listScreen(const char* list) {
    for (const ui::FrameSpec& spec : ui::frameSpecs())
        if (std::string(spec.list) == list)
            return {
                .kind = Screen::Kind::Frame, .list = spec.refresher, .frame = QString::fromUtf8(spec.frame)};
    return {.kind = Screen::Kind::Frame, .frame = {}};
}

} // namespace

// Called from main(), once every area has registered its windows.
void registerScreenBenchmarks() {
    const Screen memberSearch{.kind = Screen::Kind::Action,
                              .target = QStringLiteral("Toolbar2#2"),
                              .prefill = ui::Refresh::ShowCustomerEnp};

    // Every screen of the large club, and of the club at four times its rows.
    for (const auto& [family, file] : {std::pair<std::string, File>{"Screen/", largeClub},
                                       std::pair<std::string, File>{"Screen4x/", largeClubFourTimes}}) {
        for (const QString& name : ui::registeredWindows())
            addTimed(family + name.toStdString(), window(name), file, 5);
        for (const ui::FrameSpec& spec : ui::frameSpecs())
            if (spec.presence == ui::Presence::Shown && ui::findRefresher(spec.refresher))
                addTimed(family + spec.list, listScreen(spec.list), file, 5);
        addTimed(family + "Toolbar2#2", memberSearch, file, 5);
    }

    // A million members.
    const std::pair<std::string, Screen> million[] = {
        {"frmCuEnpSerach2", window(QStringLiteral("frmCuEnpSerach2"))},
        {"Toolbar2#2", memberSearch},
        {"lstEnp", listScreen("lstEnp")},
        {"lstJFGL", listScreen("lstJFGL")},
    };
    for (const auto& [name, screen] : million) {
        addTimed("Screen1M/" + name, screen, millionMembers, 3);
        addPeak("Peak1M/" + name, "Screen1M/" + name, millionMembers);
    }

    // The stock document lists at one and four times the documents.
    for (const char* list : {"lstRKD", "lstCKD", "lstZKD", "lstKCTZ"}) {
        addTimed(std::string("Documents1x/") + list, listScreen(list), documentsOnce, 5);
        addTimed(std::string("Documents4x/") + list, listScreen(list), documentsFourTimes, 5);
    }
}

} // namespace tavik::bench
