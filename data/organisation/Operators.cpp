#include "core/Clock.h"
#include "core/PasswordHash.h"
#include "core/Text.h"
#include "db/UnitOfWork.h"
#include "db/file/LaterIndexes.h"
#include "facade/FacadeFrame.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavik {

namespace {
std::mutex initialMutex;
std::string initialPassword;

std::string currentInitialPassword() {
    std::lock_guard lock(initialMutex);
    return initialPassword;
}
} // namespace

void eTavecDBCall::SetInitialOperatorPassword(std::string password) {
    std::lock_guard lock(initialMutex);
    initialPassword = std::move(password);
}

// Told, in the test programs only (tests/support/PasswordCost.cpp), when a
// try has looked at its name's wait and is about to be counted, inside the
// same unit of work: a test widens that moment to see that desks trying one
// name at once still pass one by one. Referred to weakly: null in the program.
extern "C" [[gnu::weak]] void tavik_tests_login_looked();

// The login's throttle, kept in the database so that every desk and every
// start of the program counts the same tries of a name.
namespace {
// After this many wrong passwords in a row a login name waits before its next
// try: a minute, doubled with each further wrong one, at most a quarter hour.
constexpr std::int64_t FreeTries = 5;
constexpr std::int64_t FirstWait = 60;
constexpr std::int64_t LongestWait = 15 * 60;
// A count a desk has itself watched unchanged this long is forgotten.
constexpr std::chrono::seconds Forgotten = std::chrono::hours(24);
// The names whose rows a desk remembers having seen, a few bytes each; beyond
// this, the one it has watched unchanged longest is dropped.
constexpr std::size_t RememberedNames = 4096;

// Now on this desk: its clock, which the times stored in the rows are read
// by, and the time this process has seen pass, which nobody sets.
struct Now {
    std::int64_t clock = 0; // seconds
    std::chrono::seconds elapsed{0};
};

Now deskNow() {
    const DateTime now = Clock::now();
    return {now.dayNumber() * 86400 + now.hour * 3600 + now.minute * 60 + now.second, Clock::elapsed()};
}

std::int64_t waitAfter(std::int64_t failures) {
    if (failures < FreeTries)
        return 0;
    return std::min(FirstWait << std::min<std::int64_t>(failures - FreeTries, 8), LongestWait);
}

struct TryCount {
    std::int64_t failures = 0;
    std::int64_t lastTry = 0; // by the clock of the desk that stored it
    bool operator==(const TryCount&) const = default;
};

// A name's row as this desk has seen it, and since when.
//
// Desks' clocks may disagree by any amount (a wrong date, a time zone), and no
// desk can tell a time stored long ago by its own clock from one stored a
// moment ago by a clock behind it. So no clock reading erases or rewinds a
// count: the stored time only moves forward, and each desk measures with its
// own clock alone, from the earlier of the stored time and the moment it first
// saw the row as it is. A time stored by a clock ahead of this desk's then
// counts from when this desk first saw it: the wait is never longer than
// designed on any desk, and a desk that has seen a count never lets a try
// through before the count's wait has passed since. A desk ahead of the
// stored time that sees a name for the first time cannot tell a wait passed
// from its clock running ahead: it lets one try through, which is counted.
//
// The day after which a desk forgets a count is time it has seen pass, not
// its clock's: a clock set a day on (no time passing) would otherwise erase
// every count it had seen, five fresh guesses a jump. So is the wait of a
// count this desk stored itself, which it saw begin: measured by its clock,
// each move of the clock on by the wait gave one more guess. Only a count
// first seen on the file (another desk's, or one stored before this process
// started) is measured from its stored time, by the clock.
struct Sighting {
    TryCount row;
    std::int64_t since = 0;          // by this desk's clock
    std::chrono::seconds watched{0}; // Clock::elapsed() when it first saw the row as it is
    bool stored = false;             // this process stored the row as it is
};

class Sightings {
public:
    // The row seen now: since when this desk has seen it unchanged, or from
    // now when it changed. A clock set back since counts it as seen from now
    // (its wait would otherwise run from a moment this clock has yet to
    // reach, longer than designed); the day it has been watched goes on.
    Sighting see(const std::string& key, const TryCount& row, const Now& now) {
        return look(key, row, now, false);
    }
    // The row this process has just stored.
    void stored(const std::string& key, const TryCount& row, const Now& now) { look(key, row, now, true); }
    void forget(const std::string& key) {
        std::lock_guard lock(mutex_);
        seen_.erase(key);
    }

private:
    Sighting look(const std::string& key, const TryCount& row, const Now& now, bool storedHere) {
        std::lock_guard lock(mutex_);
        auto found = seen_.find(key);
        if (found == seen_.end()) {
            if (seen_.size() >= RememberedNames)
                seen_.erase(std::min_element(seen_.begin(), seen_.end(), [](const auto& a, const auto& b) {
                    return a.second.watched < b.second.watched;
                }));
            found = seen_.emplace(key, Sighting{row, now.clock, now.elapsed, storedHere}).first;
        } else if (found->second.row != row || storedHere) {
            found->second = {row, now.clock, now.elapsed, storedHere};
        } else if (found->second.since > now.clock) {
            found->second.since = now.clock;
        }
        return found->second;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Sighting> seen_;
};

Sightings sightings;

// Names compare as the table does: without trailing blanks, ASCII case ignored.
std::string sightingKey(const db::Connection& connection, std::string_view name) {
    return connection.path() + '\n' + toLowerAscii(trimTrailingBlanks(name));
}

bool watchedADay(const Sighting& seen, const Now& now) {
    return now.elapsed - seen.watched >= Forgotten;
}

// The seconds the name still waits now: the wait of a count this desk
// stored, from when it stored it, by the time it has seen pass; another
// count's, by its clock, never more than from the moment it first saw it.
std::int64_t waitLeft(const Sighting& seen, const Now& now) {
    if (watchedADay(seen, now))
        return 0;
    const std::int64_t wait = waitAfter(seen.row.failures);
    if (seen.stored)
        return std::max<std::int64_t>(wait - (now.elapsed - seen.watched).count(), 0);
    const std::int64_t from = std::min(seen.row.lastTry, seen.since);
    return std::max<std::int64_t>(from + wait - now.clock, 0);
}

// The time a counted try stores: this desk's clock, or, when a clock ahead
// of it stored a later time, that time moved on by as long as this desk has
// seen the row unchanged (no more than that clock has moved on since), so
// that a desk of that clock measures the next wait from about this try.
std::int64_t timeOfTry(const std::optional<Sighting>& before, const Now& now) {
    return before ? std::max(now.clock, before->row.lastTry + (now.clock - before->since)) : now.clock;
}

std::optional<TryCount> storedCount(const db::Connection& connection, const std::string& name) {
    auto command = db::Command::cached(
        connection, "SELECT Failures, LastTry FROM login_failure WHERE UserN = rtrim(?)", "登录");
    command.bind({name});
    auto rs = command.open();
    if (rs.eof())
        return std::nullopt;
    return TryCount{rs.integer(0), rs.integer(1)};
}

void run(const db::Connection& connection, std::string_view sql, const db::Params& params) {
    db::Command::cached(connection, sql, "登录").bind(params).execute();
}

// Counts a try of the name before its password is checked, in one unit of
// work with the look at its wait: desks trying one name at once pass one by
// one, each seeing the tries before it, so together they get no more checked
// guesses than one desk would. The hash is checked after the unit, never
// while every desk's writes wait for it. Gives the name's count with this
// try, or none when the name must wait (the try is refused unchecked and not
// counted).
//
// A try that cannot be counted is not checked: the database's failure (busy
// past the timeout, a full disk, a folder that takes no journal, a disk
// error ...) is thrown, its description saying why. Only a file that is
// itself read-only goes on uncounted and unthrottled (0), whatever later
// table it lacks: whoever may read the file holds its hashes and can try
// them at any speed without the login, so the throttle guards nothing
// there, and an archive opened only to look at it still lets the operators
// in.
std::optional<std::int64_t> countTry(const std::string& name) {
    db::UnitOfWork work; // on a read-only file, a read
    const db::Connection& connection = *work.connection();
    if (connection.readOnly())
        return 0;
    db::addLaterTable(connection, "login_failure", "登录");
    const Now now = deskNow();
    const std::string key = sightingKey(connection, name);
    std::optional<Sighting> before;
    if (const auto row = storedCount(connection, name))
        before = sightings.see(key, *row, now);
    if (before && watchedADay(*before, now)) {
        run(connection, "DELETE FROM login_failure WHERE UserN = rtrim(?)", {name});
        before.reset();
    }
    if (before && waitLeft(*before, now) > 0)
        return std::nullopt;
    if (tavik_tests_login_looked)
        tavik_tests_login_looked();
    const TryCount counted{before ? before->row.failures + 1 : 1, timeOfTry(before, now)};
    run(connection,
        "INSERT INTO login_failure (UserN, Failures, LastTry) VALUES (rtrim(?1), ?2, ?3) "
        "ON CONFLICT (UserN) DO UPDATE SET Failures = excluded.Failures, LastTry = excluded.LastTry",
        {name, counted.failures, counted.lastTry});
    work.commit();
    sightings.stored(key, counted, now);
    return counted.failures;
}

// A right password takes back the tries counted up to its own (`counted`);
// tries other desks counted while it was checked stay counted.
void clearTries(const std::string& name, std::int64_t counted) {
    try {
        db::UnitOfWork work;
        const db::Connection& connection = *work.connection();
        run(connection, "UPDATE login_failure SET Failures = Failures - ?2 WHERE UserN = rtrim(?1)",
            {name, counted});
        run(connection, "DELETE FROM login_failure WHERE UserN = rtrim(?) AND Failures <= 0", {name});
        work.commit();
        sightings.forget(sightingKey(connection, name));
    } catch (const db::DbError&) {
    }
}
} // namespace

Rows eTavecDBCall::LoginWait(Text sUserN) {
    if (!connectOK_ || connection().readOnly()) // a read-only file's operators never wait (countTry)
        return 0;
    try {
        const auto row = storedCount(connection(), sUserN);
        if (!row)
            return 0;
        const Now now = deskNow();
        return waitLeft(sightings.see(sightingKey(connection(), sUserN), *row, now), now);
    } catch (const db::DbError&) {
        return 0;
    }
}

// Names compare without regard to case or trailing blanks (the login pads
// what was typed); a password is never empty and its trailing blanks don't
// count. A name that must wait is refused unchecked; every other try counts
// against the name until its password proves right, which clears the count.
// Each checked try checks exactly one hash: the name's own, or else one no
// password matches (an unknown name, one on the initial password, or a
// stored value that is no hash), so a wrong try costs the same whether the
// name exists or not.
std::string eTavecDBCall::OperatorPowers(Text sUserN) {
    if (!connectOK_)
        throw db::DbError("读取权限", db::LibraryError::NotConnected, "数据库没有连接");
    auto command =
        db::Command::cached(connection(),
                            "SELECT Powers FROM employee WHERE rtrim(UserN) = rtrim(?) COLLATE NOCASE "
                            "ORDER BY EmployeeID",
                            "读取权限");
    command.bind({sUserN});
    auto rs = command.open();
    return rs.eof() || rs.isNull(0) ? std::string() : rs.rawText(0);
}

bool eTavecDBCall::VerifyOperatorPassword(Text sUserN, Text sPwd) {
    if (!connectOK_)
        return false;
    const std::string_view typed = trimTrailingBlanks(sPwd);
    if (typed.empty())
        return false;
    const std::optional<std::int64_t> counted = countTry(sUserN);
    if (!counted)
        return false;
    // The name's stored passwords are read, and the statement ended, before
    // any is checked: a read left open through a hash would keep the other
    // desks' writes from committing all that time.
    std::vector<std::string> stored;
    {
        auto command = db::Command::cached(
            connection(), "SELECT Password FROM employee WHERE rtrim(UserN) = rtrim(?) COLLATE NOCASE",
            "登录");
        command.bind({sUserN});
        for (auto rs = command.open(); !rs.eof(); rs.moveNext())
            stored.push_back(rs.isNull(0) ? std::string() : rs.rawText(0));
    }
    bool matches = false, hashChecked = false;
    for (auto value = stored.begin(); value != stored.end() && !matches; ++value) {
        if (isPasswordHash(*value)) {
            hashChecked = true;
            matches = verifyPassword(typed, *value);
        } else if (value->empty()) {
            const std::string initial = currentInitialPassword();
            matches = !initial.empty() && typed == trimTrailingBlanks(initial);
        }
    }
    if (!hashChecked)
        (void)verifyPassword(typed, unmatchablePasswordHash());
    if (matches && *counted > 0)
        clearTries(sUserN, *counted);
    return matches;
}

} // namespace tavik
