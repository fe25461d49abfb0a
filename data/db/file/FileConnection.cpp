#include "db/file/FileConnection.h"

#include "core/Text.h"
#include "db/file/FileStatement.h"

#include "db/DbError.h"
#include "db/file/ContentRecord.h"
#include "db/file/NewFiles.h"
#include "db/file/SqlFunctions.h"
#include "db/file/Statistics.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavik::db {

namespace {

constexpr const char* OpenOperation = "打开数据库";

// Whether the file starts as every SQLite database does: one that fails to
// open all the same is damaged, not some other kind of file. Only reads.
bool fileStartsAsDatabase(const std::string& path) {
    unsigned char start[16] = {};
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool starts =
        ::read(file, start, sizeof start) == static_cast<ssize_t>(sizeof start) && startsAsDatabase(start);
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
        return fileStartsAsDatabase(path) ? FileFault::Damaged : FileFault::NotADatabase;
    case SQLITE_CORRUPT:
        return FileFault::Damaged;
    default:
        return std::nullopt; // not the file's fault: locked, out of memory
    }
}

// The main database file a connection has open, to be read through its own
// descriptor (one opened and closed would drop this process's locks on the
// file); none when it has none open.
sqlite3_file* openFileOf(sqlite3* db) noexcept {
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return nullptr;
    return file;
}

// The header of an open file, read through it.
std::optional<FileHeader> headerOf(sqlite3_file* file) noexcept {
    FileHeader header{};
    if (!file)
        return std::nullopt;
    const int rc = file->pMethods->xRead(file, header.data(), HeaderBytes, 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        return std::nullopt;
    return header;
}

// The file's header, read through the connection's own descriptor.
std::optional<FileHeader> headerThrough(sqlite3* db) noexcept {
    return headerOf(openFileOf(db));
}

// A file that failed to open: what is wrong with it, in a sentence naming it,
// with the engine's text as the details. A database whose size disagrees with
// its own header (a copy caught between its first page and its last, or cut
// short) is said to be being copied, not damaged.
[[noreturn]] void failOpen(sqlite3* db, const std::string& path) {
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    const std::string engineText = db ? sqlite3_errmsg(db) : sqlite3_errstr(SQLITE_NOMEM);
    auto fault = faultOfFile(path, code, db ? sqlite3_system_errno(db) : 0);
    std::optional<std::string> disagreement;
    if (fault == FileFault::Damaged) {
        const auto header = headerThrough(db);
        const auto stamp = FileStamp::of(path);
        if (header && stamp)
            disagreement = db::disagreement(*header, stamp->size);
    }
    sqlite3_close_v2(db);
    if (disagreement)
        throw DbError(OpenOperation, LibraryError::DatabaseInDoubt,
                      describeFileFault(FileFault::InDoubt, path), copyNotWhole(*disagreement));
    if (fault)
        throw DbError(OpenOperation, code, describeFileFault(*fault, path), engineMessage(code, engineText));
    throw engineError(OpenOperation, code, engineText);
}

// SQLite's own busy timeout sleeps longer the longer a desk has waited, so
// under steady load the desk that waited longest tries least often and can
// be starved. This one retries after a short, jittered pause, whatever the
// wait so far, until the timeout has passed.
// `state` is the connection's BusyWait: when its current wait began, and a
// shorter limit than the busy timeout if one is set.
// A wait for a unit's write lock (BusyWait::turnOf) past `TurnAfter` is
// said beside the file, so that desks beginning a unit let this one go first.
constexpr auto TurnAfter = std::chrono::milliseconds(20);
template <class BusyWait> int waitForLock(void* state, int attempts) {
    auto& wait = *static_cast<BusyWait*>(state);
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0)
        wait.since = now;
    else if (now - wait.since >= (wait.limit.count() >= 0 ? wait.limit : Connection::busyTimeout()))
        return 0;
    if (wait.turnOf && !wait.waitingTurn && now - wait.since >= TurnAfter) {
        ContentRecord::of(*wait.turnOf).waitingTurn(true);
        wait.waitingTurn = true;
    }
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

// The system's file layer, with two differences for a database file: its
// writes pass its connection's commit guard first
// (FileConnection::withholdsWrite), which may hold back every write of a commit
// whose file was copied over just before them; and once another file has
// been renamed to its path, no journal found there is taken for its own.
// SQLite names a journal after the path alone and, asking whether another
// connection holds a write lock on the file it has open, would roll a
// journal of a commit under way on the new file into this one, taking it
// away from that commit. Every other call goes to the system's layer as it
// is.
struct alignas(16) GuardedFile {
    sqlite3_file base;
    const FileConnection* owner; // the connection of a main database file, once it is set up
    const char* path;            // a main database file's, as opened; none for other files
    dev_t device;
    ino_t inode;
    int lock;                           // the lock held (SQLite's levels)
    bool headerWritten;                 // this write transaction wrote the first page
    unsigned char written[HeaderBytes]; // the header it wrote
    sqlite3_file* system() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    // Whether the path names another file than this one now (or none).
    bool renamedOver() const {
        struct stat now {};
        return path && (::stat(path, &now) != 0 || now.st_dev != device || now.st_ino != inode);
    }
};
static_assert(sizeof(GuardedFile) % alignof(std::max_align_t) == 0); // the system's file follows

GuardedFile& guarded(sqlite3_file* file) {
    return *reinterpret_cast<GuardedFile*>(file);
}
sqlite3_file* system(sqlite3_file* file) {
    return guarded(file).system();
}
bool withheld(sqlite3_file* file) {
    const FileConnection* owner = guarded(file).owner;
    return owner && owner->withholdsWrite();
}

const sqlite3_io_methods guardedMethods = {
    3,
    [](sqlite3_file* f) {
        const int rc = system(f)->pMethods->xClose(system(f));
        guarded(f).owner = nullptr;
        return rc;
    },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return system(f)->pMethods->xRead(system(f), data, amount, offset);
    },
    [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (withheld(f))
            return SQLITE_OK;
        GuardedFile& g = guarded(f);
        if (g.path && offset == 0 && amount >= HeaderBytes) {
            std::memcpy(g.written, data, HeaderBytes);
            g.headerWritten = true;
        }
        return system(f)->pMethods->xWrite(system(f), data, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
        return withheld(f) ? SQLITE_OK : system(f)->pMethods->xTruncate(system(f), size);
    },
    [](sqlite3_file* f, int flags) {
        return withheld(f) ? SQLITE_OK : system(f)->pMethods->xSync(system(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return system(f)->pMethods->xFileSize(system(f), size); },
    [](sqlite3_file* f, int lock) {
        const int rc = system(f)->pMethods->xLock(system(f), lock);
        if (rc == SQLITE_OK)
            guarded(f).lock = lock;
        return rc;
    },
    [](sqlite3_file* f, int lock) {
        GuardedFile& g = guarded(f);
        if (g.lock >= SQLITE_LOCK_RESERVED && lock <= SQLITE_LOCK_SHARED) {
            if (g.owner) // before other desks may write
                g.owner->writeEnded(g.system(), g.headerWritten ? g.written : nullptr);
            g.headerWritten = false;
        }
        const int rc = system(f)->pMethods->xUnlock(system(f), lock);
        g.lock = std::min(g.lock, lock);
        return rc;
    },
    [](sqlite3_file* f, int* held) {
        const int rc = system(f)->pMethods->xCheckReservedLock(system(f), held);
        if (rc == SQLITE_OK && !*held && guarded(f).renamedOver())
            *held = 1; // a journal at the path is the other file's
        return rc;
    },
    [](sqlite3_file* f, int op, void* argument) {
        return system(f)->pMethods->xFileControl(system(f), op, argument);
    },
    [](sqlite3_file* f) { return system(f)->pMethods->xSectorSize(system(f)); },
    [](sqlite3_file* f) { return system(f)->pMethods->xDeviceCharacteristics(system(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** memory) {
        return system(f)->pMethods->xShmMap(system(f), page, size, extend, memory);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return system(f)->pMethods->xShmLock(system(f), offset, n, flags);
    },
    [](sqlite3_file* f) { system(f)->pMethods->xShmBarrier(system(f)); },
    [](sqlite3_file* f, int remove) { return system(f)->pMethods->xShmUnmap(system(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** data) {
        return system(f)->pMethods->xFetch(system(f), offset, amount, data);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* data) {
        return system(f)->pMethods->xUnfetch(system(f), offset, data);
    },
};

// The file layer every connection of the library opens its files through
// (registered once, not as the default).
const char* guardedVfs() {
    static const char* name = [] {
        static sqlite3_vfs* systemVfs = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs = *systemVfs;
        vfs.zName = "tavik-guarded";
        vfs.pNext = nullptr;
        vfs.szOsFile = static_cast<int>(sizeof(GuardedFile)) + systemVfs->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename file, sqlite3_file* opened, int flags, int* outFlags) {
            GuardedFile& g = guarded(opened);
            g.owner = nullptr;
            g.path = nullptr;
            g.lock = SQLITE_LOCK_NONE;
            g.headerWritten = false;
            const int rc = systemVfs->xOpen(systemVfs, file, g.system(), flags, outFlags);
            struct stat info {};
            if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && file && ::stat(file, &info) == 0) {
                g.path = file; // SQLite keeps the name while the file is open
                g.device = info.st_dev;
                g.inode = info.st_ino;
            }
            // Only a file the system's layer opened has methods, ours included.
            g.base.pMethods = g.system()->pMethods ? &guardedMethods : nullptr;
            return rc;
        };
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return name;
}

// Sets the connection whose commit guard the writes into its main database
// file pass (none: plain writes).
void attachGuard(sqlite3* db, const FileConnection* owner) {
    if (sqlite3_file* file = openFileOf(db); file && file->pMethods == &guardedMethods)
        guarded(file).owner = owner;
}

} // namespace

FileConnection::FileConnection(const std::string& path, Mode mode) : Connection(path) {
    // The file as it is before anything of it is read: whatever changes it
    // from here on moves its stamp.
    const auto before = fileStamp();
    sqlite3* db = nullptr;
    const int flags =
        (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, guardedVfs()) != SQLITE_OK)
        failOpen(db, path);
    attachGuard(db, this);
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
        know(FileLook{before, {}});
    }
    // A commit of this connection's own leaves a stamp it knows
    // (writeEnded); a guarded unit's is refused when the file moved.
    sqlite3_commit_hook(
        db, [](void* self) { return static_cast<const FileConnection*>(self)->beforeCommit(); }, this);
    db_ = db;
}

FileConnection::~FileConnection() {
    dropStatements();
    attachGuard(db_, nullptr);
    sqlite3_close_v2(db_);
}

std::optional<FileStamp> FileConnection::fileStamp() const {
    return FileStamp::of(path());
}

void FileConnection::know(const FileLook& look) const {
    known_ = look;
    knownSettled_ = look.stamp && look.stamp->settled();
}

// SQLite's commit hook: after the transaction's last statement and the
// wait for other desks' readers (SQLite takes the file's exclusive lock
// first), before the commit makes its journal whole and writes. Only reads
// the file's stamp (and header), which changes nothing SQLite keeps.
int FileConnection::beforeCommit() const noexcept {
    if (guard_) {
        if (movedFromGuard()) {
            refuseCommit();
            return 1; // SQLite rolls the unit back
        }
        adoptCommitStamp_ = false; // until its first write finds the file as known
    } else {
        const auto stamp = fileStamp();
        adoptCommitStamp_ = stamp && stamp == known_.stamp;
    }
    committing_ = true;
    return 0;
}

bool FileConnection::movedFromGuard() const noexcept {
    return fileStamp() != guard_->stamp || (guard_->header && fileHeader() != guard_->header);
}

void FileConnection::refuseCommit() const noexcept {
    commitRefused_ = true;
    retire(); // its pages are the unit's, not the file's
}

bool FileConnection::withholdsWrite() const noexcept {
    if (!guard_)
        return false;
    if (!guard_->writesLookedAt) {
        guard_->writesLookedAt = true;
        if (movedFromGuard()) {
            guard_->withholding = true;
            refuseCommit();
        } else {
            adoptCommitStamp_ = true;
        }
    }
    return guard_->withholding;
}

void FileConnection::writeEnded(sqlite3_file* file, const unsigned char* written) const noexcept {
    if (!committing_)
        return; // a rollback, or a commit a copy landed under: nothing known
    committing_ = false;
    if (!adoptCommitStamp_ || commitRefused_ || !written)
        return;
    try {
        // The file as the commit left it: its header the one the commit
        // wrote, its pages whole -- not a copy that wrote over it since.
        const FileLook left{fileStamp(), headerOf(file).value_or(FileHeader{})};
        if (std::memcmp(left.header.data(), written, HeaderBytes) != 0 ||
            left.shape() != FileLook::Shape::Whole)
            return;
        know(left);
        ContentRecord::of(path()).write({ContentVerdict::Kind::Served, left, {}}, false);
    } catch (...) {
        known_ = {}; // known no more: the next check reads the file
    }
}

void FileConnection::guardCommit() const {
    commitRefused_ = false;
    if (!known_.stamp) {
        guard_.reset();
        return;
    }
    guard_ = CommitGuard{*known_.stamp, std::nullopt};
    if (!knownSettled_)
        guard_->header = fileHeader();
}

void FileConnection::dropPageCache() const {
    sqlite3_db_release_memory(db_);
}

sqlite3_file* FileConnection::openFile(const std::string& operation) const {
    sqlite3_file* file = openFileOf(db_);
    if (!file)
        throw engineError(operation, SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN));
    return file;
}

std::optional<FileHeader> FileConnection::fileHeader() const noexcept {
    return headerThrough(db_);
}

std::uint32_t FileConnection::headerNumber(int offset, const std::string& operation) const {
    sqlite3_file* file = openFile(operation);
    unsigned char bytes[4] = {};
    if (const int rc = file->pMethods->xRead(file, bytes, sizeof bytes, offset))
        throw engineError(operation, rc, sqlite3_errstr(rc));
    return bigEndian(bytes);
}

std::uint32_t FileConnection::changeCounter(const std::string& operation) const {
    return headerNumber(24, operation);
}

bool FileConnection::othersWriting() const noexcept {
    sqlite3_file* file = openFileOf(db_);
    if (!file || file->pMethods != &guardedMethods)
        return false;
    int held = 0; // asked of the system's layer: of this very file, renamed over or not
    sqlite3_file* opened = system(file);
    return opened->pMethods->xCheckReservedLock(opened, &held) == SQLITE_OK && held != 0;
}

bool FileConnection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

bool FileConnection::isRowKey(const std::string& table, const std::string& column) const {
    const char* type = nullptr;
    int primaryKey = 0;
    return sqlite3_table_column_metadata(db_, "main", table.c_str(), column.c_str(), &type, nullptr, nullptr,
                                         &primaryKey, nullptr) == SQLITE_OK &&
           primaryKey && type && equalsIgnoreCase(type, "integer");
}

bool FileConnection::readOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

void FileConnection::beginUnitInTurn() {
    ContentRecord& record = ContentRecord::of(path());
    record.letWaitingGoFirst();
    busy_.turnOf = &path();
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    busy_.turnOf = nullptr;
    if (busy_.waitingTurn)
        record.waitingTurn(false);
    busy_.waitingTurn = false;
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db_);
        throw engineError("执行语句", code, sqlite3_errmsg(db_));
    }
}

void FileConnection::optimize(std::chrono::milliseconds wait) noexcept {
    runWithin("PRAGMA analysis_limit = " + std::to_string(AnalysisRows) + "; PRAGMA optimize", wait);
}

bool FileConnection::runWithin(const std::string& sql, std::chrono::milliseconds wait) noexcept {
    if (inTransaction())
        return false;
    busy_.limit = wait;
    const bool ran = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    busy_.limit = std::chrono::milliseconds(-1);
    return ran;
}

std::unique_ptr<FileConnection> FileConnection::createNew(const std::string& path) {
    const int file = createExclusive(path);
    if (file < 0)
        throw DbError("创建数据库", SQLITE_CANTOPEN, systemErrorText(errno) + "：" + path);
    ::close(file);
    try {
        return std::make_unique<FileConnection>(path);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
}

void FileConnection::createFile(const std::string& path, const std::string& schemaSql,
                                const std::string& seedSql,
                                const std::function<void(FileConnection&)>& fill) {
    constexpr const char* Operation = "创建数据库";
    if (std::filesystem::exists(std::filesystem::symlink_status(path)))
        throw DbError(Operation, SQLITE_CANTOPEN, systemErrorText(EEXIST) + "：" + path);
    removeAbandonedFiles(path);
    NewFile file = createFileBeside(path, Operation);
    try {
        FileConnection connection(file.path());
        connection.exec("BEGIN;\n" + schemaSql + "\n" + seedSql);
        if (fill)
            fill(connection);
        connection.exec("COMMIT");
        gatherMissingStatistics(connection);
    } catch (const DbError& error) {
        throw DbError(Operation, error.number(), error.description(), error.details());
    }
    if (const int error = file.placeNew(path))
        throw DbError(Operation, SQLITE_CANTOPEN, systemErrorText(error) + "：" + path);
    // Made whole here: the first desk to open it takes it as it is.
    if (const auto made = lookUnderReadLock(path))
        ContentRecord::of(path).write({ContentVerdict::Kind::Served, *made, {}}, true);
}

void FileConnection::exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db_);
        DbError failure = engineError("执行语句", code, error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw failure;
    }
}

std::int64_t FileConnection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

const FileConnection& asFile(const Connection& connection) {
    return static_cast<const FileConnection&>(connection);
}

std::unique_ptr<Statement> FileConnection::prepare(std::string_view sql, bool kept,
                                                   const std::string& operation) const {
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                           kept ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail) != SQLITE_OK)
        failStatement(operation);
    if (!stmt)
        throw DbError(operation, LibraryError::BadQuery, "语句为空");
    bool single = true;
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p) {
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') {
            single = false;
            break;
        }
    }
    return std::make_unique<FileStatement>(stmt, single);
}

namespace {
// Whether the engine's text says a table or column of the schema is missing
// ("no such table: main.czjl"), not one of the engine's own ("sqlite_stat1").
bool namesMissingSchemaPart(std::string_view engineText) {
    for (const std::string_view missing : {"no such table: ", "no such column: "}) {
        if (!engineText.starts_with(missing))
            continue;
        std::string_view name = engineText.substr(missing.size());
        if (name.starts_with("main."))
            name.remove_prefix(5);
        return !name.starts_with("sqlite_");
    }
    return false;
}
} // namespace

DbError FileConnection::statementError(const std::string& operation) const {
    const int code = sqlite3_extended_errcode(db_);
    const std::string engineText = sqlite3_errmsg(db_);
    // The library's statements name the schema's tables and columns, which
    // every file a desk serves holds (requireClubTables): one missing is the
    // file changed under the connection (a copy caught half done), said in
    // the words a fresh opening would use. A caller's statement may misname
    // one, and the engine's own tables (statistics, high-water marks) come
    // with their first use: the library asks for them knowing that.
    if (code == SQLITE_ERROR && openCallerQueries() == 0 && namesMissingSchemaPart(engineText)) {
        doubtSchema();
        return DbError(operation, LibraryError::NotClubDatabase,
                       describeFileFault(FileFault::NotClubDatabase, path()),
                       engineMessage(code, engineText));
    }
    // A page that reads as damaged, or a read cut short, from a file that
    // changed since the connection last looked at it: the file is being
    // copied over under the statement, not damaged. The next action opens
    // it afresh as content no commit put there.
    const int primary = code & 0xFF;
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code == SQLITE_IOERR_SHORT_READ) &&
        threadKept() && known().stamp && fileStamp() != known().stamp) {
        doubtFile();
        return DbError(operation, LibraryError::DatabaseInDoubt,
                       describeFileFault(FileFault::InDoubt, path()),
                       copyNotWhole("数据库文件在本次操作进行中被改写"));
    }
    return engineError(operation, code, engineText);
}

} // namespace tavik::db
