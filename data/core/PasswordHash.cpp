#include "core/PasswordHash.h"

#include "core/Text.h"

#include <sodium.h>

#include <stdexcept>

// Two functions only the test programs define (tests/support/PasswordCost.cpp).
// The library refers to them weakly, so in the program, which does not define
// them, their addresses are null: every new hash has the shipped cost and
// nobody is told of checks. No header declares them and no setting or
// environment variable reaches them: only code linked into a program can.
//
// Asked for each new hash: true to hash at the least cost Argon2id allows. At
// the shipped cost a hash takes most of a second, and the tests hash hundreds
// of times, only to see what the library does with the result.
extern "C" [[gnu::weak]] bool tavik_tests_hash_cheaply();
// Told of each check of a password against a hash, so that a test can count
// the guesses a login lets through and the hashes a try runs.
extern "C" [[gnu::weak]] void tavik_tests_password_checked();

namespace tavik {

namespace {

void initialiseSodium() {
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

struct HashCost {
    unsigned long long opsLimit;
    std::size_t memLimit;
};

// The shipped cost: Argon2id's interactive limits (two passes over 64 MiB),
// fast enough for a login, far too slow for guessing.
HashCost newHashCost() {
    if (tavik_tests_hash_cheaply && tavik_tests_hash_cheaply())
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

std::string base64(const unsigned char* bytes, std::size_t size) {
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    text.resize(text.find('\0'));
    return text;
}

// The form crypto_pwhash_str() writes, with a hash of zeros that no password
// yields: a check against it runs Argon2id in full at the cost it names, and
// fails.
std::string unmatchableHash() {
    initialiseSodium();
    const HashCost cost = newHashCost();
    const unsigned char salt[crypto_pwhash_SALTBYTES] = {};
    const unsigned char hash[32] = {};
    std::string text = std::string(crypto_pwhash_STRPREFIX) +
                       "v=19$m=" + std::to_string(cost.memLimit / 1024) +
                       ",t=" + std::to_string(cost.opsLimit) + ",p=1$" + base64(salt, sizeof salt) + "$" +
                       base64(hash, sizeof hash);
    // A check against a value libsodium does not read as a hash of exactly
    // this cost would fail at once, and so tell that the name has no hash of
    // its own. Should libsodium ever write its hashes otherwise, a real hash
    // of a password nobody knows takes its place (one hash, at load).
    if (crypto_pwhash_str_needs_rehash(text.c_str(), cost.opsLimit, cost.memLimit) != 0) {
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        return hashPassword(base64(secret, sizeof secret));
    }
    return text;
}

const std::string unmatchable = unmatchableHash();

} // namespace

std::string hashPassword(std::string_view password) {
    initialiseSodium();
    const std::string_view value = trimTrailingBlanks(password);
    const HashCost cost = newHashCost();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, value.data(), value.size(), cost.opsLimit, cost.memLimit) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    initialiseSodium();
    if (!isPasswordHash(stored))
        return false;
    const std::string hash(stored);
    const std::string_view value = trimTrailingBlanks(password);
    if (tavik_tests_password_checked)
        tavik_tests_password_checked();
    return crypto_pwhash_str_verify(hash.c_str(), value.data(), value.size()) == 0;
}

bool isPasswordHash(std::string_view stored) {
    return stored.starts_with("$argon2");
}

const std::string& unmatchablePasswordHash() {
    return unmatchable;
}

} // namespace tavik
