#include "facade/FacadeFrame.h"

namespace tavik {

Rows eTavecDBCall::AddSKJL(Text sEmployee, Text sDateOn, Text sSK, Text sZL, Text sSKFS, Text sCusBH,
                           Text sCusName, Text sBH, Text sJLJF) {
    return writeRows("INSERT INTO skjl (Employee, DateOn, sk, zl, SKFS, CusBH, CusName, BH, JLJF) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {sEmployee, requiredDate(sDateOn, "收款日期"), requiredNumber(sSK, "收款"),
                      requiredNumber(sZL, "找零"), sSKFS, sCusBH, sCusName, sBH, sJLJF},
                     1, "添加收款记录");
}

// The card pays `sZHYE` and earns `sJF` points, in one statement. The
// balance moves by the one rule of amounts (moveBalance): a balance that is
// no amount is refused, and a payment of 0 (in cash) leaves it as it is. The
// points are added to what is stored when the statement runs, points never
// set counting as 0.
Rows eTavecDBCall::ZHJS(Text sCustomerNumber, Text sZHYE, Text sJF) {
    const std::int64_t fen = requiredFen(sZHYE, "付款金额");
    const db::Value points = requiredNumber(sJF, "积分");
    constexpr std::string_view earned = "JF = IFNULL(JF, 0) + ?";
    if (fen == 0)
        return write("UPDATE jf SET " + std::string(earned) + " WHERE CustomerNumber = ?",
                     {points, sCustomerNumber}, "帐户结算");
    return moveBalance(cardBalance(sCustomerNumber, "没有结算"), -fen, "帐户结算", earned, {points});
}

} // namespace tavik
