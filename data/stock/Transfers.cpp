/*
 * Stores and reads transfers between warehouses in two tables, zkd for the headers and zkdnr for
 * the lines. Each member is one statement with its bound values, so saving or deleting a whole
 * transfer takes several calls by the caller. Line numbers are checked while the values are put
 * together, before anything is written. Reads pass through a fill list that maps columns to record
 * members.
 */
#include "facade/FacadeFrame.h"
#include "stock/StockValues.h"

namespace tavik {

// A transfer is a header (zkd) and its lines (zkdnr), joined only by the
// transfer's number. The members move no stock: the audit window books one
// movement out of the out-warehouse and one into the in-warehouse per line.

namespace {
// The keys follow the column names as zkd spells them, such as ckc beside CKr. The list is static
// so that the returned reference stays valid.
const std::initializer_list<Fill<ZKDRecord>>& transferFills() {
    static const std::initializer_list<Fill<ZKDRecord>> fills = {
        {"zkdID", &ZKDRecord::ID},      {"BH", &ZKDRecord::BH},         {"ckc", &ZKDRecord::CKC},
        {"CKr", &ZKDRecord::CKR},       {"dateon", &ZKDRecord::DateOn}, {"Employee", &ZKDRecord::Employee},
        {"Descri", &ZKDRecord::Descri}, {"Status", &ZKDRecord::Status},
    };
    return fills;
}

// A line's number, remark and colour have no property to go to.
const std::initializer_list<Fill<ZKDNRRecord>>& transferLineFills() {
    static const std::initializer_list<Fill<ZKDNRRecord>> fills = {
        {"zkdnrID", &ZKDNRRecord::ID}, {"lxmc", &ZKDNRRecord::LXMC},       {"mc", &ZKDNRRecord::MC},
        {"fac", &ZKDNRRecord::FAC},    {"JXType", &ZKDNRRecord::JXType},   {"sl", &ZKDNRRecord::SL},
        {"jhj", &ZKDNRRecord::JHJ},    {"jsumfee", &ZKDNRRecord::JSumFee},
    };
    return fills;
}

// The seven values that adding and changing a line have in common, in the column order of both
// statements; the callers append the rest.
db::Params transferLine(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ, Text sJSumFee) {
    // A braced list is evaluated from left to right, so with several bad fields the quantity is
    // reported first, then the price, then the amount.
    return {sLXMC,
            sMC,
            sFAC,
            sJXType,
            stock::lineNumber(sSL, "转库数量"),
            stock::lineNumber(sJHJ, "计划单价"),
            stock::lineAmount(sJSumFee, "计划金额")};
}
} // namespace

// Status is left to the table's default; the audit statement later looks for its mark.
Rows eTavecDBCall::ZKD(Text sBH, Text sCKC, Text sCKR, Text sDateOn, Text sEmployee, Text sDescri) {
    return write("INSERT INTO zkd (BH, ckc, CKr, dateon, Employee, Descri) VALUES (?, ?, ?, ?, ?, ?)",
                 {sBH, sCKC, sCKR, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri}, "添加转库单");
}

// The transfer list, newest first.
constexpr std::string_view TransferList = "SELECT * FROM zkd ORDER BY dateon DESC, zkdID DESC";

Records<ZKDRecord> eTavecDBCall::ShowZKD() {
    return select<ZKDRecord>(TransferList, {}, transferFills(), "查询转库单");
}

bool eTavecDBCall::ShowZKDRows(Shown<ZKDRecord> shown, const RowSink& row) {
    return selectRows<ZKDRecord>(TransferList, {}, transferFills(), shown, row, "查询转库单");
}

Records<ZKDRecord> eTavecDBCall::ShowZKDByID(Id szkdID) {
    return select<ZKDRecord>("SELECT * FROM zkd WHERE zkdID = ?", {szkdID}, transferFills(), "查询转库单");
}

Records<ZKDRecord> eTavecDBCall::ShowZKDByBH(Text sBH) {
    return select<ZKDRecord>("SELECT * FROM zkd WHERE BH = ?", {sBH}, transferFills(), "查询转库单");
}

// The number is not among the changed columns: the lines are joined to the header by it and would
// be orphaned if it changed here alone.
Rows eTavecDBCall::ModifyZKD(Id szkdID, Text sCKC, Text sCKR, Text sDateOn, Text sEmployee, Text sDescri) {
    return write("UPDATE zkd SET ckc = ?, CKr = ?, dateon = ?, Employee = ?, Descri = ? WHERE zkdID = ?",
                 {sCKC, sCKR, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri, szkdID}, "修改转库单");
}

// Marks the header alone, found by its number; the lines carry no mark of their own in these
// statements.
Rows eTavecDBCall::SHENHEZKD(Text sBH) {
    return write(stock::markStatement("zkd"), stock::auditValues(sBH), "审核转库单");
}

Rows eTavecDBCall::SHENHEZKDCX(Text sBH) {
    return write(stock::markStatement("zkd"), stock::undoValues(sBH), "撤销转库单审核");
}

// Deletes the header alone. The lines are found by number, not by this ID, and go with
// DeleteZKDNRByBH, so the caller needs the number as well.
Rows eTavecDBCall::DeleteZKD(Id szkdID) {
    return write("DELETE FROM zkd WHERE zkdID = ?", {szkdID}, "删除转库单");
}

// Takes the transfer's number; the order by ID keeps the lines in the same sequence at each read.
Records<ZKDNRRecord> eTavecDBCall::ShowZKNR(Text sBH) {
    return select<ZKDNRRecord>("SELECT * FROM zkdnr WHERE bh = ? ORDER BY zkdnrID", {sBH},
                               transferLineFills(), "查询转库明细");
}

Rows eTavecDBCall::ModifyZKNR(Id sZKDNRID, Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ,
                              Text sJSumFee, Text sDescri, Text sColor, Text sBH) {
    auto values = transferLine(sLXMC, sMC, sFAC, sJXType, sSL, sJHJ, sJSumFee);
    // Remark, colour, number and ID follow the seven shared values, which makes the eleven that
    // the statement's placeholders take. The ID must stay last for the WHERE clause.
    values.insert(values.end(), {sDescri, sColor, sBH, sZKDNRID});
    return write("UPDATE zkdnr SET lxmc = ?, mc = ?, fac = ?, JXType = ?, sl = ?, jhj = ?, jsumfee = ?, "
                 "Descri = ?, color = ?, bh = ? WHERE zkdnrID = ?",
                 values, "修改转库明细");
}

Records<ZKDNRRecord> eTavecDBCall::ShowZKNRByID(Id sZKDNRID) {
    return select<ZKDNRRecord>("SELECT * FROM zkdnr WHERE zkdnrID = ?", {sZKDNRID}, transferLineFills(),
                               "查询转库明细");
}

// Removes one line by its own ID, where DeleteZKDNRByBH removes all lines with a transfer's
// number.
Rows eTavecDBCall::DeleteZKDNR(Id sZKDNRID) {
    return write("DELETE FROM zkdnr WHERE zkdnrID = ?", {sZKDNRID}, "删除转库明细");
}

Rows eTavecDBCall::DeleteZKDNRByBH(Text sBH) {
    return write("DELETE FROM zkdnr WHERE bh = ?", {sBH}, "删除转库明细");
}

// Takes no remark or colour, so a new line gets the table's defaults for both until ModifyZKNR
// sets them.
Rows eTavecDBCall::AddZKNR(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ, Text sJSumFee,
                           Text sBH) {
    auto values = transferLine(sLXMC, sMC, sFAC, sJXType, sSL, sJHJ, sJSumFee);
    // The eighth value, the number that ties the line to its header.
    values.emplace_back(sBH);
    return write(
        "INSERT INTO zkdnr (lxmc, mc, fac, JXType, sl, jhj, jsumfee, bh) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        values, "添加转库明细");
}

} // namespace tavik
