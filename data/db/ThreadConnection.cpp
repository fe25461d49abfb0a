#include "db/ThreadConnection.h"

#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/LastingIds.h"
#include "db/LaterIndexes.h"
#include "db/RecordSet.h"
#include "db/Statistics.h"

#include <sqlite3.h>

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

    ~KeptConnection() { abandonIfInherited(); }

    // A connection must never be used, nor closed, by a child process that
    // inherited it through fork(): its file locks belong to the parent.
    void abandonIfInherited() {
        if (connection && process != ::getpid())
            new ConnectionPtr(std::move(connection)); // kept alive, untouched, until the child exits
    }
};

thread_local KeptConnection kept;

struct Versions {
    std::int64_t schema = 0;
    std::int64_t data = 0;
};
// The file's schema version and the connection's data version, from the
// file's header in one read.
Versions versionsOf(const Connection& connection) {
    auto versions = Command::cached(
        connection, "SELECT schema_version, data_version FROM pragma_schema_version, pragma_data_version",
        "打开数据库");
    const auto rs = versions.open();
    return {rs.integer(0), rs.integer(1)};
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
        const Versions now = versionsOf(connection);
        if (kept.checkedSchema != now.schema) {
            kept.checkedRows = requireClubTables(connection);
            kept.checkedSchema = now.schema;
        } else if (kept.checkedData != now.data && schemaRows(connection) != kept.checkedRows) {
            kept = {}; // its schema is not the file's: the file is opened afresh
            return false;
        }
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

} // namespace

ConnectionPtr threadConnection(const std::string& path) {
    kept.abandonIfInherited();
    if (kept.connection && keptServes(path))
        return kept.connection;
    kept = {};
    auto connection = std::make_shared<Connection>(path);
    // Before anything writes: a file of no tables (empty) or of another
    // program's is refused as it is, and left as it was.
    requireClubTables(*connection);
    upgradeToLastingIds(*connection);
    addLaterIndexes(*connection);
    gatherMissingStatistics(*connection);
    kept.connection = connection;
    kept.process = ::getpid();
    return connection;
}

void releaseThreadConnection() {
    kept.abandonIfInherited();
    kept = {};
}

void optimizeThreadConnection() noexcept {
    kept.abandonIfInherited();
    if (kept.connection)
        kept.connection->optimize();
}

} // namespace tavik::db
