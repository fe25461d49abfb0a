#pragma once

// A walk through the program's windows as a person opens them: every
// registered window over the main window (or over the window it opens
// from), then every window its opening buttons open, each checked in turn.
// The database is filled with long texts first, so that every list has rows
// to act on.

#include "UiTest.h"

#include "db/ShippedSchema.h"
#include "main/MainWindow.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QLineEdit;

namespace tavik::test {

// A text as long as the longest card number a box takes (15 characters), in
// characters as wide as the club writes them: names, addresses, descriptions.
extern const std::string LongText;

// Windows the walk cannot open, with the reason.
extern const std::map<QString, const char*> NotOpened;
// Windows whose first act is no typing, and what it is: they may open with
// the focus outside their boxes.
extern const std::map<QString, const char*> FocusElsewhere;
// Windows that open in a drop-down, as their first act is a pick from it,
// and what it is; any other opens where a text is typed once it has such a box.
extern const std::map<QString, const char*> PickedFirst;
// Windows with boxes that make no record of what is typed into them, and
// what they are: they are left unasked. Any other holds its entries.
extern const std::map<QString, const char*> KeepsNoEntries;
// Windows that only open over another window of the program, and that window.
extern const std::map<QString, QString> OpenedFrom;

// Two rows in every table, each text column of the first holding the long
// text and the second a text far longer than anybody types.
void fillEveryTable(const std::string& path);
// A column's type as the shipped schema declares it: the word after its
// name on its own line of the table's statement, where the schema writes
// each column.
std::string declaredType(const db::ShippedSchemaTable& table, std::string_view column);
// Lets a window lay itself out.
void settle(QWidget* window);
// A widget's object name after those of the named widgets it lies in.
QString where(const QWidget* widget);
// The focus as a window opens: in its member lookup box where it has one,
// else in a box (not on a button or a list) where it has any.
QStringList focusWhereTypingStarts(QWidget* window);
// A window's faults on every page of its tabs (each said once), its tabs
// left at the pages they showed.
QStringList onEveryPage(QWidget* window, const std::function<QStringList(QWidget*)>& faultsOf);
// The main window's list frames that it shows and fills.
QStringList shownFrames();
// Test names from window names.
std::string testName(const ::testing::TestParamInfo<QString>& info);

// What a walk checks of each window it reaches: `first` as it opens, `last`
// after the windows it opens were checked. Each returns its faults.
struct WindowCheck {
    std::function<QStringList(QWidget*)> first;
    std::function<QStringList(QWidget*)> last;
};

class WindowWalk : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Checks a window and, `depth` windows deep, every window its opening
    // buttons open after a member is looked up in it; each fault headed by
    // the windows that led to it.
    // `opening` says whether the window was just opened (its focus checked
    // as it opens) or the operator acted in it since.
    enum class Opening { JustOpened, CheckedBefore };
    QStringList walk(QWidget* window, const QString& path, int depth, const WindowCheck& check,
                     Opening opening = Opening::JustOpened);
    // Presses each button of a window that opens another and walks that one.
    QStringList openedBy(QWidget* window, const QString& path, int depth, const WindowCheck& check);
    // Opens a registered window over `parent`, lets `act` do what the
    // operator does first, and walks it two windows deep; fails when it does
    // not open.
    QStringList walkWindow(const QString& name, QWidget* parent, const WindowCheck& check,
                           const std::function<void(QWidget*)>& act = {});
    // The same, over the main window or the window it only opens from.
    QStringList walkRegistered(const QString& name, const WindowCheck& check);
    // Every registered window walked so, then the windows the list frames'
    // buttons open (the stock and goods documents among them); the boxes
    // each walk met are forgotten before the next.
    QStringList walkEveryWindow(const WindowCheck& check);
    // The ways out the desktop offers: Esc leaves a window with a close box as
    // its "离开" does, its leave action included, and leaves one without a close
    // box open, which the desktop's close then leaves. A window holding entries
    // has "1" typed over its first text box first: Esc (or, without a close
    // box, the desktop's close) then asks "输入的内容尚未保存，您是否确定要离开";
    // No keeps the window and the typing, Yes leaves it. A window that leaves
    // unasked, stays, or leaves without its leave action is named (and closed).
    QStringList leaveByEsc(QWidget* window);
    // Every list of the main window filled: the rows a window works on are
    // the first of each list.
    void fillEveryFrame();

    std::unique_ptr<ui::MainWindow> main_;
};

} // namespace tavik::test
