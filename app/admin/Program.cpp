#include "admin/Program.h"

#include "admin/LoginWindow.h"
#include "db/ThreadConnection.h"
#include "facade/mPower.h"
#include "ui/Library.h"
#include "ui/Settings.h"
#include "ui/Texts.h"

#include <QApplication>

namespace tavik::ui {

std::unique_ptr<LoginWindow> startProgram() {
    installLibraryMessageHook();
    mPower::SetInitialPassword(s(initialPassword()));
    auto login = std::make_unique<LoginWindow>();
    login->onEnd = [] { QApplication::quit(); };
    login->show();
    // Before anyone types a password: a file that is no club database is
    // said once, here, rather than as a library box for every object the
    // login makes and then as a wrong password.
    login->databaseOpens();
    return login;
}

int runProgram() {
    QApplication::setQuitOnLastWindowClosed(false);
    const auto login = startProgram();
    const int status = QApplication::exec();
    // The session's queries tell SQLite which statistics its planner lacks.
    db::optimizeThreadConnection();
    return status;
}

} // namespace tavik::ui
