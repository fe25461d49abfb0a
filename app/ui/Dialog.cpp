#include "ui/Dialog.h"

#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "ui/TypeAhead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>

namespace tavik::ui {

namespace {
// Marks a box whose edits its window already hears.
constexpr const char* Heard = "tavikHeard";
} // namespace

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

void Dialog::leaveByDesktop() {
    if (entriesUnstored() && !askCritical(this, QStringLiteral("输入的内容尚未保存，您是否确定要离开")))
        return;
    leave();
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    // Esc reaches the window when the box holding the focus has no use for
    // it. Without a close box the window is left only through its buttons.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (style_ == WithCloseBox)
            leaveByDesktop();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Dialog::closeEvent(QCloseEvent* event) {
    // The desktop's close (the close box, Alt+F4) comes spontaneous; a close
    // by code is a rejection, which leaves as "离开" does.
    if (!event->spontaneous() || !isVisible()) {
        QDialog::closeEvent(event);
        return;
    }
    leaveByDesktop();
    if (isVisible())
        event->ignore();
}

void Dialog::hearTyping() {
    const auto typedIn = [this](QWidget* box) {
        if (box->window() == this)
            typed_ = true;
    };
    for (QWidget* box : findChildren<QWidget*>()) {
        if (box->window() != this || box->property(Heard).toBool())
            continue;
        box->setProperty(Heard, true);
        // Each signal below comes of the operator alone: typing, pasting or
        // deleting; a pick from a list, by the keys or the wheel; a tick; a
        // date or time typed or stepped in its box, or picked in its calendar.
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            connect(edit, &QLineEdit::textEdited, this, [typedIn, edit] { typedIn(edit); });
        else if (auto* combo = qobject_cast<QComboBox*>(box))
            connect(combo, &QComboBox::activated, this, [typedIn, combo] { typedIn(combo); });
        else if (auto* tick = qobject_cast<QAbstractButton*>(box); tick && tick->isCheckable())
            connect(tick, &QAbstractButton::clicked, this, [typedIn, tick] { typedIn(tick); });
        else if (auto* picker = qobject_cast<QDateTimeEdit*>(box))
            // Typed or stepped in the box (it holds the focus), or picked in
            // its open calendar (the popup on top is the box's own). The box
            // is never asked for its calendar: Qt would make it then, for
            // every date a window sets.
            connect(picker, &QDateTimeEdit::dateTimeChanged, this, [typedIn, picker] {
                const QWidget* popup = picker->hasFocus() ? nullptr : QApplication::activePopupWidget();
                if (picker->hasFocus() || (popup && popup->parentWidget() == picker))
                    typedIn(picker);
            });
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
            connect(memo, &QPlainTextEdit::textChanged, this, [typedIn, memo] {
                if (memo->hasFocus())
                    typedIn(memo);
            });
    }
}

QWidget* Dialog::openingBox() {
    if (QWidget* given = focusWidget())
        return given;
    // As Qt gives the focus to a window that has none: the first control of
    // its Tab chain that takes it (a combo box hands it to its text).
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(this) && w->isEnabled() &&
            !w->focusProxy() && w->window() == this)
            return w;
    return nullptr;
}

void Dialog::selectOpeningText() {
    QWidget* opening = openingBox();
    auto* combo = qobject_cast<QComboBox*>(opening);
    auto* box = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(opening);
    if (box && !box->isReadOnly() && !box->text().isEmpty())
        box->selectAll();
}

bool newEntryTyped(const QComboBox* box) {
    const QString text = box->currentText();
    return !text.isEmpty() && box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0;
}

QSize Dialog::leastNow() const {
    return (layout() ? layout()->totalMinimumSize() : minimumSizeHint()).expandedTo(least_);
}

int Dialog::exec() {
    TypeAhead::windowBuilt(this);
    return QDialog::exec();
}

void Dialog::showEvent(QShowEvent* event) {
    hearTyping();
    if (!shownOnce_) {
        shownOnce_ = true;
        selectOpeningText();
    }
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
