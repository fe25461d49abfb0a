#include "admin/Program.h"
#include "ui/Application.h"
#include "ui/Language.h"

int main(int argc, char** argv) {
    // Shows a failure that escaped its window and keeps the program running.
    tavik::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavik"));
    tavik::ui::installChineseTranslations();
    return tavik::ui::runProgram();
}
