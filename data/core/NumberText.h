#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// A number as the system shows it: "30", "12.5", "0", "-107.5" -- never "30.0",
// and never "-0".
// Fifteen significant digits, so sums of amounts show no binary noise.
std::string formatNumber(double value);

// Reads a number typed by an operator: optional blanks around an optional sign,
// digits with an optional decimal point. Anything else (empty text, "1e3",
// "12abc", "nan") is not a number.
std::optional<double> parseNumber(std::string_view text);
// The same for whole numbers (no decimal point).
std::optional<long long> parseInteger(std::string_view text);

} // namespace tavik
