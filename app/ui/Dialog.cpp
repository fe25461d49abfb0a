#include "ui/Dialog.h"

#include "ui/ReportList.h"

#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>

namespace tavik::ui {

Dialog::Dialog(QWidget* parent, const QString& caption, Style style) : QDialog(parent) {
    setWindowTitle(caption);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style == WithCloseBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setSizeGripEnabled(false);
}

void Dialog::setLeastSizeTwips(int width, int height) {
    least_ = QSize(pixels(width), pixels(height));
}

void Dialog::makeDefault(QPushButton* button) {
    button->setAutoDefault(true);
    button->setDefault(true);
}

void Dialog::leave() {
    if (leaveAction_)
        leaveAction_();
    done(QDialog::Rejected);
}

QSize Dialog::leastNow() const {
    return (layout() ? layout()->totalMinimumSize() : minimumSizeHint()).expandedTo(least_);
}

void Dialog::showEvent(QShowEvent* event) {
    // The layout's own minimum keeps every box and caption whole; the least
    // size keeps the window as large as it was designed.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetMinimumSize);
    // Every tab's caption shows: the window grows rather than scroll its tabs.
    // Nor does a toolbar fold its buttons away.
    for (auto* tabs : findChildren<QTabBar*>())
        tabs->setUsesScrollButtons(false);
    for (auto* toolbar : findChildren<QToolBar*>())
        showEveryButton(toolbar);
    setMinimumSize(leastNow());
    // As large as the layout likes (its lists as designed), within the desk.
    resize(size().expandedTo(sizeHint()).boundedTo(Desk).expandedTo(leastNow()));
    QDialog::showEvent(event);
}

bool Dialog::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // The layout has just set the window's minimum to what its content
    // needs now, which may be less than the least size: keep both.
    if (event->type() == QEvent::LayoutRequest && isVisible() && minimumSize() != leastNow())
        setMinimumSize(leastNow());
    return handled;
}

} // namespace tavik::ui
