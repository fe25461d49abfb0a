#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tavik::db {

// A date bound as a window or operator wrote it ("2010-5-27", a date picker's
// "2010-5-27 23:59:59"): the statement receives it in the stored form, and a
// text that is no date fails the statement (BadDate). Text bound plainly is
// never read as a date, so a card number "2010.5.27" stays what it is.
struct MarkedDate {
    std::string text;
};

// A value bound to a statement marker: NULL, a whole number, a real, text or
// a date to be stored.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, MarkedDate>;
using Params = std::vector<Value>;

inline Value null() {
    return std::monostate{};
}

// Marks a text as a date, for the statements a window builds.
inline Value date(std::string text) {
    return MarkedDate{std::move(text)};
}

} // namespace tavik::db
