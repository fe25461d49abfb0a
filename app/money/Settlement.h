#pragma once

// The checkout's settlement: a member's ticked charge lines paid in cash or
// from the card, as one unit of work.

#include "core/Money.h"
#include "ui/Texts.h"

#include <string>
#include <vector>

namespace tavik::ui::money {

// One ticked charge line as the checkout lists it.
struct SettledLine {
    Id id = 0;
    std::string code;      // 业务编号: a product's code; empty for a service
    double quantity = 0;   // 数量
    std::string unitPrice; // 单价, as listed
    std::string amount;    // 总金额, as listed: the receipt's amount adds these exactly
};

struct Settlement {
    std::string card;       // 会员卡号
    std::string memberName; // 会员名称
    std::string handler;    // 经办人
    std::string operatorName;
    std::string paidAt;    // 收款时间, as typed (a date)
    std::string remark;    // 备注
    std::string account;   // 账号 credited
    std::string warehouse; // 出货仓库 of the products paid in cash
    std::string password;  // the card password typed, for a payment from the card
    bool inCash = true;
    Money tendered; // 提交金额: the cash handed over
    long long points = 0;
    std::vector<SettledLine> lines;

    // 本次收款金额: the lines' amounts added exactly as listed and rounded
    // once to the fen (two lines of 0.005 make 0.01). A line whose amount is
    // no number throws (db::DbError): no money moves over it.
    Money amount() const;
    // 找零: the cash handed back (none from the card).
    Money change() const;
};

// Why a settlement was refused (nothing written then).
enum class SettlementRefusal {
    None,
    CashShort,       // less cash handed over than the lines add up to
    NoCardAccount,   // the card has no account
    WrongPassword,   // the card password typed is not the card's
    PasswordChanged, // the card's password was changed after the one typed was checked
    BalanceShort,    // the card's stored balance is less than the amount
    NoSuchAccount,   // no money account carries the number
    NoWarehouse,     // a product paid in cash needs the warehouse it leaves
    LinesChanged,    // a ticked line is no longer open as ticked (another desk settled, removed,
                     // reopened or changed it meanwhile)
};

struct Settled {
    SettlementRefusal refusal = SettlementRefusal::None;
    std::string receipt; // 收款单编号 the settlement took, when it settled
    // The card's balance and points as the unit read them, when it read the
    // card's account: a short balance is the one compared.
    std::string balance, points;
};

// Settles in one unit of work: in cash, each product line whose code the
// stock ledger knows leaves the warehouse; then the card's points (and, from
// the card, its balance), the receipt record, each line settled under the
// receipt recording its share of the amount (the lines' shares add up to
// it exactly: sharesOf), and the money account credited with the amount.
// Balances move by the one rule of amounts; one that is no amount (the
// card's when it pays, the money account's) is refused (thrown), naming it,
// as is a line whose amount is no number. Inside the unit
// it first reads the ticked lines again: each must still be one of the
// card's open lines with the product code, quantity, unit price and amount
// ticked, so a line is settled once however many desks list it, and as it
// was listed. The receipt number is taken inside the unit too (never one a
// line or a receipt carries). Every check comes before the first write; a
// refusal or a failure (thrown) writes nothing.
//
// A payment from the card checks the password typed before the unit begins
// (checkCardPassword: a password hash, far too slow to hold every desk's
// write lock through); the unit only confirms that the card still stores the
// password checked.
Settled settle(const Settlement& settlement);

// The two halves of settle for a payment from the card: the check of the
// password typed, outside any unit of work (an empty stamp when it is not the
// card's), and the unit given that check.
std::string checkCardPassword(const Settlement& settlement);
Settled settle(const Settlement& settlement, const std::string& checkedPassword);

// A line the checkout adds for the member (its line dialogs), open until
// settled: it carries a charge number of its own, taken as it is stored.
struct OpenLine {
    std::string card, code, item, handler;
    Money amount;
    std::string discount, quantity, remark, unitPrice; // as typed
};
void addOpenLine(const OpenLine& line);

} // namespace tavik::ui::money
