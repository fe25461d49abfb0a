#pragma once

// The payment voucher's payment: a counterparty's payables settled from one
// money account, as one unit of work.

#include "core/Money.h"
#include "ui/Texts.h"

#include <string>
#include <vector>

namespace tavik::ui::money {

// One payable as the voucher listed it, and what its row records as paid.
struct PaidPayable {
    Id id = 0;
    Money total;      // 总金额, as listed
    Money paidBefore; // 已付金额, as listed
    Money paid;
};

struct Payment {
    std::string voucher; // 付款单编号
    std::string party;   // 往来单位 whose payables were listed
    std::string handler; // 经办人
    std::string account; // 账号 the payment leaves
    std::string remark;  // 备注
    Money payment;       // 本次付款金额, as typed
    std::vector<PaidPayable> payables;

    // What the account pays: the sum the payables record.
    Money debit() const;
};

enum class PaymentRefusal {
    None,
    NoSuchAccount,   // no money account carries the number
    BalanceShort,    // the account holds less than the payment or the debit
    PayablesChanged, // a payable is no longer one of the party's open ones as listed (paid, changed or
                     // removed at another desk meanwhile)
};

struct PaymentOutcome {
    PaymentRefusal refusal = PaymentRefusal::None;
    // The account's balance as read before paying (empty without an account).
    std::string balance;
};

// Pays in one unit of work: each payable, read again inside it, must still
// be one of the party's open payables with the total and the paid amount
// listed; it is marked paid ("完成") under the voucher with what it records
// as paid, and the account is debited by exactly their sum. A refusal or a
// failure (thrown) writes nothing.
PaymentOutcome pay(const Payment& payment);

} // namespace tavik::ui::money
