#pragma once

#include "facade/FacadeFrame.h"

namespace tavik::money {

// The values that record a payment on one row, a payable settled by a
// voucher, in the order its statement takes them: document number, handler,
// time, amount, account, status, remark, then the row's ID. Charge lines
// settled at checkout check their time and amounts the same way (ShouKLines).
inline db::Params paymentValues(Id id, Text number, Text employee, Text time, Text amount, Text account,
                                Text status, Text remark) {
    return {
        number, employee, requiredDate(time, "结算时间"), requiredNumber(amount, "结算金额"), account, status,
        remark, id};
}

} // namespace tavik::money
