#pragma once

// Numbers, dates and list-row keys as every window shows and reads them.

#include "core/DateText.h"
#include "core/Money.h"
#include <cstdint>

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {
using Id = std::int64_t; // a record ID, as the library has it
}

namespace tavik::ui {

// The list-row key: "e" followed by the value's text, and back.
QString toKey(const QString& value);
inline QString toKey(long long value) {
    return toKey(QString::number(value));
}
inline QString toKey(const std::string& value) {
    return toKey(QString::fromStdString(value));
}
QString fromKey(const QString& key);
// The record ID a key names ("e12" -> 12); none for anything else.
std::optional<Id> idOf(const QString& key);

// The numeric test of typed fields ("12", " 3.5 ", "-1"; not "", "1e3",
// "12abc"), also for digits that are no quantity (a phone number).
bool isNumeric(const QString& text);
// A typed quantity, price or amount: no value for what isNumeric refuses, nor
// for a number the library would refuse (at or beyond NumberLimit).
std::optional<double> numberOf(const QString& text);
// The same two for a text as the library reads it (UTF-8), as a list filled
// row by row has it: no QString is made for it.
std::optional<double> numberOfUtf8(std::string_view text);
std::optional<Money> amountOfUtf8(std::string_view text);
// "30", "12.5", "-107.5" -- never "30.0".
QString numberText(double value);

// The largest amount a window accepts (one hundred million yuan).
inline constexpr double MaxAmount = 1e8;
// An amount typed or read from a list: a number within MaxAmount, rounded to
// the fen; none otherwise.
std::optional<Money> amountOf(const QString& text);
// "42.5", "30", "-107.5".
QString amountText(Money amount);
// A figure as a box that keeps the fen shows it, and as it is stored: a
// number with more decimals rounded once to the fen, halves away from zero
// ("33.335" is "33.34"); any other text (fewer decimals, no number) as it is.
QString fenFigure(const QString& figure);
// The amount a window works out from figures it shows (a price, a quantity,
// a discount rate): their product exactly as their texts say them, rounded
// once to the fen, halves away from zero ("33.34" times "3" is 100.02, "6.7"
// times "3" times "0.85" is 17.09); none for a figure that is no number or a
// product beyond what Money holds.
std::optional<Money> productOf(std::initializer_list<QString> figures);

// Dates: display form "2010-5-27" (with " 9:05:03" when not midnight).
QString dateText(const DateTime& date);
QString dayText(const DateTime& date);
std::optional<DateTime> dateOf(const QString& text);
// Whole calendar days from `from`'s date to `to`'s date.
long long daysBetween(const DateTime& from, const DateTime& to);

// Library text to Qt and back. A record's property converts to a string_view,
// so q(record.Name) reads it.
inline QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string s(const QString& text) {
    return text.toStdString();
}

// A property of every record a lookup returned, in its order (none when it
// returned none).
template <class Records, class Field> QStringList textsOf(const Records& records, Field field) {
    QStringList texts;
    if (records)
        for (const auto& record : *records)
            texts << q(record.*field);
    return texts;
}

// A property of the last record a lookup returned (the last one wins), or
// the empty text when it returned none.
template <class Records, class Field> QString lastOf(const Records& records, Field field) {
    if (!records || records->empty())
        return {};
    return q(records->back().*field);
}

} // namespace tavik::ui
