#pragma once

#include "db/Connection.h"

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

    // Opens the database: the connection of the unit of work open on this
    // thread, if any, else the thread's connection to the database file
    // (db::threadConnection: a missing or damaged file fails each time it is
    // asked for). Never throws.
    void ConnectDB();

    const db::ConnectionPtr& DBConnect() const { return connection_; }
    void DBConnect(db::ConnectionPtr connection) { connection_ = std::move(connection); }

    // Lets go of the connection (the thread's connection stays open for the
    // thread's other objects). Never throws.
    void DBConnClose() noexcept { connection_.reset(); }

private:
    bool errConnect_ = false;
    db::ConnectionPtr connection_;
};

using ConnectDB = ConnectDBObject;

// The text of the box shown when the database cannot be opened.
std::string connectionFailureMessage(int number, const std::string& description);

} // namespace tavik
