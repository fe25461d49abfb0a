#pragma once

// A database file for one benchmark run, made from the shipped schema and
// rows in a temporary folder; $TAVIK_DB points the facade at it.

#include "db/Connection.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace tavik::bench {

class BenchDatabase {
public:
    BenchDatabase() {
        char pattern[] = "/tmp/tavik-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        path_ = (folder_ / "bench.db").string();
        db::Connection::createFile(path_, readFile(TAVIK_SCHEMA_FILE), readFile(TAVIK_SEED_FILE));
        setenv("TAVIK_DB", path_.c_str(), 1);
    }
    ~BenchDatabase() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    const std::string& path() const { return path_; }

private:
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder_;
    std::string path_;
};

} // namespace tavik::bench
