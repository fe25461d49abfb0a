// Creates a new Tavik database file from the shipped schema and rows.
//
//   tavik-createdb [FILE]        FILE defaults to $TAVIK_DB, else the default path
//   tavik-createdb --if-missing  does nothing when the file already exists

#include "ReadFile.h"
#include "db/Connection.h"
#include "db/DatabaseLocation.h"
#include "db/DbError.h"

#include <filesystem>
#include <iostream>

using tavik::tools::readFile;

int main(int argc, char** argv) {
    bool ifMissing = false;
    std::string path;
    std::string schema = TAVIK_SCHEMA_FILE, seed = TAVIK_SEED_FILE;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--if-missing")
            ifMissing = true;
        else if (arg == "--schema" && i + 1 < argc)
            schema = argv[++i];
        else if (arg == "--seed" && i + 1 < argc)
            seed = argv[++i];
        else if (arg.starts_with("-") || !path.empty()) {
            std::cerr << "usage: tavik-createdb [--if-missing] [--schema FILE] [--seed FILE] [DATABASE]\n";
            return arg == "--help" || arg == "-h" ? 0 : 2;
        } else
            path = arg;
    }
    if (path.empty())
        path = tavik::db::databasePath();
    try {
        if (std::filesystem::exists(path)) {
            if (ifMissing)
                return 0;
            std::cerr << "tavik-createdb: " << path << " already exists\n";
            return 1;
        }
        const auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        tavik::db::Connection::createFile(path, readFile(schema), readFile(seed));
        std::cout << "created " << path << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tavik-createdb: " << error.what() << "\n";
        return 1;
    }
}
