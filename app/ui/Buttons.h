#pragma once

// The buttons of the program's toolbars, by name. A toolbar is declared as
// the buttons it carries, in their order; each button shows its one caption,
// and a click hands the handler the button, never its place, so no handler
// depends on the order of a set. The actions keep their object names by place
// ("Toolbar2#3"): the permissions and the tests find them by those.

#include <QList>
#include <QString>

namespace tavik::ui {

enum class Button {
    Add,       // 新增
    Search,    // 查询
    View,      // 查看
    Modify,    // 修改
    Export,    // 导出
    Print,     // 打印
    Delete,    // 删除
    Audit,     // 审核
    UndoAudit, // 撤销
    Settings,  // 设置
    Spend,     // 消费
    SignUp,    // 报名
    Choose,    // 选择
    // The checkout's line toolbar.
    SpendService,   // 消费服务
    SpendProduct,   // 消费产品
    RemoveLine,     // 删除项目
    ExchangePoints, // 积分兑换
};

using Buttons = QList<Button>;

// The caption a button shows.
QString captionOf(Button button);

} // namespace tavik::ui
