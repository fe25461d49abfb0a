/*
 * Holds the run-wide permission object and operator name behind plain accessor functions, and
 * routes the library's messages into a box over the active window.
 */
#include "ui/Library.h"

#include "core/MessageHook.h"
#include "ui/Messages.h"

#include <QApplication>

namespace tavik::ui {

namespace {
std::unique_ptr<mPower> runPower;
QString runOperator;
} // namespace

mPower& power() {
    // A creation that throws leaves the pointer empty, so the next call tries again.
    if (!runPower)
        runPower = createObject<mPower>();
    return *runPower;
}

const QString& currentOperator() {
    return runOperator;
}
void setCurrentOperator(const QString& name) {
    runOperator = name;
}

void installLibraryMessageHook() {
    setMessageHook([](const std::string& text) {
        QString shown = QString::fromStdString(text);
        shown.replace(u'\r', u'\n');
        plainBox(QApplication::activeWindow(), shown, QStringLiteral("TavikDll"));
    });
}

} // namespace tavik::ui
