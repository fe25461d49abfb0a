#include "db/ThreadConnection.h"

#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/CopyWatch.h"
#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/FileIdentity.h"
#include "db/LastingIds.h"
#include "db/LaterIndexes.h"
#include "db/RecordSet.h"
#include "db/Statistics.h"
#include "db/UnitOfWork.h"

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
    ConnectionPtr connection;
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
    // The highest change counter its checks read: another desk's commit
    // moves the counter on past it and past the connection's own commits'
    // (each commit by one); not moved on, it is another file (an older
    // copy, or one of a counter the desk saw) put in place.
    std::uint32_t highestCounter = 0;
    // The file could not take its upgrade when opened (LastingIds.h): tried
    // again at each unit of work's start, until it has.
    bool upgradePending = false;

    ~KeptConnection() { abandonIfInherited(); }

    // Lets go of the connection: objects still holding it take the thread's
    // connection again before their next statement (Connection::retired).
    void drop() {
        abandonIfInherited();
        if (connection)
            connection->retire();
        *this = {};
    }

    // A connection must never be used, nor closed, by a child process that
    // inherited it through fork(): its file locks belong to the parent.
    void abandonIfInherited() {
        if (connection && process != ::getpid())
            new ConnectionPtr(std::move(connection)); // kept alive, untouched, until the child exits
    }
};

thread_local KeptConnection kept;

constexpr const char* OpenOperation = "打开数据库";

std::atomic<std::int64_t> stillMs{CopyWait{}.still.count()};
std::atomic<std::int64_t> settledMs{CopyWait{}.settled.count()};
std::atomic<std::int64_t> patienceMs{CopyWait{}.patience.count()};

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
    // Content put in place by no commit (a copy, perhaps paused halfway) is
    // marked until its pages were found to hold together: every opening of
    // the path checks it until then, whichever thread or action comes next,
    // and however the connection that found it was given up.
    void markUnchecked(const std::string& path, bool unchecked) {
        const std::lock_guard lock(mutex_);
        byPath_[path].unchecked = unchecked;
    }
    bool unchecked(const std::string& path) {
        const std::lock_guard lock(mutex_);
        const auto served = byPath_.find(path);
        return served != byPath_.end() && served->second.unchecked;
    }
    void forget() {
        const std::lock_guard lock(mutex_);
        byPath_.clear();
    }

private:
    struct Served {
        std::optional<FileIdentity> identity;
        bool replaced = false;
        bool unchecked = false;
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
Versions versionsOf(const Connection& connection, std::optional<std::int64_t> seen) {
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
// then: the stamp is taken inside the read's transaction, where no commit
// can come between the two, so that a change after the moment always moves
// the stamp from the one known with them. `before` is the stamp as found
// before the read: when it is not the one the connection knows, the pages
// the connection keeps are dropped first (SQLite has dropped them already
// when another desk's commit moved it: this costs the few read since, which
// a copy may have followed). `moved`: the stamp is not the one known, or
// changed between the two (whatever did that came before the read). None
// when the file at the path is gone or is another file.
struct Reading {
    Versions versions;
    Connection::FileStamp stamp;
    bool moved = false;
    // What the file's header says against its size then (a copy caught half
    // done); nothing when they agree.
    std::optional<std::string> disagreement;
};
std::optional<Reading> readAtOneMoment(const Connection& connection, std::optional<std::int64_t> seen,
                                       const Connection::FileStamp& before) {
    const bool movedBefore = before != connection.knownStamp();
    if (movedBefore)
        connection.dropPageCache();
    const bool ownTransaction = !connection.inTransaction();
    if (ownTransaction)
        Command::cached(connection, "BEGIN", OpenOperation).execute();
    std::optional<Versions> versions;
    std::optional<Connection::FileStamp> stamp;
    std::optional<Connection::Header> header;
    try {
        versions = versionsOf(connection, seen);
        stamp = connection.fileStamp();
        header = connection.fileHeader();
    } catch (const DbError&) {
        if (ownTransaction)
            Command::cached(connection, "ROLLBACK", OpenOperation).execute();
        throw;
    }
    if (ownTransaction)
        Command::cached(connection, "COMMIT", OpenOperation).execute();
    if (!stamp || !connection.opens(*stamp))
        return std::nullopt;
    const bool movedSince = *stamp != before;
    if (movedSince && !movedBefore)
        connection.dropPageCache();
    return Reading{std::move(*versions), *stamp, movedBefore || movedSince,
                   header ? Connection::disagreement(*header, stamp->size) : "文件头无法读取"};
}

// Whether the kept connection may serve `path` again, before its file is
// looked at: the same path, no schema in doubt, no commit refused (its file
// moved under a unit), and no transaction no unit of work owns any more (its
// rollback failed): that is ended, or the connection given up.
bool keptMayServe(const std::string& path) {
    Connection& connection = *kept.connection;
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
// stamp, Connection::knownStamp) is not read at all. Otherwise the versions
// are read from the file's header: a stamp that moved while SQLite found no
// other commit (the data version stood) is content put in place by no
// commit of SQLite's -- a file copied over this one in place, whose header
// may even carry the very counter SQLite compares -- and the pages this
// connection keeps may be of the content replaced: false, and the file is
// opened afresh. So is a change counter below the highest seen (older
// content put back). Else the tables are read again when the schema's
// version changed, the schema's rows and the identity when another commit
// was seen; whatever fails there (another club's file, one that cannot tell
// whose it is) has the file opened afresh too, which fails in its own
// words. The file's header disagreeing with its size is a copy caught half
// done. Throws DbError only for a lock held past the busy timeout.
enum class KeptFile {
    Serves,   // the kept connection may serve the file
    Other,    // no file at the path
    Renamed,  // another file renamed there
    Replaced, // content put in place by no commit: a copy, perhaps still under way
};
KeptFile keptUnchanged(const std::string& path) {
    Connection& connection = *kept.connection;
    const auto stamp = connection.fileStamp();
    if (!stamp)
        return KeptFile::Other;
    if (!connection.opens(*stamp))
        return KeptFile::Renamed;
    if (stamp == connection.knownStamp() && connection.knownStampSettled())
        return KeptFile::Serves;
    std::optional<Reading> reading;
    try {
        reading = readAtOneMoment(connection, kept.checkedData, *stamp);
        if (!reading)
            return KeptFile::Other;
        const Versions& now = reading->versions;
        const bool otherCommit = now.data != kept.checkedData;
        if ((reading->moved && !otherCommit) || reading->disagreement)
            return KeptFile::Replaced;
        if (otherCommit) {
            const std::uint32_t counter = connection.changeCounter(OpenOperation);
            if (counter <= std::max(kept.highestCounter, connection.ownCounter()))
                return KeptFile::Replaced;
            kept.highestCounter = counter;
        }
        if (kept.checkedSchema != now.schema) {
            kept.checkedRows = requireClubTables(connection);
            kept.checkedSchema = now.schema;
        } else if (otherCommit && schemaRows(connection) != kept.checkedRows) {
            return KeptFile::Replaced; // its schema is not the file's
        }
        // Only something but this connection can have put another file in
        // place: while the data version stands, the identity is not read.
        if (otherCommit)
            servedFiles().confirm(path, now.identity);
        kept.checkedData = now.data;
    } catch (const DbError& error) {
        // A lock held past the busy timeout is not waited for twice; the
        // file is otherwise opened afresh and fails, if it does, as it would
        // for a fresh connection, in the same words.
        if ((error.number() & 0xFF) == SQLITE_BUSY && error.number() < LibraryError::BadDate)
            throw;
        return KeptFile::Replaced;
    }
    connection.knowStamp(reading->stamp);
    return KeptFile::Serves;
}

// The kept connection's file given its upgrade, if it can take it now.
void retryUpgrade(const std::string& path) {
    const Connection& connection = *kept.connection;
    if (connection.readOnly())
        return; // nothing this desk writes could take an ID
    const FileUpgrade upgrade = upgradeOlderFile(connection);
    kept.upgradePending = upgrade == FileUpgrade::NotNow;
    if (upgrade == FileUpgrade::Made)
        servedFiles().confirm(path, fileIdentityOf(connection));
}

// A file whose pages do not hold together (Connection::structureFault):
// what was found, and the file's stamp as the check read it.
struct StructureFault {
    std::string finding;
    Connection::FileStamp stamp;
};

// The file as the connection reads it now, in a read transaction of its own.
FileLook lookThrough(const Connection& connection) {
    return FileLook{connection.fileStamp(), connection.fileHeader().value_or(Connection::Header{})};
}

// The content checked whole (Connection::structureFault) in one read
// transaction, with a look at the file at its start and at its end, under
// the same lock (`watch`): a change between the two that no commit made
// (none can while the check reads) is the copy moving under the check. The
// file's stamp as the check read it; throws StructureFault when the pages
// do not hold together.
Connection::FileStamp checkWhole(const Connection& connection, CopyWatch& watch) {
    Command::cached(connection, "BEGIN", OpenOperation).execute();
    try {
        // A read takes the lock before the first look.
        Command::cached(connection, "SELECT count(*) FROM sqlite_master", OpenOperation).open();
        const FileLook before = lookThrough(connection);
        watch.observe(before, true);
        const auto fault = connection.structureFault();
        watch.observe(lookThrough(connection), true);
        Command::cached(connection, "COMMIT", OpenOperation).execute();
        const auto stamp = before.stamp.value_or(Connection::FileStamp{});
        if (fault)
            throw StructureFault{*fault, stamp};
        return stamp;
    } catch (const DbError&) {
        if (connection.inTransaction())
            Command::cached(connection, "ROLLBACK", OpenOperation).execute();
        throw;
    }
}

// The file at `path` opened and kept (kept.connection), if it passes, but
// nothing written into it yet (settleIn does that). `watch`: its content
// was put there by no commit (a copy, perhaps paused halfway), and its
// pages must hold together (checkWhole; throws StructureFault otherwise):
// the stamp of the content checked.
std::optional<Connection::FileStamp> openOnce(const std::string& path, CopyWatch* watch) {
    auto connection = std::make_shared<Connection>(path);
    // Before anything writes: a file of no tables (empty) or of another
    // program's is refused as it is, and left as it was; so is another
    // club's file where this desk served one, and one whose header disagrees
    // with its size. What passed is kept, so the connection's first use after
    // this compares with it as later ones do.
    const auto reading = readAtOneMoment(*connection, std::nullopt,
                                         connection->knownStamp().value_or(Connection::FileStamp{}));
    if (!reading)
        throw inDoubt(path, "数据库文件在打开时被替换");
    if (reading->disagreement)
        throw inDoubt(path, copyNotWhole(*reading->disagreement));
    const Versions& opened = reading->versions;
    connection->knowStamp(reading->stamp);
    SchemaRows rows = requireClubTables(*connection);
    servedFiles().confirm(path, opened.identity);
    const std::uint32_t counter = connection->changeCounter(OpenOperation);
    std::optional<Connection::FileStamp> checked;
    if (watch)
        checked = checkWhole(*connection, *watch);
    connection->markThreadKept();
    kept.connection = connection;
    kept.process = ::getpid();
    kept.checkedSchema = opened.schema;
    kept.checkedData = opened.data;
    kept.checkedRows = std::move(rows);
    kept.highestCounter = counter;
    return checked;
}

// Takes the outcome another desk recorded of a check of content this desk
// saw still (CheckRecord): whether there was one.
bool takeRecorded(const CheckRecord& record, CopyWatch& watch) {
    const auto outcome = record.read();
    if (!outcome || !watch.sawStill(outcome->stamp))
        return false;
    if (outcome->passed)
        watch.checkPassed(std::chrono::steady_clock::now());
    else
        watch.checkFailed(std::chrono::steady_clock::now(), outcome->finding);
    return true;
}

// What the kept connection, just opened, writes into its file before it
// serves: an older file's upgrade, the later indexes, the planner's
// statistics, the scratch files beside it settled.
void settleIn(const std::string& path) {
    Connection& connection = *kept.connection;
    try {
        const FileUpgrade upgrade = upgradeOlderFile(connection);
        addLaterIndexes(connection);
        gatherMissingStatistics(connection);
        settleAbandonedFiles(connection);
        if (upgrade == FileUpgrade::Made)
            servedFiles().confirm(path, fileIdentityOf(connection));
        // A unit's pages stay in memory until its commit has checked the
        // file (Connection::guardCommit): written earlier, they would be in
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

// The file at `path` opened afresh and kept, as the kept connection found
// it (`found`).
//
// Content put in place by no commit (a copy, perhaps still under way) is
// in doubt until it has stood still for CopyWait::settled and its pages hold
// together. The file is watched (CopyWatch: other desks' commits are not
// motion), checked whole once it has stood still for CopyWait::still
// (checkWhole; the check stands for the process until the file moves
// again), and served once it has stood still for CopyWait::settled: a copy
// pausing part-way for less than that goes on before anything is written,
// and one pausing longer is seen where its two versions of the file do not
// fit together. An empty file, one shorter than its header or one whose
// size disagrees with its header is a copy under way: never served, waited
// for while it changes. A fresh opening that fails as a copy caught half
// done would is watched the same way: a copy once the file changes (then in
// doubt), else said in its own words once it stands still (an empty or
// short file: once it stayed so through the patience). An action waits at
// most CopyWait::patience and is then refused (DatabaseInDoubt), a check
// under way being let finish; the watch and the check go on with the next.
//
// Before a file renamed over the one the kept connection has open is opened
// (however the kept connection came to be given up), a transaction another
// desk may have under way on the file replaced is waited for (its lock on
// that file, seen through the kept connection's descriptor): SQLite names
// its journal after the path, and an opening of the new file would take
// that journal for one a crashed desk left and roll it into the new file.
void openAfresh(const std::string& path, KeptFile found) {
    using Clock = std::chrono::steady_clock;
    const auto begun = Clock::now();
    const auto deadline = begun + std::chrono::milliseconds(patienceMs.load());
    const auto now = Connection::stampOf(path);
    if (kept.connection && now && !kept.connection->opens(*now)) {
        while (kept.connection->othersWriting() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (kept.connection->othersWriting()) {
            kept.drop();
            throw inDoubt(path, "被替换的数据库文件上仍有其他工作站在写入");
        }
    }
    kept.drop();
    servedFiles().refuseIfReplaced(path);
    // Content an earlier action found put in place by no commit stays in
    // doubt until it is served.
    bool doubt = found == KeptFile::Replaced || servedFiles().unchecked(path);
    if (!doubt) {
        try {
            openOnce(path, nullptr);
            settleIn(path);
            return;
        } catch (const DbError& error) {
            kept.drop();
            if (!mayBeACopy(error))
                throw;
        }
    }
    servedFiles().markUnchecked(path, doubt);
    CopyWatch& watch = CopyWatch::of(path);
    std::optional<CheckRecord> record; // made when a check is first due
    const std::chrono::milliseconds still{stillMs.load()}, settled{settledMs.load()};
    for (bool continued = false;; continued = true) {
        if (doubt && !servedFiles().unchecked(path)) {
            // Another thread of this process served the content meanwhile.
            kept.drop();
            openOnce(path, nullptr);
            settleIn(path);
            return;
        }
        const auto look = watch.look(continued);
        if (!watch.checkStands())
            kept.drop(); // opened for a check the file has since moved past
        if (look && look->shape() == FileLook::Shape::Missing) {
            openOnce(path, nullptr); // fails in its own words (or a file has come)
            kept.drop();
            continue;
        }
        if (!doubt && watch.movedSince(begun))
            servedFiles().markUnchecked(path, doubt = true);
        if (look && look->shape() == FileLook::Shape::Whole && watch.stillFor() >= still) {
            if (!doubt) {
                // Still since its opening failed: that failure in its own
                // words, unless the file changed just before the watch began.
                try {
                    openOnce(path, nullptr);
                } catch (const DbError&) {
                    kept.drop();
                    throw;
                }
                kept.drop();
                servedFiles().markUnchecked(path, doubt = true);
            }
            if (!watch.checkStands() && !watch.standingFault()) {
                // One desk checks, the others take its outcome.
                if (!record)
                    record.emplace(path);
                if (!takeRecorded(*record, watch) && (!record->available() || record->begin())) {
                    if (!takeRecorded(*record, watch)) {
                        const auto checkBegun = Clock::now();
                        try {
                            const auto checked = openOnce(path, &watch);
                            watch.checkPassed(checkBegun);
                            if (checked && !watch.movedSince(checkBegun))
                                record->record({*checked, true, {}});
                        } catch (const StructureFault& fault) {
                            kept.drop();
                            watch.checkFailed(checkBegun, fault.finding);
                            if (!watch.movedSince(checkBegun))
                                record->record({fault.stamp, false, fault.finding});
                        } catch (const DbError& error) {
                            // A file that stood still fails in its own words,
                            // unless it moved meanwhile (the copy went on).
                            record->done();
                            kept.drop();
                            watch.look(true);
                            if (!mayBeACopy(error) || !watch.movedSince(checkBegun))
                                throw;
                        }
                    }
                    record->done();
                }
            }
            if (watch.checkStands() && watch.stillFor() >= settled) {
                if (!kept.connection)
                    openOnce(path, nullptr); // checked by an earlier action, or another thread
                settleIn(path);
                servedFiles().markUnchecked(path, false);
                watch.reset();
                return;
            }
        }
        const auto at = Clock::now();
        if (at >= deadline) {
            kept.drop();
            if (!look)
                throw inDoubt(path, "数据库文件一直在被改写");
            if (look->shape() != FileLook::Shape::Whole) {
                // A file that stayed as it is (empty, cut short) is said in
                // its own words; one that changed is a copy under way.
                if (!watch.movedSince(begun)) {
                    openOnce(path, nullptr);
                    kept.drop();
                }
                throw inDoubt(path, copyNotWhole(look->said()));
            }
            if (const auto fault = watch.standingFault())
                throw inDoubt(path, copyNotWhole(*fault));
            throw inDoubt(path, watch.checkStands() ? "数据库文件刚被改写，尚不能确定已经复制完整"
                                                    : "数据库文件一直在被改写");
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(10), deadline - at));
    }
}

void rollbackQuietly(Connection& connection) {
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

ConnectionPtr threadConnection(const std::string& path) {
    kept.abandonIfInherited();
    KeptFile found = keptFoundReplaced() ? KeptFile::Replaced : KeptFile::Other;
    try {
        if (found == KeptFile::Other && kept.connection && keptMayServe(path)) {
            found = keptUnchanged(path);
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

ConnectionPtr beginThreadUnit(const std::string& path) {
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
        const ConnectionPtr connection = kept.connection;
        try {
            // IMMEDIATE takes the write lock now, so a second desk waits here
            // (busy timeout) instead of failing halfway through the unit.
            // SQLite reads the file's first page for it: one cut short by a
            // copy fails here.
            Command::cached(*connection, "BEGIN IMMEDIATE", "执行语句").execute();
            found = keptUnchanged(path);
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

ConnectionPtr checkedAgain(const ConnectionPtr& held) {
    if (auto unit = UnitOfWork::current())
        return unit;
    if (!held || !held->threadKept())
        return held;
    return threadConnection(held->path());
}

void setCopyWait(CopyWait wait) {
    stillMs.store(wait.still.count());
    settledMs.store(wait.settled.count());
    patienceMs.store(wait.patience.count());
}

void releaseThreadConnection() {
    kept.drop();
    servedFiles().forget();
    CopyWatch::forgetAll();
}

void optimizeThreadConnection() noexcept {
    kept.abandonIfInherited();
    if (kept.connection)
        kept.connection->optimize();
}

} // namespace tavik::db
