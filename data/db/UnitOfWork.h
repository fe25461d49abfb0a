#pragma once

#include "db/Connection.h"

#include <string>

namespace tavik::db {

// All-or-nothing work on the database. While a unit of work is open on a
// thread, every facade object created on that thread shares its connection
// and so works inside its transaction. Nothing is kept unless commit() is
// called; leaving the scope otherwise (an error, an early return) rolls the
// whole unit back. Units may nest: an inner unit is a savepoint of the outer.
//
//     db::UnitOfWork work;          // throws DbError when the file can't be opened
//     eTavecDBCall dbc;
//     dbc.AddCus(...); dbc.AddJFNumber(...);
//     work.commit();
class UnitOfWork {
public:
    UnitOfWork();
    explicit UnitOfWork(const std::string& path);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // Throws DbError when the commit fails, and DatabaseInDoubt when the
    // file was copied over while the unit ran: nothing of the unit is
    // written then, and the window says so (the operator tries again once
    // the copy is done).
    void commit();
    const ConnectionPtr& connection() const { return connection_; }

    // The connection of the innermost unit open on this thread, or none.
    static ConnectionPtr current();

private:
    ConnectionPtr connection_;
    int depth_ = 0;
    bool done_ = false;
};

} // namespace tavik::db
