#pragma once

// The total of the amounts a list shows, as every list and statistic of the
// program adds them.

#include "core/DecimalSum.h"
#include "core/Money.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::ui {

class ReportList;

// Every row is added exactly as its text says it (DecimalSum: "0.005" and
// "0.005" make 0.01, 123456789.5 and 1e15 count like any other amount) and
// the sum is rounded once, to the fen, half away from zero. A text that is
// no number ("12.3元") is never counted as 0: the total says how many rows
// it left out.
class ListTotal {
public:
    // A cell of a list: an empty one is no amount.
    void add(std::string_view text);
    void add(const QString& text);
    // One line's amount (a settled line's 金额): an empty one is a line
    // whose amount cannot be read, as a text that is no number.
    void addLine(std::string_view text);
    // A group's sum as the library makes it (exact_sum, unrounded_sum): its
    // figure added, and the lines its note says it left out counted
    // ("925710（另有 1 行金额无法读取，未计入）": 925710 and 1 line).
    void addGroup(std::string_view text);
    void add(const ListTotal& other);
    void subtract(const ListTotal& other);
    // Adds one row's `amount` less its `less` (a payable's total less what
    // was paid): the amount read as a line's (an empty one cannot be read),
    // `less` as a cell's (empty: nothing); a row either of whose texts cannot
    // be read adds nothing and is said once.
    void addDifference(std::string_view amount, std::string_view less);
    // Rounds the running total to whole yuan, halves to the even one (the
    // receivable and payable lists round so after every row).
    void roundWholeToEven() { sum_.roundWholeToEven(); }

    // The rows, or lines of the groups added, it could not read.
    std::int64_t unread() const { return unread_; }
    // The figure alone: "0.01", "-2.68", "1000000123456790.51".
    QString figure(int decimals = 2) const;
    // The figure, followed by what it left out when rows could not be read:
    // "13.3（另有 1 行金额无法读取，未计入）".
    QString text(int decimals = 2) const;
    // The same in UTF-8, for a list filled from the library's texts.
    std::string utf8Text(int decimals = 2) const;

private:
    DecimalSum sum_;
    std::int64_t unread_ = 0;
};

// What a total says of `count` rows it could not read (nothing for none).
QString unreadNote(std::int64_t count);

// A total as a window shows it (its text()).
QString amountText(const ListTotal& total);

// The total of one column of a list.
ListTotal columnTotal(const ReportList* list, int column);

// An amount a list shows, as the library wrote it: any size (the limit of
// what a clerk may type is no limit of what a list reads), rounded to the
// fen; none for a text that is no amount.
std::optional<Money> listAmount(const QString& text);

} // namespace tavik::ui
