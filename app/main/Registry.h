#pragma once

// Where the business areas plug into the main window: the refresher of each
// list, the button handler of each list toolbar and the windows that the
// navigation opens by name. Each area registers its own at start-up with
// TAVIK_REGISTER; until an area is built, its lists stay empty, its buttons
// do nothing and its windows do not open.
//
// Refreshers are registered under their `Refresh` (main/Navigation.h), which
// cannot be misspelt. Every other name registered is a name of the navigation
// tables: a list frame's toolbar, an `Open` window, a list's double-click
// window, or a window one area opens from another's window
// (windowsOpenedByName). tests/app/RegistrationTest.cpp holds the tables and
// the registry to that.

#include "ui/Buttons.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace tavik::ui {

class MainWindow;
class ListFrame;
enum class Refresh;

// Fills one list of the main window (ListFrame::fillRows or fillColumns).
using Refresher = std::function<void(MainWindow& main, ListFrame& frame)>;
// Answers a click on a list toolbar's button, named (ui/Buttons.h) whatever
// its place on the toolbar.
using ToolbarHandler = std::function<void(MainWindow& main, ListFrame& frame, Button button)>;
// Opens a window modally over `parent`.
using WindowOpener = std::function<void(QWidget* parent)>;

// Registers under a name, replacing what was there; an empty function
// removes the name.
void registerRefresher(Refresh list, Refresher refresher);
void registerToolbarHandler(const QString& toolbar, ToolbarHandler handler);
void registerWindow(const QString& name, WindowOpener opener);

const Refresher* findRefresher(Refresh list);
const ToolbarHandler* findToolbarHandler(const QString& toolbar);
const WindowOpener* findWindow(const QString& name);

// Every name registered, sorted (the refreshers by their method names).
QStringList registeredRefreshers();
QStringList registeredToolbarHandlers();
QStringList registeredWindows();

// Registers a dialog class W (constructed with its parent) shown modally.
template <class W> void registerDialog(const QString& name) {
    registerWindow(name, [](QWidget* parent) {
        W window(parent);
        window.exec();
    });
}

// Opens a registered window; false when no area has registered it yet.
// What the operator types at `parent`'s window while it opens goes to the
// window opened (TypeAhead.h).
bool openWindow(const QString& name, QWidget* parent);

// A registration that lasts as long as the guard: leaving its scope, however
// it is left, puts back what the name had before (or nothing). Tests use it
// so that a stand-in never outlives the test that made it.
class ScopedRegistration {
public:
    static ScopedRegistration refresher(Refresh list, Refresher refresher);
    static ScopedRegistration toolbarHandler(const QString& toolbar, ToolbarHandler handler);
    static ScopedRegistration window(const QString& name, WindowOpener opener);
    ~ScopedRegistration() { restore_(); }
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

private:
    explicit ScopedRegistration(std::function<void()> restore) : restore_(std::move(restore)) {}
    std::function<void()> restore_;
};

namespace detail {
struct Registration {
    explicit Registration(void (*registerAll)()) { registerAll(); }
};
} // namespace detail

} // namespace tavik::ui

// Runs `function` (void()) once at start-up, before the first window opens.
#define TAVIK_REGISTER(function)                                                                             \
    static const ::tavik::ui::detail::Registration tavikRegistration_##function(&function)
