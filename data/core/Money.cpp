#include "core/Money.h"

#include "core/DecimalSum.h"
#include "core/NumberText.h"
#include "core/Text.h"

#include <charconv>
#include <cmath>

namespace tavik {

MoneyRangeError::MoneyRangeError()
    : std::range_error("金额超出范围：金额或计算结果的绝对值不能超过 90000000000000 元") {}

// A double is read as the text the system writes for it (fifteen
// significant digits, formatNumber), and that decimal rounded once: 1.005,
// whose double lies a hair below it, is 1.01 as the lists show "1.005".
Money Money::fromYuan(double yuan) {
    DecimalSum amount;
    if (!amount.add(yuan))
        throw MoneyRangeError();
    if (const auto money = amount.money())
        return *money;
    throw MoneyRangeError();
}

std::optional<Money> Money::parse(std::string_view text) {
    // The blanks a typed number may have around it are spaces only.
    const std::string_view t = trimBlanks(text);
    const auto isOtherBlank = [](char c) { return c >= '\t' && c <= '\r'; };
    if (t.empty() || isOtherBlank(t.front()) || isOtherBlank(t.back()))
        return std::nullopt;
    DecimalSum amount;
    if (!amount.add(t))
        return std::nullopt;
    return amount.money();
}

std::string Money::text() const {
    return formatNumber(yuan());
}

Money Money::times(double factor) const {
    const double fen = static_cast<double>(fen_) * factor;
    if (!(std::fabs(fen) <= static_cast<double>(MaxFen)))
        throw MoneyRangeError();
    if (fen == std::nearbyint(fen))
        return Money(static_cast<std::int64_t>(fen));
    // A fraction of a fen: the product's text, rounded once.
    DecimalSum product;
    product.add(fen);
    const std::string whole = product.text(0);
    std::int64_t rounded = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), rounded);
    return Money(checked(rounded));
}

} // namespace tavik
