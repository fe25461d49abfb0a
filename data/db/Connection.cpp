#include "db/Connection.h"

#include "db/DbError.h"
#include "db/NewFiles.h"
#include "db/SqlFunctions.h"
#include "db/Statistics.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace tavik::db {

namespace {

std::atomic<std::int64_t> busyTimeoutMs{Connection::DefaultBusyTimeout.count()};

constexpr const char* OpenOperation = "打开数据库";

// Whether the file starts as every SQLite database does: one that fails to
// open all the same is damaged, not some other kind of file. Only reads.
bool startsAsDatabase(const std::string& path) {
    constexpr char Header[] = "SQLite format 3"; // with its NUL, the first 16 bytes
    char start[sizeof Header] = {};
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool starts = ::read(file, start, sizeof start) == static_cast<ssize_t>(sizeof start) &&
                        std::memcmp(start, Header, sizeof Header) == 0;
    ::close(file);
    return starts;
}

// What is wrong with the file, by what the engine and the system said.
std::optional<FileFault> faultOfFile(const std::string& path, int code, int systemError) {
    // A read the disk refused may reach here as a damaged page.
    if (systemError == EIO || (code & 0xFF) == SQLITE_IOERR)
        return FileFault::ReadError;
    switch (code & 0xFF) {
    case SQLITE_CANTOPEN:
        switch (systemError) {
        case ENOENT:
        case ENOTDIR:
            return FileFault::Missing;
        case EISDIR:
            return FileFault::Folder;
        case EACCES:
        case EPERM:
            return FileFault::NoPermission;
        default:
            return FileFault::CannotOpen;
        }
    case SQLITE_NOTADB:
        return startsAsDatabase(path) ? FileFault::Damaged : FileFault::NotADatabase;
    case SQLITE_CORRUPT:
        return FileFault::Damaged;
    default:
        return std::nullopt; // not the file's fault: locked, out of memory
    }
}

// A file that failed to open: what is wrong with it, in a sentence naming it,
// with the engine's text as the details.
[[noreturn]] void failOpen(sqlite3* db, const std::string& path) {
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    const std::string engineText = db ? sqlite3_errmsg(db) : sqlite3_errstr(SQLITE_NOMEM);
    const auto fault = faultOfFile(path, code, db ? sqlite3_system_errno(db) : 0);
    sqlite3_close_v2(db);
    if (fault)
        throw DbError(OpenOperation, code, describeFileFault(*fault, path), engineText);
    throw engineError(OpenOperation, code, engineText);
}

// SQLite's own busy timeout sleeps longer the longer a desk has waited, so
// under steady load the desk that waited longest tries least often and can
// be starved. This one retries after a short, jittered pause, whatever the
// wait so far, until the timeout has passed.
// `state` is the connection's BusyWait: when its current wait began, and a
// shorter limit than the busy timeout if one is set.
template <class BusyWait> int waitForLock(void* state, int attempts) {
    auto& wait = *static_cast<BusyWait*>(state);
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0)
        wait.since = now;
    else if (now - wait.since >= (wait.limit.count() >= 0 ? wait.limit : Connection::busyTimeout()))
        return 0;
    // Seeded per process, so desks started together do not retry in step.
    thread_local pid_t seededFor = 0;
    thread_local std::minstd_rand jitter;
    if (seededFor != getpid()) {
        seededFor = getpid();
        jitter.seed(static_cast<unsigned>(now.time_since_epoch().count() ^ seededFor));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + jitter() % 1500));
    return 1;
}

} // namespace

Connection::Connection(const std::string& path, Mode mode) : path_(path) {
    // The file as it is before anything of it is read: whatever changes it
    // from here on moves its stamp.
    const auto before = fileStamp();
    sqlite3* db = nullptr;
    const int flags =
        (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
        failOpen(db, path);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &waitForLock<BusyWait>, &busy_);
    // Opening is lazy in SQLite: touch the schema so that a file which is not a
    // database (or is locked exclusively) fails here, where the caller expects it.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        failOpen(db, path);
    registerSqlFunctions(db);
    const std::string cache = "PRAGMA cache_size = -" + std::to_string(PageCacheKiB);
    sqlite3_exec(db, cache.c_str(), nullptr, nullptr, nullptr);
    // The file just opened, to tell later whether another has taken its place
    // (one renamed there meanwhile differs, and is opened afresh at its first check).
    if (before) {
        device_ = before->device;
        inode_ = before->inode;
        knowStamp(before);
    }
    // A commit of this connection's own leaves a stamp it knows (statementEnded).
    sqlite3_commit_hook(
        db,
        [](void* self) {
            static_cast<const Connection*>(self)->committing_ = true;
            return 0;
        },
        this);
    db_ = db;
    statements_ = std::make_unique<StatementCache>(db_);
}

Connection::~Connection() {
    statements_.reset();
    sqlite3_close_v2(db_);
}

std::optional<Connection::FileStamp> Connection::fileStamp() const {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0)
        return std::nullopt;
    const auto nanoseconds = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return FileStamp{info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
                     nanoseconds(info.st_ctim)};
}

bool Connection::settledStamp(const FileStamp& stamp) {
    // A coarse clock tick is a few milliseconds; file times come from the
    // same wall clock as this one (on a shared file system, from the
    // server's, when a skew merely makes the check run more often).
    constexpr std::int64_t Tick = 50'000'000;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nowNs = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    return stamp.changed + Tick < nowNs && stamp.modified + Tick < nowNs;
}

void Connection::knowStamp(const std::optional<FileStamp>& stamp) const {
    knownStamp_ = stamp;
    knownSettled_ = stamp && settledStamp(*stamp);
}

void Connection::noteOwnCommit() const {
    if (inTransaction())
        return; // the commit failed, and the transaction goes on
    committing_ = false;
    knowStamp(fileStamp());
}

void Connection::dropPageCache() const {
    sqlite3_db_release_memory(db_);
}

namespace {
// Bytes of the file's header, read through the connection's own descriptor.
void readHeader(sqlite3* db, unsigned char* bytes, int count, int offset, const std::string& operation) {
    sqlite3_file* file = nullptr;
    int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc == SQLITE_OK && (!file || !file->pMethods))
        rc = SQLITE_CANTOPEN;
    if (rc == SQLITE_OK)
        rc = file->pMethods->xRead(file, bytes, count, offset);
    if (rc != SQLITE_OK)
        throw engineError(operation, rc, sqlite3_errstr(rc));
}
} // namespace

std::uint32_t Connection::changeCounter(const std::string& operation) const {
    unsigned char counter[4] = {};
    readHeader(db_, counter, sizeof counter, 24, operation);
    return std::uint32_t{counter[0]} << 24 | std::uint32_t{counter[1]} << 16 |
           std::uint32_t{counter[2]} << 8 | counter[3];
}

bool Connection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

bool Connection::readOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

void Connection::optimize(std::chrono::milliseconds wait) noexcept {
    runWithin("PRAGMA analysis_limit = " + std::to_string(AnalysisRows) + "; PRAGMA optimize", wait);
}

bool Connection::runWithin(const std::string& sql, std::chrono::milliseconds wait) noexcept {
    if (inTransaction())
        return false;
    busy_.limit = wait;
    const bool ran = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    statementEnded();
    busy_.limit = std::chrono::milliseconds(-1);
    return ran;
}

std::unique_ptr<Connection> Connection::createNew(const std::string& path) {
    const int file = createExclusive(path);
    if (file < 0)
        throw DbError("创建数据库", SQLITE_CANTOPEN, std::string(std::strerror(errno)) + ": " + path);
    ::close(file);
    try {
        return std::make_unique<Connection>(path);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
}

void Connection::createFile(const std::string& path, const std::string& schemaSql,
                            const std::string& seedSql) {
    constexpr const char* Operation = "创建数据库";
    if (std::filesystem::exists(std::filesystem::symlink_status(path)))
        throw DbError(Operation, SQLITE_CANTOPEN, "文件已存在: " + path);
    removeAbandonedFiles(path);
    NewFile file = createFileBeside(path, Operation);
    try {
        Connection connection(file.path());
        connection.exec("BEGIN;\n" + schemaSql + "\n" + seedSql + "\nCOMMIT;");
        gatherMissingStatistics(connection);
    } catch (const DbError& error) {
        throw DbError(Operation, error.number(), error.description(), error.details());
    }
    if (const int error = file.placeNew(path))
        throw DbError(Operation, SQLITE_CANTOPEN,
                      (error == EEXIST ? std::string("文件已存在") : std::strerror(error)) + ": " + path);
}

void Connection::exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    statementEnded();
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db_);
        DbError failure = engineError("执行语句", code, error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw failure;
    }
}

std::int64_t Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

std::chrono::milliseconds Connection::busyTimeout() {
    return std::chrono::milliseconds(busyTimeoutMs.load());
}

void Connection::setBusyTimeout(std::chrono::milliseconds timeout) {
    busyTimeoutMs.store(timeout.count());
}

} // namespace tavik::db
