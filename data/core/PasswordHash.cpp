#include "core/PasswordHash.h"

#include "core/Text.h"

#include <sodium.h>

#include <stdexcept>

namespace tavik {

namespace {

void initialiseSodium() {
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

// Interactive limits: fast enough for a login, far too slow for guessing.
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

} // namespace

std::string hashPassword(std::string_view password) {
    initialiseSodium();
    const std::string_view value = trimTrailingBlanks(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, value.data(), value.size(), OpsLimit, MemLimit) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    initialiseSodium();
    if (!isPasswordHash(stored))
        return false;
    const std::string hash(stored);
    const std::string_view value = trimTrailingBlanks(password);
    return crypto_pwhash_str_verify(hash.c_str(), value.data(), value.size()) == 0;
}

bool isPasswordHash(std::string_view stored) {
    return stored.starts_with("$argon2");
}

} // namespace tavik
