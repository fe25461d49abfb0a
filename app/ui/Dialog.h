#pragma once

// The window every area builds on, and the controls it is made of.

#include "ui/Controls.h"

#include <QDialog>
#include <QSize>

#include <functional>

class QPushButton;

namespace tavik::ui {

// A window of the program: modal when opened with exec(). Without a close box
// the title bar offers no close button and Esc does not close it; only its own
// buttons do.
//
// Size: the window opens at least at its least size (setLeastSize, the size
// the window was designed at) and grows so that every caption, box, tab and
// column of its layout shows whole; it can be made larger, never smaller than
// that. When its content asks for more later (a list filled with wider
// columns), it grows again.
class Dialog : public QDialog {
public:
    enum Style { WithCloseBox, NoCloseBox };
    Dialog(QWidget* parent, const QString& caption, Style style = WithCloseBox);

    // The least size, in pixels, or in twips with leastSizeTwips.
    void setLeastSize(QSize size) { least_ = size; }
    void setLeastSizeTwips(int width, int height);
    QSize leastSize() const { return least_; }

    // Makes the button the one Enter presses.
    static void makeDefault(QPushButton* button);
    // Closes the window by its own button ("离开"), after the leave action.
    void leave();
    // What the window does as it is left by its own button (a list of the
    // main window refreshed, say).
    void setLeaveAction(std::function<void()> action) { leaveAction_ = std::move(action); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The least the window may take now: its least size, or more where its
    // layout needs more (a list filled with wider columns, say).
    QSize leastNow() const;
    Style style_;
    QSize least_;
    QSize hinted_; // what the layout asked for when last looked at
    std::function<void()> leaveAction_;
};

} // namespace tavik::ui
