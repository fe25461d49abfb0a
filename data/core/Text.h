#pragma once

#include <string>
#include <string_view>

namespace tavik {

// Removes leading and trailing blanks (the space character only: tabs, line
// breaks and full-width blanks stay), as every reader does to column text.
std::string_view trimBlanks(std::string_view text);
std::string_view trimTrailingBlanks(std::string_view text);

bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string toLowerAscii(std::string_view text);

// A LIKE pattern that finds `text` anywhere, with `%`, `_` and the escape
// character itself taken literally. Use with  LIKE ? ESCAPE '\'.
std::string containsPattern(std::string_view text);
// The same for "starts with".
std::string startsWithPattern(std::string_view text);

} // namespace tavik
