// What checking that a file is this club's database costs, on the large
// club's file (LargeClub.h), beside the least plain SQLite does to open it.
//
// - A fresh opening: the library's connection and its check of every table
//   and column (requireClubTables), against sqlite3_open_v2 and the first
//   read of the schema, which SQLite makes anyway.
// - The check alone on an open connection -- what a kept connection runs
//   again when the file's schema version changed -- against one plain read
//   of the schema's rows. A file whose tables were made by other statements
//   (an older file, every table altered here) has its columns looked up.
// - A kept connection handed out after another desk wrote the file (the
//   schema's rows are read again: a file copied over it in place may keep the
//   version; and the file's identity, which another club's file would not
//   have), against a plain read of the schema version.
// - Start-up to the login: a process started as the program starts, until
//   its login window is shown and painted on the club's file, against the
//   same program started to open the file with plain SQLite and read its
//   schema. Each iteration is a process of its own (`tavik_bench
//   --tavik-startup=<kind>`): what a process does once, a loop within one
//   would show only the first time. Reported: the time from the start,
//   the process's CPU time by then (`cpu_ms`, its loading included,
//   steadier on a shared machine) and its first opening of the file
//   (`opening_ms`: the library's thread connection, or plain SQLite's).
// - The identity's read alone after another desk's write (as an opening
//   reads it), against plain SQLite's read of the same row; what it adds to
//   the versions' read when it rides along (plain SQLite, with and without
//   it); and a kept connection handed out after its own write (the stamp
//   moved, the data version did not: the identity is not read), against a
//   plain read of the two versions.
// - A unit of work's check that the file was not replaced under the kept
//   connection (its stamp, under the write lock) and its commit's look at
//   the file before its first write, in an empty unit and in one that
//   writes a row at a person's pace or back to back, against plain SQLite's
//   BEGIN IMMEDIATE and COMMIT; and the stat and the header's read alone.
// - The check of every page of a file whose content no commit put there
//   (db::checkStructure), against plain SQLite's quick check and
//   the file read through once.

#include "BenchDatabase.h"
#include "LargeClub.h"
#include "Resident.h"
#include "Screens.h"
#include "admin/LoginWindow.h"
#include "admin/Program.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DatabaseLocation.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "db/file/FileIdentity.h"
#include "db/file/StructureCheck.h"
#include "ui/Application.h"
#include "ui/Language.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tavik;
using bench::LargeClub;

const std::string& clubFile() {
    return LargeClub::club().path();
}

sqlite3* plainOpen(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return db;
}

// Steps a statement to its end, reading each column's text; the rows it gave.
int stepAll(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    int rows = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
        ++rows;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    return rows;
}

void FreshOpening_Library(benchmark::State& state) {
    const std::string& file = clubFile();
    for (auto _ : state) {
        db::FileConnection connection(file);
        db::requireClubTables(connection);
        benchmark::DoNotOptimize(db::fileIdentityOf(connection));
    }
}

void FreshOpening_PlainSqlite(benchmark::State& state) {
    const std::string& file = clubFile();
    for (auto _ : state) {
        sqlite3* db = plainOpen(file);
        stepAll(db, "SELECT count(*) FROM sqlite_master");
        sqlite3_close_v2(db);
    }
}

void ClubTablesCheck_Library(benchmark::State& state) {
    db::FileConnection connection(clubFile());
    for (auto _ : state)
        db::requireClubTables(connection);
}

// Every table of a copy of the club's file altered: each has its columns looked up.
void ClubTablesCheck_TablesMadeOtherwise(benchmark::State& state) {
    bench::BenchDatabase altered;
    {
        db::FileConnection connection(altered.path());
        std::string statements;
        for (const auto& [table, columns] : db::shippedShape())
            statements += "ALTER TABLE " + table + " ADD COLUMN bench_note TEXT;";
        connection.exec(statements);
    }
    db::FileConnection connection(altered.path());
    for (auto _ : state)
        db::requireClubTables(connection);
}

void ClubTablesCheck_PlainSchemaRead(benchmark::State& state) {
    sqlite3* db = plainOpen(clubFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(stepAll(db, "SELECT type, name, rootpage, sql FROM sqlite_master"));
    sqlite3_close_v2(db);
}

// A desk's write: a row of its own each time (a write of the same values
// would change nothing in the file).
constexpr const char* DesksWrite = "INSERT INTO province (provincename) VALUES ('bench')";
constexpr const char* DesksRowsRemoved = "DELETE FROM province WHERE provincename = 'bench'";

// Rounds of a write (each synced to the disk) and a timed read: a fixed
// number, as the reads alone would take the rounds into the tens of
// thousands.
constexpr int WrittenRounds = 2000;

// Runs `read` after each of another desk's writes (not timed), and takes
// the rows those writes added away again.
template <class Read> void afterAnotherDesksWrites(benchmark::State& state, Read read) {
    sqlite3* otherDesk = plainOpen(clubFile());
    for (auto _ : state) {
        state.PauseTiming();
        stepAll(otherDesk, DesksWrite);
        state.ResumeTiming();
        read();
    }
    stepAll(otherDesk, DesksRowsRemoved);
    sqlite3_close_v2(otherDesk);
}

void KeptConnectionAfterAnotherDesksWrite_Library(benchmark::State& state) {
    const std::string& file = clubFile();
    db::releaseThreadConnection();
    db::threadConnection(file);
    afterAnotherDesksWrites(state, [&] { benchmark::DoNotOptimize(db::threadConnection(file)); });
    db::releaseThreadConnection();
}

void KeptConnectionAfterAnotherDesksWrite_PlainSchemaVersion(benchmark::State& state) {
    sqlite3* db = plainOpen(clubFile());
    afterAnotherDesksWrites(state, [&] { benchmark::DoNotOptimize(stepAll(db, "PRAGMA schema_version")); });
    sqlite3_close_v2(db);
}

// The identity as a kept connection reads it when another desk wrote the
// file (which took its page from the cache).
void IdentityAfterAnotherDesksWrite_Library(benchmark::State& state) {
    db::FileConnection connection(clubFile());
    afterAnotherDesksWrites(state, [&] { benchmark::DoNotOptimize(db::fileIdentityOf(connection)); });
}

void IdentityAfterAnotherDesksWrite_PlainSqlite(benchmark::State& state) {
    sqlite3* db = plainOpen(clubFile());
    sqlite3_stmt* identity = nullptr;
    sqlite3_prepare_v2(db, "SELECT Identity FROM file_identity ORDER BY rowid LIMIT 1", -1, &identity,
                       nullptr);
    afterAnotherDesksWrites(state, [&] {
        if (sqlite3_step(identity) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(identity, 0));
        sqlite3_reset(identity);
    });
    sqlite3_finalize(identity);
    sqlite3_close_v2(db);
}

// What the identity adds to the versions' read of a kept connection's check
// when the data version moved, in plain SQLite: the same statement without
// it, and with it (its page read only when the data version is not the one
// bound).
constexpr const char* VersionsRead =
    "SELECT schema_version, data_version FROM pragma_schema_version, pragma_data_version";
constexpr const char* VersionsAndIdentityRead =
    "SELECT schema_version, data_version, CASE WHEN data_version <> ?1 THEN (SELECT Identity FROM "
    "file_identity ORDER BY rowid LIMIT 1) END FROM pragma_schema_version, pragma_data_version";

void VersionsAfterAnotherDesksWrite(benchmark::State& state, const char* sql) {
    sqlite3* db = plainOpen(clubFile());
    sqlite3_stmt* versions = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &versions, nullptr);
    afterAnotherDesksWrites(state, [&] {
        sqlite3_bind_int64(versions, 1, -1); // (a statement without the marker ignores it)
        if (sqlite3_step(versions) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(versions); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(versions, column));
        sqlite3_reset(versions);
    });
    sqlite3_finalize(versions);
    sqlite3_close_v2(db);
}

// This desk's own write before each handing out (not timed): the file's
// stamp moved, its data version (for this connection) did not.
void KeptConnectionAfterItsOwnWrite_Library(benchmark::State& state) {
    const std::string& file = clubFile();
    db::releaseThreadConnection();
    const auto connection = db::threadConnection(file);
    for (auto _ : state) {
        state.PauseTiming();
        connection->exec(DesksWrite);
        state.ResumeTiming();
        benchmark::DoNotOptimize(db::threadConnection(file));
    }
    connection->exec(DesksRowsRemoved);
    db::releaseThreadConnection();
}

void KeptConnectionAfterItsOwnWrite_PlainVersions(benchmark::State& state) {
    sqlite3* db = plainOpen(clubFile());
    for (auto _ : state) {
        state.PauseTiming();
        stepAll(db, DesksWrite);
        state.ResumeTiming();
        benchmark::DoNotOptimize(stepAll(
            db, "SELECT schema_version, data_version FROM pragma_schema_version, pragma_data_version"));
    }
    stepAll(db, DesksRowsRemoved);
    sqlite3_close_v2(db);
}

// A unit of work that takes the write lock and writes nothing: the
// library's (the kept connection checked under the lock, one stat of the
// file while its stamp stands, and its stamp known again after the commit)
// against plain SQLite's BEGIN IMMEDIATE and COMMIT, prepared once, on the
// same file. And the stat alone.
void EmptyUnit_Library(benchmark::State& state) {
    const std::string& file = clubFile();
    db::releaseThreadConnection();
    db::threadConnection(file);
    for (auto _ : state) {
        db::UnitOfWork work(file);
        work.commit();
    }
    db::releaseThreadConnection();
}

// Steps a prepared statement to its end and resets it.
void run(sqlite3* db, sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(statement);
}

sqlite3_stmt* prepared(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return statement;
}

void EmptyUnit_PlainSqlite(benchmark::State& state) {
    sqlite3* db = plainOpen(clubFile());
    sqlite3_stmt* begin = prepared(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* commit = prepared(db, "COMMIT");
    for (auto _ : state) {
        run(db, begin);
        run(db, commit);
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close_v2(db);
}

void FileStamp_Stat(benchmark::State& state) {
    db::FileConnection connection(clubFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(connection.fileStamp());
}

// The file's header read through the connection's descriptor, as a unit's
// commit reads it when the unit began within a clock tick of a write.
void FileHeader_Read(benchmark::State& state) {
    db::FileConnection connection(clubFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(connection.fileHeader());
}

// A unit of work that writes a row (synced to the disk), at a person's pace
// rather than back to back (each starts with the file's stamp older than a
// clock tick), the library's against plain SQLite's, on the same file.
constexpr auto PersonsPace = std::chrono::milliseconds(60);
constexpr int PacedUnits = 200;

// `pace`: the pause before each unit (none: back to back, each unit
// starting within a clock tick of the last one's write, so that its check
// reads the versions and its commit's look reads the header too).
void writingUnits(benchmark::State& state, std::chrono::milliseconds pace) {
    const std::string& file = clubFile();
    db::releaseThreadConnection();
    db::threadConnection(file);
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(pace);
        state.ResumeTiming();
        db::UnitOfWork work(file);
        db::Command::cached(*work.connection(), DesksWrite).execute();
        work.commit();
    }
    db::threadConnection(file)->exec(DesksRowsRemoved);
    db::releaseThreadConnection();
}

void WritingUnit_Library(benchmark::State& state) {
    writingUnits(state, PersonsPace);
}

void WritingUnitBackToBack_Library(benchmark::State& state) {
    writingUnits(state, std::chrono::milliseconds(0));
}

void writingUnitsPlain(benchmark::State& state, std::chrono::milliseconds pace) {
    sqlite3* db = plainOpen(clubFile());
    sqlite3_stmt* begin = prepared(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* write = prepared(db, DesksWrite);
    sqlite3_stmt* commit = prepared(db, "COMMIT");
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(pace);
        state.ResumeTiming();
        run(db, begin);
        run(db, write);
        run(db, commit);
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(write);
    sqlite3_finalize(commit);
    stepAll(db, DesksRowsRemoved);
    sqlite3_close_v2(db);
}

void WritingUnit_PlainSqlite(benchmark::State& state) {
    writingUnitsPlain(state, PersonsPace);
}

void WritingUnitBackToBack_PlainSqlite(benchmark::State& state) {
    writingUnitsPlain(state, std::chrono::milliseconds(0));
}

// The check of a file whose content no commit put there (a copy over the
// database, perhaps paused halfway) before anything is written into it:
// SQLite's quick check of every page with each table counted against its
// indexes beside it, as the library runs it, against plain SQLite's quick
// check of the same file, and the least any check of every page costs, the
// file read through once (1 MB at a time).
void StructureCheck_Library(benchmark::State& state) {
    db::FileConnection connection(clubFile());
    for (auto _ : state)
        if (db::checkStructure(connection).fault)
            throw std::runtime_error("the large club's file failed its check");
}

void StructureCheck_PlainQuickCheck(benchmark::State& state) {
    sqlite3* db = plainOpen(clubFile());
    for (auto _ : state)
        stepAll(db, "PRAGMA quick_check");
    sqlite3_close_v2(db);
}

void StructureCheck_FileReadThrough(benchmark::State& state) {
    const int file = ::open(clubFile().c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        off_t at = 0;
        for (ssize_t n = 0; (n = ::pread(file, buffer.data(), buffer.size(), at)) > 0; at += n)
            benchmark::DoNotOptimize(buffer.data());
    }
    ::close(file);
}

// The monotonic clock's reading, which the start-up's child and its parent share.
std::int64_t monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The CPU time this process has used since it started (its loading included).
std::int64_t processCpuNanoseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<std::int64_t>(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

// What the start-up's child prints when it is ready: the moment, its CPU time
// so far, and how long of it the library's first opening of the file took.
void printReady(std::int64_t openingNanoseconds) {
    std::printf("ready_ns=%lld cpu_ns=%lld opening_ns=%lld\n", static_cast<long long>(monotonicNanoseconds()),
                static_cast<long long>(processCpuNanoseconds()), static_cast<long long>(openingNanoseconds));
}

// Starts a child of this kind on the club's file, from the spawn until it
// is ready, each iteration; with the child's CPU time (steadier on a shared
// machine) and its first opening of the file.
void measureStartup(benchmark::State& state, const std::string& kind) {
    setenv("TAVIK_DB", clubFile().c_str(), 1);
    db::releaseThreadConnection();
    double cpu = 0, opening = 0;
    for (auto _ : state) {
        const std::int64_t spawned = monotonicNanoseconds();
        const auto output = bench::childOutput("--tavik-startup=" + kind);
        long long ready = 0, cpuUsed = 0, opened = 0;
        if (!output || std::sscanf(output->c_str(), "ready_ns=%lld cpu_ns=%lld opening_ns=%lld", &ready,
                                   &cpuUsed, &opened) != 3) {
            state.SkipWithError("the started process failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(ready - spawned) * 1e-9);
        cpu += static_cast<double>(cpuUsed) * 1e-6;
        opening += static_cast<double>(opened) * 1e-6;
    }
    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_ms"] = cpu / iterations;
    state.counters["opening_ms"] = opening / iterations;
    unsetenv("TAVIK_DB");
}

void StartupToLogin_Library(benchmark::State& state) {
    measureStartup(state, "login");
}

void StartupToLogin_PlainSqlite(benchmark::State& state) {
    measureStartup(state, "plain");
}

} // namespace

namespace tavik::bench {

int runStartupChild(int argc, char** argv, std::string_view kind) {
    if (kind == "login") {
        // As the program's main() (app/main.cpp) starts it; the file opened
        // first, timed, which the login then finds open.
        ui::Application app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Tavik"));
        ui::installChineseTranslations();
        const std::int64_t opening = monotonicNanoseconds();
        db::threadConnection(db::databasePath());
        const std::int64_t opened = monotonicNanoseconds();
        const auto login = ui::startProgram();
        settle();
        printReady(opened - opening);
        return login->isVisible() ? 0 : 1;
    }
    if (kind == "plain") {
        const std::int64_t opening = monotonicNanoseconds();
        sqlite3* db = plainOpen(db::databasePath());
        stepAll(db, "SELECT type, name, rootpage, sql FROM sqlite_master");
        printReady(monotonicNanoseconds() - opening);
        sqlite3_close_v2(db);
        return 0;
    }
    return 2;
}

} // namespace tavik::bench

BENCHMARK(FreshOpening_Library)->Unit(benchmark::kMicrosecond);
BENCHMARK(StructureCheck_Library)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StructureCheck_PlainQuickCheck)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StructureCheck_FileReadThrough)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FreshOpening_PlainSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClubTablesCheck_Library)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClubTablesCheck_TablesMadeOtherwise)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClubTablesCheck_PlainSchemaRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeptConnectionAfterAnotherDesksWrite_Library)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeptConnectionAfterAnotherDesksWrite_PlainSchemaVersion)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartupToLogin_Library)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartupToLogin_PlainSqlite)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IdentityAfterAnotherDesksWrite_Library)->Unit(benchmark::kMicrosecond)->Iterations(WrittenRounds);
BENCHMARK(IdentityAfterAnotherDesksWrite_PlainSqlite)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(WrittenRounds);
BENCHMARK(KeptConnectionAfterItsOwnWrite_Library)->Unit(benchmark::kMicrosecond)->Iterations(WrittenRounds);
BENCHMARK(KeptConnectionAfterItsOwnWrite_PlainVersions)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(WrittenRounds);
BENCHMARK(EmptyUnit_Library)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyUnit_PlainSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(FileStamp_Stat)->Unit(benchmark::kMicrosecond);
BENCHMARK(FileHeader_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(WritingUnit_Library)->Unit(benchmark::kMicrosecond)->Iterations(PacedUnits);
BENCHMARK(WritingUnit_PlainSqlite)->Unit(benchmark::kMicrosecond)->Iterations(PacedUnits);
BENCHMARK(WritingUnitBackToBack_Library)->Unit(benchmark::kMicrosecond)->Iterations(PacedUnits);
BENCHMARK(WritingUnitBackToBack_PlainSqlite)->Unit(benchmark::kMicrosecond)->Iterations(PacedUnits);
BENCHMARK_CAPTURE(VersionsAfterAnotherDesksWrite, PlainSqlite, VersionsRead)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(WrittenRounds);
BENCHMARK_CAPTURE(VersionsAfterAnotherDesksWrite, PlainSqliteWithIdentity, VersionsAndIdentityRead)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(WrittenRounds);
