#pragma once

// The window every area builds on, and the controls it is made of.

#include "ui/Controls.h"

#include <QDialog>
#include <QSize>

#include <functional>

class QPushButton;

namespace tavik::ui {

// The desk every window fits on: a 1024×768 screen less its taskbar.
inline constexpr QSize Desk(1024, 740);

// A window of the program: modal when opened with exec(). Without a close box
// the title bar offers no close button. Every way out but a window's own
// buttons -- Esc, whatever box holds the focus, the close box, a rejection
// by Qt -- is leave(): it does what the window's "离开" does, the leave
// action included.
//
// Size: the window opens at least at its least size (setLeastSize, the size
// the window was designed at) and as large as its layout likes, within the
// desk; every caption and box of its layout shows whole (lists scroll). It can
// be made larger, never smaller than that. It keeps its size as its lists
// fill.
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
    // Leaves the window as its "离开" does: the leave action, then closed.
    void leave();
    // What the window does as it is left (a list of the main window
    // refreshed, say).
    void setLeaveAction(std::function<void()> action) { leaveAction_ = std::move(action); }
    const std::function<void()>& leaveAction() const { return leaveAction_; }
    // Esc and the close box come here: the window is left as by "离开".
    void reject() override { leave(); }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The least the window may take now: its least size, or more where its
    // layout needs more.
    QSize leastNow() const;
    QSize least_;
    std::function<void()> leaveAction_;
};

} // namespace tavik::ui
