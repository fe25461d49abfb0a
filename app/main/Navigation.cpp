/*
 * Holds the main window's navigation as constant tables: the tree, the menus, the main toolbar,
 * the list frames and the steps a click sets off. A click is looked up by node text or control
 * name in a command table, whose row may name a gate control and lists steps that arrange a frame,
 * load it, open a window or write the status. The tables are tied together mostly by strings, such
 * as frame names and control names, so the compiler does not notice a mismatch. Each is built on
 * its function's first call and then never changes.
 */
#include "main/Navigation.h"

namespace tavik::ui {

// Maps a refresher to its name through a switch without a default, so that a compiler which checks
// enum switches can point out an enumerator added without a case here. The strings repeat the
// enumerators letter for letter. None gives an empty string, so a caller can test the result with
// isEmpty() to learn that a frame has nothing to load.
QString refresherName(Refresh refresher) {
    switch (refresher) {
    case Refresh::None:
        return {};
    case Refresh::ShowCustomerEnp:
        return QStringLiteral("ShowCustomerEnp");
    // JFShow1 and JFShow are two refreshers, not variants of one: frameSpecs gives JFShow1 to
    // lstJFGL in Frame24 and JFShow to lstJF in Frame9. Swapping them would load the wrong list.
    case Refresh::JFShow1:
        return QStringLiteral("JFShow1");
    case Refresh::JFShow:
        return QStringLiteral("JFShow");
    case Refresh::YSShow:
        return QStringLiteral("YSShow");
    case Refresh::YFShow:
        return QStringLiteral("YFShow");
    case Refresh::ShowHYHD:
        return QStringLiteral("ShowHYHD");
    case Refresh::ShowCustomerTs:
        return QStringLiteral("ShowCustomerTs");
    case Refresh::ShowFW:
        return QStringLiteral("ShowFW");
    case Refresh::SPShow:
        return QStringLiteral("SPShow");
    case Refresh::CWShow:
        return QStringLiteral("CWShow");
    // The spelling, here and in WXGSerach, is that of the enumerator. Whoever compares names
    // relies on it, so change both sides together or neither.
    case Refresh::EmployeeSerach:
        return QStringLiteral("EmployeeSerach");
    case Refresh::WXGSerach:
        return QStringLiteral("WXGSerach");
    case Refresh::ShowCQ:
        return QStringLiteral("ShowCQ");
    case Refresh::ShowPK:
        return QStringLiteral("ShowPK");
    case Refresh::XLXMShow:
        return QStringLiteral("XLXMShow");
    case Refresh::RShopShow:
        return QStringLiteral("RShopShow");
    case Refresh::DealerShow:
        return QStringLiteral("DealerShow");
    case Refresh::ShowCK:
        return QStringLiteral("ShowCK");
    case Refresh::ShowCGDD:
        return QStringLiteral("ShowCGDD");
    case Refresh::ShowCGTH:
        return QStringLiteral("ShowCGTH");
    case Refresh::ShowLSDD:
        return QStringLiteral("ShowLSDD");
    case Refresh::ShowLSTHD:
        return QStringLiteral("ShowLSTHD");
    case Refresh::RKDShow:
        return QStringLiteral("RKDShow");
    case Refresh::CKDShow:
        return QStringLiteral("CKDShow");
    case Refresh::DQKCShow:
        return QStringLiteral("DQKCShow");
    case Refresh::ZKDShow:
        return QStringLiteral("ZKDShow");
    case Refresh::ShowTZ:
        return QStringLiteral("ShowTZ");
    }
    // Reached only by a value that matches no case, such as an integer cast to Refresh. Without
    // this return such a value would run off the end of a non-void function, which is undefined
    // behaviour.
    return {};
}

// A row gives the parent's key, the node's own key, its text and its picture number. Each parent
// stands above its children, so one pass from the top can build the tree: "Mirt" has the empty
// parent and comes first, then dFound under it, then dCus under dFound. Keep that order when
// adding a group. The rows at the end still belong to dBu, dCaiGou, dKCSZ and dSZ, because the key
// decides the group and not the position in the table.
const std::vector<TreeNode>& treeNodes() {
    // An empty key marks a row that no other row names as its parent. The text is what
    // MainWindow::nodeClick receives, so it has to be unique in the tree and equal to the name in
    // treeCommands, character for character: the node 仓库 under dSZ belongs to the command 仓库,
    // while 仓库管理 is a different node. A group heading can go without a command, as 采购管理 does.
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
        // The stock documents take the documents' picture, the current stock
        // that of the warehouse lists.
        {"dCangKu", "", "转库单信息", 41},
        {"dCangKu", "", "库存调整单", 41},
        {"dCangKu", "", "当前库存信息", 13},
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
// Steps without an argument are kept as ready values, and the command tables copy them when they
// are first built. Changing one of these objects after that would not reach the rows already made.
Step lstView{Do::LstView};
// A step of its own because MainWindow::hideLists spares the member frame. The entries that show
// the icon pane need both steps, or the member list would stay in front of the icons.
Step hideCustomer{Do::HideCustomer};
// Together with hideIcons this sets whether the icon pane is wanted once no list frame is shown.
// While a frame is up the pane stays covered either way, so the choice becomes visible only after
// the lists are hidden.
Step showIcons{Do::ShowIcons};
Step hideIcons{Do::HideIcons};
// Makes the step that shows a frame; nothing is shown yet. The name has to be the .frame of a row
// in frameSpecs that is not GatingOnly. The step keeps the pointer it is given in a table that
// lives until the program ends, so pass string literals.
Step arrange(const char* frame) {
    return {Do::Arrange, frame};
}
// Sets its members by name because the refresher is not the second member of Step, which is where
// the text of the other steps goes. The text keeps its default.
Step refresh(Refresh list) {
    return {.what = Do::Refresh, .refresher = list};
}
// The window is opened modally, so with the steps run in order whatever follows this one waits
// until the user has closed the window.
Step open(const char* window) {
    return {Do::Open, window};
}
// Makes the step that names the current view in the status bar. Its text is given separately from
// the node or menu text because the two can differ: the node 排课 reports 排课记录.
Step status(const char* text) {
    return {Do::Status, text};
}

// The usual list entry: hide the lists, show the frame, fill it, name the view.
std::vector<Step> listView(const char* frame, Refresh list, const char* view) {
    // No HideCustomer is needed here, because arranging a list frame hides the member frame too.
    // HideIcons is left out as well, so the icon pane keeps its earlier setting and can return
    // when the frame is hidden. Entries that must also switch the icons off, such as 职员信息, spell
    // out their steps. The refresher given here should be the one frameSpecs holds for the same
    // frame: Frame27 goes with ShowCGDD in both tables.
    return {lstView, arrange(frame), refresh(list), status(view)};
}
// The usual window entry: hide the lists, open the window, then name the view.
std::vector<Step> windowView(const char* window, const char* view) {
    // Since open comes before status, the status bar keeps its former text while the window is up
    // and changes once it closes. Rows that want the new name visible behind the window put status
    // first, as 型号设置 does. The member frame is not hidden by these steps, so it stays where it was
    // if it was showing.
    return {lstView, open(window), status(view)};
}
} // namespace

// A row gives the node's text, the control that gates it and the steps. The gate is a menu item or
// toolbar button whose enabled state decides whether the node may act, and an empty string names
// no control. It need not belong to the frame being shown: 转库单信息 arranges Frame38, whose toolbar
// is Toolbar38, but is gated by Toolbar29#2. Disabling one control can therefore close several
// nodes, as mnuYWSZ(5) does for 排班, 班次设置, 私教预约 and others.
const std::vector<Command>& treeCommands() {
    // Rows that look alike differ on purpose in their steps, so check each before replacing it
    // with listView or windowView. 职员信息 and 员工设置 show the same Frame2 with the same refresher, but
    // have different gates and status texts. 刷卡进场 has no LstView and leaves the current list in
    // place, whereas the menu item mnuPGD hides the lists first. 会员服务信息 has no refresh step, just
    // as Frame5 has no refresher. 兑换商品设置 writes no status, so the panel keeps its last text.
    // "CopyFile" is a window name like the frm ones.
    static const std::vector<Command> commands = {
        {"Corvane", "", {lstView, hideCustomer, showIcons, {Do::RootIcons}}},
        {"基础信息", "", {lstView, hideCustomer, showIcons, {Do::EmptyIcons}, status("基础信息")}},
        {"会员信息",
         "Toolbar2#2",
         {lstView, status("会员信息"), hideIcons, arrange("fraCustomer"), refresh(Refresh::ShowCustomerEnp)}},
        // The outlet list keeps a list shown before it beside it.
        {"服务网络",
         "Toolbar7(0)#2",
         {hideIcons, refresh(Refresh::RShopShow), arrange("Frame16"), status("服务网络信息")}},
        {"职员信息",
         "Toolbar8#2",
         {lstView, hideIcons, arrange("Frame2"), refresh(Refresh::EmployeeSerach), status("职员信息")}},
        {"教练信息",
         "Toolbar8#2",
         {lstView, hideIcons, arrange("Frame40"), refresh(Refresh::WXGSerach), status("教练信息")}},
        {"供应商信息",
         "Toolbar9(3)#2",
         {lstView, hideIcons, arrange("Frame3"), refresh(Refresh::DealerShow), status("供应商信息")}},
        {"训练项目信息", "mnuYWSZ(4)", listView("Frame39", Refresh::ShowFW, "训练项目信息")},
        {"会员投诉信息", "Toolbar10#2", listView("Frame19", Refresh::ShowCustomerTs, "会员投诉信息")},
        {"会员积分管理", "mnuYWGN(4)", listView("Frame24", Refresh::JFShow1, "会员积分管理")},
        {"刷卡进场", "mnuYWSZ(5)", {open("frmJC"), status("刷卡进场")}},
        {"会员健身记录查询", "mnuYWSZ(5)", {open("frmJSJL"), status("会员健身记录查询")}},
        {"采购订单信息", "Toolbar27#2", listView("Frame27", Refresh::ShowCGDD, "采购订单信息")},
        {"退货单信息", "Toolbar28#2", listView("Frame28", Refresh::ShowCGTH, "退货单信息")},
        {"入库单信息", "Toolbar30#2", listView("Frame30", Refresh::RKDShow, "入库单信息")},
        {"出库单信息", "Toolbar31#2", listView("Frame31", Refresh::CKDShow, "出库单信息")},
        {"转库单信息", "Toolbar29#2", listView("Frame38", Refresh::ZKDShow, "转库单信息")},
        {"库存调整单", "Toolbar34#2", listView("Frame34", Refresh::ShowTZ, "库存调整单")},
        {"当前库存信息", "Toolbar29#2", listView("Frame29", Refresh::DQKCShow, "当前库存信息")},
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
        {"出勤登记", "mnuYWSZ(5)", listView("Frame14", Refresh::ShowCQ, "出勤登记")},
        {"基本资料", "Toolbar34#2", windowView("frmJBZL", "基本资料")},
        {"手牌设置", "Toolbar29#2", listView("Frame1", Refresh::SPShow, "手牌设置")},
        {"储物柜设置", "Toolbar29#2", listView("Frame13", Refresh::CWShow, "储物柜设置")},
        {"储物柜价格设置", "mnuYWSZ(5)", {open("frmCwgJG"), status("储物柜价格设置")}},
        {"产品设置", "mnuYWSZ(7)", windowView("frmCPSZ", "产品设置")},
        {"型号设置", "mnuYWSZ(8)", {status("型号设置"), open("frmJXSZ")}},
        {"兑换商品设置", "", {open("frmDHSP")}},
        {"岗位设置", "mnuYWSZ(5)", {open("frmGW"), status("岗位设置")}},
        {"会员类别", "mnuYWSZ(5)", {open("frmHuiYuan"), status("会员类别")}},
        {"训练项目设置",
         "Toolbar9(3)#2",
         {lstView, hideIcons, arrange("Frame20"), refresh(Refresh::XLXMShow), status("训练项目设置")}},
        {"仓库", "Toolbar29#2", listView("Frame26", Refresh::ShowCK, "仓库")},
        {"积分转换率", "", {open("frmZHL")}},
        {"系统管理", "", {lstView, hideCustomer, showIcons, status("系统管理"), {Do::SystemIcons}}},
        {"修改密码", "", {status("修改密码"), open("frmPasswordChange")}},
        {"权限设置", "mnuPassword", {status("权限设置"), open("frmPower")}},
        {"数据备份", "mnuBack", {status("数据备份"), open("CopyFile")}},
        // Texts the tree offers in the groups above.
        {"课程预约", "mnuYWSZ(5)", windowView("frmYY", "课程预约")},
        {"排课", "mnuYWSZ(5)", listView("Frame6", Refresh::ShowPK, "排课记录")},
        {"会员活动信息", "Toolbar6#2", listView("Frame4", Refresh::ShowHYHD, "会员活动信息")},
        {"会员服务信息", "Toolbar4#2", {lstView, arrange("Frame5"), status("会员服务信息")}},
        {"零售单信息", "Toolbar33#2", listView("Frame33", Refresh::ShowLSDD, "零售单信息")},
        {"零售退货单信息", "Toolbar32#2", listView("Frame32", Refresh::ShowLSTHD, "零售退货单信息")},
        {"员工设置",
         "mnuYWSZ(2)",
         {lstView, hideIcons, arrange("Frame2"), refresh(Refresh::EmployeeSerach), status("员工设置")}},
        {"账号管理", "mnuZW(3)", {status("账号管理信息"), open("frmZW")}},
    };
    return commands;
}

// A menu holds a control name, a caption and its items, and an item holds a name, a caption and a
// shortcut, where an empty shortcut means none. The names are the keys for menuCommands, for the
// gates in treeCommands and for permissions, so a caption can be reworded freely but a name
// cannot. The numbers in brackets are part of the name and need not be consecutive: mnuYWGN goes
// from 4 to 8 because hiddenMenuItems holds 5 to 7.
const std::vector<Menu>& menus() {
    // A caption of "-" is a separator; it has a name, mnuYWGN(9), but no command. mnuJS has no
    // items and appears in menuCommands under its own name, so the bar entry itself is what the
    // user chooses. The shortcuts are all different and should stay so, since Qt triggers neither
    // action when two enabled ones share a key sequence in the same window. The & in a caption
    // marks the letter used with Alt.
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
        {"mnuCGGL",
         "采购管理(&G)",
         {{"mnuCG(1)", "采购订单", "Ctrl+Shift+F1"}, {"mnuCG(2)", "采购退货单", "Ctrl+Shift+F2"}}},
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
         {{"mnuAnYunYing(1)", "收入统计", ""},
          {"mnuAnYunYing(2)", "支出统计", ""},
          {"mnuAnYunYing(3)", "收益状况", ""}}},
        {"mnuSys",
         "系统管理(&S)",
         {{"mnuRePassword", "修改用户口令", ""},
          {"mnuPassword", "权限设置", ""},
          {"mnuBack", "数据库备份与还原", ""}}},
        {"mnuHelp", "帮助(&H)", {{"mnuAbout", "关于", "F1"}}},
    };
    return bar;
}

// Controls that are never seen but still have to exist by name, because a gate or a permission can
// refer to them. The node 员工设置, for example, is gated by mnuYWSZ(2), which is defined only here;
// dropping that row would leave the gate without a control. Names must not repeat one from
// menus(), as both kinds are looked up by name in the same way. None of these items has a row in
// menuCommands.
const std::vector<MenuItem>& hiddenMenuItems() {
    static const std::vector<MenuItem> items = {
        {"mnuYWGN(2)", "会员服务", ""},        {"mnuYWGN(5)", "保险理赔", ""},
        {"mnuYWGN(6)", "保险投保", ""},        {"mnuYWGN(7)", "装潢美容", ""},
        {"mnuYWSZ(1)", "车辆类型维护", ""},    {"mnuYWSZ(2)", "员工状态", ""},
        {"mnuReportB(1)", "服务内容信息", ""}, {"mnuReportB(2)", "会员服务信息", ""},
        {"mnuReportB(3)", "会员活动信息", ""}, {"mnuReportB(4)", "会员投诉信息", ""},
        {"mnuReportB(5)", "积分信息", ""},     {"mnuReportF(1)", "会员信息", ""},
        {"mnuReportF(2)", "车辆信息", ""},     {"mnuReportF(3)", "服务网络", ""},
        {"mnuReportF(4)", "职员信息", ""},     {"mnuReportF(5)", "维修厂信息", ""},
        {"mnuReportF(7)", "保险公司信息", ""}, {"mnuReportF(8)", "配件商信息", ""},
        {"mnuReportF(9)", "库存信息", ""},
    };
    return items;
}

// Has the same row layout as treeCommands, but the first string is a control name: a menu item,
// the menu mnuJS, or a main-toolbar button written as "Toolbar1#" and its number. Apart from
// separators, each item in menus() has a row here, so a new item needs one too.
const std::vector<Command>& menuCommands() {
    // Shared by the menu item mnuYWGN(1) and the button Toolbar1#1, so both stay alike. The member
    // list is shown and loaded before the modal window opens and is therefore visible behind it.
    // No step after open loads the list again; a window that changes the data can ask for that
    // through MainWindow::refreshIfOpen.
    static const std::vector<Step> newMember = {lstView,
                                                status("会员信息"),
                                                hideIcons,
                                                arrange("fraCustomer"),
                                                refresh(Refresh::ShowCustomerEnp),
                                                open("frmCusEnpAdd1")};
    // Shared by mnuYWGN(4) and Toolbar1#4. The tree's 会员积分管理 shows the same frame with the same
    // refresher but writes a different status text, so it has a row of its own.
    static const std::vector<Step> points = {lstView, arrange("Frame24"), refresh(Refresh::JFShow1),
                                             status("积分管理")};
    // Has to follow newMember and points, whose steps are copied into it. The gate is empty except
    // for Toolbar1#16 to #18, which borrow the menu items mnuAnYunYing(1) to (3): when one of
    // those is disabled, the button with the same window is held back as well. The other rows name
    // no second control. Rows such as mnuCG(1) show and load the list, write the status and open
    // the entry window last, so that the screen is complete while the window waits for the user.
    static const std::vector<Command> commands = {
        {"mnuYWGN(1)", "", newMember},
        {"mnuYWGN(3)", "", {lstView, arrange("Frame4"), refresh(Refresh::ShowHYHD), status("会员活动信息")}},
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
        {"mnuCG(1)",
         "",
         {lstView, arrange("Frame27"), refresh(Refresh::ShowCGDD), status("采购订单信息"), open("frmCGAdd")}},
        {"mnuCG(2)",
         "",
         {lstView, arrange("Frame28"), refresh(Refresh::ShowCGTH), status("退货单信息"), open("frmTHAdd")}},
        {"mnuLS(1)", "", {lstView, status("储物柜租用"), open("frmCWGZY")}},
        {"mnuLS(2)", "", {lstView, status("退储物柜信息"), open("frmCWGTH")}},
        {"mnuLS(3)", "", {lstView, status("储物柜到期提醒"), open("frmCWGTX")}},
        {"mnuLS(4)", "", {lstView, status("储物柜租用明细"), open("frmCWGZYMX")}},
        {"mnuJC(1)", "", {lstView, status("基本资料"), open("frmJBZL")}},
        {"mnuJC(2)", "", {lstView, status("手牌设置"), arrange("Frame1"), refresh(Refresh::SPShow)}},
        {"mnuJC(3)", "", {lstView, status("储物柜设置"), arrange("Frame13"), refresh(Refresh::CWShow)}},
        {"mnuJC(4)", "", {lstView, status("储物柜价格设置"), open("frmCwgJG")}},
        {"mnuJC(5)", "", {lstView, status("产品设置"), open("frmCPSZ")}},
        {"mnuJC(6)", "", {lstView, status("型号设置"), open("frmJXSZ")}},
        {"mnuJC(7)", "", {lstView, status("兑换商品设置"), open("frmDHSP")}},
        {"mnuJC(8)", "", {lstView, status("岗位设置"), open("frmGW")}},
        {"mnuJC(9)", "", {lstView, status("会员类别设置"), open("frmHuiYuan")}},
        {"mnuJC(10)", "", {lstView, status("训练项目设置"), arrange("Frame39"), refresh(Refresh::ShowFW)}},
        {"mnuJC(11)", "", {lstView, status("仓库设置"), arrange("Frame26"), refresh(Refresh::ShowCK)}},
        {"mnuJC(12)", "", {lstView, status("积分转换率设置"), open("frmZHL")}},
        {"mnuJS", "", {open("frmJSZSJH"), status("健身指数与计划")}},
        {"mnuCK(1)",
         "",
         {lstView, arrange("Frame30"), refresh(Refresh::RKDShow), status("入库单信息"), open("frmRKDAdd")}},
        {"mnuCK(2)",
         "",
         {lstView, arrange("Frame31"), refresh(Refresh::CKDShow), status("出库单信息"), open("frmCKDAdd")}},
        {"mnuCK(3)",
         "",
         {lstView, arrange("Frame34"), refresh(Refresh::ShowTZ), status("库存调整单"), open("frmDQKCTZ")}},
        {"mnuCK(4)", "", listView("Frame29", Refresh::DQKCShow, "当前库存信息")},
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

// The position in this list, counted from 1 and including separators, is the number in
// "Toolbar1#n". 消费结算 is the twelfth entry, so its command is Toolbar1#12, which opens frmSKD like
// the menu item mnuZW(1). Inserting or removing a caption shifts all later numbers, and
// menuCommands and hiddenToolbar1 must then be changed with it.
const std::vector<const char*>& toolbar1Captions() {
    static const std::vector<const char*> captions = {
        "新增会员",   "散客售票", "刷卡进场", "积分管理", "-",        "日经营统计",
        "月经营统计", "-",        "保险投保", "保险理赔", "-",        "消费结算",
        "会员充值",   "对外付款", "-",        "收入统计", "支出统计", "收益状况"};
    return captions;
}

// Uses the same count from 1 as the captions: 9 is 保险投保, 10 is 保险理赔 and 11 the separator after
// them, which would otherwise stand right beside the one at 8. The entries stay in the caption
// list so that 消费结算 remains number 12.
const std::set<int>& hiddenToolbar1() {
    static const std::set<int> hidden = {9, 10, 11};
    return hidden;
}

namespace {
using enum Button;
using enum StatusPanel;
// Button sets shared by several frames. frameSpecs copies them when it is first called, so call it
// only after static initialisation is over; during the initialisation of another source file these
// objects may not be set up yet. Changing a set changes the toolbar of each frame that uses it,
// including frames kept only for gating.
const Buttons SetA = {Add, Search, View, Modify, Export, Print, Delete};
const Buttons SetB = {Add, Search, View, Modify, Export, Delete};
// Unlike SetA and SetB this set has no Search, so View comes second.
const Buttons SetC = {Add, View, Modify, Export, Print, Delete};
// For the stock, purchase and retail documents, which can be audited and have the audit undone. It
// has no Print.
const Buttons SetD = {Add, Search, View, Modify, Export, Audit, UndoAudit, Delete};

// Gives the braced list a definite type, so that a row can mix columns with and without a width of
// their own.
QList<ListColumn> cols(std::initializer_list<ListColumn> columns) {
    return QList<ListColumn>(columns);
}
// For lists whose columns need no width of their own. Only the title is set, so the width is the
// default of ListColumn and not the 1440 that c() supplies; turning a plain() list into a cols()
// list can therefore change its widths.
QList<ListColumn> plain(std::initializer_list<const char*> titles) {
    QList<ListColumn> columns;
    // The titles arrive as const char*, so QStringLiteral, which needs a literal in place, cannot
    // be used. fromUtf8 expects the compiled literals to be UTF-8; with another execution
    // character set the Chinese titles would come out garbled.
    for (const char* t : titles)
        columns.push_back({QString::fromUtf8(t)});
    return columns;
}
// Column with a width, in the same unit as the numbers passed in the rows: c("联系地址", 2440) is
// wider than c("联系电话"), which gets 1440.
ListColumn c(const char* title, int width = 1440) {
    return {QString::fromUtf8(title), width};
}
} // namespace

// Describes each list frame: its toolbar and buttons, its list and columns, and what a click on a
// column, a double click and a refresh do. The rows use designated initialisers, which C++ accepts
// only in the order in which the struct declares its members; members left out take their
// defaults. Frame6, for instance, names no toolbar and no buttons. The .frame strings are what the
// arrange steps refer to and the .list strings are the names lists are looked up by, so both must
// be unique.
const std::vector<FrameSpec>& frameSpecs() {
    // A hidden button is always listed in buttons too, so it keeps its place and can still be
    // gated: Frame29 lists Add first and hides it, and Search remains second. Columns count by
    // position, so when those of lstJFGL, lstHYHD or lstPK are reordered, the enums that name them
    // must follow. .countPanel is set only where the default panel is not wanted. GatingOnly rows
    // give no columns and no refresher, and no command arranges them.
    static const std::vector<FrameSpec> frames = {
        {.frame = "fraCustomer",
         .caption = "会员信息",
         .toolbar = "Toolbar2",
         .buttons = SetA,
         .list = "lstEnp",
         .columns =
             cols({c("会员卡号", 1640), c("会员类型", 1040), c("会员名称", 2040), c("入会时间"),
                   c("会员状态"), c("会籍顾问", 1340), c("联系电话"), c("联系地址", 2440), c("所属分部")}),
         .columnClick = ColumnClick::Sorts,
         .doubleClickWindow = "frmCusEnpMod1",
         .refresher = Refresh::ShowCustomerEnp},
        // lstJFGL's columns are named by PointsColumn.
        {.frame = "Frame24",
         .caption = "会员积分管理",
         .toolbar = "Toolbar25",
         .buttons = {Settings, Spend, Search, Modify, Export, Print},
         .hiddenButtons = {Settings, Spend, Print},
         .list = "lstJFGL",
         .columns = plain({"会员卡号", "会员类型", "会员名称", "消费积分", "奖励积分", "使用积分", "剩余积分",
                           "所属分部"}),
         .columnClick = ColumnClick::Sorts,
         .doubleClickWindow = "frmJFShow",
         .refresher = Refresh::JFShow1},
        {.frame = "Frame9",
         .caption = "积分管理",
         .toolbar = "Toolbar12",
         .buttons = {Settings, Search, View, Export, Print},
         .hiddenButtons = {Print},
         .list = "lstJF",
         .columns = plain({"会员卡号", "会员名称", "会员类型", "消费金额", "当前积分"}),
         .columnClick = ColumnClick::Sorts,
         .doubleClickWindow = "frmJFShow",
         .refresher = Refresh::JFShow},
        {.frame = "Frame10",
         .caption = "应收款信息",
         .toolbar = "Toolbar16",
         .buttons = {Add, View, Export, Print},
         .hiddenButtons = {View},
         .list = "lstYS",
         .columns = plain({"会员卡号", "应收款"}),
         .refresher = Refresh::YSShow},
        {.frame = "Frame17",
         .caption = "应付款信息",
         .toolbar = "Toolbar17",
         .buttons = {Add, View, Export, Print},
         .hiddenButtons = {View},
         .list = "lstYF",
         .columns = plain({"往来单位", "应付款"}),
         .refresher = Refresh::YFShow},
        // lstHYHD's columns are named by ActivityColumn.
        {.frame = "Frame4",
         .caption = "会员活动",
         .toolbar = "Toolbar6",
         .buttons = {Add, SignUp, Modify, Export, Print, Delete},
         .list = "lstHYHD",
         .columns = plain({"活动编号", "活动名称", "详细描述", "计划时间", "开始时间", "结束时间", "费用",
                           "状态", "经办人", "备注"}),
         .columnClick = ColumnClick::Sorts,
         .doubleClickWindow = "frmHYHDShow",
         .refresher = Refresh::ShowHYHD},
        {.frame = "Frame19",
         .caption = "投诉信息",
         .toolbar = "Toolbar10",
         .buttons = SetA,
         .hiddenButtons = {Print},
         .list = "lstTS",
         .columns = cols({c("会员卡号", 1040), c("会员类型", 1040), c("所属分部"), c("会员名称"),
                          c("联系人", 1140), c("联系电话", 1140), c("投诉员工姓名")}),
         .columnClick = ColumnClick::Sorts,
         .doubleClickWindow = "frmTSShow",
         .refresher = Refresh::ShowCustomerTs},
        {.frame = "Frame39",
         .caption = "服务内容训练项目",
         .toolbar = "Toolbar39",
         .buttons = SetC,
         .list = "lstFWNR",
         .columns =
             cols({c("训练项目类型"), c("训练项目名称"), c("收费标准(元)", 1200), c("制定时间"), c("备注")}),
         .columnClick = ColumnClick::Sorts,
         .doubleClickWindow = "frmFWNRUpdate",
         .refresher = Refresh::ShowFW},
        {.frame = "Frame1",
         .caption = "手牌设置",
         .toolbar = "Toolbar15",
         .buttons = SetB,
         .hiddenButtons = {Search, View, Export},
         .list = "lstSP",
         .columns = plain({"分店", "手牌号", "状态"}),
         .refresher = Refresh::SPShow,
         .countPanel = WideCount},
        {.frame = "Frame13",
         .caption = "储物柜设置",
         .toolbar = "Toolbar18",
         .buttons = SetB,
         .hiddenButtons = {Search, View, Export},
         .list = "lstCW",
         .columns = plain({"分店", "号码", "状态"}),
         .refresher = Refresh::CWShow,
         .countPanel = WideCount},
        {.frame = "Frame5",
         .caption = "会员服务",
         .toolbar = "Toolbar4",
         .buttons = SetA,
         .hiddenButtons = {Print},
         .list = "lstHYFW",
         .columns = plain({"服务编号", "会员卡号", "会员名称", "服务内容", "开始时间", "结束时间", "金额",
                           "经办人", "详细描述", "处理情况", "出险地点", "客户意见", "服务车牌号", "备注"})},
        // "修改" and "删除" follow the gating (ids 9 and 11) like every other button.
        {.frame = "Frame2",
         .caption = "职员信息",
         .toolbar = "Toolbar8",
         .buttons = SetC,
         .list = "lstEmployee",
         .columns = cols({c("姓名", 800), c("性别", 800), c("年龄", 800), c("位置", 701), c("档案号"),
                          c("驾驶证号"), c("地址"), c("电话"), c("聘用时间"), c("学历", 700), c("岗位", 800),
                          c("状态"), c("备注")}),
         .columnClick = ColumnClick::Sorts,
         .doubleClickWindow = "frmEmployeeModify",
         .refresher = Refresh::EmployeeSerach},
        {.frame = "Frame40",
         .caption = "教练信息",
         .toolbar = "Toolbar40",
         .buttons = SetC,
         .list = "lstWXG",
         .columns =
             cols({c("姓名"), c("性别", 800), c("年龄", 800), c("位置", 701), c("身份证号"), c("档案号"),
                   c("地址"), c("电话"), c("聘用时间"), c("学历", 700), c("状态"), c("备注")}),
         .refresher = Refresh::WXGSerach},
        {.frame = "Frame14",
         .caption = "出勤登记",
         .toolbar = "Toolbar19",
         .buttons = SetB,
         .hiddenButtons = {View, Modify},
         .list = "lstCQ",
         .columns = plain({"分店", "员工编号", "员工姓名", "日期", "迟到", "早退", "请假", "旷工"}),
         .refresher = Refresh::ShowCQ},
        // lstPK's columns (the schedule groups) are named by ClassGroupColumn.
        {.frame = "Frame6",
         .caption = "排课信息(双击进行排课)",
         .list = "lstPK",
         .columns = plain({"星期"}),
         .doubleClickWindow = "frmPKAdd",
         .refresher = Refresh::ShowPK},
        {.frame = "Frame20",
         .caption = "训练项目设置",
         .toolbar = "Toolbar21",
         .buttons = SetA,
         .hiddenButtons = {Modify, Print},
         .list = "lstXLXM",
         .columns = cols({c("编号", 1040), c("名称", 1040), c("简码"), c("动作要点", 2440)}),
         .doubleClickWindow = "frmXLXMMo",
         .refresher = Refresh::XLXMShow,
         .countPanel = WideCount},
        {.frame = "Frame16",
         .caption = "服务网络信息",
         .toolbar = "Toolbar7(0)",
         .buttons = SetC,
         .list = "lstRShop",
         .columns = plain({"名称", "省份", "城市", "地址", "电话", "邮件", "负责人", "备注"}),
         .columnClick = ColumnClick::Sorts,
         .doubleClickWindow = "frmRShopModify",
         .refresher = Refresh::RShopShow},
        {.frame = "Frame3",
         .caption = "供应商信息",
         .toolbar = "Toolbar9(3)",
         .buttons = SetC,
         .list = "lstDealer",
         .columns = plain({"名称", "地址", "电话", "邮件", "联系人", "备注"}),
         .refresher = Refresh::DealerShow},
        {.frame = "Frame26",
         .caption = "仓库信息",
         .toolbar = "Toolbar26",
         .buttons = {Add, View, Modify, Export, Delete},
         .list = "lstCK",
         .columns = plain({"网点名称", "仓库名称", "备注"}),
         .columnClick = ColumnClick::Sorts,
         .refresher = Refresh::ShowCK},
        {.frame = "Frame27",
         .caption = "采购订单信息",
         .toolbar = "Toolbar27",
         .buttons = SetD,
         .list = "lstCGDD",
         .columns = cols({c("采购订单编号"), c("供货单位"), c("收货仓库", 2440), c("制订时间"), c("状态"),
                          c("经办人"), c("备注")}),
         .columnClick = ColumnClick::Sorts,
         .refresher = Refresh::ShowCGDD},
        {.frame = "Frame28",
         .caption = "采购退货单信息",
         .toolbar = "Toolbar28",
         .buttons = SetD,
         .list = "LstTH",
         .columns = cols({c("采购退货单编号"), c("供货单位"), c("退货仓库", 2440), c("制订时间"), c("状态"),
                          c("经办人"), c("备注")}),
         .columnClick = ColumnClick::Sorts,
         .refresher = Refresh::ShowCGTH},
        {.frame = "Frame33",
         .caption = "零售单信息",
         .toolbar = "Toolbar33",
         .buttons = SetD,
         .list = "lstLS",
         .columns =
             cols({c("零售单编号"), c("发票编号"), c("客户名称"), c("地址"), c("电话"), c("发货仓库", 2440),
                   c("付款方式"), c("制订时间"), c("状态"), c("经办人"), c("备注")}),
         .columnClick = ColumnClick::Sorts,
         .refresher = Refresh::ShowLSDD},
        {.frame = "Frame32",
         .caption = "零售退货单信息",
         .toolbar = "Toolbar32",
         .buttons = SetD,
         .list = "lstLSTH",
         .columns = cols({c("零售退货单编号"), c("发票编号"), c("客户名称"), c("地址"), c("电话"),
                          c("发货仓库", 2440), c("付款方式"), c("制订时间"), c("退货时间"), c("状态"),
                          c("经办人"), c("备注")}),
         .columnClick = ColumnClick::Sorts,
         .refresher = Refresh::ShowLSTHD},
        {.frame = "Frame30",
         .caption = "入库单信息",
         .toolbar = "Toolbar30",
         .buttons = SetD,
         .hiddenButtons = {View},
         .list = "lstRKD",
         .columns = cols({c("入库单编号"), c("对应订单编号", 2440), c("入库时间"), c("入库类型"), c("状态"),
                          c("经办人"), c("备注")}),
         .columnClick = ColumnClick::Sorts,
         .refresher = Refresh::RKDShow},
        {.frame = "Frame31",
         .caption = "出库单信息",
         .toolbar = "Toolbar31",
         .buttons = SetD,
         .hiddenButtons = {View},
         .list = "lstCKD",
         .columns = cols({c("出库单编号"), c("对应订单编号", 2440), c("出库时间"), c("出库类型"), c("状态"),
                          c("经办人"), c("备注")}),
         .columnClick = ColumnClick::Sorts,
         .refresher = Refresh::CKDShow},
        {.frame = "Frame29",
         .caption = "当前库存信息",
         .toolbar = "Toolbar29",
         .buttons = {Add, Search, Modify, Export, Delete},
         .hiddenButtons = {Add, Delete},
         .list = "lstDQKC",
         .columns = cols({c("产品编码", 1540), c("产品类型"), c("产品名称", 1040), c("品牌", 1000),
                          c("系列", 1040), c("数量", 1040), c("销售价(元)"), c("总金额(元)"),
                          c("所属仓库", 1940), c("低库存警戒数", 1800), c("高库存警戒数", 1800)}),
         .columnClick = ColumnClick::Sorts,
         .doubleClickWindow = "frmDQKCUpdate",
         .refresher = Refresh::DQKCShow,
         .countPanel = WideCount},
        {.frame = "Frame38",
         .caption = "转库单信息",
         .toolbar = "Toolbar38",
         .buttons = SetD,
         .hiddenButtons = {View},
         .list = "lstZKD",
         .columns = cols({c("转库单编号"), c("转出仓库", 2440), c("转入仓库"), c("时间"), c("状态"),
                          c("经办人"), c("备注")}),
         .refresher = Refresh::ZKDShow,
         .countPanel = WideCount},
        {.frame = "Frame34",
         .caption = "库存调整单",
         .toolbar = "Toolbar34",
         .buttons = SetD,
         .hiddenButtons = {View},
         .list = "lstKCTZ",
         .columns = cols(
             {c("库存调整单编号", 2440), c("类别"), c("时间"), c("经办人"), c("仓库"), c("状态"), c("备注")}),
         .columnClick = ColumnClick::Sorts,
         .refresher = Refresh::ShowTZ},
        // Laid out for the gating of their toolbars, never shown.
        {.frame = "fraVehicle",
         .caption = "车辆信息",
         .toolbar = "Toolbar5(0)",
         .buttons = SetA,
         .list = "lstVe",
         .presence = Presence::GatingOnly},
        {.frame = "Frame36",
         .caption = "驾驶员信息",
         .toolbar = "Toolbar36",
         .buttons = SetA,
         .list = "lstJSY",
         .presence = Presence::GatingOnly},
        {.frame = "Frame23",
         .caption = "零部件信息",
         .toolbar = "Toolbar24",
         .buttons = SetA,
         .list = "lstLBJ",
         .presence = Presence::GatingOnly},
        {.frame = "Frame7",
         .caption = "零部件领用记录",
         .toolbar = "Toolbar11(5)",
         .buttons = SetA,
         .list = "lstFitUseHis",
         .presence = Presence::GatingOnly},
        {.frame = "Frame8",
         .caption = "库存信息",
         .toolbar = "Toolbar9(4)",
         .buttons = SetA,
         .list = "lstFitInStore",
         .presence = Presence::GatingOnly},
        {.frame = "Frame22",
         .caption = "会员活动",
         .toolbar = "Toolbar23",
         .buttons = SetA,
         .list = "lstHDHY",
         .columnClick = ColumnClick::Sorts,
         .presence = Presence::GatingOnly},
    };
    return frames;
}

// Windows that other windows or the login open by passing a name, as opposed to the Open steps and
// the doubleClickWindow entries above. The first string is the window's name and the second says
// in words who opens it. When a caller is added, renamed or dropped, update the row by hand, since
// the compiler cannot connect the two.
const std::vector<NamedWindow>& windowsOpenedByName() {
    // frmXTTX is also opened by the node 综合提醒 and by mnuYWSZ(3); its row covers the additional
    // opening after login. The other names occur in none of the tables above.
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
