#pragma once

// The controls every window is built from: buttons, text boxes, combo boxes
// and date pickers, made with their object names, and the hooks windows hang
// on them.

#include "ui/Buttons.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringList>
#include <QTimeEdit>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace tavik::ui {

// A button with a caption and an object name, calling `action` on click.
QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption,
                        std::function<void()> action);
// A one-line text box; `password` shows "*" for every character.
QLineEdit* makeEdit(QWidget* parent, const QString& objectName, const QString& text = {}, int maxLength = 0,
                    bool password = false);
// A right-aligned text box, for amounts and counts.
QLineEdit* makeAmount(QWidget* parent, const QString& objectName, const QString& text = {});
// A box that only shows looked-up values (disabled).
QLineEdit* makeShown(QWidget* parent, const QString& objectName, const QString& text = {});
// A label showing a figure (a total): at least `leastPixels` wide, and as wide
// as its text whenever that is wider, so a large figure is never cut off.
QLabel* makeFigure(QWidget* parent, const QString& objectName, const QString& text, int leastPixels);
// Keeps a toolbar as wide as its buttons, so that none folds behind "»".
void showEveryButton(QToolBar* toolbar);
// A multi-line text box holding at most `maxLength` characters (0: no limit);
// typing or pasting beyond the limit is cut off, as a one-line box does.
QPlainTextEdit* makeMemo(QWidget* parent, const QString& objectName, int maxLength = 0);
// A combo box; `editable` lets the operator type a text the list lacks.
QComboBox* makeCombo(QWidget* parent, const QString& objectName, const QStringList& items = {},
                     const QString& text = {}, bool editable = true);
// An option (radio button); options of one parent exclude each other.
QRadioButton* makeOption(QWidget* parent, const QString& objectName, const QString& caption);
// A date picker with a drop-down calendar, showing today by the library's clock.
QDateEdit* makeDatePicker(QWidget* parent, const QString& objectName);

// A time-of-day picker ("9:05"), at 0:00.
QTimeEdit* makeTimePicker(QWidget* parent, const QString& objectName);
// The picker's time as the club writes times of day: the hour, the separator
// and the minute, neither padded ("9:5", "14:30", "0:0").
QString timeText(const QTimeEdit* picker, QChar separator = u':');
// Shows a stored time of day ("8:5", "08:05", "8：5") in a picker; a text that
// is no time of day leaves the picker as it is.
void setTimePicker(QTimeEdit* picker, const QString& storedTime);

// A window's own toolbar of text buttons, in the order given: the actions are
// named after the toolbar and their position from 1 ("Toolbar2#3", as the
// main window's list toolbars name theirs); a click calls `clicked` with the
// button. Buttons in `hidden` are not shown (buttons that do nothing).
QToolBar* makeToolbar(QWidget* parent, const QString& objectName, const Buttons& buttons,
                      std::function<void(Button)> clicked, const Buttons& hidden = {});

// The picker's date as the library takes it ("2010-5-27").
QString pickerText(const QDateEdit* picker);
// Shows a record's date in a picker; an empty or unreadable date leaves it as it is.
void setPicker(QDateEdit* picker, const QString& recordDate);

// Replaces a combo box's list and keeps what it shows: the typed text of an
// editable box, the same entry (when the new list has it) of a fixed one.
// Raises neither the box's Change nor its Click.
void setComboItems(QComboBox* combo, const QStringList& items);

// The text box's Change: fires when the operator types and when code sets the text.
void onChange(QLineEdit* edit, std::function<void(const QString&)> action);
// A box that holds a number while typing: a text that is none (an emptied box
// too) is replaced by `reset` at once, without a word.
void keepNumeric(QLineEdit* edit, const QString& reset);

// A combo box with free text whose typing (Change) and picking from its list
// (Click) are told apart: setting the text from code raises Change as well,
// filling the list raises neither.
class TextCombo : public QComboBox {
public:
    TextCombo(QWidget* parent, const QString& objectName);
    void setChangeHandler(std::function<void(const QString&)> handler) { change_ = std::move(handler); }
    void setClickHandler(std::function<void(const QString&)> handler) { click_ = std::move(handler); }
    // Sets the text; raises Change as typing does unless `quietly`.
    void setText(const QString& text, bool quietly = false);
    QString text() const { return currentText(); }
    // Replaces the list, keeping the text and raising nothing.
    void setItems(const QStringList& items);

private:
    std::function<void(const QString&)> change_, click_;
    bool quiet_ = false;
};

} // namespace tavik::ui
