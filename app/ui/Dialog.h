#pragma once

// The window every area builds on, and the controls it is made of.

#include "ui/Controls.h"

#include <QDialog>
#include <QSize>

#include <functional>

class QComboBox;
class QPushButton;

namespace tavik::ui {

// The desk every window fits on: a 1024×768 screen less its taskbar.
inline constexpr QSize Desk(1024, 740);

// A window of the program: modal when opened with exec().
//
// Ways out: a window's own buttons ("离开" is leave()), and what the desktop
// offers. A window with a close box is also left by Esc, whatever box holds
// the focus (a combo box's open list takes its Esc first), and by its close
// box or the desktop's close (Alt+F4): each does what its "离开" does, the
// leave action included. A window without a close box is left only through
// its buttons: Esc does nothing there, and the desktop shows it no close
// box; a close the desktop sends all the same is taken as the close box's.
// A rejection by code (reject(), close()) is leave().
//
// Entries: a window whose boxes make a record it stores says so
// (holdEntries). What the operator then types, pastes, picks or ticks in its
// boxes is its entries until the window stores them (entriesStored): Esc and
// the close box, leaving such a window with entries not stored, first ask
// "输入的内容尚未保存，您是否确定要离开" ("提示", Yes/No, No the default) and
// leave only on Yes. "离开" asks nothing: it is the operator's own choice.
//
// Opening: a window opening in a box that shows a text selects it whole, as
// Tab does, so what is typed at once replaces it. A window for a new record
// puts the focus in the first box the clerk fills itself (never in a number
// it made).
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
    bool hasCloseBox() const { return style_ == WithCloseBox; }

    // Makes the button the one Enter presses.
    static void makeDefault(QPushButton* button);
    // Leaves the window as its "离开" does: the leave action, then closed.
    void leave();
    // What the window does as it is left (a list of the main window
    // refreshed, say).
    void setLeaveAction(std::function<void()> action) { leaveAction_ = std::move(action); }
    const std::function<void()>& leaveAction() const { return leaveAction_; }
    // A rejection by code is the window left as by "离开".
    void reject() override { leave(); }
    // Shows the window modally, keys typed while it was opened going to it
    // (TypeAhead.h).
    int exec() override;

    // The window's boxes make a record it stores: what the operator types
    // into them is kept from Esc and the close box until it is stored.
    void holdEntries() { holdsEntries_ = true; }
    // The same for a window whose boxes also name what it stored before (a
    // pick list's editor, whose box names the entry to change or remove):
    // what the operator typed counts only while `unstored` says the boxes
    // hold something not stored (newEntryTyped).
    void holdEntries(std::function<bool()> unstored) {
        holdsEntries_ = true;
        unstored_ = std::move(unstored);
    }
    bool holdsEntries() const { return holdsEntries_; }
    // What the operator typed so far is stored (the window stays open).
    void entriesStored() { typed_ = false; }
    // Entries the operator typed and the window has not stored.
    bool entriesUnstored() const { return holdsEntries_ && typed_ && (!unstored_ || unstored_()); }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The least the window may take now: its least size, or more where its
    // layout needs more.
    QSize leastNow() const;
    // Esc or the close box: leaves as "离开" does, asking first when entries
    // typed would be lost.
    void leaveByDesktop();
    // Hears the operator's edits in every box of the window.
    void hearTyping();
    // The box the focus is in as the window opens.
    QWidget* openingBox();
    // A window opening in a box that shows a text (a record's, a number the
    // window made) selects it whole, as Tab does: what is typed at once
    // replaces it, never runs on after it.
    void selectOpeningText();

    Style style_;
    QSize least_;
    std::function<void()> leaveAction_;
    bool holdsEntries_ = false;
    std::function<bool()> unstored_;
    bool typed_ = false;
    bool shownOnce_ = false;
};

// A pick list's box showing a text none of its entries has: a new entry
// typed, which leaving the window would lose.
bool newEntryTyped(const QComboBox* box);

} // namespace tavik::ui
