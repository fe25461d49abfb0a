/*
 * Checks inside one unit of work that the line still has the settled status, then runs both
 * undoing calls and commits; an early return leaves nothing written.
 */
#include "money/Reversal.h"

#include "db/UnitOfWork.h"
#include "ui/Library.h"

namespace tavik::ui::money {

ReversalOutcome reverseSettlement(Id line) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    auto settled = dbc->ShowSRWN("SELECT ysid FROM ys WHERE ysid = ? AND status = ?", {line, "完成"});
    if (!settled || settled->empty())
        return ReversalOutcome::NotSettled;
    dbc->DeleteDQKCOfLine(line);
    dbc->FJS(line);
    work.commit();
    return ReversalOutcome::Reversed;
}

} // namespace tavik::ui::money
