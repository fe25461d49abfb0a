#include "db/file/DatabaseCopy.h"

#include "core/Clock.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"
#include "db/file/FileConnection.h"
#include "db/file/FileIdentity.h"
#include "db/file/LastingIds.h"
#include "db/file/LaterIndexes.h"
#include "db/file/NewFiles.h"
#include "db/file/Statistics.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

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
    PageCopy(const FileConnection& from, const FileConnection& to, const char* operation)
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
        const auto deadline = std::chrono::steady_clock::now() + FileConnection::busyTimeout();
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
void copyContent(const FileConnection& from, const FileConnection& to, const char* operation) {
    PageCopy(from, to, operation).all();
}

[[noreturn]] void failWriting(int error, const std::string& path) {
    const bool full = error == ENOSPC || error == EFBIG || error == EDQUOT;
    const int code = full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    throw DbError(RestoreOperation, code, describeError(code, {}), systemErrorText(error) + "：" + path);
}

// The database file copied byte for byte into `to` and written to the disk:
// whole only while nothing writes the file (under its lock, or checked by
// its stamp). False when the file grew shorter while it was read.
bool copyBytes(const FileConnection& from, const NewFile& to) {
    sqlite3_file* file = from.openFile(RestoreOperation);
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size))
        throw engineError(RestoreOperation, rc, sqlite3_errstr(rc));
    std::vector<char> buffer(1 << 20);
    for (sqlite3_int64 at = 0; at < size;) {
        const int count = static_cast<int>(std::min<sqlite3_int64>(size - at, std::ssize(buffer)));
        const int rc = file->pMethods->xRead(file, buffer.data(), count, at);
        if (rc == SQLITE_IOERR_SHORT_READ)
            return false;
        if (rc != SQLITE_OK)
            throw engineError(RestoreOperation, rc, sqlite3_errstr(rc));
        for (int written = 0; written < count;) {
            const ssize_t n = ::pwrite(to.descriptor(), buffer.data() + written,
                                       static_cast<std::size_t>(count - written), at + written);
            if (n < 0 && errno != EINTR)
                failWriting(errno, to.path());
            written += static_cast<int>(std::max<ssize_t>(n, 0));
        }
        at += count;
    }
    if (::ftruncate(to.descriptor(), size) != 0)
        failWriting(errno, to.path());
    if (const int error = to.sync())
        failWriting(error, to.path());
    return true;
}

// The mark a restore leaves in the content it puts in place: the header's
// user version (which SQLite leaves to the application), drawn from the
// scratch name of the copy the restore keeps. A copy left by a restore
// killed after it replaced the content is told by it from one left by a
// restore that never did (killed before, or rolled back).
std::uint32_t restoreMarkOf(const std::string& keptCopy) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const unsigned char c : std::filesystem::path(keptCopy).filename().string())
        hash = (hash ^ c) * 16777619u;
    hash &= 0x7fffffffu; // SQLite reads the user version as a signed number
    return hash == 0 ? 1 : hash;
}
constexpr int UserVersionOffset = 60;

// "<database>.before-restore-20100527-090503": the name a restore's kept
// copy takes, then with "-2", "-3" ... after it.
std::string keptCopyBase(const std::string& database) {
    const DateTime now = Clock::now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return database + ".before-restore-" + stamp;
}
std::function<std::string(int n)> keptCopyNames(const std::string& base) {
    return [base](int n) { return n == 1 ? base : base + "-" + std::to_string(n); };
}

// Settles the files left beside the database by makers that are gone: a
// restore's kept copy (made for "<database>.before-restore-…") takes its
// name when the live file bears its restore's mark, which `liveMark` reads
// (only when such a copy is found); every other file is removed.
void settleFilesLeft(const std::string& database, const std::function<std::uint32_t()>& liveMark) noexcept {
    const std::string keptPrefix = std::filesystem::path(database).filename().string() + ".before-restore-";
    std::optional<std::uint32_t> mark;
    removeAbandonedFiles(database, [&](const std::string& path, const std::string& madeFor) {
        std::function<std::string(int)> names;
        if (std::filesystem::path(madeFor).filename().string().starts_with(keptPrefix)) {
            if (!mark)
                mark = liveMark();
            if (*mark == restoreMarkOf(path))
                names = keptCopyNames(madeFor);
        }
        return names;
    });
}

std::uint32_t userVersionOf(const FileConnection& connection) {
    return static_cast<std::uint32_t>(
        Command(connection, "PRAGMA user_version", RestoreOperation).open().integer(0));
}

// The live file's content replaced by `content`'s, keeping in `kept` a copy
// of all it replaced: the copy taken under the same write lock as the
// replacement, so that every unit committed before the lock is in the copy
// and every one after in the restored file. The copy is first made while
// the desks work; it stands when the file's stamp shows nothing wrote the
// file since (a unit committed or rolled back, a desk's journal rolled
// back), and is made again under the lock otherwise. What of the live file
// outlives a restore is read from the copy and carried into the content
// under the lock too: its identity, so that the desks serving it carry on,
// and each table's high-water mark where it is the larger, so that no ID
// the live file handed out after the backup was made is handed out again;
// with them, the restore's mark. Copies kept by earlier restores killed
// after they replaced the content take their names before the mark is
// replaced.
void replaceKeepingCopy(FileConnection& content, FileConnection& live, const NewFile& kept) {
    struct Copied {
        FileStamp stamp;
        std::uint32_t counter;
    };
    std::optional<Copied> copied;
    // A stamp a write within the same clock tick could keep tells nothing.
    if (const auto before = live.fileStamp(); before && before->settled()) {
        const std::uint32_t counter = live.changeCounter(RestoreOperation);
        if (copyBytes(live, kept))
            copied = Copied{*before, counter};
    }
    PageCopy copy(content, live, RestoreOperation);
    copy.lock();
    if (!copied || live.fileStamp() != copied->stamp ||
        live.changeCounter(RestoreOperation) != copied->counter) {
        if (!copyBytes(live, kept))
            throw engineError(RestoreOperation, SQLITE_IOERR_SHORT_READ,
                              sqlite3_errstr(SQLITE_IOERR_SHORT_READ));
    }
    std::optional<FileIdentity> identity;
    HighWaterMarks marks;
    {
        const FileConnection replaced(kept.path(), FileConnection::Mode::ReadOnly);
        identity = fileIdentityOf(replaced);
        marks = highWaterMarksOf(replaced);
    }
    content.exec("BEGIN IMMEDIATE");
    try {
        if (identity)
            setIdentityWithin(content, *identity);
        raiseHighWaterMarksWithin(content, marks);
        content.exec("PRAGMA user_version = " + std::to_string(restoreMarkOf(kept.path())));
        content.exec("COMMIT");
    } catch (...) {
        if (content.inTransaction())
            content.exec("ROLLBACK");
        throw;
    }
    settleFilesLeft(live.path(), [&] { return live.headerNumber(UserVersionOffset, RestoreOperation); });
    // The restored content is whole: recorded beside the file as a
    // commit's is, under the copy's lock (FileConnection::writeEnded).
    live.vouchNextWrite();
    copy.all();
}

[[noreturn]] void refuse(const std::string& reason) {
    throw DbError(CheckOperation, LibraryError::BadBackup, reason);
}

// The database's content copied with SQLite's backup facility into a new
// file beside `target`, complete, its connection closed.
NewFile copyBeside(const std::string& database, const std::string& target, const char* operation) {
    FileConnection source(database);
    NewFile file = createFileBeside(target, operation);
    FileConnection copy(file.path());
    copyContent(source, copy, operation);
    return file;
}

} // namespace

void settleAbandonedFiles(const FileConnection& database) noexcept {
    settleFilesLeft(database.path(), [&] { return userVersionOf(database); });
}

void settleAbandonedFiles(const std::string& database) noexcept {
    std::unique_ptr<FileConnection> live;
    settleFilesLeft(database, [&] {
        live = std::make_unique<FileConnection>(database);
        return userVersionOf(*live);
    });
}

void backupDatabase(const std::string& database, const std::string& target) {
    settleAbandonedFiles(database);
    removeAbandonedFiles(target);
    NewFile copy = copyBeside(database, target, BackupOperation);
    if (const int error = copy.replace(target))
        throw DbError(BackupOperation, SQLITE_CANTOPEN, systemErrorText(error) + "：" + target);
}

void verifyBackup(const std::string& backup) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(backup, ignored))
        refuse("不是一个文件: " + backup);
    try {
        FileConnection file(backup, FileConnection::Mode::ReadOnly);
        {
            // The reason on the first line; what the check found (up to its
            // hundred findings) after it, for whoever needs the details.
            Command check(file, "PRAGMA integrity_check", CheckOperation);
            std::vector<std::string> findings;
            try {
                for (auto rs = check.open(); !rs.eof(); rs.moveNext())
                    findings.push_back(rs.rawText(0));
            } catch (const DbError&) {
                if (findings.empty())
                    throw;
                // A page too damaged to check further: what was found so far.
            }
            if (findings != std::vector<std::string>{"ok"})
                refuse("备份文件已损坏，未通过完整性检查。\n" + describeCheckFindings(findings));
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

namespace {

std::string restore(const std::string& backup, const std::string& database) {
    verifyBackup(backup);
    settleAbandonedFiles(database);
    // The backup's content made ready beside the database before anything is
    // locked: upgraded if it was made before IDs were kept from reuse (or
    // before identities), given the indexes it lacks (a server's backup has
    // none), and analysed if it was made before its tables were (the planner
    // would guess), as a desk opening it would.
    NewFile restored = createFileBeside(database, RestoreOperation);
    FileConnection content(restored.path());
    {
        FileConnection source(backup, FileConnection::Mode::ReadOnly);
        copyContent(source, content, RestoreOperation);
    }
    upgradeOlderFile(content);
    addLaterIndexes(content);
    gatherMissingStatistics(content);
    // The copy of the data replaced is made under a scratch name, and takes
    // its own only once the content is replaced: a restore that fails
    // removes it; one killed before leaves scratch files, which the next
    // desk to open the database removes; one killed after leaves its copy,
    // which that desk names.
    const std::string base = keptCopyBase(database);
    NewFile kept = createFileBeside(base, RestoreOperation);
    FileConnection live(database);
    replaceKeepingCopy(content, live, kept);
    std::string copy = kept.placeNew(keptCopyNames(base));
    if (copy.empty()) {
        // The content is replaced: the copy stays, for the next opening to name.
        copy = kept.path();
        kept.leave();
    }
    return copy;
}

} // namespace

std::string restoreDatabase(const std::string& backup, const std::string& database) {
    try {
        return restore(backup, database);
    } catch (const DbError& error) {
        if (error.operation() == RestoreOperation)
            throw;
        throw DbError(RestoreOperation, error.number(), error.description(), error.details());
    }
}

} // namespace tavik::db
