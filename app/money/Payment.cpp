#include "money/Payment.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "ui/Library.h"

#include <map>
#include <numeric>
#include <utility>

namespace tavik::ui::money {

Money Payment::debit() const {
    return std::accumulate(payables.begin(), payables.end(), Money(),
                           [](Money sum, const PaidPayable& payable) { return sum + payable.paid; });
}

PaymentOutcome pay(const Payment& p) {
    PaymentOutcome outcome;
    const Money debit = p.debit();
    db::UnitOfWork work;
    auto dbc = newFacade();
    auto accounts = dbc->YESearch(p.account);
    if (!accounts || accounts->empty()) {
        outcome.refusal = PaymentRefusal::NoSuchAccount;
        return outcome;
    }
    outcome.balance = std::string(accounts->back().YE.view());
    const auto balance = Money::parse(outcome.balance).value_or(Money());
    if (balance < p.payment || balance < debit) {
        outcome.refusal = PaymentRefusal::BalanceShort;
        return outcome;
    }
    // What the voucher listed may be older than another desk's payment or
    // change: each payable is paid only as it was listed.
    std::map<Id, std::pair<Money, Money>> open; // each open payable's total and paid amount, by ID
    if (auto rows = dbc->ShowYFByMC(p.party))
        for (const auto& row : *rows)
            if (const auto id = parseInteger(row.ID.view()))
                open[*id] = {Money::parse(row.SumFee.view()).value_or(Money()),
                             Money::parse(row.FK.view()).value_or(Money())};
    for (const PaidPayable& payable : p.payables)
        if (const auto listed = open.find(payable.id);
            listed == open.end() || listed->second != std::pair(payable.total, payable.paidBefore)) {
            outcome.refusal = PaymentRefusal::PayablesChanged;
            return outcome;
        }
    const std::string now = Clock::now().stored();
    for (const PaidPayable& payable : p.payables)
        if (dbc->FuK(payable.id, p.voucher, p.handler, now, payable.paid.text(), p.account, "完成",
                     p.remark) != 1)
            throw db::DbError("付款", db::LibraryError::BadArgument, "应付款已被修改或删除,没有付款");
    const auto accountId = parseInteger(accounts->back().ID.view());
    if (!accountId || dbc->CreditZW(*accountId, (-debit).text()) != 1)
        throw db::DbError("付款", db::LibraryError::BadArgument, "帐户没有更新");
    work.commit();
    return outcome;
}

} // namespace tavik::ui::money
