/*
 * Keeps refreshers, toolbar handlers and window openers in three maps, one for each pair of key
 * and function type, so a toolbar and a window may share a name. The public functions are thin
 * wrappers that pick the map by type and go through find, put, names or replace. Nothing here
 * locks, so calls must not overlap across threads.
 */
#include "main/Registry.h"

#include "main/Navigation.h"
#include "ui/TypeAhead.h"

#include <map>

namespace tavik::ui {

namespace {
template <class Key, class T> std::map<Key, T>& table() {
    // A function-local static is built on first use, so registrations made during static
    // initialisation work whatever order the source files initialise in.
    static std::map<Key, T> entries;
    return entries;
}

// The pointer leads into the map: it survives changes to other keys, but dangles once its own key
// is removed.
template <class Key, class T> const T* find(const Key& key) {
    auto& entries = table<Key, T>();
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

template <class Key, class T> void put(const Key& key, T entry) {
    // Empty functions are never stored, so whatever find returns can be called.
    if (entry)
        table<Key, T>().insert_or_assign(key, std::move(entry));
    else
        table<Key, T>().erase(key);
}

template <class Key, class T, class Name> QStringList names(Name nameOf) {
    QStringList all;
    for (const auto& entry : table<Key, T>())
        all << nameOf(entry.first);
    // Refreshers are keyed by enum, so the map's order is not that of their names.
    all.sort();
    return all;
}

// Registers `entry` and returns what puts the key back as it was.
template <class Key, class T> std::function<void()> replace(const Key& key, T entry) {
    std::optional<T> before;
    if (const T* found = find<Key, T>(key))
        before = *found;
    put(key, std::move(entry));
    // With nothing there before, the empty T{} makes put erase the key. Guards on one key must end
    // in reverse order, or an older entry comes back too late.
    return [key, before = std::move(before)] { put(key, before.value_or(T{})); };
}

QString asIs(const QString& name) {
    return name;
}
} // namespace

void registerRefresher(Refresh list, Refresher refresher) {
    put(list, std::move(refresher));
}
void registerToolbarHandler(const QString& toolbar, ToolbarHandler handler) {
    put(toolbar, std::move(handler));
}
void registerWindow(const QString& name, WindowOpener opener) {
    put(name, std::move(opener));
}

const Refresher* findRefresher(Refresh list) {
    return find<Refresh, Refresher>(list);
}
const ToolbarHandler* findToolbarHandler(const QString& toolbar) {
    return find<QString, ToolbarHandler>(toolbar);
}
const WindowOpener* findWindow(const QString& name) {
    return find<QString, WindowOpener>(name);
}

QStringList registeredRefreshers() {
    return names<Refresh, Refresher>(refresherName);
}
QStringList registeredToolbarHandlers() {
    return names<QString, ToolbarHandler>(asIs);
}
QStringList registeredWindows() {
    return names<QString, WindowOpener>(asIs);
}

bool openWindow(const QString& name, QWidget* parent) {
    const WindowOpener* opener = findWindow(name);
    if (!opener)
        return false;
    // Must live until the opener returns, which for a modal window is when it closes.
    TypeAhead keys(parent);
    (*opener)(parent);
    return true;
}

ScopedRegistration ScopedRegistration::refresher(Refresh list, Refresher refresher) {
    return ScopedRegistration(replace(list, std::move(refresher)));
}
ScopedRegistration ScopedRegistration::toolbarHandler(const QString& toolbar, ToolbarHandler handler) {
    return ScopedRegistration(replace(toolbar, std::move(handler)));
}
ScopedRegistration ScopedRegistration::window(const QString& name, WindowOpener opener) {
    return ScopedRegistration(replace(name, std::move(opener)));
}

} // namespace tavik::ui
