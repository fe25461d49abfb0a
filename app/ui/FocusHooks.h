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

// A text box showing a value the operator has not touched -- the "0" or
// "0.00" an amount or count box shows until something is typed, or any text
// its window put there ("1" in a quantity, a stored value) and the operator
// has not edited since -- has it selected whole when the operator enters
// the box by a click (once the button is let go, unless the click dragged
// over part of it) or by Tab, so that what is typed replaces it: "100", not
// "0100"; "2", not "12". A box holding a text the operator typed, and a
// later click in a box already entered, keep the cursor where the click put
// it. In a combo box's text (which may be the operator's pick) only a zero
// is selected so. The application gives every text box this as it is first
// shown; nothing for other widgets, nor for the box inside a date or time
// box.
void selectPlaceholderOnEntry(QWidget* widget);

} // namespace tavik::ui
