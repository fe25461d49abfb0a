// Retail orders: headers in lsdd, lines in lsnr, tied by the order number. No
// window enters them; a stock issue of the kind "零售出库" is made from an
// audited order, and a retail return marks the order's lines it takes back.

#include "facade/FacadeFrame.h"
#include "goods/Documents.h"

namespace tavik {

using goods::amountValue;

// clang-format off
#define TAVIK_RETAIL_ORDER_COLUMNS \
    {"lsddID", &LSDD::ID}, {"MC", &LSDD::MC}, {"BH", &LSDD::BH}, {"CK", &LSDD::CK}, \
    {"DateOn", &LSDD::DateOn}, {"Descri", &LSDD::Descri}, {"Employee", &LSDD::Employee}, \
    {"Status", &LSDD::Status}, {"Address", &LSDD::Address}, {"FPBH", &LSDD::FPBH}, \
    {"Phone", &LSDD::Phone}, {"SKFS", &LSDD::SKFS}
// clang-format on

// clang-format off
#define TAVIK_RETAIL_LINE_COLUMNS \
    {"lsNRID", &LSNR::ID}, {"Descri", &LSNR::Descri}, {"jhdj", &LSNR::JHDJ}, {"jhsl", &LSNR::JHSL}, \
    {"jhsumfee", &LSNR::JHSumFee}, {"lx", &LSNR::LX}, {"mc", &LSNR::MC}, {"pp", &LSNR::PP}, \
    {"xl", &LSNR::XL}
// clang-format on

namespace {

// The orders' readers read the whole header. The list of every order grows
// with the sales, so they name its columns rather than select *.
std::string selectOrders(std::string_view rest) {
    static const std::initializer_list<Fill<LSDD>> fills = {TAVIK_RETAIL_ORDER_COLUMNS};
    static const std::string columns = "SELECT " + frame::columnList(fills) + " FROM lsdd ";
    return columns + std::string(rest);
}

} // namespace

// Headers ---------------------------------------------------------------------

Rows eTavecDBCall::AddLSD(Text sBH, Text sMC, Text sCK, Text sDateOn, Text sEmployee, Text sDescri,
                          Text sSKFS, Text sFPBH, Text sPhone, Text sAddress) {
    return writeOwnNumber(
        "INSERT INTO lsdd (BH, MC, CK, DateOn, Employee, Descri, SKFS, FPBH, Phone, Address) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sBH, sMC, sCK, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri, sSKFS, sFPBH, sPhone,
         sAddress},
        "添加零售单", sBH);
}

Rows eTavecDBCall::ModifyLSD(Id sLSDDID, Text sBH, Text sMC, Text sCK, Text sDateOn, Text sEmployee,
                             Text sDescri, Text sSKFS, Text sFPBH, Text sPhone, Text sAddress) {
    return writeOwnNumber("UPDATE lsdd SET BH = ?, MC = ?, CK = ?, DateOn = ?, Employee = ?, Descri = ?, "
                          "SKFS = ?, FPBH = ?, Phone = ?, Address = ? WHERE lsddID = ?",
                          {sBH, sMC, sCK, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri, sSKFS, sFPBH,
                           sPhone, sAddress, sLSDDID},
                          "修改零售单", sBH);
}

Rows eTavecDBCall::DeleteLSD(Id sLSDDID) {
    return write("DELETE FROM lsdd WHERE lsddID = ?", {sLSDDID}, "删除零售单");
}

// Status moves: the audit (SHENHELSD) and its undo, the completion by an
// issue's audit (WCLSDD) and the reopening by that audit's undo (CXLSDD).
TAVIK_GOODS_STATUS_MEMBERS(goods::RetailOrders, SHENHELSD, SHENHELSDCX, WCLSDD, CXLSDD)

Records<LSDDRecord> eTavecDBCall::ShowLSDByID(Id sLSDDID) {
    return select<LSDD>(selectOrders("WHERE lsddID = ?"), {sLSDDID}, {TAVIK_RETAIL_ORDER_COLUMNS},
                        "查询零售单");
}

// In the order they were entered, so the last record is the customer's
// newest order (the return window keeps the last one).
Records<LSDDRecord> eTavecDBCall::ShowLSDByMC(Text sMC) {
    return select<LSDD>(selectOrders("WHERE MC = ? ORDER BY lsddID"), {sMC}, {TAVIK_RETAIL_ORDER_COLUMNS},
                        "查询零售单");
}

// The retail-order list, oldest first.
Records<LSDDRecord> eTavecDBCall::ShowLSD() {
    return select<LSDD>(selectOrders("ORDER BY DateOn, lsddID"), {}, {TAVIK_RETAIL_ORDER_COLUMNS},
                        "查询零售单");
}

bool eTavecDBCall::ShowLSDRows(Shown<LSDDRecord> shown, const RowSink& row) {
    return selectRows<LSDD>(selectOrders("ORDER BY DateOn, lsddID"), {}, {TAVIK_RETAIL_ORDER_COLUMNS}, shown,
                            row, "查询零售单");
}

// The audited orders a stock issue can be made from, oldest first.
Records<LSDDRecord> eTavecDBCall::ShowLSD1() {
    return select<LSDD>(selectOrders("WHERE Status = ? ORDER BY DateOn, lsddID"), {goods::Audited},
                        {TAVIK_RETAIL_ORDER_COLUMNS}, "查询零售单");
}

Records<LSDDRecord> eTavecDBCall::ShowLSDByWN(Text sStr, const db::Params& sParams) {
    return selectQuery<LSDD>(sStr, sParams, {"lsdd"}, {TAVIK_RETAIL_ORDER_COLUMNS}, "查询零售单");
}

// A stock issue takes the shipping warehouse of the order it is made from.
Records<LSDDRecord> eTavecDBCall::ShowCKByBH2(Text sBH) {
    return select<LSDD>("SELECT lsddID, MC, BH, CK FROM lsdd WHERE BH = ? ORDER BY lsddID", {sBH},
                        {TAVIK_RETAIL_ORDER_COLUMNS}, "查询零售单");
}

// Lines -----------------------------------------------------------------------

Rows eTavecDBCall::AddLSNR(Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sJHDJ, Text sJHSumFee,
                           Text sDescri, Text sBH, Text sIMEI) {
    return write("INSERT INTO lsnr (lx, mc, pp, xl, jhsl, jhdj, jhsumfee, Descri, bh, imei) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {sLX, sMC, sPP, sXL, amountValue(sJHSL, "数量"), amountValue(sJHDJ, "单价"),
                  amountValue(sJHSumFee, "金额"), sDescri, sBH, sIMEI},
                 "添加零售单明细");
}

Rows eTavecDBCall::DeleteLSNR(Id sLSNRID) {
    return write("DELETE FROM lsnr WHERE lsNRID = ?", {sLSNRID}, "删除零售单明细");
}

Rows eTavecDBCall::DeleteLSNRByBH(Text sBH) {
    return write("DELETE FROM lsnr WHERE bh = ?", {sBH}, "删除零售单明细");
}

Records<LSNRRecord> eTavecDBCall::ShowLSNR(Text sBH) {
    return select<LSNR>("SELECT * FROM lsnr WHERE bh = ? ORDER BY lsNRID", {sBH}, {TAVIK_RETAIL_LINE_COLUMNS},
                        "查询零售单明细");
}

// The lines of an order that can still be returned.
Records<LSNRRecord> eTavecDBCall::ShowTHNR1(Text sBH) {
    return select<LSNR>("SELECT * FROM lsnr WHERE th IS NULL AND bh = ? ORDER BY lsNRID", {sBH},
                        {TAVIK_RETAIL_LINE_COLUMNS}, "查询零售单明细");
}

// A returned line is marked "th" while it waits for a stock receipt to take
// it back into stock; "th:" and the receipt's ID while that receipt holds it
// (its audit took it in); "th-" and the ID once that audit is undone: it
// waits for that receipt's next audit, until the receipt is changed or
// deleted and gives it back ("th"). The returns of one order share its
// number, so the line, not the return, records which receipt took it in.
namespace {
std::string heldBy(Id receipt) {
    return "th:" + std::to_string(receipt);
}
std::string releasedBy(Id receipt) {
    return "th-" + std::to_string(receipt);
}
} // namespace

// The lines of an order that have been returned: the lines of its returns.
Records<LSNRRecord> eTavecDBCall::ShowTHNR2(Text sBH) {
    return select<LSNR>("SELECT * FROM lsnr WHERE th LIKE 'th%' AND bh = ? ORDER BY lsNRID", {sBH},
                        {TAVIK_RETAIL_LINE_COLUMNS}, "查询零售单明细");
}

Records<LSNRRecord> eTavecDBCall::ShowTHNRToReceive(Text sBH, Id sRKDID) {
    return select<LSNR>("SELECT * FROM lsnr WHERE th IN ('th', ?) AND bh = ? ORDER BY lsNRID",
                        {releasedBy(sRKDID), sBH}, {TAVIK_RETAIL_LINE_COLUMNS}, "查询零售单明细");
}

Records<LSNRRecord> eTavecDBCall::ShowTHNRReceived(Text sBH, Id sRKDID) {
    return select<LSNR>("SELECT * FROM lsnr WHERE th = ? AND bh = ? ORDER BY lsNRID", {heldBy(sRKDID), sBH},
                        {TAVIK_RETAIL_LINE_COLUMNS}, "查询零售单明细");
}

Rows eTavecDBCall::ReceiveTHNR(Text sBH, Id sRKDID) {
    return write("UPDATE lsnr SET th = ? WHERE th = 'th' AND bh = ?", {heldBy(sRKDID), sBH}, "零售退货入库");
}

Rows eTavecDBCall::ReclaimTHNR(Text sBH, Id sRKDID) {
    return write("UPDATE lsnr SET th = ? WHERE th = ? AND bh = ?", {heldBy(sRKDID), releasedBy(sRKDID), sBH},
                 "零售退货入库");
}

Rows eTavecDBCall::UnreceiveTHNR(Text sBH, Id sRKDID) {
    return write("UPDATE lsnr SET th = ? WHERE th = ? AND bh = ?", {releasedBy(sRKDID), heldBy(sRKDID), sBH},
                 "撤销零售退货入库");
}

Rows eTavecDBCall::ReleaseTHNR(Text sBH, Id sRKDID) {
    return write("UPDATE lsnr SET th = 'th' WHERE th = ? AND bh = ?", {releasedBy(sRKDID), sBH},
                 "零售退货待入库");
}

// Marks lines returned, a batch of line IDs to a statement. A line is
// returned once: marking it again changes nothing, and no member clears the
// mark.
Rows eTavecDBCall::LSTHLines(const std::vector<Id>& lines) {
    constexpr std::size_t LinesPerStatement = 500; // one value each, far below either engine's limit
    Rows marked = 0;
    frame::inBatches(lines.size(), LinesPerStatement, [&](std::size_t first, std::size_t end) {
        marked += write("UPDATE lsnr SET th = 'th' WHERE lsNRID IN (" + frame::markerList(end - first) +
                            ") AND th IS NULL",
                        db::Params(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                   lines.begin() + static_cast<std::ptrdiff_t>(end)),
                        "零售退货");
    });
    return marked;
}

Rows eTavecDBCall::LSTH(Id sLSNRID) {
    return LSTHLines({sLSNRID});
}

#undef TAVIK_RETAIL_ORDER_COLUMNS
#undef TAVIK_RETAIL_LINE_COLUMNS

} // namespace tavik
