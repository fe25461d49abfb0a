#pragma once

// How a window lays out its boxes: captioned boxes in a grid, and the row of
// buttons at its foot.

#include "core/Money.h"

#include <QGridLayout>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavik::ui {

class Dialog;

// Captioned boxes laid out row by row, `pairs` caption/box pairs to a row.
// The caption is the box's buddy, so its shortcut reaches the box.
class FormGrid {
public:
    FormGrid(QWidget* owner, int pairs);
    QGridLayout* layout() const { return grid_; }

    // Adds a caption and its box in the next place; returns the box.
    template <class W> W* add(const QString& caption, W* widget) {
        place(caption, widget);
        return widget;
    }
    // Adds a widget without a caption (an option, a check box, a button) in
    // the box's cell of the next place; returns it.
    template <class W> W* addUncaptioned(W* widget) {
        placeUncaptioned(widget);
        return widget;
    }
    // The caption of the box added last.
    QLabel* lastCaption() const { return lastCaption_; }
    // Leaves the next place empty.
    void skip();
    // A widget or layout over the whole width, on a row of its own.
    void addWide(QWidget* widget);
    void addWide(QLayout* layout);

private:
    void place(const QString& caption, QWidget* widget);
    void placeUncaptioned(QWidget* widget);
    void newRow();
    QWidget* owner_;
    QGridLayout* grid_;
    QLabel* lastCaption_ = nullptr;
    int pairs_;
    int row_ = 0;
    int column_ = 0;
};

// Widgets side by side in one place of a form: a box and its button, a box
// and its unit, two options.
QWidget* sideBySide(QWidget* owner, std::initializer_list<QWidget*> widgets);

// A search window's choice of what to search by: its options side by side
// in a captioned frame.
QGroupBox* optionGroup(QWidget* owner, std::initializer_list<QRadioButton*> options,
                       const QString& caption = QStringLiteral("查询条件"),
                       const QString& objectName = QStringLiteral("Frame1"));
// A frame without a caption that holds a label and the box it labels, side by
// side (a search window shows the one of the chosen option).
QWidget* labelledBox(QWidget* owner, const QString& objectName, const QString& label, QWidget* box);

// Buttons side by side at the right of a window's foot.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);
// A box with a button beside it, as one place of a form ("储物柜号" and
// "选择"); the box takes the room.
QWidget* boxWithButton(QWidget* owner, QWidget* box, QPushButton* button);
// A box a window does not save empty (a QLineEdit or a QComboBox), and the
// message its check gives.
struct Required {
    QWidget* box;
    QString message;
};
// The checks on saving, in order: the first box whose text is exactly empty
// (blanks count as text) is refused with its message. True when none is.
bool allFilled(QWidget* window, std::initializer_list<Required> boxes);
// The checks on saving of a box that must hold a number (isNumeric) or an
// amount (amountOf): otherwise "类型错误" and the focus on the box.
bool numberAtSave(QWidget* window, QLineEdit* box);
std::optional<Money> amountAtSave(QWidget* window, QLineEdit* box);

// A "离开" button that closes the window.
QPushButton* leaveButton(Dialog* dialog, const QString& objectName = QStringLiteral("Command2"));

// "确定" (the default button, Enter presses it) and "离开" side by side at
// the right. `okButton` receives the "确定" button when given.
QHBoxLayout* okLeaveRow(Dialog* dialog, const std::function<void()>& ok, QPushButton** okButton = nullptr,
                        const QString& leaveName = QStringLiteral("Command2"),
                        const QString& okName = QStringLiteral("Command1"));

// Puts a "打印" button between "确定" and "离开" of an okLeaveRow, shown
// disabled: the window has nothing of its own to print.
void addDisabledPrint(QHBoxLayout* okLeaveRow, QWidget* parent, const QString& objectName);

} // namespace tavik::ui
