#include "core/Clock.h"
#include "facade/FacadeFrame.h"

namespace tavik {

Records<TXRecord> eTavecDBCall::QXSerach() {
    return select<TX>("SELECT txID, qx FROM tx ORDER BY txID", {}, {{"qx", &TX::QX}, {"txID", &TX::ID}},
                      "查询提醒设置");
}

namespace {
// Cards that end today or later and less than `days` days (with the fraction
// of the day) from now. Day counts use the library's clock, not SQLite's.
constexpr std::string_view CardsEnding =
    "SELECT CustomerNumber, JSSJ, CustomerName, Phone FROM cus "
    "WHERE JSSJ IS NOT NULL AND date(JSSJ) >= date(?1) "
    "AND julianday(JSSJ) - julianday(?1) < ?2 ORDER BY JSSJ, CustomerNumber";
db::Params cardsEnding(Id days) {
    return {Clock::now().stored(), days};
}
const std::initializer_list<Fill<Cus>>& cardFills() {
    static const std::initializer_list<Fill<Cus>> fills = {{"CustomerNumber", &Cus::CustomerNumber},
                                                           {"JSSJ", &Cus::JSSJ},
                                                           {"CustomerName", &Cus::CustomerName},
                                                           {"Phone", &Cus::Phone}};
    return fills;
}

// Birthdays of this month from today's day number to today's + `days` - 1;
// the year of birth plays no part and the window never reaches into next
// month.
constexpr std::string_view BirthdaysComing =
    "SELECT cusID, CustomerNumber, CustomerName, Birthdate, Phone FROM cus "
    "WHERE Birthdate IS NOT NULL AND CAST(strftime('%m', Birthdate) AS INTEGER) = ?1 "
    "AND CAST(strftime('%d', Birthdate) AS INTEGER) - ?2 >= 0 "
    "AND CAST(strftime('%d', Birthdate) AS INTEGER) - ?2 < ?3 "
    "ORDER BY strftime('%d', Birthdate), CustomerNumber";
db::Params birthdaysComing(Id days) {
    const DateTime now = Clock::now();
    return {std::int64_t{now.month}, std::int64_t{now.day}, days};
}
const std::initializer_list<Fill<Cus>>& birthdayFills() {
    static const std::initializer_list<Fill<Cus>> fills = {{"cusID", &Cus::ID},
                                                           {"CustomerNumber", &Cus::CustomerNumber},
                                                           {"Birthdate", &Cus::Birthdate},
                                                           {"CustomerName", &Cus::CustomerName},
                                                           {"Phone", &Cus::Phone}};
    return fills;
}

// Open charge lines of members (walk-in lines name no member and stay out).
constexpr std::string_view OpenLines =
    "SELECT ys.YSID AS YSID, cus.CustomerNumber AS CustomerNumber, "
    "cus.CustomerName AS CustomerName, ys.BH AS BH, ys.YF AS YF, ys.Descri1 AS Descri1, "
    "ys.zkl AS zkl, ys.sl AS sl, ys.SumFee AS SumFee, ys.Employee AS Employee, "
    "ys.DateOn AS DateOn, ys.Descri AS Descri "
    "FROM ys JOIN cus ON ys.wldw = cus.CustomerNumber "
    "WHERE ys.status <> '完成' ORDER BY ys.YSID";
const std::initializer_list<Fill<YS>>& openLineFills() {
    static const std::initializer_list<Fill<YS>> fills = {{"YSID", &YS::ID},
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
                                                          {"CustomerNumber", &YS::CustomerNumber}};
    return fills;
}
} // namespace

Records<CusRecord> eTavecDBCall::ShowDQ(Id sTS) {
    return select<Cus>(CardsEnding, cardsEnding(sTS), cardFills(), "查询会员到期");
}

bool eTavecDBCall::ShowDQRows(Id sTS, Shown<CusRecord> shown, const RowSink& row) {
    return selectRows<Cus>(CardsEnding, cardsEnding(sTS), cardFills(), shown, row, "查询会员到期");
}

Records<CusRecord> eTavecDBCall::ShowSR(Id sTS) {
    return select<Cus>(BirthdaysComing, birthdaysComing(sTS), birthdayFills(), "查询会员生日");
}

bool eTavecDBCall::ShowSRRows(Id sTS, Shown<CusRecord> shown, const RowSink& row) {
    return selectRows<Cus>(BirthdaysComing, birthdaysComing(sTS), birthdayFills(), shown, row,
                           "查询会员生日");
}

Records<YSRecord> eTavecDBCall::ShowSKJLByAll() {
    return select<YS>(OpenLines, {}, openLineFills(), "查询欠费");
}

bool eTavecDBCall::ShowSKJLByAllRows(Shown<YSRecord> shown, const RowSink& row) {
    return selectRows<YS>(OpenLines, {}, openLineFills(), shown, row, "查询欠费");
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
