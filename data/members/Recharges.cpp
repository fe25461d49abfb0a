#include "core/Text.h"
#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
const std::initializer_list<Fill<HYCZ>>& rechargeListFills() {
    static const std::initializer_list<Fill<HYCZ>> fills = {
        {"czjlID", &HYCZ::ID},       {"DateOn", &HYCZ::DateOn}, {"CusBH", &HYCZ::CusBH},
        {"CusName", &HYCZ::CusName}, {"JE", &HYCZ::JE},         {"Employee", &HYCZ::Employee},
        {"Descri", &HYCZ::Descri},
    };
    return fills;
}

const std::initializer_list<Fill<CZJL>>& receiptFills() {
    static const std::initializer_list<Fill<CZJL>> fills = {
        {"BH", &CZJL::BH},         {"CusBH", &CZJL::CusBH},       {"DateOn", &CZJL::DateOn},
        {"Descri", &CZJL::Descri}, {"Employee", &CZJL::Employee}, {"JE", &CZJL::JE},
    };
    return fills;
}
} // namespace

// The log only: the balance is raised by ChZ.
Rows eTavecDBCall::AddCZJL(Text sJE, Text sDateOn, Text sEmployee, Text sCusBH, Text sCusName, Text sDescri) {
    return writeRows(
        "INSERT INTO czjl (JE, DateOn, Employee, CusBH, CusName, Descri) VALUES (?, ?, ?, ?, ?, ?)",
        {requiredNumber(sJE, "充值金额"), requiredDate(sDateOn, "充值时间"), sEmployee, sCusBH, sCusName,
         sDescri},
        1, "添加充值记录");
}

// The recharge log grows by every recharge: its lists read only what they
// show, their records and their rows by the same statements, which name the
// columns in the order the lists show them.
#define TAVIK_RECHARGE_LIST "SELECT czjlID, CusBH, CusName, JE, DateOn, Employee, Descri FROM czjl "
#define TAVIK_RECHARGES_OF_CARDS TAVIK_RECHARGE_LIST "WHERE CusBH LIKE ? ESCAPE '\\' ORDER BY czjlID"

Records<HYCZRecord> eTavecDBCall::ShowCZJL() {
    return select<HYCZ>(TAVIK_RECHARGE_LIST "ORDER BY czjlID", {}, rechargeListFills(), "查询充值记录");
}

// Recharges of every card number that contains the text.
Records<HYCZRecord> eTavecDBCall::ShowCZJLBH(Text sCusBH) {
    return select<HYCZ>(TAVIK_RECHARGES_OF_CARDS, {containsPattern(sCusBH)}, rechargeListFills(),
                        "查询充值记录");
}

bool eTavecDBCall::ShowCZJLRows(const RowSink& row) {
    return eachRow(TAVIK_RECHARGE_LIST "ORDER BY czjlID", {}, row, "查询充值记录");
}

bool eTavecDBCall::ShowCZJLBHRows(Text sCusBH, const RowSink& row) {
    return eachRow(TAVIK_RECHARGES_OF_CARDS, {containsPattern(sCusBH)}, row, "查询充值记录");
}

#undef TAVIK_RECHARGE_LIST
#undef TAVIK_RECHARGES_OF_CARDS

// The recharge dates of exactly that card.
Records<CZJLRecord> eTavecDBCall::ShowBHByCZ(Text sCusBH) {
    return select<CZJL>("SELECT DateOn FROM czjl WHERE CusBH = ? ORDER BY czjlID", {sCusBH},
                        {{"DateOn", &CZJL::DateOn}}, "查询充值记录");
}

Records<CZJLRecord> eTavecDBCall::ShowBH(Text sBH) {
    return select<CZJL>("SELECT * FROM czjl WHERE BH = ? ORDER BY czjlID", {sBH}, receiptFills(),
                        "查询充值记录");
}

Records<CZJLRecord> eTavecDBCall::ShowCZByDate(Text sCusBH, Text sDateOn) {
    return select<CZJL>("SELECT * FROM czjl WHERE CusBH = ? AND DateOn = ? ORDER BY czjlID",
                        {sCusBH, requiredDate(sDateOn, "充值时间")}, receiptFills(), "查询充值记录");
}

} // namespace tavik
