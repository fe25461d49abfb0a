#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavik {

// An amount or a computation of one beyond Money::MaxFen (or no number at
// all): refused rather than wrapped round or rounded to another amount.
class MoneyRangeError : public std::range_error {
public:
    MoneyRangeError();
};

// An amount in whole fen (hundredths of a yuan). Sums and comparisons of
// money go through it so that no cent is lost to binary fractions; the
// database stores amounts as REAL and this converts at the edges.
class Money {
public:
    // The largest amount in fen (9e13 yuan): every
    // amount up to it is a whole number of fen a double holds exactly (to
    // 2^53), and the sum of two never leaves 64 bits. Anything that would
    // go past it throws MoneyRangeError.
    static constexpr std::int64_t MaxFen = 9'000'000'000'000'000;

    constexpr Money() = default;
    static constexpr Money fromFen(std::int64_t fen) { return Money(checked(fen)); }
    // The amount a double stands for: the decimal the system writes for it
    // (formatNumber: fifteen significant digits), rounded once to the fen,
    // halves away from zero (1.005 is 1.01, as the lists show "1.005").
    static Money fromYuan(double yuan);
    // A plain decimal number as its text says it ("1.005", " 12.5 "),
    // rounded once to the fen, halves away from zero; anything else (or an
    // amount beyond MaxFen) gives no value.
    static std::optional<Money> parse(std::string_view text);

    std::int64_t fen() const { return fen_; }
    double yuan() const { return static_cast<double>(fen_) / 100.0; }
    // "42.5", "30", "-107.5", "0.05".
    std::string text() const;

    // Both within MaxFen, a sum or difference fits 64 bits; the result is checked.
    Money operator+(Money o) const { return Money(checked(fen_ + o.fen_)); }
    Money operator-(Money o) const { return Money(checked(fen_ - o.fen_)); }
    Money operator-() const { return Money(-fen_); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Price times a quantity or rate, read as fromYuan reads a double and
    // rounded to the fen. Figures a window shows are multiplied exactly
    // instead (productMoney, DecimalSum.h).
    Money times(double factor) const;
    auto operator<=>(const Money&) const = default;

private:
    static constexpr std::int64_t checked(std::int64_t fen) {
        if (fen > MaxFen || fen < -MaxFen)
            throw MoneyRangeError();
        return fen;
    }
    constexpr explicit Money(std::int64_t fen) : fen_(fen) {}
    std::int64_t fen_ = 0;
};

} // namespace tavik
