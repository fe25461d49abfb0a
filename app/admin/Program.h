#pragma once

#include <memory>

namespace tavik::ui {

class LoginWindow;

// The program up to its event loop: installs the library's message boxes,
// hands the library the initial-password setting, shows the login window and
// opens the club's database, whose file is named in one box when it cannot
// be used (the login then stays closed, giving that reason).
std::unique_ptr<LoginWindow> startProgram();

// The start routine: starts the program and runs it; returns when it ends.
int runProgram();

} // namespace tavik::ui
