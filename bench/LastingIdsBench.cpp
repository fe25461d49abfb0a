// IDs never handed out again, at a club of 1,000,000 members (with their card
// accounts), 1,000,000 charge lines and 1,000,000 stock ledger rows, in a file
// made before (the older schema, without AUTOINCREMENT):
//
// - the upgrade: the library's (each table's stored statement rewritten in
//   place, one transaction) beside what plain SQLite's own way to change a
//   table's key would cost, every table rebuilt (created anew, its rows
//   copied, the old one dropped, the new renamed, its indexes and triggers
//   made again), in one transaction;
// - the check every opening makes (which tables still reuse IDs);
// - 1,000 inserts in one transaction into the members, the charge lines and
//   the ledger, through plain SQLite: reusing IDs (the older file), with
//   AUTOINCREMENT (the upgraded file), and with the ID taken from a kept
//   high-water table (the other way to keep IDs from reuse); and the charge
//   lines through the library (AddYS2 in one unit of work) on the upgraded file;
// - reads on an older file that cannot take the upgrade (its folder takes no
//   journal), against a current file in the same kind of folder.
//
// The older file is made once (about a minute; kept with $TAVIK_BENCH_DATA);
// each upgrade runs on a fresh copy of it.

#include "BenchDatabase.h"
#include "ClubDatabase.h"
#include "PlainSqlite.h"
#include "StockLedger.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "db/file/LastingIds.h"
#include "facade/eTavecDBCall.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tavik;
using bench::BenchDatabase;
using bench::PlainSqlite;

constexpr int Members = 1'000'000;
constexpr int ChargeLines = 1'000'000;
constexpr int Inserts = 1000;

// The schema as earlier versions made files.
std::string olderSchema() {
    std::string schema = BenchDatabase::shippedSchema();
    for (auto at = schema.find(" AUTOINCREMENT"); at != std::string::npos; at = schema.find(" AUTOINCREMENT"))
        schema.erase(at, std::string_view(" AUTOINCREMENT").size());
    return schema;
}

class OlderClub {
public:
    static const OlderClub& file() {
        static const OlderClub made;
        return made;
    }
    const std::string& path() const { return database_.path(); }

private:
    OlderClub() : database_("older-club-1m-1.db", olderSchema()) {
        if (!database_.reused())
            bench::fillInChildProcess([&] { fill(); }, "the older club's database could not be made");
    }

    void fill() const {
        PlainSqlite plain(path());
        plain.exec("PRAGMA cache_size = -400000; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
        bench::ClubDatabase::insertMembers(plain.handle(), Members, false);
        PlainSqlite::Statement line(plain,
                                    "INSERT INTO ys (YSBH, BH, wldw, SumFee, FK, DateOn, FKSJ, Employee, "
                                    "status, Descri, ZH, YF, sl, zkl) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                    "'张三', ?, '私教课', '现金', ?, 1, 1)");
        for (int i = 0; i < ChargeLines; ++i) {
            const bool open = i % 33 == 0;
            const double amount = 10.0 * (1 + i % 30);
            char made[32];
            std::snprintf(made, sizeof made, "%04d-%02d-%02d 10:00:00", 2006 + i / 200'000,
                          1 + i / 16'667 % 12, 1 + i % 28);
            line.run({"SKD" + std::to_string(i / 3), "P" + std::to_string(i % 400),
                      bench::ClubDatabase::cardNumber(i % Members), amount,
                      open ? db::null() : db::Value(amount), std::string(made),
                      open ? db::null() : db::Value(std::string(made)), std::string(open ? "未完成" : "完成"),
                      amount});
        }
        bench::fillLedgerRows(plain.handle());
        plain.exec("COMMIT; ANALYZE");
    }

    BenchDatabase database_;
};

// A copy of a file beside it, removed when the copy ends.
class ScratchCopy {
public:
    ScratchCopy(const std::string& file, const std::string& name)
        : path_((std::filesystem::path(file).parent_path() / name).string()) {
        std::filesystem::copy_file(file, path_, std::filesystem::copy_options::overwrite_existing);
        // On the disk before it is used, as a club's file is: the first
        // commit would otherwise write out the whole copy.
        const int written = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (written < 0 || ::fsync(written) != 0)
            throw std::runtime_error("the copy could not be written: " + path_);
        ::close(written);
    }
    ~ScratchCopy() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        std::filesystem::remove(path_ + "-journal", ignored);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// ---- the upgrade ----------------------------------------------------------------

double megabytes(const std::string& file) {
    std::error_code missing;
    const auto size = std::filesystem::file_size(file, missing);
    return missing ? 0 : static_cast<double>(size) / 1e6;
}

// Each iteration upgrades a fresh copy of the older file, made while the
// clock stands. Counted: how much the file grew, and the rollback journal
// at its largest (just before the commit), in MB.
template <class Upgrade> void upgradeCopies(benchmark::State& state, Upgrade upgrade) {
    std::optional<ScratchCopy> copy;
    double grown = 0, journal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copy.reset();
        copy.emplace(OlderClub::file().path(), "upgrade-copy.db");
        const double before = megabytes(copy->path());
        state.ResumeTiming();
        if (!upgrade(copy->path(), journal))
            state.SkipWithError("the file was not upgraded");
        grown = megabytes(copy->path()) - before;
    }
    state.counters["grown_MB"] = grown;
    state.counters["journal_MB"] = journal;
}

void IdUpgrade_Library(benchmark::State& state) {
    upgradeCopies(state, [](const std::string& file, double&) {
        db::FileConnection connection(file);
        return db::upgradeOlderFile(connection) == db::FileUpgrade::Made &&
               db::tablesReusingIds(connection).empty();
    });
}

// Every table with an ID made anew with AUTOINCREMENT, plain SQLite's way.
void IdUpgrade_TableRebuild_PlainSqlite(benchmark::State& state) {
    upgradeCopies(state, [](const std::string& file, double& journal) {
        PlainSqlite plain(file);
        plain.exec("BEGIN IMMEDIATE");
        struct Table {
            std::string name, sql;
            std::vector<std::vector<std::string>> dependents; // its indexes' and triggers' statements
        };
        std::vector<Table> tables;
        {
            PlainSqlite::Statement list(plain,
                                        "SELECT m.name, m.sql FROM sqlite_master AS m, "
                                        "pragma_table_info(m.name) AS p WHERE m.type = 'table' AND "
                                        "p.pk = 1 AND p.type = 'INTEGER' AND m.name NOT LIKE 'sqlite%'");
            PlainSqlite::Statement dependents(
                plain, "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                       "AND sql IS NOT NULL");
            for (const auto& row : list.rows())
                tables.push_back({row[0], row[1], dependents.rows({row[0]})});
        }
        for (const auto& table : tables) {
            std::string made = table.sql;
            made.replace(made.find(table.name), table.name.size(), "rebuilt");
            made.insert(made.find("INTEGER PRIMARY KEY") + 19, " AUTOINCREMENT");
            std::string sql = made + "; INSERT INTO rebuilt SELECT * FROM \"" + table.name +
                              "\"; DROP TABLE \"" + table.name + "\"; ALTER TABLE rebuilt RENAME TO \"" +
                              table.name + "\";";
            for (const auto& dependent : table.dependents)
                sql += dependent[0] + ";";
            plain.exec(sql.c_str());
        }
        journal = megabytes(file + "-journal");
        plain.exec("COMMIT");
        return true;
    });
}

// What every opening of a file asks: which tables still reuse IDs (none,
// once upgraded).
void IdCheckAtOpening_Library(benchmark::State& state) {
    ScratchCopy copy(OlderClub::file().path(), "check-copy.db");
    db::FileConnection connection(copy.path());
    db::upgradeOlderFile(connection);
    for (auto _ : state)
        if (!db::tablesReusingIds(connection).empty())
            state.SkipWithError("the file was not upgraded");
}

// ---- 1,000 inserts ------------------------------------------------------------

// A member, a charge line and a ledger row, as the library inserts them.
struct InsertCase {
    const char* table;
    const char* id;
    const char* columns;
    const char* values;
    db::Params (*row)(int n);
};
const std::array<InsertCase, 3> Cases = {{
    {"cus", "cusID", "CustomerNumber, CustomerName, Phone, CType, RHSJ, Status, SSFB", "?, ?, ?, ?, ?, ?, ?",
     [](int n) {
         return db::Params{
             "N" + std::to_string(n), "新会员" + std::to_string(n),       std::string("13900000000"),
             std::string("金卡"),     std::string("2010-05-27 00:00:00"), std::string("使用"),
             std::string("总店")};
     }},
    {"ys", "YSID", "YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri, zkl, sl, Descri1, YF",
     "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?",
     [](int n) {
         return db::Params{"SKD" + std::to_string(n),
                           std::string("P1"),
                           bench::ClubDatabase::cardNumber(n % Members),
                           20.0,
                           std::string("2010-05-27 09:05:03"),
                           std::string("张三"),
                           std::string("未完成"),
                           std::string("私教课"),
                           1.0,
                           1.0,
                           std::string(),
                           20.0};
     }},
    {"dqkc", "dqKCID", "lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, LSJ",
     "?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 500, ?, ?",
     [](int n) {
         return db::Params{std::string("类型1"),
                           "产品" + std::to_string(n % bench::Products),
                           std::string("品牌1"),
                           std::string("型号1"),
                           2.0,
                           10.0,
                           20.0,
                           bench::warehouseName(n % bench::Warehouses),
                           bench::productCode(n % bench::Products),
                           15.0,
                           16.0};
     }},
}};

// The older file and its upgraded twin, copied once per run.
struct InsertFiles {
    ScratchCopy older{OlderClub::file().path(), "inserts-older.db"};
    ScratchCopy lasting{OlderClub::file().path(), "inserts-lasting.db"};
    InsertFiles() {
        db::FileConnection connection(lasting.path());
        if (db::upgradeOlderFile(connection) != db::FileUpgrade::Made)
            throw std::runtime_error("the copy was not upgraded");
        PlainSqlite(older.path()).exec("CREATE TABLE id_high_water (name TEXT PRIMARY KEY, high INTEGER)");
    }
};
const InsertFiles& insertFiles() {
    static const InsertFiles files;
    return files;
}

int nextRow() {
    static int n = 0;
    return ++n;
}

void insertPlain(benchmark::State& state, const std::string& file, bool highWater) {
    const InsertCase& c = Cases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.table);
    PlainSqlite plain(file);
    const std::string table = c.table;
    if (highWater)
        plain.exec(("INSERT OR REPLACE INTO id_high_water VALUES ('" + table + "', (SELECT max(rowid) FROM " +
                    table + "))")
                       .c_str());
    PlainSqlite::Statement begin(plain, "BEGIN IMMEDIATE"), commit(plain, "COMMIT");
    PlainSqlite::Statement insert(
        plain, highWater ? "INSERT INTO " + table + " (" + c.id + ", " + c.columns +
                               ") VALUES ((SELECT high FROM id_high_water WHERE name = '" + table + "'), " +
                               c.values + ")"
                         : "INSERT INTO " + table + " (" + c.columns + ") VALUES (" + c.values + ")");
    std::optional<PlainSqlite::Statement> raise;
    if (highWater)
        raise.emplace(plain, "UPDATE id_high_water SET high = high + 1 WHERE name = '" + table + "'");
    for (auto _ : state) {
        begin.run();
        for (int i = 0; i < Inserts; ++i) {
            if (raise)
                raise->run();
            insert.run(c.row(nextRow()));
        }
        commit.run();
    }
    state.counters["rows"] = Inserts;
}

void Inserts1000_ReusingIds_PlainSqlite(benchmark::State& state) {
    insertPlain(state, insertFiles().older.path(), false);
}
void Inserts1000_LastingIds_PlainSqlite(benchmark::State& state) {
    insertPlain(state, insertFiles().lasting.path(), false);
}
void Inserts1000_HighWaterTable_PlainSqlite(benchmark::State& state) {
    insertPlain(state, insertFiles().older.path(), true);
}

// The charge lines as the library writes them (AddYS2), in one unit of work.
void ChargeLineInserts1000_LastingIds_Library(benchmark::State& state) {
    setenv("TAVIK_DB", insertFiles().lasting.path().c_str(), 1);
    for (auto _ : state) {
        db::UnitOfWork work;
        eTavecDBCall dbc;
        for (int i = 0; i < Inserts; ++i) {
            const int n = nextRow();
            dbc.AddYS2("SKD" + std::to_string(n), "P1", bench::ClubDatabase::cardNumber(n % Members), "20",
                       "2010-05-27 09:05:03", "张三", "未完成", "私教课", "1", "1", "", "20");
        }
        work.commit();
    }
    state.counters["rows"] = Inserts;
}

// A folder that takes no new file (so no journal) while it lives: made
// immutable, which root can (elsewhere made() is false).
class FolderTakingNoJournal {
public:
    explicit FolderTakingNoJournal(const std::string& folder)
        : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        made_ = descriptor_ >= 0 && setImmutable(true);
    }
    ~FolderTakingNoJournal() {
        if (made_)
            setImmutable(false);
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    FolderTakingNoJournal(const FolderTakingNoJournal&) = delete;
    FolderTakingNoJournal& operator=(const FolderTakingNoJournal&) = delete;
    bool made() const { return made_; }

private:
    bool setImmutable(bool on) {
        int flags = 0;
        if (::ioctl(descriptor_, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(descriptor_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    int descriptor_;
    bool made_ = false;
};

// Reads through facade objects (each hands out the thread's kept
// connection) on a small file this desk can write in a folder that takes no
// journal: an older file, whose upgrade could not run when it was opened,
// against a current file.
void ReadsInAFolderTakingNoJournal(benchmark::State& state, bool older) {
    BenchDatabase database({}, older ? olderSchema() : std::string());
    db::releaseThreadConnection();
    FolderTakingNoJournal folder(std::filesystem::path(database.path()).parent_path().string());
    if (!folder.made()) {
        state.SkipWithError("the folder could not be made immutable (needs root)");
        return;
    }
    db::threadConnection(database.path()); // the opening: the upgrade fails
    if (older != !db::tablesReusingIds(db::FileConnection(database.path())).empty()) {
        state.SkipWithError("the older file was upgraded, or the current one is not");
        return;
    }
    for (auto _ : state) {
        eTavecDBCall dbc;
        benchmark::DoNotOptimize(dbc.ShowProvince());
    }
    db::releaseThreadConnection();
}

} // namespace

BENCHMARK_CAPTURE(ReadsInAFolderTakingNoJournal, OlderFile, true)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(ReadsInAFolderTakingNoJournal, CurrentFile, false)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK(IdUpgrade_Library)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(IdUpgrade_TableRebuild_PlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IdCheckAtOpening_Library)->Unit(benchmark::kMicrosecond);
BENCHMARK(Inserts1000_ReusingIds_PlainSqlite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Inserts1000_LastingIds_PlainSqlite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Inserts1000_HighWaterTable_PlainSqlite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ChargeLineInserts1000_LastingIds_Library)->Unit(benchmark::kMillisecond);
