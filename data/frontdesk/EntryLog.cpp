/*
 * Keeps the visits in jc and the walk-in ticket sales in sksp. A visit is open while its dateoff
 * equals NoDateStored: AddJC inserts the row, ShowJC lists the rows still holding that value, and
 * CC or CCQ overwrites it with the exit time. The marker must be stored as exactly the text these
 * queries bind, or an open visit drops out of both ShowJC and CCQ.
 */
#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
// ShowJC leaves DateOff out (every row it lists is still open); ShowJCKH
// leaves Price out.
const std::initializer_list<Fill<JC>>& openVisitFills() {
    static const std::initializer_list<Fill<JC>> fills = {
        {"JCID", &JC::ID}, {"mc", &JC::MC},       {"bh", &JC::BH},       {"dateon", &JC::DateOn},
        {"sph", &JC::SPH}, {"price", &JC::Price}, {"ctype", &JC::CType}, {"Descri", &JC::Descri},
    };
    return fills;
}

const std::initializer_list<Fill<JC>>& cardVisitFills() {
    static const std::initializer_list<Fill<JC>> fills = {
        {"JCID", &JC::ID}, {"mc", &JC::MC},           {"bh", &JC::BH},       {"dateon", &JC::DateOn},
        {"sph", &JC::SPH}, {"dateoff", &JC::DateOff}, {"ctype", &JC::CType}, {"Descri", &JC::Descri},
    };
    return fills;
}
} // namespace

// Both numbers are converted while the parameter list is built, so a conversion that throws stops
// the INSERT before it is sent.
Rows eTavecDBCall::AddSKSP(Text sBH, Text sZS, Text sPrice, Text sDescri) {
    return write("INSERT INTO sksp (BH, ZS, Price, Descri) VALUES (?, ?, ?, ?)",
                 {sBH, numberValue(sZS, "张数"), requiredNumber(sPrice, "金额"), sDescri}, "添加散客售票");
}

// Check-in passes the exit time "1900-1-1", which is stored as the "still
// inside" marker.
Rows eTavecDBCall::AddJC(Text sBH, Text sMC, Text sCType, Text sDateOn, Text sDateOff, Text sSPH, Text sPrice,
                         Text sDescri) {
    return write("INSERT INTO jc (bh, mc, ctype, dateon, dateoff, sph, price, Descri) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {sBH, sMC, sCType, requiredDate(sDateOn, "进场时间"), requiredDate(sDateOff, "出场时间"),
                  sSPH, numberValue(sPrice, "金额"), sDescri},
                 "会员进场");
}

Records<JCRecord> eTavecDBCall::ShowJC() {
    return select<JC>("SELECT * FROM jc WHERE dateoff = ? ORDER BY JCID", {std::string(NoDateStored)},
                      openVisitFills(), "查询在场会员");
}

// Matches on JCID alone, unlike CCQ, so it also replaces the exit time of a visit already closed.
Rows eTavecDBCall::CC(Id sJCID, Text sDateOff) {
    return write("UPDATE jc SET dateoff = ? WHERE JCID = ?", {requiredDate(sDateOff, "出场时间"), sJCID},
                 "会员出场");
}

// Visits closed before keep their own exit times.
Rows eTavecDBCall::CCQ(Text sDateOff) {
    // Once a real exit time is written the rows no longer match, so an immediate second run
    // changes 0 rows.
    return write("UPDATE jc SET dateoff = ? WHERE dateoff = ?",
                 {requiredDate(sDateOff, "出场时间"), std::string(NoDateStored)}, "全部出场");
}

Records<JCRecord> eTavecDBCall::ShowJCKH(Text sBH) {
    return select<JC>("SELECT * FROM jc WHERE bh = ? ORDER BY JCID", {sBH}, cardVisitFills(), "查询健身记录");
}

} // namespace tavik
