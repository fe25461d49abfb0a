#include "admin/Program.h"

#include "admin/LoginWindow.h"
#include "facade/mPower.h"
#include "ui/Library.h"
#include "ui/Settings.h"
#include "ui/Texts.h"

#include <QApplication>

namespace tavik::ui {

int runProgram() {
    installLibraryMessageHook();
    mPower::SetInitialPassword(s(initialPassword()));
    QApplication::setQuitOnLastWindowClosed(false);
    LoginWindow login;
    login.onEnd = [] { QApplication::quit(); };
    login.show();
    return QApplication::exec();
}

} // namespace tavik::ui
