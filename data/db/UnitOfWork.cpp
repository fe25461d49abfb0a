#include "db/UnitOfWork.h"

#include "db/DatabaseLocation.h"

namespace tavik::db {

namespace {
thread_local ConnectionPtr openConnection;
thread_local int openDepth = 0;

std::string savepoint(int depth) {
    return "unit_of_work_" + std::to_string(depth);
}
} // namespace

UnitOfWork::UnitOfWork() : UnitOfWork(databasePath()) {}

UnitOfWork::UnitOfWork(const std::string& path) {
    if (openDepth == 0) {
        auto connection = std::make_shared<Connection>(path);
        // IMMEDIATE takes the write lock now, so a second desk waits here
        // (busy timeout) instead of failing halfway through the unit.
        connection->exec("BEGIN IMMEDIATE");
        openConnection = std::move(connection);
    } else {
        openConnection->exec("SAVEPOINT " + savepoint(openDepth));
    }
    connection_ = openConnection;
    depth_ = openDepth++;
}

UnitOfWork::~UnitOfWork() {
    if (!done_) {
        try {
            if (depth_ == 0)
                connection_->exec("ROLLBACK");
            else
                connection_->exec("ROLLBACK TO " + savepoint(depth_) + "; RELEASE " + savepoint(depth_));
        } catch (...) {
            // A failed rollback leaves SQLite to roll back when the connection closes.
        }
    }
    --openDepth;
    if (openDepth == 0)
        openConnection.reset();
}

void UnitOfWork::commit() {
    if (done_)
        return;
    if (depth_ == 0)
        connection_->exec("COMMIT");
    else
        connection_->exec("RELEASE " + savepoint(depth_));
    done_ = true;
}

ConnectionPtr UnitOfWork::current() {
    return openConnection;
}

} // namespace tavik::db
