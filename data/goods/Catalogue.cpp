// The product catalogue: types with their product names, brands with their
// models. It only feeds pick lists; documents store the chosen texts.

#include "facade/FacadeFrame.h"

namespace tavik {

// Product types and names ----------------------------------------------------

Rows eTavecDBCall::AddCPLX(Text sMC) {
    return write("INSERT INTO cplx (mc) VALUES (?)", {sMC}, "添加产品类型");
}

// Product names refer to their type by cplxID, not by its text, so they stay attached after a
// rename.
Rows eTavecDBCall::ModifyCPLX(Id sCPLXID, Text sMC) {
    return write("UPDATE cplx SET mc = ? WHERE cplxID = ?", {sMC, sCPLXID}, "修改产品类型");
}

// The statement names cplx alone; it does not itself delete the cpmc rows that carry this cplxID.
Rows eTavecDBCall::RemoveCPLX(Id sCPLXID) {
    return write("DELETE FROM cplx WHERE cplxID = ?", {sCPLXID}, "删除产品类型");
}

// The ID breaks ties, so types of equal name keep a fixed order in the list.
Records<CPLXRecord> eTavecDBCall::ShowCPLX() {
    return select<CPLX>("SELECT cplxID, mc FROM cplx ORDER BY mc, cplxID", {},
                        {{"cplxID", &CPLX::ID}, {"mc", &CPLX::MC}}, "查询产品类型");
}

// Fills only the ID. Types sharing the name give one record each, lowest ID first; an unknown name
// gives none.
Records<CPLXRecord> eTavecDBCall::ShowCPLXID(Text sMC) {
    return select<CPLX>("SELECT cplxID FROM cplx WHERE mc = ? ORDER BY cplxID", {sMC},
                        {{"cplxID", &CPLX::ID}}, "查询产品类型");
}

// The type's ID is stored as given, with no check here that cplx holds it.
Rows eTavecDBCall::AddCPMC(Text sMC, Id sCPLXID) {
    return write("INSERT INTO cpmc (mc, cplxID) VALUES (?, ?)", {sMC, sCPLXID}, "添加产品名称");
}

// Goes by cpmcID alone, so the caller first needs the right entry's ID, from ShowCPMC or from
// ShowIDCPMC with the type.
Rows eTavecDBCall::ModifyCPMC(Id sCPMCID, Text sMC) {
    return write("UPDATE cpmc SET mc = ? WHERE cpmcID = ?", {sMC, sCPMCID}, "修改产品名称");
}

Rows eTavecDBCall::RemoveCPMC(Id sCPMCID) {
    return write("DELETE FROM cpmc WHERE cpmcID = ?", {sCPMCID}, "删除产品名称");
}

Records<CPMCRecord> eTavecDBCall::ShowCPMC(Id sCPLXID) {
    return select<CPMC>("SELECT cpmcID, cplxID, mc FROM cpmc WHERE cplxID = ? ORDER BY mc, cpmcID", {sCPLXID},
                        {{"cpmcID", &CPMC::ID}, {"cplxID", &CPMC::CPLXID}, {"mc", &CPMC::MC}},
                        "查询产品名称");
}

// A product name is looked up under its type: the same name under another
// type is another entry, and renaming or deleting must not reach it.
Records<CPMCRecord> eTavecDBCall::ShowIDCPMC(Text sMC, Id sCPLXID) {
    // With one name under types 3 and 5, asking for type 5 returns only that type's entry.
    return select<CPMC>("SELECT cpmcID FROM cpmc WHERE mc = ? AND cplxID = ? ORDER BY cpmcID", {sMC, sCPLXID},
                        {{"cpmcID", &CPMC::ID}}, "查询产品名称");
}

// Brands and models ----------------------------------------------------------

Records<FACRecord> eTavecDBCall::ShowFac() {
    return select<FAC>("SELECT FacID, mc FROM fac ORDER BY mc, FacID", {},
                       {{"FacID", &FAC::ID}, {"mc", &FAC::MC}}, "查询品牌");
}

Rows eTavecDBCall::AddFac(Text sMC) {
    return write("INSERT INTO fac (mc) VALUES (?)", {sMC}, "添加品牌");
}

// Brand names are matched whole, and several brands may share one, so the result can hold more
// than one ID.
Records<FACRecord> eTavecDBCall::ShowFacID(Text sMC) {
    return select<FAC>("SELECT FacID FROM fac WHERE mc = ? ORDER BY FacID", {sMC}, {{"FacID", &FAC::ID}},
                       "查询品牌");
}

Rows eTavecDBCall::ModifyFac(Id sFacID, Text sMC) {
    return write("UPDATE fac SET mc = ? WHERE FacID = ?", {sMC, sFacID}, "修改品牌");
}

// Deletes the brand's own row only; this statement leaves jxtype alone, as RemoveCPLX does cpmc.
Rows eTavecDBCall::RemoveFac(Id sFacID) {
    return write("DELETE FROM fac WHERE FacID = ?", {sFacID}, "删除品牌");
}

// facID is the link AddJX stores, so a renamed brand still lists its models.
Records<JXTypeRecord> eTavecDBCall::ShowJX(Id sFacID) {
    return select<JXType>(
        "SELECT jxtypeID, facID, mc FROM jxtype WHERE facID = ? ORDER BY mc, jxtypeID", {sFacID},
        {{"jxtypeID", &JXType::ID}, {"facID", &JXType::FacID}, {"mc", &JXType::MC}}, "查询型号");
}

Rows eTavecDBCall::AddJX(Text sMC, Id sFacID) {
    return write("INSERT INTO jxtype (mc, facID) VALUES (?, ?)", {sMC, sFacID}, "添加型号");
}

// Models, like product names, are looked up under their brand.
Records<JXTypeRecord> eTavecDBCall::ShowIDJX(Text sMC, Id sFacID) {
    return select<JXType>("SELECT jxtypeID FROM jxtype WHERE mc = ? AND facID = ? ORDER BY jxtypeID",
                          {sMC, sFacID}, {{"jxtypeID", &JXType::ID}}, "查询型号");
}

// Changes the text and keeps facID, so a model cannot be moved to another brand through this call.
Rows eTavecDBCall::ModifyJX(Id sJXTypeID, Text sMC) {
    return write("UPDATE jxtype SET mc = ? WHERE jxtypeID = ?", {sMC, sJXTypeID}, "修改型号");
}

Rows eTavecDBCall::RemoveJX(Id sJXTypeID) {
    return write("DELETE FROM jxtype WHERE jxtypeID = ?", {sJXTypeID}, "删除型号");
}

} // namespace tavik
