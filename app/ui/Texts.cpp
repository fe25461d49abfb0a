/*
 * Converts between what windows show and the values behind it, leaving the parsing and formatting
 * to the core functions. Text that does not parse gives an empty optional.
 */
#include "ui/Texts.h"

#include "core/NumberText.h"

#include <cmath>

namespace tavik::ui {

QString toKey(const QString& value) {
    return QStringLiteral("e") + value;
}

QString fromKey(const QString& key) {
    // Drops the first character whatever it is; only idOf checks that it is "e".
    return key.size() <= 1 ? QString() : key.mid(1);
}

std::optional<Id> idOf(const QString& key) {
    if (!key.startsWith(u'e'))
        return std::nullopt;
    auto id = parseInteger(key.mid(1).toStdString());
    if (!id)
        return std::nullopt;
    return static_cast<Id>(*id);
}

std::optional<double> numberOf(const QString& text) {
    return numberOfUtf8(text.toStdString());
}

std::optional<double> numberOfUtf8(std::string_view text) {
    const auto number = parseNumber(text);
    // Written as a negated "less than" so that a NaN, which fails every comparison, is refused
    // along with numbers at the limit.
    if (number && !(std::fabs(*number) < NumberLimit))
        return std::nullopt;
    return number;
}

bool isNumeric(const QString& text) {
    return parseNumber(text.toStdString()).has_value();
}

QString numberText(double value) {
    return QString::fromStdString(formatNumber(value));
}

QString dateText(const DateTime& date) {
    return QString::fromStdString(date.display());
}
QString dayText(const DateTime& date) {
    return QString::fromStdString(date.displayDay());
}

std::optional<DateTime> dateOf(const QString& text) {
    return parseDateTime(text.trimmed().toStdString());
}

long long daysBetween(const DateTime& from, const DateTime& to) {
    // Negative when `to` is the earlier day.
    return to.dayNumber() - from.dayNumber();
}

} // namespace tavik::ui
