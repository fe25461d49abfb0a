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
// SQLite's LIKE reads a pattern, and each value, only up to a NUL character:
// a text holding one could find nothing it says, so it is refused (DbError,
// BadArgument).
std::string containsPattern(std::string_view text);
// The same for "starts with".
std::string startsWithPattern(std::string_view text);

// How many characters of a value a message quotes: enough to recognise what
// was typed, while a value of megabytes makes no message of megabytes.
inline constexpr std::size_t QuotedCharacters = 32;
// The first `characters` characters of a UTF-8 text, with "…" after them
// when there is more; never cut inside a character. Bytes that start no
// character are bounded too: the head is never longer than 4 bytes a character.
std::string headOf(std::string_view text, std::size_t characters = QuotedCharacters);

} // namespace tavik
