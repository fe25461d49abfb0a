#include "ui/Texts.h"

#include "core/DecimalSum.h"
#include "core/NumberText.h"

#include <cmath>
#include <vector>

namespace tavik::ui {

QString toKey(const QString& value) {
    return QStringLiteral("e") + value;
}

QString fromKey(const QString& key) {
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

namespace {
std::optional<Money> withinMaxAmount(std::optional<Money> money) {
    if (!money || std::fabs(money->yuan()) > MaxAmount)
        return std::nullopt;
    return money;
}
} // namespace

std::optional<Money> amountOf(const QString& text) {
    return withinMaxAmount(Money::parse(text.trimmed().toStdString()));
}

std::optional<Money> amountOfUtf8(std::string_view text) {
    // Trimmed as QString::trimmed trims: ASCII texts here, any other through it.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return amountOf(q(text));
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return withinMaxAmount(Money::parse(text));
}

QString amountText(Money amount) {
    return QString::fromStdString(amount.text());
}

QString fenFigure(const QString& figure) {
    const std::string text = figure.toStdString();
    DecimalSum amount;
    if (!amount.add(std::string_view(text)) || amount.exactText() == amount.text(2))
        return figure;
    return QString::fromStdString(amount.text(2));
}

std::optional<Money> productOf(std::initializer_list<QString> figures) {
    std::vector<std::string> texts;
    for (const QString& figure : figures)
        texts.push_back(figure.toStdString());
    const std::vector<std::string_view> factors(texts.begin(), texts.end());
    return productMoney(factors);
}

std::optional<double> numberOf(const QString& text) {
    return numberOfUtf8(text.toStdString());
}

std::optional<double> numberOfUtf8(std::string_view text) {
    const auto number = parseNumber(text);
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

} // namespace tavik::ui
