// A backup file's club put in place of the server's (数据恢复 on a server):
// as one step while a desk writes, every ID past those handed out, a file
// that is no club refused, a failure leaving the club as it was.

#include "db/ClubCopy.h"
#include "db/Command.h"
#include "db/DatabaseLocation.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "support/Killing.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

namespace tavik::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ServerRestoreTest : public TestDatabase {
protected:
    void SetUp() override {
        ASSERT_TRUE(onServer()) << "run with --tavik-engine=server";
        TestDatabase::SetUp();
        folder_ = testFolderBase() / ("restore-" + std::to_string(::getpid()) + "-" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        exec("INSERT INTO province (provincename) VALUES ('备份前');"
             "INSERT INTO czjl (Employee, JE, DateOn) VALUES ('日期', 1, '2010-05-27 09:05:03')");
    }
    void TearDown() override {
        fs::remove_all(folder_);
        TestDatabase::TearDown();
    }
    // The server's club as it is now, backed up into a file.
    std::string backup() {
        const std::string file = (folder_ / "backup.db").string();
        db::backupClub(path(), file);
        return file;
    }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    // The first value of `sql` on the server, read by plain libpq (the
    // schemas a restore leaves are no club tables for the library).
    std::string value(const std::string& sql) {
        std::unique_ptr<PGconn, decltype(&PQfinish)> session(PQconnectdb(path().c_str()), &PQfinish);
        std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(session.get(), sql.c_str()), &PQclear);
        const auto status = PQresultStatus(result.get());
        EXPECT_TRUE(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            << sql << ": " << PQerrorMessage(session.get());
        return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
    }
    // The schemas restores made or left: "" while none.
    std::string restoreSchemas() {
        return value("SELECT coalesce(string_agg(nspname, ',' ORDER BY nspname), '') FROM pg_namespace "
                     "WHERE nspname LIKE 'restore\\_%' OR nspname LIKE 'replaced\\_%'");
    }
    // The club's live tables as they stand: which tables (by their OIDs) and
    // what they hold.
    std::string liveClub() {
        return value("SELECT string_agg(c.oid::text, ',' ORDER BY c.relname) FROM pg_class c "
                     "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r'") +
               "|" + value("SELECT string_agg(provincename, ',' ORDER BY provinceid) FROM province") + "|" +
               value("SELECT count(*) FROM czjl");
    }

    fs::path folder_;
};

// What the writing desk (a process of its own) tells the test.
struct Writer {
    static constexpr int Units = 20000;
    std::atomic<int> done{0};          // units answered as done
    std::atomic<int> doneAfter{0};     // of them, after the test said the restore was over
    std::atomic<int> failed{0};        // units or reads that failed
    std::atomic<bool> restored{false}; // said by the test
    std::atomic<bool> stop{false};
    unsigned char unitDone[Units] = {};
    char error[512] = {};
    char dateBefore[64] = {}, dateAfter[64] = {};
    int beforeRows = -1, afterRows = -1; // of the rows only the backup holds, read after the restore
};

void copyOut(char* to, std::size_t size, const std::string& text) {
    std::strncpy(to, text.c_str(), size - 1);
}

// A desk writing units of two rows each (a line and its log, tagged
// w<n>) through the library, again and again, reading a date through it
// before and after the restore.
void writeUnits(Writer& writer) {
    const auto readDate = [] {
        const db::ConnectionPtr desk = db::threadConnection(db::databasePath());
        db::Command read = db::Command::cached(*desk, "SELECT DateOn FROM czjl WHERE Employee = ?", "查询");
        read.bind({std::string("日期")});
        return read.open().text(0);
    };
    try {
        copyOut(writer.dateBefore, sizeof writer.dateBefore, readDate());
    } catch (const std::exception& error) {
        ++writer.failed;
        copyOut(writer.error, sizeof writer.error, error.what());
    }
    for (int unit = 0; unit < Writer::Units && !writer.stop.load(); ++unit) {
        const bool after = writer.restored.load();
        if (after && writer.doneAfter.load() >= 20)
            break;
        const std::string tag = "w" + std::to_string(unit);
        try {
            db::UnitOfWork work;
            const db::Connection& desk = *work.connection();
            // The log first: a restore locking the club's tables in the
            // schema's order (the line's before the log's) without waiting
            // for the unit would deadlock with it.
            db::Command::cached(desk, "INSERT INTO czjl (Employee, JE) VALUES (?, 1)", "新增")
                .bind({tag})
                .execute();
            db::Command::cached(desk, "INSERT INTO ys (Descri, SumFee) VALUES (?, 1)", "新增")
                .bind({tag})
                .execute();
            work.commit();
            writer.unitDone[unit] = 1;
            ++writer.done;
            if (after)
                ++writer.doneAfter;
        } catch (const std::exception& error) {
            if (writer.failed.fetch_add(1) == 0)
                copyOut(writer.error, sizeof writer.error, error.what());
        }
    }
    try {
        copyOut(writer.dateAfter, sizeof writer.dateAfter, readDate());
        const db::ConnectionPtr desk = db::threadConnection(db::databasePath());
        db::Command rows =
            db::Command::cached(*desk,
                                "SELECT (SELECT count(*) FROM province WHERE provincename = '备份前'), "
                                "(SELECT count(*) FROM province WHERE provincename = '备份后')",
                                "查询");
        auto read = rows.open();
        writer.beforeRows = static_cast<int>(read.integer(0));
        writer.afterRows = static_cast<int>(read.integer(1));
    } catch (const std::exception& error) {
        ++writer.failed;
        copyOut(writer.error, sizeof writer.error, error.what());
    }
}

std::set<std::string> tags(const std::string& list) {
    std::set<std::string> out;
    for (std::size_t at = 0; at < list.size();) {
        const auto comma = std::min(list.find(',', at), list.size());
        out.insert(list.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

// A restore while another desk writes: the desk waits for the swap only,
// not the load; every unit answered as done is whole on one side, in what
// the restore replaced or in the restored club after it; the desk goes on
// without an error and serves the restored data
// (the backup's rows, its dates read as dates) at once; every ID the
// restored club hands out is past those the desk was handed before.
TEST_F(ServerRestoreTest, ARestoreWhileADeskWritesKeepsEveryUnitWholeOnOneSide) {
    const std::string file = backup();
    exec("DELETE FROM province WHERE provincename = '备份前';"
         "INSERT INTO province (provincename) VALUES ('备份后')");
    void* memory = mmap(nullptr, sizeof(Writer), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* writer = new (memory) Writer;
    const pid_t desk = startChild([writer] { writeUnits(*writer); });
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (writer->done.load() < 30 && writer->failed.load() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    std::string replaced;
    int duringLoad = -1; // units the desk got done while the restore was loading
    try {
        replaced = db::restoreServerClub(file, path(), [&](const db::TableCopied&) {
            if (duringLoad >= 0)
                return;
            const int done = writer->done.load();
            std::this_thread::sleep_for(500ms);
            duringLoad = writer->done.load() - done;
        });
    } catch (const db::DbError& error) {
        ADD_FAILURE() << error.description() << " " << error.details();
    }
    writer->restored.store(true);
    const auto stopAt = std::chrono::steady_clock::now() + 60s;
    while (writer->doneAfter.load() < 20 && writer->failed.load() == 0 &&
           std::chrono::steady_clock::now() < stopAt)
        std::this_thread::sleep_for(5ms);
    writer->stop.store(true);
    EXPECT_EQ(statusOf(desk), 0);
    EXPECT_EQ(writer->failed.load(), 0) << writer->error;
    EXPECT_GE(writer->doneAfter.load(), 20);
    EXPECT_GE(duringLoad, 5) << "the desk waited for the load";
    ASSERT_FALSE(replaced.empty());
    EXPECT_EQ(replaced, "replaced_20100527_090503");

    const std::string inReplaced = "\"" + replaced + "\".";
    const auto replacedLines = tags(value("SELECT string_agg(descri, ',') FROM " + inReplaced + "ys"));
    const auto replacedLogs = tags(value("SELECT string_agg(employee, ',') FROM " + inReplaced + "czjl"));
    const auto lines = tags(value("SELECT string_agg(descri, ',') FROM ys"));
    const auto logs = tags(value("SELECT string_agg(employee, ',') FROM czjl WHERE employee LIKE 'w%'"));
    int before = 0, after = 0;
    for (int unit = 0; unit < Writer::Units; ++unit) {
        const std::string tag = "w" + std::to_string(unit);
        const bool old = replacedLines.contains(tag), now = lines.contains(tag);
        EXPECT_EQ(old, replacedLogs.contains(tag)) << tag << " in part in what was replaced";
        EXPECT_EQ(now, logs.contains(tag)) << tag << " in part in the restored club";
        EXPECT_EQ(writer->unitDone[unit] != 0, old != now) << tag;
        before += old;
        after += now;
    }
    EXPECT_GE(before, 30);
    EXPECT_GE(after, 20);
    EXPECT_EQ(value("SELECT (SELECT min(ysid) FROM ys WHERE descri LIKE 'w%') > (SELECT max(ysid) FROM " +
                    inReplaced + "ys)"),
              "t");
    EXPECT_EQ(writer->beforeRows, 1);
    EXPECT_EQ(writer->afterRows, 0);
    EXPECT_STRNE(writer->dateBefore, "");
    EXPECT_STREQ(writer->dateAfter, writer->dateBefore) << "a date of the restored club read as a date";
    EXPECT_EQ(restoreSchemas(), replaced) << "the loaded schema is gone";
    munmap(memory, sizeof(Writer));
}

// After a restore the next ID of each table is past every ID handed out:
// the file's highest and its mark, the replaced table's mark and its
// highest (one given by hand, above its mark).
TEST_F(ServerRestoreTest, IdsAfterARestoreArePastEveryIdHandedOut) {
    struct Case {
        const char* table;
        const char* key;
        const char* inFile;
        const char* onServer;
        const char* next;
    };
    const Case cases[] = {
        {"ys", "ysid", "INSERT INTO ys (YSID, Descri) VALUES (500, 'f')", "", "501"},
        {"hy", "hyid", "INSERT INTO hy (hyID, HName) VALUES (900, 'f'); DELETE FROM hy WHERE hyID = 900", "",
         "901"},
        {"czjl", "czjlid", "", "SELECT setval(pg_get_serial_sequence('czjl', 'czjlid'), 200)", "201"},
        {"province", "provinceid", "", "INSERT INTO province (provinceid, provincename) VALUES (700, 's')",
         "701"},
    };
    const std::string file = backup();
    for (const Case& c : cases) {
        if (*c.inFile)
            db::FileConnection(file).exec(c.inFile);
        if (*c.onServer)
            value(c.onServer);
    }
    db::restoreServerClub(file, path());
    for (const Case& c : cases)
        EXPECT_EQ(value(std::string("INSERT INTO ") + c.table + " (" + c.key +
                        ") VALUES (DEFAULT) RETURNING " + c.key),
                  c.next)
            << c.table;
}

// What a file holds that the server's columns cannot is restored with the
// club and backed up again byte for byte; what the club kept before goes
// aside with the tables it belonged to.
TEST_F(ServerRestoreTest, ValuesTheColumnsCannotHoldAreRestoredWithTheClubAndTheReplacedOnesGoAside) {
    const std::string plain = backup();
    const std::string odd = at("odd.db");
    fs::copy_file(plain, odd);
    db::FileConnection(odd).exec("INSERT INTO ys (YSID, SumFee, Descri) VALUES (77, '12.3元', 'odd')");

    db::restoreServerClub(odd, path());
    EXPECT_EQ(value("SELECT count(*) FROM ys WHERE ysid = 77 AND sumfee IS NULL"), "1");
    EXPECT_EQ(
        value("SELECT convert_from(stored, 'UTF8') FROM tavik_kept WHERE table_name = 'ys' AND row_id = 77"),
        "12.3元");
    const std::string again = at("again.db");
    db::backupClub(path(), again);
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(again.c_str(), &file), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(file, "SELECT typeof(SumFee), SumFee FROM ys WHERE YSID = 77", -1, &read, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), "text");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(read, 1)), "12.3元");
    sqlite3_finalize(read);
    sqlite3_close(file);

    // A club without such values put in its place: the kept value stays
    // with the table it was kept for, nothing of it read for row 77 anew.
    db::restoreServerClub(plain, path());
    EXPECT_EQ(value("SELECT count(*) FROM tavik_kept"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM ys WHERE ysid = 77"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM pg_tables WHERE tablename = 'tavik_kept' AND schemaname LIKE "
                    "'replaced\\_%'"),
              "2");
}

// A file that is no club, or one that cannot be read, is refused in the
// words of the file's restore, and the club stays as it was.
TEST_F(ServerRestoreTest, AFileThatIsNoClubIsRefusedLeavingTheClubAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"missing.db", [](const std::string&) {}, "不是一个文件"},
        {"junk.db",
         [](const std::string& file) { std::ofstream(file) << "not a database, though its name says so"; },
         "无法读取备份文件"},
        {"other.db",
         [](const std::string& file) {
             sqlite3* other = nullptr;
             sqlite3_open(file.c_str(), &other);
             sqlite3_exec(other, "CREATE TABLE notes (x)", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         },
         "备份文件缺少表"},
        {"lacking.db",
         [this](const std::string& file) {
             db::backupClub(path(), file);
             db::FileConnection(file).exec("DROP TABLE hyhd");
         },
         "备份文件缺少表 hyhd"},
    };
    const std::string club = liveClub();
    for (const Case& c : cases) {
        const std::string file = at(c.name);
        c.make(file);
        try {
            db::restoreServerClub(file, path());
            ADD_FAILURE() << c.name << " restored";
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), db::LibraryError::BadBackup) << c.name;
            EXPECT_EQ(error.operation(), "还原数据库");
            EXPECT_NE(error.description().find(c.said), std::string::npos)
                << c.name << ": " << error.description();
        }
        EXPECT_EQ(liveClub(), club) << c.name;
        EXPECT_EQ(restoreSchemas(), "") << c.name;
    }
}

// A restore that fails while it loads, or waits past the busy timeout for
// a desk reading the club, leaves the club's tables as they were and no
// schema of its own behind; once nothing stands in its way it goes through.
TEST_F(ServerRestoreTest, ARestoreThatFailsLeavesTheClubAsItWasAndNothingBehind) {
    const std::string file = backup();
    exec("INSERT INTO province (provincename) VALUES ('备份后')");
    const std::string club = liveClub();

    int tables = 0;
    EXPECT_THROW(db::restoreServerClub(file, path(),
                                       [&](const db::TableCopied&) {
                                           if (++tables == 10)
                                               throw std::runtime_error("the load fails");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(tables, 10);
    EXPECT_EQ(liveClub(), club);
    EXPECT_EQ(restoreSchemas(), "");

    // A desk in the middle of reading the club's lines, in a transaction.
    std::unique_ptr<PGconn, decltype(&PQfinish)> reader(PQconnectdb(path().c_str()), &PQfinish);
    PQclear(PQexec(reader.get(), "BEGIN; SELECT count(*) FROM ys"));
    db::Connection::setBusyTimeout(300ms);
    try {
        db::restoreServerClub(file, path());
        ADD_FAILURE() << "restored under a reader's lock";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.operation(), "还原数据库");
    }
    EXPECT_EQ(liveClub(), club);
    EXPECT_EQ(restoreSchemas(), "");

    PQclear(PQexec(reader.get(), "COMMIT"));
    EXPECT_EQ(db::restoreServerClub(file, path()), "replaced_20100527_090503");
    EXPECT_EQ(value("SELECT string_agg(provincename, ',') FROM province"), "备份前");
    EXPECT_EQ(value("SELECT string_agg(provincename, ',' ORDER BY provinceid) FROM "
                    "replaced_20100527_090503.province"),
              "备份前,备份后");
    // What was replaced is dropped as the README says; the restored club's
    // triggers still refuse a number taken.
    value("DROP SCHEMA replaced_20100527_090503 CASCADE");
    value("INSERT INTO rkd (bh) VALUES ('R1')");
    std::unique_ptr<PGconn, decltype(&PQfinish)> desk(PQconnectdb(path().c_str()), &PQfinish);
    std::unique_ptr<PGresult, decltype(&PQclear)> taken(
        PQexec(desk.get(), "INSERT INTO rkd (bh) VALUES ('R1')"), &PQclear);
    const char* state = PQresultErrorField(taken.get(), PG_DIAG_SQLSTATE);
    EXPECT_STREQ(state ? state : "", "23T01");
    EXPECT_EQ(value("SELECT count(*) FROM rkd"), "1");
    EXPECT_EQ(restoreSchemas(), "");
}

} // namespace
} // namespace tavik::test
