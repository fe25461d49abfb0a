#include "facade/FacadeFrame.h"

namespace tavik {

// The charge-line readers list only lines whose card belongs to a member
// (walk-in lines stay out). They ask whether such a member exists rather than
// joining with the member table, so a card number that two member rows share
// does not list -- and make checkout collect -- each line twice.

namespace {

constexpr const char* MemberLines =
    "SELECT YSID, BH, YF, Descri1, zkl, sl, SumFee, Employee, DateOn, Descri FROM ys "
    "WHERE wldw = ? AND EXISTS (SELECT 1 FROM cus WHERE cus.CustomerNumber = ys.wldw) AND ";

std::string memberLines(std::string_view statusCondition) {
    return std::string(MemberLines) + std::string(statusCondition) + " ORDER BY YSID";
}

const std::initializer_list<Fill<YS>>& lineFills() {
    static const std::initializer_list<Fill<YS>> fills = {
        {"YSID", &YS::ID},       {"BH", &YS::BH},
        {"YF", &YS::YF},         {"Descri1", &YS::Descri1},
        {"zkl", &YS::ZKL},       {"sl", &YS::SL},
        {"SumFee", &YS::SumFee}, {"Employee", &YS::Employee},
        {"DateOn", &YS::DateOn}, {"Descri", &YS::Descri},
    };
    return fills;
}

} // namespace

// Open lines of one card (the argument is the card number).
Records<YSRecord> eTavecDBCall::ShowSKByMC(Text sCustomerName) {
    return select<YS>(memberLines("status <> '完成'"), {sCustomerName}, lineFills(), "查询未结算项目");
}

// The same list, for the checkout's line dialogs.
Records<YSRecord> eTavecDBCall::ShowSKByMC1(Text sCustomerName) {
    return ShowSKByMC(sCustomerName);
}

// Settled lines of one card.
Records<YSRecord> eTavecDBCall::ShowSKJLByMC(Text sCustomerName) {
    return select<YS>(memberLines("status = '完成'"), {sCustomerName}, lineFills(), "查询已结算项目");
}

// The open total of every member card that has open lines, in card order,
// added exactly and rounded once to the fen (exact_sum), and how many lines
// it could not read (unread_lines), which the list says beside it.
constexpr std::string_view Receivables =
    "SELECT wldw AS dw, exact_sum(SumFee) AS ye, unread_lines(SumFee) AS un FROM ys "
    "WHERE status <> '完成' AND EXISTS (SELECT 1 FROM cus WHERE cus.CustomerNumber = ys.wldw) "
    "GROUP BY wldw ORDER BY wldw";

Records<YSRecord> eTavecDBCall::ShowYS() {
    return select<YS>(Receivables, {}, {{"dw", &YS::DW}, {"ye", &YS::YE}}, "查询应收款");
}

bool eTavecDBCall::ShowYSRows(const RowSink& row) {
    return eachRow(Receivables, {}, row, "查询应收款");
}

// Checkout records of one card, one record per charge line each settled
// (by its receipt number), whatever that line's status is now. Only the
// card's own lines: a receipt number that older checkouts shared (taken from
// the clock when their windows opened) lists no other member's items.
Records<SKJLRecord> eTavecDBCall::ShowSKKH(Text sBH) {
    return select<SKJL>(
        "SELECT skjl.SKJLID AS SKJLID, skjl.CusBH AS CusBH, skjl.BH AS BH, skjl.DateOn AS DateOn, "
        "skjl.CusName AS CusName, skjl.sk AS sk, skjl.zl AS zl, skjl.SKFS AS SKFS, "
        "ys.Descri AS Descri "
        "FROM skjl JOIN ys ON ys.YSBH = skjl.BH AND ys.wldw = skjl.CusBH WHERE skjl.CusBH = ? "
        "ORDER BY skjl.SKJLID, ys.YSID",
        {sBH},
        {{"SKJLID", &SKJL::ID},
         {"CusBH", &SKJL::CusBH},
         {"BH", &SKJL::BH},
         {"DateOn", &SKJL::DateOn},
         {"CusName", &SKJL::CusName},
         {"sk", &SKJL::SK},
         {"zl", &SKJL::ZL},
         {"SKFS", &SKJL::SKFS},
         {"Descri", &SKJL::Descri}},
        "查询消费记录");
}

} // namespace tavik
