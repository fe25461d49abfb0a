// A club moved whole between a file and a server (tavik-copydb), and the
// server's backup while a desk works.

#include "db/ClubCopy.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"
#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"
#include "db/file/LastingIds.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavik::test {
namespace {

namespace fs = std::filesystem;
using Session = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Session session(const std::string& conninfo) {
    Session s(PQconnectdb(conninfo.c_str()), &PQfinish);
    if (PQstatus(s.get()) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(s.get()));
    return s;
}

std::string fileValue(const std::string& file, const std::string& sql) {
    db::FileConnection connection(file, db::Connection::Mode::ReadOnly);
    const auto statement = connection.prepare(sql, false, "test");
    return statement->step() == db::Statement::Step::Row ? statement->rawText(0) : "";
}

std::string serverValue(const std::string& conninfo, const std::string& sql) {
    const Session s = session(conninfo);
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(s.get(), sql.c_str()), &PQclear);
    EXPECT_TRUE(PQresultStatus(result.get()) == PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(s.get());
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

// Every value of every table of a club file, exactly: kind, bits and bytes.
std::string contentOf(const std::string& file) {
    db::FileConnection connection(file, db::Connection::Mode::ReadOnly);
    std::string dump;
    for (const auto& table : db::shippedSchemaTables()) {
        if (table.name == "file_identity")
            continue;
        dump += std::string(table.name) + "\n";
        const auto statement =
            connection.prepare("SELECT * FROM " + std::string(table.name) + " ORDER BY rowid", false, "test");
        while (statement->step() == db::Statement::Step::Row) {
            for (int i = 0; i < statement->columnCount(); ++i) {
                const db::Cell cell = statement->cell(i);
                switch (cell.kind) {
                case db::Cell::Kind::Null:
                    dump += "N|";
                    break;
                case db::Cell::Kind::Integer:
                    dump += "I" + std::to_string(cell.integer) + "|";
                    break;
                case db::Cell::Kind::Real:
                    dump += "R" + std::to_string(std::bit_cast<std::uint64_t>(cell.real)) + "|";
                    break;
                case db::Cell::Kind::Text:
                    dump += (cell.blob ? "B" : "T") + std::string(cell.text) + "|";
                    break;
                }
            }
            dump += "\n";
        }
    }
    return dump;
}

class ClubCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testFolderBase() / ("clubcopy-" + std::to_string(::getpid()) + "-" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::permissions(folder_, fs::perms::owner_all);
        server_ = makeTestDatabase();
    }
    void TearDown() override {
        dropTestDatabase(server_);
        fs::remove_all(folder_);
    }
    // A club file made as tavik-createdb makes one, then `sql` run on it.
    std::string clubFile(const std::string& name, const std::string& sql) {
        const std::string path = (folder_ / name).string();
        db::FileConnection::createFile(path, readTextFile(TAVIK_SCHEMA_FILE), readTextFile(TAVIK_SEED_FILE));
        db::FileConnection(path).exec(sql);
        return path;
    }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
    std::string server_;
};

// Values an older file may hold that the server's columns hold as they are:
// NULL and 1e62 and an amount past the fen in amount columns, text with the
// characters COPY escapes, IDs above a table's mark and a mark above its IDs.
constexpr const char* OddButHeld =
    "INSERT INTO ys (YSID, SumFee, FK, YF, Descri, DateOn) VALUES "
    " (1, NULL, 1e62, 100.005, 'tab\there' || char(10) || 'line \\ back', '2010-05-27 09:05:03'),"
    " (7, -0.1, 2.5e-300, 12, '会员卡', NULL), (900, 1, 9007199254740993, 0.3, '', '2010-05-27');"
    "UPDATE sqlite_sequence SET seq = 5 WHERE name = 'ys';"
    "INSERT INTO hy (hyID, HName, Price) VALUES (50, '年卡', 1800);"
    "DELETE FROM hy WHERE hyID = 50;"
    "INSERT INTO hy (hyID, HName, Price) VALUES (3, 'x', 1);";

TEST_F(ClubCopyTest, OddValuesComeBackByteForByteFromFileToServerToFile) {
    const std::string source = clubFile("source.db", OddButHeld);
    std::vector<db::TableCopied> copied;
    db::copyClub(source, server_, [&](const db::TableCopied& table) { copied.push_back(table); });
    ASSERT_EQ(copied.size(), db::shippedSchemaTables().size() - 1); // every table but the file's identity
    EXPECT_EQ(std::ranges::find(copied, std::string("ys"), &db::TableCopied::table)->rows, 3);
    // On the server the values read as on the file.
    EXPECT_EQ(serverValue(server_, "SELECT fk FROM ys WHERE ysid = 1"), "1e+62");
    EXPECT_EQ(serverValue(server_, "SELECT yf FROM ys WHERE ysid = 1"), "100.005");
    EXPECT_EQ(serverValue(server_, "SELECT descri FROM ys WHERE ysid = 1"), "tab\there\nline \\ back");

    const std::string back = at("back.db");
    db::copyClub(server_, back);
    EXPECT_EQ(contentOf(back), contentOf(source));
    db::FileConnection before(source), after(back);
    EXPECT_EQ(db::highWaterMarksOf(after), db::highWaterMarksOf(before));

    // No ID the file handed out is handed out again on the server: above
    // the highest ID where the mark lagged, above the mark where rows went.
    EXPECT_EQ(serverValue(server_, "INSERT INTO ys (descri) VALUES ('new') RETURNING ysid"), "901");
    EXPECT_EQ(serverValue(server_, "INSERT INTO hy (hname) VALUES ('new') RETURNING hyid"), "51");
}

// A copy into a file fills bare tables and then builds their indexes and
// triggers. A backup holds its tables and triggers only: the desk that opens
// it, or restores it into a club's file, builds the indexes. Each club file
// ends with every one of them, and they hold (a second document of the
// same number is refused by its trigger).
TEST_F(ClubCopyTest, AFileMadeByACopyOrABackupHasEveryIndexAndTriggerOfANewFile) {
    const std::string source = clubFile("source.db", OddButHeld);
    db::copyClub(source, server_);
    const std::string fromServer = at("from-server.db"), backup = at("backup.db"), opened = at("opened.db"),
                      fromFile = at("from-file.db"), restored = clubFile("restored.db", "");
    db::copyClub(server_, fromServer);
    db::backupClub(server_, backup);
    db::copyClub(source, fromFile);

    auto withoutIndexes = schemaObjectsOf(source);
    std::erase_if(withoutIndexes, [](const std::string& object) { return object.starts_with("index "); });
    EXPECT_EQ(schemaObjectsOf(backup), withoutIndexes);
    EXPECT_EQ(contentOf(backup), contentOf(source));

    fs::copy_file(backup, opened);
    db::threadConnection(opened);
    db::releaseThreadConnection();
    db::restoreClub(backup, restored);
    for (const auto& made : {fromServer, opened, restored, fromFile}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(schemaObjectsOf(made), schemaObjectsOf(source));
        EXPECT_EQ(contentOf(made), contentOf(source));
        db::FileConnection file(made);
        file.exec("INSERT INTO rkd (BH) VALUES ('RK1')");
        EXPECT_THROW(file.exec("INSERT INTO rkd (BH) VALUES ('RK1')"), db::DbError);
    }
}

// Values an older file may hold that the server's columns cannot hold as
// they are: text and bytes in amount columns, a blob, text that is not
// UTF-8 or holds a NUL, text in a whole-number column.
constexpr const char* OddAndKept =
    "INSERT INTO ys (YSID, SumFee, FK, YF, Descri, wldw, status) VALUES "
    " (20, '12.3元', '', X'312E303035', CAST(X'C3FF41' AS TEXT), X'E4BC9A', '未完成'),"
    " (21, '  ', X'35E58583', 7, 'a' || char(0) || 'b', 'C1', '未完成'),"
    " (22, 2.5, NULL, X'', '会员卡', NULL, '未完成');"
    "INSERT INTO city (CityID, cityname, ProvinceID) VALUES (4, '城', '第一省');";

// A record read with its row's ID, on either engine: each value's raw text,
// NULL as "N".
std::string recordOf(const std::string& database, const std::string& sql) {
    const auto connection = db::openConnection(database);
    db::Command command(*connection, sql);
    std::string out;
    for (auto rs = command.open(); !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.columnCount(); ++i)
            out += (rs.isNull(i) ? std::string("N") : rs.rawText(i)) + "|";
    return out;
}

TEST_F(ClubCopyTest, ValuesTheServerCannotHoldAreKeptAndComeBackByteForByte) {
    const std::string source = clubFile("source.db", std::string(OddButHeld) + OddAndKept);
    db::copyClub(source, server_);

    // The server's columns hold what the library reads of them: an amount
    // that cannot be read as NULL, one that can as its number, bytes that
    // are not UTF-8 as U+FFFD.
    EXPECT_EQ(serverValue(server_,
                          "SELECT coalesce(sumfee::text, 'N') || '|' || coalesce(fk::text, 'N') || '|' "
                          "|| yf || '|' || descri || '|' || wldw FROM ys WHERE ysid = 20"),
              "N|N|1.005|\xEF\xBF\xBD\xEF\xBF\xBD"
              "A|会");
    EXPECT_EQ(serverValue(server_, "SELECT descri FROM ys WHERE ysid = 21"), "a\xEF\xBF\xBD"
                                                                             "b");
    EXPECT_EQ(serverValue(server_, "SELECT count(*) FROM tavik_kept"), "10");

    // Read by the library as on the file: a record with its ID holds what
    // the file held; the sums read each amount by the one rule.
    for (const char* sql :
         {"SELECT YSID, SumFee, FK, YF, Descri, wldw FROM ys WHERE YSID >= 20 ORDER BY YSID",
          "SELECT cityname, ProvinceID, CityID FROM city WHERE CityID = 4",
          "SELECT exact_sum(SumFee), unread_lines(SumFee), unrounded_sum(YF), unread_lines(YF), "
          "exact_sum(SumFee, FK), unread_lines(SumFee, FK) FROM ys"})
        EXPECT_EQ(recordOf(server_, sql), recordOf(source, sql)) << sql;

    const std::string back = at("back.db");
    db::copyClub(server_, back);
    EXPECT_EQ(contentOf(back), contentOf(source));

    // A desk's write of such a column wins: its kept value goes, the other
    // values of the row stay kept.
    {
        const auto desk = db::openConnection(server_);
        db::Command(*desk, "UPDATE ys SET SumFee = 5, Employee = 'x' WHERE YSID = 20").execute();
        db::Command(*desk, "UPDATE ys SET Employee = 'y' WHERE YSID = 21").execute();
    }
    EXPECT_EQ(recordOf(server_, "SELECT YSID, SumFee, FK FROM ys WHERE YSID = 20"), "20|5.0||");
    db::FileConnection(source).exec("UPDATE ys SET SumFee = 5, Employee = 'x' WHERE YSID = 20;"
                                    "UPDATE ys SET Employee = 'y' WHERE YSID = 21");
    const std::string written = at("written.db");
    db::backupClub(server_, written);
    EXPECT_EQ(contentOf(written), contentOf(source));
}

TEST_F(ClubCopyTest, ValuesTheServerCannotHoldRefuseTheCopyNamingEachRow) {
    const std::string source = clubFile(
        "source.db", "INSERT INTO city (CityID, cityname, ProvinceID) VALUES (4, 'a', 2.5), (6, 'b', 3);"
                     "INSERT INTO login_failure (UserN, Failures, LastTry) VALUES "
                     " (CAST(X'C3FF41' AS TEXT), 1, 1), ('fine', 1, 1);");
    try {
        db::copyClub(source, server_);
        FAIL() << "copied";
    } catch (const db::DbError& error) {
        EXPECT_NE(error.details().find("city.ProvinceID：1 行（CityID 4），如 2.5"), std::string::npos)
            << error.details();
        EXPECT_NE(error.details().find("login_failure.UserN：1 行（UserN '\\xC3\\xFFA'），如 '\\xC3\\xFFA'"),
                  std::string::npos)
            << error.details();
    }
    // Nothing of it stays: the database is as empty as before, for another try.
    EXPECT_EQ(serverValue(server_, "SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()"),
              "0");
}

TEST_F(ClubCopyTest, ATargetThatIsNotEmptyIsRefusedAndLeftAlone) {
    const std::string source = clubFile("source.db", OddButHeld);
    db::copyClub(source, server_);
    try {
        db::copyClub(source, server_);
        ADD_FAILURE() << "copied";
    } catch (const db::DbError& error) {
        EXPECT_NE(error.description().find("不是空的"), std::string::npos) << error.description();
    }
    EXPECT_EQ(serverValue(server_, "SELECT count(*) FROM ys"), "3");

    const std::string taken = clubFile("taken.db", "DELETE FROM ys");
    const std::string content = contentOf(taken);
    EXPECT_THROW(db::copyClub(server_, taken), db::DbError);
    EXPECT_EQ(contentOf(taken), content);
}

// A backup made while another desk (a process of its own) commits units
// that each write two tables holds one state: both rows of every unit it
// holds, and the file opens as a club.
TEST_F(ClubCopyTest, ABackupWhileADeskWritesHoldsOneConsistentState) {
    db::copyClub(clubFile("source.db", ""), server_);
    auto* running = static_cast<std::atomic<int>*>(
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    new (running) std::atomic<int>(1);
    const pid_t desk = fork();
    if (desk == 0) {
        try {
            const Session s = session(server_);
            for (int unit = 0; running->load() != 0 && unit < 100000; ++unit) {
                const std::string sql = "BEGIN; INSERT INTO ys (descri, sumfee) VALUES ('pair', 1);"
                                        "INSERT INTO czjl (employee, je) VALUES ('pair', 1); COMMIT;";
                PQclear(PQexec(s.get(), sql.c_str()));
                if (unit == 50)
                    running->store(2); // under way
            }
        } catch (...) {
        }
        std::_Exit(0);
    }
    while (running->load() == 1)
        ::usleep(1000);
    const std::string backup = at("backup.db");
    db::backupClub(server_, backup);
    running->store(0);
    int status = 0;
    waitpid(desk, &status, 0);
    munmap(running, sizeof(std::atomic<int>));

    db::FileConnection file(backup, db::Connection::Mode::ReadOnly);
    (void)db::requireClubTables(file);
    const std::string lines = fileValue(backup, "SELECT count(*) FROM ys WHERE Descri = 'pair'");
    EXPECT_GE(std::stoi(lines), 50);
    EXPECT_EQ(fileValue(backup, "SELECT count(*) FROM czjl WHERE Employee = 'pair'"), lines);
    EXPECT_LT(std::stoi(lines), std::stoi(serverValue(server_, "SELECT count(*) FROM ys")));
}

// A backup whose server fails while the club's rows stream in (a session
// of the backup's ended by the server midway) stops every session and
// thread it runs and throws, leaving no backup and no file of its own in
// the folder.
TEST_F(ClubCopyTest, ABackupWhoseServerFailsMidwayLeavesNoFile) {
    db::copyClub(clubFile("source.db", ""), server_);
    {
        const Session s = session(server_);
        PQclear(PQexec(s.get(), "INSERT INTO ys (descri, sumfee) SELECT 'line ' || g, g "
                                "FROM generate_series(1, 300000) g"));
        PQclear(PQexec(s.get(), "INSERT INTO czjl (employee, je) SELECT 'desk', g "
                                "FROM generate_series(1, 300000) g"));
    }
    std::atomic<bool> ended = false, backingUp = true;
    std::thread server([&] {
        const Session s = session(server_);
        while (backingUp && !ended) {
            std::unique_ptr<PGresult, decltype(&PQclear)> result(
                PQexec(s.get(),
                       "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                       "current_database() AND pid <> pg_backend_pid() AND query LIKE 'COPY (SELECT%'"),
                &PQclear);
            ended = PQntuples(result.get()) > 0;
        }
    });
    const std::string backup = at("backup.db");
    EXPECT_THROW(db::backupClub(server_, backup), db::DbError);
    backingUp = false;
    server.join();
    ASSERT_TRUE(ended) << "the backup ended before a session of it was ended";
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_FALSE(entry.path().filename().string().starts_with("backup.db")) << entry.path();
}

// Runs a program of the server's (pg_dump, pg_restore) without a shell;
// whether it ended well.
bool runServerTool(const std::vector<std::string>& arguments) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A club dumped by pg_dump and put into an empty database by pg_restore is
// one the desks serve: its rows read, and its next ID is past every ID the
// club handed out.
TEST_F(ClubCopyTest, ADumpAndRestoreOfAClubIsServed) {
    db::copyClub(clubFile("source.db", OddButHeld), server_);
    const std::string dump = at("club.dump");
    const std::string bin = "/usr/lib/postgresql/15/bin/";
    ASSERT_TRUE(runServerTool({bin + "pg_dump", "--format=custom", "--file=" + dump, "--dbname=" + server_}));
    const std::string restored = makeTestDatabase();
    ASSERT_TRUE(
        runServerTool({bin + "pg_restore", "--no-owner", "--exit-on-error", "--dbname=" + restored, dump}));
    {
        const auto desk = db::openConnection(restored);
        db::Command read(*desk, "SELECT count(*) FROM ys WHERE Descri = ?", "查询");
        read.bind({std::string("会员卡")});
        EXPECT_EQ(read.open().integer(0), 1);
        db::Command add(*desk, "INSERT INTO ys (SumFee, status) VALUES (1, '未完成')", "新增");
        add.execute();
        EXPECT_GT(desk->lastInsertId(), 900);
    }
    dropTestDatabase(restored);
}

} // namespace
} // namespace tavik::test
