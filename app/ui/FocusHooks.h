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

class QLineEdit;
class QString;
class QWidget;

namespace tavik::ui {

// Runs `action` when the focus moves from `widget` to another control.
void onLeave(QWidget* widget, std::function<void()> action);
// Runs `action` when the focus moves to `widget` from another control.
void onEnter(QWidget* widget, std::function<void()> action);
// Runs `action` when the focus moves from `widget` (a text box or a combo
// box) to another control with a text other than the one the box showed as
// the focus came into it: what a leave fills in the boxes after it (a type's
// names, a category's price) is filled again only when the box was changed,
// so passing through a box left as it was, as Tab through a changed
// record's boxes does, empties and reloads nothing. The text it is measured
// against is taken as the focus comes in, whoever moved it there (a window
// opening on the box, a failed check), and kept until the operator leaves:
// coming back from the box's own popup, a message box or another window, or
// after a refusal moved the focus away by code, a change made before still
// counts. A leave whose entry went unseen counts as a change.
void onLeaveChanged(QWidget* widget, std::function<void()> action);

// A click into a text box puts the cursor where it falls, as on any
// desktop, but for a figure that stands for what the operator has not typed
// yet: a zero ("0", "0.00", what an amount or count box shows until
// something is typed, the window's or a record's alike), or the box's
// default (markDefault) while it shows it untouched. Such a figure is
// selected whole by every click into the box (once the button is let go,
// unless the click dragged over part of it), the focus coming in with the
// click or already there (back from the message that put the figure back),
// and as the focus comes in any other way but back from the box's own menu
// (a window opening on it, a refused check putting the focus back), so that
// what is typed replaces it: "100", not "0100"; "2", not "12"; "3", not "13".
// Any other text -- a name, an address, a
// figure a record stored, a text the operator typed -- keeps the cursor
// where the click put it, so "8" typed after "望京路" in "望京路1号" makes
// "望京路81号". Tab selects the whole text of any box, as Qt does. In a
// combo box's text (perhaps the operator's pick) only a zero is selected so.
// The application gives every text box this as it is first shown; nothing
// for other widgets, nor for the box inside a date or time box.
void selectPlaceholderOnEntry(QWidget* widget);

// The wheel moves only the box in use: a combo box, or a date, time or
// number box (a spin box), takes the wheel only while it holds the focus.
// Over any other such box the wheel goes on to what holds it (a scrolled
// form, a list, the window), as if the box were not there, and gives the box
// no focus: a box the operator never clicked keeps its value (a sex, a
// handler, a date's month) however the wheel turns over it. The application
// gives every such box this as it is first shown; nothing for other widgets.
void wheelOnlyInUse(QWidget* widget);

// Marks the figure `box` shows as its window's default for a new entry (a
// quantity's "1", a rate's "1", a run's 2 tickets): whenever the box shows
// that figure untouched by the operator (put there again after a refused
// entry too), a click selects it whole as it does a zero. A window showing a
// stored record marks nothing: its figures are the record's. Returns `box`.
QLineEdit* markDefault(QLineEdit* box);

// Puts `figure` back into `box` after an entry the window refused as it was
// typed ("类型错误"): the figure becomes the box's default (markDefault) and
// is selected whole, so that the next key or a click replaces it -- "3" typed
// after a quantity put back to "1" makes "3", never "13".
void putBack(QLineEdit* box, const QString& figure);

} // namespace tavik::ui
