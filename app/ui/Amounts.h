#pragma once

// Amounts of money as every window reads, shows, works out and adds them:
// the one place to look.
//
// An amount is the decimal its text spells, rounded once to the fen, halves
// away from zero (Money::parse): "1.005" is 1.01, never the 1.00 a double
// gives; a text that is no number, or none at all, is no amount and never
// 0. A quantity, a rate or a count is a number (numberOf, Texts.h), not an
// amount: money is never read through a double.

#include "core/DecimalSum.h"
#include "core/Money.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::ui {

class ReportList;

// ---- reading one amount

// The largest amount a clerk may type (one hundred million yuan).
inline constexpr double MaxAmount = 1e8;

// Where an amount comes from: typed by a clerk, within MaxAmount; or shown by
// a list or read from the file, whatever its size.
enum class AmountFrom { Typed, Listed };

// The amount a text spells (blanks around it aside), rounded to the fen; none
// for a text that is no amount, or one typed beyond MaxAmount. In UTF-8, as
// the library hands its texts, or as a window shows it.
std::optional<Money> amountOf(std::string_view text, AmountFrom from = AmountFrom::Typed);
std::optional<Money> amountOf(const QString& text, AmountFrom from = AmountFrom::Typed);

// ---- showing and working out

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

// ---- adding amounts

// The total of the amounts a list shows, as every list and statistic of the
// program adds them. Every row is added exactly as its text says it
// (DecimalSum: "0.005" and "0.005" make 0.01, 123456789.5 and 1e15 count like
// any other amount) and the sum is rounded once, to the fen, half away from
// zero. A text that is no number ("12.3元") is never counted as 0: the total
// counts the rows it left out and says so beside its figure.
class ListTotal {
public:
    // A cell of a list: an empty one is no amount.
    void add(std::string_view text);
    void add(const QString& text);
    // One line's amount (a settled line's 金额): an empty one is a line
    // whose amount cannot be read, as a text that is no number.
    void addLine(std::string_view text);
    // A group's sum as the library hands it (exact_sum, unrounded_sum) and
    // how many of its lines it left out (unread_lines, as a number or its
    // text): the figure added, the lines counted.
    void addGroup(std::string_view sum, std::int64_t unreadLines);
    void addGroup(std::string_view sum, std::string_view unreadLines);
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

    // The sum read so far, exactly.
    const DecimalSum& sum() const { return sum_; }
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

// What a total says of `count` rows it could not read (nothing for none):
// "（另有 3 行金额无法读取，未计入）". Every total of the program says it so.
QString unreadNote(std::int64_t count);

// A total as a window shows it (its text()).
QString amountText(const ListTotal& total);

// The total of one column of a list.
ListTotal columnTotal(const ReportList* list, int column);

} // namespace tavik::ui
