#include "core/PasswordHash.h"
#include "core/Text.h"
#include "facade/FacadeFrame.h"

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

// Names compare without regard to case or trailing blanks (the login pads
// what was typed); a password is never empty and its trailing blanks don't count.
bool eTavecDBCall::VerifyOperatorPassword(Text sUserN, Text sPwd) {
    if (!connectOK_)
        return false;
    const std::string_view typed = trimTrailingBlanks(sPwd);
    if (typed.empty())
        return false;
    auto command = db::Command::cached(
        connection(), "SELECT Password FROM employee WHERE rtrim(UserN) = rtrim(?) COLLATE NOCASE", "登录");
    command.bind({sUserN});
    for (auto rs = command.open(); !rs.eof(); rs.moveNext()) {
        const std::string stored = rs.isNull(0) ? std::string() : rs.rawText(0);
        if (stored.empty()) {
            const std::string initial = currentInitialPassword();
            if (!initial.empty() && typed == trimTrailingBlanks(initial))
                return true;
        } else if (verifyPassword(typed, stored)) {
            return true;
        }
    }
    return false;
}

} // namespace tavik
