#pragma once

#include "main/MainWindow.h"
#include "ui/Dialog.h"

#include <QPointer>

#include <functional>

class QLineEdit;

namespace tavik::ui {

// The login: the operator's name and password are checked by the library;
// on success the permissions are loaded, this window hides (its name stays the
// run's current operator), the main window opens and then the reminders.
class LoginWindow : public Dialog {
public:
    explicit LoginWindow(QWidget* parent = nullptr);
    ~LoginWindow() override;

    // Called when the program is to end ("离开", or closing this window).
    std::function<void()> onEnd;
    // The main window once logged in.
    MainWindow* mainWindow() const { return main_; }

    void login();
    // Opens the club's database: when the file at its path cannot be used
    // (missing, empty, a text, another program's database, damaged,
    // unreadable), one box names the file and says what to do, and the
    // answer is false. The login asks again at each try, so it stays closed
    // with that reason until the file is mended.
    bool databaseOpens();

private:
    QLineEdit* name_;
    QLineEdit* password_;
    QPointer<MainWindow> main_;
};

// Pads a login value with blanks to at least 10 characters (never cuts it).
QString padLogin(const QString& text);

} // namespace tavik::ui
