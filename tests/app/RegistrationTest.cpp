// The registry and the navigation tables name the same things: every name an
// area registers is one the main window can reach, and every name the main
// window reaches is registered, unless its area is not built yet. A misspelt
// toolbar or window name would otherwise register silently and behave as "not
// built yet" (a refresher is named by its Refresh, which cannot be misspelt).

#include "main/Navigation.h"
#include "main/Registry.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <set>
#include <string>

namespace tavik::test {
namespace {

using namespace tavik::ui;
using Names = std::set<QString>;

// The names of the areas not built yet, by area. An area's engineer removes
// its names here as the area registers them (the test fails for a name that
// is registered and still listed).
const std::map<std::string, Names> NotYetBuilt = {};

// Names in the tables that nothing needs registered: the club's design gives
// them no action.
const Names WithoutAction = {
    // Frame9 (积分管理) is laid out but nothing shows it: the points windows
    // refresh lstJFGL (JFShow1), and its toolbar can never be clicked.
    QStringLiteral("JFShow"),
    QStringLiteral("Toolbar12"),
    // The receivable and payable lists have toolbars without a handler.
    QStringLiteral("Toolbar16"),
    QStringLiteral("Toolbar17"),
    // The buttons of the member-service and retail-order lists do nothing.
    QStringLiteral("Toolbar4"),
    QStringLiteral("Toolbar33"),
};

struct Navigation {
    // Every name the tables hold.
    Names refreshers, toolbars, windows;
    // The names the main window (or a window) runs or opens.
    Names reachedRefreshers, reachedToolbars, reachedWindows;
};

Navigation navigation() {
    Navigation n;
    auto steps = [&n](const std::vector<Command>& commands) {
        for (const Command& command : commands)
            for (const Step& step : command.steps) {
                if (step.what == Do::Refresh)
                    n.reachedRefreshers.insert(refresherName(step.refresher));
                if (step.what == Do::Open)
                    n.reachedWindows.insert(QString::fromUtf8(step.arg));
            }
    };
    steps(treeCommands());
    steps(menuCommands());
    for (const FrameSpec& frame : frameSpecs()) {
        auto add = [&frame](const QString& name, Names& all, Names& reached) {
            if (name.isEmpty())
                return;
            all.insert(name);
            if (frame.presence == Presence::Shown)
                reached.insert(name);
        };
        add(refresherName(frame.refresher), n.refreshers, n.reachedRefreshers);
        add(QString::fromUtf8(frame.toolbar), n.toolbars, n.reachedToolbars);
        add(QString::fromUtf8(frame.doubleClickWindow), n.windows, n.reachedWindows);
    }
    for (const NamedWindow& window : windowsOpenedByName())
        n.reachedWindows.insert(QString::fromUtf8(window.name));
    n.refreshers.insert(n.reachedRefreshers.begin(), n.reachedRefreshers.end());
    n.windows.insert(n.reachedWindows.begin(), n.reachedWindows.end());
    for (const QString& name : WithoutAction) {
        n.reachedRefreshers.erase(name);
        n.reachedToolbars.erase(name);
    }
    return n;
}

Names notYetBuilt() {
    Names all;
    for (const auto& [area, names] : NotYetBuilt)
        all.insert(names.begin(), names.end());
    return all;
}

Names asSet(const QStringList& names) {
    return Names(names.begin(), names.end());
}

// What `kind` the registry holds against the tables.
void compare(const char* kind, const Names& registered, const Names& known, const Names& reached) {
    const Names unbuilt = notYetBuilt();
    for (const QString& name : registered) {
        EXPECT_TRUE(known.count(name))
            << kind << " " << name.toStdString() << " is registered but no navigation table names it";
        EXPECT_FALSE(unbuilt.count(name))
            << kind << " " << name.toStdString() << " is registered: remove it from NotYetBuilt";
    }
    for (const QString& name : reached) {
        if (!unbuilt.count(name)) {
            EXPECT_TRUE(registered.count(name)) << kind << " " << name.toStdString() << " is not registered";
        }
    }
}

TEST(RegistrationTest, EveryRegisteredNameIsReachedAndEveryReachedNameIsRegistered) {
    const Navigation n = navigation();
    compare("refresher", asSet(registeredRefreshers()), n.refreshers, n.reachedRefreshers);
    compare("toolbar", asSet(registeredToolbarHandlers()), n.toolbars, n.reachedToolbars);
    compare("window", asSet(registeredWindows()), n.windows, n.reachedWindows);
}

TEST(RegistrationTest, TheExceptionListsNameOnlyNavigationNames) {
    const Navigation n = navigation();
    for (const QString& name : notYetBuilt())
        EXPECT_TRUE(n.reachedRefreshers.count(name) || n.reachedToolbars.count(name) ||
                    n.reachedWindows.count(name))
            << name.toStdString() << " is listed as not yet built but the navigation never reaches it";
    for (const QString& name : WithoutAction)
        EXPECT_TRUE(n.refreshers.count(name) || n.toolbars.count(name)) << name.toStdString();
}

TEST(RegistrationTest, AScopedRegistrationPutsBackWhatWasThere) {
    // Names no area uses (JFShow fills a list nothing shows), and one that an
    // area has registered.
    const Refresh list = Refresh::JFShow;
    const QString toolbarName = QStringLiteral("TestOnlyToolbar"), windowName = QStringLiteral("frmTestOnly");
    ASSERT_NE(findRefresher(Refresh::ShowCustomerEnp), nullptr);
    int calls = 0;
    {
        auto standIn = ScopedRegistration::refresher(Refresh::ShowCustomerEnp,
                                                     [&](MainWindow&, ListFrame&) { ++calls; });
        auto added = ScopedRegistration::refresher(list, [&](MainWindow&, ListFrame&) { ++calls; });
        auto window = ScopedRegistration::window(windowName, [&](QWidget*) { ++calls; });
        auto toolbar = ScopedRegistration::toolbarHandler(toolbarName,
                                                          [&](MainWindow&, ListFrame&, Button) { ++calls; });
        EXPECT_TRUE(openWindow(windowName, nullptr));
        EXPECT_EQ(calls, 1);
        EXPECT_NE(findRefresher(list), nullptr);
        EXPECT_NE(findToolbarHandler(toolbarName), nullptr);
    }
    EXPECT_EQ(findRefresher(list), nullptr);
    EXPECT_EQ(findWindow(windowName), nullptr);
    EXPECT_EQ(findToolbarHandler(toolbarName), nullptr);
    EXPECT_FALSE(registeredRefreshers().contains(refresherName(list)));
    ASSERT_NE(findRefresher(Refresh::ShowCustomerEnp), nullptr);
    EXPECT_TRUE(registeredRefreshers().contains(QStringLiteral("ShowCustomerEnp")))
        << "the area's own refresher is back";

    // Registering an empty function removes the name.
    {
        auto none = ScopedRegistration::refresher(Refresh::ShowCustomerEnp, {});
        EXPECT_EQ(findRefresher(Refresh::ShowCustomerEnp), nullptr);
    }
    EXPECT_NE(findRefresher(Refresh::ShowCustomerEnp), nullptr);
}

} // namespace
} // namespace tavik::test
