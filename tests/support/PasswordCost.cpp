// Compiled into each test program itself (an interface source of
// tavik_test_support), never into the library or the program: the library
// refers to these functions weakly and hashes at the shipped cost wherever no
// program defines them.

#include "support/PasswordCost.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {
std::atomic<bool> cheap{true};
std::atomic<int> asked{0};
std::atomic<int> checks{0};
std::atomic<std::chrono::milliseconds::rep> checkExtra{0};
std::atomic<std::chrono::milliseconds::rep> countGap{0};
std::function<void()> onCheck;
} // namespace

// Asked by the library for each new password hash: true for the least cost.
extern "C" bool tavik_tests_hash_cheaply() {
    ++asked;
    return cheap.load();
}

// Told by the library of each check of a password against a hash.
extern "C" void tavik_tests_password_checked() {
    ++checks;
    if (onCheck)
        onCheck();
    if (const auto extra = checkExtra.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(extra));
}

// Told by the library when a login try has looked at its name's wait and is
// about to be counted.
extern "C" void tavik_tests_login_looked() {
    if (const auto gap = countGap.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(gap));
}

namespace tavik::test {

ShippedPasswordCost::ShippedPasswordCost() {
    cheap = false;
}

ShippedPasswordCost::~ShippedPasswordCost() {
    cheap = true;
}

SlowPasswordChecks::SlowPasswordChecks(std::chrono::milliseconds extra) {
    checkExtra = extra.count();
}

SlowPasswordChecks::~SlowPasswordChecks() {
    checkExtra = 0;
}

WhilePasswordsAreChecked::WhilePasswordsAreChecked(std::function<void()> action) {
    onCheck = std::move(action);
}

WhilePasswordsAreChecked::~WhilePasswordsAreChecked() {
    onCheck = nullptr;
}

SlowLoginCounts::SlowLoginCounts(std::chrono::milliseconds gap) {
    countGap = gap.count();
}

SlowLoginCounts::~SlowLoginCounts() {
    countGap = 0;
}

int passwordChecks() {
    return checks.load();
}

int newHashCostsAsked() {
    return asked.load();
}

} // namespace tavik::test
