#include "facade/FacadeFrame.h"
#include "stock/StockValues.h"

namespace tavik {

// Rows are only ever appended (audits, undos, checkout), rewritten for a
// product's attributes (ModifyDQKC2), or deleted for one checkout receipt.
// A new row carries the product's retail price from its newest row, as it
// carries the code and the other prices its caller copied.

namespace {
constexpr std::string_view appendMovement =
    "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, bj, LSJ) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
    "(SELECT LSJ FROM dqkc WHERE lxmc = ?1 AND MC = ?2 AND fac = ?3 AND jxtype = ?4 "
    "ORDER BY dqKCID DESC LIMIT 1))";

db::Params movement(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ, Text sJSumFee,
                    Text sCK, Text sBH, Text sDJJ, Text sGJJ, Text sXSJG, db::Value bj) {
    return {sLXMC,
            sMC,
            sFAC,
            sJXType,
            stock::signedNumber(sSL, "数量"),
            stock::signedNumber(sJHJ, "单价"),
            stock::signedAmount(sJSumFee, "金额"),
            sCK,
            sBH,
            stock::optionalPrice(sDJJ, "低警戒线"),
            stock::optionalPrice(sGJJ, "高警戒线"),
            stock::optionalPrice(sXSJG, "销售单价"),
            std::move(bj)};
}

// A change of quantity alone, booked as one movement of the product in the
// warehouse of its newest row (nothing when the product has no row).
constexpr std::string_view appendQuantity =
    "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, LSJ) "
    "SELECT lxmc, MC, fac, jxtype, ?, NULL, 0, ck, bh, djj, gjj, xsjg, LSJ FROM dqkc "
    "WHERE lxmc = ? AND MC = ? AND fac = ? AND jxtype = ? ORDER BY dqKCID DESC LIMIT 1";

// Exactly one record: the product's newest row, or an empty record when it
// has none (the audits read an empty MC as "no row yet").
Records<DQKCRecord> oneRecord(Records<DQKCRecord> found) {
    if (found && found->empty())
        found->emplace_back();
    return found;
}
} // namespace

Rows eTavecDBCall::DeleteDQKCByBH(Text sBJ) {
    return write("DELETE FROM dqkc WHERE bj = ?", {sBJ}, "删除出库记录");
}

Rows eTavecDBCall::ModifyDQKC(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL) {
    const double quantity = std::get<double>(stock::lineNumber(sSL, "数量"));
    return write(appendQuantity, {quantity, sLXMC, sMC, sFAC, sJXType}, "增加库存");
}

Rows eTavecDBCall::ModifyDQKC1(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL) {
    const double quantity = std::get<double>(stock::lineNumber(sSL, "数量"));
    return write(appendQuantity, {quantity == 0 ? 0.0 : -quantity, sLXMC, sMC, sFAC, sJXType}, "减少库存");
}

Rows eTavecDBCall::AddDQKC(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ, Text sJSumFee,
                           Text sCK, Text sBH, Text sDJJ, Text sGJJ, Text sXSJG) {
    return write(
        appendMovement,
        movement(sLXMC, sMC, sFAC, sJXType, sSL, sJHJ, sJSumFee, sCK, sBH, sDJJ, sGJJ, sXSJG, db::null()),
        "记录库存");
}

Rows eTavecDBCall::AddDQKC1(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ, Text sJSumFee,
                            Text sCK, Text sBH, Text sDJJ, Text sGJJ, Text sXSJG, Text sBJ) {
    return write(appendMovement,
                 movement(sLXMC, sMC, sFAC, sJXType, sSL, sJHJ, sJSumFee, sCK, sBH, sDJJ, sGJJ, sXSJG, sBJ),
                 "销售出库");
}

Rows eTavecDBCall::ModifyDQKC2(Text sLXMC, Text sMC, Text sFAC, Text sJXType, double SLSJ, Text sDJJ,
                               Text sGJJ, Text sBH, Text sXSJG) {
    if (!(SLSJ >= 0)) // also refuses NaN
        throw db::DbError("检查输入", db::LibraryError::BadNumber,
                          "零售价不正确: \"" + formatNumber(SLSJ) + "\"");
    checkNumberRange(SLSJ, "零售价");
    return write("UPDATE dqkc SET LSJ = ?, djj = ?, gjj = ?, bh = ?, xsjg = ? "
                 "WHERE lxmc = ? AND MC = ? AND fac = ? AND jxtype = ?",
                 {SLSJ, stock::optionalPrice(sDJJ, "低警戒线"), stock::optionalPrice(sGJJ, "高警戒线"), sBH,
                  stock::lineNumber(sXSJG, "销售单价"), sLXMC, sMC, sFAC, sJXType},
                 "修改库存产品");
}

Records<DQKCRecord> eTavecDBCall::ShowDQKCStatus(Text sLXMC, Text sMC, Text sFAC, Text sJXType) {
    return oneRecord(select<DQKCRecord>("SELECT MC, bh, djj, gjj, xsjg FROM dqkc "
                                        "WHERE lxmc = ? AND MC = ? AND fac = ? AND jxtype = ? "
                                        "ORDER BY dqKCID DESC LIMIT 1",
                                        {sLXMC, sMC, sFAC, sJXType},
                                        {{"MC", &DQKCRecord::MC},
                                         {"bh", &DQKCRecord::BH},
                                         {"djj", &DQKCRecord::DJJ},
                                         {"gjj", &DQKCRecord::GJJ},
                                         {"xsjg", &DQKCRecord::XSJG}},
                                        "查询库存产品"));
}

Records<DQKCRecord> eTavecDBCall::ShowDQKCStatus1(Text sBH) {
    return oneRecord(
        select<DQKCRecord>("SELECT lxmc, MC, fac, jxtype, bh, djj, gjj, xsjg FROM dqkc WHERE bh = ? "
                           "ORDER BY dqKCID DESC LIMIT 1",
                           {sBH},
                           {{"lxmc", &DQKCRecord::LXMC},
                            {"MC", &DQKCRecord::MC},
                            {"fac", &DQKCRecord::FAC},
                            {"jxtype", &DQKCRecord::JXType},
                            {"bh", &DQKCRecord::BH},
                            {"djj", &DQKCRecord::DJJ},
                            {"gjj", &DQKCRecord::GJJ},
                            {"xsjg", &DQKCRecord::XSJG}},
                           "查询库存产品"));
}

} // namespace tavik
