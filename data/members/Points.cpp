/*
 * Keeps the points conversion rate (jfzh), the goods offered for points (dhsp) and the log of
 * exchanges (jfxf). Reads go through select, which fills records from a table pairing column names
 * with properties, and changes go through write. Numbers and dates pass requiredNumber or
 * requiredDate before they are bound; names, codes and descriptions are bound as given. An
 * exchange stores its own BH and MC, not a dhsp key, so the statements that edit or delete goods
 * leave recorded exchanges as they were.
 */
#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
const std::initializer_list<Fill<DHSP>>& goodsFills() {
    // An initializer_list does not own its elements. Being static keeps the array behind it alive,
    // so the reference handed out stays valid after the return.
    static const std::initializer_list<Fill<DHSP>> fills = {
        {"DHSPID", &DHSP::ID}, {"JF", &DHSP::JF}, {"BH", &DHSP::BH},
        {"MC", &DHSP::MC},     {"SL", &DHSP::SL}, {"Descri", &DHSP::Descri},
    };
    return fills;
}
} // namespace

// ---- points rate ------------------------------------------------------------

Records<JFZHRecord> eTavecDBCall::ShowZHL() {
    return select<JFZH>("SELECT jfzhID, ZHL FROM jfzh ORDER BY jfzhID", {},
                        {{"jfzhID", &JFZH::ID}, {"ZHL", &JFZH::ZHL}}, "查询积分转换率");
}

// The database holds the one rate row; every row takes the new rate.
Rows eTavecDBCall::ModifyZHL(Text sZHL) {
    // An UPDATE with no WHERE creates nothing: if jfzh is empty, no rate is stored.
    return write("UPDATE jfzh SET ZHL = ?", {requiredNumber(sZHL, "积分转换率")}, "修改积分转换率");
}

// ---- exchange goods ---------------------------------------------------------

Rows eTavecDBCall::AddSPDH(Text sSL, Text sMC, Text sBH, Text sJF, Text sDescri) {
    // Values bind by position, so they follow the column list (SL, MC, BH, JF, Descri), not the
    // order ModifySPDH uses.
    return write("INSERT INTO dhsp (SL, MC, BH, JF, Descri) VALUES (?, ?, ?, ?, ?)",
                 {requiredNumber(sSL, "数量"), sMC, sBH, requiredNumber(sJF, "积分"), sDescri},
                 "添加兑换商品");
}

Records<DHSPRecord> eTavecDBCall::ShowSPDH() {
    // DHSPID settles the order of goods that share a BH.
    return select<DHSP>("SELECT * FROM dhsp ORDER BY BH, DHSPID", {}, goodsFills(), "查询兑换商品");
}

Records<DHSPRecord> eTavecDBCall::ShowSPDHByID(Id sDHSPID) {
    return select<DHSP>("SELECT * FROM dhsp WHERE DHSPID = ?", {sDHSPID}, goodsFills(), "查询兑换商品");
}

Rows eTavecDBCall::ModifySPDH(Id sDHSPID, Text sBH, Text sMC, Text sSL, Text sJF, Text sDescri) {
    // The key is bound last because its marker stands in the WHERE clause, after those of the SET
    // list.
    return write("UPDATE dhsp SET BH = ?, MC = ?, SL = ?, JF = ?, Descri = ? WHERE DHSPID = ?",
                 {sBH, sMC, requiredNumber(sSL, "数量"), requiredNumber(sJF, "积分"), sDescri, sDHSPID},
                 "修改兑换商品");
}

Rows eTavecDBCall::DeleteDHSP(Id sDHSPID) {
    return write("DELETE FROM dhsp WHERE DHSPID = ?", {sDHSPID}, "删除兑换商品");
}

// ---- points exchanges -------------------------------------------------------

// The exchange only: the card's points are set by XFJF, and the goods' stock
// is not lowered.
Rows eTavecDBCall::AddJFXF(Text sDateOn, Text sBH, Text sMC, Text sPrice, Text sXFFS, Text sJF, Text sJF1,
                           Text sJF2, Text sCustomerNumber) {
    // Going by the labels, JF is a quantity here, JF1 the points used and JF2 the points left,
    // whereas JF in dhsp is a number of points. JF2 is stored as passed in, not worked out from
    // the others.
    return write("INSERT INTO jfxf (DateOn, BH, MC, Price, XFFS, JF, JF1, JF2, CustomerNumber) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {requiredDate(sDateOn, "兑换日期"), sBH, sMC, requiredNumber(sPrice, "价格"), sXFFS,
                  requiredNumber(sJF, "数量"), requiredNumber(sJF1, "使用积分"),
                  requiredNumber(sJF2, "剩余积分"), sCustomerNumber},
                 "添加积分兑换");
}

namespace {
const std::initializer_list<Fill<JFXF>>& exchangeFills() {
    static const std::initializer_list<Fill<JFXF>> fills = {
        {"JFXFID", &JFXF::ID},   {"DateOn", &JFXF::DateOn},
        {"BH", &JFXF::BH},       {"MC", &JFXF::MC},
        {"Price", &JFXF::Price}, {"XFFS", &JFXF::XFFS},
        {"JF", &JFXF::JF},       {"JF1", &JFXF::JF1},
        {"JF2", &JFXF::JF2},     {"CustomerNumber", &JFXF::CustomerNumber}};
    return fills;
}
} // namespace

// One card's exchanges stored with exactly that date.
Records<JFXFRecord> eTavecDBCall::ShowJFXFByNB(Text sCustomerNumber, Text sDateOn) {
    // The date goes through the same requiredDate as in AddJFXF, so the equality test compares two
    // values of one form.
    return select<JFXF>("SELECT * FROM jfxf WHERE CustomerNumber = ? AND DateOn = ? ORDER BY JFXFID",
                        {sCustomerNumber, requiredDate(sDateOn, "兑换日期")}, exchangeFills(),
                        "查询积分兑换");
}

Records<JFXFRecord> eTavecDBCall::ShowJFXFByID(Id sJFXFID) {
    return select<JFXF>("SELECT JFXFID, DateOn, BH, MC, Price, XFFS, JF, JF1, JF2, CustomerNumber FROM jfxf "
                        "WHERE JFXFID = ?",
                        {sJFXFID}, exchangeFills(), "查询积分兑换");
}

Rows eTavecDBCall::RemoveJFXF(Id sJFXFID) {
    return write("DELETE FROM jfxf WHERE JFXFID = ?", {sJFXFID}, "删除积分兑换");
}

Rows eTavecDBCall::DeleteJFXF(Id sJFXFID) {
    return RemoveJFXF(sJFXFID);
}

} // namespace tavik
