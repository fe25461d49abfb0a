#include "core/Money.h"

#include "core/NumberText.h"

#include <cmath>

namespace tavik {

Money Money::fromYuan(double yuan) {
    return Money(static_cast<std::int64_t>(std::llround(yuan * 100.0)));
}

std::optional<Money> Money::parse(std::string_view text) {
    auto value = parseNumber(text);
    if (!value || std::fabs(*value) > 9e13)
        return std::nullopt;
    return fromYuan(*value);
}

std::string Money::text() const {
    return formatNumber(yuan());
}

Money Money::times(double factor) const {
    return Money(static_cast<std::int64_t>(std::llround(static_cast<double>(fen_) * factor)));
}

} // namespace tavik
