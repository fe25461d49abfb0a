#include "db/file/FileGuard.h"

#include "db/file/FileConnection.h"
#include "db/file/FileWriters.h"
#include "db/file/PerPath.h"
#include "db/file/StructureCheck.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <time.h>

namespace tavik::db {

namespace {

using namespace std::chrono_literals;

std::atomic<std::int64_t> stillMs{CopyWait{}.still.count()};
std::atomic<std::int64_t> settledMs{CopyWait{}.settled.count()};
std::atomic<std::int64_t> patienceMs{CopyWait{}.patience.count()};

constexpr auto LookEvery = 10ms;
// Looks closer together than this follow each other within one wait: a
// change between them may be told as commits. One found after a longer gap
// (between two actions) may hide a copy and commits after it, and is motion.
constexpr auto Continued = 100ms;
// How long the programs found writing the file stand before they are asked again.
constexpr auto WritersStand = 200ms;

constexpr const char* OpenOperation = "打开数据库";

std::int64_t realtimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

PerPath<FileGuard>& guards() {
    static PerPath<FileGuard> all;
    return all;
}

} // namespace

void setCopyWait(CopyWait wait) {
    stillMs.store(wait.still.count());
    settledMs.store(wait.settled.count());
    patienceMs.store(wait.patience.count());
}

CopyWait copyWait() {
    return {std::chrono::milliseconds(stillMs.load()), std::chrono::milliseconds(settledMs.load()),
            std::chrono::milliseconds(patienceMs.load())};
}

FileGuard& FileGuard::of(const std::string& path) {
    return guards().of(path);
}

void FileGuard::forgetAll() {
    guards().forgetAll(); // each waits for its check
}

FileGuard::FileGuard(std::string path) : path_(std::move(path)), record_(ContentRecord::of(path_)) {}

FileGuard::~FileGuard() {
    if (checker_.joinable())
        checker_.join();
}

void FileGuard::doubt() {
    const std::lock_guard lock(mutex_);
    if (doubt_)
        return;
    doubt_ = true;
    last_.reset();
    verdict_.reset();
    judged_.reset();
    writersAsked_.reset();
    ++epoch_;
}

bool FileGuard::inDoubt() const {
    const std::lock_guard lock(mutex_);
    return doubt_;
}

void FileGuard::served(const FileLook& look) {
    const std::lock_guard lock(mutex_);
    doubt_ = false;
    served_ = look;
    last_.reset();
    verdict_.reset();
    judged_.reset();
    writersAsked_.reset();
}

// Whether another action of this process served the content meanwhile,
// and the file has moved since only by commits.
bool FileGuard::servedMeanwhile(const FileLook& look) {
    const std::lock_guard lock(mutex_);
    if (doubt_)
        return false;
    if (served_ && (served_->sameAs(look) || commitsBetween(*served_, look)))
        return true;
    doubt_ = true; // moved otherwise since: in doubt again
    last_.reset();
    verdict_.reset();
    ++epoch_;
    return false;
}

bool FileGuard::recordServes(const FileLook& look) {
    const auto verdict = record_.read();
    return verdict && verdict->kind == ContentVerdict::Kind::Served && verdict->isOf(look) &&
           look.shape() == FileLook::Shape::Whole;
}

void FileGuard::judged(const FileLook& look, const DbError& error) {
    const std::lock_guard lock(mutex_);
    judged_.emplace(look, error);
}

// The first look at content in doubt: the file has stood still since its
// own last change, as the file system's clock tells it (on a shared folder
// the server's, which the record beside the file tells). Without the
// record that clock is not known, and the stillness counts from now.
void FileGuard::startEpisode(const FileLook& look) {
    const auto fileSystem = record_.fileSystemNow();
    skew_.reset();
    if (fileSystem)
        skew_ = *fileSystem - realtimeNow();
    lastMotion_ = fileSystemNow();
    if (skew_ && look.stamp)
        lastMotion_ = look.stamp->lastChange();
}

std::uint64_t FileGuard::observe(const FileLook& look) {
    const std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    if (!last_) {
        startEpisode(look);
    } else if (!look.sameAs(*last_) && !(now - lastLookAt_ < Continued && commitsBetween(*last_, look))) {
        ++epoch_;
        const std::int64_t changed = look.stamp && skew_ ? look.stamp->lastChange() : fileSystemNow();
        lastMotion_ = std::max(lastMotion_, changed);
    }
    last_ = look;
    lastLookAt_ = now;
    return epoch_;
}

std::optional<FileLook> FileGuard::lookNow() {
    auto look = lookUnderReadLock(path_);
    if (look)
        observe(*look);
    return look;
}

std::int64_t FileGuard::fileSystemNow() const {
    return realtimeNow() + skew_.value_or(0);
}

FileGuard::Clock::duration FileGuard::stillFor() const {
    const std::lock_guard lock(mutex_);
    return std::chrono::nanoseconds(fileSystemNow() - lastMotion_);
}

void FileGuard::takeRecordedCheck(const FileLook& look) {
    {
        const std::lock_guard lock(mutex_);
        if (verdict_ && verdict_->epoch == epoch_)
            return;
    }
    const auto recorded = record_.read();
    if (!recorded || recorded->kind == ContentVerdict::Kind::Served || !recorded->isOf(look))
        return;
    const std::lock_guard lock(mutex_);
    if (last_ && last_->sameAs(look))
        verdict_ = Verdict{epoch_, recorded->kind, recorded->finding};
}

// The check of the content as it is now, by one desk for all (the one
// holding the record's lock), beside the waiting action: its verdict
// stands for every action of this process that follows, until the file
// moves.
void FileGuard::startCheck() {
    {
        const std::lock_guard lock(mutex_);
        if (checking_ || (verdict_ && verdict_->epoch == epoch_))
            return;
    }
    if (!record_.beginCheck())
        return; // another desk checks: its verdict comes with the record
    const std::lock_guard lock(mutex_);
    if (checking_) {
        record_.endCheck();
        return;
    }
    if (checker_.joinable())
        checker_.join(); // done: it said so before it ended
    checking_ = true;
    checker_ = std::thread([this, epoch = epoch_] {
        Verdict verdict;
        verdict.epoch = epoch;
        bool stands = runCheck(verdict);
        record_.endCheck();
        const std::lock_guard done(mutex_);
        if (stands && verdict.epoch == epoch_)
            verdict_ = verdict;
        checking_ = false;
    });
}

// Checks the content in one read transaction, with a look at the file at
// its start and at its end under that lock: a change between the two (no
// commit can make one) is the copy moving under the check, and the verdict
// does not stand. What was found is recorded beside the file under the
// same lock, so that no commit's record comes before it.
bool FileGuard::runCheck(Verdict& verdict) {
    try {
        FileConnection connection(path_);
        connection.exec("BEGIN; SELECT count(*) FROM sqlite_master");
        const FileLook at = connection.look();
        verdict.epoch = observe(at);
        const StructureFindings found = checkStructure(connection);
        const FileLook end = connection.look();
        const bool stands = end.sameAs(at);
        if (stands) {
            verdict.kind = found.fault ? ContentVerdict::Kind::Faulty : ContentVerdict::Kind::Fits;
            verdict.finding = found.fault.value_or("");
            record_.write({verdict.kind, at, verdict.finding}, true);
        } else {
            observe(end);
        }
        connection.exec("COMMIT");
        return stands;
    } catch (const DbError& error) {
        // Not a database as it stands (or not yet): its opening says what
        // it is once it stood still. A lock held past the wait: another time.
        verdict.unreadable = true;
        return (error.number() & 0xFF) != SQLITE_BUSY;
    } catch (...) {
        return false;
    }
}

bool FileGuard::checkPassed() const {
    const std::lock_guard lock(mutex_);
    return verdict_ && verdict_->epoch == epoch_ && !verdict_->unreadable &&
           verdict_->kind == ContentVerdict::Kind::Fits;
}

bool FileGuard::writersNow() {
    {
        const std::lock_guard lock(mutex_);
        if (writersAsked_ && Clock::now() - *writersAsked_ < WritersStand)
            return !writers_.empty();
    }
    auto writers = programsWriting(path_);
    const std::lock_guard lock(mutex_);
    writers_ = std::move(writers);
    writersAsked_ = Clock::now();
    return !writers_.empty();
}

bool FileGuard::wholeNow(const FileLook& look) {
    return look.shape() == FileLook::Shape::Whole && stillFor() >= copyWait().settled && checkPassed() &&
           !writersNow();
}

bool FileGuard::standsAsItIs(const FileLook& look) {
    // The start of a copy (the file emptied, or only the start of its
    // header in) may wait on a slow source for seconds: it stands as it is
    // only once it has stayed so for the stillness and a whole patience.
    const bool started = look.shape() == FileLook::Shape::Empty || look.shape() == FileLook::Shape::Short;
    const CopyWait wait = copyWait();
    if (stillFor() < (started ? wait.settled + wait.patience : wait.settled))
        return false;
    bool cannotServe = look.shape() != FileLook::Shape::Whole;
    {
        const std::lock_guard lock(mutex_);
        cannotServe =
            cannotServe || (verdict_ && verdict_->epoch == epoch_ &&
                            (verdict_->unreadable || verdict_->kind == ContentVerdict::Kind::Faulty));
    }
    return cannotServe && !writersNow();
}

void FileGuard::judge(const FileLook& look, const std::function<void()>& asItStands) {
    try {
        std::optional<std::string> damage;
        if (look.shape() == FileLook::Shape::Short || look.shape() == FileLook::Shape::Disagreeing) {
            damage = look.said();
        } else {
            const std::lock_guard lock(mutex_);
            if (verdict_ && !verdict_->unreadable && verdict_->kind == ContentVerdict::Kind::Faulty)
                damage = verdict_->finding;
        }
        if (damage)
            throw DbError(OpenOperation, SQLITE_CORRUPT, describeFileFault(FileFault::Damaged, path_),
                          *damage);
        asItStands();
    } catch (const DbError& error) {
        judged(look, error);
        throw;
    }
}

void FileGuard::refuse(const std::optional<FileLook>& look) {
    std::string why;
    const bool moving = stillFor() < copyWait().still;
    const bool written = !moving && writersNow();
    const std::lock_guard lock(mutex_);
    if (written) {
        why = "仍有程序在写入数据库文件：";
        for (std::size_t i = 0; i < writers_.size(); ++i)
            why += (i ? "、" : "") + writers_[i];
    } else if (look && look->shape() != FileLook::Shape::Whole && look->shape() != FileLook::Shape::Missing) {
        why = look->said();
    } else if (verdict_ && verdict_->epoch == epoch_ && verdict_->kind == ContentVerdict::Kind::Faulty) {
        why = verdict_->finding;
    } else if (moving || !look) {
        why = "数据库文件正在被改写";
    } else if (checking_) {
        why = "数据库文件刚被改写，正在检查是否已经复制完整";
    } else {
        why = "数据库文件刚被改写，尚不能确定已经复制完整";
    }
    throw DbError(OpenOperation, LibraryError::DatabaseInDoubt, describeFileFault(FileFault::InDoubt, path_),
                  copyNotWhole(why));
}

FileLook FileGuard::awaitWhole(Clock::time_point deadline, const std::function<void()>& asItStands) {
    for (;;) {
        if (const auto look = lookNow()) {
            std::optional<DbError> standing;
            {
                const std::lock_guard lock(mutex_);
                if (judged_ && !judged_->first.sameAs(*look))
                    judged_.reset(); // it changed since: looked at afresh
                if (judged_)
                    standing = judged_->second;
            }
            if (!standing) {
                if (recordServes(*look) || servedMeanwhile(*look))
                    return *look; // by another desk, or another action of this one
                if (look->shape() == FileLook::Shape::Missing) {
                    asItStands(); // no file: said in its own words (or one has come)
                    continue;
                }
                takeRecordedCheck(*look);
                if (look->shape() == FileLook::Shape::Whole && stillFor() >= copyWait().still)
                    startCheck();
                if (wholeNow(*look))
                    return *look;
                if (standsAsItIs(*look))
                    judge(*look, asItStands);
            } else if (Clock::now() >= deadline) {
                throw *standing; // unchanged since it was said: said again, once the patience is over
            }
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            std::optional<FileLook> last;
            {
                const std::lock_guard lock(mutex_);
                last = last_;
            }
            refuse(last);
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(LookEvery, deadline - now));
    }
}

} // namespace tavik::db
