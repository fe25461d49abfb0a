#include "facade/FacadeFrame.h"

namespace tavik {

Rows eTavecDBCall::AddSKJL(Text sEmployee, Text sDateOn, Text sSK, Text sZL, Text sSKFS, Text sCusBH,
                           Text sCusName, Text sBH, Text sJLJF) {
    return write("INSERT INTO skjl (Employee, DateOn, sk, zl, SKFS, CusBH, CusName, BH, JLJF) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {sEmployee, requiredDate(sDateOn, "收款日期"), requiredNumber(sSK, "收款"),
                  requiredNumber(sZL, "找零"), sSKFS, sCusBH, sCusName, sBH, sJLJF},
                 "添加收款记录");
}

// The card pays `sZHYE` and earns `sJF` points, both applied to the values
// stored when the statement runs. A card account whose balance or points were
// never set counts them as 0 rather than losing the payment; the balance is
// rounded to the fen.
Rows eTavecDBCall::ZHJS(Text sCustomerNumber, Text sZHYE, Text sJF) {
    return write("UPDATE jf SET ZHYE = round(IFNULL(ZHYE, 0) - ?, 2), JF = IFNULL(JF, 0) + ? "
                 "WHERE CustomerNumber = ?",
                 {requiredNumber(sZHYE, "付款金额"), requiredNumber(sJF, "积分"), sCustomerNumber},
                 "帐户结算");
}

} // namespace tavik
