/*
 * Turns a set of permission ids into stored text, tests such text for one id, and lays out the
 * editor's boxes. powersString and grants share one format, a comma on both sides of each id, so
 * they must change together. The layout is put together from small list helpers on first use.
 */
#include "main/Permissions.h"

namespace tavik::ui {

QString powersString(const std::set<int>& ids) {
    QString text;
    // Neighbours do not share a comma: 1 and 12 give ",1,,12,".
    for (int id : ids)
        text += u',' + QString::number(id) + u',';
    return text;
}

bool grants(const QString& powers, int id) {
    // The enclosing commas keep 1 from matching inside ",12,".
    return powers.contains(u',' + QString::number(id) + u',', Qt::CaseInsensitive);
}

namespace {
// Both ends are included: range(16, 19) gives four ids.
std::vector<int> range(int from, int to) {
    std::vector<int> ids;
    for (int i = from; i <= to; ++i)
        ids.push_back(i);
    return ids;
}
std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> ids;
    for (const auto& p : parts)
        ids.insert(ids.end(), p.begin(), p.end());
    return ids;
}
} // namespace

const std::vector<EditorTab>& editorTabs() {
    // Each id from 0 to 119 stands in exactly one group, in step with EditorPermissionCount.
    static const std::vector<EditorTab> tabs = {
        {"基础信息",
         {{"会员信息", {0, 1, 2, 3, 80}},
          {"员工信息", {8, 9, 10, 11, 82}},
          {"教练信息", range(84, 88)},
          {"供应商信息", range(61, 65)},
          {"服务网络信息", range(66, 70)}}},
        {"会员服务管理",
         {{"训练项目", join({range(16, 19), {36}})},
          {"会员活动信息", join({{28}, range(38, 41)})},
          {"会员投诉信息", join({range(32, 35), {37}})},
          {"积分管理", {29, 30, 31, 113}}}},
        {"健身管理", {{"", range(48, 52)}}},
        {"业务设置",
         {{"帐务设置", join({range(24, 27), {55}})},
          {"基础资料设置", join({range(20, 23), range(42, 46), {53, 56, 57, 59, 60, 71, 72, 79}})}}},
        {"库存信息",
         {{"当前库存信息", join({range(12, 15), {83}})},
          {"采购订单信息", join({range(4, 7), {81, 118, 119}})},
          {"采购退货单信息", join({{92, 111, 112}, range(114, 117)})},
          {"入库单信息", join({{95}, range(105, 110)})},
          {"出库单信息", join({{94, 96}, range(100, 104)})},
          {"库存调整单信息", {58, 90, 91, 93, 97, 98, 99}}}},
        {"私教管理", {{"", {47, 54, 73, 74, 75}}}},
        {"考勤管理", {{"", {76, 77, 78, 89}}}},
    };
    return tabs;
}

} // namespace tavik::ui
