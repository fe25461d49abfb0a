#include "members/CardRecharge.h"

#include "db/UnitOfWork.h"
#include "ui/Library.h"

namespace tavik::ui::members {

RechargeOutcome rechargeCard(const CardRecharge& r) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    // A balance that is no amount is refused, naming it, before anything is
    // written, as the checkout and the payment voucher refuse one: on a
    // server, a statement that failed inside the unit leaves nothing more
    // to be read in it, so ChZ could not name the balance it refused.
    if (const auto accounts = dbc->ShowCustomersZHByNumber(r.card))
        for (const JFXFRecord& account : *accounts)
            readBalance(account.ZHYE.view(), "会员卡", r.card, "没有充值", "会员充值");
    dbc->AddCZJL(r.amount.text(), r.time, r.handler, r.card, r.memberName, r.remark);
    if (dbc->ChZ(r.card, r.amount.text()) == 0)
        return RechargeOutcome::NoAccount;
    work.commit();
    return RechargeOutcome::Recharged;
}

} // namespace tavik::ui::members
