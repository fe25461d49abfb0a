// Backup and restore: a restore never destroys the live data, and the files
// the library creates are readable by their owner (or a sharing group) only.

#include "db/Command.h"
#include "db/Connection.h"
#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/FileIdentity.h"
#include "db/NewFiles.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/Desks.h"
#include "support/FullDisk.h"
#include "support/OtherUser.h"
#include "support/TestDatabase.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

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
        return copies;
    }
    // The files beside the database but it, its kept copies and the backups'
    // folder: what a restore or backup made and left.
    std::vector<std::string> leftBeside() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (name != "tavik.db" && name != "backups" && !name.starts_with("tavik.db.before-restore-"))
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
        db::Connection kept(copy);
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
        return db::fileIdentityOf(db::Connection(file)).value_or("");
    };
    const std::string identity = identityOf(path());
    ASSERT_EQ(identity.size(), 32u);
    db::backupDatabase(path(), backupPath());
    EXPECT_EQ(identityOf(backupPath()), identity);

    const std::string otherFile = (folder() / "backups" / "other.db").string();
    db::Connection::createFile(otherFile, test::readTextFile(TAVIK_SCHEMA_FILE),
                               test::readTextFile(TAVIK_SEED_FILE));
    const std::string older = (folder() / "backups" / "older.db").string();
    db::backupDatabase(path(), older);
    db::Connection(older).exec("DROP TABLE file_identity");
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

TEST_F(RestoreTest, ABackupWithADamagedPageIsRefused) {
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
         "INSERT INTO city (cityname, ProvinceID) SELECT '城市' || x, 1 FROM n");
    db::backupDatabase(path(), backupPath());
    std::int64_t pageSize = 0, pages = 0;
    {
        db::Connection backup(backupPath());
        pageSize = db::Command(backup, "PRAGMA page_size").open().integer(0);
        pages = db::Command(backup, "PRAGMA page_count").open().integer(0);
    }
    // The header of a page of city rows near the end of the file: no valid page type.
    {
        std::fstream file(backupPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((pages - 2) * pageSize);
        file.write("\x01\xff\xff\xff\xff\xff\xff\xff", 8);
    }
    exec("DELETE FROM city");
    const std::string reason = refusedRestore(backupPath());
    EXPECT_TRUE(reason.starts_with("备份文件已损坏，未通过完整性检查")) << reason;
}

TEST_F(RestoreTest, OnlyAFileWithEveryTableAndColumnOfTheSchemaMayReplaceTheDatabase) {
    // The four names an older check looked for, with other columns.
    const std::string fourTables = (folder() / "backups" / "four.db").string();
    db::Connection::createFile(fourTables,
                               "CREATE TABLE employee (x); CREATE TABLE tx (x); CREATE TABLE cus (x); "
                               "CREATE TABLE ys (x);",
                               "");
    EXPECT_TRUE(refusedRestore(fourTables).starts_with("备份文件缺少表 ")) << refusedRestore(fourTables);

    // A database of an older schema: one column fewer.
    db::backupDatabase(path(), backupPath());
    {
        db::Connection older(backupPath());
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
            db::Connection desk(database);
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
    db::Connection::createFile(sharedDatabase, test::readTextFile(TAVIK_SCHEMA_FILE), "");
    expectModes(sharedDatabase, (shared / "backup.db").string(), 0660u);

    // No file is created through a link planted under the new file's name.
    const std::string planted = (folder() / "planted.db").string();
    fs::create_symlink(folder() / "victim", planted);
    EXPECT_THROW(db::Connection::createFile(planted, "CREATE TABLE t (x);", ""), db::DbError);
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
        db::Connection::createFile(database, test::readTextFile(TAVIK_SCHEMA_FILE), "");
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

// A restore refused for a full disk left its copy of the live data on that
// disk, another at each retry, and was named "备份数据库" though the clerk
// pressed 还原. It leaves nothing, and is named as the restore.
TEST_F(RestoreTest, ARestoreRefusedForAFullDiskLeavesNothingAndIsNamedTheRestore) {
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) "
         "INSERT INTO city (cityname, ProvinceID) SELECT '城市' || x, 1 FROM n");
    db::backupDatabase(path(), backupPath());
    exec("DELETE FROM city; VACUUM");
    const auto live = static_cast<rlim_t>(fs::file_size(path()));
    const auto backup = static_cast<rlim_t>(fs::file_size(backupPath()));
    ASSERT_LT(live + 8192, backup);
    // Room for no copy of the live data; room for that copy but not the
    // backup's content.
    for (const rlim_t room : {live / 2 + 100, live + 4096 + 100}) {
        SCOPED_TRACE(room);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            std::string operation;
            {
                const test::FileSizeLimit disk(room);
                try {
                    db::restoreDatabase(backupPath(), path());
                } catch (const db::DbError& error) {
                    operation = error.operation();
                }
            }
            EXPECT_EQ(operation, "还原数据库");
            EXPECT_EQ(leftBeside(), std::vector<std::string>{});
            EXPECT_TRUE(keptCopies().empty());
            EXPECT_EQ(count("SELECT count(*) FROM city"), 0) << "the live data as it was";
        }
    }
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
        const pid_t child = fork();
        if (child == 0) {
            try {
                work();
            } catch (...) {
            }
            std::_Exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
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
            db::Connection copy(file.path());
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

} // namespace
} // namespace tavik
