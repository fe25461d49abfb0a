#pragma once

// A database file for one benchmark run, made from the shipped schema and
// rows in a temporary folder; $TAVIK_DB points the facade at it.
//
// A generated file of a given name may be kept for later runs: with
// $TAVIK_BENCH_DATA naming a folder, it is made there, kept, and found again
// by the next run (reused(): the generator then leaves it as it is). The
// benchmarks that write (enrolments, recharges) add to such a file.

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
    // `keptName`: the file's name where generated files may be kept.
    explicit BenchDatabase(const std::string& keptName = {}) {
        const char* kept = std::getenv("TAVIK_BENCH_DATA");
        if (kept && *kept && !keptName.empty()) {
            path_ = (std::filesystem::path(kept) / keptName).string();
            std::filesystem::create_directories(kept);
            reused_ = std::filesystem::exists(path_);
        } else {
            char pattern[] = "/tmp/tavik-bench-XXXXXX";
            folder_ = mkdtemp(pattern);
            path_ = (folder_ / "bench.db").string();
        }
        if (!reused_)
            db::Connection::createFile(path_, readFile(TAVIK_SCHEMA_FILE), readFile(TAVIK_SEED_FILE));
        setenv("TAVIK_DB", path_.c_str(), 1);
    }
    ~BenchDatabase() {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    const std::string& path() const { return path_; }
    // Whether the file was kept from an earlier run (and is not to be filled).
    bool reused() const { return reused_; }

private:
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder_;
    std::string path_;
    bool reused_ = false;
};

} // namespace tavik::bench
