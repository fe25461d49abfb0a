#include "db/ThreadConnection.h"

#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/FileIdentity.h"
#include "db/LastingIds.h"
#include "db/LaterIndexes.h"
#include "db/NewFiles.h"
#include "db/RecordSet.h"
#include "db/Statistics.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace tavik::db {

namespace {

struct KeptConnection {
    ConnectionPtr connection;
    pid_t process = 0; // the process that opened it
    // The file as it was when it last passed the check: while it is so,
    // the check would find the same.
    std::optional<Connection::FileStamp> checked;
    // Its schema's version (SQLite's schema cookie) then: while the cookie
    // is the same the tables are, as SQLite itself assumes -- unless another
    // file was copied over this one in place, keeping the version.
    std::optional<std::int64_t> checkedSchema;
    // The schema's rows then, and the connection's data version (which
    // changes when anything but this connection writes the file, a copy
    // over it included): while that is the same, no other schema came in.
    SchemaRows checkedRows;
    std::int64_t checkedData = 0;
    // The file could not take its upgrade when opened (LastingIds.h): tried
    // again each time the connection is handed out, until it has.
    bool upgradePending = false;

    ~KeptConnection() { abandonIfInherited(); }

    // A connection must never be used, nor closed, by a child process that
    // inherited it through fork(): its file locks belong to the parent.
    void abandonIfInherited() {
        if (connection && process != ::getpid())
            new ConnectionPtr(std::move(connection)); // kept alive, untouched, until the child exits
    }
};

thread_local KeptConnection kept;

constexpr const char* OpenOperation = "打开数据库";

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
    // that differs from the remembered (or none where one was: no file loses
    // its identity) is another file, and the path is refused from then on.
    void confirm(const std::string& path, const std::optional<FileIdentity>& found) {
        const std::lock_guard lock(mutex_);
        Served& served = byPath_[path];
        if (!served.identity) {
            served.identity = found;
            return;
        }
        if (found == served.identity && !served.replaced)
            return;
        if (!served.replaced) {
            served.replaced = true;
            served.found = found.value_or("无");
        }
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

// Whether the kept connection may serve `path` again.
bool keptServes(const std::string& path) {
    Connection& connection = *kept.connection;
    if (connection.path() != path)
        return false;
    const auto stamp = connection.fileStamp();
    if (!stamp || !connection.opens(*stamp))
        return false;
    if (connection.inTransaction()) {
        // A transaction no unit of work owns any more (its rollback failed):
        // end it, or give the connection up.
        try {
            connection.exec("ROLLBACK");
        } catch (const DbError&) {
        }
        if (connection.inTransaction())
            return false;
    }
    // Reading the schema again costs more than many an everyday statement:
    // a file nothing wrote to since it passed is not checked again.
    if (kept.checked == stamp)
        return true;
    // The check a new connection makes when it opens, asked again of a kept
    // one: the file is (still) a database of this system that can be read.
    // Reading the versions reads the file's header; its tables are read
    // again only when the schema has changed (another desk's later index, a
    // file copied over this one), and the schema's rows only when something
    // else wrote the file, to tell a file copied over this one that kept
    // the version.
    try {
        const Versions now = versionsOf(connection, kept.checkedData);
        if (kept.checkedSchema != now.schema) {
            kept.checkedRows = requireClubTables(connection);
            kept.checkedSchema = now.schema;
        } else if (kept.checkedData != now.data && schemaRows(connection) != kept.checkedRows) {
            kept = {}; // its schema is not the file's: the file is opened afresh
            return false;
        }
        // Only something but this connection can have put another file in
        // place: while the data version stands, the identity is not read.
        if (kept.checkedData != now.data)
            servedFiles().confirm(path, now.identity);
        kept.checkedData = now.data;
    } catch (const DbError& error) {
        kept = {};
        // The file is opened afresh and fails, if it does, as it would for a
        // fresh connection, in the same words; a lock held past the busy
        // timeout is not waited for twice.
        if ((error.number() & 0xFF) == SQLITE_BUSY && error.number() < LibraryError::BadDate)
            throw;
        return false;
    }
    if (Connection::settledStamp(*stamp))
        kept.checked = stamp;
    else
        kept.checked.reset();
    return true;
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

} // namespace

ConnectionPtr threadConnection(const std::string& path) {
    kept.abandonIfInherited();
    if (kept.connection && keptServes(path)) {
        if (kept.upgradePending)
            retryUpgrade(path);
        return kept.connection;
    }
    kept = {};
    servedFiles().refuseIfReplaced(path);
    auto connection = std::make_shared<Connection>(path);
    // Before anything writes: a file of no tables (empty) or of another
    // program's is refused as it is, and left as it was; so is another
    // club's file where this desk served one. What passed is kept, so the
    // connection's first use after this compares with it as later ones do.
    const Versions opened = versionsOf(*connection, std::nullopt);
    SchemaRows rows = requireClubTables(*connection);
    servedFiles().confirm(path, opened.identity);
    const FileUpgrade upgrade = upgradeOlderFile(*connection);
    addLaterIndexes(*connection);
    gatherMissingStatistics(*connection);
    removeAbandonedFiles(path);
    if (upgrade == FileUpgrade::Made)
        servedFiles().confirm(path, fileIdentityOf(*connection));
    kept.connection = connection;
    kept.process = ::getpid();
    kept.checkedSchema = opened.schema;
    kept.checkedData = opened.data;
    kept.checkedRows = std::move(rows);
    kept.upgradePending = upgrade == FileUpgrade::NotNow;
    return connection;
}

void releaseThreadConnection() {
    kept.abandonIfInherited();
    kept = {};
    servedFiles().forget();
}

void optimizeThreadConnection() noexcept {
    kept.abandonIfInherited();
    if (kept.connection)
        kept.connection->optimize();
}

} // namespace tavik::db
