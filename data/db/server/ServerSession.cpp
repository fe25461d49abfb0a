#include "db/server/ServerSession.h"

#include "db/DbError.h"
#include "db/server/ServerConnection.h"

#include <unistd.h>

namespace tavik::db {

namespace {

struct KeptSession {
    std::shared_ptr<ServerConnection> connection;
    std::string location;
    pid_t process = 0;

    void drop() {
        if (connection) {
            connection->retire();
            if (process != ::getpid())
                new std::shared_ptr<ServerConnection>(std::move(connection)); // the parent's session
        }
        *this = {};
    }
};

thread_local KeptSession kept;

// The session for `location`: the one kept while it still reaches the
// server and is not left inside a transaction no unit owns; else a new one.
const std::shared_ptr<ServerConnection>& session(const std::string& location) {
    // A connection is also named by its shown location (Connection::path()).
    const bool same = kept.location == location || (kept.connection && kept.connection->path() == location);
    if (kept.connection &&
        (!same || kept.process != ::getpid() || kept.connection->lost() || kept.connection->inTransaction()))
        kept.drop();
    if (!kept.connection) {
        kept.connection = std::make_shared<ServerConnection>(location);
        kept.connection->markThreadKept();
        kept.location = location;
        kept.process = ::getpid();
    }
    return kept.connection;
}

} // namespace

ConnectionPtr serverThreadConnection(const std::string& location) {
    return session(location);
}

ConnectionPtr beginServerUnit(const std::string& location) {
    const auto connection = session(location);
    try {
        connection->beginUnitInTurn();
    } catch (const DbError&) {
        if (!connection->lost()) {
            try {
                connection->exec("ROLLBACK");
            } catch (const DbError&) {
            }
        }
        kept.drop();
        throw;
    }
    return connection;
}

void releaseServerConnection() {
    kept.drop();
}

} // namespace tavik::db
