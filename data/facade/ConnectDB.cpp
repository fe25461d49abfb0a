/*
 * Gives a facade object its database connection and keeps it fresh. ConnectDB() comes first and
 * turns a failure into flags and at most one message. current() then serves each statement and
 * lets the check's errors reach the caller.
 */
#include "facade/ConnectDB.h"

#include "core/MessageHook.h"
#include "db/DatabaseLocation.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"

namespace tavik {

std::string connectionFailureMessage(int number, const std::string& description) {
    return "连接远程数据库出错\r错误代号： " + std::to_string(number) + "\r错误类型： " + description;
}

void ConnectDBObject::ConnectDB() {
    // Dropped first, so a failed attempt leaves no connection and current() returns null.
    connection_.reset();
    told_ = false;
    if (auto shared = db::UnitOfWork::current()) {
        connection_ = std::move(shared);
        checkedAt_ = std::chrono::steady_clock::now();
        errConnect_ = false;
        return;
    }
    try {
        connection_ = db::threadConnection(db::databasePath());
        checkedAt_ = std::chrono::steady_clock::now();
        errConnect_ = false;
    } catch (const db::DbError& error) {
        errConnect_ = true;
        // Here told_ stays false while errConnect_ is true: failed, but nothing shown.
        if (!db::firstOfOutage(error)) // said once per outage
            return;
        told_ = true;
        showLibraryMessage(connectionFailureMessage(error.number(), error.description()));
    } catch (const std::exception& error) {
        errConnect_ = true;
        told_ = true;
        showLibraryMessage(connectionFailureMessage(-1, error.what()));
    }
}

const db::ConnectionPtr& ConnectDBObject::current() {
    if (!connection_)
        return connection_;
    const auto now = std::chrono::steady_clock::now();
    // Held for 49 ms, the connection is reused; at 50 ms it is checked again.
    if (!db::UnitOfWork::current() && !connection_->retired() && now - checkedAt_ < RecheckAfter)
        return connection_;
    auto checked = db::checkedAgain(connection_);
    // Set only after the check succeeds: if it throws, the old time stands and the next call
    // checks again.
    checkedAt_ = now;
    if (checked != connection_) {
        replaced_.push_back(std::move(connection_));
        connection_ = std::move(checked);
    }
    return connection_;
}

} // namespace tavik
