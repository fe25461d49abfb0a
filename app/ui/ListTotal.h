#pragma once

// The total of the amounts a list shows, as every list and statistic of the
// program adds them.

#include "core/DecimalSum.h"
#include "core/Money.h"

#include <QString>

#include <optional>
#include <string_view>

namespace tavik::ui {

class ReportList;

// Every row is added exactly as its text says it (DecimalSum: "0.005" and
// "0.005" make 0.01, 123456789.5 and 1e15 count like any other amount) and
// the sum is rounded once, to the fen, half away from zero. An empty cell
// is no amount; a text that is no number ("12.3元", a group the library
// could not sum) is never counted as 0: the total says how many rows it
// left out.
class ListTotal {
public:
    void add(std::string_view text);
    void add(const QString& text);
    void add(const ListTotal& other);
    void subtract(const ListTotal& other);
    // Adds one row's `amount` less its `less` (a payable's total less what
    // was paid); a row either of whose texts is no number adds nothing and
    // is said once.
    void addDifference(std::string_view amount, std::string_view less);
    // Rounds the running total to whole yuan, halves to the even one (the
    // receivable and payable lists round so after every row).
    void roundWholeToEven() { sum_.roundWholeToEven(); }

    int unread() const { return unread_; }
    // The figure alone: "0.01", "-2.68", "1000000123456790.51".
    QString figure(int decimals = 2) const;
    // The figure, followed by what it left out when rows could not be read:
    // "13.3（另有 1 行金额无法读取，未计入）".
    QString text(int decimals = 2) const;

private:
    DecimalSum sum_;
    int unread_ = 0;
};

// What a total says of `count` rows it could not read (nothing for none).
QString unreadNote(int count);

// A total as a window shows it (its text()).
QString amountText(const ListTotal& total);

// The total of one column of a list.
ListTotal columnTotal(const ReportList* list, int column);

// An amount a list shows, as the library wrote it: any size (the limit of
// what a clerk may type is no limit of what a list reads), rounded to the
// fen; none for a text that is no amount.
std::optional<Money> listAmount(const QString& text);

} // namespace tavik::ui
