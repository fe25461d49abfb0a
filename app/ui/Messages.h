#pragma once

// The message and input boxes every window uses.

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace tavik::ui {

// Every box below is at least as wide as its title needs
// (leastWidthForTitle), so the window manager shows the title whole.

// The least width of a window whose title is `title`, in pixels. The window
// manager draws the title in its title bar beside the frame's buttons and
// cuts it ("…") where the bar leaves it too little room. Neither its font
// nor its buttons are the program's to know, so the rule estimates both on
// the generous side: the title in the application's title-bar font, bold;
// the bar as high as the style's title bar (PM_TitleBarHeight) or one and a
// half of that font's lines, whichever is more; each frame button (the
// window's icon, minimise, maximise, close) a square of that height; and
// room for three on either side of the title, so that a title centred
// between a group on the left and one on the right shows whole too.
int leastWidthForTitle(const QString& title);

// Information icon, title "提示", OK; `details` (if any) in the box's
// "详细信息" part.
void infoBox(QWidget* parent, const QString& text, const QString& details = {});
// A failed check on saving: its message in an information box, then the
// focus on the box it is about (none: the focus stays where it is).
void refuse(QWidget* window, const QString& message, QWidget* box);
// "您是否确定要删除该项记录": Yes/No, critical icon, No the default. True on Yes.
bool confirmDelete(QWidget* parent);
// A Yes/No question with the critical icon and title "提示"; No the default.
// True on Yes.
bool askCritical(QWidget* parent, const QString& text);
// A Yes/No question with the question icon and title "提示"; No the default.
bool askYesNo(QWidget* parent, const QString& text);
// No icon, OK only.
void plainBox(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Tavik"));
// The same with a long report kept out of sight in the box's "详细信息" part.
void detailedBox(QWidget* parent, const QString& text, const QString& details,
                 const QString& title = QStringLiteral("Tavik"));
// The error icon, OK only.
void errorBox(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Tavik"));
// "权限限制" as the gated entries refuse.
void permissionDenied(QWidget* parent);
// A failure caught at a window: its description in one "提示" box, the
// engine's own text (a library error's details) in its "详细信息".
void failureBox(QWidget* parent, const std::exception& error);
// The failure guard of every window action: runs `action`; a failure of the
// library (or any exception) shows its description in one "提示" box and the
// window carries on as it was. False when it failed.
bool guarded(QWidget* window, const std::function<void()>& action);
// The same guard for the few windows that answer a failure their own way
// (the login's plain box, the backup's error box, an editor that first closes
// the record set the action left open): `onFailure` gets the failure in place
// of the "提示" box.
bool guarded(const std::function<void()>& action,
             const std::function<void(const std::exception&)>& onFailure);
// The description a failure shows (a library error's own description).
QString describe(const std::exception& error);
// What a failure keeps for the box's "详细信息": a library error's details
// (the engine's own text), else nothing.
QString detailsOf(const std::exception& error);

// A prompt with one line of input, a name of at most TextLength characters;
// Cancel (or closing) gives the empty text.
QString inputBox(QWidget* parent, const QString& prompt, const QString& title = QStringLiteral("Tavik"),
                 const QString& defaultText = {});

} // namespace tavik::ui
