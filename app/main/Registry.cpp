#include "main/Registry.h"

#include <QHash>

namespace tavik::ui {

namespace {
template <class T> QHash<QString, T>& table() {
    static QHash<QString, T> entries;
    return entries;
}

template <class T> const T* find(const QString& name) {
    auto& entries = table<T>();
    auto it = entries.constFind(name);
    return it == entries.constEnd() ? nullptr : &it.value();
}

template <class T> void put(const QString& name, T entry) {
    if (entry)
        table<T>().insert(name, std::move(entry));
    else
        table<T>().remove(name);
}

template <class T> QStringList names() {
    QStringList all = table<T>().keys();
    all.sort();
    return all;
}

// Registers `entry` and returns what puts the name back as it was.
template <class T> std::function<void()> replace(const QString& name, T entry) {
    std::optional<T> before;
    if (const T* found = find<T>(name))
        before = *found;
    put(name, std::move(entry));
    return [name, before = std::move(before)] { put(name, before.value_or(T{})); };
}
} // namespace

void registerRefresher(const QString& method, Refresher refresher) {
    put(method, std::move(refresher));
}
void registerToolbarHandler(const QString& toolbar, ToolbarHandler handler) {
    put(toolbar, std::move(handler));
}
void registerWindow(const QString& name, WindowOpener opener) {
    put(name, std::move(opener));
}

const Refresher* findRefresher(const QString& method) {
    return find<Refresher>(method);
}
const ToolbarHandler* findToolbarHandler(const QString& toolbar) {
    return find<ToolbarHandler>(toolbar);
}
const WindowOpener* findWindow(const QString& name) {
    return find<WindowOpener>(name);
}

QStringList registeredRefreshers() {
    return names<Refresher>();
}
QStringList registeredToolbarHandlers() {
    return names<ToolbarHandler>();
}
QStringList registeredWindows() {
    return names<WindowOpener>();
}

bool openWindow(const QString& name, QWidget* parent) {
    const WindowOpener* opener = findWindow(name);
    if (!opener)
        return false;
    (*opener)(parent);
    return true;
}

ScopedRegistration ScopedRegistration::refresher(const QString& method, Refresher refresher) {
    return ScopedRegistration(replace(method, std::move(refresher)));
}
ScopedRegistration ScopedRegistration::toolbarHandler(const QString& toolbar, ToolbarHandler handler) {
    return ScopedRegistration(replace(toolbar, std::move(handler)));
}
ScopedRegistration ScopedRegistration::window(const QString& name, WindowOpener opener) {
    return ScopedRegistration(replace(name, std::move(opener)));
}

} // namespace tavik::ui
