#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tavik::db {

// A value bound to a statement marker: NULL, a whole number, a real or text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using Params = std::vector<Value>;

inline Value null() {
    return std::monostate{};
}

} // namespace tavik::db
