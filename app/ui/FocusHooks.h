#pragma once

// "Left the box" and "entered the box": what a window does when the operator
// moves between its controls.
//
// Both hooks fire when the operator moves the keyboard focus between controls
// of the same window: by Tab or Backtab, a click or a shortcut. They do not
// fire when code moves the focus (a failed check putting the focus on its box
// must not run the checks of the box it left), nor when the focus leaves for,
// or comes back from, a message box, another window, or a popup the control
// opens itself (a combo box's list, a date picker's calendar): the operator
// has not moved on then, and a combo box that refilled its list on entering
// would otherwise wipe the entry just picked from it.

#include <functional>

class QWidget;

namespace tavik::ui {

// Runs `action` when the focus moves from `widget` to another control.
void onLeave(QWidget* widget, std::function<void()> action);
// Runs `action` when the focus moves to `widget` from another control.
void onEnter(QWidget* widget, std::function<void()> action);

} // namespace tavik::ui
