#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
const std::initializer_list<Fill<HuiYuan>>& categoryFills() {
    static const std::initializer_list<Fill<HuiYuan>> fills = {
        {"hyID", &HuiYuan::ID},   {"HName", &HuiYuan::HName},   {"Price", &HuiYuan::Price},
        {"zq", &HuiYuan::ZQ},     {"Descri", &HuiYuan::Descri}, {"zkl", &HuiYuan::ZKL},
        {"SFXS", &HuiYuan::SFXS},
    };
    return fills;
}

// Fee and period as stored: the fee is required, an empty period stays empty.
db::Value categoryFee(Text sPrice) {
    return requiredNumber(sPrice, "收费标准");
}
db::Value categoryPeriod(Text szq) {
    return numberValue(szq, "会籍周期");
}
} // namespace

Records<HuiYuanRecord> eTavecDBCall::HYSearch() {
    return select<HuiYuan>("SELECT * FROM hy ORDER BY hyID", {}, categoryFills(), "查询会员类别");
}

Records<HuiYuanRecord> eTavecDBCall::HYSearchByID(Id sHYID) {
    return select<HuiYuan>("SELECT * FROM hy WHERE hyID = ?", {sHYID}, categoryFills(), "查询会员类别");
}

// Names are not unique: every category of that name comes back.
Records<HuiYuanRecord> eTavecDBCall::HYSearchByName(Text sHName) {
    return select<HuiYuan>("SELECT * FROM hy WHERE HName = ? ORDER BY hyID", {sHName}, categoryFills(),
                           "查询会员类别");
}

// What the member windows propose for a category: fee, charging form, period.
Records<HuiYuanRecord> eTavecDBCall::ShowHF(Text sHName) {
    return select<HuiYuan>("SELECT Price, SFXS, zq FROM hy WHERE HName = ? ORDER BY HName, hyID", {sHName},
                           {{"Price", &HuiYuan::Price}, {"SFXS", &HuiYuan::SFXS}, {"zq", &HuiYuan::ZQ}},
                           "查询会员类别");
}

Rows eTavecDBCall::AddHY(Text sHName, Text sPrice, Text szq, Text sDescri, Text sZKL, Text sSFXS) {
    return write("INSERT INTO hy (HName, Price, zq, Descri, zkl, SFXS) VALUES (?, ?, ?, ?, ?, ?)",
                 {sHName, categoryFee(sPrice), categoryPeriod(szq), sDescri, sZKL, sSFXS}, "添加会员类别");
}

// Members keep the category name they had: CType is not a link.
Rows eTavecDBCall::UpdateHY(Id sHYID, Text sHName, Text sPrice, Text szq, Text sDescri, Text sZKL,
                            Text sSFXS) {
    return write("UPDATE hy SET HName = ?, Price = ?, zq = ?, Descri = ?, zkl = ?, SFXS = ? WHERE hyID = ?",
                 {sHName, categoryFee(sPrice), categoryPeriod(szq), sDescri, sZKL, sSFXS, sHYID},
                 "修改会员类别");
}

Rows eTavecDBCall::DeleteHY(Id sHYID) {
    return write("DELETE FROM hy WHERE hyID = ?", {sHYID}, "删除会员类别");
}

} // namespace tavik
