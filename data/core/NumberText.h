#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// A number as the system shows it: "30", "12.5", "0", "-107.5" -- never "30.0",
// and never "-0".
// Fifteen significant digits, so sums of amounts show no binary noise; a
// large value in plain digits ("100000000000000000000"), whatever its size,
// and a value that is no number as "nan", "inf" or "-inf".
std::string formatNumber(double value);
// A number of whole fen as yuan, exactly, in the same form: "12.5", "-0.05",
// "30".
std::string fenText(std::int64_t fen);

// Quantities, prices, amounts, points and counts the library stores stay
// below this in magnitude (ten thousand million): in whole fen that is 1e12,
// so a double holds each one, and sums of thousands of them, exactly (to
// 2^53 fen), and Money (which refuses past 9e15 fen) has room for their sums.
// A club means nothing near it; a typed value beyond it is refused.
inline constexpr double NumberLimit = 1e10;

// Reads a number typed by an operator: optional blanks around an optional sign,
// digits with an optional decimal point. Anything else (empty text, "1e3",
// "12abc", "nan") is not a number.
std::optional<double> parseNumber(std::string_view text);
// The same for whole numbers (no decimal point).
std::optional<long long> parseInteger(std::string_view text);

} // namespace tavik
