#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
// The complaint list: the complaint's ID, card number and the staff member
// complained about, with the member's name, category, phone, contact and
// outlet.
const std::initializer_list<Fill<TS>>& complaintListFills() {
    static const std::initializer_list<Fill<TS>> fills = {
        {"TSID", &TS::ID},
        {"TSYG", &TS::TSYG},
        {"CustomerNumber", &TS::CustomerNumber},
        {"CustomerName", &TS::CustomerName},
        {"CType", &TS::CType},
        {"Phone", &TS::Phone},
        {"LXR", &TS::LXR},
        {"ssfb", &TS::SSFB},
    };
    return fills;
}
} // namespace

Rows eTavecDBCall::AddTS(Text sCustomerNumber, Text sTSNR, Text sSLSJ, Text sEmployee, Text sCLJG, Text sKHYJ,
                         Text sDescri, Text sTSYG, Text sTSSJ, Text sSPYJ) {
    return write(
        "INSERT INTO ts (CustomerNumber, TSNR, SLSJ, Employee, CLJG, KHYJ, Descri, TSYG, TSSJ, SPYJ) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sCustomerNumber, sTSNR, dateValue(sSLSJ, "受理时间"), sEmployee, sCLJG, sKHYJ, sDescri, sTSYG,
         dateValue(sTSSJ, "投诉时间"), sSPYJ},
        "添加投诉");
}

Records<TSRecord> eTavecDBCall::ShowTSByID(Id sTSID) {
    return select<TS>("SELECT * FROM ts WHERE TSID = ?", {sTSID},
                      {{"TSID", &TS::ID},
                       {"CustomerNumber", &TS::CustomerNumber},
                       {"SPYJ", &TS::SPYJ},
                       {"TSSJ", &TS::TSSJ},
                       {"TSYG", &TS::TSYG},
                       {"Employee", &TS::Employee},
                       {"Descri", &TS::Descri},
                       {"TSNR", &TS::TSNR},
                       {"CLJG", &TS::CLJG},
                       {"KHYJ", &TS::KHYJ},
                       {"SLSJ", &TS::SLSJ}},
                      "查询投诉");
}

// The search window's SELECT over ts and cus, with `?` markers and their
// values; the columns it returns fill the list record.
Records<TSRecord> eTavecDBCall::ShowTSByWN(Text sStr, const db::Params& sParams) {
    return selectQuery<TS>(sStr, sParams, {"ts", "cus"}, complaintListFills(), "查询投诉");
}

// The card number stays the one the complaint was recorded under.
Rows eTavecDBCall::ModifyTS(Id sTSID, Text sTSNR, Text sSLSJ, Text sEmployee, Text sCLJG, Text sKHYJ,
                            Text sDescri, Text sTSYG, Text sTSSJ, Text sSPYJ) {
    return write("UPDATE ts SET TSNR = ?, SLSJ = ?, Employee = ?, CLJG = ?, KHYJ = ?, Descri = ?, TSYG = ?, "
                 "TSSJ = ?, SPYJ = ? WHERE TSID = ?",
                 {sTSNR, dateValue(sSLSJ, "受理时间"), sEmployee, sCLJG, sKHYJ, sDescri, sTSYG,
                  dateValue(sTSSJ, "投诉时间"), sSPYJ, sTSID},
                 "修改投诉");
}

Rows eTavecDBCall::DeleteTs(Id sTSID) {
    return write("DELETE FROM ts WHERE TSID = ?", {sTSID}, "删除投诉");
}

// Every complaint, with its member when one holds the card: a complaint under
// a card no member holds (a replaced card) stays listed with the member's
// columns empty. The member's key rides along unshown: a server reads a
// value an older file held (a name holding a NUL) by its row's key.
constexpr std::string_view ComplaintList =
    "SELECT ts.TSID AS TSID, cus.cusID AS cusID, cus.LXR AS LXR, ts.CustomerNumber AS CustomerNumber, "
    "cus.CustomerName AS CustomerName, cus.CType AS CType, cus.Phone AS Phone, cus.SSFB AS ssfb, "
    "ts.TSYG AS TSYG FROM ts LEFT JOIN cus ON cus.CustomerNumber = ts.CustomerNumber "
    "ORDER BY ts.TSID, cus.cusID";

Records<TSRecord> eTavecDBCall::ShowCustomersByTS() {
    return select<TS>(ComplaintList, {}, complaintListFills(), "查询投诉");
}

bool eTavecDBCall::ShowCustomersByTSRows(Shown<TSRecord> shown, const RowSink& row) {
    return selectRows<TS>(ComplaintList, {}, complaintListFills(), shown, row, "查询投诉");
}

} // namespace tavik
