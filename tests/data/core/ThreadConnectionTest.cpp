// One kept connection per thread: shared by the thread's facade objects and
// units of work, yet a missing, damaged, replaced or restored file is seen
// exactly as a fresh connection would see it.

#include "db/ThreadConnection.h"
#include "db/CallerQuery.h"
#include "db/Command.h"
#include "db/DatabaseLocation.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/UnitOfWork.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FileConnection.h"
#include "db/file/LaterIndexes.h"
#include "facade/eTavecDBCall.h"
#include "support/Desks.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace tavik {
namespace {

namespace fs = std::filesystem;

class ThreadConnectionTest : public test::TestDatabase {
protected:
    // A file put in place by the test is in doubt until it has stood still:
    // short waits here.
    void SetUp() override {
        using namespace std::chrono_literals;
        TestDatabase::SetUp();
        db::setCopyWait({.still = 20ms, .settled = 100ms, .patience = 2s});
    }
    // The provinces as a facade object of this thread reads them, or "-"
    // when it could not connect.
    static std::string provinces() {
        eTavecDBCall dbc;
        const auto found = dbc.ShowProvince();
        if (!found)
            return "-";
        std::string names;
        for (const auto& p : *found)
            names += (names.empty() ? "" : ",") + p.ProvinceName.str();
        return names;
    }
    // A second database file with its identity and one province, beside the test's.
    std::string otherDatabase(const std::string& name, const std::string& province) {
        const std::string other = (fs::path(path()).parent_path() / name).string();
        db::FileConnection::createFile(other, test::readTextFile(TAVIK_SCHEMA_FILE),
                                       "INSERT INTO file_identity DEFAULT VALUES; INSERT INTO province "
                                       "(provincename) VALUES ('" +
                                           province + "');");
        return other;
    }
    // `from`'s bytes written over `to` in place (the same inode), as cp does.
    static void copyInPlace(const std::string& from, const std::string& to) {
        std::ofstream(to, std::ios::binary) << test::readTextFile(from);
    }
    // The header's bytes SQLite compares to tell whether another connection
    // wrote the file: its change counter, page count and free-list.
    static std::string comparedHeader(const std::string& file) {
        return test::readTextFile(file).substr(24, 16);
    }
    // Some time after the last write, as a person copying a file would be.
    static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
};

TEST_F(ThreadConnectionTest, ObjectsAndUnitsOfAThreadShareOneConnection) {
    const auto first = db::threadConnection(path());
    {
        db::UnitOfWork work;
        EXPECT_EQ(work.connection(), first);
        eTavecDBCall().AddProvince("浙江");
        work.commit();
    }
    EXPECT_EQ(db::threadConnection(path()), first);
    EXPECT_EQ(provinces(), "浙江");

    // Another thread has a connection of its own.
    std::shared_ptr<db::Connection> elsewhere;
    std::thread([&] { elsewhere = db::threadConnection(path()); }).join();
    EXPECT_NE(elsewhere, first);

    // Another file ($TAVIK_DB changed) gets a connection of its own.
    setenv("TAVIK_DB", otherDatabase("other.db", "江苏").c_str(), 1);
    EXPECT_EQ(provinces(), "江苏");
    EXPECT_TRUE(messages().empty());
}

// A file made before an index was added to the schema gets it when first
// opened; a file that cannot take it now still opens.
TEST_F(ThreadConnectionTest, AnOlderFileGetsTheLaterIndexesWhenOpened) {
    const std::string indexes = "SELECT count(*) FROM sqlite_master WHERE name = 'ys_open'";
    ASSERT_FALSE(db::laterTables().empty());
    EXPECT_EQ(scalar(indexes), "1") << "a new file has it";
    exec("DROP INDEX ys_open");
    db::releaseThreadConnection();
    EXPECT_EQ(provinces(), "");
    EXPECT_EQ(scalar(indexes), "1");

    // A file another desk is writing to cannot take it now (nor could one
    // this user may only read): it opens all the same, without the index.
    exec("DROP INDEX ys_open");
    db::releaseThreadConnection();
    {
        db::FileConnection otherDesk(path());
        otherDesk.exec("BEGIN IMMEDIATE");
        EXPECT_EQ(provinces(), "");
        otherDesk.exec("ROLLBACK");
    }
    EXPECT_EQ(scalar(indexes), "0");
    EXPECT_TRUE(messages().empty());
}

// An older file gets the unique keys too; one whose rows already break a key
// keeps working without that index and gains it once the rows are mended.
TEST_F(ThreadConnectionTest, AnOlderFileGetsTheUniqueKeysItsRowsAllow) {
    const std::string keys =
        "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE name IN "
        "('cus_card_unique', 'jf_card_unique', 'employee_login_unique', 'hyhd_number') "
        "ORDER BY name)";
    const std::string all = "cus_card_unique,employee_login_unique,hyhd_number,jf_card_unique";
    EXPECT_EQ(scalar(keys), all) << "a new file has them";
    exec("DROP INDEX cus_card_unique; DROP INDEX jf_card_unique; DROP INDEX employee_login_unique; "
         "DROP INDEX hyhd_number; INSERT INTO cus (CustomerNumber) VALUES ('A01'), ('a01 ')");
    db::releaseThreadConnection();
    EXPECT_EQ(provinces(), "");
    EXPECT_EQ(scalar(keys), "employee_login_unique,hyhd_number,jf_card_unique");

    exec("DELETE FROM cus WHERE CustomerNumber = 'a01 '");
    db::releaseThreadConnection();
    EXPECT_EQ(provinces(), "");
    EXPECT_EQ(scalar(keys), all);
}

TEST_F(ThreadConnectionTest, AFileRemovedFailsOncePerObjectAndOneThatAppearsLaterIsPickedUp) {
    EXPECT_EQ(provinces(), "");
    fs::rename(path(), path() + ".away");
    EXPECT_EQ(provinces(), "-");
    EXPECT_EQ(provinces(), "-");
    ASSERT_EQ(messages().size(), 4u) << "the two boxes, for each object";
    EXPECT_TRUE(messages()[2].starts_with("连接远程数据库出错\r错误代号： "));
    EXPECT_EQ(messages()[3], "数据库连接不成功");
    EXPECT_EQ(eTavecDBCall().AddProvince("x"), 0);
    EXPECT_THROW(db::UnitOfWork{}, db::DbError);
    EXPECT_FALSE(fs::exists(path())) << "nothing creates the file";

    fs::rename(path() + ".away", path());
    messages().clear();
    EXPECT_EQ(provinces(), "");
    EXPECT_TRUE(messages().empty());
}

TEST_F(ThreadConnectionTest, AFileReplacedOrRestoredIsReadAsItNowIs) {
    exec("INSERT INTO province (provincename) VALUES ('原有')");
    EXPECT_EQ(provinces(), "原有");

    // A copy of the club's file, changed, renamed over it.
    const std::string replacement = (fs::path(path()).parent_path() / "replacement.db").string();
    fs::copy_file(path(), replacement);
    db::FileConnection(replacement).exec("UPDATE province SET provincename = '替换'");
    fs::rename(replacement, path());
    EXPECT_EQ(provinces(), "替换");

    // Restored in place by the backup window.
    const std::string backup = (fs::path(path()).parent_path() / "backup.db").string();
    db::backupDatabase(path(), backup);
    EXPECT_EQ(eTavecDBCall().AddProvince("备份后"), 1);
    EXPECT_EQ(provinces(), "备份后,替换"); // by name
    db::restoreDatabase(backup, path());
    EXPECT_EQ(provinces(), "替换");
    EXPECT_EQ(eTavecDBCall().AddProvince("还原后"), 1);
    EXPECT_EQ(scalar("SELECT group_concat(provincename) FROM province"), "替换,还原后");
    EXPECT_TRUE(messages().empty());
}

// Damaged whole, or its first page overwritten with the file's size kept,
// after the kept connection served it and nothing wrote to it for a while.
TEST_F(ThreadConnectionTest, AFileDamagedInPlaceFailsAsAFreshConnectionWould) {
    const auto overwriteWholeFile = [](const std::string& file) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "this text overwrote the database file, which is no database any more";
    };
    const auto overwriteFirstPage = [](const std::string& file) {
        std::fstream(file, std::ios::binary | std::ios::in | std::ios::out) << std::string(4096, 'x');
    };
    int made = 0;
    for (const auto& damage : {std::function<void(const std::string&)>(overwriteWholeFile),
                               std::function<void(const std::string&)>(overwriteFirstPage)}) {
        const std::string file = otherDatabase("damaged" + std::to_string(++made) + ".db", "甲");
        setenv("TAVIK_DB", file.c_str(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(provinces(), "甲");
        EXPECT_EQ(provinces(), "甲");
        messages().clear();
        std::string freshFailure;
        damage(file);
        try {
            db::FileConnection fresh(file);
        } catch (const db::DbError& error) {
            freshFailure = connectionFailureMessage(error.number(), error.description());
        }
        ASSERT_FALSE(freshFailure.empty());
        EXPECT_EQ(provinces(), "-");
        ASSERT_EQ(messages().size(), 2u);
        EXPECT_EQ(messages()[0], freshFailure);
    }
}

// Two clubs' files of the same history differ in their rows and identity
// alone: SQLite, finding the header it compares unchanged, would go on
// reading (and writing) the first club's pages it kept.
TEST_F(ThreadConnectionTest, AnotherClubsFileWithTheSameHeaderCopiedInPlaceIsRefused) {
    const std::string served = otherDatabase("served.db", "甲");
    const std::string another = otherDatabase("another.db", "乙");
    // Each opened by a desk once (which gathers their statistics).
    setenv("TAVIK_DB", another.c_str(), 1);
    EXPECT_EQ(provinces(), "乙");
    db::releaseThreadConnection();
    setenv("TAVIK_DB", served.c_str(), 1);
    EXPECT_EQ(provinces(), "甲");
    ASSERT_EQ(comparedHeader(served), comparedHeader(another));
    pause();
    copyInPlace(another, served);
    EXPECT_EQ(provinces(), "-");
    EXPECT_EQ(eTavecDBCall().AddProvince("丙"), 0);
    ASSERT_EQ(messages().size(), 4u);
    EXPECT_EQ(messages()[0],
              connectionFailureMessage(db::LibraryError::DatabaseReplaced,
                                       db::describeFileFault(db::FileFault::Replaced, served)));
    EXPECT_EQ(test::readTextFile(served), test::readTextFile(another)) << "nothing was written into it";
}

// A file caught while it is being copied in may read no identity (a file
// cut short SQLite itself calls damaged): that cannot tell which file it
// is. The action is refused, and the desk serves its file again once the
// copy is whole -- at its kept connection and at a fresh opening alike.
TEST_F(ThreadConnectionTest, AFileReadWithoutItsIdentityRefusesTheActionAndMarksNothing) {
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 20ms, .settled = 100ms, .patience = 5s});
    const std::string served = otherDatabase("served.db", "甲");
    const std::string club = served + ".copy";
    fs::copy_file(served, club);
    const std::string noIdentity = otherDatabase("no-identity.db", "甲");
    db::FileConnection(noIdentity).exec("DELETE FROM file_identity");
    const std::string inDoubt = connectionFailureMessage(
        db::LibraryError::DatabaseInDoubt, db::describeFileFault(db::FileFault::InDoubt, served));
    setenv("TAVIK_DB", served.c_str(), 1);
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "the kept connection" : "a fresh opening");
        messages().clear();
        EXPECT_EQ(provinces(), "甲");
        pause();
        copyInPlace(noIdentity, served);
        std::string found;
        if (kept)
            found = provinces();
        else // a thread without a connection yet: a fresh opening
            std::thread([&found] { found = provinces(); }).join();
        EXPECT_EQ(found, "-");
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages()[0], inDoubt);
        copyInPlace(club, served);
        EXPECT_EQ(provinces(), "甲") << "the desk's own file serves on";
    }
}

// A copy caught half done may have SQLite read a schema lacking a table
// after the kept connection passed its check: the file's own sentence, not
// the engine's "no such table", and the next action opens it afresh.
TEST_F(ThreadConnectionTest, AStatementMeetingATableTheFileLacksSaysSoInTheFilesSentence) {
    const std::string served = otherDatabase("served.db", "甲");
    const std::string club = served + ".copy";
    fs::copy_file(served, club);
    const std::string lacking = otherDatabase("lacking.db", "甲");
    db::FileConnection(lacking).exec("DROP TABLE province");
    setenv("TAVIK_DB", served.c_str(), 1);
    EXPECT_EQ(provinces(), "甲");
    const std::string sentence = db::describeFileFault(db::FileFault::NotClubDatabase, served);
    {
        eTavecDBCall checked; // the file passed the check a moment ago
        copyInPlace(lacking, served);
        try {
            checked.ShowProvince();
            ADD_FAILURE() << "read a table the file lacks";
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), db::LibraryError::NotClubDatabase);
            EXPECT_EQ(error.description(), sentence);
        }
    }
    EXPECT_EQ(provinces(), "-");
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[0], connectionFailureMessage(db::LibraryError::NotClubDatabase, sentence));
    copyInPlace(club, served);
    EXPECT_EQ(provinces(), "甲");
}

// A write outside a unit of work (one statement of a facade object) lands
// in a copy put in place just after its object's check, with the header
// SQLite knew: SQLite writes from the pages it kept. The stamp that write
// leaves is not taken for the desk's own, so the desk then reads the file
// as it is, not the pages it kept.
TEST_F(ThreadConnectionTest, AWriteRightAfterACopyDoesNotTakeTheCopyForItsOwnWrite) {
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 20ms, .settled = 100ms, .patience = 5s});
    const std::string served = otherDatabase("served.db", "甲");
    const std::string copy = served + ".copy";
    fs::copy_file(served, copy);
    db::FileConnection(served).exec("UPDATE province SET provincename = '乙'");
    db::FileConnection(copy).exec("UPDATE province SET provincename = '丙'");
    setenv("TAVIK_DB", served.c_str(), 1);
    EXPECT_EQ(provinces(), "乙");
    pause();
    {
        eTavecDBCall writer;
        ASSERT_EQ(comparedHeader(served), comparedHeader(copy));
        copyInPlace(copy, served);
        EXPECT_EQ(writer.AddCity("杭州", 1), 1);
    }
    EXPECT_EQ(provinces(), "丙");
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
}

// A window's facade object and the record set of its query, kept across a
// copy put in place with the header SQLite knew (another desk's commits may
// bring it back): the object's next write goes into the file as it is, not
// from the pages its connection kept, and each write of the record set (a
// change, a row added, a row deleted) is refused, since its rows are of the
// content replaced.
TEST_F(ThreadConnectionTest, AnObjectAndARecordSetKeptAcrossACopyWriteNothingFromTheContentReplaced) {
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 20ms, .settled = 100ms, .patience = 5s});
    const std::string served = otherDatabase("served.db", "甲");
    db::FileConnection(served).exec("INSERT INTO employee (UserN) VALUES ('admin')");
    setenv("TAVIK_DB", served.c_str(), 1);
    EXPECT_EQ(provinces(), "甲"); // opened by the desk once (which gathers its statistics)
    const std::string copy = served + ".copy";
    fs::copy_file(served, copy);
    db::FileConnection(served).exec(
        "BEGIN; UPDATE province SET provincename = '乙'; UPDATE employee SET PMiaoShu = '本店'; COMMIT");
    db::FileConnection(copy).exec(
        "BEGIN; UPDATE province SET provincename = '丙'; UPDATE employee SET PMiaoShu = '复本'; COMMIT");
    eTavecDBCall window;
    ASSERT_EQ(window.ShowProvince()->size(), 1u);
    window.ExecuteSql("SELECT EmployeeID, PMiaoShu FROM employee");
    auto& rs = window.SqlResultRs();
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.field("PMiaoShu"), "本店");
    pause(); // as a person uses a window
    ASSERT_EQ(comparedHeader(served), comparedHeader(copy));
    copyInPlace(copy, served);
    EXPECT_EQ(window.AddProvince("丁"), 1);
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"a change",
         [&] {
             rs.moveFirst();
             rs.setField("PMiaoShu", "改");
             rs.update();
         }},
        {"a row added",
         [&] {
             rs.addNew();
             rs.setField("PMiaoShu", "新");
             rs.update();
         }},
        {"a row deleted",
         [&] {
             rs.moveFirst();
             rs.deleteCurrent();
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        try {
            write();
            ADD_FAILURE() << "wrote rows read from the content replaced";
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), db::LibraryError::DatabaseInDoubt);
            EXPECT_EQ(error.description(), db::describeFileFault(db::FileFault::InDoubt, served));
        }
        EXPECT_EQ(scalarIn(served, "SELECT group_concat(PMiaoShu) FROM employee"), "复本");
    }
    EXPECT_EQ(scalarIn(served, "SELECT group_concat(provincename) FROM province"), "丙,丁");
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
}

// A file renamed over the one a connection has open: SQLite refuses the
// write as it would a file it may not write, but no permission is wrong.
TEST_F(ThreadConnectionTest, AWriteToAFileRenamedOverSaysItWasMovedAndTheNextOpensTheNewFile) {
    EXPECT_EQ(provinces(), "");
    {
        eTavecDBCall connected;
        fs::copy_file(path(), path() + ".new");
        fs::rename(path() + ".new", path());
        try {
            connected.AddProvince("旧");
            ADD_FAILURE() << "wrote into the file moved away";
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), SQLITE_READONLY_DBMOVED);
            EXPECT_TRUE(error.description().starts_with("数据库文件已被移动或替换")) << error.description();
        }
    }
    EXPECT_EQ(eTavecDBCall().AddProvince("新"), 1);
    EXPECT_EQ(provinces(), "新");
}

TEST_F(ThreadConnectionTest, ATransactionNoUnitOwnsIsEndedBeforeTheConnectionServesAgain) {
    db::threadConnection(path())->exec(
        "BEGIN IMMEDIATE; INSERT INTO province (provincename) VALUES ('悬空')");
    EXPECT_EQ(provinces(), "");
    EXPECT_FALSE(db::threadConnection(path())->inTransaction());
    db::UnitOfWork work; // can begin: nothing holds the write lock
    eTavecDBCall().AddProvince("新");
    work.commit();
    EXPECT_EQ(scalar("SELECT group_concat(provincename) FROM province"), "新");
}

TEST_F(ThreadConnectionTest, KeptStatementsServeReadersInsideReadersButNeverCallerQueries) {
    const auto connection = db::threadConnection(path());
    exec("INSERT INTO province (provincename) VALUES ('甲'), ('乙')");
    constexpr const char* Names = "SELECT provincename FROM province ORDER BY ProvinceID";
    auto outer = db::Command::cached(*connection, Names);
    std::string seen;
    for (auto rs = outer.open(); !rs.eof(); rs.moveNext()) {
        auto inner = db::Command::cached(*connection, Names); // the same text while the first runs
        for (auto in = inner.open(); !in.eof(); in.moveNext())
            seen += rs.text(0) + in.text(0) + " ";
    }
    EXPECT_EQ(seen, "甲甲 甲乙 乙甲 乙乙 ");

    db::CallerQuery query(*connection, {"province"}, "查询");
    EXPECT_THROW(db::Command::cached(*connection, Names), std::logic_error);
    auto callers = query.prepare("SELECT count(*) FROM province", {});
    EXPECT_EQ(callers.open().integer(0), 2);
}

TEST_F(ThreadConnectionTest, ADeskForkedFromAProcessWithAConnectionOpensItsOwn) {
    EXPECT_EQ(provinces(), "");
    const db::Connection* parents = db::threadConnection(db::databasePath()).get();
    const auto statuses = test::runDesks(2, [parents](int desk) {
        if (db::threadConnection(db::databasePath()).get() == parents)
            return 3; // the parent's connection, whose locks are the parent's
        db::UnitOfWork work;
        eTavecDBCall().AddProvince("desk" + std::to_string(desk));
        work.commit();
        return 0;
    });
    EXPECT_EQ(statuses, std::vector<int>(2, 0));
    EXPECT_EQ(count("SELECT count(*) FROM province"), 2);
    EXPECT_EQ(eTavecDBCall().AddProvince("parent"), 1) << "the parent's connection still works";
}

} // namespace
} // namespace tavik
