#pragma once

// The test programs hash new passwords at the least cost Argon2id allows (see
// PasswordCost.cpp): a hash at the shipped cost takes most of a second. They
// also count the hashes the library makes and the checks it runs, and can act
// or pause at the moments of a login that desks meet in.

#include <chrono>
#include <functional>

namespace tavik::test {

// While one lives, new password hashes of this process take the shipped cost.
class ShippedPasswordCost {
public:
    ShippedPasswordCost();
    ~ShippedPasswordCost();
};

// While one lives, each check of a password against a hash in this process
// (and in the desks it starts) takes this long more, as a check at the
// shipped cost does: desks trying at once then meet during their checks.
class SlowPasswordChecks {
public:
    explicit SlowPasswordChecks(std::chrono::milliseconds extra);
    ~SlowPasswordChecks();
};

// While one lives, `action` runs at each check of a password against a hash
// in this process, before the hash is computed.
class WhilePasswordsAreChecked {
public:
    explicit WhilePasswordsAreChecked(std::function<void()> action);
    ~WhilePasswordsAreChecked();
};

// While one lives, each login try of this process (and of the desks it
// starts) pauses this long between the look at its name's wait and its count.
class SlowLoginCounts {
public:
    explicit SlowLoginCounts(std::chrono::milliseconds gap);
    ~SlowLoginCounts();
};

// How many passwords this process has checked against a hash.
int passwordChecks();

// How many times this process has asked the cost of a new password hash:
// once for each hash hashPassword() made, and once when the library was
// loaded (for its unmatchable hash).
int newHashCostsAsked();

} // namespace tavik::test
