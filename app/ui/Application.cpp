#include "ui/Application.h"

#include "ui/Messages.h"

#include <QWidget>

namespace tavik::ui {

namespace {
void showEscaped(const QString& description) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    infoBox(parent, QStringLiteral("操作没有完成：%1").arg(description));
}
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showEscaped(describe(error));
    } catch (...) {
        showEscaped(QStringLiteral("程序内部错误"));
    }
    return false;
}

} // namespace tavik::ui
