// Compiled into each test program itself (an interface source of
// tavik_test_support), never into the library or the program: the library
// refers to tavik_tests_hash_cheaply() weakly and hashes at the shipped cost
// wherever no program defines it.

#include "support/PasswordCost.h"

#include <atomic>

namespace {
std::atomic<bool> cheap{true};
std::atomic<int> asked{0};
} // namespace

// Asked by the library for each new password hash: true for the least cost.
extern "C" bool tavik_tests_hash_cheaply() {
    ++asked;
    return cheap.load();
}

namespace tavik::test {

ShippedPasswordCost::ShippedPasswordCost() {
    cheap = false;
}

ShippedPasswordCost::~ShippedPasswordCost() {
    cheap = true;
}

int newHashCostsAsked() {
    return asked.load();
}

} // namespace tavik::test
