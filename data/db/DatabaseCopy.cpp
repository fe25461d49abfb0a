#include "db/DatabaseCopy.h"

#include "core/Clock.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/FileIdentity.h"
#include "db/LastingIds.h"
#include "db/LaterIndexes.h"
#include "db/NewFiles.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"
#include "db/Statistics.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace tavik::db {

namespace {

constexpr const char* BackupOperation = "备份数据库";
constexpr const char* RestoreOperation = "还原数据库";
constexpr const char* CheckOperation = "检查备份";

// A copy of one database's pages into another, with SQLite's backup
// facility: the destination is locked from the first step until the copy
// is done, and a copy given up before its last step leaves it as it was.
// Each step waits for other desks' locks as a statement would.
class PageCopy {
public:
    PageCopy(const Connection& from, const Connection& to, const char* operation)
        : operation_(operation), copy_(sqlite3_backup_init(to.handle(), "main", from.handle(), "main")) {
        if (!copy_)
            throw engineError(operation, sqlite3_extended_errcode(to.handle()), sqlite3_errmsg(to.handle()));
    }
    ~PageCopy() { sqlite3_backup_finish(copy_); }
    PageCopy(const PageCopy&) = delete;
    PageCopy& operator=(const PageCopy&) = delete;

    // Takes the destination's write lock, copying nothing yet.
    void lock() { step(0); }
    // Copies every page, in one step, and commits.
    void all() { step(-1); }

private:
    void step(int pages) {
        const auto deadline = std::chrono::steady_clock::now() + Connection::busyTimeout();
        int rc = SQLITE_OK;
        for (;;) {
            rc = sqlite3_backup_step(copy_, pages);
            const bool busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
            if (!busy || std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (rc != SQLITE_DONE && !(pages == 0 && rc == SQLITE_OK))
            throw engineError(operation_, rc, sqlite3_errstr(rc));
    }
    const char* operation_;
    sqlite3_backup* copy_;
};

// Copies all of `from` into `to` in one step.
void copyContent(const Connection& from, const Connection& to, const char* operation) {
    PageCopy(from, to, operation).all();
}

// Puts the restored content in place of the live database's in one step,
// with what of the live file outlives a restore: its identity, so that the
// desks serving it carry on, and each table's high-water mark where it is
// the larger, so that no ID the live file handed out after the backup was
// made is handed out again. Those are read and carried into the content
// under the live file's write lock, which is then given up for the copy's
// own: when another desk committed in between (its change counter moved),
// they are read again.
// `beforeWriting` runs once, holding the live file's write lock, just before
// its pages are written.
void replaceContent(Connection& content, Connection& live, const std::function<void()>& beforeWriting) {
    const auto deadline = std::chrono::steady_clock::now() + Connection::busyTimeout();
    for (;;) {
        std::uint32_t counter = 0;
        live.exec("BEGIN IMMEDIATE");
        try {
            const auto identity = fileIdentityOf(live);
            const HighWaterMarks marks = highWaterMarksOf(live);
            counter = live.changeCounter(RestoreOperation);
            content.exec("BEGIN IMMEDIATE");
            if (identity)
                setIdentityWithin(content, *identity);
            raiseHighWaterMarksWithin(content, marks);
            content.exec("COMMIT");
        } catch (...) {
            if (content.inTransaction())
                content.exec("ROLLBACK");
            live.exec("ROLLBACK");
            throw;
        }
        live.exec("ROLLBACK"); // it wrote nothing
        PageCopy copy(content, live, RestoreOperation);
        copy.lock();
        if (live.changeCounter(RestoreOperation) == counter) {
            beforeWriting();
            copy.all();
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw engineError(RestoreOperation, SQLITE_BUSY, sqlite3_errstr(SQLITE_BUSY));
    }
}

[[noreturn]] void refuse(const std::string& reason) {
    throw DbError(CheckOperation, LibraryError::BadBackup, reason);
}

// "<database>.before-restore-20100527-090503", then with "-2", "-3" ...
// after it.
std::function<std::string(int n)> datedCopyNames(const std::string& database) {
    const DateTime now = Clock::now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string base = database + ".before-restore-" + stamp;
    return [base](int n) { return n == 1 ? base : base + "-" + std::to_string(n); };
}

// The database's content copied with SQLite's backup facility into a new
// file beside `target`, complete, its connection closed.
NewFile copyBeside(const std::string& database, const std::string& target, const char* operation) {
    Connection source(database);
    NewFile file = createFileBeside(target, operation);
    Connection copy(file.path());
    copyContent(source, copy, operation);
    return file;
}

} // namespace

void backupDatabase(const std::string& database, const std::string& target) {
    removeAbandonedFiles(database);
    removeAbandonedFiles(target);
    NewFile copy = copyBeside(database, target, BackupOperation);
    if (const int error = copy.replace(target))
        throw DbError(BackupOperation, SQLITE_CANTOPEN, std::string(std::strerror(error)) + ": " + target);
}

void verifyBackup(const std::string& backup) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(backup, ignored))
        refuse("不是一个文件: " + backup);
    try {
        Connection file(backup, Connection::Mode::ReadOnly);
        {
            // The reason on the first line; the engine's report (up to its
            // hundred findings) after it, for whoever needs the details.
            Command check(file, "PRAGMA integrity_check", CheckOperation);
            std::string report;
            try {
                for (auto rs = check.open(); !rs.eof(); rs.moveNext())
                    report += (report.empty() ? "" : "\n") + rs.rawText(0);
            } catch (const DbError&) {
                if (report.empty())
                    throw;
                // A page too damaged to check further: what was found so far.
            }
            if (report != "ok")
                refuse("备份文件已损坏，未通过完整性检查。\n" + report);
        }
        const SchemaShape found = shapeOf(file, CheckOperation);
        for (const auto& [table, columns] : shippedShape()) {
            const auto have = found.find(table);
            if (have == found.end() && isLaterTable(table))
                continue; // an older backup: the file gains it when next opened
            if (have == found.end())
                refuse("备份文件缺少表 " + table + "，不是本版本系统的数据库");
            for (const auto& column : columns)
                if (!have->second.contains(column))
                    refuse("备份文件的表 " + table + " 缺少列 " + column + "，不是本版本系统的数据库");
        }
    } catch (const DbError& error) {
        if (error.number() == LibraryError::BadBackup)
            throw;
        // The reason, and the engine's own text after it: the plain words
        // meant for the club's database (describeError) would send the
        // operator to restore a backup, which is what this file is.
        refuse("无法读取备份文件\n" + (error.details().empty() ? error.description() : error.details()));
    }
}

std::string restoreDatabase(const std::string& backup, const std::string& database) {
    verifyBackup(backup);
    removeAbandonedFiles(database);
    NewFile before = copyBeside(database, database, RestoreOperation);
    // The backup's content made ready beside the database before anything is
    // locked: upgraded if it was made before IDs were kept from reuse (or
    // before identities), and analysed if it was made before its tables were
    // (the planner would guess), as a desk opening it would.
    NewFile restored = createFileBeside(database, RestoreOperation);
    Connection content(restored.path());
    {
        Connection source(backup, Connection::Mode::ReadOnly);
        copyContent(source, content, RestoreOperation);
    }
    upgradeOlderFile(content);
    gatherMissingStatistics(content);
    // The copy of the data replaced takes its name only now: a restore
    // killed before leaves no file but scratch files, which the next desk
    // to open the database removes; one that fails removes it.
    std::string copy;
    try {
        Connection target(database);
        replaceContent(content, target, [&] {
            copy = before.placeNew(datedCopyNames(database));
            if (copy.empty())
                throw DbError(RestoreOperation, SQLITE_CANTOPEN,
                              std::string(std::strerror(errno)) + ": " + database);
        });
    } catch (...) {
        before.discard();
        throw;
    }
    return copy;
}

} // namespace tavik::db
