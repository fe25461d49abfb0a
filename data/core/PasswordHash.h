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

} // namespace tavik
