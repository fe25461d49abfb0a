#pragma once

#include "facade/FacadeFrame.h"

namespace tavik::money {

// The values that record a payment on one row -- a charge line settled at
// checkout, a payable settled by a voucher -- in the order both statements
// take them: document number, handler, time, amount, account, status,
// remark, then the row's ID.
inline db::Params paymentValues(Id id, Text number, Text employee, Text time, Text amount, Text account,
                                Text status, Text remark) {
    return {
        number, employee, requiredDate(time, "结算时间"), requiredNumber(amount, "结算金额"), account, status,
        remark, id};
}

} // namespace tavik::money
