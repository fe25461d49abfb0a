// The club on a PostgreSQL server, reached over TCP (TLS) on this machine:
// a recharge unit of work and the main window's member list through the
// facade, each beside the same business statements sent by plain libpq on
// a kept session of its own (prepared once, PQexecPrepared; the recharge in
// one BEGIN…COMMIT). The bar: within 1.2x, and at most one round trip more.
// ServerRecharge_PlainLibpqClubLock begins as the library does (the club's
// lock and the unit's transaction number), which tells the lock's part.
//
// The benchmark starts a throwaway server of its own (BenchServer.h,
// stopped when the program ends), makes a club database in it and fills it
// with Members members with cards. Each side reports its round trips for one
// run after the timed ones ("round trips"), counted in libpq's trace of the
// session as the messages that wait for an answer (Sync, Query); the
// library's side also reports its first run on a fresh session
// ("first round trips"), which prepares its statements on the server.

#include "BenchServer.h"
#include "db/UnitOfWork.h"
#include "facade/eTavecDBCall.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

namespace tavik::bench {
namespace {

constexpr int Members = BenchServer::Members;
constexpr const char* Card = BenchServer::Card;

// A desk's recharge, as the recharge window makes it: the log row and the
// balance in one unit of work.
void recharge(benchmark::State& state) {
    db::UnitOfWork work;
    eTavecDBCall dbc;
    dbc.AddCZJL("10", "2026-12-16 9:05:03", "前台", Card, "会员1", "");
    if (dbc.ChZ(Card, "10") != 1)
        state.SkipWithError("the recharge found no card");
    work.commit();
}

void ServerRecharge_Facade(benchmark::State& state) {
    useLibraryOn(BenchServer::get().tcp());
    const int first = roundTrips(libraryHandle(), "recharge-first", [&] { recharge(state); });
    for (auto _ : state)
        recharge(state);
    state.counters["first round trips"] = first;
    state.counters["round trips"] = roundTrips(libraryHandle(), "recharge", [&] { recharge(state); });
}

// `begin` starts the transaction: a plain BEGIN, or the library's own
// (its lock, and the number it asks a lost commit by) for the lock's part.
void plainRecharge(benchmark::State& state, const std::string& begin) {
    const PlainServer plain(BenchServer::get().tcp());
    plain.exec("SET search_path TO " + BenchServer::get().schema());
    plain.prepare("log", "INSERT INTO czjl (JE, DateOn, Employee, CusBH, CusName, Descri) "
                         "VALUES ($1, $2, $3, $4, $5, $6) RETURNING czjlID");
    plain.prepare("balance", "UPDATE jf SET ZHYE = balance_moved(ZHYE, $1) WHERE CustomerNumber = $2");
    const auto once = [&] {
        plain.exec(begin);
        plain.run("log", {"10", "2026-12-16 09:05:03", "前台", Card, "会员1", ""});
        plain.run("balance", {"1000", Card});
        plain.exec("COMMIT");
    };
    for (auto _ : state)
        once();
    state.counters["round trips"] = roundTrips(plain.handle(), "recharge-plain", once);
}

void ServerRecharge_PlainLibpq(benchmark::State& state) {
    plainRecharge(state, "BEGIN");
}
void ServerRecharge_PlainLibpqClubLock(benchmark::State& state) {
    plainRecharge(state, "BEGIN; SET LOCAL lock_timeout = 30000; "
                         "SELECT pg_advisory_xact_lock(1413568073), pg_current_xact_id()::text");
}

void expectMembers(benchmark::State& state, std::size_t rows) {
    if (rows != Members)
        state.SkipWithError("wrong member count");
}

void ServerMemberList_Facade(benchmark::State& state) {
    useLibraryOn(BenchServer::get().tcp());
    const auto list = [&] {
        std::vector<std::vector<std::string>> rows;
        eTavecDBCall dbc;
        dbc.ShowCusRows([&](eTavecDBCall::RowTexts texts) { rows.emplace_back(texts.begin(), texts.end()); });
        expectMembers(state, rows.size());
        benchmark::DoNotOptimize(rows);
    };
    const int first = roundTrips(libraryHandle(), "list-first", list);
    for (auto _ : state)
        list();
    state.counters["first round trips"] = first;
    state.counters["round trips"] = roundTrips(libraryHandle(), "list", list);
}

void ServerMemberList_PlainLibpq(benchmark::State& state) {
    const PlainServer plain(BenchServer::get().tcp());
    plain.exec("SET search_path TO " + BenchServer::get().schema());
    plain.prepare("list", "SELECT cusID, CustomerNumber, CType, CustomerName, RHSJ, Status, Employee, Phone, "
                          "address, SSFB FROM cus ORDER BY RHSJ NULLS FIRST, cusID");
    const auto list = [&] {
        auto rows = plain.run("list", {});
        expectMembers(state, rows.size());
        benchmark::DoNotOptimize(rows);
    };
    for (auto _ : state)
        list();
    state.counters["round trips"] = roundTrips(plain.handle(), "list-plain", list);
}

} // namespace

BENCHMARK(ServerRecharge_Facade)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(5);
BENCHMARK(ServerRecharge_PlainLibpq)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(5);
BENCHMARK(ServerRecharge_PlainLibpqClubLock)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(5);
BENCHMARK(ServerMemberList_Facade)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);
BENCHMARK(ServerMemberList_PlainLibpq)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);

} // namespace tavik::bench
