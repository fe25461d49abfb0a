/*
 * Stores the club's activities in table hyhd and the sign-ups for them in table bm, and reads both
 * back as records or row by row. A sign-up is tied to its activity by the number BH, not by the
 * activity's row ID. Reads pair result columns with record properties and go through select or
 * selectShown; changes go through write. Dates and prices are converted while the parameter list
 * is built, so a refused one throws before write is entered, even on an object that is not
 * connected.
 */
#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
const std::initializer_list<Fill<HYHD>>& activityFills() {
    // Must stay static: an initializer_list only refers to its array, and a static one keeps that
    // array alive, so the returned reference remains valid. The three activity readers share these
    // pairs, and HYHDID lands in ID, the key that ModifyHYHD and RemoveHYHD take.
    static const std::initializer_list<Fill<HYHD>> fills = {
        {"HYHDID", &HYHD::ID},       {"BH", &HYHD::BH},
        {"MC", &HYHD::MC},           {"XXMS", &HYHD::XXMS},
        {"DateOff", &HYHD::DateOff}, {"DateOn", &HYHD::DateOn},
        {"Price", &HYHD::Price},     {"Employee", &HYHD::Employee},
        {"Descri", &HYHD::Descri},   {"JHSJ", &HYHD::JHSJ},
        {"Status", &HYHD::Status},
    };
    return fills;
}
} // namespace

// Everything after the SELECT list, shared so that ShowHYHD and ShowHYHDRows give the same rows in
// the same order.
constexpr std::string_view ActivityList = "FROM hyhd ORDER BY HYHDID";

Records<HYHDRecord> eTavecDBCall::ShowHYHD() {
    return select<HYHD>("SELECT * " + std::string(ActivityList), {}, activityFills(), "查询会员活动");
}

bool eTavecDBCall::ShowHYHDRows(Shown<HYHDRecord> shown, const RowSink& row) {
    // Fetches only what the list shows: for `shown` naming MC and Price, the columns read are
    // HYHDID, MC and Price, in that order.
    return selectShown<HYHD>(ActivityList, {}, activityFills(), shown, row, "查询会员活动");
}

Records<HYHDRecord> eTavecDBCall::ShowHYHDByID(Id sHYHDID) {
    return select<HYHD>("SELECT * FROM hyhd WHERE HYHDID = ?", {sHYHDID}, activityFills(), "查询会员活动");
}

Rows eTavecDBCall::ModifyHYHD(Id sHYHDID, Text sMC, Text sDateOn, Text sDateOff, Text sEmployee, Text sPrice,
                              Text sJHSJ, Text sStatus, Text sXXMS, Text sDescri, Text sBH) {
    // The values follow the order of the markers, not of the parameters, with the ID last for the
    // WHERE. Nearly all parameters are Text, so the compiler won't notice two that are swapped.
    // Only hyhd is written: sign-ups in bm keep the BH they were stored with.
    return write(
        "UPDATE hyhd SET MC = ?, DateOn = ?, DateOff = ?, Employee = ?, Price = ?, JHSJ = ?, Status = ?, "
        "XXMS = ?, Descri = ?, BH = ? WHERE HYHDID = ?",
        {sMC, dateValue(sDateOn, "开始时间"), dateValue(sDateOff, "结束时间"), sEmployee,
         requiredNumber(sPrice, "费用"), dateValue(sJHSJ, "计划时间"), sStatus, sXXMS, sDescri, sBH, sHYHDID},
        "修改会员活动");
}

// The activity's sign-ups stay in bm.
Rows eTavecDBCall::RemoveHYHD(Id sHYHDID) {
    return write("DELETE FROM hyhd WHERE HYHDID = ?", {sHYHDID}, "删除会员活动");
}

Rows eTavecDBCall::AddHYHD(Text sMC, Text sDateOn, Text sDateOff, Text sBH, Text sJHSJ, Text sStatus,
                           Text sEmployee, Text sPrice, Text sXXMS, Text sDescri) {
    // Here BH is the fourth value, whereas ModifyHYHD has it near the end. Blank dates are stored
    // as NULL, but the price has to be a number within the limit.
    return write("INSERT INTO hyhd (MC, DateOn, DateOff, BH, JHSJ, Status, Employee, Price, XXMS, Descri) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {sMC, dateValue(sDateOn, "开始时间"), dateValue(sDateOff, "结束时间"), sBH,
                  dateValue(sJHSJ, "计划时间"), sStatus, sEmployee, requiredNumber(sPrice, "费用"), sXXMS,
                  sDescri},
                 "添加会员活动");
}

// The sign-ups of one activity number as member records: ID is the sign-up's
// key (for RemoveBM), DateOn and Price the sign-up's own. A sign-up whose card
// no member holds (a replaced card) is still listed, with the member's
// columns empty, so it can be seen and removed.
Records<CusRecord> eTavecDBCall::ShowCustomerBM(Text sBH) {
    // CustomerNumber is taken from bm, so it is filled even when the join finds no member. If
    // several members held the same card, the sign-up would appear once for each, and cus.cusID
    // keeps those rows in a fixed order.
    return select<Cus>("SELECT bm.BMID AS BMID, cus.CustomerName AS CustomerName, "
                       "bm.CustomerNumber AS CustomerNumber, cus.Phone AS Phone, cus.SSFB AS SSFB, "
                       "cus.CType AS CType, bm.DateOn AS DateOn, cus.Sex AS Sex, bm.Price AS Price "
                       "FROM bm LEFT JOIN cus ON cus.CustomerNumber = bm.CustomerNumber "
                       "WHERE bm.BH = ? ORDER BY bm.BMID, cus.cusID",
                       {sBH},
                       {{"BMID", &Cus::ID},
                        {"CustomerName", &Cus::CustomerName},
                        {"CustomerNumber", &Cus::CustomerNumber},
                        {"Phone", &Cus::Phone},
                        {"SSFB", &Cus::SSFB},
                        {"CType", &Cus::CType},
                        {"DateOn", &Cus::DateOn},
                        {"Sex", &Cus::Sex},
                        {"Price", &Cus::Price}},
                       "查询活动报名");
}

Records<CusRecord> eTavecDBCall::ShowBMByID(Id sBMID) {
    // Reads bm alone, so the member's name, phone and the like are not filled; BH is, unlike in
    // ShowCustomerBM.
    return select<Cus>("SELECT BMID, CustomerNumber, BH, Price FROM bm WHERE BMID = ?", {sBMID},
                       {{"BMID", &Cus::ID},
                        {"CustomerNumber", &Cus::CustomerNumber},
                        {"BH", &Cus::BH},
                        {"Price", &Cus::Price}},
                       "查询活动报名");
}

Rows eTavecDBCall::RemoveBM(Id sBMID) {
    // Takes the sign-up's own key, not a member's ID; 0 comes back when no row has it.
    return write("DELETE FROM bm WHERE BMID = ?", {sBMID}, "删除活动报名");
}

// Any card number is accepted; the window looks the member up first.
Rows eTavecDBCall::AddBM(Text sCustomerNumber, Text sDateOn, Text sBH, Text sEmployee, Text sPrice,
                         Text sDescri) {
    return write(
        "INSERT INTO bm (CustomerNumber, DateOn, BH, Employee, Price, Descri) VALUES (?, ?, ?, ?, ?, ?)",
        {sCustomerNumber, dateValue(sDateOn, "报名时间"), sBH, sEmployee, requiredNumber(sPrice, "费用"),
         sDescri},
        "活动报名");
}

} // namespace tavik
