#include "facade/FacadeFrame.h"

namespace tavik {

// Private training: hours bought, hours used and appointments with a coach.
// Rows name the member by card number and the coach and handler by name. The
// library keeps no balance of hours: it stores and lists only.

namespace {

const std::initializer_list<Fill<SJGM>>& purchaseFills() {
    static const std::initializer_list<Fill<SJGM>> fills = {
        {"sjgmID", &SJGM::ID},   {"Employee", &SJGM::Employee},
        {"BH", &SJGM::BH},       {"DateOn", &SJGM::DateOn},
        {"DJ", &SJGM::DJ},       {"KH", &SJGM::KH},
        {"Price", &SJGM::Price}, {"SJ", &SJGM::SJ},
        {"SL", &SJGM::SL},       {"Descri", &SJGM::Descri},
        {"MC", &SJGM::MC},
    };
    return fills;
}

const std::initializer_list<Fill<SJXF>>& consumptionFills() {
    static const std::initializer_list<Fill<SJXF>> fills = {
        {"sjxfID", &SJXF::ID}, {"Employee", &SJXF::Employee},
        {"BH", &SJXF::BH},     {"DateOn", &SJXF::DateOn},
        {"KH", &SJXF::KH},     {"SJ", &SJXF::SJ},
        {"SL", &SJXF::SL},     {"Descri", &SJXF::Descri},
        {"MC", &SJXF::MC},
    };
    return fills;
}

const std::initializer_list<Fill<SJYY>>& appointmentFills() {
    static const std::initializer_list<Fill<SJYY>> fills = {
        {"sjyyID", &SJYY::ID},     {"BH", &SJYY::BH},   {"bh1", &SJYY::BH1},
        {"Descri", &SJYY::Descri}, {"lx", &SJYY::LX},   {"ls", &SJYY::LS},
        {"sj", &SJYY::SJ},         {"sj1", &SJYY::SJ1}, {"employee", &SJYY::Employee},
    };
    return fills;
}

} // namespace

// Purchases ---------------------------------------------------------------

// Unit price, amount and hours are numbers; the amount is stored as given
// (the window works it out), never recomputed here.
Rows eTavecDBCall::AddSJGM(Text sBH, Text sMC, Text sKH, Text sSJ, Text sDJ, Text sPrice, Text sSL,
                           Text sDateOn, Text sEmployee, Text sDescri) {
    return write("INSERT INTO sjgm (BH, MC, KH, SJ, DJ, Price, SL, DateOn, Employee, Descri) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {sBH, sMC, sKH, sSJ, requiredNumber(sDJ, "单价"), requiredNumber(sPrice, "金额"),
                  requiredNumber(sSL, "小时"), requiredDate(sDateOn, "购买时间"), sEmployee, sDescri},
                 "添加私教购买");
}

Rows eTavecDBCall::RemoveSJGM(Text sSJGMID) {
    return write("DELETE FROM sjgm WHERE sjgmID = ?", {integerValue(sSJGMID, "购买记录编号")},
                 "删除私教购买");
}

// The logs' lists grow by the day: their records and their rows are read by
// the same statements, which name the columns in the order the lists show them.
#define TAVIK_PURCHASE_LIST                                                                                  \
    "SELECT sjgmID, BH, DateOn, KH, MC, SJ, DJ, SL, Price, Employee, Descri FROM sjgm "
#define TAVIK_CONSUMPTION_LIST "SELECT sjxfID, BH, DateOn, KH, MC, SJ, SL, Employee, Descri FROM sjxf "

Records<SJGMRecord> eTavecDBCall::ShowSJGM() {
    return select<SJGM>(TAVIK_PURCHASE_LIST "ORDER BY sjgmID", {}, purchaseFills(), "查询私教购买");
}

Records<SJGMRecord> eTavecDBCall::ShowSJGMByBH(Text sKH) {
    return select<SJGM>(TAVIK_PURCHASE_LIST "WHERE KH = ? ORDER BY sjgmID", {sKH}, purchaseFills(),
                        "查询私教购买");
}

bool eTavecDBCall::ShowSJGMRows(const RowSink& row) {
    return eachRow(TAVIK_PURCHASE_LIST "ORDER BY sjgmID", {}, row, "查询私教购买");
}

bool eTavecDBCall::ShowSJGMByBHRows(Text sKH, const RowSink& row) {
    return eachRow(TAVIK_PURCHASE_LIST "WHERE KH = ? ORDER BY sjgmID", {sKH}, row, "查询私教购买");
}

// Consumptions ------------------------------------------------------------

Rows eTavecDBCall::AddSJXF(Text sBH, Text sMC, Text sKH, Text sSJ, Text sSL, Text sDateOn, Text sEmployee,
                           Text sDescri) {
    return write(
        "INSERT INTO sjxf (BH, MC, KH, SJ, SL, DateOn, Employee, Descri) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {sBH, sMC, sKH, sSJ, requiredNumber(sSL, "小时"), requiredDate(sDateOn, "消费时间"), sEmployee,
         sDescri},
        "添加私教消费");
}

Rows eTavecDBCall::RemoveSJXF(Text sSJXFID) {
    return write("DELETE FROM sjxf WHERE sjxfID = ?", {integerValue(sSJXFID, "消费记录编号")},
                 "删除私教消费");
}

Records<SJXFRecord> eTavecDBCall::ShowSJXF() {
    return select<SJXF>(TAVIK_CONSUMPTION_LIST "ORDER BY sjxfID", {}, consumptionFills(), "查询私教消费");
}

Records<SJXFRecord> eTavecDBCall::ShowSJXFByBH(Text sKH) {
    return select<SJXF>(TAVIK_CONSUMPTION_LIST "WHERE KH = ? ORDER BY sjxfID", {sKH}, consumptionFills(),
                        "查询私教消费");
}

bool eTavecDBCall::ShowSJXFRows(const RowSink& row) {
    return eachRow(TAVIK_CONSUMPTION_LIST "ORDER BY sjxfID", {}, row, "查询私教消费");
}

bool eTavecDBCall::ShowSJXFByBHRows(Text sKH, const RowSink& row) {
    return eachRow(TAVIK_CONSUMPTION_LIST "WHERE KH = ? ORDER BY sjxfID", {sKH}, row, "查询私教消费");
}

#undef TAVIK_PURCHASE_LIST
#undef TAVIK_CONSUMPTION_LIST

// Appointments: open while status is NULL, which nothing writes. Start and
// end are the text the window built (date, a blank, H:M).

Rows eTavecDBCall::AddSJYY(Text sSJ, Text sLX, Text sBH, Text sBH1, Text sSJ1, Text sLS, Text sDescri,
                           Text sEmployee) {
    return write(
        "INSERT INTO sjyy (sj, lx, BH, bh1, sj1, ls, Descri, employee) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {sSJ, sLX, sBH, sBH1, sSJ1, sLS, sDescri, sEmployee}, "添加私教预约");
}

Records<SJYYRecord> eTavecDBCall::SJYYSerachLS(Text sLS) {
    return select<SJYY>("SELECT * FROM sjyy WHERE status IS NULL AND ls = ? ORDER BY sjyyID", {sLS},
                        appointmentFills(), "查询私教预约");
}

Records<SJYYRecord> eTavecDBCall::SJYYSerach() {
    return select<SJYY>("SELECT * FROM sjyy WHERE status IS NULL ORDER BY sjyyID", {}, appointmentFills(),
                        "查询私教预约");
}

// The argument is the member's card number.
Records<SJYYRecord> eTavecDBCall::SJYYSerachBH(Text sLS) {
    return select<SJYY>("SELECT * FROM sjyy WHERE status IS NULL AND bh1 = ? ORDER BY sjyyID", {sLS},
                        appointmentFills(), "查询私教预约");
}

Rows eTavecDBCall::DeleteSJYY(Text sSJYYID) {
    return write("DELETE FROM sjyy WHERE sjyyID = ?", {integerValue(sSJYYID, "预约编号")}, "删除私教预约");
}

} // namespace tavik
