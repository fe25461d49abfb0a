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

class QFontMetrics;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace tavik::ui {

// A button with a caption and an object name, calling `action` on click.
QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption,
                        std::function<void()> action);
// A one-line text box; `password` shows "*" for every character. It holds
// at most `maxLength` characters; without one, the operator types at most
// what its caption means (limitByCaption), else TextLength, while a longer
// text a window puts there (a value stored before) stays whole and takes no
// more typing. It is wide enough for the value it holds day to day (valueWidth).
QLineEdit* makeEdit(QWidget* parent, const QString& objectName, const QString& text = {}, int maxLength = 0,
                    bool password = false);

// The length of a text no caption says more about: a name.
inline constexpr int TextLength = 50;
// The length of a file or folder path.
inline constexpr int PathLength = 4096;
// The most characters a box's column can mean, by the caption that names
// it: a name or a number 50, an address 150, a remark 200, a figure (an
// amount, a count, a rate) 15, a date and time 30.
int lengthMeant(const QString& caption);
// Gives a box (a text box, an editable combo box, or a row holding one)
// whose length nobody chose the length its caption means.
void limitByCaption(QWidget* box, const QString& caption);
// Whether a caption names an amount of money (a price, a fee, a balance,
// cash handed over), not a count, a rate or a number of a document.
bool namesMoney(const QString& caption);
// A price or amount box keeps what the program stores of it, the fen: once
// the operator leaves it (or presses Enter), a figure typed with more
// decimals shows as it is stored, rounded once to the fen, halves away from
// zero ("33.335" becomes "33.34"), and what follows the box (an amount, the
// change) is worked out from what it shows. Other texts stay as typed.
void keepFen(QLineEdit* box);
// keepFen for a text box whose caption names money (FormGrid and
// labelledBox give it to every box they place).
void keepFenByCaption(QWidget* box, const QString& caption);
// How wide a box's text must be to show the value it holds day to day
// whole: a ten-character name, a date and time, a document number, or as
// much of these as `maxLength` characters take.
int valueWidth(const QFontMetrics& metrics, int maxLength);
// A right-aligned text box, for amounts and counts.
QLineEdit* makeAmount(QWidget* parent, const QString& objectName, const QString& text = {});
// A box that only shows looked-up values (disabled).
QLineEdit* makeShown(QWidget* parent, const QString& objectName, const QString& text = {});
// A label showing a figure (a total): at least `leastPixels` wide, and as wide
// as its text whenever that is wider, so a large figure is never cut off.
QLabel* makeFigure(QWidget* parent, const QString& objectName, const QString& text, int leastPixels);
// A label showing a stored text (a status, a setting): at most as wide as a
// realistic value (valueWidth), a longer text cut with "…", so that no stored
// text widens the window. Marked with the property "tavikValue".
QLabel* makeValueLabel(QWidget* parent, const QString& objectName);
// Keeps a toolbar as wide as its buttons, so that none folds behind "»".
void showEveryButton(QToolBar* toolbar);
// A multi-line text box holding at most `maxLength` characters (0: no limit);
// typing or pasting beyond the limit is cut off, as a one-line box does.
QPlainTextEdit* makeMemo(QWidget* parent, const QString& objectName, int maxLength = 0);
// A combo box; `editable` lets the operator type a text the list lacks. It is
// as wide as a realistic value (valueWidth) whatever its list holds: a long
// entry shows in the open list, never widens the window.
QComboBox* makeCombo(QWidget* parent, const QString& objectName, const QStringList& items = {},
                     const QString& text = {}, bool editable = true);
// Runs `action` with the entry's index when the operator picks an entry of
// the box's list: in its open list (a click, or the keys and Enter), or with
// the arrow keys or the wheel on the closed box. Leaving an editable box, or
// pressing Enter in it, with a text that matches an entry is no pick (Qt
// reports it as one): what was typed without picking changes nothing. Every
// pick handler of the program is hung on a box this way.
void onPick(QComboBox* box, std::function<void(int index)> action);
// An option (radio button); options of one parent exclude each other.
QRadioButton* makeOption(QWidget* parent, const QString& objectName, const QString& caption);
// Every date, time and date-and-time box of the program is made by these
// three, and reads what a keyboard types or pastes as TypedTime.h says: a
// whole date or time sets the whole value wherever a click left the cursor
// ("19:00", "930" is 9:30, "7:5" 7:05, "2026-12-14 08:00", "26-12-15",
// "12-15" in the year shown, "2026年12月15日"), other figures go into the
// section clicked and no further ("20" on the day sets the day, "75" on the
// minute keeps the 7 and refuses the 5), keys that type nothing
// (Shift held for ":") are no keys, and what cannot be read whole is refused
// with a beep, the value kept as it was.
//
// A date picker with a drop-down calendar ("2010-5-27"), showing today by the
// library's clock. In the open calendar figures do nothing (Qt's calendar
// would read them into a date of its own); the arrows, Enter and a click pick
// the day shown, within the box's range.
QDateEdit* makeDatePicker(QWidget* parent, const QString& objectName);
// A date of birth: a date picker that never holds a day after today (by the
// library's clock; a later one typed is refused), and reads a year of two
// figures as the latest such year not after this one ("85-3-12" is 1985-3-12).
QDateEdit* makeBirthDatePicker(QWidget* parent, const QString& objectName);

// Whether a time box shows the seconds.
enum class TimeShown { Minutes, Seconds };
// A time-of-day picker ("9:05", or "9:05:00" with seconds), at 0:00.
QTimeEdit* makeTimePicker(QWidget* parent, const QString& objectName, TimeShown shown = TimeShown::Minutes);
// A date-and-time picker ("2010-5-27 9:05:03"), showing now by the library's clock.
QDateTimeEdit* makeDateTimePicker(QWidget* parent, const QString& objectName);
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
// Enter in the box (a text box or a combo box) runs `action` in place of the
// window's default button: in a card or lookup box it looks the member up.
void onReturn(QWidget* box, std::function<void()> action);
// A box that holds a number while typing: a text that is none (an emptied box
// too) is replaced by `reset` at once, without a word, put back so that the
// next key replaces it (putBack).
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
