#include "core/DateText.h"

#include "core/Text.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace tavik {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

std::string DateTime::stored() const {
    // Every write of a time stores this form: digits are placed by hand,
    // snprintf only for a field past its width.
    if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99 && hour >= 0 &&
        hour <= 99 && minute >= 0 && minute <= 99 && second >= 0 && second <= 99) {
        std::string out(StoredDateLength, '-');
        const auto put = [&out](std::size_t at, int value, int digits) {
            for (int i = digits - 1; i >= 0; --i, value /= 10)
                out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        };
        put(0, year, 4);
        put(5, month, 2);
        put(8, day, 2);
        out[10] = ' ';
        put(11, hour, 2);
        out[13] = ':';
        put(14, minute, 2);
        out[16] = ':';
        put(17, second, 2);
        return out;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buffer;
}

std::string DateTime::displayDay() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d-%d-%d", year, month, day);
    return buffer;
}

std::string DateTime::display() const {
    if (isMidnight())
        return displayDay();
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d-%d-%d %d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

// Howard Hinnant's days_from_civil / civil_from_days.
std::int64_t DateTime::dayNumber() const {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DateTime DateTime::fromDayNumber(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d, 0, 0, 0};
}

DateTime DateTime::addDays(std::int64_t days) const {
    DateTime result = fromDayNumber(dayNumber() + days);
    result.hour = hour;
    result.minute = minute;
    result.second = second;
    return result;
}

int DateTime::isoWeekday() const {
    const std::int64_t z = dayNumber();           // 1970-01-01 was a Thursday
    const std::int64_t w = ((z % 7) + 7 + 3) % 7; // 0 = Monday
    return static_cast<int>(w) + 1;
}

namespace {

struct Cursor {
    std::string_view text;
    std::size_t pos = 0;

    bool done() const { return pos >= text.size(); }
    bool digit() const { return !done() && text[pos] >= '0' && text[pos] <= '9'; }
    // A number of at most `maxDigits` digits; `digits` tells how many it had.
    std::optional<int> number(int maxDigits, int* digits = nullptr) {
        if (!digit())
            return std::nullopt;
        int value = 0, n = 0;
        while (digit() && n < maxDigits) {
            value = value * 10 + (text[pos++] - '0');
            ++n;
        }
        if (digit())
            return std::nullopt;
        if (digits)
            *digits = n;
        return value;
    }
    bool accept(std::string_view token) {
        if (text.substr(pos, token.size()) == token) {
            pos += token.size();
            return true;
        }
        return false;
    }
    void skipBlanks() {
        while (!done() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
    }
};

} // namespace

std::optional<DateTime> parseDateTime(std::string_view input) {
    std::string_view text = trimBlanks(input);
    if (text.size() >= 2 && text.front() == '#' && text.back() == '#')
        text = trimBlanks(text.substr(1, text.size() - 2));
    Cursor c{text};
    DateTime dt;
    int yearDigits = 0;
    auto year = c.number(4, &yearDigits);
    if (!year || yearDigits == 1 || yearDigits == 3)
        return std::nullopt;
    // A two-digit year is read as the old platform read it: 30-99 are
    // 1930-1999, 00-29 are 2000-2029. It is never the year 10.
    if (yearDigits == 2)
        *year += *year >= 30 ? 1900 : 2000;
    const bool chinese = c.accept("年");
    char separator = 0;
    if (!chinese) {
        if (c.done() || (c.text[c.pos] != '-' && c.text[c.pos] != '/' && c.text[c.pos] != '.'))
            return std::nullopt;
        separator = c.text[c.pos++];
    }
    auto month = c.number(2);
    if (!month || (chinese ? !c.accept("月") : !c.accept(std::string_view(&separator, 1))))
        return std::nullopt;
    auto day = c.number(2);
    if (!day || (chinese && !c.accept("日")))
        return std::nullopt;
    dt.year = *year;
    dt.month = *month;
    dt.day = *day;
    if (dt.year < 1 || dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > daysInMonth(dt.year, dt.month))
        return std::nullopt;
    if (!c.done()) {
        if (!c.accept("T")) {
            if (c.text[c.pos] != ' ')
                return std::nullopt;
            c.skipBlanks();
        }
        auto hour = c.number(2);
        if (!hour || !c.accept(":"))
            return std::nullopt;
        auto minute = c.number(2);
        if (!minute)
            return std::nullopt;
        std::optional<int> second = 0;
        if (c.accept(":"))
            second = c.number(2);
        if (!second || !c.done())
            return std::nullopt;
        if (*hour > 23 || *minute > 59 || *second > 59)
            return std::nullopt;
        dt.hour = *hour;
        dt.minute = *minute;
        dt.second = *second;
    }
    return dt;
}

namespace {

// The stored form is read as three words of eight bytes (bytes 0-7, 8-15
// and 11-18), each compared with the same bytes of the form, byte beside
// byte: every list reads its dates here, so a row's date costs a few
// instructions, not a loop over its characters.
constexpr std::string_view StoredForm = "0000-00-00 00:00:00";
static_assert(StoredForm.size() == StoredDateLength);

// Eight bytes of a text as one number, in the order a load reads them.
constexpr std::uint64_t word(std::string_view text, std::size_t at) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
        word |= std::uint64_t{static_cast<unsigned char>(text[at + i])} << shift;
    }
    return word;
}
std::uint64_t load(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Where a word starts, the form's bytes there, and its separators' bytes
// (all bits set).
struct FormWord {
    std::size_t at;
    std::uint64_t form, separators;
};
constexpr FormWord formWord(std::size_t at) {
    std::uint64_t separators = 0;
    for (std::size_t i = 0; i < 8; ++i)
        if (StoredForm[at + i] != '0') {
            const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
            separators |= std::uint64_t{0xff} << shift;
        }
    return {at, word(StoredForm, at), separators};
}
constexpr FormWord FormWords[] = {formWord(0), formWord(8), formWord(11)};
// The time of day of a date without one, "00:00:00".
constexpr std::uint64_t Midnight = FormWords[2].form;
static_assert(FormWords[2].at + 8 == StoredDateLength);

// Whether every byte of a word is below 10.
constexpr bool allBelowTen(std::uint64_t word) {
    constexpr std::uint64_t High = 0x8080808080808080, AddSix = 0x7676767676767676;
    return ((word | (word + AddSix)) & High) == 0;
}

bool inStoredForm(std::string_view t) {
    if (t.size() != StoredForm.size())
        return false;
    // A text in the form differs from it by 0-9 at each digit and by nothing
    // at each separator.
    bool stored = true;
    for (const FormWord& form : FormWords) {
        const std::uint64_t difference = load(t.data() + form.at) ^ form.form;
        stored &= allBelowTen(difference) & ((difference & form.separators) == 0);
    }
    return stored;
}

} // namespace

bool isStoredDate(std::string_view t) {
    return inStoredForm(t);
}

std::size_t displayStoredDate(std::string_view stored, std::span<char, StoredDateLength> into) {
    if (!inStoredForm(stored))
        return 0;
    // "yyyy-M-d", then " H:mm:ss" unless the time is midnight: the digits of
    // the stored form, without the leading zeros of the year, month, day and hour.
    const char* t = stored.data();
    std::size_t n = 0;
    std::size_t year = 0;
    while (year < 3 && t[year] == '0')
        ++year;
    for (; year < 4; ++year)
        into[n++] = t[year];
    into[n++] = '-';
    if (t[5] != '0')
        into[n++] = t[5];
    into[n++] = t[6];
    into[n++] = '-';
    if (t[8] != '0')
        into[n++] = t[8];
    into[n++] = t[9];
    if (load(t + FormWords[2].at) != Midnight) {
        into[n++] = ' ';
        if (t[11] != '0')
            into[n++] = t[11];
        into[n++] = t[12];
        std::memcpy(into.data() + n, t + 13, 6); // ":mm:ss"
        n += 6;
    }
    return n;
}

void displayDate(std::string_view stored, std::string& into) {
    char display[StoredDateLength];
    if (const std::size_t length = displayStoredDate(stored, display))
        into.assign(display, length);
    else
        into.assign(stored);
}

std::string displayDate(std::string_view stored) {
    std::string display;
    displayDate(stored, display);
    return display;
}

} // namespace tavik
