#include "ui/Application.h"

#include "ui/BoxText.h"
#include "ui/FocusHooks.h"
#include "ui/Messages.h"

#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace tavik::ui {

namespace {
// Events that come of what the operator did: a failure of each is shown.
constexpr QEvent::Type OperatorEvents[] = {
    QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::KeyPress,
    QEvent::KeyRelease,       QEvent::Shortcut,           QEvent::ContextMenu,         QEvent::Wheel};

bool madeByOperator(QEvent::Type type) {
    return std::find(std::begin(OperatorEvents), std::end(OperatorEvents), type) != std::end(OperatorEvents);
}
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::showEscaped(QEvent::Type during, const QString& description, const QString& details) {
    const QString text = QStringLiteral("操作没有完成：%1").arg(description);
    const QString failure = text + u'\n' + details;
    if (showing_ || (shown_.contains(failure) && !madeByOperator(during)))
        return;
    shown_.insert(failure);
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    showing_ = true;
    const auto shownNoMore = qScopeGuard([this] { showing_ = false; });
    infoBox(parent, text, details);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type(); // the event may be gone once handled
    // Every box, the toolkit's and Qt's own dialogs' alike, drops control
    // characters from the moment it can first be typed into, a zero it
    // shows until something is typed is replaced by what is, and the wheel
    // turns only the box in use.
    if (type == QEvent::Polish && receiver->isWidgetType()) {
        keepControlsOut(static_cast<QWidget*>(receiver));
        selectPlaceholderOnEntry(static_cast<QWidget*>(receiver));
        wheelOnlyInUse(static_cast<QWidget*>(receiver));
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showEscaped(type, describe(error), detailsOf(error));
    } catch (...) {
        showEscaped(type, QStringLiteral("程序内部错误"), {});
    }
    return false;
}

} // namespace tavik::ui
