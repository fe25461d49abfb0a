#include "ui/Texts.h"

#include "core/Clock.h"
#include "core/NumberText.h"

#include <cmath>

namespace tavik::ui {

QString toKey(const QString& value) {
    return QStringLiteral("e") + value;
}

QString fromKey(const QString& key) {
    return key.size() <= 1 ? QString() : key.mid(1);
}

std::optional<Id> idOf(const QString& key) {
    if (!key.startsWith(QLatin1Char('e')))
        return std::nullopt;
    auto id = parseInteger(key.mid(1).toStdString());
    if (!id)
        return std::nullopt;
    return static_cast<Id>(*id);
}

std::optional<Money> amountOf(const QString& text) {
    auto money = Money::parse(text.trimmed().toStdString());
    if (!money || std::fabs(money->yuan()) > MaxAmount)
        return std::nullopt;
    return money;
}

QString amountText(Money amount) {
    return QString::fromStdString(amount.text());
}

std::optional<double> numberOf(const QString& text) {
    const auto number = parseNumber(text.toStdString());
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
    return to.dayNumber() - from.dayNumber();
}

namespace {
QString numberAt(const QString& prefix, const DateTime& t, NumberTime parts) {
    QString text = prefix + QString::number(t.year) + QString::number(t.month) + QString::number(t.day);
    if (parts == NumberTime::HourMinuteSecond)
        text += QString::number(t.hour);
    if (parts != NumberTime::None)
        text += QString::number(t.minute) + QString::number(t.second);
    return text;
}

DateTime nextSecond(DateTime t) {
    if (++t.second < 60)
        return t;
    t.second = 0;
    if (++t.minute < 60)
        return t;
    t.minute = 0;
    if (++t.hour < 24)
        return t;
    DateTime next = t.addDays(1);
    next.hour = 0;
    return next;
}

} // namespace

QString documentNumber(const QString& prefix, NumberTime parts,
                       const std::function<bool(const QString&)>& taken) {
    DateTime t = Clock::now();
    QString number = numberAt(prefix, t, parts);
    // Bounded: a day of seconds, or a year of days, is more than any desk uses.
    for (int tries = 0; taken && taken(number) && tries < 86400; ++tries) {
        t = parts != NumberTime::None ? nextSecond(t) : t.addDays(1);
        number = numberAt(prefix, t, parts);
    }
    return number;
}

QString documentNumber(const QString& prefix, bool withTime,
                       const std::function<bool(const QString&)>& taken) {
    return documentNumber(prefix, withTime ? NumberTime::HourMinuteSecond : NumberTime::None, taken);
}

} // namespace tavik::ui
