// The logged-in operator changes their own login password.

#include "admin/AdminWindows.h"

#include "main/Registry.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QPushButton>

namespace tavik::ui {

// Lets the logged-in operator replace their own password in the employee table. The name box is
// filled from the current operator, and three password boxes take the old password once and the
// new one twice. OK runs confirm(), which has the library test the old password, then checks the
// new one, and only then opens the operator's row and writes it. Each refusal returns before the
// database is changed and leaves the window open for another try; a finished change closes it.
PasswordChangeWindow::PasswordChangeWindow(QWidget* parent) : Dialog(parent, QStringLiteral("更改口令")) {
    setObjectName(QStringLiteral("frmPasswordChange"));
    holdEntries();
    FormGrid form(this, 1);
    name_ = form.add(QStringLiteral("登陆名称"), makeShown(this, QStringLiteral("Text1"), currentOperator()));
    old_ = form.add(QStringLiteral("旧密码"), makeEdit(this, QStringLiteral("Text2"), {}, 10, true));
    new_ = form.add(QStringLiteral("新密码"), makeEdit(this, QStringLiteral("Text3"), {}, 10, true));
    again_ = form.add(QStringLiteral("确认新密码"), makeEdit(this, QStringLiteral("Text4"), {}, 10, true));
    form.addWide(okLeaveRow(this, [this] { confirm(); }));
    setLayout(form.layout());
    old_->setFocus();
}

void PasswordChangeWindow::confirm() {
    const std::string name = s(name_->text());
    // The old password is checked by the library, which never hands it out.
    bool oldMatches = false;
    if (!guarded(this, [&] { oldMatches = power().TestPwd(name, s(old_->text())); }))
        return;
    if (!oldMatches)
        return refuse(this, QStringLiteral("密码错误"), old_);
    // Compared before the checks for content, so two empty boxes pass here and are refused as
    // empty below. Both new entries are cleared because neither is known to be the intended one.
    if (again_->text() != new_->text()) {
        refuse(this, QStringLiteral("密码匹配"), new_);
        new_->clear();
        again_->clear();
        return;
    }
    // The login refuses an empty password and one that starts with a blank,
    // so neither may be set: the operator could not log in again.
    if (new_->text().trimmed().isEmpty())
        return refuse(this, QStringLiteral("密码不能为空"), new_);
    // Reached only by text with something besides white space: "   " is refused above, " ab" here,
    // and "ab " passes both checks.
    if (new_->text().startsWith(u' '))
        return refuse(this, QStringLiteral("密码不能以空格开头"), new_);
    // Two results are kept apart: done is false when the database work failed, found is false when
    // it ran but no row has this name. The return inside the lambda leaves only the lambda, so the
    // missing row has to be reported after it.
    bool found = true;
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        dbc->ExecuteSql("SELECT EmployeeID, UserN, Password FROM employee WHERE rtrim(UserN) = rtrim(?) "
                        "ORDER BY EmployeeID",
                        {name});
        auto& rs = dbc->SqlResultRs();
        if (!rs.isOpen() || rs.recordCount() == 0) {
            found = false;
            return;
        }
        rs.moveFirst();
        rs.setField("Password", s(new_->text()));
        rs.update();
        rs.close();
    });
    if (!done)
        return;
    if (!found) {
        infoBox(this, QStringLiteral("没有找到该操作者，密码未修改"));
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
