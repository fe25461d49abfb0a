#pragma once

#include "core/Money.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// A sum of numbers as their decimal texts say them, with no limit on size
// and nothing lost: "0.005" and "0.005" make 0.01, 1e15 and 123456789.5 are
// added like any other. It is rounded only when asked for (`text`,
// `money`), once, half away from zero.
//
// The usual amount (at most two decimals, fifteen digits) is added as whole
// fen in 64 bits; any other number into a decimal of as many digits as it
// needs.
class DecimalSum {
public:
    // Adds a plain decimal number: ASCII blanks around an optional sign and
    // digits with an optional point ("-12.5", " 30 ", "0.0450000762939",
    // "1000000000000000"). Adds nothing and says false for any other text:
    // an empty one, "12.3元", "1e3", "nan".
    bool add(std::string_view text);
    // A double as the system writes it (`formatNumber`); false for NaN and
    // the infinities.
    bool add(double value);
    void add(std::int64_t whole);
    void addFen(std::int64_t fen);
    // Adds another sum exactly, or takes it away.
    void add(const DecimalSum& other);
    void subtract(const DecimalSum& other);

    // Rounds the sum itself to a whole number, halves to the even one.
    void roundWholeToEven();

    // The sum rounded to `decimals` places (0 to 8), as the system writes
    // numbers: "0.01", "-2.68", "123456789.5", "1000000000000000", never
    // "-0" and no trailing zeros.
    std::string text(int decimals = 2) const;
    // Every digit of the sum, unrounded.
    std::string exactText() const;
    // The sum rounded to the fen; none when that is beyond Money::MaxFen.
    std::optional<Money> money() const;
    bool isZero() const;
    // -1, 0 or 1 as the sum is below, at or above zero.
    int sign() const;
    // -1, 0 or 1 as this sum is below, equal to or above `other`.
    int compare(const DecimalSum& other) const;

private:
    // A signed decimal of any size: base 1e9 digits, least significant
    // first, the lowest `fraction` of them after the point.
    struct Big {
        bool negative = false;
        std::vector<std::uint32_t> limbs;
        std::size_t fraction = 0;
        void add(bool negativeValue, std::string_view whole, std::string_view fractionDigits);
        void addFen(std::int64_t fen);
        void round(int decimals, bool halvesToEven);
        bool isZero() const;
        std::string text(std::size_t decimals) const;
    };
    // The whole sum in one big decimal.
    Big merged() const;

    std::int64_t fen_ = 0;
    Big big_;
    bool bigUsed_ = false;
};

// The product of plain decimal numbers as their texts say them (read as
// DecimalSum::add reads them), worked out exactly and rounded once to the
// fen, halves away from zero: "33.335" times "3" is 100.01, "6.7" times "3"
// times "0.85" is 17.09. None when a text is no number or the product is
// beyond Money::MaxFen.
std::optional<Money> productMoney(std::span<const std::string_view> factors);
inline std::optional<Money> productMoney(std::initializer_list<std::string_view> factors) {
    return productMoney(std::span(factors.begin(), factors.size()));
}

// What each of several amounts records of their sum rounded once (a
// receipt's lines of what the receipt took): each amount rounded to the fen,
// and the fen by which those miss the sum rounded once given to, or taken
// from, the amounts that rounding moved furthest the other way (of equals,
// the later). So the shares add up exactly to the rounded sum, and each
// lies within a fen of its amount: 1.005 alone is 1.01; 0.005 and 0.005 are
// 0.01 and 0; amounts of whole fen are themselves. Throws MoneyRangeError
// for a share or sum beyond Money::MaxFen.
std::vector<Money> sharesOf(std::span<const DecimalSum> amounts);

} // namespace tavik
