// Retail returns: one header in lsthd carrying the number of the retail order
// the goods come back from; its lines are that order's lines marked returned.
// A stock receipt is made from an audited return and completes it.

#include "facade/FacadeFrame.h"
#include "goods/Documents.h"

namespace tavik {

// clang-format off
#define TAVIK_RETAIL_RETURN_COLUMNS \
    {"lsthdID", &LSTHD::ID}, {"MC", &LSTHD::MC}, {"BH", &LSTHD::BH}, {"CK", &LSTHD::CK}, \
    {"DateOn", &LSTHD::DateOn}, {"Descri", &LSTHD::Descri}, {"Employee", &LSTHD::Employee}, \
    {"Status", &LSTHD::Status}, {"Address", &LSTHD::Address}, {"FPBH", &LSTHD::FPBH}, \
    {"Phone", &LSTHD::Phone}, {"SKFS", &LSTHD::SKFS}, {"thsj", &LSTHD::THSJ}
// clang-format on

Rows eTavecDBCall::AddLSTHD(Text sBH, Text sMC, Text sCK, Text sDateOn, Text sEmployee, Text sDescri,
                            Text sSKFS, Text sFPBH, Text sPhone, Text sAddress, Text sTHSJ) {
    return write("INSERT INTO lsthd (BH, MC, CK, DateOn, Employee, Descri, SKFS, FPBH, Phone, Address, thsj) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {sBH, sMC, sCK, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri, sSKFS, sFPBH, sPhone,
                  sAddress, dateValue(sTHSJ, "退货时间")},
                 "添加零售退货单");
}

constexpr std::string_view RetailReturnList = "FROM lsthd ORDER BY DateOn, lsthdID";

Records<LSTHDRecord> eTavecDBCall::ShowLSTHD() {
    return select<LSTHD>("SELECT * " + std::string(RetailReturnList), {}, {TAVIK_RETAIL_RETURN_COLUMNS},
                         "查询零售退货单");
}

bool eTavecDBCall::ShowLSTHDRows(Shown<LSTHDRecord> shown, const RowSink& row) {
    return selectShown<LSTHD>(RetailReturnList, {}, {TAVIK_RETAIL_RETURN_COLUMNS}, shown, row,
                              "查询零售退货单");
}

Records<LSTHDRecord> eTavecDBCall::ShowLSTHDByWN(Text sStr, const db::Params& sParams) {
    return selectQuery<LSTHD>(sStr, sParams, {"lsthd"}, {TAVIK_RETAIL_RETURN_COLUMNS}, "查询零售退货单");
}

bool eTavecDBCall::ShowLSTHDByWNRows(Text sStr, const db::Params& sParams, Shown<LSTHDRecord> shown,
                                     const RowSink& row) {
    return selectQueryRows<LSTHD>(sStr, sParams, {"lsthd"}, {TAVIK_RETAIL_RETURN_COLUMNS}, shown, row,
                                  "查询零售退货单");
}

Records<LSTHDRecord> eTavecDBCall::ShowLSTHDByID(Id sLSTHDID) {
    return select<LSTHD>("SELECT * FROM lsthd WHERE lsthdID = ?", {sLSTHDID}, {TAVIK_RETAIL_RETURN_COLUMNS},
                         "查询零售退货单");
}

// The audited returns a stock receipt can be made from, oldest first; the
// receipt lookups read only the document columns.
Records<LSTHDRecord> eTavecDBCall::ShowLSTH2() {
    return select<LSTHD>("SELECT lsthdID, MC, BH, CK, DateOn, Descri, Employee, Status FROM lsthd "
                         "WHERE Status = ? ORDER BY DateOn, lsthdID",
                         {goods::Audited}, {TAVIK_RETAIL_RETURN_COLUMNS}, "查询零售退货单");
}

// Deletes the header only: the order's lines keep their return mark.
Rows eTavecDBCall::DeleteLSTHD(Id sLSTHDID) {
    return write("DELETE FROM lsthd WHERE lsthdID = ?", {sLSTHDID}, "删除零售退货单");
}

// Status moves: the audit (SHENHELSTHD) and its undo, the completion by a
// receipt's audit (WCLSTHD) and the reopening by that audit's undo (CXLSTHD).
TAVIK_GOODS_STATUS_MEMBERS(goods::RetailReturns, SHENHELSTHD, SHENHELSTHDCX, WCLSTHD, CXLSTHD)

#undef TAVIK_RETAIL_RETURN_COLUMNS

} // namespace tavik
