#pragma once

// Keys typed while a window opens.

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace tavik::ui {

// While a window is being opened from another (openWindow), what the
// operator types at the window it is opened from -- a card swiped into
// 刷卡进场 as it opens, while it reads the database -- goes to the window
// being opened, in the order typed, once it has the focus: none of it is
// lost to the window left behind, which cannot take keys while the new
// window is open over it (the system hands them to the window that had the
// focus as they were typed). Clicks made meanwhile at the window left
// behind do nothing, as they would once the new window is open over it.
// Lasts as long as the opening; openings inside it have their own.
class TypeAhead : public QObject {
public:
    explicit TypeAhead(QWidget* from);
    ~TypeAhead() override;
    TypeAhead(const TypeAhead&) = delete;
    TypeAhead& operator=(const TypeAhead&) = delete;

    // The window being opened is built and about to be shown (Dialog::exec):
    // what was typed while it was built is read now, before it shows and
    // takes the window it is opened from out of the keyboard's reach.
    static void windowBuilt(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> from_, window_;
    TypeAhead* outer_;
    std::vector<std::unique_ptr<QKeyEvent>> keys_;
    bool delivered_ = false;

    bool atTheWindowLeft(QObject* watched) const;
    void deliverTo(QWidget* target);
};

} // namespace tavik::ui
