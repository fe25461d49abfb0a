/*
 * Reads money out of texts, writes it back, and totals columns whose cells may be unreadable. Both
 * amountOf overloads end in Money::parse; a text with non-ASCII bytes takes a detour through
 * QString, so that Unicode blanks are trimmed too. ListTotal keeps an exact DecimalSum beside a
 * count of unread rows, and text() joins the two into the figure and its note.
 */
#include "ui/Amounts.h"

#include "core/NumberText.h"
#include "ui/ReportList.h"

#include <cmath>
#include <vector>

namespace tavik::ui {

namespace {
// Plain comparisons depend on no locale and accept negative chars, which std::isspace does not.
bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string noteOf(std::int64_t count) {
    return count == 0 ? std::string() : "（另有 " + std::to_string(count) + " 行金额无法读取，未计入）";
}
} // namespace

// ---------------------------------------------------------------- reading

std::optional<Money> amountOf(std::string_view text, AmountFrom from) {
    // Blanks around it are trimmed as QString::trimmed trims them: ASCII
    // texts here, any other through it.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return amountOf(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), from);
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    const auto amount = Money::parse(text);
    // The limit is checked on the rounded amount, of either sign: a typed "100000000.004" becomes
    // 100000000.00 and passes, while "100000000.005" becomes 100000000.01 and is refused.
    if (!amount || (from == AmountFrom::Typed && std::fabs(amount->yuan()) > MaxAmount))
        return std::nullopt;
    return amount;
}

std::optional<Money> amountOf(const QString& text, AmountFrom from) {
    const QByteArray trimmed = text.trimmed().toUtf8();
    // This check also ends the recursion: the string_view overload sends every non-ASCII text
    // here, so only pure ASCII may be handed back to it.
    for (const char c : trimmed)
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt; // no amount holds any other character
    return amountOf(std::string_view(trimmed.constData(), static_cast<std::size_t>(trimmed.size())), from);
}

// ---------------------------------------------------------------- showing and working out

QString amountText(Money amount) {
    return QString::fromStdString(amount.text());
}

QString fenFigure(const QString& figure) {
    const std::string text = figure.toStdString();
    DecimalSum amount;
    // When rounding changes nothing, the caller's own string goes back, so its spelling is not
    // rewritten by DecimalSum.
    if (!amount.add(std::string_view(text)) || amount.exactText() == amount.text(2))
        return figure;
    return QString::fromStdString(amount.text(2));
}

std::optional<Money> productOf(std::initializer_list<QString> figures) {
    std::vector<std::string> texts;
    for (const QString& figure : figures)
        texts.push_back(figure.toStdString());
    // The views point into the strings of texts, so they are made only once that vector has
    // stopped growing; a later push_back could move the strings and leave the views dangling.
    const std::vector<std::string_view> factors(texts.begin(), texts.end());
    return productMoney(factors);
}

// ---------------------------------------------------------------- adding

void ListTotal::add(std::string_view text) {
    if (sum_.add(text))
        return;
    // Only a refused text gets here, to tell a blank cell from an unreadable one. Trimming the
    // front is enough, since it empties a text made of blanks alone.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    if (!text.empty())
        ++unread_;
}

void ListTotal::addLine(std::string_view text) {
    if (!sum_.add(text))
        ++unread_;
}

void ListTotal::addGroup(std::string_view sum, std::int64_t unreadLines) {
    unread_ += unreadLines;
    // A sum that is itself unreadable counts as one more unread row, on top of unreadLines.
    if (!sum.empty())
        add(sum);
}

void ListTotal::addGroup(std::string_view sum, std::string_view unreadLines) {
    addGroup(sum, static_cast<std::int64_t>(parseInteger(unreadLines).value_or(0)));
}

void ListTotal::add(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    add(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void ListTotal::add(const ListTotal& other) {
    sum_.add(other.sum_);
    unread_ += other.unread_;
}

void ListTotal::subtract(const ListTotal& other) {
    sum_.subtract(other.sum_);
    // Unread rows add up even when subtracting: a row missing from either side leaves the
    // difference incomplete.
    unread_ += other.unread_;
}

void ListTotal::addDifference(std::string_view amount, std::string_view less) {
    // Both texts are read into totals of their own first, so a row counts whole or not at all:
    // "100" less "30" adds 70, but "100" less "abc" leaves the sum alone instead of keeping the
    // 100.
    ListTotal row, taken;
    row.addLine(amount);
    taken.add(less);
    if (row.unread_ || taken.unread_) {
        ++unread_;
        return;
    }
    sum_.add(row.sum_);
    sum_.subtract(taken.sum_);
}

QString ListTotal::figure(int decimals) const {
    return QString::fromStdString(sum_.text(decimals));
}

QString ListTotal::text(int decimals) const {
    return QString::fromStdString(utf8Text(decimals));
}

std::string ListTotal::utf8Text(int decimals) const {
    return sum_.text(decimals) + noteOf(unread_);
}

QString unreadNote(std::int64_t count) {
    return QString::fromStdString(noteOf(count));
}

QString amountText(const ListTotal& total) {
    return total.text();
}

ListTotal columnTotal(const ReportList* list, int column) {
    ListTotal total;
    // Cells go through add, not addLine, so blank cells are passed over without counting as
    // unread.
    for (int i = 0; i < list->count(); ++i)
        total.add(list->text(i, column));
    return total;
}

} // namespace tavik::ui
