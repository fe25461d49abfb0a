#pragma once

// The payment voucher's payment: a counterparty's payables settled from one
// money account, as one unit of work.

#include "core/Money.h"
#include "ui/Texts.h"

#include <optional>
#include <string>
#include <vector>

namespace tavik::ui::money {

// One payable as the voucher listed it.
struct PaidPayable {
    Id id = 0;
    std::string total;      // 总金额, as listed (empty: cannot be read)
    std::string paidBefore; // 已付金额, as listed (empty: none)
};

// How the voucher pays: every payable it listed, each then recorded as paid
// its total; or only those ticked, each recording what it still owed (its
// total less what it showed as paid). Either figure is recorded as the
// payable's share of them all, rounded once (sharesOf).
enum class PaymentMode { All, Ticked };

struct Payment {
    std::string voucher; // 付款单编号
    std::string party;   // 往来单位 whose payables were listed
    std::string handler; // 经办人
    std::string account; // 账号 the payment leaves
    std::string remark;  // 备注
    PaymentMode mode = PaymentMode::All;
    // 本次付款金额 as the window shows it: what the account pays. Paying
    // all, at least what the payables owe; paying the ticked, exactly that.
    Money payment;
    std::vector<PaidPayable> payables;
};

// What the payables still owe: each one's total less what it showed as
// paid, added exactly and rounded once to the fen (an empty paid amount is
// nothing paid). None when an amount is no number or a total is empty.
std::optional<Money> owed(const std::vector<PaidPayable>& payables);

enum class PaymentRefusal {
    None,
    NoSuchAccount,   // no money account carries the number
    BalanceShort,    // the account holds less than the payment
    PayablesChanged, // a payable is no longer one of the party's open ones as listed (paid, changed or
                     // removed at another desk meanwhile)
    NotWhatIsOwed,   // the payment is below what the payables owe, or (paying the ticked) other than it
};

struct PaymentOutcome {
    PaymentRefusal refusal = PaymentRefusal::None;
    // The account's balance as read before paying (empty without an account).
    std::string balance;
};

// Pays in one unit of work: each payable, read again inside it, must still
// be one of the party's open payables with the total and the paid amount
// listed, and what they owe is worked out again from them; each is marked
// paid ("完成") under the voucher with what it records as paid (its share of
// what they record together, rounded once: paying the ticked, the shares add
// up to the payment), and the account is debited by exactly the payment
// shown, its balance moved by the one rule of amounts. A payable whose
// amount is no number, or an account balance that is none, is never paid
// over (thrown: the window refuses a payable first). A refusal or a failure
// (thrown) writes nothing.
PaymentOutcome pay(const Payment& payment);

} // namespace tavik::ui::money
