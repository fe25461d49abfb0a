#pragma once

namespace tavik::ui {

// The start routine: installs the library's message boxes, hands the library
// the initial-password setting and shows the login window; returns when the
// program ends.
int runProgram();

} // namespace tavik::ui
