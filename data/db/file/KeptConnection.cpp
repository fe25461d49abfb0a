#include "db/file/KeptConnection.h"

#include "core/MessageHook.h"
#include "core/Process.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/UnitOfWork.h"
#include "db/file/ContentRecord.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FileGuard.h"
#include "db/file/FileIdentity.h"
#include "db/file/LastingIds.h"
#include "db/file/LaterIndexes.h"
#include "db/file/Statistics.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace tavik::db {

namespace {

struct KeptConnection {
    std::shared_ptr<FileConnection> connection;
    pid_t process = 0; // the process that opened it
    // Its schema's version (SQLite's schema cookie) when it last passed the
    // check: while the cookie is the same the tables are, as SQLite itself
    // assumes -- unless another file was copied over this one in place,
    // keeping the version.
    std::optional<std::int64_t> checkedSchema;
    // The schema's rows then, and the connection's data version (which
    // changes when SQLite finds the file's header changed by anything but
    // this connection).
    SchemaRows checkedRows;
    std::int64_t checkedData = 0;
    // The file could not take its upgrade when opened (LastingIds.h): tried
    // again at each unit of work's start, until it has.
    bool upgradePending = false;

    ~KeptConnection() { abandonIfInherited(); }

    // Lets go of the connection: objects still holding it take the thread's
    // connection again before their next statement (FileConnection::retired).
    void drop() {
        abandonIfInherited();
        if (connection)
            connection->retire();
        *this = {};
    }

    // A connection must never be used, nor closed, by a child process that
    // inherited it through fork(): its file locks belong to the parent.
    void abandonIfInherited() {
        if (connection && process != thisProcess())
            new std::shared_ptr<FileConnection>(
                std::move(connection)); // kept alive, untouched, until the child exits
    }
};

thread_local KeptConnection kept;

constexpr const char* OpenOperation = "打开数据库";

DbError inDoubt(const std::string& path, const std::string& details) {
    return DbError(OpenOperation, LibraryError::DatabaseInDoubt, describeFileFault(FileFault::InDoubt, path),
                   details);
}

// What this process has served at each path: the identity of the file
// (FileIdentity.h), and whether another was since found in its place. Kept
// for the process, not a thread: a desk serves one club's file until it is
// restarted, whichever thread meets the other file.
class ServedFiles {
public:
    // Throws when another file was found at the path before.
    void refuseIfReplaced(const std::string& path) {
        const std::lock_guard lock(mutex_);
        const auto served = byPath_.find(path);
        if (served != byPath_.end() && served->second.replaced)
            throw replaced(path, served->second);
    }
    // The identity the file at `path` has now: remembered while none is; one
    // that differs from the remembered is another file, and the path is
    // refused from then on. None where one was (no file loses its identity)
    // is a file caught while being copied in (one cut short SQLite finds
    // damaged before this): that cannot tell, and only the action is refused.
    void confirm(const std::string& path, const std::optional<FileIdentity>& found) {
        const std::lock_guard lock(mutex_);
        Served& served = byPath_[path];
        if (served.replaced)
            throw replaced(path, served);
        if (!served.identity) {
            served.identity = found;
            return;
        }
        if (found == served.identity)
            return;
        if (!found)
            throw DbError(OpenOperation, LibraryError::DatabaseInDoubt,
                          describeFileFault(FileFault::InDoubt, path),
                          "本工作站使用的数据库标识为 " + *served.identity + "，该文件的为 无");
        served.replaced = true;
        served.found = *found;
        throw replaced(path, served);
    }
    void forget() {
        const std::lock_guard lock(mutex_);
        byPath_.clear();
    }

private:
    struct Served {
        std::optional<FileIdentity> identity;
        bool replaced = false;
        FileIdentity found; // the other file's identity, when replaced
    };
    static DbError replaced(const std::string& path, const Served& served) {
        return DbError(
            OpenOperation, LibraryError::DatabaseReplaced, describeFileFault(FileFault::Replaced, path),
            "本工作站使用的数据库标识为 " + served.identity.value_or("无") + "，该文件的为 " + served.found);
    }
    std::mutex mutex_;
    std::map<std::string, Served> byPath_;
};

ServedFiles& servedFiles() {
    static ServedFiles files;
    return files;
}

struct Versions {
    std::int64_t schema = 0;
    std::int64_t data = 0;
    // The file's identity, when the data version was not the one seen
    // (otherwise unread).
    std::optional<FileIdentity> identity;
};
// The file's schema version and the connection's data version, from the
// file's header in one read; and only when the data version is not `seen`
// (something but this connection wrote the file since, or none was seen
// yet), the file's identity in that same read: while the data version
// stands, nothing else is read.
Versions versionsOf(const FileConnection& connection, std::optional<std::int64_t> seen) {
    const std::int64_t seenData = seen.value_or(-1); // no data version is negative
    if (holdsIdentityTable(connection)) {
        static const std::string withIdentity =
            "SELECT schema_version, data_version, CASE WHEN data_version <> ? THEN (" +
            std::string(IdentityQuery) + ") END FROM pragma_schema_version, pragma_data_version";
        auto read = Command::cached(connection, withIdentity, OpenOperation);
        read.bind({seenData});
        const auto rs = read.open();
        Versions versions{rs.integer(0), rs.integer(1), std::nullopt};
        if (!rs.isNull(2))
            versions.identity = rs.rawText(2);
        return versions;
    }
    // A file without the identity's table (made before identities): as far
    // as SQLite knows, which fileIdentityOf asks again.
    auto read = Command::cached(
        connection, "SELECT schema_version, data_version FROM pragma_schema_version, pragma_data_version",
        OpenOperation);
    const auto rs = read.open();
    Versions versions{rs.integer(0), rs.integer(1), std::nullopt};
    if (versions.data != seenData)
        versions.identity = fileIdentityOf(connection);
    return versions;
}

// The versions (versionsOf) as of one moment of the file, with its stamp
// and header then: they are taken inside the read's transaction, where no
// commit can come between them, so that a change after the moment always
// moves the stamp from the one known with them. `before` is the stamp as
// found before the read: when it is not the one the connection knows, the
// pages the connection keeps are dropped first (SQLite has dropped them
// already when another desk's commit moved it: this costs the few read
// since, which a copy may have followed). `moved`: the stamp is not the one
// known, or changed between the two (whatever did that came before the
// read). None when the file at the path is gone or is another file.
struct Reading {
    Versions versions;
    FileLook look;
    bool moved = false;
};
std::optional<Reading> readAtOneMoment(const FileConnection& connection, std::optional<std::int64_t> seen,
                                       const FileStamp& before) {
    const bool movedBefore = before != connection.known().stamp;
    if (movedBefore)
        connection.dropPageCache();
    const bool ownTransaction = !connection.inTransaction();
    if (ownTransaction)
        Command::cached(connection, "BEGIN", OpenOperation).execute();
    std::optional<Versions> versions;
    FileLook look;
    try {
        versions = versionsOf(connection, seen);
        look = connection.look();
    } catch (const DbError&) {
        if (ownTransaction)
            Command::cached(connection, "ROLLBACK", OpenOperation).execute();
        throw;
    }
    if (ownTransaction)
        Command::cached(connection, "COMMIT", OpenOperation).execute();
    if (!look.stamp || !connection.opens(*look.stamp))
        return std::nullopt;
    const bool movedSince = *look.stamp != before;
    if (movedSince && !movedBefore)
        connection.dropPageCache();
    return Reading{std::move(*versions), look, movedBefore || movedSince};
}

// Whether the kept connection may serve `path` again, before its file is
// looked at: the same path, no schema in doubt, no commit refused (its file
// moved under a unit), and no transaction no unit of work owns any more (its
// rollback failed): that is ended, or the connection given up.
bool keptMayServe(const std::string& path) {
    FileConnection& connection = *kept.connection;
    if (connection.path() != path || connection.schemaInDoubt() || connection.commitRefused())
        return false;
    if (connection.inTransaction()) {
        try {
            connection.exec("ROLLBACK");
        } catch (const DbError&) {
        }
        if (connection.inTransaction())
            return false;
    }
    return true;
}

// Whether the kept connection still sees the file as it is, so it may serve
// it (the check a new connection makes when it opens, asked again of a kept
// one). A file nothing wrote to since this connection last knew it (its
// stamp, FileConnection::known) is not read at all. Otherwise the versions are
// read with the file's header: a stamp that moved while SQLite found no
// other commit (the data version stood) is content put in place by no
// commit of SQLite's -- a file copied over this one in place, whose header
// may even carry the very counter SQLite compares -- and the pages this
// connection keeps may be of the content replaced: the file is opened
// afresh, its content in doubt. So is a change that is not other desks'
// commits (commitsBetween: the counter not moved on a little past the one
// known, the header disagreeing with the size), or the file written since
// the last commit recorded beside it with that commit's header left as it
// was (a copy of the very content the desks left, which the counter alone
// would take for their commits). Else the tables are read
// again when the schema's version changed, the schema's rows and the
// identity when another commit was seen; whatever fails there (another
// club's file, one that cannot tell whose it is) has the file opened afresh
// too, which fails in its own words. Throws DbError only for a lock held
// past the busy timeout.
enum class KeptFile {
    Serves,   // the kept connection may serve the file
    Other,    // no file at the path
    Renamed,  // another file renamed there
    Replaced, // content put in place by no commit: a copy, perhaps still under way
};

// Whether the file's schema, read again after another desk's write, is
// still the one the kept connection checked.
bool schemaStillChecked(const FileConnection& connection, const Versions& now, bool otherCommit) {
    if (kept.checkedSchema != now.schema) {
        kept.checkedRows = requireClubTables(connection);
        kept.checkedSchema = now.schema;
        return true;
    }
    return !otherCommit || schemaRows(connection) == kept.checkedRows;
}

KeptFile keptFinds(const std::string& path) {
    FileConnection& connection = *kept.connection;
    const auto stamp = connection.fileStamp();
    if (!stamp)
        return KeptFile::Other;
    if (!connection.opens(*stamp))
        return KeptFile::Renamed;
    if (stamp == connection.known().stamp && connection.knownSettled())
        return KeptFile::Serves;
    std::optional<Reading> reading;
    try {
        reading = readAtOneMoment(connection, kept.checkedData, *stamp);
        if (!reading)
            return KeptFile::Other;
        const bool otherCommit = reading->versions.data != kept.checkedData;
        if (otherCommit ? !commitsBetween(connection.known(), reading->look) ||
                              ContentRecord::of(path).writtenOverSinceRecorded(reading->look)
                        : reading->moved)
            return KeptFile::Replaced;
        if (!schemaStillChecked(connection, reading->versions, otherCommit))
            return KeptFile::Replaced; // its schema is not the file's
        // Only something but this connection can have put another file in
        // place: while the data version stands, the identity is not read.
        if (otherCommit)
            servedFiles().confirm(path, reading->versions.identity);
        kept.checkedData = reading->versions.data;
    } catch (const DbError& error) {
        // A lock held past the busy timeout is not waited for twice; the
        // file is otherwise opened afresh and fails, if it does, as it would
        // for a fresh connection, in the same words.
        if ((error.number() & 0xFF) == SQLITE_BUSY && error.number() < LibraryError::BadDate)
            throw;
        return KeptFile::Replaced;
    }
    connection.know(reading->look);
    return KeptFile::Serves;
}

// The kept connection's file given its upgrade, if it can take it now.
void retryUpgrade(const std::string& path) {
    const FileConnection& connection = *kept.connection;
    if (connection.readOnly())
        return; // nothing this desk writes could take an ID
    const FileUpgrade upgrade = upgradeOlderFile(connection);
    kept.upgradePending = upgrade == FileUpgrade::NotNow;
    if (upgrade == FileUpgrade::Made)
        servedFiles().confirm(path, fileIdentityOf(connection));
}

// The file at `path` opened and kept (kept.connection), if it passes, but
// nothing written into it yet (settleIn does that): before anything writes,
// a file of no tables (empty) or of another program's is refused as it is,
// and left as it was; so is another club's file where this desk served one.
// What passed is kept, so the connection's first use after this compares
// with it as later ones do; its look at the file is the connection's known().
void openOnce(const std::string& path) {
    auto connection = std::make_shared<FileConnection>(path);
    const auto reading =
        readAtOneMoment(*connection, std::nullopt, connection->known().stamp.value_or(FileStamp{}));
    if (!reading)
        throw inDoubt(path, "数据库文件在打开时被替换");
    if (const auto disagrees = disagreement(reading->look.header, reading->look.stamp->size))
        throw inDoubt(path, copyNotWhole(*disagrees));
    connection->know(reading->look);
    SchemaRows rows = requireClubTables(*connection);
    servedFiles().confirm(path, reading->versions.identity);
    connection->markThreadKept();
    kept.connection = connection;
    kept.process = thisProcess();
    kept.checkedSchema = reading->versions.schema;
    kept.checkedData = reading->versions.data;
    kept.checkedRows = std::move(rows);
}

// Each table's mark of the IDs handed out raised to its highest ID where it
// lay below (content that came out of doubt: a backup whose mark lags),
// said in one box.
void mendLowIdMarks(FileConnection& connection) {
    const auto raised = raiseLowIdMarks(connection);
    if (raised.empty())
        return;
    std::string said = "数据库文件 " + connection.path() + " 中";
    for (std::size_t i = 0; i < raised.size(); ++i)
        said += (i ? "；" : "") + std::string("表 ") + raised[i].table + " 记录的已发出最大编号 " +
                std::to_string(raised[i].was) + " 小于表中已有的编号 " + std::to_string(raised[i].now) +
                "，已改为 " + std::to_string(raised[i].now);
    showLibraryMessage(said + "，编号不会重复发出");
}

// What the kept connection, just opened, writes into its file before it
// serves: an older file's upgrade, the later indexes, the planner's
// statistics, the scratch files beside it settled; for content that came
// out of doubt, its IDs' marks mended.
void settleIn(const std::string& path, bool afterDoubt) {
    FileConnection& connection = *kept.connection;
    try {
        const FileUpgrade upgrade = upgradeOlderFile(connection);
        if (afterDoubt)
            mendLowIdMarks(connection);
        addLaterIndexes(connection);
        gatherMissingStatistics(connection);
        settleAbandonedFiles(connection);
        if (upgrade == FileUpgrade::Made)
            servedFiles().confirm(path, fileIdentityOf(connection));
        // A unit's pages stay in memory until its commit has checked the
        // file (FileConnection::guardCommit): written earlier, they would be in
        // a copy put in place meanwhile, and its rollback would write the
        // pages it replaced back over that copy.
        connection.exec("PRAGMA cache_spill = OFF");
        kept.upgradePending = upgrade == FileUpgrade::NotNow;
    } catch (...) {
        kept.drop();
        throw;
    }
}

// Whether an opening's failure may be a copy caught half done: a file
// that is empty, damaged, lacks the tables, cannot tell its identity or
// disagrees with its header -- as a file being written by a copy is for a
// moment. Not a file missing, locked or of another club.
bool mayBeACopy(const DbError& error) {
    switch (error.number()) {
    case LibraryError::DatabaseInDoubt:
    case LibraryError::NotClubDatabase:
        return true;
    default:
        return (error.number() & 0xFF) == SQLITE_CORRUPT || (error.number() & 0xFF) == SQLITE_NOTADB ||
               error.number() == SQLITE_IOERR_SHORT_READ;
    }
}

// Lets go of the kept connection before the file is opened afresh. Before a
// file renamed over the one it has open is opened (however the kept
// connection came to be given up), a transaction another desk may have
// under way on the file replaced is waited for (its lock on that file, seen
// through the kept connection's descriptor): SQLite names its journal after
// the path, and an opening of the new file would take that journal for one
// a crashed desk left and roll it into the new file.
void leaveKept(const std::string& path, std::chrono::steady_clock::time_point deadline) {
    const auto now = FileStamp::of(path);
    if (kept.connection && now && !kept.connection->opens(*now)) {
        while (kept.connection->othersWriting() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (kept.connection->othersWriting()) {
            kept.drop();
            throw inDoubt(path, "被替换的数据库文件上仍有其他工作站在写入");
        }
    }
    kept.drop();
}

// The file opened and kept (openOnce): nothing, or the failure of an
// opening that may have caught a copy half done (any other is thrown).
std::optional<DbError> openUnlessACopy(const std::string& path) {
    try {
        openOnce(path);
        return std::nullopt;
    } catch (const DbError& error) {
        kept.drop();
        if (!mayBeACopy(error))
            throw;
        return error;
    }
}

// A fresh opening of content not in doubt for this process: served when the
// record beside the file says a desk served this very content (a commit
// left it, or the library made the file); otherwise (a copy since, or a
// file no desk of this version served yet) it is in doubt, as is a file
// that fails to open as a copy caught half done would. Whether it serves.
bool openVouched(const std::string& path, FileGuard& guard) {
    if (openUnlessACopy(path) || !guard.recordServes(kept.connection->known())) {
        kept.drop();
        guard.doubt();
        return false;
    }
    settleIn(path, false);
    return true;
}

// The content the guard found whole (`whole`), opened and served: whether
// it was still that content (or moved on from it only by other desks'
// commits) when opened. A file found whole that fails to open stands as it
// is, and is said in its own words.
bool openWhole(const std::string& path, const FileLook& whole, FileGuard& guard) {
    if (const auto failure = openUnlessACopy(path)) {
        if (const auto now = lookUnderReadLock(path); now && !now->sameAs(whole))
            return false; // moved since: the copy went on
        guard.judged(whole, *failure);
        throw *failure;
    }
    const FileLook& opened = kept.connection->known();
    if (!opened.sameAs(whole) && !commitsBetween(whole, opened)) {
        kept.drop();
        return false;
    }
    settleIn(path, true);
    guard.served(opened);
    return true;
}

// The file at `path` opened afresh and kept, as the kept connection found
// it (`found`): served at once when no doubt stands and the record vouches
// for its content (openVouched), else once the guard finds it whole
// (FileGuard::awaitWhole: at most CopyWait::patience, then refused).
void openAfresh(const std::string& path, KeptFile found) {
    const auto deadline = std::chrono::steady_clock::now() + copyWait().patience;
    leaveKept(path, deadline);
    servedFiles().refuseIfReplaced(path);
    FileGuard& guard = FileGuard::of(path);
    if (found == KeptFile::Replaced)
        guard.doubt();
    if (!guard.inDoubt() && openVouched(path, guard))
        return;
    const auto asItStands = [&path] {
        openOnce(path);
        kept.drop();
    };
    while (!openWhole(path, guard.awaitWhole(deadline, asItStands), guard)) {
    }
}

void rollbackQuietly(FileConnection& connection) {
    try {
        connection.exec("ROLLBACK");
    } catch (const DbError&) {
    }
}

// Whether the kept connection's file was found moved under a unit of its
// (its commit refused), or under a statement: content put in place by no
// commit.
bool keptFoundReplaced() {
    return kept.connection && (kept.connection->commitRefused() || kept.connection->fileInDoubt());
}

} // namespace

ConnectionPtr fileThreadConnection(const std::string& path) {
    kept.abandonIfInherited();
    KeptFile found = keptFoundReplaced() ? KeptFile::Replaced : KeptFile::Other;
    try {
        if (found == KeptFile::Other && kept.connection && keptMayServe(path)) {
            found = keptFinds(path);
            if (found == KeptFile::Serves)
                return kept.connection;
        }
    } catch (const DbError&) {
        kept.drop();
        throw;
    }
    openAfresh(path, found);
    return kept.connection;
}

ConnectionPtr beginFileUnit(const std::string& path) {
    kept.abandonIfInherited();
    // The check is made under the write lock, where no other desk's commit
    // can come between it and the unit's writes. A file replaced under the
    // kept connection is opened afresh, as openAfresh() waits for it, and
    // checked again; one replaced again and again is being copied in right now.
    constexpr int Tries = 3;
    std::optional<KeptFile> found; // what the last check found, once one failed
    if (keptFoundReplaced())
        found = KeptFile::Replaced;
    for (int attempt = 1;; ++attempt) {
        if (!found && kept.connection && keptMayServe(path)) {
            // Before the unit hands out any ID, and never for a read: an
            // older file's upgrade (its own connection, a scratch schema, a
            // journal) costs milliseconds even when it fails.
            if (kept.upgradePending)
                retryUpgrade(path);
        } else {
            openAfresh(path, found.value_or(KeptFile::Other));
        }
        const auto connection = kept.connection;
        try {
            // IMMEDIATE takes the write lock now, so a second desk waits here
            // (busy timeout) instead of failing halfway through the unit.
            // SQLite reads the file's first page for it: one cut short by a
            // copy fails here.
            connection->beginUnitInTurn();
            found = keptFinds(path);
        } catch (const DbError& error) {
            if (!mayBeACopy(error)) {
                rollbackQuietly(*connection);
                kept.drop();
                throw;
            }
            found = KeptFile::Replaced;
        }
        if (found == KeptFile::Serves) {
            connection->guardCommit();
            return connection;
        }
        rollbackQuietly(*connection);
        if (attempt == Tries) {
            kept.drop();
            throw inDoubt(path, "数据库文件在打开后又被替换");
        }
    }
}

void releaseFileConnection() {
    kept.drop();
    servedFiles().forget();
    FileGuard::forgetAll();
    ContentRecord::forgetAll();
}

void optimizeFileConnection() noexcept {
    kept.abandonIfInherited();
    if (kept.connection)
        kept.connection->optimize();
}

} // namespace tavik::db
