#include "members/CardReplacement.h"

#include "db/UnitOfWork.h"
#include "members/Enrolment.h"
#include "ui/Library.h"

namespace tavik::ui::members {

ReplacementOutcome replaceCard(const CardReplacement& r) {
    db::UnitOfWork work;
    // Two members never share a number; checked inside the unit, so no other
    // desk can take it before the moves.
    if (cardTaken(r.newCard))
        return ReplacementOutcome::CardTaken;
    auto dbc = newFacade();
    dbc->AddHK(r.oldCard, r.newCard, r.memberName, r.date, r.handler, r.remark);
    if (dbc->HKC(r.oldCard, r.newCard) == 0)
        return ReplacementOutcome::NoMember;
    dbc->HKJ(r.oldCard, r.newCard);
    dbc->HKYS(r.oldCard, r.newCard);
    work.commit();
    return ReplacementOutcome::Replaced;
}

} // namespace tavik::ui::members
