#pragma once

#include <string>
#include <string_view>

namespace tavik {

// Salted slow hashes for stored secrets (operator and card passwords).
// Trailing blanks are not part of a password: "abc  " and "abc" hash alike.
std::string hashPassword(std::string_view password);
// True when `password` matches `stored`, a value made by hashPassword().
bool verifyPassword(std::string_view password, std::string_view stored);
// True when `stored` is a hash made by hashPassword() (and not a plain value).
bool isPasswordHash(std::string_view stored);

// A value in the form and at the cost of a hash hashPassword() makes, that no
// password matches: checking a password against it costs what checking a
// stored hash costs, so a check for a name or card that has no hash of its
// own takes as long as one that has. It is written out, not computed, when
// the library is loaded, so no check is ever the first to pay for making it.
const std::string& unmatchablePasswordHash();

} // namespace tavik
