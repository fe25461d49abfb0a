#include "ui/FocusHooks.h"

#include <QFocusEvent>
#include <QWidget>

namespace tavik::ui {

namespace {
bool movedByOperator(const QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

class FocusHook : public QObject {
public:
    FocusHook(QWidget* widget, QEvent::Type type, std::function<void()> action)
        : QObject(widget), type_(type), action_(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_ && movedByOperator(static_cast<QFocusEvent*>(event)))
            action_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};
} // namespace

void onLeave(QWidget* widget, std::function<void()> action) {
    new FocusHook(widget, QEvent::FocusOut, std::move(action));
}

void onEnter(QWidget* widget, std::function<void()> action) {
    new FocusHook(widget, QEvent::FocusIn, std::move(action));
}

} // namespace tavik::ui
