#include "db/Connection.h"

#include "db/DbError.h"
#include "db/SqlFunctions.h"

#include <sqlite3.h>

#include <filesystem>

namespace tavik::db {

namespace {

[[noreturn]] void failOpen(sqlite3* db, const std::string& operation) {
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    throw DbError(operation, code, message);
}

} // namespace

Connection::Connection(const std::string& path) : path_(path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        failOpen(db, "打开数据库");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // Opening is lazy in SQLite: touch the schema so that a file which is not a
    // database (or is locked exclusively) fails here, where the caller expects it.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        failOpen(db, "打开数据库");
    registerSqlFunctions(db);
    db_ = db;
}

Connection::~Connection() {
    sqlite3_close_v2(db_);
}

void Connection::createFile(const std::string& path, const std::string& schemaSql,
                            const std::string& seedSql) {
    if (std::filesystem::exists(path))
        throw DbError("创建数据库", SQLITE_CANTOPEN, "文件已存在: " + path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        failOpen(db, "创建数据库");
    registerSqlFunctions(db);
    char* error = nullptr;
    const std::string script = "BEGIN;\n" + schemaSql + "\n" + seedSql + "\nCOMMIT;";
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close_v2(db);
        std::filesystem::remove(path);
        throw DbError("创建数据库", SQLITE_ERROR, message);
    }
    sqlite3_close_v2(db);
}

void Connection::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw DbError("执行语句", sqlite3_extended_errcode(db_), message);
    }
}

std::int64_t Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

bool Connection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

} // namespace tavik::db
