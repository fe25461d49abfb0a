/*
 * Holds back keys typed at the window left behind through an application-wide event filter, then
 * posts them to the first widget of the new window that gains the focus. Nested openings form a
 * stack through `opening` and outer_, so they must end in the reverse order of their start.
 */
#include "ui/TypeAhead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tavik::ui {

namespace {
TypeAhead* opening = nullptr; // the innermost opening under way
} // namespace

TypeAhead::TypeAhead(QWidget* from) : from_(from ? from->window() : nullptr), outer_(opening) {
    opening = this;
    qApp->installEventFilter(this);
}

TypeAhead::~TypeAhead() {
    qApp->removeEventFilter(this);
    opening = outer_;
    // The window never took the focus (it did not open): the keys go where
    // they were typed.
    if (!delivered_ && from_)
        deliverTo(from_->focusWidget() ? from_->focusWidget() : from_.data());
}

void TypeAhead::windowBuilt(QWidget* window) {
    // Only the first window built in an opening counts.
    if (!opening || opening->window_)
        return;
    opening->window_ = window;
    // Lets the filter catch the waiting keys while the old window still receives them.
    QCoreApplication::processEvents();
}

bool TypeAhead::atTheWindowLeft(QObject* watched) const {
    const auto* widget = qobject_cast<QWidget*>(watched);
    return from_ && widget && widget->window() == from_;
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event) {
    if (delivered_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!atTheWindowLeft(watched))
            return false;
        // Qt keeps ownership of the event it delivers, so a copy is stored.
        keys_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return atTheWindowLeft(watched);
    case QEvent::FocusIn:
        if (const auto* widget = qobject_cast<QWidget*>(watched);
            window_ && widget && widget->window() == window_)
            deliverTo(const_cast<QWidget*>(widget));
        return false;
    default:
        return false;
    }
}

void TypeAhead::deliverTo(QWidget* target) {
    // Set first, so the filter holds nothing back from here on.
    delivered_ = true;
    for (auto& key : keys_)
        QCoreApplication::postEvent(target, key.release());
    keys_.clear();
}

} // namespace tavik::ui
