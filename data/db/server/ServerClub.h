#pragma once

#include <string>

namespace tavik::db {
class ServerConnection;
}

namespace tavik::db {

// Makes a club on a server: the club's tables, the functions its statements
// call and the rows it starts with, in an empty database, as one transaction
// run by the database's owner (no superuser). Refuses a database that holds
// tables, or whose text is not UTF8 with the C collation (the order and
// case folding of text would differ from the file's). `schemaSql` and
// `seedSql` are the file's scripts (db/schema.sql, db/seed.sql). Throws
// DbError naming what is refused.
void createServerClub(const std::string& location, const std::string& schemaSql, const std::string& seedSql);
// The same inside the connection's open transaction, for a maker that
// fills the new club in that transaction too (ClubCopy.h).
void createServerClubWithin(ServerConnection& connection, const std::string& schemaSql,
                            const std::string& seedSql);

} // namespace tavik::db
