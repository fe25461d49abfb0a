#pragma once

// Numbers, dates and list-row keys as every window shows and reads them.

#include "core/DateText.h"
#include "ui/Amounts.h" // amounts of money: read, shown, worked out and added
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

// Numbers that are no money -- quantities, rates, counts, years -- as typed
// or listed (an amount of money is read by amountOf, Amounts.h).
//
// The numeric test of typed fields ("12", " 3.5 ", "-1"; not "", "1e3",
// "12abc"), also for digits that are no quantity (a phone number).
bool isNumeric(const QString& text);
// A typed number: no value for what isNumeric refuses, nor for a number the
// library would refuse (at or beyond NumberLimit).
std::optional<double> numberOf(const QString& text);
// The same for a text as the library reads it (UTF-8), as a list filled row
// by row has it: no QString is made for it.
std::optional<double> numberOfUtf8(std::string_view text);
// "30", "12.5", "-107.5" -- never "30.0".
QString numberText(double value);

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
