#include "core/Clock.h"
#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
// One mapping for every rental reader; a column a statement does not select
// leaves its property empty.
const std::initializer_list<Fill<CWGZY>>& rentalFills() {
    static const std::initializer_list<Fill<CWGZY>> fills = {
        {"CWGZYID", &CWGZY::ID},    {"Gh", &CWGZY::GH},         {"dateoff", &CWGZY::DateOff},
        {"dateon", &CWGZY::DateOn}, {"Descri", &CWGZY::Descri}, {"employee", &CWGZY::Employee},
        {"lb", &CWGZY::LB},         {"price", &CWGZY::Price},   {"yj", &CWGZY::YJ},
        {"zj", &CWGZY::ZJ},         {"Phone", &CWGZY::Phone},   {"bh", &CWGZY::BH},
        {"mc", &CWGZY::MC},
    };
    return fills;
}

// The rental alone: card number, member name and phone stay empty.
constexpr const char* RentalOnly = "SELECT CWGZYID, Gh, dateon, dateoff, lb, price, Descri, zj, yj, employee "
                                   "FROM cwgzy ";

// The rental with its member's phone (rentals of a card no member holds are
// left out).
constexpr const char* RentalWithPhone =
    "SELECT cus.Phone AS Phone, cwgzy.mc AS mc, cwgzy.bh AS bh, cwgzy.Gh AS Gh, cwgzy.CWGZYID AS CWGZYID, "
    "cwgzy.lb AS lb, cwgzy.dateon AS dateon, cwgzy.dateoff AS dateoff, cwgzy.zj AS zj, cwgzy.yj AS yj, "
    "cwgzy.price AS price, cwgzy.employee AS employee, cwgzy.Descri AS Descri "
    "FROM cwgzy JOIN cus ON cus.CustomerNumber = cwgzy.bh ";
} // namespace

// A rental ends on or after the day it starts; sCWID is the locker row rented
// (the number alone may stand in several outlets).
Rows eTavecDBCall::AddCWGZY(Text sBH, Text sMC, Text sCH, Text sDateOn, Text sDateOff, Text sLB, Text sPrice,
                            Text sDescri, Text sZJ, Text sYJ, Text sEmployee, Id sCWID) {
    const db::Value dateOn = requiredDate(sDateOn, "开始日期");
    const db::Value dateOff = requiredDate(sDateOff, "结束日期");
    if (std::get<std::string>(dateOff).substr(0, 10) < std::get<std::string>(dateOn).substr(0, 10))
        throw db::DbError("储物柜租用", db::LibraryError::BadDate, "结束日期不能早于开始日期");
    return write("INSERT INTO cwgzy (bh, mc, Gh, CWID, dateon, dateoff, lb, price, Descri, zj, yj, employee) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {sBH, sMC, sCH, sCWID, dateOn, dateOff, sLB, numberValue(sPrice, "金额"), sDescri,
                  numberValue(sZJ, "租金"), numberValue(sYJ, "押金"), sEmployee},
                 "储物柜租用");
}

Records<CWGZYRecord> eTavecDBCall::ShowCWZYBH(Text sBH) {
    return select<CWGZY>(std::string(RentalOnly) + "WHERE bh = ? ORDER BY CWGZYID", {sBH}, rentalFills(),
                         "查询储物柜租用");
}

// Every outlet's rental of that number; each record carries its own ID, which
// DeleteCWGZY and ModifyCW3 take.
Records<CWGZYRecord> eTavecDBCall::ShowCWZYGH(Text sGH) {
    return select<CWGZY>(std::string(RentalOnly) + "WHERE Gh = ? ORDER BY CWGZYID", {sGH}, rentalFills(),
                         "查询储物柜租用");
}

// Removes the one rental returned, never an equal-numbered locker's rental of
// another outlet.
Rows eTavecDBCall::DeleteCWGZY(Text sGH, Id sCWGZYID) {
    return write("DELETE FROM cwgzy WHERE CWGZYID = ? AND Gh = ?", {sCWGZYID, sGH}, "储物柜退还");
}

// Rentals that end today or later and less than sTS days (with the fraction
// of the day) from now: today's stay listed all day. Day counts use the
// library's clock, not SQLite's.
namespace {
const std::string RentalsEnding = std::string(RentalWithPhone) +
                                  "WHERE cwgzy.dateoff IS NOT NULL AND date(cwgzy.dateoff) >= date(?1) "
                                  "AND julianday(cwgzy.dateoff) - julianday(?1) < ?2 "
                                  "ORDER BY cwgzy.dateoff, cwgzy.CWGZYID";
const std::string EveryRental = std::string(RentalWithPhone) + "ORDER BY cwgzy.CWGZYID";
db::Params endingWithin(Id days) {
    return {Clock::now().stored(), days};
}
} // namespace

Records<CWGZYRecord> eTavecDBCall::ShowCWZYTX(Id sTS) {
    return select<CWGZY>(RentalsEnding, endingWithin(sTS), rentalFills(), "查询储物柜到期");
}

bool eTavecDBCall::ShowCWZYTXRows(Id sTS, Shown<CWGZYRecord> shown, const RowSink& row) {
    return selectRows<CWGZY>(RentalsEnding, endingWithin(sTS), rentalFills(), shown, row, "查询储物柜到期");
}

Records<CWGZYRecord> eTavecDBCall::ShowCWZYMX() {
    return select<CWGZY>(EveryRental, {}, rentalFills(), "查询储物柜租用明细");
}

bool eTavecDBCall::ShowCWZYMXRows(Shown<CWGZYRecord> shown, const RowSink& row) {
    return selectRows<CWGZY>(EveryRental, {}, rentalFills(), shown, row, "查询储物柜租用明细");
}

} // namespace tavik
