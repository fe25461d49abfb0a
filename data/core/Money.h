#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// An amount in whole fen (hundredths of a yuan). Sums and comparisons of
// money go through it so that no cent is lost to binary fractions; the
// database stores amounts as REAL and this converts at the edges.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromFen(std::int64_t fen) { return Money(fen); }
    // Rounds to the nearest fen.
    static Money fromYuan(double yuan);
    // An operator's text: a plain decimal number with at most two decimals
    // after rounding; anything else gives no value.
    static std::optional<Money> parse(std::string_view text);

    std::int64_t fen() const { return fen_; }
    double yuan() const { return static_cast<double>(fen_) / 100.0; }
    // "42.5", "30", "-107.5", "0.05".
    std::string text() const;

    Money operator+(Money o) const { return Money(fen_ + o.fen_); }
    Money operator-(Money o) const { return Money(fen_ - o.fen_); }
    Money operator-() const { return Money(-fen_); }
    Money& operator+=(Money o) {
        fen_ += o.fen_;
        return *this;
    }
    Money& operator-=(Money o) {
        fen_ -= o.fen_;
        return *this;
    }
    // Price times a quantity or rate, rounded to the fen.
    Money times(double factor) const;
    auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t fen) : fen_(fen) {}
    std::int64_t fen_ = 0;
};

} // namespace tavik
