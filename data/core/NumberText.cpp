#include "core/NumberText.h"

#include "core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tavik {

std::string fenText(std::int64_t fen) {
    char digits[24];
    const auto whole = static_cast<std::uint64_t>(fen < 0 ? -fen : fen);
    const std::size_t length =
        static_cast<std::size_t>(std::to_chars(digits, digits + 24, whole).ptr - digits);
    std::string text = fen < 0 ? "-" : "";
    if (length > 2)
        text.append(digits, length - 2);
    else
        text += '0';
    const char tenths = length >= 2 ? digits[length - 2] : '0', hundredths = digits[length - 1];
    if (hundredths != '0')
        text.append({'.', tenths, hundredths});
    else if (tenths != '0')
        text.append({'.', tenths});
    return text;
}

std::string formatNumber(double value) {
    if (value == 0)
        return "0"; // also for -0
    // Most values are amounts of whole fen: the double nearest a number of
    // fen below 1e15, whose fifteen significant digits (the general form
    // below) show that number exactly. Written from the number of fen, such
    // a value costs a tenth of the general form's conversion -- a list of
    // amounts writes one for each row.
    if (std::fabs(value) < 1e13) {
        const double fen = std::nearbyint(value * 100);
        if (fen / 100 == value)
            return fenText(static_cast<std::int64_t>(fen));
    }
    // Only a broken file or a broken computation holds these: shown as such,
    // and refused when typed back.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc())
        return "0"; // cannot happen: 15 digits and an exponent fit
    std::string text(buffer, end);
    // General format switches to exponents for large and tiny values;
    // amounts never need them.
    if (const auto e = text.find('e'); e != std::string::npos) {
        const int exponent = std::stoi(text.substr(e + 1));
        if (exponent < 0) {
            // Tiny: two decimals at most (a hair off zero is 0).
            auto [fend, fec] =
                std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
            text.assign(buffer, fec == std::errc() ? fend : buffer);
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && text.back() == '.')
                text.pop_back();
        } else {
            // Large: the fifteen significant digits, then zeros up to the
            // decimal point (the general form uses an exponent only from 1e15,
            // so the digits never reach past the point).
            std::string digits;
            for (char c : std::string_view(text).substr(0, e))
                if (c >= '0' && c <= '9')
                    digits += c;
            digits.append(static_cast<std::size_t>(exponent) + 1 -
                              std::min<std::size_t>(digits.size(), exponent + 1),
                          '0');
            text = (value < 0 ? "-" : "") + digits;
        }
    }
    // A value a hair below zero (binary noise of a sum that should be 0) is 0.
    if (text.empty() || text == "-0" || text == "-")
        return "0";
    return text;
}

namespace {
bool plainDecimal(std::string_view t, bool allowPoint) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digits = true;
        else if (t[i] == '.' && allowPoint && !point)
            point = true;
        else
            return false;
    }
    return digits;
}
} // namespace

namespace {
// A plain amount ("-12.5", "30", "0.05": at most two digits after the point,
// below 2^53 hundredths) read as its number of hundredths: their quotient by
// 100 is rounded once, as from_chars rounds the decimal, so the value is the
// same, at half the cost -- a list's total reads one from each row.
// Nothing for any other text.
std::optional<double> plainAmount(std::string_view t) {
    std::size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+'))
        ++i;
    std::int64_t hundredths = 0;
    int digits = 0, decimals = -1; // -1 before the point
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            if (++digits > 15 || (decimals >= 0 && ++decimals > 2))
                return std::nullopt;
            hundredths = hundredths * 10 + (t[i] - '0');
        } else if (t[i] == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || decimals == 0)
        return std::nullopt;
    for (int d = std::max(decimals, 0); d < 2; ++d)
        hundredths *= 10;
    if (hundredths >= std::int64_t{1} << 53)
        return std::nullopt;
    const double value = static_cast<double>(hundredths) / 100;
    return negative ? -value : value;
}
} // namespace

std::optional<double> parseNumber(std::string_view text) {
    auto t = trimBlanks(text);
    if (const auto amount = plainAmount(t))
        return amount;
    if (!plainDecimal(t, true))
        return std::nullopt;
    if (t.front() == '+')
        t.remove_prefix(1);
    double value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text) {
    auto t = trimBlanks(text);
    if (!plainDecimal(t, false))
        return std::nullopt;
    if (t.front() == '+')
        t.remove_prefix(1);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || ptr != t.data() + t.size())
        return std::nullopt;
    return value;
}

} // namespace tavik
