#pragma once

#include "db/Connection.h"

#include <chrono>
#include <vector>

namespace tavik {

// One facade object's connection to the club's database. Opening failures are
// told to the operator here, once, through the library's message hook.
//
// The class is ConnectDBObject with the alias ConnectDB, since C++ does not let
// the member ConnectDB() carry its class's name.
class ConnectDBObject {
public:
    ConnectDBObject() = default;
    ~ConnectDBObject() { DBConnClose(); }
    ConnectDBObject(const ConnectDBObject&) = delete;
    ConnectDBObject& operator=(const ConnectDBObject&) = delete;

    bool ErrConnect() const { return errConnect_; }
    void ErrConnect(bool value) { errConnect_ = value; }
    // Whether the last ConnectDB() told the operator of its failure: a
    // server out of reach is told once until the desk reaches it again.
    bool FailureTold() const { return told_; }

    // Opens the database: the connection of the unit of work open on this
    // thread, if any, else the thread's connection to the database file
    // (db::threadConnection: a missing or damaged file fails each time it is
    // asked for; a server out of reach is said once per outage). Never throws.
    void ConnectDB();

    const db::ConnectionPtr& DBConnect() const { return connection_; }
    void DBConnect(db::ConnectionPtr connection) {
        connection_ = std::move(connection);
        checkedAt_ = std::chrono::steady_clock::now();
    }

    // The connection for the object's next statement. Inside a unit of work
    // its connection; otherwise the one held, but an object kept longer than
    // RecheckAfter since it last took the connection (a window's, kept
    // across the window's life), or whose connection the thread has since
    // replaced, takes it again through the check a new object makes
    // (db::checkedAgain): it never writes from pages of content copied over
    // meanwhile. Throws DbError as that check does; none when not connected.
    const db::ConnectionPtr& current();
    static constexpr std::chrono::milliseconds RecheckAfter{50};

    // Lets go of the connection (the thread's connection stays open for the
    // thread's other objects). Never throws.
    void DBConnClose() noexcept {
        connection_.reset();
        replaced_.clear();
    }

private:
    bool errConnect_ = false;
    bool told_ = false;
    db::ConnectionPtr connection_;
    std::chrono::steady_clock::time_point checkedAt_;
    // Connections this object used before current() took another: kept until
    // it ends, for a statement of its own still reading from one.
    std::vector<db::ConnectionPtr> replaced_;
};

using ConnectDB = ConnectDBObject;

// The text of the box shown when the database cannot be opened.
std::string connectionFailureMessage(int number, const std::string& description);

} // namespace tavik
