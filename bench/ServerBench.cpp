// The club on a PostgreSQL server, reached over TCP (TLS) on this machine:
// a recharge unit of work and the main window's member list through the
// facade, each beside the same business statements sent by plain libpq on
// a kept session of its own (prepared once, PQexecPrepared; the recharge in
// one BEGIN…COMMIT). The bar: within 1.2x, and at most one round trip more.
// ServerRecharge_PlainLibpqClubLock begins as the library does (the club's
// lock and the unit's transaction number), which tells the lock's part.
//
// The benchmark starts a throwaway server of its own (scripts/test-server.sh,
// stopped when the program ends), makes a club database in it and fills it
// with Members members with cards. Each side reports its round trips for one
// run after the timed ones ("round trips"), counted in libpq's trace of the
// session as the messages that wait for an answer (Sync, Query); the
// library's side also reports its first run on a fresh session
// ("first round trips"), which prepares its statements on the server.

#include "db/DatabaseLocation.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/server/ServerClub.h"
#include "db/server/ServerConnection.h"
#include "facade/eTavecDBCall.h"

#include "../tools/ReadFile.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavik::bench {
namespace {

constexpr int Members = 10'000;
constexpr const char* Card = "M000001";

using tools::readFile;

std::string withDatabase(std::string conninfo, const std::string& name) {
    const auto at = conninfo.find("dbname=postgres");
    if (at == std::string::npos)
        throw std::runtime_error("no dbname in " + conninfo);
    return conninfo.replace(at, 15, "dbname=" + name);
}

// A plain libpq session: what a hand-written client of the server does.
class PlainServer {
public:
    explicit PlainServer(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(conn_));
    }
    ~PlainServer() { PQfinish(conn_); }
    PlainServer(const PlainServer&) = delete;
    PlainServer& operator=(const PlainServer&) = delete;

    PGconn* handle() const { return conn_; }
    void exec(const std::string& sql) const { check(PQexec(conn_, sql.c_str())); }
    void prepare(const char* name, const char* sql) const { check(PQprepare(conn_, name, sql, 0, nullptr)); }
    // The answer's rows, every value copied out as text, as a list keeps them.
    std::vector<std::vector<std::string>> run(const char* name,
                                              const std::vector<const char*>& values) const {
        PGresult* result =
            PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
        const auto status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error(message);
        }
        std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(PQntuples(result)));
        const int columns = PQnfields(result);
        for (int r = 0; r < PQntuples(result); ++r) {
            auto& row = rows[static_cast<std::size_t>(r)];
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c)
                row.emplace_back(PQgetvalue(result, r, c),
                                 static_cast<std::size_t>(PQgetlength(result, r, c)));
        }
        PQclear(result);
        return rows;
    }

private:
    void check(PGresult* result) const {
        const auto status = PQresultStatus(result);
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw std::runtime_error(message);
    }
    PGconn* conn_;
};

// The server of the run, started on first use and stopped when the program ends.
class BenchServer {
public:
    static const BenchServer& get() {
        static const BenchServer server;
        return server;
    }
    // Runs after the thread's session to the server is gone (thread_local
    // objects end before statics).
    ~BenchServer() {
        unsetenv("TAVIK_TEST_SERVER"); // else the script leaves the server to whoever named it
        const std::string stop = std::string(TAVIK_TEST_SERVER_SCRIPT) + " stop " + dir_;
        if (std::system(stop.c_str()) != 0)
            std::fprintf(stderr, "ServerBench: the server in %s did not stop\n", dir_.c_str());
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    // The club over TCP, and the schema holding its tables.
    const std::string& tcp() const { return tcp_; }
    const std::string& schema() const { return schema_; }
    const std::string& dir() const { return dir_; }

private:
    BenchServer() : dir_("/tmp/tavik-server-bench-" + std::to_string(getpid())) {
        unsetenv("TAVIK_TEST_SERVER"); // a server of our own, whatever the shell names
        const std::string start = std::string(TAVIK_TEST_SERVER_SCRIPT) + " start " + dir_;
        if (std::system(start.c_str()) != 0)
            throw std::runtime_error("the server did not start");
        std::istringstream env(readFile(dir_ + "/server.env"));
        for (std::string line; std::getline(env, line);) {
            if (!line.starts_with("export "))
                continue;
            const auto equals = line.find('=');
            std::string value = line.substr(equals + 1);
            if (value.size() >= 2 && value.front() == '\'')
                value = value.substr(1, value.size() - 2);
            setenv(line.substr(7, equals - 7).c_str(), value.c_str(), 1);
        }
        {
            const PlainServer admin(std::getenv("TAVIK_TEST_SERVER"));
            admin.exec("CREATE DATABASE tavik_bench TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                       "LC_CTYPE 'C'");
        }
        const std::string socket = withDatabase(std::getenv("TAVIK_TEST_SERVER"), "tavik_bench");
        tcp_ = withDatabase(std::getenv("TAVIK_TEST_SERVER_TCP"), "tavik_bench");
        db::createServerClub(socket, readFile(TAVIK_SCHEMA_FILE), readFile(TAVIK_SEED_FILE));
        {
            const db::ServerConnection club(socket);
            schema_ = club.clubSchema();
        }
        const PlainServer fill(socket);
        fill.exec("SET search_path TO " + schema_);
        fill.exec(
            "INSERT INTO cus (CustomerNumber, CustomerName, Phone, address, CType, RHSJ, Status, Employee) "
            "SELECT 'M' || lpad(g::text, 6, '0'), '会员' || g, '1390000' || lpad(g::text, 4, '0'), "
            "'城东路' || g || '号', '储值卡', "
            "to_char(timestamp '2020-01-01' + g * interval '1 hour', 'YYYY-MM-DD HH24:MI:SS'), "
            "'正常', '前台' FROM generate_series(1, " +
            std::to_string(Members) + ") g");
        fill.exec("INSERT INTO jf (CustomerNumber, ZHYE) SELECT 'M' || lpad(g::text, 6, '0'), 100 "
                  "FROM generate_series(1, " +
                  std::to_string(Members) + ") g");
        fill.exec("ANALYZE cus, jf");
        setenv("TAVIK_DB", tcp_.c_str(), 1);
        db::releaseThreadConnection();
    }

    std::string dir_, tcp_, schema_;
};

// The round trips `work` makes on `conn`: the messages of libpq's trace that
// wait for the server's answer. With TAVIK_BENCH_TRACE set the trace is kept
// in the server's folder, for reading the statements sent.
int roundTrips(PGconn* conn, const std::string& name, const std::function<void()>& work) {
    const std::string path = BenchServer::get().dir() + "/" + name + ".trace";
    FILE* trace = std::fopen(path.c_str(), "w");
    PQtrace(conn, trace);
    PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    work();
    PQuntrace(conn);
    std::fclose(trace);
    int trips = 0;
    std::istringstream lines(readFile(path));
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("F\t"))
            continue;
        const auto kind = line.find('\t', 2);
        const std::string message = line.substr(kind + 1, line.find('\t', kind + 1) - kind - 1);
        trips += message == "Sync" || message == "Query" ? 1 : 0;
    }
    if (!std::getenv("TAVIK_BENCH_TRACE"))
        std::remove(path.c_str());
    return trips;
}

PGconn* libraryHandle() {
    return db::asServer(*db::threadConnection(db::databasePath())).handle();
}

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
    BenchServer::get();
    db::releaseThreadConnection();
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
    BenchServer::get();
    const auto list = [&] {
        std::vector<std::vector<std::string>> rows;
        eTavecDBCall dbc;
        dbc.ShowCusRows([&](eTavecDBCall::RowTexts texts) { rows.emplace_back(texts.begin(), texts.end()); });
        expectMembers(state, rows.size());
        benchmark::DoNotOptimize(rows);
    };
    db::releaseThreadConnection();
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
