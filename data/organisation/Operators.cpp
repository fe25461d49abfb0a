#include "core/Clock.h"
#include "core/PasswordHash.h"
#include "core/Text.h"
#include "facade/FacadeFrame.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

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
// start of the program counts the same wrong tries of a name.
namespace {
// After this many wrong passwords in a row a login name waits before its next
// try: a minute, doubled with each further wrong one, at most a quarter hour.
constexpr std::int64_t FreeTries = 5;
constexpr std::int64_t FirstWait = 60;
constexpr std::int64_t LongestWait = 15 * 60;
// The rows of names whose last wrong try is this old are dropped.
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

// A hash no typed password matches. A name with no hash of its own (unknown,
// or on the initial password) is checked against it too, so that a wrong
// try costs the same whether the name exists or not.
const std::string& unmatchableHash() {
    static const std::string hash = hashPassword("\x01 no operator types this");
    return hash;
}
} // namespace

// A throttle that cannot be kept (a file that cannot take the table yet)
// never stops an operator from logging in: its failures are ignored.
Rows eTavecDBCall::LoginWait(Text sUserN) {
    if (!connectOK_)
        return 0;
    try {
        auto command = db::Command::cached(
            connection(), "SELECT Failures, LastTry FROM login_failure WHERE UserN = rtrim(?)", "登录");
        command.bind({sUserN});
        auto rs = command.open();
        if (rs.eof())
            return 0;
        return std::max<std::int64_t>(0, rs.integer(1) + waitAfter(rs.integer(0)) - clockSeconds());
    } catch (const db::DbError&) {
        return 0;
    }
}

// Names compare without regard to case or trailing blanks (the login pads
// what was typed); a password is never empty and its trailing blanks don't
// count. A name that must wait is refused unchecked; a wrong password counts
// against the name, a right one clears its count.
bool eTavecDBCall::VerifyOperatorPassword(Text sUserN, Text sPwd) {
    if (!connectOK_)
        return false;
    const std::string_view typed = trimTrailingBlanks(sPwd);
    if (typed.empty() || LoginWait(sUserN) > 0)
        return false;
    bool matches = false, hashChecked = false;
    {
        auto command = db::Command::cached(
            connection(), "SELECT Password FROM employee WHERE rtrim(UserN) = rtrim(?) COLLATE NOCASE",
            "登录");
        command.bind({sUserN});
        for (auto rs = command.open(); !rs.eof() && !matches; rs.moveNext()) {
            const std::string stored = rs.isNull(0) ? std::string() : rs.rawText(0);
            if (stored.empty()) {
                const std::string initial = currentInitialPassword();
                matches = !initial.empty() && typed == trimTrailingBlanks(initial);
            } else {
                hashChecked = true;
                matches = verifyPassword(typed, stored);
            }
        }
    }
    if (!hashChecked)
        (void)verifyPassword(typed, unmatchableHash());
    try {
        if (matches) {
            write("DELETE FROM login_failure WHERE UserN = rtrim(?)", {sUserN}, "登录");
        } else {
            const std::int64_t now = clockSeconds();
            write("DELETE FROM login_failure WHERE LastTry < ?", {now - Forgotten}, "登录");
            write("INSERT INTO login_failure (UserN, Failures, LastTry) VALUES (rtrim(?1), 1, ?2) "
                  "ON CONFLICT (UserN) DO UPDATE SET Failures = Failures + 1, LastTry = excluded.LastTry",
                  {sUserN, now}, "登录");
        }
    } catch (const db::DbError&) {
    }
    return matches;
}

} // namespace tavik
