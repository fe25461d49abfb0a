// 数据恢复 on the large club's file (LargeClub.h, copied to a folder of its
// own on disk) while a desk works: how long the restore takes, and how long
// the desk waits at most meanwhile (`desk_wait_ms`: the slowest of its
// actions while the restore ran, a few milliseconds each otherwise).
//
// - The library's restore (db::restoreDatabase): the copy it keeps of the
//   data replaced is taken under the same write lock as the replacement. It
//   is first made while the desks work and stands when the file's stamp
//   shows nothing wrote the file until the lock; otherwise it is made again
//   under the lock.
// - Plain SQLite, keeping no copy: the backup's pages copied into the file
//   with SQLite's backup facility in one step -- the least a restore can hold
//   the desks up.
// - Plain SQLite, the copy taken under the lock: the file's lock taken (the
//   backup facility's first step), the file copied byte for byte to a new
//   file and written to the disk, then the backup's pages copied in.
//
// The desk either only reads (a small query every 5 ms: nothing writes the
// file while the restore copies it first) or commits a row every 20 ms (the
// copy made first never stands). Each iteration restores the same backup;
// the copies kept are removed between iterations.

#include "LargeClub.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FileConnection.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tavik;
namespace fs = std::filesystem;

// The live file and a backup of it, in a folder of their own.
class RestoreFiles {
public:
    RestoreFiles() {
        const std::string club = bench::LargeClub::club().path();
        char pattern[] = "/tmp/tavik-restore-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        live_ = (folder_ / "tavik.db").string();
        backup_ = (folder_ / "backup.db").string();
        db::backupDatabase(club, live_);
        db::backupDatabase(club, backup_);
    }
    ~RestoreFiles() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    RestoreFiles(const RestoreFiles&) = delete;
    RestoreFiles& operator=(const RestoreFiles&) = delete;

    const std::string& live() const { return live_; }
    const std::string& backup() const { return backup_; }
    // Removes every file but the two.
    void removeOthers() const {
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path() != live_ && entry.path() != backup_)
                fs::remove(entry.path());
    }
    double megabytes() const { return static_cast<double>(fs::file_size(live_)) / 1e6; }

private:
    fs::path folder_;
    std::string live_, backup_;
};

const RestoreFiles& files() {
    static const RestoreFiles made;
    return made;
}

enum class Desk { Reading, Committing };

// A desk process working on the file until stopped; the slowest of its
// actions while `measuring` is set, in microseconds.
class WorkingDesk {
public:
    WorkingDesk(const std::string& path, Desk kind) {
        void* memory =
            mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::runtime_error("mmap");
        shared_ = new (memory) Shared;
        child_ = fork();
        if (child_ == 0) {
            work(path, kind);
            std::_Exit(0);
        }
        // Until the desk has done an action: its connection is open.
        while (shared_->actions.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WorkingDesk() {
        shared_->stop.store(true);
        waitpid(child_, nullptr, 0);
        munmap(shared_, sizeof(Shared));
    }
    WorkingDesk(const WorkingDesk&) = delete;
    WorkingDesk& operator=(const WorkingDesk&) = delete;

    // While on, the desk's slowest action is kept; turned off once the
    // desk's action under way (that may have waited for the restore) ends.
    void measure(bool on) {
        if (on) {
            shared_->slowest.store(0);
            shared_->measuring.store(true);
            return;
        }
        const std::int64_t done = shared_->actions.load();
        while (shared_->actions.load() < done + 2 && !shared_->failed.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        shared_->measuring.store(false);
    }
    double slowestMs() const { return static_cast<double>(shared_->slowest.load()) / 1000.0; }
    bool failed() const { return shared_->failed.load(); }

private:
    struct Shared {
        std::atomic<bool> stop{false};
        std::atomic<bool> measuring{false};
        std::atomic<bool> failed{false};
        std::atomic<std::int64_t> slowest{0};
        std::atomic<std::int64_t> actions{0};
    };

    void work(const std::string& path, Desk kind) {
        try {
            db::FileConnection connection(path);
            for (int i = 0; !shared_->stop.load(); ++i) {
                const bool measured = shared_->measuring.load();
                const auto start = std::chrono::steady_clock::now();
                if (kind == Desk::Reading)
                    connection.exec("SELECT count(*) FROM province");
                else
                    connection.exec("BEGIN IMMEDIATE; INSERT INTO province (provincename) VALUES ('desk " +
                                    std::to_string(i) + "'); COMMIT");
                const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                if (measured || shared_->measuring.load())
                    shared_->slowest.store(std::max<std::int64_t>(shared_->slowest.load(), took));
                shared_->actions.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(kind == Desk::Reading ? 5 : 20));
            }
        } catch (const std::exception&) {
            shared_->failed.store(true);
            shared_->actions.fetch_add(1);
        }
    }

    Shared* shared_ = nullptr;
    pid_t child_ = -1;
};

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Plain SQLite's restore: the backup's pages copied into the live file in
// one step, after `underLock` runs holding the file's lock.
void plainRestore(const std::string& backup, const std::string& live,
                  const std::function<void()>& underLock) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    check(sqlite3_open_v2(backup.c_str(), &from, SQLITE_OPEN_READONLY, nullptr), from);
    check(sqlite3_open_v2(live.c_str(), &to, SQLITE_OPEN_READWRITE, nullptr), to);
    sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
    if (!copy)
        throw std::runtime_error(sqlite3_errmsg(to));
    int rc = SQLITE_BUSY;
    while ((rc = sqlite3_backup_step(copy, 0)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (underLock)
        underLock();
    while ((rc = sqlite3_backup_step(copy, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    sqlite3_backup_finish(copy);
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errstr(rc));
}

// The live file copied byte for byte to a new file beside it, written to
// the disk. The descriptor on the live file is closed only after the restore
// (closing it would drop the process's locks on the file).
void plainCopy(const std::string& live, std::vector<int>& open) {
    const int from = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::open((live + ".kept").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    open.push_back(from);
    if (from < 0 || to < 0)
        throw std::runtime_error("open");
    std::vector<char> buffer(1 << 20);
    for (ssize_t n; (n = ::read(from, buffer.data(), buffer.size())) > 0;)
        if (::write(to, buffer.data(), static_cast<std::size_t>(n)) != n)
            throw std::runtime_error("write");
    ::fsync(to);
    ::close(to);
}

void restoreWhileADeskWorks(benchmark::State& state, Desk kind, const std::function<void()>& restore) {
    const RestoreFiles& restoring = files();
    WorkingDesk desk(restoring.live(), kind);
    double slowest = 0;
    for (auto _ : state) {
        desk.measure(true);
        restore();
        desk.measure(false);
        slowest = std::max(slowest, desk.slowestMs());
        state.PauseTiming();
        restoring.removeOthers();
        state.ResumeTiming();
    }
    state.counters["desk_wait_ms"] = slowest;
    state.counters["file_mb"] = restoring.megabytes();
    if (desk.failed())
        state.SkipWithError("the desk failed");
}

void library() {
    db::restoreDatabase(files().backup(), files().live());
}
void plainKeepingNoCopy() {
    plainRestore(files().backup(), files().live(), {});
}
void plainCopyUnderTheLock() {
    std::vector<int> open;
    plainRestore(files().backup(), files().live(), [&] { plainCopy(files().live(), open); });
    for (const int descriptor : open)
        ::close(descriptor);
}

void Restore_DeskReading_Library(benchmark::State& state) {
    restoreWhileADeskWorks(state, Desk::Reading, library);
}
void Restore_DeskReading_PlainSqliteKeepingNoCopy(benchmark::State& state) {
    restoreWhileADeskWorks(state, Desk::Reading, plainKeepingNoCopy);
}
void Restore_DeskReading_PlainSqliteCopyUnderTheLock(benchmark::State& state) {
    restoreWhileADeskWorks(state, Desk::Reading, plainCopyUnderTheLock);
}
void Restore_DeskCommitting_Library(benchmark::State& state) {
    restoreWhileADeskWorks(state, Desk::Committing, library);
}
void Restore_DeskCommitting_PlainSqliteKeepingNoCopy(benchmark::State& state) {
    restoreWhileADeskWorks(state, Desk::Committing, plainKeepingNoCopy);
}
void Restore_DeskCommitting_PlainSqliteCopyUnderTheLock(benchmark::State& state) {
    restoreWhileADeskWorks(state, Desk::Committing, plainCopyUnderTheLock);
}

#define RESTORE_BENCHMARK(name) BENCHMARK(name)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond)
RESTORE_BENCHMARK(Restore_DeskReading_Library);
RESTORE_BENCHMARK(Restore_DeskReading_PlainSqliteKeepingNoCopy);
RESTORE_BENCHMARK(Restore_DeskReading_PlainSqliteCopyUnderTheLock);
RESTORE_BENCHMARK(Restore_DeskCommitting_Library);
RESTORE_BENCHMARK(Restore_DeskCommitting_PlainSqliteKeepingNoCopy);
RESTORE_BENCHMARK(Restore_DeskCommitting_PlainSqliteCopyUnderTheLock);

} // namespace
