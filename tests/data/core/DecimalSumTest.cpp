#include "core/DecimalSum.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tavik {
namespace {

DecimalSum sumOf(const std::vector<std::string>& texts) {
    DecimalSum sum;
    for (const std::string& text : texts)
        sum.add(std::string_view(text));
    return sum;
}

// Every row added as its text says it, rounded once at the end, halves away
// from zero; no size is too large.
TEST(DecimalSumTest, AddsEveryTextExactlyAndRoundsOnceHalfAwayFromZero) {
    const std::string huge = "1" + std::string(40, '0');
    const struct {
        std::vector<std::string> rows;
        std::string total;
    } cases[] = {
        {{"0.005", "0.005"}, "0.01"},
        {{"2.675"}, "2.68"},
        {{"-2.675"}, "-2.68"},
        {{"1.005"}, "1.01"},
        {{"0.004"}, "0"},
        {{"-0.004"}, "0"}, // never "-0"
        {{"123456789.5"}, "123456789.5"},
        {{"1000000000000000"}, "1000000000000000"},
        {{"0.005", "2.675", "-2.675", "1.005", "123456789.5", "1000000000000000"}, "1000000123456790.51"},
        {{"123456789.5", "0.005", "-123456789.5"}, "0.01"},
        {{"20.0450000762939", "20.0450000762939"}, "40.09"},
        {{"151520340", "165640335"}, "317160675"},
        {{" 30 ", "+12.5", "-.5", "7."}, "49"},
        {{huge + ".5", "-" + huge}, "0.5"},
        {{"0.0000000000000000001", "0.0049999999999999999"}, "0.01"},
        {std::vector<std::string>(1000, "9999999999999.99"), "9999999999999990"},
        {{"-9999999999999.99", "-9999999999999.99"}, "-19999999999999.98"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sumOf(c.rows).text(), c.total) << c.rows.front() << " and " << c.rows.size() - 1 << " more";
}

TEST(DecimalSumTest, ATextThatIsNoPlainNumberAddsNothingAndSaysSo) {
    DecimalSum sum;
    for (const char* text : {"12.3元", "", "  ", "1e3", "nan", "inf", "-", ".", "1.2.3", "１２", "0x10"})
        EXPECT_FALSE(sum.add(std::string_view(text))) << text;
    EXPECT_TRUE(sum.isZero());
    EXPECT_FALSE(sum.add(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(sum.add(20.045000076293945)); // a single-precision amount, as the list writes it
    sum.add(std::int64_t{9'000'000'000'000'000'000});
    EXPECT_EQ(sum.exactText(), "9000000000000000020.0450000762939");
    EXPECT_EQ(sum.text(), "9000000000000000020.05");
}

TEST(DecimalSumTest, MoneyOnlyWithinItsRange) {
    EXPECT_EQ(sumOf({"123456789.5", "0.005"}).money(), Money::fromFen(12'345'678'951));
    EXPECT_EQ(sumOf({"-0.005"}).money(), Money::fromFen(-1));
    EXPECT_EQ(sumOf({"90000000000000"}).money(), Money::fromFen(Money::MaxFen));
    EXPECT_FALSE(sumOf({"90000000000000.01"}).money());
    EXPECT_FALSE(sumOf({"1" + std::string(30, '0')}).money());
}

// Sums past 64 bits of fen go on exactly in the big decimal, whichever way
// they leave it, and carry on from there.
TEST(DecimalSumTest, SumsPastSixtyFourBitsOfFenStayExact) {
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    DecimalSum up;
    up.addFen(most);
    up.addFen(most);
    up.add(std::string_view("0.01"));
    EXPECT_EQ(up.text(), "184467440737095516.15");
    DecimalSum down;
    down.addFen(least);
    down.addFen(-1);
    down.addFen(least);
    EXPECT_EQ(down.text(), "-184467440737095516.17");
    down.add(up);
    EXPECT_EQ(down.text(), "-0.02");
    // Ten thousand of the largest amounts a row has in fen.
    EXPECT_EQ(sumOf(std::vector<std::string>(10000, "9999999999999.99")).text(), "99999999999999900");
    EXPECT_EQ(sumOf(std::vector<std::string>(10000, "-9999999999999.99")).exactText(), "-99999999999999900");
}

// A product of typed figures, exactly, rounded once.
TEST(DecimalSumTest, AProductIsExactAndRoundedOnce) {
    const struct {
        std::initializer_list<std::string_view> factors;
        std::optional<Money> product;
    } cases[] = {
        {{"33.335", "3"}, Money::fromFen(10001)},
        {{"33.34", "3"}, Money::fromFen(10002)},
        {{"6.7", "3", "0.85"}, Money::fromFen(1709)}, // 17.085
        {{"0.1", "0.05"}, Money::fromFen(1)},         // 0.005
        {{"0.5", "2.01"}, Money::fromFen(101)},       // 1.005, a hair below it in doubles
        {{"1.15", "0.5"}, Money::fromFen(58)},        // 0.575, likewise
        {{"-2.675", "1"}, Money::fromFen(-268)},
        {{"-1.5", "-0.33"}, Money::fromFen(50)}, // 0.495
        {{" 12.5 ", "2"}, Money::fromFen(2500)},
        {{"0.0049999999", "1"}, Money::fromFen(0)},
        {{"90000000000000", "1"}, Money::fromFen(Money::MaxFen)},
        {{"90000000000000", "1.0000000001"}, std::nullopt},
        {{"12.3元", "2"}, std::nullopt},
        {{"", "2"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(productMoney(c.factors), c.product) << *c.factors.begin();
}

// The receivable and payable lists' total: after every row, the total so
// far rounded to a whole number, halves to the even one.
// What each line of a receipt records: shares of whole fen, each within a
// fen of its amount, adding up exactly to the amounts' sum rounded once; the
// fen rounding left over goes to the amount rounding moved furthest the
// other way (of equals, the later).
TEST(DecimalSumTest, SharesAddUpToTheSumRoundedOnce) {
    const struct {
        std::vector<std::string> amounts;
        std::vector<std::string> shares;
    } cases[] = {
        {{"1.005"}, {"1.01"}},
        {{"0.005", "0.005"}, {"0.01", "0"}},
        {{"0.004", "0.004", "0.004"}, {"0", "0", "0.01"}},
        {{"17.085", "1.005"}, {"17.09", "1"}},
        {{"0.0049", "0.0051"}, {"0", "0.01"}},
        {{"0.006", "0.0049", "0.0049"}, {"0.01", "0", "0.01"}},
        {{"-0.005", "-0.005"}, {"-0.01", "0"}},
        {{"1.005", "-0.005"}, {"1.01", "-0.01"}},
        {{"30", "9.5", "0.1"}, {"30", "9.5", "0.1"}},
        {{"10000000000.005", "0.005"}, {"10000000000.01", "0"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<DecimalSum> amounts;
        for (const std::string& text : c.amounts)
            amounts.push_back(sumOf({text}));
        std::vector<std::string> shares;
        for (const Money share : sharesOf(amounts))
            shares.push_back(share.text());
        EXPECT_EQ(shares, c.shares) << (c.amounts.empty() ? "none" : c.amounts.front());
    }
}

TEST(DecimalSumTest, RoundingEveryRowToWholeHalvesToEven) {
    const struct {
        std::vector<std::string> rows;
        std::string total;
    } cases[] = {
        {{"0.5", "1.5"}, "2"},
        {{"2.5"}, "2"},
        {{"3.5"}, "4"},
        {{"-0.5"}, "0"},
        {{"-1.5"}, "-2"},
        {{"0.49", "0.49", "0.49"}, "0"},
        {{"0.5000001"}, "1"},
        {{"1000000000000000", "123456789.5", "0.5"}, "1000000123456790"},
        {{"1" + std::string(30, '0') + ".5"}, "1" + std::string(30, '0')},
        {{"9223372036854775.5"}, "9223372036854776"},
    };
    for (const auto& c : cases) {
        DecimalSum sum;
        for (const std::string& row : c.rows) {
            sum.add(std::string_view(row));
            sum.roundWholeToEven();
        }
        EXPECT_EQ(sum.text(0), c.total) << c.rows.front();
    }
}

} // namespace
} // namespace tavik
