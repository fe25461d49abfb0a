// IDs are never handed out again: in a new file, and in a file made before
// (by the older schema, without AUTOINCREMENT) once it is opened or restored.

#include "db/file/LastingIds.h"
#include "db/file/FileConnection.h"

#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FileIdentity.h"
#include "facade/eTavecDBCall.h"
#include "support/Desks.h"
#include "support/RestrictedFile.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace tavik {
namespace {

namespace fs = std::filesystem;

class LastingIdsTest : public test::TestDatabase {
protected:
    // A file as earlier versions made it: the schema without AUTOINCREMENT,
    // and (unless it is to have one) no identity.
    enum class Identity { None, Given };
    static void makeOlderFile(const std::string& file, Identity identity = Identity::None) {
        std::string schema = test::readTextFile(TAVIK_SCHEMA_FILE);
        for (auto at = schema.find(" AUTOINCREMENT"); at != std::string::npos;
             at = schema.find(" AUTOINCREMENT"))
            schema.erase(at, 14);
        fs::remove(file);
        db::FileConnection::createFile(file, schema, test::readTextFile(TAVIK_SEED_FILE));
        if (identity == Identity::None)
            db::FileConnection(file).exec("DROP TABLE file_identity");
    }
    static bool hasIdentity(const std::string& file) {
        return db::fileIdentityOf(db::FileConnection(file)).has_value();
    }
    // The tables with IDs.
    std::vector<std::string> idTables() {
        std::vector<std::string> tables;
        db::FileConnection connection(path());
        db::Command list(connection, "SELECT m.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                                     "WHERE m.type = 'table' AND p.pk = 1 AND p.type = 'INTEGER' "
                                     "AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name");
        for (auto rs = list.open(); !rs.eof(); rs.moveNext())
            tables.push_back(rs.rawText(0));
        return tables;
    }
    void addTwoRowsToEachTable(const std::string& file) {
        std::string sql;
        for (const auto& table : idTables())
            sql += "INSERT INTO " + table + " DEFAULT VALUES; INSERT INTO " + table + " DEFAULT VALUES;";
        db::FileConnection(file).exec(sql);
    }
    // Each table's newest row removed and a row added: the tables whose new
    // row took the removed row's ID (or a lower one).
    std::string tablesReusingTheNewestId() {
        std::string reusing;
        for (const auto& table : idTables()) {
            const auto newest = count("SELECT max(rowid) FROM " + table);
            exec("DELETE FROM " + table + " WHERE rowid = " + std::to_string(newest) + "; INSERT INTO " +
                 table + " DEFAULT VALUES");
            if (count("SELECT max(rowid) FROM " + table) <= newest)
                reusing += table + " ";
        }
        return reusing;
    }
    // Every table's rows, and every index and trigger with its statement.
    std::string contents() {
        std::string all =
            scalar("SELECT group_concat(type || ' ' || name || ': ' || sql, '\n') FROM "
                   "(SELECT * FROM sqlite_master WHERE type IN ('index', 'trigger') ORDER BY name)");
        for (const auto& table : idTables())
            all += "\n" + table + ": " +
                   scalar("SELECT count(*) || ' rows, IDs ' || total(rowid) FROM " + table);
        return all;
    }
};

// Each file holds rows when it is (or was) opened; then each table's newest
// row is removed and a row added.
TEST_F(LastingIdsTest, NoIdIsHandedOutAgainInANewFileNorInAnOlderOneOpenedOrRestored) {
    const std::string backup = (fs::path(path()).parent_path() / "older-backup.db").string();
    const std::vector<std::pair<const char*, std::function<void()>>> files = {
        {"a new file", [&] { addTwoRowsToEachTable(path()); }},
        {"an older file opened",
         [&] {
             makeOlderFile(path());
             addTwoRowsToEachTable(path());
             EXPECT_EQ(eTavecDBCall().ShowProvince()->size(), 2u); // a desk opens it
             db::releaseThreadConnection();
         }},
        {"an older backup restored",
         [&] {
             makeOlderFile(backup);
             addTwoRowsToEachTable(backup);
             db::restoreDatabase(backup, path());
         }},
    };
    for (const auto& [file, make] : files) {
        SCOPED_TRACE(file);
        make();
        EXPECT_TRUE(hasIdentity(path()));
        EXPECT_TRUE(db::tablesReusingIds(db::FileConnection(path())).empty());
        EXPECT_EQ(tablesReusingTheNewestId(), "");
        EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
    }
    EXPECT_TRUE(messages().empty());
}

// A restore over a live file that no desk has upgraded yet (a file made
// before IDs were kept, restored before anyone opened it): the live file kept
// no high-water marks, so the restored content took the backup's, and the
// next row of each table took an ID the live file had handed out (11 after
// 15). Its marks are its highest IDs, as its upgrade would take them.
TEST_F(LastingIdsTest, ARestoreOverAnOlderLiveFileHandsOutNoIdItHandedOut) {
    const std::string backup = (fs::path(path()).parent_path() / "backup.db").string();
    makeOlderFile(path());
    addTwoRowsToEachTable(path());
    db::backupDatabase(path(), backup);
    addTwoRowsToEachTable(path());
    std::vector<std::pair<std::string, std::int64_t>> handedOut;
    for (const auto& table : idTables())
        handedOut.emplace_back(table, count("SELECT max(rowid) FROM " + table));
    ASSERT_FALSE(db::tablesReusingIds(db::FileConnection(path())).empty()) << "the live file is not upgraded";

    db::restoreDatabase(backup, path());
    std::string reusing;
    for (const auto& [table, newest] : handedOut) {
        exec("INSERT INTO " + table + " DEFAULT VALUES");
        if (count("SELECT max(rowid) FROM " + table) <= newest)
            reusing += table + " ";
    }
    EXPECT_EQ(reusing, "");
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
}

// Four desks open an older file at the same moment: one upgrades it, the
// others find it upgraded; every row, index and trigger stays.
TEST_F(LastingIdsTest, DesksOpeningAnOlderFileAtOnceUpgradeItOnceKeepingEveryRowIndexAndTrigger) {
    makeOlderFile(path());
    addTwoRowsToEachTable(path());
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('A01', '王五'); "
         "INSERT INTO ys (wldw, SumFee, status) VALUES ('A01', 20, '未完成')");
    const std::string before = contents();
    ASSERT_EQ(db::tablesReusingIds(db::FileConnection(path())).size(), idTables().size());

    test::DeskBarrier start(4);
    auto upgraded = test::runDesks(4, [&](int) {
        db::FileConnection desk(path());
        start.arriveAndWait();
        return db::upgradeOlderFile(desk) == db::FileUpgrade::Made ? 1 : 0;
    });
    std::sort(upgraded.begin(), upgraded.end());
    EXPECT_EQ(upgraded, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(count("SELECT count(*) FROM file_identity"), 1) << "one identity given";
    EXPECT_TRUE(db::tablesReusingIds(db::FileConnection(path())).empty());
    EXPECT_EQ(tablesReusingTheNewestId(), "");
}

// A file this user may only read, or that another desk is writing to, opens
// as it is; the next opening that can write upgrades it.
TEST_F(LastingIdsTest, AFileThatCannotTakeTheUpgradeNowOpensAndTakesItLater) {
    const auto readOnly = [this](const std::function<int()>& desk) {
        test::RestrictedFile onlyRead(path(), 0444);
        return desk();
    };
    const auto locked = [this](const std::function<int()>& desk) {
        db::FileConnection otherDesk(path());
        otherDesk.exec("BEGIN IMMEDIATE");
        return desk();
    };
    for (const auto& [why, open] :
         std::vector<std::pair<const char*, std::function<int(const std::function<int()>&)>>>{
             {"read only", readOnly}, {"locked", locked}}) {
        SCOPED_TRACE(why);
        makeOlderFile(path());
        exec("INSERT INTO province (provincename) VALUES ('浙江')");
        const int opened = open([this] {
            db::releaseThreadConnection();
            const auto provinces = eTavecDBCall().ShowProvince();
            return provinces && provinces->size() == 1 && messages().empty() ? 0 : 1;
        });
        EXPECT_EQ(opened, 0);
        EXPECT_FALSE(db::tablesReusingIds(db::FileConnection(path())).empty());
        EXPECT_FALSE(hasIdentity(path()));
        db::releaseThreadConnection();
        EXPECT_EQ(eTavecDBCall().ShowProvince()->size(), 1u);
        EXPECT_TRUE(db::tablesReusingIds(db::FileConnection(path())).empty());
        EXPECT_TRUE(hasIdentity(path()));
    }
}

// Another desk held the lock while this desk opened an older file: the desk
// upgrades it at its next unit of work once the lock is free, not at its
// next opening, so its own connection hands out no ID again meanwhile. A
// read does not try (the try costs milliseconds, even where it cannot
// succeed: a folder that takes no journal, a full disk).
TEST_F(LastingIdsTest, ADeskThatOpenedAnOlderFileItCouldNotUpgradeUpgradesItAsSoonAsItCan) {
    makeOlderFile(path());
    exec("INSERT INTO province (provincename) VALUES ('浙江'), ('江苏')");
    enum Desk { Holder, Opener };
    enum Status { Upgraded, UpgradedAtOpening, ReusedAnId, NotUpgraded, UpgradedByARead };
    test::DeskBarrier step(2);
    const auto statuses = test::runDesks(2, [&](int desk) -> int {
        if (desk == Holder) {
            db::FileConnection otherDesk(path());
            otherDesk.exec("BEGIN IMMEDIATE");
            step.arriveAndWait(); // holding the lock
            step.arriveAndWait(); // the other desk opened the file
            otherDesk.exec("ROLLBACK");
            step.arriveAndWait(); // released
            return 0;
        }
        step.arriveAndWait();
        eTavecDBCall().ShowProvince(); // waits for the lock half a second, then opens without it
        const bool upgradedAtOpening = db::tablesReusingIds(db::FileConnection(path())).empty();
        step.arriveAndWait();
        step.arriveAndWait();
        if (upgradedAtOpening)
            return UpgradedAtOpening;
        eTavecDBCall().ShowProvince();
        if (db::tablesReusingIds(db::FileConnection(path())).empty())
            return UpgradedByARead;
        db::UnitOfWork work; // the newest row removed and a row added, in one unit
        work.connection()->exec("DELETE FROM province WHERE ProvinceID = 2");
        eTavecDBCall().AddProvince("上海");
        work.commit();
        db::FileConnection file(path());
        if (db::Command(file, "SELECT max(ProvinceID) FROM province").open().integer(0) != 3)
            return ReusedAnId;
        return db::tablesReusingIds(file).empty() && hasIdentity(path()) ? Upgraded : NotUpgraded;
    });
    EXPECT_EQ(statuses[Opener], Upgraded);
    EXPECT_EQ(statuses[Holder], 0);
}

// The upgrade moves the schema's version on: a desk that read the schema
// before (and so holds the tables' old statements) reads it again before its
// next insert, instead of giving the newest row's removed ID out again.
TEST_F(LastingIdsTest, ADeskThatReadTheSchemaBeforeTheUpgradeHandsOutNoIdAgain) {
    // A file with its identity that already holds SQLite's table of
    // high-water marks (a table of it was once made with AUTOINCREMENT): the
    // upgrade makes no table, and only its own step moves the version on.
    makeOlderFile(path(), Identity::Given);
    exec("CREATE TABLE once_lasting (id INTEGER PRIMARY KEY AUTOINCREMENT); DROP TABLE once_lasting;"
         "INSERT INTO province (provincename) VALUES ('浙江'), ('江苏')");
    test::DeskBarrier step(2);
    const auto statuses = test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the other desk has read the schema
            const int upgraded =
                db::upgradeOlderFile(db::FileConnection(path())) == db::FileUpgrade::Made ? 0 : 1;
            step.arriveAndWait();
            return upgraded;
        }
        db::FileConnection early(path());
        early.exec("SELECT count(*) FROM province");
        step.arriveAndWait();
        step.arriveAndWait(); // upgraded by the other desk
        early.exec(
            "DELETE FROM province WHERE ProvinceID = 2; INSERT INTO province (provincename) VALUES ('上海')");
        return static_cast<int>(early.lastInsertId());
    });
    EXPECT_EQ(statuses, (std::vector<int>{3, 0})) << "the first desk's new row took ID 3, not 2 again";
}

} // namespace
} // namespace tavik
