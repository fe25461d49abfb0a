#pragma once

// The program's application object.

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QString>

namespace tavik::ui {

// The last resort against a failure no window caught: an exception leaving
// an event handler or a slot is shown in one "提示" box and the program
// carries on, rather than ending with the operator's work. Every window
// action runs inside `guarded` (Messages.h) first; this only catches what
// slipped past it.
//
// One box at a time: a failure while the box is open (a paint or a timer
// failing again behind it) opens no box inside it. A failure of an event the
// operator made (a click, a key) is shown each time, so no action of theirs
// fails unsaid; one of any other event (paint, timer, layout), which recurs
// by itself, is shown once.
//
// It also gives every one-line box, as it is first shown, the validator that
// keeps control characters out of it (BoxText.h), and every text box the
// selection of the zero it shows until something is typed as the operator
// enters it, and every combo, date, time and number box the wheel only
// while it holds the focus (FocusHooks.h).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void showEscaped(QEvent::Type during, const QString& description, const QString& details);

    bool showing_ = false;
    QSet<QString> shown_; // the failures shown so far
};

} // namespace tavik::ui
