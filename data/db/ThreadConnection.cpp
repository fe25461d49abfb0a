#include "db/ThreadConnection.h"

#include "db/Command.h"
#include "db/DbError.h"
#include "db/LaterIndexes.h"
#include "db/RecordSet.h"

#include <unistd.h>

namespace tavik::db {

namespace {

// The check a new connection makes when it opens, asked again of a kept one:
// the file is (still) a database that can be read.
constexpr const char* CheckSql = "SELECT count(*) FROM sqlite_master";
constexpr const char* OpenOperation = "打开数据库";

struct KeptConnection {
    ConnectionPtr connection;
    pid_t process = 0; // the process that opened it

    ~KeptConnection() { abandonIfInherited(); }

    // A connection must never be used, nor closed, by a child process that
    // inherited it through fork(): its file locks belong to the parent.
    void abandonIfInherited() {
        if (connection && process != ::getpid())
            new ConnectionPtr(std::move(connection)); // kept alive, untouched, until the child exits
    }
};

thread_local KeptConnection kept;

void check(const Connection& connection) {
    auto command = Command::cached(connection, CheckSql, OpenOperation);
    command.open();
}

// Whether the kept connection may serve `path` again.
bool keptServes(const std::string& path) {
    Connection& connection = *kept.connection;
    if (connection.path() != path || !connection.opensFileAtPath())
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
    try {
        check(connection);
    } catch (const DbError&) {
        kept = {};
        throw;
    }
    return true;
}

} // namespace

ConnectionPtr threadConnection(const std::string& path) {
    kept.abandonIfInherited();
    if (kept.connection && keptServes(path))
        return kept.connection;
    kept = {};
    auto connection = std::make_shared<Connection>(path);
    addLaterIndexes(*connection);
    kept = {connection, ::getpid()};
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
