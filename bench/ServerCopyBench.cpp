// Moving the large club (LargeClub.h: 100,000 members, 1,000,000 charge
// lines, 1,000,000 stock ledger rows, ...) to and from a PostgreSQL server
// over TCP with TLS on this machine, each beside plain COPY of the same rows
// in the same run:
//
//   ServerCopy/FileToServer   tavik-copydb's copy (db::copyClub) of the
//                             club's file into an empty database, against
//                             plain `COPY table FROM STDIN` of the same rows
//                             (held in memory, as COPY's text, before the
//                             clock starts) into the same empty tables with
//                             their indexes, in one transaction. Reading the
//                             file, the schema and the identities are the
//                             copy's own time.
//   ServerCopy/Backup         数据备份 of the server's club into a new club
//                             file (db::backupServerClub), against plain
//                             `COPY table TO STDOUT` of every table in one
//                             REPEATABLE READ transaction, every row received.
//
// The bar: within 2x. Each iteration times the library's side and then the
// plain side, each after a checkpoint; the time reported is the library's,
// `plain_s` the plain side's and `ratio` the one over the other, added over
// the iterations (one by default). A run takes about four minutes, with the large club's
// file kept ($TAVIK_BENCH_DATA, BenchDatabase.h); making it adds half a
// minute:
//   TAVIK_BENCH_DATA=/tmp/benchdata tavik_bench --benchmark_filter='^ServerCopy'

#include "BenchServer.h"
#include "core/Text.h"
#include "db/ShippedSchema.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tavik::bench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void checkpoint() {
    PlainServer(std::getenv("TAVIK_TEST_SERVER_ADMIN")).exec("CHECKPOINT");
}

void expect(PGconn* conn, PGresult* result, ExecStatusType status) {
    const bool ok = PQresultStatus(result) == status;
    PQclear(result);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(conn));
}

// The tables a copy of the club moves (ClubCopy.h): every table of the
// schema but the file's own identity.
std::vector<std::string> clubTables() {
    std::vector<std::string> tables;
    for (const auto& table : db::shippedSchemaTables())
        if (table.name != "file_identity")
            tables.push_back(toLowerAscii(table.name));
    return tables;
}

// Every row of every table, as COPY's text.
struct TableText {
    std::string table, rows;
};

// COPY table TO STDOUT of each table: the bytes received, handed to `sink` if given.
std::int64_t copyOut(const PlainServer& server, const std::vector<std::string>& tables,
                     std::vector<TableText>* sink) {
    std::int64_t bytes = 0;
    for (const auto& table : tables) {
        PGconn* conn = server.handle();
        expect(conn, PQexec(conn, ("COPY " + table + " TO STDOUT").c_str()), PGRES_COPY_OUT);
        std::string* text = nullptr;
        if (sink)
            text = &sink->emplace_back(TableText{table, {}}).rows;
        for (;;) {
            char* line = nullptr;
            const int size = PQgetCopyData(conn, &line, 0);
            if (size < 0)
                break;
            bytes += size;
            if (text)
                text->append(line, static_cast<std::size_t>(size));
            PQfreemem(line);
        }
        expect(conn, PQgetResult(conn), PGRES_COMMAND_OK);
    }
    return bytes;
}

void copyIn(const PlainServer& server, const std::vector<TableText>& tables) {
    PGconn* conn = server.handle();
    server.exec("BEGIN");
    for (const auto& [table, rows] : tables) {
        expect(conn, PQexec(conn, ("COPY " + table + " FROM STDIN").c_str()), PGRES_COPY_IN);
        constexpr std::size_t Block = 1 << 20;
        for (std::size_t at = 0; at < rows.size();) {
            // Whole lines in each block, as a client sending rows does.
            std::size_t end = std::min(rows.size(), at + Block);
            if (end < rows.size())
                end = rows.rfind('\n', end - 1) + 1;
            if (PQputCopyData(conn, rows.data() + at, static_cast<int>(end - at)) != 1)
                throw std::runtime_error(PQerrorMessage(conn));
            at = end;
        }
        if (PQputCopyEnd(conn, nullptr) != 1)
            throw std::runtime_error(PQerrorMessage(conn));
        expect(conn, PQgetResult(conn), PGRES_COMMAND_OK);
    }
    server.exec("COMMIT");
}

void report(benchmark::State& state, double ours, double plain, std::int64_t rows) {
    state.counters["plain_s"] = plain / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / plain;
    state.counters["rows"] = static_cast<double>(rows);
}

void FileToServer(benchmark::State& state) {
    const auto& server = BenchServer::get();
    const std::string large = server.largeClub();
    const std::string file = LargeClub::club().path();
    std::vector<TableText> rows;
    std::int64_t rowCount = 0;
    {
        const PlainServer source(BenchServer::socketOf(large));
        source.exec("SET search_path TO " + server.schema());
        copyOut(source, clubTables(), &rows);
        for (const auto& table : rows)
            rowCount += std::count(table.rows.begin(), table.rows.end(), '\n');
    }
    double ours = 0, plain = 0;
    for (auto _ : state) {
        BenchServer::makeEmptyDatabase("tavik_copied");
        checkpoint();
        const auto copying = Clock::now();
        db::copyClub(file, BenchServer::tcpOf("tavik_copied"));
        const double took = secondsSince(copying);
        state.SetIterationTime(took);
        ours += took;

        BenchServer::makeEmptyDatabase("tavik_plain");
        db::createServerClub(BenchServer::socketOf("tavik_plain"), tools::readFile(TAVIK_SCHEMA_FILE), "");
        checkpoint();
        const PlainServer target(BenchServer::tcpOf("tavik_plain"));
        target.exec("SET search_path TO " + server.schema());
        const auto plainCopying = Clock::now();
        copyIn(target, rows);
        plain += secondsSince(plainCopying);
    }
    report(state, ours, plain, rowCount);
    BenchServer::makeEmptyDatabase("tavik_copied");
    BenchServer::makeEmptyDatabase("tavik_plain");
}

void Backup(benchmark::State& state) {
    const auto& server = BenchServer::get();
    const std::string large = server.largeClub();
    const std::string location = BenchServer::tcpOf(large);
    const std::filesystem::path backup = server.dir() + "/backup.db";
    double ours = 0, plain = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        std::filesystem::remove(backup);
        checkpoint();
        const auto backingUp = Clock::now();
        db::backupServerClub(location, backup.string());
        const double took = secondsSince(backingUp);
        state.SetIterationTime(took);
        ours += took;

        checkpoint();
        const auto copying = Clock::now();
        const PlainServer source(location);
        source.exec("SET search_path TO " + server.schema());
        source.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        bytes = copyOut(source, clubTables(), nullptr);
        source.exec("COMMIT");
        plain += secondsSince(copying);
    }
    report(state, ours, plain, 0);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(backup)) / 1e6;
    state.counters["copied_MB"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove(backup);
}

} // namespace

BENCHMARK(FileToServer)
    ->Name("ServerCopy/FileToServer")
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(Backup)->Name("ServerCopy/Backup")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace tavik::bench
