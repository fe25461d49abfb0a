#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavik {

// A calendar date and time of day, with no time zone: the club's local time.
struct DateTime {
    int year = 1900, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // "YYYY-MM-DD HH:MM:SS": the one form every date column stores.
    std::string stored() const;
    // "yyyy-M-d", and " H:mm:ss" after it when the time is not midnight.
    std::string display() const;
    // Only the date part in display form.
    std::string displayDay() const;

    // Days since 1970-01-01 of the date part (proleptic Gregorian).
    std::int64_t dayNumber() const;
    static DateTime fromDayNumber(std::int64_t days);
    DateTime addDays(std::int64_t days) const;
    DateTime startOfDay() const { return {year, month, day, 0, 0, 0}; }
    // 1 = Monday ... 7 = Sunday.
    int isoWeekday() const;
    bool isMidnight() const { return hour == 0 && minute == 0 && second == 0; }

    auto operator<=>(const DateTime&) const = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// Reads a date as windows and operators give it: "2010-5-27", "2010/05/27",
// "2010.5.27", "2010年5月27日", between '#' signs or not, optionally followed
// by a time "9:05" or "09:05:03"; also the stored form itself. A two-digit
// year is 1930-1999 (30-99) or 2000-2029 (00-29); a year of one or three
// digits, and anything that is not a real calendar date and time, gives no
// value.
std::optional<DateTime> parseDateTime(std::string_view text);

// The length of the stored form, "YYYY-MM-DD HH:MM:SS"; its display form is
// never longer.
inline constexpr std::size_t StoredDateLength = 19;

// True when the text is exactly in the stored form (cheap test readers make on
// every text value to show dates in display form).
bool isStoredDate(std::string_view text);
// A text in the stored form written into `into` in display form: its length;
// 0 (nothing written) for any other text. Readers convert every date cell of
// a list this way, testing the form once.
std::size_t displayStoredDate(std::string_view text, std::span<char, StoredDateLength> into);
// Stored form to display form; any other text comes back unchanged.
std::string displayDate(std::string_view stored);
// The same written into `into` (whose room is reused): readers convert every
// date cell of a list this way, without a formatted print or an allocation.
void displayDate(std::string_view stored, std::string& into);

// The date "still inside" entries carry in their exit time.
inline constexpr const char* NoDateStored = "1900-01-01 00:00:00";

} // namespace tavik
