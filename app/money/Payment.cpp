#include "money/Payment.h"

#include "core/Clock.h"
#include "core/DecimalSum.h"
#include "core/NumberText.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "ui/Library.h"

#include <map>
#include <utility>

namespace tavik::ui::money {

namespace {

// A payable's amount as listed, added to `sum` (less it when `taken`: what
// it showed as paid, where empty is nothing paid yet). False for a text that
// is no number, and for a total that is empty: a payable without an amount
// is never paid as one of 0.
bool addListed(DecimalSum& sum, const std::string& text, bool taken = false) {
    if (text.find_first_not_of(' ') == std::string::npos)
        return taken;
    DecimalSum amount;
    if (!amount.add(std::string_view(text)))
        return false;
    if (taken)
        sum.subtract(amount);
    else
        sum.add(amount);
    return true;
}

// What each payable records as paid: its share (sharesOf) of what the
// payables record together -- their totals, or paying the ticked, their
// totals less what they showed as paid -- rounded once, so the rows a payment
// records add up to the payment.
std::vector<Money> recordedPaid(const std::vector<PaidPayable>& payables, PaymentMode mode) {
    std::vector<DecimalSum> paid(payables.size());
    for (std::size_t i = 0; i < payables.size(); ++i)
        if (!addListed(paid[i], payables[i].total) ||
            (mode == PaymentMode::Ticked && !addListed(paid[i], payables[i].paidBefore, true)))
            throw db::DbError("付款", db::LibraryError::BadArgument, "应付款的金额无法读取，没有付款");
    return sharesOf(paid);
}

} // namespace

std::optional<Money> owed(const std::vector<PaidPayable>& payables) {
    DecimalSum sum;
    for (const PaidPayable& payable : payables)
        if (!addListed(sum, payable.total) || !addListed(sum, payable.paidBefore, true))
            return std::nullopt;
    return sum.money();
}

PaymentOutcome pay(const Payment& p) {
    PaymentOutcome outcome;
    const auto due = owed(p.payables);
    if (!due)
        throw db::DbError("付款", db::LibraryError::BadArgument, "应付款的金额无法读取，没有付款");
    db::UnitOfWork work;
    auto dbc = newFacade();
    auto accounts = dbc->YESearch(p.account);
    if (!accounts || accounts->empty()) {
        outcome.refusal = PaymentRefusal::NoSuchAccount;
        return outcome;
    }
    outcome.balance = std::string(accounts->back().YE.view());
    // What the voucher listed may be older than another desk's payment or
    // change: each payable is paid only as it was listed.
    std::map<Id, std::pair<std::string_view, std::string_view>> open; // total and paid, by ID
    const auto rows = dbc->ShowYFByMC(p.party);
    if (rows)
        for (const auto& row : *rows)
            if (const auto id = parseInteger(row.ID.view()))
                open[*id] = {row.SumFee.view(), row.FK.view()};
    for (const PaidPayable& payable : p.payables)
        if (const auto listed = open.find(payable.id);
            listed == open.end() || listed->second != std::pair<std::string_view, std::string_view>(
                                                          payable.total, payable.paidBefore)) {
            outcome.refusal = PaymentRefusal::PayablesChanged;
            return outcome;
        }
    if (p.payment < *due || (p.mode == PaymentMode::Ticked && p.payment != *due)) {
        outcome.refusal = PaymentRefusal::NotWhatIsOwed;
        return outcome;
    }
    if (readBalance(outcome.balance, "帐户", p.account, "没有付款", "付款") < p.payment) {
        outcome.refusal = PaymentRefusal::BalanceShort;
        return outcome;
    }
    const std::string now = Clock::now().stored();
    const std::vector<Money> paid = recordedPaid(p.payables, p.mode);
    std::vector<PaidLine> lines;
    for (std::size_t i = 0; i < p.payables.size(); ++i)
        lines.push_back({p.payables[i].id, paid[i].text()});
    if (dbc->FuKLines(lines, p.voucher, p.handler, now, p.account, "完成", p.remark) !=
        static_cast<Rows>(lines.size()))
        throw db::DbError("付款", db::LibraryError::BadArgument, "应付款已被修改或删除,没有付款");
    const auto accountId = parseInteger(accounts->back().ID.view());
    if (!accountId || dbc->CreditZW(*accountId, (-p.payment).text()) != 1)
        throw db::DbError("付款", db::LibraryError::BadArgument, "帐户没有更新");
    work.commit();
    return outcome;
}

} // namespace tavik::ui::money
