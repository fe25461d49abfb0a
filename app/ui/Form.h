#pragma once

// How a window lays out its boxes: captioned boxes in a grid, and the row of
// buttons at its foot.

#include <QGridLayout>
#include <QString>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;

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
    // The caption of the box added last.
    QLabel* lastCaption() const { return lastCaption_; }
    // Leaves the next place empty.
    void skip();
    // A widget or layout over the whole width, on a row of its own.
    void addWide(QWidget* widget);
    void addWide(QLayout* layout);

private:
    void place(const QString& caption, QWidget* widget);
    void newRow();
    QWidget* owner_;
    QGridLayout* grid_;
    QLabel* lastCaption_ = nullptr;
    int pairs_;
    int row_ = 0;
    int column_ = 0;
};

// A box with a button beside it, as one place of a form ("储物柜号" and "选择").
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

// A "离开" button that closes the window.
QPushButton* leaveButton(Dialog* dialog, const QString& objectName = QStringLiteral("Command2"));

// "确定" (the default button, Enter presses it) and "离开" side by side at
// the right. `okButton` receives the "确定" button when given.
QHBoxLayout* okLeaveRow(Dialog* dialog, const std::function<void()>& ok, QPushButton** okButton = nullptr,
                        const QString& leaveName = QStringLiteral("Command2"),
                        const QString& okName = QStringLiteral("Command1"));

} // namespace tavik::ui
