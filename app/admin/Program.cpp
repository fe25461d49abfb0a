#include "admin/Program.h"

#include "admin/LoginWindow.h"
#include "db/ThreadConnection.h"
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
    const int status = QApplication::exec();
    // The session's queries tell SQLite which statistics its planner lacks.
    db::optimizeThreadConnection();
    return status;
}

} // namespace tavik::ui
