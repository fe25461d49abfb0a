#include "db/DatabaseCopy.h"

#include "core/Clock.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/LastingIds.h"
#include "db/LaterIndexes.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"
#include "db/Statistics.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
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

// Copies all of `from` into `to` in one backup step, waiting for other desks'
// locks as a statement would.
void copyContent(const Connection& from, const Connection& to, const char* operation) {
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup) {
        const int code = sqlite3_extended_errcode(to.handle());
        throw engineError(operation, code, sqlite3_errmsg(to.handle()));
    }
    const auto deadline = std::chrono::steady_clock::now() + Connection::busyTimeout();
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (rc == SQLITE_OK ||
             ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && std::chrono::steady_clock::now() < deadline));
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw engineError(operation, rc, sqlite3_errstr(rc));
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
    Connection source(backup, Connection::Mode::ReadOnly);
    Connection target(database);
    copyContent(source, target, RestoreOperation);
    // A backup made before IDs were kept from reuse: upgraded at once, not
    // when a desk next opens the file afresh.
    upgradeToLastingIds(target);
    // A backup made before its tables were analysed leaves the planner guessing.
    gatherMissingStatistics(target);
    return copy;
}

} // namespace tavik::db
