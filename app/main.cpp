#include "admin/Program.h"
#include "ui/Language.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavik"));
    tavik::ui::installChineseTranslations();
    return tavik::ui::runProgram();
}
