// Backup and restore: a restore never destroys the live data, and the files
// the library creates are readable by their owner (or a sharing group) only.

#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FileConnection.h"
#include "db/file/FileIdentity.h"
#include "db/file/NewFiles.h"
#include "facade/eTavecDBCall.h"
#include "support/Desks.h"
#include "support/FullDisk.h"
#include "support/Killing.h"
#include "support/OtherUser.h"
#include "support/TestDatabase.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace tavik {
namespace {

namespace fs = std::filesystem;

class RestoreTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        exec("INSERT INTO province (provincename) VALUES ('备份前')");
        fs::create_directory(folder() / "backups");
    }
    fs::path folder() const { return fs::path(path()).parent_path(); }
    std::string backupPath() const { return (folder() / "backups" / "tavik.db").string(); }

    static unsigned modeOf(const std::string& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }
    std::vector<std::string> keptCopies() const {
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().filename().string().starts_with("tavik.db.before-restore-"))
                copies.push_back(entry.path().string());
        std::sort(copies.begin(), copies.end());
        return copies;
    }
    // The files beside the database but it, its kept copies and the backups'
    // folder: what a restore or backup made and left.
    std::vector<std::string> leftBeside() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (name != "tavik.db" && name != "tavik.db-checked" && name != "backups" &&
                !name.starts_with("tavik.db.before-restore-"))
                left.push_back(name);
        }
        std::sort(left.begin(), left.end());
        return left;
    }
    // A restore that must be refused: the reason, with the live data untouched.
    std::string refusedRestore(const std::string& file) {
        std::string reason;
        try {
            db::restoreDatabase(file, path());
            ADD_FAILURE() << "restored " << file;
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), db::LibraryError::BadBackup) << error.description();
            reason = error.description();
        }
        EXPECT_EQ(scalar("SELECT group_concat(provincename) FROM province"), "备份前");
        EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
        EXPECT_TRUE(keptCopies().empty()) << "no copy is made for a refused restore";
        return reason;
    }
};

TEST_F(RestoreTest, ARestoreKeepsADatedCopyOfTheDataItReplaces) {
    db::backupDatabase(path(), backupPath());
    exec("INSERT INTO province (provincename) VALUES ('备份后')");

    const std::string copy = db::restoreDatabase(backupPath(), path());
    EXPECT_EQ(copy, path() + ".before-restore-20100527-090503");
    EXPECT_EQ(scalar("SELECT group_concat(provincename) FROM province"), "备份前");
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
    {
        db::FileConnection kept(copy);
        db::Command command(kept, "SELECT group_concat(provincename) FROM province");
        EXPECT_EQ(command.open().rawText(0), "备份前,备份后") << "the replaced data is kept";
    }
    // A second restore within the same second keeps the first copy too.
    EXPECT_EQ(db::restoreDatabase(backupPath(), path()), copy + "-2");
    EXPECT_EQ(keptCopies().size(), 2u);
}

// Every table's high-water mark after a restore is the larger of the live
// file's and the backup's: IDs the live file handed out after the backup
// was made go to no new row, nor do those of a backup newer than the live
// file (its rows removed there since, or never added).
TEST_F(RestoreTest, ARestoreHandsOutNoIdThatTheLiveFileOrTheBackupHandedOut) {
    exec("INSERT INTO city (cityname, ProvinceID) VALUES ('杭州', 1), ('宁波', 1); DELETE FROM city WHERE "
         "CityID = 2");
    db::backupDatabase(path(), backupPath());
    // After the backup: provinces 2 and 3 added (one removed again), and the
    // cities' mark lower than the backup's, as a file restored before kept it.
    exec("INSERT INTO province (provincename) VALUES ('备份后'), ('已删除'); DELETE FROM province WHERE "
         "ProvinceID = 3;"
         "INSERT INTO tx (qx) VALUES ('新提醒'); DELETE FROM city; UPDATE sqlite_sequence SET seq = 0 WHERE "
         "name = 'city'");
    db::restoreDatabase(backupPath(), path());
    EXPECT_EQ(scalar("SELECT group_concat(provincename) FROM province"), "备份前");
    exec("INSERT INTO province (provincename) VALUES ('还原后'); INSERT INTO city (cityname) VALUES ('温州');"
         "INSERT INTO tx (qx) VALUES ('还原后')");
    EXPECT_EQ(count("SELECT max(ProvinceID) FROM province"), 4) << "the live file's";
    EXPECT_EQ(count("SELECT max(CityID) FROM city"), 3) << "the backup's";
    EXPECT_EQ(count("SELECT max(txID) FROM tx"), 3) << "the live file's";
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
}

// A backup copies the file's identity; a restore keeps the live file's,
// whatever the backup held (another file's, none at all), so the desks
// serving the file carry on after it.
TEST_F(RestoreTest, ARestoreKeepsTheLiveFilesIdentityAndTheDesksServingItCarryOn) {
    const auto identityOf = [](const std::string& file) {
        return db::fileIdentityOf(db::FileConnection(file)).value_or("");
    };
    const std::string identity = identityOf(path());
    ASSERT_EQ(identity.size(), 32u);
    db::backupDatabase(path(), backupPath());
    EXPECT_EQ(identityOf(backupPath()), identity);

    const std::string otherFile = (folder() / "backups" / "other.db").string();
    db::FileConnection::createFile(otherFile, test::readTextFile(TAVIK_SCHEMA_FILE),
                                   test::readTextFile(TAVIK_SEED_FILE));
    const std::string older = (folder() / "backups" / "older.db").string();
    db::backupDatabase(path(), older);
    db::FileConnection(older).exec("DROP TABLE file_identity");
    for (const auto& [what, backup] :
         std::vector<std::pair<const char*, std::string>>{{"another file's", otherFile}, {"none", older}}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(eTavecDBCall().AddProvince("还原前"), 1) << "a desk serves the file";
        db::restoreDatabase(backup, path());
        EXPECT_EQ(identityOf(path()), identity);
        EXPECT_EQ(eTavecDBCall().AddProvince("还原后"), 1) << "and carries on";
    }
    EXPECT_TRUE(messages().empty());
}

// A damaged backup is refused, and the reason says what the check found,
// however SQLite hands its findings (a row of several lines included).
TEST_F(RestoreTest, ABackupWithADamagedPageIsRefused) {
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
         "INSERT INTO city (cityname, ProvinceID) SELECT '城市' || x, 1 FROM n");
    exec("DELETE FROM city WHERE CityID <= 1000"); // pages on the free list
    db::backupDatabase(path(), backupPath());
    const std::string whole = test::readTextFile(backupPath());
    std::int64_t pageSize = 0, pages = 0;
    {
        db::FileConnection backup(backupPath());
        pageSize = db::Command(backup, "PRAGMA page_size").open().integer(0);
        pages = db::Command(backup, "PRAGMA page_count").open().integer(0);
    }
    const struct {
        const char* what;
        std::int64_t at;
        std::string bytes;
        const char* found; // the reason's second line begins so
    } cases[] = {
        // The header of a page of city rows near the end of the file: no valid page type.
        {"a page", (pages - 2) * pageSize, std::string("\x01\xff\xff\xff\xff\xff\xff\xff", 8), "检查发现 "},
        // The free list's page count in the file's header.
        {"the free list", 36, std::string("\x00\x00\x00\x01", 4), "检查发现 1 处问题"},
    };
    exec("DELETE FROM city");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream(backupPath(), std::ios::binary | std::ios::trunc) << whole;
            std::fstream file(backupPath(), std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(c.at);
            file.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        }
        const std::string reason = refusedRestore(backupPath());
        EXPECT_TRUE(reason.starts_with(std::string("备份文件已损坏，未通过完整性检查。\n") + c.found))
            << reason;
    }
}

TEST_F(RestoreTest, OnlyAFileWithEveryTableAndColumnOfTheSchemaMayReplaceTheDatabase) {
    // The four names an older check looked for, with other columns.
    const std::string fourTables = (folder() / "backups" / "four.db").string();
    db::FileConnection::createFile(fourTables,
                                   "CREATE TABLE employee (x); CREATE TABLE tx (x); CREATE TABLE cus (x); "
                                   "CREATE TABLE ys (x);",
                                   "");
    EXPECT_TRUE(refusedRestore(fourTables).starts_with("备份文件缺少表 ")) << refusedRestore(fourTables);

    // A database of an older schema: one column fewer.
    db::backupDatabase(path(), backupPath());
    {
        db::FileConnection older(backupPath());
        older.exec("ALTER TABLE hyhd DROP COLUMN XXMS");
    }
    EXPECT_EQ(refusedRestore(backupPath()), "备份文件的表 hyhd 缺少列 xxms，不是本版本系统的数据库");

    const std::string text = (folder() / "backups" / "notes.txt").string();
    std::ofstream(text) << "not a database, though long enough to look like the start of one ......";
    EXPECT_TRUE(refusedRestore(text).starts_with("无法读取备份文件"));
    EXPECT_TRUE(refusedRestore((folder() / "backups" / "missing.db").string()).starts_with("不是一个文件"));
    EXPECT_TRUE(refusedRestore((folder() / "backups").string()).starts_with("不是一个文件"));
}

TEST_F(RestoreTest, FilesAreForTheirOwnerOnlyUnlessTheirFolderIsShared) {
    // The database made from the schema, its journal while a desk writes, a
    // backup and the copy a restore keeps.
    auto expectModes = [&](const std::string& database, const std::string& backup, unsigned mode) {
        EXPECT_EQ(modeOf(database), mode);
        {
            db::FileConnection desk(database);
            desk.exec("BEGIN IMMEDIATE; INSERT INTO province (provincename) VALUES ('x')");
            EXPECT_EQ(modeOf(database + "-journal"), mode);
            desk.exec("ROLLBACK");
        }
        db::backupDatabase(database, backup);
        EXPECT_EQ(modeOf(backup), mode);
        EXPECT_EQ(modeOf(db::restoreDatabase(backup, database)), mode);
    };
    expectModes(path(), backupPath(), 0600u);

    // A folder with its set-group-ID bit is one a group shares.
    const fs::path shared = folder() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 02770), 0);
    const std::string sharedDatabase = (shared / "tavik.db").string();
    db::FileConnection::createFile(sharedDatabase, test::readTextFile(TAVIK_SCHEMA_FILE), "");
    expectModes(sharedDatabase, (shared / "backup.db").string(), 0660u);

    // No file is created through a link planted under the new file's name.
    const std::string planted = (folder() / "planted.db").string();
    fs::create_symlink(folder() / "victim", planted);
    EXPECT_THROW(db::FileConnection::createFile(planted, "CREATE TABLE t (x);", ""), db::DbError);
    EXPECT_FALSE(fs::exists(folder() / "victim"));
}

// A folder another user set up for a group of theirs, set-group-ID, made the
// database, its backups and the copy a restore keeps 0660 there: members'
// names, ID numbers and phones went to that group. There they are their
// owner's alone; in a folder of a group of the owner's own, another user of
// that group reads them, as desks sharing one folder do.
TEST_F(RestoreTest, OnlyAGroupOfTheOwnersOwnSharesTheFiles) {
    struct Case {
        const char* folder;
        gid_t group;
        unsigned mode;
        int read; // what another user of `group` meets opening the file
    };
    for (const Case& shared :
         {Case{"theirs", test::OtherGroup, 0600u, EACCES}, Case{"ours", ::getegid(), 0660u, 0}}) {
        const fs::path at = folder() / shared.folder;
        fs::create_directory(at);
        if (shared.group == test::OtherGroup
                ? !test::giveToOtherGroup(at.string())
                : ::chown(at.c_str(), ::geteuid(), shared.group) != 0 || ::chmod(at.c_str(), 02770) != 0)
            GTEST_SKIP() << "giving a folder to another user takes root";
        const std::string database = (at / "tavik.db").string();
        const std::string backup = (at / "backup.db").string();
        db::FileConnection::createFile(database, test::readTextFile(TAVIK_SCHEMA_FILE), "");
        db::backupDatabase(database, backup);
        const std::string kept = db::restoreDatabase(backup, database);
        for (const std::string& file : {database, backup, kept}) {
            EXPECT_EQ(modeOf(file), shared.mode) << file;
            EXPECT_EQ(test::readAsOtherUser(shared.group, at.string(), fs::path(file).filename().string()),
                      shared.read)
                << file;
        }
    }
}

// The copy a restore keeps checked its name was free, then took it with a
// rename that replaced whatever had taken it meanwhile. It takes its name
// replacing nothing: the next free one.
TEST_F(RestoreTest, TheKeptCopyReplacesNoFileThatTookItsNameMeanwhile) {
    db::backupDatabase(path(), backupPath());
    const std::string dated = path() + ".before-restore-20100527-090503";
    int made = 0;
    db::steerNewFileNames([&] {
        if (made == 0)
            std::ofstream(dated) << "someone else's";
        return "steered" + std::to_string(++made);
    });
    const std::string copy = db::restoreDatabase(backupPath(), path());
    db::steerNewFileNames({});
    EXPECT_EQ(copy, dated + "-2");
    std::ifstream planted(dated);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(planted), {}) == "someone else's") << "replaced";
    EXPECT_EQ(leftBeside(), std::vector<std::string>{});
}

// The first database (tavik-createdb, the first start) checked its name was
// free, then is made under a scratch name: a file that took the name
// meanwhile (another desk's first start) is never replaced, and the new
// database is not left beside it.
TEST_F(RestoreTest, TheFirstDatabaseReplacesNoFileThatTookItsNameMeanwhile) {
    const std::string first = (folder() / "first.db").string();
    db::steerNewFileNames([&] {
        std::ofstream(first) << "someone else's";
        return std::string("steered");
    });
    try {
        db::FileConnection::createFile(first, test::readTextFile(TAVIK_SCHEMA_FILE),
                                       test::readTextFile(TAVIK_SEED_FILE));
        ADD_FAILURE() << "made a database where a file took the name";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.description(), "文件已存在：" + first);
    }
    db::steerNewFileNames({});
    EXPECT_TRUE(test::readTextFile(first) == "someone else's") << "replaced";
    EXPECT_EQ(leftBeside(), std::vector<std::string>{"first.db"});
}

// A restore refused for a full disk left its copy of the live data on that
// disk, another at each retry, and was named "备份数据库" though the clerk
// pressed 还原; one refused because another desk held the lock past the
// wait was named "执行语句". Each leaves nothing, and is named as the restore.
TEST_F(RestoreTest, ARestoreThatFailsLeavesNothingAndIsNamedTheRestore) {
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) "
         "INSERT INTO city (cityname, ProvinceID) SELECT '城市' || x, 1 FROM n");
    db::backupDatabase(path(), backupPath());
    exec("DELETE FROM city; VACUUM");
    const auto live = static_cast<rlim_t>(fs::file_size(path()));
    const auto backup = static_cast<rlim_t>(fs::file_size(backupPath()));
    ASSERT_LT(live + 8192, backup);
    const auto failedRestore = [&](const std::function<void()>& meanwhile) {
        std::string operation;
        try {
            meanwhile();
        } catch (const db::DbError& error) {
            operation = error.operation();
        }
        EXPECT_EQ(operation, "还原数据库");
        EXPECT_EQ(leftBeside(), std::vector<std::string>{});
        EXPECT_TRUE(keptCopies().empty());
        EXPECT_EQ(count("SELECT count(*) FROM city"), 0) << "the live data as it was";
    };
    // Room for no copy of the live data; room for that copy but not the
    // backup's content.
    for (const rlim_t room : {live / 2 + 100, live + 4096 + 100}) {
        SCOPED_TRACE(room);
        for (int attempt = 1; attempt <= 2; ++attempt)
            failedRestore([&] {
                const test::FileSizeLimit disk(room);
                db::restoreDatabase(backupPath(), path());
            });
    }
    SCOPED_TRACE("another desk holding the lock");
    db::Connection::setBusyTimeout(std::chrono::milliseconds(300));
    test::DeskBarrier holding(2);
    const pid_t desk = fork();
    if (desk == 0) {
        {
            db::FileConnection other(path());
            other.exec("BEGIN IMMEDIATE");
            holding.arriveAndWait(); // holds the lock
            holding.arriveAndWait(); // until the restore gave up
        }
        std::_Exit(0);
    }
    holding.arriveAndWait();
    failedRestore([&] { db::restoreDatabase(backupPath(), path()); });
    holding.arriveAndWait();
    waitpid(desk, nullptr, 0);
}

// A restore killed part-way left "<db>.part-…" and
// "<db>.before-restore-….part-…" files (a 64 MB club two full copies each
// time), and nothing ever removed them. The next opening, backup or restore
// removes the files whose maker is gone, journals included, and keeps one
// another desk is still writing.
TEST_F(RestoreTest, FilesLeftByADeskKilledWhileMakingThemGoAtTheNextOpeningBackupOrRestore) {
    db::backupDatabase(path(), backupPath());
    const std::vector<std::pair<const char*, std::function<void()>>> nextActions = {
        {"an opening",
         [&] {
             db::releaseThreadConnection();
             eTavecDBCall().ShowProvince();
         }},
        {"a backup", [&] { db::backupDatabase(path(), backupPath()); }},
        {"a restore", [&] { db::restoreDatabase(backupPath(), path()); }},
    };
    const auto killedAt = [](const std::function<void()>& work) {
        return test::killedBy(test::statusOf(test::startChild(work)), SIGKILL);
    };
    for (const auto& [next, act] : nextActions) {
        SCOPED_TRACE(next);
        // A restore killed as it makes its second file: the copy of the live
        // data is made, the backup's content about to be.
        ASSERT_TRUE(killedAt([&] {
            int made = 0;
            db::steerNewFileNames([&] {
                if (++made == 2)
                    std::raise(SIGKILL);
                return std::string("killedBefore");
            });
            db::restoreDatabase(backupPath(), path());
        }));
        // A desk killed while it wrote a scratch database: its journal is left too.
        ASSERT_TRUE(killedAt([&] {
            db::steerNewFileNames([] { return std::string("killedWrite1"); });
            const db::NewFile file = db::createFileBeside(path(), "备份数据库");
            db::FileConnection copy(file.path());
            copy.exec("BEGIN; CREATE TABLE t (x); INSERT INTO t VALUES (randomblob(100000))");
            std::raise(SIGKILL);
        }));
        ASSERT_EQ(leftBeside(),
                  (std::vector<std::string>{"tavik.db.part-killedBefore", "tavik.db.part-killedWrite1",
                                            "tavik.db.part-killedWrite1-journal"}));
        // Another desk writing a file beside the database meanwhile.
        test::DeskBarrier writing(2);
        const pid_t desk = fork();
        if (desk == 0) {
            {
                db::steerNewFileNames([] { return std::string("stillWriting"); });
                const db::NewFile file = db::createFileBeside(path(), "备份数据库");
                writing.arriveAndWait(); // made
                writing.arriveAndWait(); // until the next action is done
            }
            std::_Exit(0);
        }
        writing.arriveAndWait();
        act();
        EXPECT_EQ(leftBeside(), std::vector<std::string>{"tavik.db.part-stillWriting"});
        writing.arriveAndWait();
        waitpid(desk, nullptr, 0);
        EXPECT_EQ(leftBeside(), std::vector<std::string>{}) << "removed by its maker as it ends";
    }
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
}

// Desks committing while 数据恢复 runs lost the units committed between the
// copy of the live data and the restore's lock (3-11 of them): in neither
// the restored file nor the copy kept to undo it. Every unit a desk was
// answered as done is now in one of them.
TEST_F(RestoreTest, EveryUnitTheDesksCommittedIsInTheRestoredFileOrItsKeptCopy) {
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 40000) "
         "INSERT INTO city (cityname, ProvinceID) SELECT hex(randomblob(40)), 1 FROM n");
    db::backupDatabase(path(), backupPath());
    constexpr int Desks = 3, MaxUnits = 4000;
    struct Shared {
        std::atomic<bool> done[Desks][MaxUnits];
        std::atomic<int> units{0};
        std::atomic<bool> stop{false};
    };
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared{};
    const auto statuses = test::runDesks(Desks + 1, [&](int desk) {
        if (desk == Desks) { // the administrator, restoring while the desks work
            while (shared->units.load() < 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            db::restoreDatabase(backupPath(), path());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            shared->stop.store(true);
            return 0;
        }
        for (int unit = 0; unit < MaxUnits && !shared->stop.load(); ++unit) {
            try {
                db::UnitOfWork work;
                eTavecDBCall().AddProvince("desk" + std::to_string(desk) + "-" + std::to_string(unit));
                work.commit();
                shared->done[desk][unit].store(true);
                shared->units.fetch_add(1);
            } catch (const db::DbError&) {
                // not answered as done
            }
        }
        return 0;
    });
    EXPECT_EQ(statuses, std::vector<int>(Desks + 1, 0));
    const auto provincesOf = [](const std::string& file) {
        std::set<std::string> names;
        db::FileConnection connection(file, db::Connection::Mode::ReadOnly);
        db::Command read(connection, "SELECT provincename FROM province");
        for (auto rs = read.open(); !rs.eof(); rs.moveNext())
            names.insert(rs.rawText(0));
        EXPECT_EQ(db::Command(connection, "PRAGMA integrity_check").open().rawText(0), "ok") << file;
        return names;
    };
    ASSERT_EQ(keptCopies().size(), 1u);
    const auto restored = provincesOf(path());
    const auto kept = provincesOf(keptCopies()[0]);
    int before = 0, after = 0, lost = 0;
    for (int desk = 0; desk < Desks; ++desk)
        for (int unit = 0; unit < MaxUnits; ++unit) {
            if (!shared->done[desk][unit].load())
                continue;
            const std::string name = "desk" + std::to_string(desk) + "-" + std::to_string(unit);
            before += kept.contains(name) ? 1 : 0;
            after += restored.contains(name) ? 1 : 0;
            lost += kept.contains(name) || restored.contains(name) ? 0 : 1;
        }
    EXPECT_EQ(lost, 0) << before << " in the kept copy, " << after << " in the restored file";
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0) << "the desks carry on after the restore";
    EXPECT_EQ(leftBeside(), std::vector<std::string>{});
    munmap(memory, sizeof(Shared));
}

// The copy kept by a restore is first made while the desks work, and stands
// only when nothing wrote the file until the restore's lock: a unit that
// commits while it is made is in the copy (made again under the lock), whole.
TEST_F(RestoreTest, AUnitCommittedWhileTheRestoreCopiesTheLiveDataIsInTheKeptCopy) {
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 40000) "
         "INSERT INTO city (cityname, ProvinceID) SELECT hex(randomblob(40)), 1 FROM n");
    db::backupDatabase(path(), backupPath());
    exec("INSERT INTO province (provincename) VALUES ('备份后')");
    const auto keptHolds = [&](const char* province) {
        EXPECT_EQ(keptCopies().size(), 1u);
        db::FileConnection kept(keptCopies().at(0), db::Connection::Mode::ReadOnly);
        EXPECT_EQ(db::Command(kept, "PRAGMA integrity_check").open().rawText(0), "ok");
        db::Command read(kept, "SELECT count(*) FROM province WHERE provincename = ?");
        read.bind({std::string(province)});
        return read.open().integer(0) == 1;
    };
    // The file still a while, as after hours: the copy made first stands.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    db::restoreDatabase(backupPath(), path());
    EXPECT_TRUE(keptHolds("备份后"));
    // The restore stopped as it writes its copy, a unit committed meanwhile.
    // Seen late (a busy machine), the restore has its lock already: the unit
    // waits in vain, and it is tried again.
    db::Connection::setBusyTimeout(std::chrono::milliseconds(300));
    bool committed = false;
    for (int attempt = 0; attempt < 5 && !committed; ++attempt) {
        fs::remove(keptCopies().at(0));
        exec("INSERT INTO province (provincename) VALUES ('备份后')");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int status = test::whenSeen(
            [&] { db::restoreDatabase(backupPath(), path()); }, folder().string(),
            [](std::string_view name) { return name.starts_with("tavik.db.before-restore-"); }, IN_MODIFY,
            [&](pid_t restoring) {
                kill(restoring, SIGSTOP);
                try {
                    db::UnitOfWork work;
                    eTavecDBCall().AddProvince("复制时");
                    work.commit();
                    committed = true;
                } catch (const db::DbError&) {
                    db::releaseThreadConnection();
                }
                kill(restoring, SIGCONT);
            });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(committed);
    EXPECT_EQ(count("SELECT count(*) FROM province WHERE provincename = '复制时'"), 0) << "restored";
    EXPECT_TRUE(keptHolds("复制时"));
    EXPECT_TRUE(keptHolds("备份后"));
    EXPECT_EQ(leftBeside(), std::vector<std::string>{});
}

// A restore killed while it wrote the live file's pages (SQLite then rolls
// the file back) left a whole "before-restore-…" copy of a restore that
// never happened, kept through later openings and backups. The copy takes
// its name only once the content is replaced; a restore killed right after
// that leaves it under its scratch name, and the next opening, backup or
// restore names it. Killed before, it is removed.
TEST_F(RestoreTest, ARestoreKilledLeavesItsKeptCopyExactlyWhenItReplacedTheContent) {
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 40000) "
         "INSERT INTO city (cityname, ProvinceID) SELECT hex(randomblob(40)), 1 FROM n");
    db::backupDatabase(path(), backupPath());
    exec("INSERT INTO province (provincename) VALUES ('备份后')");
    const std::string dated = path() + ".before-restore-20100527-090503";
    const auto restore = [&] { db::restoreDatabase(backupPath(), path()); };
    const auto restored = [&] {
        return count("SELECT count(*) FROM province WHERE provincename = '备份后'") == 0;
    };
    const auto holdsReplacedData = [](const std::string& copy) {
        if (!fs::exists(copy))
            return false;
        db::FileConnection kept(copy, db::Connection::Mode::ReadOnly);
        return db::Command(kept, "SELECT count(*) FROM province WHERE provincename = '备份后'")
                   .open()
                   .integer(0) == 1;
    };
    enum class Killed { WritingTheLivePages, AfterReplacing };
    const auto killRestore = [&](Killed when) {
        if (when == Killed::AfterReplacing)
            return test::killedAtSystemCall(restore, SYS_renameat2); // as it names its copy
        // As SQLite writes the file's first pages; a kill that came after
        // the commit all the same is tried again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!test::killedWhen(
                    restore, folder().string(), [](std::string_view name) { return name == "tavik.db"; },
                    IN_MODIFY))
                return false;
            if (!restored())
                return true;
            for (const auto& copy : keptCopies())
                fs::remove(copy);
            exec("INSERT INTO province (provincename) VALUES ('备份后')");
        }
        return false;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> nextActions = {
        {"an opening",
         [&] {
             db::releaseThreadConnection();
             eTavecDBCall().ShowProvince();
         }},
        {"a backup", [&] { db::backupDatabase(path(), backupPath() + "2"); }},
        {"a restore", restore},
    };
    for (const Killed when : {Killed::WritingTheLivePages, Killed::AfterReplacing}) {
        for (const auto& [next, act] : nextActions) {
            const bool replaced = when == Killed::AfterReplacing;
            SCOPED_TRACE(std::string(next) + (replaced ? ", killed after replacing" : ", killed writing"));
            ASSERT_TRUE(killRestore(when));
            EXPECT_EQ(restored(), replaced);
            act();
            const bool restoredAgain = next == std::string("a restore");
            std::vector<std::string> expected;
            if (replaced || restoredAgain)
                expected.push_back(dated); // the killed restore's, or else the next one's
            if (replaced && restoredAgain)
                expected.push_back(dated + "-2");
            EXPECT_EQ(keptCopies(), expected);
            if (!expected.empty()) {
                EXPECT_TRUE(holdsReplacedData(dated)) << "the copy holds the data replaced";
            }
            EXPECT_EQ(leftBeside(), std::vector<std::string>{});
            EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
            // Back to the data before the restore, for the next case.
            for (const auto& copy : keptCopies())
                fs::remove(copy);
            if (restored())
                exec("INSERT INTO province (provincename) VALUES ('备份后')");
        }
    }
}

} // namespace
} // namespace tavik
