#include "core/Clock.h"
#include "core/PasswordHash.h"
#include "core/Text.h"
#include "db/UnitOfWork.h"
#include "facade/FacadeFrame.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>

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

// The login's throttle, kept in the database so that every desk and every
// start of the program counts the same tries of a name.
namespace {
// After this many wrong passwords in a row a login name waits before its next
// try: a minute, doubled with each further wrong one, at most a quarter hour.
constexpr std::int64_t FreeTries = 5;
constexpr std::int64_t FirstWait = 60;
constexpr std::int64_t LongestWait = 15 * 60;
// The rows of names whose last try is this old are dropped.
constexpr std::int64_t Forgotten = 24 * 60 * 60;

std::int64_t clockSeconds() {
    const DateTime now = Clock::now();
    return now.dayNumber() * 86400 + now.hour * 3600 + now.minute * 60 + now.second;
}

std::int64_t waitAfter(std::int64_t failures) {
    if (failures < FreeTries)
        return 0;
    return std::min(FirstWait << std::min<std::int64_t>(failures - FreeTries, 8), LongestWait);
}

// The seconds a name still waits at `now` when its last try was counted at
// `lastTry`. Each desk's clock writes `lastTry`, and a desk's clock may run
// ahead of this one's (set wrong, or before summer time ended): so a name
// never waits longer than the wait of its count from now, and not at all
// below five failures, whatever time is stored.
std::int64_t waitLeft(std::int64_t failures, std::int64_t lastTry, std::int64_t now) {
    const std::int64_t wait = waitAfter(failures);
    return std::clamp(lastTry + wait - now, std::int64_t{0}, wait);
}

struct TryCount {
    std::int64_t failures = 0;
    std::int64_t lastTry = 0;
};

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
// counted). A throttle that cannot be kept (a file that cannot take the table
// yet) never stops an operator from logging in: the try goes on uncounted (0).
std::optional<std::int64_t> countTry(const std::string& name) {
    try {
        db::UnitOfWork work;
        const db::Connection& connection = *work.connection();
        const std::int64_t now = clockSeconds();
        run(connection, "DELETE FROM login_failure WHERE LastTry < ?", {now - Forgotten});
        // A try counted by a clock ahead of this desk's is taken as made now,
        // so that its wait ends and its row is forgotten measured from now.
        run(connection, "UPDATE login_failure SET LastTry = ?2 WHERE UserN = rtrim(?1) AND LastTry > ?2",
            {name, now});
        const TryCount before = storedCount(connection, name).value_or(TryCount{});
        if (waitLeft(before.failures, before.lastTry, now) > 0) {
            work.commit();
            return std::nullopt;
        }
        run(connection,
            "INSERT INTO login_failure (UserN, Failures, LastTry) VALUES (rtrim(?1), 1, ?2) "
            "ON CONFLICT (UserN) DO UPDATE SET Failures = Failures + 1, LastTry = excluded.LastTry",
            {name, now});
        work.commit();
        return before.failures + 1;
    } catch (const db::DbError&) {
        return 0;
    }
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
    } catch (const db::DbError&) {
    }
}
} // namespace

Rows eTavecDBCall::LoginWait(Text sUserN) {
    if (!connectOK_)
        return 0;
    try {
        const auto count = storedCount(connection(), sUserN);
        return count ? waitLeft(count->failures, count->lastTry, clockSeconds()) : 0;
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
bool eTavecDBCall::VerifyOperatorPassword(Text sUserN, Text sPwd) {
    if (!connectOK_)
        return false;
    const std::string_view typed = trimTrailingBlanks(sPwd);
    if (typed.empty())
        return false;
    const std::optional<std::int64_t> counted = countTry(sUserN);
    if (!counted)
        return false;
    bool matches = false, hashChecked = false;
    {
        auto command = db::Command::cached(
            connection(), "SELECT Password FROM employee WHERE rtrim(UserN) = rtrim(?) COLLATE NOCASE",
            "登录");
        command.bind({sUserN});
        for (auto rs = command.open(); !rs.eof() && !matches; rs.moveNext()) {
            const std::string stored = rs.isNull(0) ? std::string() : rs.rawText(0);
            if (isPasswordHash(stored)) {
                hashChecked = true;
                matches = verifyPassword(typed, stored);
            } else if (stored.empty()) {
                const std::string initial = currentInitialPassword();
                matches = !initial.empty() && typed == trimTrailingBlanks(initial);
            }
        }
    }
    if (!hashChecked)
        (void)verifyPassword(typed, unmatchablePasswordHash());
    if (matches && *counted > 0)
        clearTries(sUserN, *counted);
    return matches;
}

} // namespace tavik
