// Two desks, each a process of its own, on one database file: one settles a
// member's open lines from the card, one line at a time, 20 ms apart (each
// settlement checks the card password, an Argon2id hash); the other recharges another
// card as the recharge window does, unit after unit with 1 ms between them,
// and times every unit. Reported: the recharging desk's longest and
// 99th-percentile unit, beside the time of one password check, the time of
// one settlement, and the settlements and recharges made.
//
// Side by side: the settlement as the checkout makes it (the password checked
// before the unit of work, the unit only confirming it); with the check made
// inside the unit, holding every desk's write lock through the hash; and, as
// the floor, a desk that only waits as long as a check, touching no file.

#include "BenchDatabase.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"
#include "money/Settlement.h"
#include "registry/ClassFactory.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace tavik;
using Clock = std::chrono::steady_clock;
namespace money = ui::money;

constexpr int Settlements = 20;
constexpr auto SettlementPause = std::chrono::milliseconds(20);
constexpr const char* Password = "7315";

std::int64_t microsecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

// A card "C1" with a password, a balance and one open line of 1 for each
// settlement; a card "C2" to recharge. The open lines' IDs, in order.
std::vector<Id> prepareCards(const std::string& path) {
    {
        db::FileConnection setUp(path);
        setUp.exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C1', '甲'), ('C2', '乙');"
                   "INSERT INTO jf (CustomerNumber, ZHYE) VALUES ('C1', 1000), ('C2', 0)");
    }
    eTavecDBCall dbc;
    dbc.ModifyMM("C1", Password);
    for (int i = 0; i < Settlements; ++i)
        dbc.AddYS2("SKD1", "", "C1", "1", "2012-3-15 9:00", "李四", "未完成", "私教课", "1", "1", "", "1");
    std::vector<Id> lines;
    const auto open = dbc.ShowSKByMC("C1");
    for (const YSRecord& line : *open)
        lines.push_back(std::stoll(line.ID.str()));
    return lines;
}

money::Settlement fromCard(Id line) {
    return {.card = "C1",
            .memberName = "甲",
            .handler = "李四",
            .operatorName = "收银员",
            .paidAt = "2012-3-15 10:00:00",
            .remark = {},
            .account = "现金",
            .warehouse = {},
            .password = Password,
            .inCash = false,
            .tendered = {},
            .points = 0,
            .lines = {{line, "", 1, "1", "1"}}};
}

bool settledAsTheCheckoutDoes(const money::Settlement& s) {
    return money::settle(s).refusal == money::SettlementRefusal::None;
}

// The same settlement with the password hashed inside the unit of work (the
// settlement's own unit a savepoint of this one).
bool settledWithTheCheckInsideTheUnit(const money::Settlement& s) {
    db::UnitOfWork work;
    if (money::settle(s, money::checkCardPassword(s)).refusal != money::SettlementRefusal::None)
        return false;
    work.commit();
    return true;
}

// The floor: a desk that takes as long as a settlement's password check but
// touches no file, so the recharging desk's units show what they take on this
// machine with nothing to wait for.
bool onlyAsLongAsACheck(const money::Settlement&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return true;
}

bool recharge() {
    db::UnitOfWork work;
    eTavecDBCall dbc;
    dbc.AddCZJL("0.1", "2012-3-15 10:00:00", "李四", "C2", "甲", "");
    if (dbc.ChZ("C2", "0.1") != 1)
        return false;
    work.commit();
    return true;
}

// Memory both desks share: whether the settling desk is done.
struct Shared {
    std::atomic<bool> settlingDone{false};
};

// The recharging desk: recharges until the settling desk is done, then
// writes each unit's time (microseconds; negative when it failed) to `out`.
void rechargeUntilDone(const Shared& shared, int out) {
    std::vector<std::int64_t> timings;
    while (!shared.settlingDone.load()) {
        const auto start = Clock::now();
        bool ok = false;
        try {
            ok = recharge();
        } catch (const std::exception&) {
        }
        timings.push_back(ok ? microsecondsSince(start) : -1);
        // A desk as fast as can be, yet leaving the lock free for a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto* bytes = reinterpret_cast<const char*>(timings.data());
    for (std::size_t left = timings.size() * sizeof timings[0]; left > 0;) {
        const ssize_t n = write(out, bytes, left);
        if (n <= 0)
            break;
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::vector<std::int64_t> readAll(int in) {
    std::vector<std::int64_t> timings;
    std::int64_t value = 0;
    std::size_t got = 0;
    for (ssize_t n; (n = read(in, reinterpret_cast<char*>(&value) + got, sizeof value - got)) > 0;) {
        got += static_cast<std::size_t>(n);
        if (got == sizeof value) {
            timings.push_back(value);
            got = 0;
        }
    }
    return timings;
}

void settlingBesideRecharges(benchmark::State& state,
                             const std::function<bool(const money::Settlement&)>& settled) {
    // The settlement makes its library objects through the registered class
    // factory, as the program does.
    QTemporaryDir registry;
    qputenv("TAVIK_REGISTRY", registry.filePath(QStringLiteral("registry")).toUtf8());
    if (!registry::DllRegisterServer()) {
        state.SkipWithError("the library could not be registered");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench::BenchDatabase database;
        const std::vector<Id> lines = prepareCards(database.path());
        const auto checkStart = Clock::now();
        eTavecDBCall().CheckCardPassword("C1", Password);
        const double checkMs = static_cast<double>(microsecondsSince(checkStart)) / 1000.0;
        db::releaseThreadConnection();

        void* memory =
            mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::runtime_error("mmap");
        auto* shared = new (memory) Shared;
        int channel[2];
        if (pipe(channel) != 0)
            throw std::runtime_error("pipe");
        state.ResumeTiming();

        const pid_t recharging = fork();
        if (recharging == 0) {
            close(channel[0]);
            rechargeUntilDone(*shared, channel[1]);
            _exit(0);
        }
        close(channel[1]);
        const auto settlingStart = Clock::now();
        const pid_t settling = fork();
        if (settling == 0) {
            int count = 0;
            for (Id line : lines) {
                try {
                    count += settled(fromCard(line)) ? 1 : 0;
                } catch (const std::exception&) {
                }
                // Settlements one after another, yet not back to back: each
                // wait of the other desk is for one settlement at most.
                std::this_thread::sleep_for(SettlementPause);
            }
            shared->settlingDone.store(true);
            _exit(count);
        }
        int status = 0;
        waitpid(settling, &status, 0);
        const double settlingSeconds = static_cast<double>(microsecondsSince(settlingStart)) / 1e6;
        shared->settlingDone.store(true); // should the settling desk have died
        const std::vector<std::int64_t> timings = readAll(channel[0]);
        close(channel[0]);
        waitpid(recharging, nullptr, 0);
        state.PauseTiming();

        std::vector<std::int64_t> succeeded;
        std::ranges::copy_if(timings, std::back_inserter(succeeded), [](std::int64_t t) { return t >= 0; });
        std::ranges::sort(succeeded);
        const auto ms = [](std::int64_t us) { return static_cast<double>(us) / 1000.0; };
        state.counters["settled"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        state.counters["recharges"] = static_cast<double>(timings.size());
        state.counters["failed"] = static_cast<double>(timings.size() - succeeded.size());
        state.counters["recharge_max_ms"] = succeeded.empty() ? 0 : ms(succeeded.back());
        state.counters["recharge_p99_ms"] =
            succeeded.empty() ? 0 : ms(succeeded[succeeded.size() * 99 / 100]);
        state.counters["password_check_ms"] = checkMs;
        state.counters["settlement_ms"] =
            settlingSeconds * 1000.0 / static_cast<double>(lines.size()) - SettlementPause.count();
        munmap(memory, sizeof(Shared));
        state.ResumeTiming();
    }
    qunsetenv("TAVIK_REGISTRY");
}

void CardSettlementBesideRecharges_CheckBeforeTheUnit(benchmark::State& state) {
    settlingBesideRecharges(state, settledAsTheCheckoutDoes);
}
void CardSettlementBesideRecharges_CheckInsideTheUnit(benchmark::State& state) {
    settlingBesideRecharges(state, settledWithTheCheckInsideTheUnit);
}

void CardSettlementBesideRecharges_NoSettlement(benchmark::State& state) {
    settlingBesideRecharges(state, onlyAsLongAsACheck);
}

BENCHMARK(CardSettlementBesideRecharges_NoSettlement)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(CardSettlementBesideRecharges_CheckBeforeTheUnit)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(CardSettlementBesideRecharges_CheckInsideTheUnit)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
