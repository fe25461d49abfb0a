#pragma once

#include <string>

namespace tavik::test {

// What a password hash says of how it was made, up to its salt:
// "$argon2id$v=19$m=65536,t=2,p=1$" (the salt and the hash are the last two fields).
inline std::string costOf(const std::string& hash) {
    const std::size_t hashField = hash.rfind('$');
    if (hashField == std::string::npos || hashField == 0)
        return hash;
    return hash.substr(0, hash.rfind('$', hashField - 1) + 1);
}

// The cost the program gives new hashes: Argon2id over 64 MiB, two passes.
inline constexpr const char* ShippedHashCost = "$argon2id$v=19$m=65536,t=2,p=1$";

} // namespace tavik::test
