#pragma once

// The database files tavik-createdb makes: one named on purpose, and the one
// the first start (run.sh) makes when there is none.

#include <string>

namespace tavik::tools {

// The files a new database is made from.
struct Scripts {
    std::string schemaFile, seedFile;
};

// Makes a new database file at `path` from the scripts, and its folder when
// there is none. Refuses a file that exists. A server's connection in place
// of the path makes the club in that empty database (db/server/ServerClub.h).
void createDatabase(const std::string& path, const Scripts& scripts);

enum class FirstStart {
    Created, // the default database, made now
    Present, // the file the program opens is there
    Missing, // TAVIK_DB names a file that is not there: nothing was made
};

// Before the program starts: makes the database at `defaultPath` when there
// is none, and nothing else. `named` is TAVIK_DB (null or empty when unset);
// when it names another file, that file is left to the program as it is,
// missing or not. A mistyped path must reach the program's "找不到数据库文件"
// box: made here, it would be a new empty database, and desks meant to share
// the club's file would each keep their own without a word.
FirstStart prepareFirstStart(const char* named, const std::string& defaultPath, const Scripts& scripts);

} // namespace tavik::tools
