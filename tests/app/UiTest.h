#pragma once

#include "support/TestDatabase.h"
#include "ui/Buttons.h"

#include <QDate>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QAction;
class QLineEdit;

// Test failures print texts as text, dates as dates.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << date.toString(Qt::ISODate).toStdString();
}

namespace tavik::test {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QString details; // the box's "详细信息" part
    int width;       // as it was shown
};

// A window test: a fresh database, a private settings folder, and a person at
// the keyboard who answers every message box (OK, or the queued answer) and
// hands other modal windows to the queued handlers in turn.
class UiTest : public TestDatabase {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next message boxes are answered with these buttons, in order.
    void answer(QMessageBox::StandardButton button) { answers_.push_back(button); }
    // The next modal window that is not a message box goes to `handler`.
    void onModal(std::function<void(QWidget*)> handler) { handlers_.push_back(std::move(handler)); }
    // Answers the next save dialog with a file name, or cancels it (empty).
    void saveAs(const QString& path);
    // Answers the next folder browser with a folder, or cancels it (empty).
    void chooseFolder(const QString& folder);

    std::vector<SeenBox>& boxes() { return boxes_; }
    // The object names of the modal windows that opened (not message boxes).
    QStringList& opened() { return opened_; }
    QStringList boxTexts() const;
    QString tempPath(const QString& name) const { return temp_->filePath(name); }

    // The next modal window goes to `handler`, run from that window's own
    // event loop so that the message boxes it raises are answered in turn.
    void whenOpen(std::function<void(QWidget*)> handler);
    // Forgets the handlers of modal windows that did not open after all.
    void forgetModals() { handlers_.clear(); }
    // Clicks a window's button; the boxes seen before are forgotten first.
    void press(QWidget* window, const char* button);
    // The same with the mouse, which gives the button the focus first: a
    // refusal must then put the focus on its box itself.
    void clickWithMouse(QWidget* window, const char* button);
    // Types a text box's whole text, or reads it.
    void set(QWidget* window, const char* box, const QString& text);
    QString textOf(QWidget* window, const char* box);
    // Picks an entry of a combo box's list as the operator does (its Click).
    void pick(QWidget* window, const char* combo, const QString& text);

    // Adds an operator row directly (password hashed by the record set).
    void addOperator(const std::string& login, const std::string& password, const std::string& powers,
                     const std::string& name = "");

private:
    void poll();

    std::unique_ptr<QTemporaryDir> temp_;
    QString settingsFolder_; // where the settings were kept before the test
    std::unique_ptr<QTimer> timer_;
    std::deque<QMessageBox::StandardButton> answers_;
    std::deque<std::function<void(QWidget*)>> handlers_;
    std::vector<SeenBox> boxes_;
    QStringList opened_;
    int waited_ = 0;
};

// Chooses an action as the operator does: clicks the button a toolbar shows
// for it, or picks its menu item. One that is not shown fails the test; a
// disabled one takes no click (so its command never runs).
void chooseAction(QAction* action);

// Opens a tab as the operator does: a click on its caption in the tab bar
// of the tab widget `tabs` (the window shown).
void openTab(QWidget* window, const char* tabs, int index);

// A toolbar's button as the operator finds it: by the caption `button` shows
// (fails the test when the window has no such toolbar or the toolbar no
// such button). Choose it with chooseAction.
QAction* toolbarButton(QObject* window, const char* toolbar, ui::Button button);

// Where a keyboard's figures come from: the row above the letters, or the
// keypad (Num Lock on), which Qt marks with the keypad modifier.
enum class Figures { Row, Keypad };
// Types `text` into `target` as a person at a US keyboard with a Chinese
// input method sends it: each character a key press and a release with its
// key's code; Shift pressed before and released after a character typed with
// it (":", capitals, "!" ...); figures and "." from the keypad with the keypad
// modifier when `figures` says so; "\b" as Backspace; any other character
// (the full-width "：") as the input method's committed text, Shift held
// around it where its key needs Shift.
void typeAsKeyboard(QWidget* target, const QString& text, Figures figures = Figures::Row);
// Shows a window as the desktop does for a person to use it: shown and
// active, so that clicks and keys reach it. False if it never became active.
bool showActive(QWidget* window);

// Closes a window as the desktop does (its close box, Alt+F4): the close
// event comes from the platform, spontaneous, as no close by code does.
void closeAsDesktop(QWidget* window);

// Clicks a text box before its `at`th character (-1: after its end), where
// a person points at that place of the text as the box last showed it (a
// right-aligned text is placed once the box is painted).
void clickInText(QLineEdit* box, int at);

// Turns the mouse wheel `notches` notches (towards the person when negative)
// with the pointer over `over`, at `at` (its middle when not given), as the
// desktop delivers it: to the window, which hands it to the widget under the
// pointer, and on to what holds that widget while none takes it.
void turnWheel(QWidget* over, int notches, std::optional<QPoint> at = std::nullopt);

// What a box shows as a person clicks into it after its text (unless it has
// the focus), types `first`, takes it back with Backspace (which leaves no
// figure, so the window says why and puts a figure back) and types `then`.
struct Retyped {
    QString putBack; // after the Backspace and the message
    QString after;   // after `then`
};
Retyped retypeAfterRefusal(QLineEdit* box, const QString& first, const QString& then);

// The keys a person pastes with.
enum class PasteKeys { CtrlV, ShiftInsert };
// Pastes `text` into `target` as a person does with the keyboard: the text
// goes on the clipboard, then Ctrl+V or Shift+Insert (the modifier pressed
// first, released last).
void pasteAsKeyboard(QWidget* target, const QString& text, PasteKeys keys = PasteKeys::CtrlV);

// One entry of an .xlsx (a zip) as text.
std::string readZipEntry(const std::string& zipPath, const std::string& entry);

// Finds a child widget of a window by object name (fails the test when absent).
template <class T> T* child(QObject* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}
// The same, for an object name written as a literal.
template <class T> T* child(QObject* window, const char* name) {
    return child<T>(window, QString::fromUtf8(name));
}

} // namespace tavik::test
