#include "ui/Dialog.h"

#include "ui/ReportList.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>

namespace tavik::ui {

Dialog::Dialog(QWidget* parent, const QString& caption, Style style) : QDialog(parent), style_(style) {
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

void Dialog::keyPressEvent(QKeyEvent* event) {
    if (style_ == NoCloseBox && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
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
    hinted_ = sizeHint();
    setMinimumSize(leastNow());
    resize(size().expandedTo(hinted_).expandedTo(leastNow()));
    QDialog::showEvent(event);
}

bool Dialog::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() != QEvent::LayoutRequest || !isVisible())
        return handled;
    // The layout has just set the window's minimum to what its content
    // needs now, which may be less than the least size: keep both.
    if (minimumSize() != leastNow())
        setMinimumSize(leastNow());
    // Content that asks for more room than before gets it; a window the
    // operator has made smaller than its content likes stays so otherwise.
    const QSize hint = sizeHint();
    if (hint.width() > hinted_.width() || hint.height() > hinted_.height())
        resize(size().expandedTo(hint));
    hinted_ = hint;
    return handled;
}

} // namespace tavik::ui
