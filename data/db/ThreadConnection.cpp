#include "db/ThreadConnection.h"

#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/LastingIds.h"
#include "db/LaterIndexes.h"
#include "db/RecordSet.h"
#include "db/Statistics.h"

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
    // is the same the tables are, as SQLite itself assumes.
    std::optional<std::int64_t> checkedSchema;

    ~KeptConnection() { abandonIfInherited(); }

    // A connection must never be used, nor closed, by a child process that
    // inherited it through fork(): its file locks belong to the parent.
    void abandonIfInherited() {
        if (connection && process != ::getpid())
            new ConnectionPtr(std::move(connection)); // kept alive, untouched, until the child exits
    }
};

thread_local KeptConnection kept;

std::int64_t schemaVersion(const Connection& connection) {
    return Command::cached(connection, "PRAGMA schema_version", "打开数据库").open().integer(0);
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
    // Reading the schema's version reads the file's header; its tables are
    // read again only when the schema has changed (another desk's later
    // index, a file copied over this one).
    try {
        const std::int64_t schema = schemaVersion(connection);
        if (kept.checkedSchema != schema) {
            requireClubTables(connection);
            kept.checkedSchema = schema;
        }
    } catch (const DbError&) {
        kept = {};
        throw;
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
    kept = {connection, ::getpid(), {}, {}};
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
