#include "ui/Dialog.h"

#include "ui/ReportList.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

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

void Dialog::showEvent(QShowEvent* event) {
    // The layout's own minimum keeps every box and caption whole; the least
    // size keeps the window as large as it was designed.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetMinimumSize);
    const QSize wanted = sizeHint().expandedTo(minimumSizeHint()).expandedTo(least_);
    setMinimumSize(minimumSizeHint().expandedTo(least_));
    resize(size().expandedTo(wanted));
    QDialog::showEvent(event);
}

} // namespace tavik::ui
