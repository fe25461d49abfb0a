#include "main/Navigation.h"

namespace tavik::ui {

const std::vector<TreeNode>& treeNodes() {
    static const std::vector<TreeNode> nodes = {
        {"", "Mirt", "Corvane", 7},
        {"Mirt", "dFound", "基础信息", 3},
        {"dFound", "dCus", "会员信息", 4},
        {"dFound", "dRSop", "服务网络", 14},
        {"dFound", "dEm", "职员信息", 8},
        {"dFound", "dEmG", "教练信息", 8},
        {"dFound", "dDea", "供应商信息", 15},
        {"Mirt", "dBu", "会员服务管理", 6},
        {"dBu", "dFW", "训练项目信息", 5},
        {"dBu", "dHYTS", "会员投诉信息", 60},
        {"dBu", "dFWHY", "会员服务记录", 57},
        {"dBu", "dHYJF", "会员积分管理", 57},
        {"Mirt", "dCJ", "健身管理", 69},
        {"dCJ", "dPGD", "刷卡进场", 57},
        {"dCJ", "dWG", "会员健身记录查询", 57},
        {"Mirt", "dCaiGou", "采购管理", 79},
        {"dCaiGou", "", "采购订单信息", 41},
        {"dCaiGou", "", "退货单信息", 58},
        {"Mirt", "dCangKu", "仓库管理", 70},
        {"dCangKu", "", "入库单信息", 41},
        {"dCangKu", "", "出库单信息", 58},
        {"dCangKu", "", "转库单信息", 46},
        {"dCangKu", "", "库存调整单", 46},
        {"dCangKu", "", "当前库存信息", 46},
        {"Mirt", "dTX", "系统提醒", 48},
        {"dTX", "", "综合提醒", 48},
        {"Mirt", "dSJ", "私教管理", 49},
        {"dSJ", "", "私教课时购买", 51},
        {"dSJ", "", "私教消费", 50},
        {"dSJ", "", "私教购买记录查询", 13},
        {"dSJ", "", "私教消费记录查询", 13},
        {"dSJ", "", "私教预约", 13},
        {"Mirt", "dKCSZ", "课程设置", 49},
        {"dKCSZ", "", "课程相关设置", 51},
        {"Mirt", "dKQ", "考勤管理", 49},
        {"dKQ", "", "班次设置", 51},
        {"dKQ", "", "排班", 50},
        {"dKQ", "", "请假与调班", 13},
        {"dKQ", "", "出勤登记", 13},
        {"dKQ", "", "考勤明细统计", 13},
        {"Mirt", "dSZ", "基础资料设置", 49},
        {"dSZ", "", "基本资料", 51},
        {"dSZ", "", "手牌设置", 50},
        {"dSZ", "", "储物柜设置", 13},
        {"dSZ", "", "储物柜价格设置", 13},
        {"dSZ", "", "产品设置", 13},
        {"dSZ", "", "型号设置", 50},
        {"dSZ", "", "兑换商品设置", 50},
        {"dSZ", "", "岗位设置", 13},
        {"dSZ", "", "会员类别", 12},
        {"dSZ", "", "训练项目设置", 23},
        {"dSZ", "", "仓库", 13},
        {"dSZ", "", "积分转换率", 13},
        {"Mirt", "dGL", "系统管理", 52},
        {"dGL", "", "修改密码", 53},
        {"dGL", "", "权限设置", 54},
        {"dGL", "", "数据备份", 55},
        // Entries the dispatch serves, offered where a user would look for them.
        {"dBu", "", "会员活动信息", 57},
        {"dBu", "", "会员服务信息", 57},
        {"dCaiGou", "", "零售单信息", 41},
        {"dCaiGou", "", "零售退货单信息", 58},
        {"dKCSZ", "", "课程预约", 13},
        {"dKCSZ", "", "排课", 50},
        {"dSZ", "", "员工设置", 13},
        {"dSZ", "", "账号管理", 13},
    };
    return nodes;
}

namespace {
Step lstView{Do::LstView};
Step hideCustomer{Do::HideCustomer};
Step showIcons{Do::ShowIcons};
Step hideIcons{Do::HideIcons};
Step arrange(const char* frame) { return {Do::Arrange, frame}; }
Step refresh(const char* method) { return {Do::Refresh, method}; }
Step open(const char* window) { return {Do::Open, window}; }
Step status(const char* text) { return {Do::Status, text}; }

// The usual list entry: hide the lists, show the frame, fill it, name the view.
std::vector<Step> listView(const char* frame, const char* method, const char* view) {
    return {lstView, arrange(frame), refresh(method), status(view)};
}
// The usual window entry: hide the lists, open the window, then name the view.
std::vector<Step> windowView(const char* window, const char* view) { return {lstView, open(window), status(view)}; }
} // namespace

const std::vector<Command>& treeCommands() {
    static const std::vector<Command> commands = {
        {"Corvane", "", {lstView, hideCustomer, showIcons, {Do::RootIcons}}},
        {"基础信息", "", {lstView, hideCustomer, showIcons, {Do::EmptyIcons}, status("基础信息")}},
        {"会员信息", "Toolbar2#2",
         {lstView, status("会员信息"), hideIcons, arrange("fraCustomer"), refresh("ShowCustomerEnp")}},
        // The outlet list keeps a list shown before it beside it.
        {"服务网络", "Toolbar7(0)#2", {hideIcons, refresh("RShopShow"), arrange("Frame16"), status("服务网络信息")}},
        {"职员信息", "Toolbar8#2", {lstView, hideIcons, arrange("Frame2"), refresh("EmployeeSerach"), status("职员信息")}},
        {"教练信息", "Toolbar8#2", {lstView, hideIcons, arrange("Frame40"), refresh("WXGSerach"), status("教练信息")}},
        {"供应商信息", "Toolbar9(3)#2",
         {lstView, hideIcons, arrange("Frame3"), refresh("DealerShow"), status("供应商信息")}},
        {"训练项目信息", "mnuYWSZ(4)", listView("Frame39", "ShowFW", "训练项目信息")},
        {"会员投诉信息", "Toolbar10#2", listView("Frame19", "ShowCustomerTs", "会员投诉信息")},
        {"会员积分管理", "mnuYWGN(4)", listView("Frame24", "JFShow1", "会员积分管理")},
        {"刷卡进场", "mnuYWSZ(5)", {open("frmJC"), status("刷卡进场")}},
        {"会员健身记录查询", "mnuYWSZ(5)", {open("frmJSJL"), status("会员健身记录查询")}},
        {"采购订单信息", "Toolbar27#2", listView("Frame27", "ShowCGDD", "采购订单信息")},
        {"退货单信息", "Toolbar28#2", listView("Frame28", "ShowCGTH", "退货单信息")},
        {"入库单信息", "Toolbar30#2", listView("Frame30", "RKDShow", "入库单信息")},
        {"出库单信息", "Toolbar31#2", listView("Frame31", "CKDShow", "出库单信息")},
        {"转库单信息", "Toolbar29#2", listView("Frame38", "ZKDShow", "转库单信息")},
        {"库存调整单", "Toolbar34#2", listView("Frame34", "ShowTZ", "库存调整单")},
        {"当前库存信息", "Toolbar29#2", listView("Frame29", "DQKCShow", "当前库存信息")},
        {"综合提醒", "mnuYWSZ(5)", windowView("frmXTTX", "综合提醒")},
        {"私教课时购买", "mnuYWSZ(7)", windowView("frmSJGM", "私教课时购买")},
        {"私教消费", "mnuYWSZ(7)", windowView("frmSJXF", "私教消费")},
        {"私教购买记录查询", "mnuYWSZ(7)", windowView("frmSJGMJL", "私教购买记录查询")},
        {"私教消费记录查询", "mnuYWSZ(7)", windowView("frmSJXFJL", "私教消费记录查询")},
        {"私教预约", "mnuYWSZ(5)", windowView("frmSJYY", "私教预约")},
        {"课程相关设置", "mnuYWSZ(7)", windowView("frmKCSZ", "课程相关设置")},
        {"班次设置", "mnuYWSZ(5)", windowView("frmBCSZ", "班次设置")},
        {"排班", "mnuYWSZ(5)", windowView("frmPB", "排班")},
        {"请假与调班", "mnuYWSZ(5)", windowView("frmQJTB", "请假与调班")},
        {"出勤登记", "mnuYWSZ(5)", listView("Frame14", "ShowCQ", "出勤登记")},
        {"基本资料", "Toolbar34#2", windowView("frmJBZL", "基本资料")},
        {"手牌设置", "Toolbar29#2", listView("Frame1", "SPShow", "手牌设置")},
        {"储物柜设置", "Toolbar29#2", listView("Frame13", "CWShow", "储物柜设置")},
        {"储物柜价格设置", "mnuYWSZ(5)", {open("frmCwgJG"), status("储物柜价格设置")}},
        {"产品设置", "mnuYWSZ(7)", windowView("frmCPSZ", "产品设置")},
        {"型号设置", "mnuYWSZ(8)", {status("型号设置"), open("frmJXSZ")}},
        {"兑换商品设置", "", {open("frmDHSP")}},
        {"岗位设置", "mnuYWSZ(5)", {open("frmGW"), status("岗位设置")}},
        {"会员类别", "mnuYWSZ(5)", {open("frmHuiYuan"), status("会员类别")}},
        {"训练项目设置", "Toolbar9(3)#2",
         {lstView, hideIcons, arrange("Frame20"), refresh("XLXMShow"), status("训练项目设置")}},
        {"仓库", "Toolbar29#2", listView("Frame26", "ShowCK", "仓库")},
        {"积分转换率", "", {open("frmZHL")}},
        {"系统管理", "", {lstView, hideCustomer, showIcons, status("系统管理"), {Do::SystemIcons}}},
        {"修改密码", "", {status("修改密码"), open("frmPasswordChange")}},
        {"权限设置", "mnuPassword", {status("权限设置"), open("frmPower")}},
        {"数据备份", "mnuBack", {status("数据备份"), open("CopyFile")}},
        // Texts the tree offers in the groups above.
        {"课程预约", "mnuYWSZ(5)", windowView("frmYY", "课程预约")},
        {"排课", "mnuYWSZ(5)", listView("Frame6", "ShowPK", "排课记录")},
        {"会员活动信息", "Toolbar6#2", listView("Frame4", "ShowHYHD", "会员活动信息")},
        {"会员服务信息", "Toolbar4#2", {lstView, arrange("Frame5"), status("会员服务信息")}},
        {"零售单信息", "Toolbar33#2", listView("Frame33", "ShowLSDD", "零售单信息")},
        {"零售退货单信息", "Toolbar32#2", listView("Frame32", "ShowLSTHD", "零售退货单信息")},
        {"员工设置", "mnuYWSZ(2)",
         {lstView, hideIcons, arrange("Frame2"), refresh("EmployeeSerach"), status("员工设置")}},
        {"账号管理", "mnuZW(3)", {status("账号管理信息"), open("frmZW")}},
    };
    return commands;
}

const std::vector<Menu>& menus() {
    static const std::vector<Menu> bar = {
        {"mnuBus",
         "业务功能(&B)",
         {{"mnuYWGN(1)", "新增会员", "Ctrl+A"},
          {"mnuYWGN(3)", "会员活动", "Ctrl+C"},
          {"mnuYWGN(4)", "积分管理", "Ctrl+D"},
          {"mnuYWGN(8)", "散客售票", "Ctrl+H"},
          {"mnuYWGN(9)", "-", ""},
          {"mnuYWGN(10)", "遗失换卡", "Ctrl+I"}}},
        {"mnuCJ", "健身管理(&F)", {{"mnuPGD", "刷卡进场", ""}, {"mnuWG", "会员消费记录查询", ""}}},
        {"mnuControl",
         "业务设置(&C)",
         {{"mnuYWSZ(3)", "综合提醒", "Ctrl+F3"},
          {"mnuYWSZ(4)", "训练类别", "Ctrl+F4"},
          {"mnuYWSZ(5)", "会员类别", "Ctrl+F5"},
          {"mnuYWSZ(6)", "地区设置", "Ctrl+F6"},
          {"mnuYWSZ(7)", "产品设置", "Ctrl+F7"},
          {"mnuYWSZ(8)", "型号设置", "Ctrl+F8"}}},
        {"mnuCGGL", "采购管理(&G)", {{"mnuCG(1)", "采购订单", "Ctrl+Shift+F1"}, {"mnuCG(2)", "采购退货单", "Ctrl+Shift+F2"}}},
        {"mnuLSGL",
         "储物柜管理(&L)",
         {{"mnuLS(1)", "储物柜租用", "Ctrl+Shift+F3"},
          {"mnuLS(2)", "退储物柜", "Ctrl+Shift+F4"},
          {"mnuLS(3)", "储物柜到期提醒", ""},
          {"mnuLS(4)", "储物柜租用明细", ""}}},
        {"mnuSP",
         "基础资料设置(&S)",
         {{"mnuJC(1)", "基本资料", ""},
          {"mnuJC(2)", "手牌设置", ""},
          {"mnuJC(3)", "储物柜设置", ""},
          {"mnuJC(4)", "储物柜价格设置", ""},
          {"mnuJC(5)", "产品设置", ""},
          {"mnuJC(6)", "型号设置", ""},
          {"mnuJC(7)", "兑换商品设置", ""},
          {"mnuJC(8)", "岗位设置", ""},
          {"mnuJC(9)", "会员类别设置", ""},
          {"mnuJC(10)", "训练项目设置", ""},
          {"mnuJC(11)", "仓库设置", ""},
          {"mnuJC(12)", "积分转换率", ""}}},
        {"mnuJS", "健身指数与计划(&J)", {}},
        {"mnuCKGL",
         "仓库管理(&K)",
         {{"mnuCK(1)", "入库单", "Ctrl+Shift+F5"},
          {"mnuCK(2)", "出库单", "Ctrl+Shift+F6"},
          {"mnuCK(3)", "库存调整单", "Ctrl+Shift+F7"},
          {"mnuCK(4)", "当前库存", "Ctrl+Shift+F8"}}},
        {"mnuZWGL",
         "帐款管理(&M)",
         {{"mnuZW(1)", "消费结算", "Shift+F1"},
          {"mnuZW(2)", "对外付款", "Shift+F2"},
          {"mnuZW(3)", "会员充值", "Shift+F3"},
          {"mnuZW(4)", "充值记录", "Shift+F4"},
          {"mnuZW(5)", "账号管理", "Shift+F5"},
          {"mnuZW(6)", "补打充值小票", ""}}},
        {"mnuAn",
         "运营分析(&A)",
         {{"mnuAnYunYing(1)", "收入统计", ""}, {"mnuAnYunYing(2)", "支出统计", ""}, {"mnuAnYunYing(3)", "收益状况", ""}}},
        {"mnuSys",
         "系统管理(&S)",
         {{"mnuRePassword", "修改用户口令", ""}, {"mnuPassword", "权限设置", ""}, {"mnuBack", "数据库备份与还原", ""}}},
        {"mnuHelp", "帮助(&H)", {{"mnuAbout", "关于", "F1"}}},
    };
    return bar;
}

const std::vector<MenuItem>& hiddenMenuItems() {
    static const std::vector<MenuItem> items = {
        {"mnuYWGN(2)", "会员服务", ""},       {"mnuYWGN(5)", "保险理赔", ""},     {"mnuYWGN(6)", "保险投保", ""},
        {"mnuYWGN(7)", "装潢美容", ""},       {"mnuYWSZ(1)", "车辆类型维护", ""}, {"mnuYWSZ(2)", "员工状态", ""},
        {"mnuReportB(1)", "服务内容信息", ""}, {"mnuReportB(2)", "会员服务信息", ""}, {"mnuReportB(3)", "会员活动信息", ""},
        {"mnuReportB(4)", "会员投诉信息", ""}, {"mnuReportB(5)", "积分信息", ""},   {"mnuReportF(1)", "会员信息", ""},
        {"mnuReportF(2)", "车辆信息", ""},     {"mnuReportF(3)", "服务网络", ""},   {"mnuReportF(4)", "职员信息", ""},
        {"mnuReportF(5)", "维修厂信息", ""},   {"mnuReportF(7)", "保险公司信息", ""}, {"mnuReportF(8)", "配件商信息", ""},
        {"mnuReportF(9)", "库存信息", ""},
    };
    return items;
}

const std::vector<Command>& menuCommands() {
    static const std::vector<Step> newMember = {lstView, status("会员信息"), hideIcons, arrange("fraCustomer"),
                                                refresh("ShowCustomerEnp"), open("frmCusEnpAdd1")};
    static const std::vector<Step> points = {lstView, arrange("Frame24"), refresh("JFShow1"), status("积分管理")};
    static const std::vector<Command> commands = {
        {"mnuYWGN(1)", "", newMember},
        {"mnuYWGN(3)", "", {lstView, arrange("Frame4"), refresh("ShowHYHD"), status("会员活动信息")}},
        {"mnuYWGN(4)", "", points},
        {"mnuYWGN(8)", "", {open("frmSKSP")}},
        {"mnuYWGN(10)", "", {open("frmYSHK")}},
        {"mnuPGD", "", windowView("frmJC", "刷卡进场")},
        {"mnuWG", "", {lstView, hideIcons, open("frmJSJL"), status("会员健身记录")}},
        {"mnuYWSZ(3)", "", {open("frmXTTX"), status("综合提醒")}},
        {"mnuYWSZ(4)", "", windowView("frmFWAdd", "训练项目设置")},
        {"mnuYWSZ(5)", "", {open("frmHuiYuan"), status("会员类别")}},
        {"mnuYWSZ(6)", "", {status("地区设置"), open("frmZone")}},
        {"mnuYWSZ(7)", "", windowView("frmCPSZ", "产品设置")},
        {"mnuYWSZ(8)", "", {status("型号设置"), open("frmJXSZ")}},
        {"mnuCG(1)", "", {lstView, arrange("Frame27"), refresh("ShowCGDD"), status("采购订单信息"), open("frmCGAdd")}},
        {"mnuCG(2)", "", {lstView, arrange("Frame28"), refresh("ShowCGTH"), status("退货单信息"), open("frmTHAdd")}},
        {"mnuLS(1)", "", {lstView, status("储物柜租用"), open("frmCWGZY")}},
        {"mnuLS(2)", "", {lstView, status("退储物柜信息"), open("frmCWGTH")}},
        {"mnuLS(3)", "", {lstView, status("储物柜到期提醒"), open("frmCWGTX")}},
        {"mnuLS(4)", "", {lstView, status("储物柜租用明细"), open("frmCWGZYMX")}},
        {"mnuJC(1)", "", {lstView, status("基本资料"), open("frmJBZL")}},
        {"mnuJC(2)", "", {lstView, status("手牌设置"), arrange("Frame1"), refresh("SPShow")}},
        {"mnuJC(3)", "", {lstView, status("储物柜设置"), arrange("Frame13"), refresh("CWShow")}},
        {"mnuJC(4)", "", {lstView, status("储物柜价格设置"), open("frmCwgJG")}},
        {"mnuJC(5)", "", {lstView, status("产品设置"), open("frmCPSZ")}},
        {"mnuJC(6)", "", {lstView, status("型号设置"), open("frmJXSZ")}},
        {"mnuJC(7)", "", {lstView, status("兑换商品设置"), open("frmDHSP")}},
        {"mnuJC(8)", "", {lstView, status("岗位设置"), open("frmGW")}},
        {"mnuJC(9)", "", {lstView, status("会员类别设置"), open("frmHuiYuan")}},
        {"mnuJC(10)", "", {lstView, status("训练项目设置"), arrange("Frame39"), refresh("ShowFW")}},
        {"mnuJC(11)", "", {lstView, status("仓库设置"), arrange("Frame26"), refresh("ShowCK")}},
        {"mnuJC(12)", "", {lstView, status("积分转换率设置"), open("frmZHL")}},
        {"mnuJS", "", {open("frmJSZSJH"), status("健身指数与计划")}},
        {"mnuCK(1)", "", {lstView, arrange("Frame30"), refresh("RKDShow"), status("入库单信息"), open("frmRKDAdd")}},
        {"mnuCK(2)", "", {lstView, arrange("Frame31"), refresh("CKDShow"), status("出库单信息"), open("frmCKDAdd")}},
        {"mnuCK(3)", "", {lstView, arrange("Frame34"), refresh("ShowTZ"), status("库存调整单"), open("frmDQKCTZ")}},
        {"mnuCK(4)", "", listView("Frame29", "DQKCShow", "当前库存信息")},
        {"mnuZW(1)", "", {open("frmSKD")}},
        {"mnuZW(2)", "", {open("frmFKD")}},
        {"mnuZW(3)", "", {open("frmCZ")}},
        {"mnuZW(4)", "", {open("frmCZJL")}},
        {"mnuZW(5)", "", {open("frmZW")}},
        {"mnuZW(6)", "", {open("frmCZBu")}},
        {"mnuAnYunYing(1)", "", {open("frmBuPo")}},
        {"mnuAnYunYing(2)", "", {open("frmCuPo")}},
        {"mnuAnYunYing(3)", "", {open("frmTJ")}},
        {"mnuRePassword", "", {open("frmPasswordChange")}},
        {"mnuPassword", "", {open("frmPower")}},
        {"mnuBack", "", {open("CopyFile")}},
        {"mnuAbout", "", {open("frmAbout")}},
        {"Toolbar1#1", "", newMember},
        {"Toolbar1#2", "", windowView("frmSKSP", "散客售票")},
        {"Toolbar1#3", "", windowView("frmJC", "刷卡进场")},
        {"Toolbar1#4", "", points},
        {"Toolbar1#6", "", {lstView, status("日收入统计"), open("frmSTJ")}},
        {"Toolbar1#7", "", {lstView, status("月收入统计"), open("frmYTJ")}},
        {"Toolbar1#12", "", {open("frmSKD")}},
        {"Toolbar1#13", "", {open("frmCZ")}},
        {"Toolbar1#14", "", {open("frmFKD")}},
        {"Toolbar1#16", "mnuAnYunYing(1)", {open("frmBuPo")}},
        {"Toolbar1#17", "mnuAnYunYing(2)", {open("frmCuPo")}},
        {"Toolbar1#18", "mnuAnYunYing(3)", {open("frmTJ")}},
    };
    return commands;
}

const std::vector<const char*>& toolbar1Captions() {
    static const std::vector<const char*> captions = {
        "新增会员", "散客售票", "刷卡进场", "积分管理", "-",        "日经营统计", "月经营统计", "-",        "保险投保",
        "保险理赔", "-",        "消费结算", "会员充值", "对外付款", "-",          "收入统计",   "支出统计", "收益状况"};
    return captions;
}

const std::set<int>& hiddenToolbar1() {
    static const std::set<int> hidden = {9, 10, 11};
    return hidden;
}

namespace {
const std::vector<const char*> SetA = {"新增", "查询", "查看", "修改", "导出", "打印", "删除"};
const std::vector<const char*> SetB = {"新增", "查询", "查看", "修改", "导出", "删除"};
const std::vector<const char*> SetC = {"新增", "查看", "修改", "导出", "打印", "删除"};
const std::vector<const char*> SetD = {"新增", "查询", "查看", "修改", "导出", "审核", "撤销", "删除"};

QList<ListColumn> cols(std::initializer_list<ListColumn> columns) { return QList<ListColumn>(columns); }
QList<ListColumn> plain(std::initializer_list<const char*> titles) {
    QList<ListColumn> columns;
    for (const char* t : titles)
        columns.push_back({QString::fromUtf8(t)});
    return columns;
}
ListColumn c(const char* title, int width = 1440) { return {QString::fromUtf8(title), width}; }
} // namespace

const std::vector<FrameSpec>& frameSpecs() {
    static const std::vector<FrameSpec> frames = {
        {"fraCustomer", "会员信息", "Toolbar2", SetA, {}, {}, "lstEnp",
         cols({c("会员卡号", 1640), c("会员类型", 1040), c("会员名称", 2040), c("入会时间"), c("会员状态"),
               c("会籍顾问", 1340), c("联系电话"), c("联系地址", 2440), c("所属分部")}),
         true, "frmCusEnpMod1", "ShowCustomerEnp", 6},
        {"Frame24", "会员积分管理", "Toolbar25", {"设置", "消费", "查询", "修改", "导出", "打印"}, {1, 2, 6}, {},
         "lstJFGL",
         plain({"会员卡号", "会员类型", "会员名称", "消费积分", "奖励积分", "使用积分", "剩余积分", "所属分部"}), true,
         "frmJFShow", "JFShow1", 6},
        {"Frame9", "积分管理", "Toolbar12", {"设置", "查询", "查看", "导出", "打印"}, {5}, {}, "lstJF",
         plain({"会员卡号", "会员名称", "会员类型", "消费金额", "当前积分"}), true, "frmJFShow", "JFShow", 6},
        {"Frame10", "应收款信息", "Toolbar16", {"新增", "查看", "导出", "打印"}, {2}, {}, "lstYS",
         plain({"会员卡号", "应收款"}), false, "", "YSShow", 6},
        {"Frame17", "应付款信息", "Toolbar17", {"新增", "查看", "导出", "打印"}, {2}, {}, "lstYF",
         plain({"往来单位", "应付款"}), false, "", "YFShow", 6},
        {"Frame4", "会员活动", "Toolbar6", {"新增", "报名", "修改", "导出", "打印", "删除"}, {}, {}, "lstHYHD",
         plain({"活动编号", "活动名称", "详细描述", "计划时间", "开始时间", "结束时间", "费用", "状态", "经办人", "备注"}),
         true, "frmHYHDShow", "ShowHYHD", 6},
        {"Frame19", "投诉信息", "Toolbar10", SetA, {6}, {}, "lstTS",
         cols({c("会员卡号", 1040), c("会员类型", 1040), c("所属分部"), c("会员名称"), c("联系人", 1140),
               c("联系电话", 1140), c("投诉员工姓名")}),
         true, "frmTSShow", "ShowCustomerTs", 6},
        {"Frame39", "服务内容训练项目", "Toolbar39", SetC, {}, {}, "lstFWNR",
         cols({c("训练项目类型"), c("训练项目名称"), c("收费标准(元)", 1200), c("制定时间"), c("备注")}), true,
         "frmFWNRUpdate", "ShowFW", 6},
        {"Frame1", "手牌设置", "Toolbar15", SetB, {2, 3, 5}, {}, "lstSP", plain({"分店", "手牌号", "状态"}), false, "",
         "SPShow", 5},
        {"Frame13", "储物柜设置", "Toolbar18", SetB, {2, 3, 5}, {}, "lstCW", plain({"分店", "号码", "状态"}), false, "",
         "CWShow", 5},
        {"Frame5", "会员服务", "Toolbar4", SetA, {6}, {}, "lstHYFW",
         plain({"服务编号", "会员卡号", "会员名称", "服务内容", "开始时间", "结束时间", "金额", "经办人", "详细描述",
                "处理情况", "出险地点", "客户意见", "服务车牌号", "备注"}),
         false, "", "", 6},
        {"Frame2", "职员信息", "Toolbar8", SetC, {}, {3, 6}, "lstEmployee",
         cols({c("姓名", 800), c("性别", 800), c("年龄", 800), c("位置", 701), c("档案号"), c("驾驶证号"), c("地址"),
               c("电话"), c("聘用时间"), c("学历", 700), c("岗位", 800), c("状态"), c("备注")}),
         true, "frmEmployeeModify", "EmployeeSerach", 6},
        {"Frame40", "教练信息", "Toolbar40", SetC, {}, {}, "lstWXG",
         cols({c("姓名"), c("性别", 800), c("年龄", 800), c("位置", 701), c("身份证号"), c("档案号"), c("地址"),
               c("电话"), c("聘用时间"), c("学历", 700), c("状态"), c("备注")}),
         false, "", "WXGSerach", 6},
        {"Frame14", "出勤登记", "Toolbar19", SetB, {3, 4}, {}, "lstCQ",
         plain({"分店", "员工编号", "员工姓名", "日期", "迟到", "早退", "请假", "旷工"}), false, "", "ShowCQ", 6},
        {"Frame6", "排课信息(双击进行排课)", "", {}, {}, {}, "lstPK", plain({"星期"}), false, "frmPKAdd", "ShowPK", 6},
        {"Frame20", "训练项目设置", "Toolbar21", SetA, {4, 6}, {}, "lstXLXM",
         cols({c("编号", 1040), c("名称", 1040), c("简码"), c("动作要点", 2440)}), false, "frmXLXMMo", "XLXMShow", 5},
        {"Frame16", "服务网络信息", "Toolbar7(0)", SetC, {}, {}, "lstRShop",
         plain({"名称", "省份", "城市", "地址", "电话", "邮件", "负责人", "备注"}), true, "frmRShopModify", "RShopShow", 6},
        {"Frame3", "供应商信息", "Toolbar9(3)", SetC, {}, {}, "lstDealer",
         plain({"名称", "地址", "电话", "邮件", "联系人", "备注"}), false, "", "DealerShow", 6},
        {"Frame26", "仓库信息", "Toolbar26", {"新增", "查看", "修改", "导出", "删除"}, {}, {}, "lstCK",
         plain({"网点名称", "仓库名称", "备注"}), true, "", "ShowCK", 6},
        {"Frame27", "采购订单信息", "Toolbar27", SetD, {}, {}, "lstCGDD",
         cols({c("采购订单编号"), c("供货单位"), c("收货仓库", 2440), c("制订时间"), c("状态"), c("经办人"), c("备注")}),
         true, "", "ShowCGDD", 6},
        {"Frame28", "采购退货单信息", "Toolbar28", SetD, {}, {}, "LstTH",
         cols({c("采购退货单编号"), c("供货单位"), c("退货仓库", 2440), c("制订时间"), c("状态"), c("经办人"),
               c("备注")}),
         true, "", "ShowCGTH", 6},
        {"Frame33", "零售单信息", "Toolbar33", SetD, {}, {}, "lstLS",
         cols({c("零售单编号"), c("发票编号"), c("客户名称"), c("地址"), c("电话"), c("发货仓库", 2440), c("付款方式"),
               c("制订时间"), c("状态"), c("经办人"), c("备注")}),
         true, "", "ShowLSDD", 6},
        {"Frame32", "零售退货单信息", "Toolbar32", SetD, {}, {}, "lstLSTH",
         cols({c("零售退货单编号"), c("发票编号"), c("客户名称"), c("地址"), c("电话"), c("发货仓库", 2440),
               c("付款方式"), c("制订时间"), c("退货时间"), c("状态"), c("经办人"), c("备注")}),
         true, "", "ShowLSTHD", 6},
        {"Frame30", "入库单信息", "Toolbar30", SetD, {3}, {}, "lstRKD",
         cols({c("入库单编号"), c("对应订单编号", 2440), c("入库时间"), c("入库类型"), c("状态"), c("经办人"),
               c("备注")}),
         true, "", "RKDShow", 6},
        {"Frame31", "出库单信息", "Toolbar31", SetD, {3}, {}, "lstCKD",
         cols({c("出库单编号"), c("对应订单编号", 2440), c("出库时间"), c("出库类型"), c("状态"), c("经办人"),
               c("备注")}),
         true, "", "CKDShow", 6},
        {"Frame29", "当前库存信息", "Toolbar29", {"新增", "查询", "修改", "导出", "删除"}, {1, 5}, {}, "lstDQKC",
         cols({c("产品编码", 1540), c("产品类型"), c("产品名称", 1040), c("品牌", 1000), c("系列", 1040),
               c("数量", 1040), c("销售价(元)"), c("总金额(元)"), c("所属仓库", 1940), c("低库存警戒数", 1800),
               c("高库存警戒数", 1800)}),
         true, "frmDQKCUpdate", "DQKCShow", 5},
        {"Frame38", "转库单信息", "Toolbar38", SetD, {3}, {}, "lstZKD",
         cols({c("转库单编号"), c("转出仓库", 2440), c("转入仓库"), c("时间"), c("状态"), c("经办人"), c("备注")}),
         false, "", "ZKDShow", 5},
        {"Frame34", "库存调整单", "Toolbar34", SetD, {3}, {}, "lstKCTZ",
         cols({c("库存调整单编号", 2440), c("类别"), c("时间"), c("经办人"), c("仓库"), c("状态"), c("备注")}), true, "",
         "ShowTZ", 6},
        // Laid out for the gating of their toolbars, never shown.
        {"fraVehicle", "车辆信息", "Toolbar5(0)", SetA, {}, {}, "lstVe", {}, false, "", "", 6, false},
        {"Frame36", "驾驶员信息", "Toolbar36", SetA, {}, {}, "lstJSY", {}, false, "", "", 6, false},
        {"Frame23", "零部件信息", "Toolbar24", SetA, {}, {}, "lstLBJ", {}, false, "", "", 6, false},
        {"Frame7", "零部件领用记录", "Toolbar11(5)", SetA, {}, {}, "lstFitUseHis", {}, false, "", "", 6, false},
        {"Frame8", "库存信息", "Toolbar9(4)", SetA, {}, {}, "lstFitInStore", {}, false, "", "", 6, false},
        {"Frame22", "会员活动", "Toolbar23", SetA, {}, {}, "lstHDHY", {}, true, "", "", 6, false},
    };
    return frames;
}

const std::vector<NamedWindow>& windowsOpenedByName() {
    static const std::vector<NamedWindow> windows = {
        {"frmXTTX", "the login, once the main window shows"},
        {"frmJFXFAdd1", "the checkout frmSKD, its toolbar's 积分兑换"},
        {"frmCuEnpSerach2", "the activity sign-up frmCJHD, its 查找"},
        {"frmJKZSAdd1", "the member edit window frmCusEnpMod1, the measurements' 新增"},
        {"frmJKZSUpdate1", "the member edit window frmCusEnpMod1, the measurements' 修改"},
        {"frmJSZSAdd1", "the member edit window frmCusEnpMod1, the plans' 新增"},
        {"frmJSJHUpdate1", "the member edit window frmCusEnpMod1, the plans' 修改"},
    };
    return windows;
}

} // namespace tavik::ui
