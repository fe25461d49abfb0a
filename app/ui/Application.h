#pragma once

// The program's application object.

#include <QApplication>

namespace tavik::ui {

// The last resort against a failure no window caught: an exception leaving
// an event handler or a slot is shown in one "提示" box and the program
// carries on, rather than ending with the operator's work. Every window
// action runs inside `guarded` (Messages.h) first; this only catches what
// slipped past it.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tavik::ui
