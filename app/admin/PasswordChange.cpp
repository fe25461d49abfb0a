// The logged-in operator changes their own login password.

#include "admin/AdminWindows.h"

#include "main/Registry.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace tavik::ui {

PasswordChangeWindow::PasswordChangeWindow(QWidget* parent) : Dialog(parent, QStringLiteral("更改口令")) {
    setObjectName(QStringLiteral("frmPasswordChange"));
    auto* form = new QFormLayout(this);
    name_ = makeEdit(this, QStringLiteral("Text1"), currentOperator());
    name_->setEnabled(false);
    old_ = makeEdit(this, QStringLiteral("Text2"), {}, 10, true);
    new_ = makeEdit(this, QStringLiteral("Text3"), {}, 10, true);
    again_ = makeEdit(this, QStringLiteral("Text4"), {}, 10, true);
    form->addRow(QStringLiteral("登陆名称"), name_);
    form->addRow(QStringLiteral("旧密码"), old_);
    form->addRow(QStringLiteral("新密码"), new_);
    form->addRow(QStringLiteral("确认新密码"), again_);
    auto* buttons = new QHBoxLayout;
    auto* ok = makeButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), [this] { confirm(); });
    makeDefault(ok);
    buttons->addWidget(ok);
    buttons->addWidget(makeButton(this, QStringLiteral("Command2"), QStringLiteral("离开"), [this] { leave(); }));
    form->addRow(buttons);
    old_->setFocus();
}

void PasswordChangeWindow::confirm() {
    const std::string name = s(name_->text());
    // The old password is checked by the library, which never hands it out.
    if (!power().TestPwd(name, s(old_->text()))) {
        infoBox(this, QStringLiteral("密码错误"));
        old_->setFocus();
        return;
    }
    if (again_->text() != new_->text()) {
        infoBox(this, QStringLiteral("密码匹配"));
        new_->clear();
        again_->clear();
        new_->setFocus();
        return;
    }
    // The login refuses an empty password and one that starts with a blank,
    // so neither may be set: the operator could not log in again.
    if (new_->text().trimmed().isEmpty()) {
        infoBox(this, QStringLiteral("密码不能为空"));
        new_->setFocus();
        return;
    }
    if (new_->text().startsWith(QLatin1Char(' '))) {
        infoBox(this, QStringLiteral("密码不能以空格开头"));
        new_->setFocus();
        return;
    }
    try {
        auto dbc = newFacade();
        dbc->ExecuteSql("SELECT EmployeeID, UserN, Password FROM employee WHERE rtrim(UserN) = rtrim(?) "
                        "ORDER BY EmployeeID",
                        {name});
        auto& rs = dbc->SqlResultRs();
        if (!rs.isOpen() || rs.recordCount() == 0) {
            infoBox(this, QStringLiteral("没有找到该操作者，密码未修改"));
            return;
        }
        rs.moveFirst();
        rs.setField("Password", s(new_->text()));
        rs.update();
        rs.close();
    } catch (const std::exception& error) {
        failureBox(this, error);
        return;
    }
    infoBox(this, QStringLiteral("操作完成"));
    infoBox(this, QStringLiteral("密码修改成功"));
    leave();
}

namespace {
void registerPasswordChange() {
    registerDialog<PasswordChangeWindow>(QStringLiteral("frmPasswordChange"));
}
} // namespace
TAVIK_REGISTER(registerPasswordChange);

} // namespace tavik::ui
