/*
 * Checks an operator's name and password and, once they match, hands the program over to the main
 * window. Each attempt first opens the database, then tests the padded values, loads the
 * permissions and records the operator; only then is the main window built, because its permission
 * callback asks the object just loaded. The login hides instead of closing, since it still owns
 * the main window and the onEnd callback through which either window ends the program. A refused
 * or failed attempt before that point leaves the login showing for another try.
 */
#include "admin/LoginWindow.h"

#include "db/DatabaseLocation.h"
#include "db/ThreadConnection.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/Settings.h"
#include "ui/Texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavik::ui {

// "admin" gets five blanks; a text of twelve characters comes back unchanged. login() passes the
// name in this one form both to the password test and to the question about the waiting time.
QString padLogin(const QString& text) {
    return text.size() >= 10 ? text : text.leftJustified(10, u' ');
}

namespace {
QLabel* label(QWidget* parent, const QString& name, const QString& text, int points, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont font = l->font();
    font.setPointSize(points);
    font.setBold(bold);
    l->setFont(font);
    return l;
}
} // namespace

LoginWindow::LoginWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("登录(初始密码") + initialPassword() + QStringLiteral(")"), NoCloseBox) {
    setObjectName(QStringLiteral("frmLogin"));
    setLeastSizeTwips(9735, 6615);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label(this, QStringLiteral("Label3"), QStringLiteral("OstrelCorvane-网络版"), 24, true),
                      0, 0, 1, 4);
    // Row 1 holds no widget: its minimum height alone makes the space between the title and the
    // boxes.
    layout->setRowMinimumHeight(1, pixels(4000));
    layout->addWidget(label(this, QStringLiteral("Label1"), QStringLiteral("登陆名称"), 12), 2, 0);
    name_ = makeEdit(this, QStringLiteral("Text1"), QStringLiteral("admin"));
    layout->addWidget(name_, 2, 1);
    layout->addWidget(label(this, QStringLiteral("Label2"), QStringLiteral("密码"), 12), 2, 2);
    password_ = makeEdit(this, QStringLiteral("Text2"), initialPassword(), 0, true);
    layout->addWidget(password_, 2, 3);

    auto* buttons = new QHBoxLayout;
    auto* loginButton =
        makeButton(this, QStringLiteral("Command1"), QStringLiteral("登录"), [this] { login(); });
    makeDefault(loginButton);
    buttons->addWidget(loginButton);
    // "离开" -- and so Esc -- ends the program.
    buttons->addWidget(leaveButton(this));
    // onEnd is looked up when the user leaves, not now, so it can be set after construction.
    setLeaveAction([this] {
        if (onEnd)
            onEnd();
    });
    buttons->addWidget(makeButton(this, QStringLiteral("Command3"), QStringLiteral("设置"), [] {}));
    buttons->addStretch();
    layout->addLayout(buttons, 3, 0, 1, 4);

    // The name is already filled in, so typing starts in the password box, and Tab leads from
    // there to the name.
    setTabOrder(password_, name_);
    password_->setFocus();
}

// The main window is created without a parent, so it is freed here. The QPointer turns null if the
// window has been destroyed earlier, and deleting null does nothing.
LoginWindow::~LoginWindow() {
    delete main_;
}

// While the login is not on screen, the error box gets no parent.
bool LoginWindow::databaseOpens() {
    return guarded(isVisible() ? this : nullptr, [] { db::threadConnection(db::databasePath()); });
}

void LoginWindow::login() {
    if (!databaseOpens())
        return;
    const QString name = name_->text();
    const QString password = password_->text();
    // A failure of the login shows its description in a plain box titled
    // "Tavik" (over the login while it shows), not in the usual "提示" box.
    guarded(
        [&] {
            mPower& permissions = power();
            const bool matches = permissions.TestPwd(s(padLogin(name)), s(padLogin(password)));
            // The test looks at what was typed, not at the padded form, in which an empty password
            // is ten blanks. An empty password, or one that begins with a blank, is refused even
            // when the library reports a match.
            if (password.isEmpty() || password.startsWith(u' ') || !matches) {
                // After too many wrong passwords the name must wait: say how long.
                const std::int64_t wait = permissions.LoginWait(s(padLogin(name)));
                // The wait is rounded up to whole minutes: 60 gives 1 and 61 gives 2, so the
                // message never promises too short a time or "0 minutes".
                infoBox(this, wait > 0
                                  ? QStringLiteral("密码错误次数过多，该登录名已暂停登录，请 %1 分钟后再试")
                                        .arg((wait + 59) / 60)
                                  : QStringLiteral("对不起，您所输入的账号或密码有误"));
                return;
            }
            permissions.GetPowerS(s(name));
            setCurrentOperator(name);
            hide();
            // The callback asks power() at each call, so it follows the permissions held then and
            // not a copy made at login.
            main_ = new MainWindow(name, [](int id) { return power().TestPower(id); });
            // With the login hidden, closing the main window is the way out, so it is passed on to
            // onEnd.
            main_->onClosed = [this] {
                if (onEnd)
                    onEnd();
            };
            main_->show();
            openWindow(QStringLiteral("frmXTTX"), main_);
        },
        [this](const std::exception& error) {
            // After hide() the login is no longer visible, and a failure while the main window
            // opens is shown in a box without a parent.
            plainBox(isVisible() ? this : nullptr, describe(error), QStringLiteral("Tavik"));
        });
}

} // namespace tavik::ui
