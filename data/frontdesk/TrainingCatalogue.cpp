#include "facade/FacadeFrame.h"

namespace tavik {

// The ID of a name picked under a type: ID and LXID only.
Records<MCRecord> eTavecDBCall::IDSearch(Id sLXID, Text sMC) {
    return select<MC>("SELECT mcID, lxid FROM mc WHERE lxid = ? AND mc = ? ORDER BY mcID", {sLXID, sMC},
                      {{"mcID", &MC::ID}, {"lxid", &MC::LXID}}, "查询训练名称");
}

Records<MCRecord> eTavecDBCall::MCID(Id sLXID) {
    return select<MC>("SELECT mcID, mc FROM mc WHERE lxid = ? ORDER BY mcID", {sLXID},
                      {{"mcID", &MC::ID}, {"mc", &MC::MC}}, "查询训练名称");
}

Records<LXRecord> eTavecDBCall::LXType() {
    return select<LX>("SELECT lxID, lx FROM lx ORDER BY lxID", {}, {{"lxID", &LX::ID}, {"lx", &LX::LX}},
                      "查询训练类别");
}

// Every type of that name; callers keep the last record's ID.
Records<LXRecord> eTavecDBCall::TypeID(Text sLX) {
    return select<LX>("SELECT lxID, lx FROM lx WHERE lx = ? ORDER BY lxID", {sLX},
                      {{"lxID", &LX::ID}, {"lx", &LX::LX}}, "查询训练类别");
}

Rows eTavecDBCall::LXTypeAdd(Text sLX) {
    return write("INSERT INTO lx (lx) VALUES (?)", {sLX}, "添加训练类别");
}

Rows eTavecDBCall::ModifyLXType(Id sLXID, Text sLX) {
    return write("UPDATE lx SET lx = ? WHERE lxID = ?", {sLX, sLXID}, "修改训练类别");
}

Rows eTavecDBCall::ModifyMC(Id sMCID, Text sMC) {
    return write("UPDATE mc SET mc = ? WHERE mcID = ?", {sMC, sMCID}, "修改训练名称");
}

Rows eTavecDBCall::MCAdd(Id sLXID, Text sMC) {
    return write("INSERT INTO mc (lxid, mc) VALUES (?, ?)", {sLXID, sMC}, "添加训练名称");
}

// Only the type goes; its names stay under the old ID (the editor refuses to
// delete a type that still has names).
Rows eTavecDBCall::DeleteLXType(Id sLXID) {
    return write("DELETE FROM lx WHERE lxID = ?", {sLXID}, "删除训练类别");
}

// The name goes from every type that holds it.
Rows eTavecDBCall::RemoveMC(Text sMC) {
    return write("DELETE FROM mc WHERE mc = ?", {sMC}, "删除训练名称");
}

Rows eTavecDBCall::RemoveMCByID(Id sMCID) {
    return write("DELETE FROM mc WHERE mcID = ?", {sMCID}, "删除训练名称");
}

} // namespace tavik
