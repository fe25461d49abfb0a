#include "db/UnitOfWork.h"

#include "db/Command.h"
#include "db/DatabaseLocation.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"

namespace tavik::db {

namespace {
thread_local ConnectionPtr unitConnection;
thread_local int openDepth = 0;

std::string savepoint(int depth) {
    return "unit_of_work_" + std::to_string(depth);
}

// The statements of a unit are fixed texts, kept prepared like the library's others.
void run(const Connection& connection, const std::string& sql) {
    Command::cached(connection, sql, "执行语句").execute();
}
} // namespace

UnitOfWork::UnitOfWork() : UnitOfWork(databasePath()) {}

UnitOfWork::UnitOfWork(const std::string& path) {
    if (openDepth == 0) {
        unitConnection = beginThreadUnit(path);
    } else {
        run(*unitConnection, "SAVEPOINT " + savepoint(openDepth));
    }
    connection_ = unitConnection;
    depth_ = openDepth++;
}

UnitOfWork::~UnitOfWork() {
    if (!done_) {
        try {
            if (depth_ == 0) {
                connection_->rollbackUnit();
            } else {
                run(*connection_, "ROLLBACK TO " + savepoint(depth_));
                run(*connection_, "RELEASE " + savepoint(depth_));
            }
        } catch (...) {
            // The next unit or facade object of the thread finds the
            // transaction still open and ends it (threadConnection).
        }
    }
    if (depth_ == 0)
        connection_->unguardCommit();
    --openDepth;
    if (openDepth == 0)
        unitConnection.reset();
}

void UnitOfWork::commit() {
    if (done_)
        return;
    if (depth_ > 0) {
        run(*connection_, "RELEASE " + savepoint(depth_));
        done_ = true;
        return;
    }
    try {
        connection_->commitUnit();
    } catch (const DbError&) {
        if (!connection_->commitRefused())
            throw;
    }
    done_ = true;
    // The file moved under the unit (copied over, or renamed over, while it
    // ran): not one of its writes reached the file (Connection::guardCommit).
    if (connection_->commitRefused())
        throw DbError("执行语句", LibraryError::DatabaseInDoubt,
                      describeFileFault(FileFault::InDoubt, connection_->path()),
                      "数据库文件在本次操作进行中被改写，本次操作没有写入");
}

ConnectionPtr UnitOfWork::current() {
    return unitConnection;
}

} // namespace tavik::db
