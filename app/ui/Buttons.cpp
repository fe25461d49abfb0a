/*
 * Gives each toolbar button its caption; makeToolbar takes the text of its actions from here.
 */
#include "ui/Buttons.h"

namespace tavik::ui {

QString captionOf(Button button) {
    // There is no default case, so a compiler that checks switches over enums can warn when a new
    // Button has no caption.
    switch (button) {
    case Button::Add:
        return QStringLiteral("新增");
    case Button::Search:
        return QStringLiteral("查询");
    case Button::View:
        return QStringLiteral("查看");
    case Button::Modify:
        return QStringLiteral("修改");
    case Button::Export:
        return QStringLiteral("导出");
    case Button::Print:
        return QStringLiteral("打印");
    case Button::Delete:
        return QStringLiteral("删除");
    case Button::Audit:
        return QStringLiteral("审核");
    case Button::UndoAudit:
        return QStringLiteral("撤销");
    case Button::Settings:
        return QStringLiteral("设置");
    case Button::Spend:
        return QStringLiteral("消费");
    case Button::SignUp:
        return QStringLiteral("报名");
    case Button::Choose:
        return QStringLiteral("选择");
    case Button::SpendService:
        return QStringLiteral("消费服务");
    case Button::SpendProduct:
        return QStringLiteral("消费产品");
    case Button::RemoveLine:
        return QStringLiteral("删除项目");
    case Button::ExchangePoints:
        return QStringLiteral("积分兑换");
    }
    // Reached only by a value that matches none of the enumerators, such as one cast from an
    // integer; the caption is then a null QString.
    return {};
}

} // namespace tavik::ui
