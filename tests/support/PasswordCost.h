#pragma once

// The test programs hash new passwords at the least cost Argon2id allows (see
// PasswordCost.cpp): a hash at the shipped cost takes most of a second.

namespace tavik::test {

// While one lives, new password hashes of this process take the shipped cost.
class ShippedPasswordCost {
public:
    ShippedPasswordCost();
    ~ShippedPasswordCost();
    ShippedPasswordCost(const ShippedPasswordCost&) = delete;
    ShippedPasswordCost& operator=(const ShippedPasswordCost&) = delete;
};

// How many times this process has asked the cost of a new password hash:
// once for each hash hashPassword() made, and once when the library was
// loaded (for its unmatchable hash).
int newHashCostsAsked();

} // namespace tavik::test
