#include "db/file/FileIdentity.h"

#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/file/LaterIndexes.h"

#include <sqlite3.h>

namespace tavik::db {

namespace {

constexpr const char* Operation = "数据库标识";
constexpr const char* Table = "file_identity";

} // namespace

bool holdsIdentityTable(const FileConnection& connection) {
    return sqlite3_table_column_metadata(connection.handle(), "main", Table, "Identity", nullptr, nullptr,
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<FileIdentity> fileIdentityOf(const FileConnection& connection) {
    if (!holdsIdentityTable(connection)) {
        // The schema SQLite holds may be older than the file's (another desk
        // has just given the file its table): a statement reads it again.
        Command::cached(connection, "SELECT 1 FROM sqlite_master LIMIT 1", Operation).open();
        if (!holdsIdentityTable(connection))
            return std::nullopt;
    }
    // The first row made, should a file ever hold more.
    auto read = Command::cached(connection, IdentityQuery, Operation);
    const auto rs = read.open();
    if (rs.eof() || rs.isNull(0))
        return std::nullopt;
    return rs.rawText(0);
}

bool giveIdentityWithin(const FileConnection& connection) {
    if (fileIdentityOf(connection))
        return false;
    addLaterTable(connection, Table, Operation);
    // The schema's default makes it, as it does for a new file (db/seed.sql).
    Command(connection, "INSERT INTO file_identity DEFAULT VALUES", Operation).execute();
    return true;
}

void setIdentityWithin(const FileConnection& connection, const FileIdentity& identity) {
    addLaterTable(connection, Table, Operation);
    Command(connection, "DELETE FROM file_identity", Operation).execute();
    Command insert(connection, "INSERT INTO file_identity (Identity) VALUES (?)", Operation);
    insert.bind({identity}).execute();
}

} // namespace tavik::db
