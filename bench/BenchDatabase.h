#pragma once

// A database file for one benchmark run, made from the shipped schema and
// rows in a temporary folder; $TAVIK_DB points the facade at it.
//
// A generated file of a given name may be kept for later runs: with
// $TAVIK_BENCH_DATA naming a folder, it is made there, kept, and found again
// by the next run (reused(): the generator then leaves it as it is). The
// benchmarks that write (enrolments, recharges) add to such a file.

#include "db/file/FileConnection.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tavik::bench {

// Runs `fill` in a child process, so that none of the filling's memory stays
// with the process whose memory the benchmarks measure, and waits for it;
// throws `failure` when it failed.
inline void fillInChildProcess(const std::function<void()>& fill, const std::string& failure) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            fill();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            std::_Exit(1);
        }
        std::_Exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(failure);
}

class BenchDatabase {
public:
    // `keptName`: the file's name where generated files may be kept;
    // `schemaSql`: the schema it is made from, when not the shipped one.
    explicit BenchDatabase(const std::string& keptName = {}, const std::string& schemaSql = {}) {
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
            db::FileConnection::createFile(path_, schemaSql.empty() ? shippedSchema() : schemaSql,
                                           readFile(TAVIK_SEED_FILE));
        setenv("TAVIK_DB", path_.c_str(), 1);
    }
    ~BenchDatabase() {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    static std::string shippedSchema() { return readFile(TAVIK_SCHEMA_FILE); }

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
