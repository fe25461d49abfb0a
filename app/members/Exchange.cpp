/*
 * Trades a card's points for goods and reverses such a trade. Both operations open the unit of
 * work first, read what they decide on inside it and commit as the last step, so an early return
 * leaves without a commit. ZHJS receives the points as a signed change: negative for an exchange,
 * positive for its undo.
 */
#include "members/Exchange.h"

#include "core/NumberText.h"
#include "db/UnitOfWork.h"
#include "ui/Library.h"

namespace tavik::ui::members {

// Points that cannot be read as a number count as 0. Only a card without an account gives none,
// which lets exchangePoints tell NoAccount from PointsShort.
std::optional<double> storedPoints(const std::string& card) {
    std::optional<double> points;
    if (auto found = newFacade()->ShowCustomersZHByNumber(card))
        for (const auto& account : *found)
            points = parseNumber(account.JF.view()).value_or(0);
    return points;
}

ExchangeOutcome exchangePoints(const PointsExchange& e) {
    db::UnitOfWork work;
    const auto points = storedPoints(e.card);
    if (!points)
        return ExchangeOutcome::NoAccount;
    // With 500 points stored and 300 used, 200 are left. Using exactly 500 leaves 0 and is
    // allowed; 501 gives -1 and is refused.
    const double left = *points - e.used;
    if (left < 0)
        return ExchangeOutcome::PointsShort;
    if (e.code.empty())
        return ExchangeOutcome::NoGoods;
    auto dbc = newFacade();
    dbc->AddJFXF(e.date, e.code, e.name, "0", "", formatNumber(e.quantity), formatNumber(e.used),
                 formatNumber(left), e.card);
    dbc->ZHJS(e.card, "0", formatNumber(-e.used));
    work.commit();
    return ExchangeOutcome::Exchanged;
}

UndoOutcome undoExchange(Id exchange) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    auto found = dbc->ShowJFXFByID(exchange);
    if (!found || found->empty())
        return UndoOutcome::Gone;
    const JFXF& row = found->back();
    const std::string used = row.JF1.empty() ? "0" : row.JF1.str();
    if (dbc->RemoveJFXF(exchange) == 0)
        return UndoOutcome::Gone;
    // Returning here skips the commit, so the deletion just above does not take effect either and
    // the exchange row stays.
    if (dbc->ZHJS(row.CustomerNumber.str(), "0", used) == 0)
        return UndoOutcome::NoAccount;
    work.commit();
    return UndoOutcome::Undone;
}

} // namespace tavik::ui::members
