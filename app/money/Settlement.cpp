#include "money/Settlement.h"

#include "core/Clock.h"
#include "core/DecimalSum.h"
#include "core/NumberText.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "ui/DocumentNumbers.h"
#include "ui/Library.h"

#include <algorithm>

namespace tavik::ui::money {

Money Settlement::amount() const {
    DecimalSum sum;
    for (const SettledLine& line : lines)
        if (!sum.add(std::string_view(line.amount)))
            throw db::DbError("结算", db::LibraryError::BadArgument,
                              "收费项目的金额无法读取：" + line.amount);
    if (const auto money = sum.money())
        return *money;
    throw MoneyRangeError();
}

Money Settlement::change() const {
    return inCash ? tendered - amount() : Money();
}

namespace {

using enum SettlementRefusal;

Settled refused(SettlementRefusal why) {
    Settled settled;
    settled.refusal = why;
    return settled;
}

[[noreturn]] void notWritten(const char* what) {
    throw db::DbError("结算", db::LibraryError::BadArgument, what);
}

// What the settlement reads inside its unit before it writes anything.
struct Booking {
    std::string balance, points; // the card's, as read
    Id account = 0;              // the money account credited
    // The product lines paid in cash that leave the warehouse, each with
    // the product's ledger row.
    std::vector<std::pair<const SettledLine*, DQKCRecord>> issues;
};

// Whether the stored line is the ticked one as ticked: everything the
// settlement books from it (its code picks the product that leaves the
// warehouse), read as the checkout's list reads it; its amount the very
// text listed, which the line is settled for.
bool sameAsTicked(const YSRecord& stored, const SettledLine& line) {
    return parseInteger(stored.ID.view()) == line.id && stored.BH.view() == line.code &&
           numberOfUtf8(stored.SL.view()).value_or(0) == line.quantity &&
           stored.YF.view() == line.unitPrice && stored.SumFee.view() == line.amount;
}

// Whether every ticked line is still one of the card's open lines, as ticked.
bool stillOpenAsTicked(eTavecDBCall& dbc, const Settlement& s) {
    const auto open = dbc.ShowSKByMC(s.card);
    return open && std::ranges::all_of(s.lines, [&open](const SettledLine& line) {
               return std::ranges::any_of(
                   *open, [&line](const YSRecord& stored) { return sameAsTicked(stored, line); });
           });
}

// A payment from the card: the password checked before the unit must still
// be the card's (compared, not hashed again), and the stored balance enough.
SettlementRefusal checkCardPayment(eTavecDBCall& dbc, const Settlement& s, const JFXFRecord& account,
                                   const std::string& checkedPassword) {
    if (checkedPassword.empty())
        return WrongPassword;
    if (!dbc.CardPasswordUnchanged(s.card, checkedPassword))
        return PasswordChanged;
    return readBalance(account.ZHYE.view(), "会员卡", s.card, "没有结算", "结算") < s.amount() ? BalanceShort
                                                                                               : None;
}

// In cash, each product line whose code the stock ledger knows leaves the
// warehouse, which must then be named. The codes are looked up at once.
SettlementRefusal gatherIssues(eTavecDBCall& dbc, const Settlement& s, Booking& booking) {
    if (!s.inCash)
        return None;
    std::vector<const SettledLine*> coded;
    std::vector<std::string> codes;
    for (const SettledLine& line : s.lines)
        if (!line.code.empty()) {
            coded.push_back(&line);
            codes.push_back(line.code);
        }
    if (codes.empty())
        return None;
    const auto products = dbc.ShowDQKCStatusOfCodes(codes);
    if (!products)
        return None;
    for (std::size_t i = 0; i < coded.size(); ++i) {
        const DQKCRecord& product = (*products)[i];
        if (product.BH.empty())
            continue;
        if (s.warehouse.empty())
            return NoWarehouse;
        booking.issues.emplace_back(coded[i], product);
    }
    return None;
}

// Every check of the unit, in the order the checkout answers them.
SettlementRefusal readBooking(eTavecDBCall& dbc, const Settlement& s, const std::string& checkedPassword,
                              Booking& booking) {
    if (!stillOpenAsTicked(dbc, s))
        return LinesChanged;
    const auto cardAccounts = dbc.ShowCustomersZHByNumber(s.card);
    if (!cardAccounts || cardAccounts->empty())
        return NoCardAccount;
    booking.balance = cardAccounts->back().ZHYE.str();
    booking.points = cardAccounts->back().JF.str();
    if (!s.inCash)
        if (const auto refusal = checkCardPayment(dbc, s, cardAccounts->back(), checkedPassword);
            refusal != None)
            return refusal;
    const auto target = dbc.YESearch(s.account);
    const auto account = target && !target->empty() ? parseInteger(target->back().ID.view()) : std::nullopt;
    if (!account)
        return NoSuchAccount;
    // The money account is credited only over a balance it can read.
    readBalance(target->back().YE.view(), "帐户", s.account, "没有结算", "结算");
    booking.account = *account;
    return gatherIssues(dbc, s, booking);
}

// An amount as listed, taken away: the ledger row of a product that leaves
// is the exact opposite of the line's amount as listed, however many
// decimals it has (the stock's value, not the money taken).
std::string negated(const std::string& amount) {
    DecimalSum taken;
    DecimalSum listed;
    listed.add(std::string_view(amount));
    taken.subtract(listed);
    return taken.exactText();
}

// What each line records as paid: its share of the receipt's amount (its
// amount as listed, rounded so that the lines add up exactly to the amount
// the receipt took: sharesOf), so every statistic adding settled lines adds
// up to the money moved.
std::vector<Money> paidShares(const Settlement& s) {
    std::vector<DecimalSum> amounts(s.lines.size());
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        amounts[i].add(std::string_view(s.lines[i].amount));
    return sharesOf(amounts);
}

// The card, the receipt and the account move by the receipt's one figure,
// and the lines record its shares.
void writeBooking(eTavecDBCall& dbc, const Settlement& s, const Booking& booking,
                  const std::string& receipt) {
    std::vector<IssuedLine> issued;
    for (const auto& [line, product] : booking.issues)
        issued.push_back({product, formatNumber(-line->quantity), line->unitPrice, negated(line->amount)});
    dbc.AddDQKCOfCheckout(issued, s.warehouse, receipt);
    const Money amount = s.amount();
    if (dbc.ZHJS(s.card, s.inCash ? "0" : amount.text(), std::to_string(s.points)) == 0)
        notWritten("会员帐户没有更新");
    dbc.AddSKJL(s.operatorName, s.paidAt, s.tendered.text(), s.change().text(),
                s.inCash ? "现金方式" : "帐户付款", s.card, s.memberName, receipt, std::to_string(s.points));
    const std::string now = Clock::now().stored();
    const std::vector<Money> shares = paidShares(s);
    std::vector<PaidLine> paid;
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        paid.push_back({s.lines[i].id, shares[i].text()});
    if (dbc.ShouKLines(paid, receipt, s.handler, now, s.account, "完成", s.remark) !=
        static_cast<Rows>(paid.size()))
        notWritten("收费项目已被修改或删除,没有结算");
    if (dbc.CreditZW(booking.account, amount.text()) != 1)
        notWritten("帐户没有更新");
}

} // namespace

std::string checkCardPassword(const Settlement& s) {
    return newFacade()->CheckCardPassword(s.card, s.password);
}

Settled settle(const Settlement& s) {
    return settle(s, s.inCash ? std::string() : checkCardPassword(s));
}

Settled settle(const Settlement& s, const std::string& checkedPassword) {
    if (s.inCash && s.tendered < s.amount())
        return refused(CashShort);
    db::UnitOfWork work;
    auto dbc = newFacade();
    Booking booking;
    if (const auto refusal = readBooking(*dbc, s, checkedPassword, booking); refusal != None) {
        Settled settled = refused(refusal);
        settled.balance = booking.balance;
        settled.points = booking.points;
        return settled;
    }
    Settled settled;
    settled.receipt = ui::s(newChargeNumber(work));
    writeBooking(*dbc, s, booking, settled.receipt);
    work.commit();
    return settled;
}

void addOpenLine(const OpenLine& line) {
    db::UnitOfWork work;
    newFacade()->AddYS2(s(newChargeNumber(work)), line.code, line.card, line.amount.text(),
                        Clock::now().stored(), line.handler, "未完成", line.item, line.discount,
                        line.quantity, line.remark, line.unitPrice);
    work.commit();
}

} // namespace tavik::ui::money
