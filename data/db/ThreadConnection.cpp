/*
 * Picks the file's or the server's per-thread connection by what the path names, and settles which
 * connection a long-held object uses next.
 */
#include "db/ThreadConnection.h"

#include "db/UnitOfWork.h"
#include "db/file/KeptConnection.h"
#include "db/server/ServerSession.h"

namespace tavik::db {

ConnectionPtr threadConnection(const std::string& path) {
    return namesServer(path) ? serverThreadConnection(path) : fileThreadConnection(path);
}

ConnectionPtr beginThreadUnit(const std::string& path) {
    return namesServer(path) ? beginServerUnit(path) : beginFileUnit(path);
}

ConnectionPtr checkedAgain(const ConnectionPtr& held) {
    // The open unit comes before any held connection, so that the next statement joins its
    // transaction.
    if (auto unit = UnitOfWork::current())
        return unit;
    if (!held || !held->threadKept())
        return held;
    return threadConnection(held->path());
}

bool firstOfOutage(const DbError& error) {
    // The text itself decides for ServerLost, so whoever throws the first one must use
    // ServerUnreachable unchanged.
    return error.number() != LibraryError::ServerLost || error.description() == ServerUnreachable;
}

void releaseThreadConnection() {
    releaseFileConnection();
    releaseServerConnection();
}

void optimizeThreadConnection() noexcept {
    optimizeFileConnection();
}

} // namespace tavik::db
