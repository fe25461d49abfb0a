#include "core/NumberText.h"

#include "core/Text.h"

#include <charconv>
#include <cmath>

namespace tavik {

std::string formatNumber(double value) {
    if (value == 0)
        return "0"; // also for -0
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    // general format switches to exponents for large values; amounts never need them
    if (text.find('e') != std::string::npos) {
        auto [fend, fec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
        text.assign(buffer, fend);
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A value a hair below zero (binary noise of a sum that should be 0) is 0.
    if (text == "-0")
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

std::optional<double> parseNumber(std::string_view text) {
    auto t = trimBlanks(text);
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
