#pragma once

// What a window shows wrongly: content cut off, boxes too narrow for their
// values or without a length, a window larger than the desk or one that
// grows as its lists fill, one without a way out.

#include "WindowWalk.h"

#include <QStringList>

class QWidget;

namespace tavik::test {

// The desk every window fits on: a 1024×768 screen less its taskbar.
constexpr int DeskWidth = 1024;
constexpr int DeskHeight = 740;

// What of a window is cut off, one line each; `listsShowEveryColumn`: a list
// shows its columns as designed unless its window is as wide as the desk.
QStringList cutOff(QWidget* window, bool listsShowEveryColumn);
// A window larger than the desk, or one that cannot be made as small.
QStringList offTheDesk(const QWidget* window);

// The checks of every window a walk reaches: as it opens, what is cut off,
// too narrow for its value, without a length, off the desk or without a way
// out; once the windows it opens were checked, whether it grows as its lists
// fill and what is cut off at its least size.
WindowCheck sizeChecks();

} // namespace tavik::test
