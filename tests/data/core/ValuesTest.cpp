#include "core/DateText.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/Text.h"
#include "records/RecordText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tavik {
namespace {

struct DateCase {
    const char* typed;
    const char* stored; // "" when the text is not a date
};

class DateParsing : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateParsing, NormalisesWhatWindowsTypeOrRefusesIt) {
    const auto& c = GetParam();
    auto parsed = parseDateTime(c.typed);
    if (*c.stored == '\0') {
        EXPECT_FALSE(parsed) << c.typed;
    } else {
        ASSERT_TRUE(parsed) << c.typed;
        EXPECT_EQ(parsed->stored(), c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DateParsing,
    ::testing::Values(
        DateCase{"2010-5-27", "2010-05-27 00:00:00"}, DateCase{"2010/05/27 9:05", "2010-05-27 09:05:00"},
        DateCase{"#2010-5-27 9:05:03#", "2010-05-27 09:05:03"},
        DateCase{"2010-05-27 23:59:59", "2010-05-27 23:59:59"},
        DateCase{"2010-5-27 0:00:00", "2010-05-27 00:00:00"},
        DateCase{"2010年5月27日", "2010-05-27 00:00:00"}, DateCase{"  2010.5.27  ", "2010-05-27 00:00:00"},
        DateCase{"2012-2-29", "2012-02-29 00:00:00"}, DateCase{"2000-2-29", "2000-02-29 00:00:00"},
        DateCase{"2011-2-29", ""}, DateCase{"1900-2-29", ""}, DateCase{"2010-13-1", ""},
        DateCase{"2010-4-31", ""}, DateCase{"2010-5-27 24:00", ""}, DateCase{"2010-5-27 9:60", ""},
        DateCase{"2010-5", ""}, DateCase{"", ""}, DateCase{"abc", ""},
        DateCase{"2010-5-27'; DROP TABLE cus; --", ""}, DateCase{"2010-5/27", ""},
        // two-digit years as the old platform read them
        DateCase{"10-5-7", "2010-05-07 00:00:00"}, DateCase{"29/12/31", "2029-12-31 00:00:00"},
        DateCase{"30.1.1 8:00", "1930-01-01 08:00:00"}, DateCase{"99-12-31", "1999-12-31 00:00:00"},
        DateCase{"00-2-29", "2000-02-29 00:00:00"}, DateCase{"1.2.3", ""}, DateCase{"010-5-7", ""}));

TEST(DateStoring, PadsEveryPartAndWritesAPartPastItsWidthWhole) {
    const std::pair<DateTime, const char*> cases[] = {
        {DateTime{2026, 1, 2, 3, 4, 5}, "2026-01-02 03:04:05"},
        {DateTime{999, 12, 31, 23, 59, 59}, "0999-12-31 23:59:59"},
        {DateTime{0, 1, 1}, "0000-01-01 00:00:00"},
        {DateTime{9999, 12, 31, 10, 20, 30}, "9999-12-31 10:20:30"},
        {DateTime{12345, 6, 7}, "12345-06-07 00:00:00"},
        {DateTime{-1, 6, 7}, "-001-06-07 00:00:00"},
        {DateTime{2026, 6, 7, 100, 0, 0}, "2026-06-07 100:00:00"},
    };
    for (const auto& [at, stored] : cases)
        EXPECT_EQ(at.stored(), stored);
}

TEST(DateDisplay, ShowsUnpaddedPartsAndTheTimeOnlyWhenNotMidnight) {
    EXPECT_EQ(displayDate("2010-05-27 00:00:00"), "2010-5-27");
    EXPECT_EQ(displayDate("2010-05-27 09:05:03"), "2010-5-27 9:05:03");
    EXPECT_EQ(displayDate("1900-01-01 00:00:00"), "1900-1-1");
    EXPECT_EQ(displayDate("not a date"), "not a date");
    // Only the stored form is shown otherwise: a character near a digit or
    // a separator (",", "/" or "." beside "-", ";" beside ":") anywhere, a
    // byte with its high bit set, a text a byte longer or shorter, stays.
    for (const std::string other :
         {"2010,05-27 00:00:00", "2010-05/27 00:00:00", "2010-05-27T00:00:00", "2010-05-27 00;00:00",
          "2010-05-27 00:00.00", "201:-05-27 00:00:00", "2010-0/-27 00:00:00", "2010-05-27 00:00:0\xbb",
          "\xe5\xb9\xb4"
          "0-05-27 00:00:00",
          "2010-05-27 00:00:000", "2010-05-27 00:00:0", "2010-05-27"}) {
        EXPECT_FALSE(isStoredDate(other)) << other;
        EXPECT_EQ(displayDate(other), other);
    }
    // Lists convert their dates without the calendar: every part of a day
    // and of its hours reads as the calendar shows it.
    std::string into = "longer text than any date's display form";
    for (const DateTime day : {DateTime{2010, 10, 1}, DateTime{999, 12, 31}, DateTime{2024, 2, 29}})
        for (const int second : {0, 1, 59, 60, 599, 3600, 36000, 43199, 86399}) {
            const DateTime at{day.year, day.month, day.day, second / 3600, second / 60 % 60, second % 60};
            displayDate(at.stored(), into);
            EXPECT_EQ(into, at.display()) << at.stored();
        }
}

TEST(DateArithmetic, CountsCalendarDaysAcrossMonthsAndLeapYears) {
    const DateTime feb28{2012, 2, 28};
    EXPECT_EQ(feb28.addDays(1).displayDay(), "2012-2-29");
    EXPECT_EQ(feb28.addDays(2).displayDay(), "2012-3-1");
    EXPECT_EQ((DateTime{2011, 1, 1}.dayNumber() - DateTime{2010, 1, 1}.dayNumber()), 365);
    EXPECT_EQ(DateTime::fromDayNumber(0).displayDay(), "1970-1-1");
    EXPECT_EQ((DateTime{2010, 5, 27}.isoWeekday()), 4); // a Thursday
    EXPECT_EQ((DateTime{2026, 12, 13}.isoWeekday()), 7);
}

TEST(NumberText, ShowsNumbersInPlainForm) {
    EXPECT_EQ(formatNumber(30), "30");
    EXPECT_EQ(formatNumber(12.5), "12.5");
    EXPECT_EQ(formatNumber(-107.5), "-107.5");
    EXPECT_EQ(formatNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(formatNumber(-0.0), "0");
    EXPECT_EQ(formatNumber(0.3 - 0.1 - 0.2), "0"); // a hair below zero is never "-0"
    EXPECT_EQ(formatNumber(-0.004), "-0.004");
    EXPECT_EQ(formatNumber(12345678901234.5), "12345678901234.5");
    EXPECT_EQ(formatNumber(1e20), "100000000000000000000");
    // However large or absurd a stored value, its text is defined: fifteen
    // significant digits in plain form, and the names of the non-numbers.
    EXPECT_EQ(formatNumber(1e62), "1" + std::string(62, '0'));
    EXPECT_EQ(formatNumber(-1.5e62), "-15" + std::string(61, '0'));
    EXPECT_EQ(formatNumber(1.7976931348623157e308).size(), 309u);
    EXPECT_EQ(formatNumber(123456789012345678.0), "123456789012346000");
    EXPECT_EQ(formatNumber(1e-300), "0");
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// An amount of whole fen is written straight from its number of fen; its
// text is the general form's fifteen significant digits all the same, for
// amounts, for values a hair off one, and for any other value.
TEST(NumberText, AnAmountIsWrittenAsTheGeneralFormWritesIt) {
    // The general form without its trailing zeros, for values it writes
    // without an exponent.
    const auto general = [](double value) {
        char text[64];
        return std::string(text, std::to_chars(text, text + 64, value, std::chars_format::general, 15).ptr);
    };
    std::mt19937_64 random(27);
    std::uniform_int_distribution<std::int64_t> fen(-99'999'999'999'999'999, 99'999'999'999'999'999);
    std::uniform_real_distribution<double> amount(-1e6, 1e6);
    for (int i = 0; i < 200'000; ++i) {
        for (const double value :
             {static_cast<double>(fen(random) >> (i % 48)) / 100,
              std::nextafter(static_cast<double>(fen(random) >> (i % 48)) / 100, 0.0), amount(random)}) {
            const std::string expected = general(value);
            if (value == 0 || expected.find('e') != std::string::npos)
                continue;
            ASSERT_EQ(formatNumber(value), expected) << std::hexfloat << value;
        }
    }
    EXPECT_EQ(formatNumber(0.05), "0.05");
    EXPECT_EQ(formatNumber(-0.5), "-0.5");
    EXPECT_EQ(formatNumber(9999999999999.99), "9999999999999.99");
}

// A plain amount is read straight as its number of hundredths; its value is
// the one from_chars reads, to the bit and the sign of a zero, for amounts
// and for the plain decimals just beyond them.
TEST(NumberText, AnAmountIsReadAsFromCharsReadsIt) {
    std::mt19937_64 random(15);
    const auto digitsOf = [&](int count) {
        std::string digits;
        for (int i = 0; i < count; ++i)
            digits += static_cast<char>('0' + random() % 10);
        return digits;
    };
    for (int i = 0; i < 300'000; ++i) {
        const int whole = static_cast<int>(random() % 18), decimals = static_cast<int>(random() % 5) - 1;
        std::string text = std::string(i % 3 == 0 ? "-" : "") + digitsOf(whole);
        if (decimals >= 0)
            text += "." + digitsOf(decimals);
        double expected = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        if (error != std::errc() || end != text.data() + text.size())
            continue; // no number at all, or not all of it ("5.")
        const auto read = parseNumber(text);
        ASSERT_TRUE(read.has_value()) << text;
        ASSERT_EQ(std::signbit(*read), std::signbit(expected)) << text;
        ASSERT_EQ(*read, expected) << text;
    }
    EXPECT_EQ(parseNumber(" +12.5 "), 12.5);
    EXPECT_EQ(parseNumber("-0.05"), -0.05);
    EXPECT_EQ(parseNumber("9007199254740991"), 9007199254740991.0); // 2^53 - 1, read by from_chars
}

TEST(NumberText, ReadsOnlyPlainDecimals) {
    EXPECT_EQ(parseNumber(" 42.5 "), 42.5);
    EXPECT_EQ(parseNumber("-3"), -3);
    EXPECT_EQ(parseNumber("+.5"), 0.5);
    for (const char* bad : {"", " ", "1e3", "12abc", "nan", "inf", "1.2.3", "--1", "1 2", "'1'"})
        EXPECT_FALSE(parseNumber(bad)) << bad;
    EXPECT_EQ(parseInteger("17"), 17);
    EXPECT_FALSE(parseInteger("1.5"));
    EXPECT_FALSE(parseInteger("1 or 1=1"));
}

TEST(MoneyTest, SumsStayExactToTheFen) {
    Money total;
    for (int i = 0; i < 10; ++i)
        total += *Money::parse("0.1");
    EXPECT_EQ(total, Money::fromFen(100));
    EXPECT_EQ(total.text(), "1");
    EXPECT_EQ(Money::parse("42.5")->times(0.85).text(), "36.13"); // 36.125 rounds half away from zero
    EXPECT_EQ((Money::fromYuan(30) - Money::fromYuan(137.5)).text(), "-107.5");
    EXPECT_FALSE(Money::parse("abc"));
    EXPECT_FALSE(Money::parse("1e99"));
}

// An amount is the decimal its text spells, rounded once to the fen, halves
// away from zero; a double is read as the text the lists show for it.
TEST(MoneyTest, AnAmountIsTheDecimalItsTextSpells) {
    const struct {
        const char* text;
        std::int64_t fen;
    } cases[] = {{"1.005", 101},   {"2.675", 268},   {"-2.675", -268}, {"0.005", 1},     {"-0.005", -1},
                 {"33.335", 3334}, {" 12.5 ", 1250}, {"+7.", 700},     {"0.0049999", 0}, {"17.085", 1709}};
    for (const auto& c : cases) {
        EXPECT_EQ(Money::parse(c.text), Money::fromFen(c.fen)) << c.text;
        EXPECT_EQ(Money::fromYuan(*parseNumber(c.text)), Money::fromFen(c.fen)) << c.text;
    }
    for (const char* refused : {"", " ", "\t5", "5\t", "12.3元", "1.2.3", "nan", "-"})
        EXPECT_FALSE(Money::parse(refused)) << refused;
    EXPECT_EQ(Money::fromFen(2010).times(0.85), Money::fromFen(1709));
    EXPECT_EQ(Money::fromFen(3334).times(1.5), Money::fromFen(5001));
}

TEST(MoneyTest, AmountsPastTheLimitAreRefusedNeverWrappedRound) {
    // A 4.6e16-yuan price times 3 once came out as -9.22e16.
    const Money largest = Money::fromFen(Money::MaxFen);
    EXPECT_EQ(largest.text(), "90000000000000");
    EXPECT_EQ((-largest).fen(), -Money::MaxFen);
    EXPECT_EQ(Money::fromYuan(9e13), largest);
    EXPECT_THROW(Money::fromYuan(4.6e16), MoneyRangeError);
    EXPECT_THROW(Money::fromYuan(3e13).times(3.0000001), MoneyRangeError);
    EXPECT_THROW(largest.times(-1.5), MoneyRangeError);
    EXPECT_THROW(largest + Money::fromFen(1), MoneyRangeError);
    EXPECT_THROW(-largest - Money::fromFen(1), MoneyRangeError);
    Money sum = largest;
    EXPECT_THROW(sum += largest, MoneyRangeError);
    EXPECT_EQ(sum, largest) << "a refused sum leaves the amount as it was";
    EXPECT_THROW(Money::fromFen(Money::MaxFen + 1), MoneyRangeError);
    for (double absurd :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e62})
        EXPECT_THROW(Money::fromYuan(absurd), MoneyRangeError) << absurd;
    EXPECT_THROW(Money::fromYuan(1).times(std::numeric_limits<double>::quiet_NaN()), MoneyRangeError);
    EXPECT_FALSE(Money::parse("90000000000000.01"));
    try {
        (void)Money::fromYuan(1e20);
    } catch (const MoneyRangeError& error) {
        EXPECT_NE(std::string(error.what()).find("金额超出范围"), std::string::npos);
    }
}

TEST(TextTest, TrimsBlanksOnlyAndEscapesLikePatterns) {
    EXPECT_EQ(trimBlanks("  a b  "), "a b");
    EXPECT_EQ(trimBlanks("   "), "");
    EXPECT_EQ(trimBlanks("\ta\t"), "\ta\t");
    EXPECT_EQ(trimBlanks("\u3000a"), "\u3000a"); // a full-width blank stays
    EXPECT_EQ(containsPattern("50%_off\\"), "%50\\%\\_off\\\\%");
    EXPECT_TRUE(equalsIgnoreCase("RShop", "rshop"));
}

// A message quotes a value up to its 32nd character, or its 128th byte where
// bytes that start no character (a value in no encoding) stand before; a
// character at either edge is kept whole or left out, never cut in two.
TEST(TextTest, AQuotedHeadEndsAtACharactersEdge) {
    const auto times = [](std::string_view text, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i)
            out += text;
        return out;
    };
    const std::string stray = "\x80"; // a byte that starts no character
    struct Case {
        std::string text, head;
    };
    const std::vector<Case> cases = {
        {times("a", 32), times("a", 32)},
        {times("a", 33), times("a", 32) + "…"},
        {times("a", 31) + "中b", times("a", 31) + "中…"},
        {times("中", 32), times("中", 32)},
        {times("中", 33), times("中", 32) + "…"},
        {times("😀", 32), times("😀", 32)}, // 128 bytes
        {times("😀", 33), times("😀", 32) + "…"},
        {times(stray, 200), times(stray, 128) + "…"},
        {times(stray, 127) + "中", times(stray, 127) + "…"},           // bytes 127-129
        {times(stray, 126) + "中", times(stray, 126) + "…"},           // bytes 126-128
        {times(stray, 127) + "é", times(stray, 127) + "…"},            // bytes 127-128
        {times(stray, 125) + "😀", times(stray, 125) + "…"},            // bytes 125-128
        {times(stray, 125) + "中" + stray, times(stray, 125) + "中…"}, // ends at byte 127
        {times(stray, 128) + "中", times(stray, 128) + "…"},
    };
    for (const auto& [text, head] : cases)
        EXPECT_EQ(headOf(text), head) << text.size() << " bytes";
}

TEST(RecordTextTest, BehavesLikeTextThroughCopiesMovesAndReassignment) {
    RecordText empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty, "");
    EXPECT_STREQ(empty.c_str(), "");

    RecordText name = std::string("会员 O'Brien");
    RecordText copy = name;
    RecordText moved = std::move(copy);
    EXPECT_EQ(moved, name);
    EXPECT_TRUE(copy.empty()); // NOLINT: a moved-from text is empty
    name = "短";
    EXPECT_EQ(name.size(), std::string("短").size());
    EXPECT_EQ(moved, "会员 O'Brien");
    name = name; // self-assignment keeps the text
    EXPECT_EQ(name, "短");
    name = "";
    EXPECT_TRUE(name.empty());

    RecordText id = "42";
    EXPECT_EQ(std::stoll(id), 42); // converts where a std::string is wanted
    EXPECT_EQ("e" + id, "e42");
    EXPECT_LT(RecordText("10"), RecordText("9")); // text order
}

// A list's texts share chunks: each reads back, keeps its characters in
// place through moves, outlives the arena and the list's other texts, and
// is replaced or copied like any other, across chunks and past a chunk's size.
TEST(RecordTextTest, TextsOfAListShareChunksAndLiveOnTheirOwn) {
    std::vector<RecordText> kept;
    std::vector<std::string> expected;
    RecordText large, replaced, copied;
    {
        std::vector<RecordText> list;
        TextArena texts;
        EXPECT_TRUE(texts.text("").empty());
        for (int i = 0; i < 20000; ++i) { // several chunks
            const std::string value = "会员" + std::to_string(i);
            list.push_back(texts.text(value));
            if (i % 997 == 0) {
                expected.push_back(value);
                kept.push_back(list.back());            // a copy of its own
                kept.push_back(std::move(list.back())); // the arena's block itself
            }
        }
        large = texts.text(std::string(200000, 'x'));
        replaced = texts.text("旧的");
        replaced = std::string_view(replaced).substr(0, 3); // its own text, the block let go after
        copied = texts.text("抄");
        const char* where = copied.c_str();
        RecordText movedAgain = std::move(copied);
        EXPECT_EQ(movedAgain.c_str(), where) << "a move keeps the characters where they are";
        copied = movedAgain;
        list.clear();
    }
    ASSERT_EQ(kept.size(), expected.size() * 2);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kept[2 * i], expected[i]);
        EXPECT_EQ(kept[2 * i + 1], expected[i]);
        EXPECT_EQ(std::strlen(kept[2 * i + 1].c_str()), expected[i].size());
    }
    EXPECT_EQ(large.size(), 200000u);
    EXPECT_EQ(large.back(), 'x');
    EXPECT_EQ(replaced, "旧");
    EXPECT_EQ(copied, "抄");
    kept.clear();
    large = "";
    EXPECT_TRUE(large.empty());
}

} // namespace
} // namespace tavik
