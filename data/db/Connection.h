#pragma once

#include <memory>
#include <string>

struct sqlite3;

namespace tavik::db {

// One open SQLite database file. The file must exist and be a database: a
// connection never creates one. A busy timeout lets two desks sharing one file
// wait for each other instead of failing.
class Connection {
public:
    // Throws DbError when the file is missing, not a database or cannot be read.
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Creates a new database file from SQL scripts (the schema, then its rows).
    // Refuses to overwrite an existing file.
    static void createFile(const std::string& path, const std::string& schemaSql, const std::string& seedSql);

    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

    // Runs a script of statements without results (used for transactions and set-up).
    void exec(const std::string& sql);
    std::int64_t lastInsertId() const;
    bool inTransaction() const;

    static constexpr int BusyTimeoutMs = 5000;

private:
    sqlite3* db_ = nullptr;
    std::string path_;
};

using ConnectionPtr = std::shared_ptr<Connection>;

} // namespace tavik::db
