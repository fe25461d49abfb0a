#include "db/DatabaseCopy.h"

#include "core/Clock.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/FileIdentity.h"
#include "db/LastingIds.h"
#include "db/LaterIndexes.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"
#include "db/Statistics.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/random.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavik::db {

namespace {

constexpr const char* BackupOperation = "备份数据库";
constexpr const char* RestoreOperation = "还原数据库";
constexpr const char* CheckOperation = "检查备份";

// A file that is removed when the scope ends, unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// A new empty file beside `target` for a backup, closed again: SQLite opens
// it by its name.
std::string createPartialFile(const std::string& target) {
    const NewFile file = createFileBeside(target, BackupOperation);
    ::close(file.descriptor);
    return file.path;
}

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
void replaceContent(Connection& content, Connection& live) {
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

// "<database>.before-restore-20100527-090503", with "-2", "-3" ... after it
// when a copy of that second exists already.
std::string datedCopyPath(const std::string& database) {
    const DateTime now = Clock::now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string base = database + ".before-restore-" + stamp;
    std::string path = base;
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ignored)); ++n)
        path = base + "-" + std::to_string(n);
    return path;
}

// Where the part of the next new file's name comes from: the system's
// random source, unless a test steers it.
std::function<std::string()>& steeredNames() {
    static std::function<std::string()> names;
    return names;
}

// Twelve letters and digits from the system's random source: no one can
// choose the name first (some 10^21 of them).
std::string randomName(const std::string& operation) {
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[12];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t filled = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (filled > 0)
            got += static_cast<std::size_t>(filled);
        else if (errno != EINTR)
            throw DbError(operation, SQLITE_CANTOPEN, std::string("getrandom: ") + std::strerror(errno));
    }
    std::string name;
    for (const unsigned char byte : bytes)
        name += Letters[byte % (sizeof Letters - 1)];
    return name;
}

} // namespace

void steerNewFileNames(std::function<std::string()> names) {
    steeredNames() = std::move(names);
}

NewFile createFileBeside(const std::string& target, const std::string& operation) {
    // A name something took meanwhile (another desk's file, a planted link)
    // is passed over for the next; a folder full of taken names ends it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path =
            target + ".part-" + (steeredNames() ? steeredNames()() : randomName(operation));
        const int descriptor = createExclusive(path);
        if (descriptor >= 0)
            return {descriptor, path};
        if (errno != EEXIST)
            break;
    }
    throw DbError(operation, SQLITE_CANTOPEN, std::string(std::strerror(errno)) + ": " + target);
}

void backupDatabase(const std::string& database, const std::string& target) {
    Connection source(database);
    TemporaryFile partial(createPartialFile(target));
    {
        Connection copy(partial.path());
        copyContent(source, copy, BackupOperation);
    }
    std::error_code error;
    std::filesystem::rename(partial.path(), target, error);
    if (error)
        throw DbError(BackupOperation, SQLITE_CANTOPEN, error.message() + ": " + target);
    partial.keep();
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
    const std::string copy = datedCopyPath(database);
    backupDatabase(database, copy);
    // The backup's content made ready beside the database before anything is
    // locked: upgraded if it was made before IDs were kept from reuse (or
    // before identities), and analysed if it was made before its tables were
    // (the planner would guess), as a desk opening it would.
    TemporaryFile restored(createPartialFile(database));
    Connection content(restored.path());
    {
        Connection source(backup, Connection::Mode::ReadOnly);
        copyContent(source, content, RestoreOperation);
    }
    upgradeOlderFile(content);
    gatherMissingStatistics(content);
    Connection target(database);
    replaceContent(content, target);
    return copy;
}

} // namespace tavik::db
