// Creates a new Tavik database from the shipped schema and rows.
//
//   tavik-createdb [FILE]        a new database at FILE (defaults to $TAVIK_DB,
//                                else the default path); refused where a file is
//   tavik-createdb CONNECTION    the club in an empty database on a PostgreSQL
//                                server (a postgresql:// URI or key=value words);
//                                refused where it holds tables
//   tavik-createdb --if-missing  the first start: the database at the default
//                                path when there is none, and nothing else

#include "FirstStart.h"

#include "db/Connection.h"
#include "db/DatabaseLocation.h"
#include "db/DbError.h"
#include "db/server/ServerConnection.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {
constexpr const char* Usage = "usage: tavik-createdb [--schema FILE] [--seed FILE] [DATABASE]\n"
                              "       tavik-createdb --if-missing [--schema FILE] [--seed FILE]\n";
} // namespace

int main(int argc, char** argv) {
    using namespace tavik;
    bool ifMissing = false;
    std::string path;
    tools::Scripts scripts{.schemaFile = TAVIK_SCHEMA_FILE, .seedFile = TAVIK_SEED_FILE};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--if-missing")
            ifMissing = true;
        else if (arg == "--schema" && i + 1 < argc)
            scripts.schemaFile = argv[++i];
        else if (arg == "--seed" && i + 1 < argc)
            scripts.seedFile = argv[++i];
        else if (arg.starts_with("-") || !path.empty()) {
            std::cerr << Usage;
            return arg == "--help" || arg == "-h" ? 0 : 2;
        } else
            path = arg;
    }
    if (ifMissing && !path.empty()) {
        std::cerr << Usage; // the first start makes only the default database
        return 2;
    }
    try {
        if (ifMissing) {
            const char* named = std::getenv("TAVIK_DB");
            switch (tools::prepareFirstStart(named, db::DefaultDatabasePath, scripts)) {
            case tools::FirstStart::Created:
                std::cout << "created " << db::DefaultDatabasePath << "\n";
                break;
            case tools::FirstStart::Missing:
                std::cerr << "tavik-createdb: TAVIK_DB names " << named
                          << ", which does not exist; nothing was created. To make a new database "
                             "there: tavik-createdb "
                          << named << "\n";
                break;
            case tools::FirstStart::Present:
                break;
            }
            return 0;
        }
        if (path.empty())
            path = db::databasePath();
        if (!db::namesServer(path) && std::filesystem::exists(path)) {
            std::cerr << "tavik-createdb: " << path << " already exists\n";
            return 1;
        }
        tools::createDatabase(path, scripts);
        std::cout << "created " << (db::namesServer(path) ? db::shownLocation(path) : path) << "\n";
        return 0;
    } catch (const db::DbError& error) {
        std::cerr << "tavik-createdb: " << error.description()
                  << (error.details().empty() ? "" : "（" + error.details() + "）") << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "tavik-createdb: " << error.what() << "\n";
        return 1;
    }
}
