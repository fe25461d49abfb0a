#include "db/server/ServerSession.h"

#include "core/Process.h"
#include "db/DbError.h"
#include "db/server/ServerConnection.h"

#include <atomic>

namespace tavik::db {

namespace {

// Whether the desk has said the server cannot be reached since it last
// reached it: process-wide, as the desk is.
std::atomic<bool> outageTold{false};

struct KeptSession {
    std::shared_ptr<ServerConnection> connection;
    std::string location;
    pid_t process = 0;

    void drop() {
        if (connection) {
            connection->retire();
            if (process != thisProcess())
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
    if (kept.connection && (!same || kept.process != thisProcess() || kept.connection->lost() ||
                            kept.connection->inTransaction()))
        kept.drop();
    if (!kept.connection) {
        std::shared_ptr<ServerConnection> opened;
        try {
            opened = std::make_shared<ServerConnection>(location);
        } catch (const DbError& error) {
            throw toldOncePerOutage(error);
        }
        outageTold = false;
        // A database without the club's tables (another database named by
        // mistake) is refused as the file refuses another program's file.
        if (opened->columnsOf("employee").empty())
            throw DbError("打开数据库", LibraryError::NotClubDatabase,
                          "远程数据库 " + opened->path() +
                              " 不是本系统的数据库，请联系管理员检查所连接的数据库");
        kept.connection = std::move(opened);
        kept.connection->markThreadKept();
        kept.location = location;
        kept.process = thisProcess();
    }
    return kept.connection;
}

} // namespace

ConnectionPtr serverThreadConnection(const std::string& location) {
    return session(location);
}

ConnectionPtr beginServerUnit(const std::string& location) {
    // A session kept from before the server went away fails its BEGIN, of
    // which nothing reached the server: the unit begins once more in a new
    // session rather than failing a desk whose server is back. A BEGIN the
    // server left unanswered is not tried again: the desk has waited on it
    // as long as it waits on a server, and a new session would wait again.
    for (int attempt = 0;; ++attempt) {
        const auto connection = session(location);
        try {
            connection->beginUnitWithFirstStatement();
            return connection;
        } catch (const DbError& error) {
            const bool lost = connection->lost();
            const bool again = lost && attempt == 0 && !connection->wentSilent();
            if (again && error.description() == ServerUnreachable)
                outageTold = false; // not shown: the unit begins again in a new session
            if (!lost) {
                try {
                    connection->exec("ROLLBACK");
                } catch (const DbError&) {
                }
            }
            kept.drop();
            if (!again)
                throw;
        }
    }
}

DbError toldOncePerOutage(const DbError& lost) {
    if (lost.number() != LibraryError::ServerLost || lost.description() != ServerUnreachable ||
        !outageTold.exchange(true))
        return lost;
    return DbError(lost.operation(), lost.number(),
                   "远程数据库仍无法连接，本次操作没有进行，请在服务器恢复后再试", lost.details());
}

void releaseServerConnection() {
    kept.drop();
}

} // namespace tavik::db
