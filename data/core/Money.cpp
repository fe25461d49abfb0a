#include "core/Money.h"

#include "core/NumberText.h"

#include <cmath>

namespace tavik {

MoneyRangeError::MoneyRangeError()
    : std::range_error("金额超出范围：金额或计算结果的绝对值不能超过 90000000000000 元") {}

namespace {
// A number of fen within MaxFen, rounded; NaN and infinities refused too.
std::int64_t wholeFen(double fen) {
    if (!(std::fabs(fen) <= static_cast<double>(Money::MaxFen)))
        throw MoneyRangeError();
    return static_cast<std::int64_t>(std::llround(fen));
}
} // namespace

Money Money::fromYuan(double yuan) {
    return Money(wholeFen(yuan * 100.0));
}

std::optional<Money> Money::parse(std::string_view text) {
    auto value = parseNumber(text);
    if (!value || !(std::fabs(*value * 100.0) <= static_cast<double>(MaxFen)))
        return std::nullopt;
    return fromYuan(*value);
}

std::string Money::text() const {
    return formatNumber(yuan());
}

Money Money::times(double factor) const {
    return Money(wholeFen(static_cast<double>(fen_) * factor));
}

} // namespace tavik
