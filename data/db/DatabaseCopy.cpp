#include "db/DatabaseCopy.h"

#include "db/Command.h"
#include "db/Connection.h"
#include "db/RecordSet.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

namespace tavik::db {

namespace {
// Tables every database of this system holds.
const char* const CoreTables[] = {"employee", "tx", "cus", "ys"};

// Copies all of `from` into `to` in one backup step.
void copyContent(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw std::runtime_error(sqlite3_errmsg(to));
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errstr(rc));
}
} // namespace

bool isTavikDatabase(const std::string& path) {
    try {
        if (!std::filesystem::is_regular_file(path))
            return false;
        db::Connection connection(path);
        for (const char* table : CoreTables) {
            db::Command command(connection,
                                "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
            command.bind({std::string(table)});
            auto rs = command.open();
            if (rs.eof() || rs.integer(0) == 0)
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void backupDatabase(const std::string& database, const std::string& target) {
    db::Connection source(database);
    const std::string partial = target + ".part";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string reason = copy ? sqlite3_errmsg(copy) : "无法创建文件";
        sqlite3_close(copy);
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error(reason + ": " + target);
    }
    try {
        copyContent(source.handle(), copy);
    } catch (...) {
        sqlite3_close(copy);
        std::filesystem::remove(partial, ignored);
        throw;
    }
    sqlite3_close(copy);
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error(error.message() + ": " + target);
    }
}

void restoreDatabase(const std::string& backup, const std::string& database) {
    if (!isTavikDatabase(backup))
        throw std::runtime_error("不是本系统的数据库: " + backup);
    db::Connection source(backup);
    db::Connection target(database);
    copyContent(source.handle(), target.handle());
}

} // namespace tavik::db
