#include "money/Settlement.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "ui/DocumentNumbers.h"
#include "ui/Library.h"

#include <algorithm>

namespace tavik::ui::money {

Money Settlement::amount() const {
    Money sum;
    for (const SettledLine& line : lines)
        sum += line.amount;
    return sum;
}

namespace {
[[noreturn]] void notWritten(const char* what) {
    throw db::DbError("结算", db::LibraryError::BadArgument, what);
}
} // namespace

namespace {
// Whether every ticked line is still one of the card's open lines, at the
// amount ticked.
bool stillOpenAsTicked(eTavecDBCall& dbc, const Settlement& s) {
    const auto open = dbc.ShowSKByMC(s.card);
    if (!open)
        return false;
    for (const SettledLine& line : s.lines) {
        const bool listed = std::ranges::any_of(*open, [&line](const YSRecord& stored) {
            return parseInteger(stored.ID.view()) == line.id &&
                   Money::parse(stored.SumFee.view()) == line.amount;
        });
        if (!listed)
            return false;
    }
    return true;
}
} // namespace

Settled settle(const Settlement& s) {
    const Money amount = s.amount();
    if (s.inCash && s.tendered < amount)
        return {SettlementRefusal::CashShort};
    const Money change = s.inCash ? s.tendered - amount : Money();
    const std::string now = Clock::now().stored();

    db::UnitOfWork work;
    auto dbc = newFacade();
    if (!stillOpenAsTicked(*dbc, s))
        return {SettlementRefusal::LinesChanged};
    auto accounts = dbc->ShowCustomersZHByNumber(s.card);
    if (!accounts || accounts->empty())
        return {SettlementRefusal::NoCardAccount};
    if (!s.inCash) {
        if (!dbc->VerifyCardPassword(s.card, s.password))
            return {SettlementRefusal::WrongPassword};
        const auto balance = Money::parse(accounts->back().ZHYE.view()).value_or(Money());
        if (balance < amount)
            return {SettlementRefusal::BalanceShort};
    }
    auto target = dbc->YESearch(s.account);
    if (!target || target->empty())
        return {SettlementRefusal::NoSuchAccount};
    const auto accountId = parseInteger(target->back().ID.view());

    // Products paid in cash leave the warehouse; their ledger rows are
    // gathered before anything is written.
    std::vector<std::pair<const SettledLine*, DQKCRecord>> issues;
    if (s.inCash)
        for (const SettledLine& line : s.lines) {
            if (line.code.empty())
                continue;
            auto product = dbc->ShowDQKCStatus1(line.code);
            if (!product || product->empty() || product->front().BH.empty())
                continue;
            if (s.warehouse.empty())
                return {SettlementRefusal::NoWarehouse};
            issues.emplace_back(&line, product->front());
        }
    const std::string receipt = ui::s(newChargeNumber(work));
    for (const auto& [line, p] : issues)
        dbc->AddDQKC1(p.LXMC, p.MC, p.FAC, p.JXType, formatNumber(-line->quantity), line->unitPrice,
                      (-line->amount).text(), s.warehouse, p.BH, p.DJJ, p.GJJ, p.XSJG, receipt);
    if (dbc->ZHJS(s.card, s.inCash ? "0" : amount.text(), std::to_string(s.points)) == 0)
        notWritten("会员帐户没有更新");
    dbc->AddSKJL(s.operatorName, s.paidAt, s.tendered.text(), change.text(),
                 s.inCash ? "现金方式" : "帐户付款", s.card, s.memberName, receipt, std::to_string(s.points));
    for (const SettledLine& line : s.lines)
        if (dbc->ShouK(line.id, receipt, s.handler, now, line.amount.text(), s.account, "完成", s.remark) !=
            1)
            notWritten("收费项目已被修改或删除,没有结算");
    if (!accountId || dbc->CreditZW(*accountId, amount.text()) != 1)
        notWritten("帐户没有更新");
    work.commit();
    return {SettlementRefusal::None, receipt};
}

void addOpenLine(const OpenLine& line) {
    db::UnitOfWork work;
    newFacade()->AddYS2(s(newChargeNumber(work)), line.code, line.card, line.amount.text(),
                        Clock::now().stored(), line.handler, "未完成", line.item, line.discount,
                        line.quantity, line.remark, line.unitPrice);
    work.commit();
}

} // namespace tavik::ui::money
