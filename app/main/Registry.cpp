#include "main/Registry.h"

#include <QHash>

namespace tavik::ui {

namespace {
template <class T>
QHash<QString, T>& table() {
    static QHash<QString, T> entries;
    return entries;
}

template <class T>
const T* find(const QString& name) {
    auto& entries = table<T>();
    auto it = entries.constFind(name);
    return it == entries.constEnd() ? nullptr : &it.value();
}
} // namespace

void registerRefresher(const QString& method, Refresher refresher) { table<Refresher>()[method] = std::move(refresher); }
void registerToolbarHandler(const QString& toolbar, ToolbarHandler handler) {
    table<ToolbarHandler>()[toolbar] = std::move(handler);
}
void registerWindow(const QString& name, WindowOpener opener) { table<WindowOpener>()[name] = std::move(opener); }

const Refresher* findRefresher(const QString& method) { return find<Refresher>(method); }
const ToolbarHandler* findToolbarHandler(const QString& toolbar) { return find<ToolbarHandler>(toolbar); }
const WindowOpener* findWindow(const QString& name) { return find<WindowOpener>(name); }

bool openWindow(const QString& name, QWidget* parent) {
    const WindowOpener* opener = findWindow(name);
    if (!opener)
        return false;
    (*opener)(parent);
    return true;
}

} // namespace tavik::ui
