#include "members/CardRecharge.h"

#include "db/UnitOfWork.h"
#include "ui/Library.h"

namespace tavik::ui::members {

RechargeOutcome rechargeCard(const CardRecharge& r) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    dbc->AddCZJL(r.amount.text(), r.time, r.handler, r.card, r.memberName, r.remark);
    if (dbc->ChZ(r.card, r.amount.text()) == 0)
        return RechargeOutcome::NoAccount;
    work.commit();
    return RechargeOutcome::Recharged;
}

} // namespace tavik::ui::members
