/*
 * Adds up amounts given as text, keeping a decimal sum and, beside it, a count of the texts that
 * could not be read. The adding functions differ in how they treat empty text and notes, but they
 * all end in these two values. The text functions round a copy for display and append the note on
 * unread rows.
 */
#include "ui/ListTotal.h"

#include "db/SqlFunctions.h"
#include "ui/ReportList.h"

namespace tavik::ui {

namespace {
bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

void ListTotal::add(std::string_view text) {
    if (sum_.add(text))
        return;
    // Reached when the sum refused the text: blanks alone are passed over, while anything left
    // after them, such as "abc", counts as one unread row.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    if (!text.empty())
        ++unread_;
}

void ListTotal::addLine(std::string_view text) {
    if (!sum_.add(text))
        ++unread_;
}

void ListTotal::addGroup(std::string_view text) {
    const db::SumText group = db::sumTextOf(text);
    unread_ += group.unread;
    if (group.unread == 0 || !group.figure.empty())
        add(group.figure);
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
    unread_ += other.unread_;
}

void ListTotal::addDifference(std::string_view amount, std::string_view less) {
    ListTotal row, taken;
    row.addLine(amount);
    taken.add(less);
    // Both texts are read into separate totals first, so a bad one leaves the sum untouched: "100"
    // less "" adds 100, while "" less "30" adds only one unread row.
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
    return sum_.text(decimals) + db::unreadNote(unread_);
}

QString unreadNote(std::int64_t count) {
    return QString::fromStdString(db::unreadNote(count));
}

QString amountText(const ListTotal& total) {
    return total.text();
}

ListTotal columnTotal(const ReportList* list, int column) {
    ListTotal total;
    for (int i = 0; i < list->count(); ++i)
        total.add(list->text(i, column));
    return total;
}

std::optional<Money> listAmount(const QString& text) {
    DecimalSum amount;
    const std::string utf8 = text.toStdString();
    // An empty text gives none too, unlike ListTotal::add, which passes over it.
    if (!amount.add(std::string_view(utf8)))
        return std::nullopt;
    return amount.money();
}

} // namespace tavik::ui
