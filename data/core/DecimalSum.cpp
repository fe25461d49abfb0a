/*
 * Adds up amounts in decimal digits and rounds only when asked to. A sum is two parts added
 * together: a 64-bit count of fen for ordinary amounts, and a decimal of nine-digit limbs for
 * longer values and for what overflows the count. Once bigUsed_ is set, merged() must join both
 * parts before the value is rounded, tested or written. sharesOf() and productMoney() build on
 * this and round as money() does.
 */
#include "core/DecimalSum.h"

#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavik {

namespace {

// Each limb holds nine decimal digits, lowest limb first. Two limbs and a carry come to at most
// 1,999,999,999, which still fits 32 bits.
constexpr std::uint32_t LimbBase = 1'000'000'000;
constexpr std::uint32_t powerOfTen[] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A plain decimal number taken apart: its sign, its digits before and after
// the point. None for any other text.
struct Decimal {
    bool negative = false;
    std::string_view whole, fraction;
};
// "5.", ".5" and "+3" pass; a lone point, a second point or an exponent does not. The parts are
// views into the caller's text, which must outlive them.
std::optional<Decimal> decimalOf(std::string_view t) {
    while (!t.empty() && isBlank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back()))
        t.remove_suffix(1);
    Decimal d;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        d.negative = t.front() == '-';
        t.remove_prefix(1);
    }
    const auto point = t.find('.');
    d.whole = t.substr(0, point);
    if (point != std::string_view::npos)
        d.fraction = t.substr(point + 1);
    if (d.whole.empty() && d.fraction.empty())
        return std::nullopt;
    for (std::string_view part : {d.whole, d.fraction})
        for (char c : part)
            if (c < '0' || c > '9')
                return std::nullopt;
    return d;
}

// The usual amount in fen: at most two decimals, fifteen digits in all.
std::optional<std::int64_t> fenOf(const Decimal& d) {
    // The limit on digits keeps the result below 10^17, so the loops cannot overflow. "12.5" runs
    // through 1, 12 and 125, and the missing place, filled with 0, makes it 1250.
    if (d.fraction.size() > 2 || d.whole.size() + d.fraction.size() > 15)
        return std::nullopt;
    std::int64_t fen = 0;
    for (char c : d.whole)
        fen = fen * 10 + (c - '0');
    for (std::size_t i = 0; i < 2; ++i)
        fen = fen * 10 + (i < d.fraction.size() ? d.fraction[i] - '0' : 0);
    return d.negative ? -fen : fen;
}

std::string wholeText(std::int64_t value) {
    char digits[24];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

// Magnitudes of as many limbs as each other.
int compareMagnitudes(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

} // namespace

// ---------------------------------------------------------------- the big decimal

void DecimalSum::Big::add(bool negativeValue, std::string_view whole, std::string_view fractionDigits) {
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fractionDigits.empty() && fractionDigits.back() == '0')
        fractionDigits.remove_suffix(1);
    if (whole.empty() && fractionDigits.empty())
        return;
    // The point of both where the value needs it.
    const std::size_t needed = (fractionDigits.size() + 8) / 9;
    if (needed > fraction) {
        // Zero limbs put in at the low end give the sum more places without changing its value:
        // ten fraction digits need two limbs.
        limbs.insert(limbs.begin(), needed - fraction, 0);
        fraction = needed;
    }
    std::vector<std::uint32_t> value(fraction + (whole.size() + 8) / 9, 0);
    // The first nine fraction digits fill the limb just below the point from its top digit down,
    // so ".5" becomes 500,000,000 there.
    for (std::size_t i = 0; i < fractionDigits.size(); ++i)
        value[fraction - 1 - i / 9] +=
            static_cast<std::uint32_t>(fractionDigits[i] - '0') * powerOfTen[8 - i % 9];
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const std::size_t fromRight = whole.size() - 1 - i;
        value[fraction + fromRight / 9] +=
            static_cast<std::uint32_t>(whole[i] - '0') * powerOfTen[fromRight % 9];
    }
    // compareMagnitudes() needs equal lengths, and the spare limb on top takes the last carry.
    const std::size_t size = std::max(limbs.size(), value.size()) + 1;
    limbs.resize(size, 0);
    value.resize(size, 0);
    if (negativeValue == negative) {
        std::uint32_t carry = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint32_t sum = limbs[i] + value[i] + carry;
            carry = sum >= LimbBase ? 1 : 0;
            limbs[i] = sum - carry * LimbBase;
        }
    } else {
        // The smaller magnitude taken from the larger, whose sign the sum takes.
        if (compareMagnitudes(limbs, value) < 0) {
            std::swap(limbs, value);
            negative = negativeValue;
        }
        // limbs now holds the larger magnitude, so no borrow is left after the top limb.
        std::uint32_t borrow = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint32_t take = value[i] + borrow;
            borrow = limbs[i] < take ? 1 : 0;
            limbs[i] = limbs[i] + borrow * LimbBase - take;
        }
    }
    // Only zero limbs above the point go. Those of the fraction stay even when zero, since the
    // point is found by counting them.
    while (limbs.size() > fraction && limbs.back() == 0)
        limbs.pop_back();
    if (isZero())
        negative = false;
}

void DecimalSum::Big::round(int decimals, bool halvesToEven) {
    if (fraction == 0)
        return;
    // The limb just below the point holds the digits to keep. With 2 decimals unit is 10,000,000
    // and half 5,000,000: 1.005 has 5,000,000 there, exactly half, and becomes 1.01, or 1.00 when
    // halves go to even.
    const std::uint32_t unit = powerOfTen[9 - decimals], half = unit / 2;
    std::uint32_t& top = limbs[fraction - 1];
    const std::uint32_t rest = top % unit;
    // A digit in a lower limb makes an apparent half more than a half, so it rounds up even when
    // halves go to even.
    const bool below = std::any_of(limbs.begin(), limbs.begin() + static_cast<std::ptrdiff_t>(fraction - 1),
                                   [](std::uint32_t limb) { return limb != 0; });
    // With no decimals the last kept digit is in the ones limb, or 0 if there is none: to even,
    // 2.5 gives 2 and 3.5 gives 4.
    const std::uint32_t kept = decimals > 0 ? top / unit : (limbs.size() > fraction ? limbs[fraction] : 0);
    const bool up = rest > half || (rest == half && (below || !halvesToEven || kept % 2 == 1));
    // top refers into limbs, so it must be written before the erase moves them.
    top -= rest;
    // Nothing below the kept digits: only the top limb of the fraction stays.
    limbs.erase(limbs.begin(), limbs.begin() + static_cast<std::ptrdiff_t>(fraction - 1));
    fraction = 1;
    if (up) {
        // 0.999 at 2 decimals leaves 990,000,000, and the unit fills the limb up; the loop carries
        // 1 into the ones limb, adding that limb if there is none.
        limbs[0] += unit;
        for (std::size_t i = 0; i < limbs.size() && limbs[i] >= LimbBase; ++i) {
            limbs[i] -= LimbBase;
            if (i + 1 == limbs.size())
                limbs.push_back(0);
            ++limbs[i + 1];
        }
    }
    while (limbs.size() > fraction && limbs.back() == 0)
        limbs.pop_back();
    if (isZero())
        negative = false;
}

void DecimalSum::Big::addFen(std::int64_t fen) {
    if (fen == 0)
        return;
    // Going through text avoids negating the lowest 64-bit value, which has no positive
    // counterpart. Padding to three digits leaves a whole part to split off: 5 becomes "005", then
    // "0" and "05".
    const std::string text = wholeText(fen);
    const std::string_view digits = std::string_view(text).substr(fen < 0 ? 1 : 0);
    std::string padded(digits.size() < 3 ? 3 - digits.size() : 0, '0');
    padded += digits;
    add(fen < 0, std::string_view(padded).substr(0, padded.size() - 2),
        std::string_view(padded).substr(padded.size() - 2));
}

bool DecimalSum::Big::isZero() const {
    return std::all_of(limbs.begin(), limbs.end(), [](std::uint32_t limb) { return limb == 0; });
}

// Cuts after `decimals` places without rounding, so round() comes first where rounding is wanted.
// Trailing zeros go: 1.50 reads "1.5".
std::string DecimalSum::Big::text(std::size_t decimals) const {
    std::string out = negative && !isZero() ? "-" : "";
    char digits[16];
    if (limbs.size() <= fraction) {
        out += '0';
    } else {
        for (std::size_t i = limbs.size(); i-- > fraction;) {
            const auto end = std::to_chars(digits, digits + sizeof digits, limbs[i]).ptr;
            // to_chars writes no leading zeros, which the limbs below the highest need back: limbs
            // 1 and 7 read "1000000007".
            if (i + 1 < limbs.size())
                out.append(9 - static_cast<std::size_t>(end - digits), '0');
            out.append(digits, end);
        }
    }
    std::string after;
    for (std::size_t i = fraction; i-- > 0 && after.size() < decimals;) {
        const auto end = std::to_chars(digits, digits + sizeof digits, limbs[i]).ptr;
        after.append(9 - static_cast<std::size_t>(end - digits), '0');
        after.append(digits, end);
    }
    after.resize(std::min(after.size(), decimals));
    while (!after.empty() && after.back() == '0')
        after.pop_back();
    if (!after.empty())
        out += '.' + after;
    return out;
}

// ---------------------------------------------------------------- the sum

bool DecimalSum::add(std::string_view text) {
    const auto decimal = decimalOf(text);
    if (!decimal)
        return false;
    // Either part may take the amount, as the value is their sum. A text that is no plain number
    // has already returned, leaving both unchanged.
    if (const auto fen = fenOf(*decimal)) {
        addFen(*fen);
    } else {
        big_.add(decimal->negative, decimal->whole, decimal->fraction);
        bigUsed_ = true;
    }
    return true;
}

bool DecimalSum::add(double value) {
    if (!std::isfinite(value))
        return false;
    // Whole fen, the usual value, as formatNumber finds it.
    if (std::fabs(value) < 1e13) {
        // 0.29 * 100 comes out just below 29; rounding, then dividing back, shows that 29 fen is
        // the very double given. Below 1e13 the fen stay under 2^53, where doubles hold whole
        // numbers exactly.
        const double fen = std::nearbyint(value * 100);
        if (fen / 100 == value) {
            addFen(static_cast<std::int64_t>(fen));
            return true;
        }
    }
    return add(std::string_view(formatNumber(value)));
}

void DecimalSum::add(std::int64_t whole) {
    // Times 100, these bounds give 9 * 10^18, just inside 64 bits.
    if (whole > -90'000'000'000'000'000 && whole < 90'000'000'000'000'000)
        addFen(whole * 100);
    else
        add(std::string_view(wholeText(whole)));
}

void DecimalSum::addFen(std::int64_t fen) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(fen_, fen, &sum)) {
        fen_ = sum;
        return;
    }
    // Past 64 bits: what was summed goes on in the big decimal.
    big_.addFen(fen_);
    bigUsed_ = true;
    fen_ = fen;
}

void DecimalSum::add(const DecimalSum& other) {
    if (!other.bigUsed_) {
        addFen(other.fen_);
        return;
    }
    // The text is complete before anything changes, so a sum can be added to itself.
    add(std::string_view(other.exactText()));
}

void DecimalSum::subtract(const DecimalSum& other) {
    // The lowest 64-bit count cannot be negated, so it goes through text, where only the sign is
    // turned.
    if (!other.bigUsed_ && other.fen_ != std::numeric_limits<std::int64_t>::min()) {
        addFen(-other.fen_);
        return;
    }
    std::string exact = other.exactText();
    if (exact.front() == '-')
        exact.erase(0, 1);
    else
        exact.insert(0, 1, '-');
    add(std::string_view(exact));
}

DecimalSum::Big DecimalSum::merged() const {
    Big whole = big_;
    whole.addFen(fen_);
    return whole;
}

void DecimalSum::roundWholeToEven() {
    if (!bigUsed_) {
        const bool negative = fen_ < 0;
        // Unsigned arithmetic gives the magnitude of even the lowest 64-bit value. 250 fen has an
        // even 2 before the half and becomes 200; 350 becomes 400.
        const std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(fen_) : static_cast<std::uint64_t>(fen_);
        std::uint64_t yuan = magnitude / 100;
        const std::uint64_t rest = magnitude % 100;
        if (rest > 50 || (rest == 50 && yuan % 2 == 1))
            ++yuan;
        if (yuan <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 100)) {
            fen_ = static_cast<std::int64_t>(yuan * 100) * (negative ? -1 : 1);
            return;
        }
    }
    big_ = merged();
    fen_ = 0;
    big_.round(0, true);
    bigUsed_ = true;
}

std::string DecimalSum::text(int decimals) const {
    if (!bigUsed_ && decimals == 2 && fen_ > -(std::int64_t{1} << 62) && fen_ < (std::int64_t{1} << 62))
        return fenText(fen_);
    // Rounds a copy, halves away from zero: 0.125 at 2 decimals gives "0.13".
    Big whole = merged();
    whole.round(decimals, false);
    return whole.text(static_cast<std::size_t>(decimals));
}

std::string DecimalSum::exactText() const {
    // Whole fen, the usual sum, are written as they are.
    if (!bigUsed_ && fen_ > -(std::int64_t{1} << 62) && fen_ < (std::int64_t{1} << 62))
        return fenText(fen_);
    const Big whole = merged();
    return whole.text(9 * whole.fraction);
}

std::optional<Money> DecimalSum::money() const {
    if (!bigUsed_)
        return fen_ >= -Money::MaxFen && fen_ <= Money::MaxFen ? std::optional(Money::fromFen(fen_))
                                                               : std::nullopt;
    Big whole = merged();
    whole.round(2, false);
    std::int64_t yuan = 0;
    for (std::size_t i = whole.limbs.size(); i-- > whole.fraction;) {
        // Tested before the multiplication, so a sum of many limbs ends with no value instead of
        // overflowing.
        if (yuan > Money::MaxFen / 100 / LimbBase)
            return std::nullopt;
        yuan = yuan * LimbBase + whole.limbs[i];
    }
    const std::int64_t cents = whole.fraction > 0 ? whole.limbs[whole.fraction - 1] / powerOfTen[7] : 0;
    if (yuan > (Money::MaxFen - cents) / 100)
        return std::nullopt;
    const std::int64_t fen = yuan * 100 + cents;
    return Money::fromFen(whole.negative ? -fen : fen);
}

bool DecimalSum::isZero() const {
    // The two parts may cancel, such as 5 in the big decimal and -500 fen in the count, so neither
    // can answer alone.
    return bigUsed_ ? merged().isZero() : fen_ == 0;
}

int DecimalSum::sign() const {
    if (!bigUsed_)
        return fen_ < 0 ? -1 : fen_ > 0 ? 1 : 0;
    const Big whole = merged();
    return whole.isZero() ? 0 : whole.negative ? -1 : 1;
}

int DecimalSum::compare(const DecimalSum& other) const {
    if (!bigUsed_ && !other.bigUsed_)
        return fen_ < other.fen_ ? -1 : fen_ > other.fen_ ? 1 : 0;
    DecimalSum difference = *this;
    difference.subtract(other);
    return difference.sign();
}

// ---------------------------------------------------------------- shares

std::vector<Money> sharesOf(std::span<const DecimalSum> amounts) {
    // Rounds each amount to fen, then moves single fen until the shares add up to the rounded
    // total. Three amounts of 0.335 give 0.34 each, 1.02 together, but their sum 1.005 rounds to
    // 1.01, so the last share drops to 0.33. No amounts give no shares.
    DecimalSum sum;
    std::vector<Money> shares;
    shares.reserve(amounts.size());
    std::int64_t roundedFen = 0;
    for (const DecimalSum& amount : amounts) {
        sum.add(amount);
        const auto rounded = amount.money();
        if (!rounded)
            throw MoneyRangeError();
        shares.push_back(*rounded);
        roundedFen += rounded->fen();
    }
    const auto total = sum.money();
    if (!total)
        throw MoneyRangeError();
    std::int64_t missing = total->fen() - roundedFen;
    if (missing == 0)
        return shares;
    // What rounding took from each amount (its amount less its share): a
    // fen given goes first where rounding took most, one taken back where it
    // added most.
    const int step = missing > 0 ? 1 : -1;
    std::vector<DecimalSum> taken(amounts.size());
    std::vector<std::size_t> order(amounts.size());
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        taken[i] = amounts[i];
        DecimalSum share;
        share.addFen(shares[i].fen());
        taken[i].subtract(share);
        order[i] = amounts.size() - 1 - i; // of equals, the later first
    }
    // Multiplying by step turns the order round when fen are taken back. The sort must be stable
    // to keep the later first among equals.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return taken[a].compare(taken[b]) * step > 0; });
    // Each rounding is off by at most half a fen, so the fen to move never outnumber the amounts
    // and order[i] stays in range.
    for (std::size_t i = 0; missing != 0; ++i, missing -= step)
        shares[order[i]] += Money::fromFen(step);
    return shares;
}

// ---------------------------------------------------------------- the product

std::optional<Money> productMoney(std::span<const std::string_view> factors) {
    // Every factor's digits as one whole number, least significant first,
    // and the places after the point the product has.
    std::vector<std::uint32_t> product{1};
    std::size_t places = 0;
    bool negative = false;
    for (const std::string_view text : factors) {
        const auto decimal = decimalOf(text);
        if (!decimal)
            return std::nullopt;
        negative = negative != decimal->negative;
        places += decimal->fraction.size();
        std::vector<std::uint32_t> digits;
        for (const std::string_view part : {decimal->fraction, decimal->whole})
            for (std::size_t i = part.size(); i-- > 0;)
                digits.push_back(static_cast<std::uint32_t>(part[i] - '0'));
        std::vector<std::uint32_t> next(product.size() + digits.size(), 0);
        // Columns are summed without carrying, each term at most 81; the loop after this one
        // brings the digits back below 10.
        for (std::size_t i = 0; i < product.size(); ++i)
            for (std::size_t j = 0; j < digits.size(); ++j)
                next[i + j] += product[i] * digits[j];
        for (std::size_t i = 0; i + 1 < next.size(); ++i) {
            next[i + 1] += next[i] / 10;
            next[i] %= 10;
        }
        product = std::move(next);
    }
    std::string text = negative ? "-" : "";
    for (std::size_t i = std::max(product.size(), places + 1); i-- > 0;) {
        text += static_cast<char>('0' + (i < product.size() ? product[i] : 0));
        if (i == places && places > 0)
            text += '.';
    }
    // The product is rounded once, by money(): 1.5 times 0.25 has 3 places, is written "000.375"
    // and gives 0.38. With no factors the result is 1.
    DecimalSum amount;
    amount.add(std::string_view(text));
    return amount.money();
}

} // namespace tavik
