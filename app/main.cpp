#include "admin/Program.h"
#include "db/DatabaseLocation.h"
#include "ui/Application.h"
#include "ui/Language.h"
#include "ui/Settings.h"

int main(int argc, char** argv) {
    // Shows a failure that escaped its window and keeps the program running.
    tavik::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavik"));
    tavik::ui::installChineseTranslations();
    tavik::db::setConfiguredLocation(
        tavik::ui::readSetting(tavik::ui::DatabaseSection, tavik::ui::DatabaseLocationKey).toStdString());
    return tavik::ui::runProgram();
}
