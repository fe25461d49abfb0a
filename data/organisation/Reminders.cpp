#include "core/Clock.h"
#include "facade/FacadeFrame.h"

namespace tavik {

Records<TXRecord> eTavecDBCall::QXSerach() {
    return select<TX>("SELECT txID, qx FROM tx ORDER BY txID", {}, {{"qx", &TX::QX}, {"txID", &TX::ID}},
                      "查询提醒设置");
}

// Cards that end today or later and less than `sTS` days (with the fraction
// of the day) from now. Day counts use the library's clock, not SQLite's.
Records<CusRecord> eTavecDBCall::ShowDQ(Id sTS) {
    const std::string now = Clock::now().stored();
    return select<Cus>("SELECT CustomerNumber, JSSJ, CustomerName, Phone FROM cus "
                       "WHERE JSSJ IS NOT NULL AND date(JSSJ) >= date(?1) "
                       "AND julianday(JSSJ) - julianday(?1) < ?2 ORDER BY JSSJ, CustomerNumber",
                       {now, sTS},
                       {{"CustomerNumber", &Cus::CustomerNumber},
                        {"JSSJ", &Cus::JSSJ},
                        {"CustomerName", &Cus::CustomerName},
                        {"Phone", &Cus::Phone}},
                       "查询会员到期");
}

// Birthdays of this month from today's day number to today's + sTS - 1; the
// year of birth plays no part and the window never reaches into next month.
Records<CusRecord> eTavecDBCall::ShowSR(Id sTS) {
    const DateTime now = Clock::now();
    return select<Cus>("SELECT cusID, CustomerNumber, CustomerName, Birthdate, Phone FROM cus "
                       "WHERE Birthdate IS NOT NULL AND CAST(strftime('%m', Birthdate) AS INTEGER) = ?1 "
                       "AND CAST(strftime('%d', Birthdate) AS INTEGER) - ?2 >= 0 "
                       "AND CAST(strftime('%d', Birthdate) AS INTEGER) - ?2 < ?3 "
                       "ORDER BY strftime('%d', Birthdate), CustomerNumber",
                       {std::int64_t{now.month}, std::int64_t{now.day}, sTS},
                       {{"cusID", &Cus::ID},
                        {"CustomerNumber", &Cus::CustomerNumber},
                        {"Birthdate", &Cus::Birthdate},
                        {"CustomerName", &Cus::CustomerName},
                        {"Phone", &Cus::Phone}},
                       "查询会员生日");
}

// Open charge lines of members (walk-in lines name no member and stay out).
Records<YSRecord> eTavecDBCall::ShowSKJLByAll() {
    return select<YS>("SELECT ys.YSID AS YSID, cus.CustomerNumber AS CustomerNumber, "
                      "cus.CustomerName AS CustomerName, ys.BH AS BH, ys.YF AS YF, ys.Descri1 AS Descri1, "
                      "ys.zkl AS zkl, ys.sl AS sl, ys.SumFee AS SumFee, ys.Employee AS Employee, "
                      "ys.DateOn AS DateOn, ys.Descri AS Descri "
                      "FROM ys JOIN cus ON ys.wldw = cus.CustomerNumber "
                      "WHERE ys.status <> '完成' ORDER BY ys.YSID",
                      {},
                      {{"YSID", &YS::ID},
                       {"BH", &YS::BH},
                       {"YF", &YS::YF},
                       {"SumFee", &YS::SumFee},
                       {"Employee", &YS::Employee},
                       {"DateOn", &YS::DateOn},
                       {"Descri", &YS::Descri},
                       {"Descri1", &YS::Descri1},
                       {"zkl", &YS::ZKL},
                       {"sl", &YS::SL},
                       {"CustomerName", &YS::CustomerName},
                       {"CustomerNumber", &YS::CustomerNumber}},
                      "查询欠费");
}

// The stored password never leaves the library: one record per operator row
// of that name, with nothing filled, tells the caller the operator exists.
// Password checks go through mPower::TestPwd.
Records<PasswordRecord> eTavecDBCall::ShowPassword(Text sUserN) {
    return select<Password>(
        "SELECT EmployeeID FROM employee WHERE rtrim(UserN) = rtrim(?) COLLATE NOCASE ORDER BY EmployeeID",
        {sUserN}, {}, "查询密码");
}

} // namespace tavik
