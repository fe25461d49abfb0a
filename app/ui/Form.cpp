/*
 * Builds the layouts of windows from Qt widgets and runs the checks made on saving. FormGrid keeps
 * a cursor of row and pair: placing a widget fills the cell under it and moves it on, so the order
 * of the calls is the order on screen. The free functions build rows to put into such a grid or at
 * a window's foot. The checks report through refuse and return a result that tells the caller
 * whether to go on.
 */
#include "ui/Form.h"

#include "ui/Dialog.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tavik::ui {

// The grid is created without a parent, so the caller must install layout() in a window or another
// layout, which then owns it. Each pair takes two grid columns, caption then box: pair 1 uses
// columns 2 and 3, and only the odd ones stretch.
FormGrid::FormGrid(QWidget* owner, int pairs) : owner_(owner), grid_(new QGridLayout), pairs_(pairs) {
    // The boxes share the room alike: none takes the width of the others.
    for (int pair = 0; pair < pairs; ++pair)
        grid_->setColumnStretch(pair * 2 + 1, 1);
}

void FormGrid::place(const QString& caption, QWidget* widget) {
    limitByCaption(widget, caption);
    keepFenByCaption(widget, caption);
    lastCaption_ = new QLabel(caption, owner_);
    lastCaption_->setBuddy(widget);
    grid_->addWidget(lastCaption_, row_, column_ * 2);
    grid_->addWidget(widget, row_, column_ * 2 + 1);
    skip();
}

// The caption's cell stays empty, so the widget lines up with the boxes above and below it.
// lastCaption() still gives the caption placed before.
void FormGrid::placeUncaptioned(QWidget* widget) {
    grid_->addWidget(widget, row_, column_ * 2 + 1);
    skip();
}

void FormGrid::skip() {
    if (++column_ == pairs_)
        newRow();
}

void FormGrid::newRow() {
    column_ = 0;
    ++row_;
}

// A row already begun is closed first, so nothing is overlapped: with the cursor at row 3, pair 1,
// the widget goes on row 4 and the next place is row 5, pair 0.
void FormGrid::addWide(QWidget* widget) {
    if (column_ != 0)
        newRow();
    grid_->addWidget(widget, row_++, 0, 1, pairs_ * 2);
}

void FormGrid::addWide(QLayout* layout) {
    if (column_ != 0)
        newRow();
    grid_->addLayout(layout, row_++, 0, 1, pairs_ * 2);
}

QWidget* sideBySide(QWidget* owner, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(owner);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return row;
}

// Adding the options to the frame's layout makes them children of the frame, so Qt keeps them
// exclusive among themselves and apart from radio buttons elsewhere in the window.
QGroupBox* optionGroup(QWidget* owner, std::initializer_list<QRadioButton*> options, const QString& caption,
                       const QString& objectName) {
    auto* frame = new QGroupBox(caption, owner);
    frame->setObjectName(objectName);
    auto* row = new QHBoxLayout(frame);
    for (QRadioButton* option : options)
        row->addWidget(option);
    return frame;
}

QWidget* labelledBox(QWidget* owner, const QString& objectName, const QString& label, QWidget* box) {
    auto* frame = new QWidget(owner);
    frame->setObjectName(objectName);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    limitByCaption(box, label);
    keepFenByCaption(box, label);
    auto* caption = new QLabel(label, frame);
    caption->setBuddy(box);
    row->addWidget(caption);
    row->addWidget(box, 1);
    return frame;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}

QWidget* boxWithButton(QWidget* owner, QWidget* box, QPushButton* button) {
    QWidget* row = sideBySide(owner, {box, button});
    // The cast relies on sideBySide giving its row a QHBoxLayout.
    static_cast<QHBoxLayout*>(row->layout())->setStretchFactor(box, 1);
    return row;
}

bool allFilled(QWidget* window, std::initializer_list<Required> boxes) {
    for (const Required& required : boxes) {
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(required.box))
            text = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(required.box))
            text = combo->currentText();
        // A widget of another type leaves the text empty and is refused whatever it holds.
        if (text.isEmpty()) {
            refuse(window, required.message, required.box);
            return false;
        }
    }
    return true;
}

bool numberAtSave(QWidget* window, QLineEdit* box) {
    if (isNumeric(box->text()))
        return true;
    refuse(window, QStringLiteral("类型错误"), box);
    return false;
}

// An empty result means the box has been refused already, so the caller just stops saving.
std::optional<Money> amountAtSave(QWidget* window, QLineEdit* box) {
    if (auto amount = amountOf(box->text()))
        return amount;
    refuse(window, QStringLiteral("类型错误"), box);
    return std::nullopt;
}

QPushButton* leaveButton(Dialog* dialog, const QString& objectName) {
    return makeButton(dialog, objectName, QStringLiteral("离开"), [dialog] { dialog->leave(); });
}

QHBoxLayout* okLeaveRow(Dialog* dialog, const std::function<void()>& ok, QPushButton** okButton,
                        const QString& leaveName, const QString& okName) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* confirm = makeButton(dialog, okName, QStringLiteral("确定"), ok);
    Dialog::makeDefault(confirm);
    row->addWidget(confirm);
    row->addWidget(leaveButton(dialog, leaveName));
    if (okButton)
        *okButton = confirm;
    return row;
}

void addDisabledPrint(QHBoxLayout* okLeaveRow, QWidget* parent, const QString& objectName) {
    auto* print = makeButton(parent, objectName, QStringLiteral("打印"), [] {});
    print->setEnabled(false);
    // The row holds the stretch, "确定" and "离开", so count() - 1 is 2 and the button goes in before
    // "离开", which must still be last.
    okLeaveRow->insertWidget(okLeaveRow->count() - 1, print);
}

} // namespace tavik::ui
