#include "registry/ClassFactory.h"
#include "support/LeftAsFound.h"
#include "support/ScratchHome.h"
#include "ui/Application.h"
#include "ui/Language.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace {
// Where Qt keeps settings of each format and scope (QSettings::setPath), and
// the component registry the program would read: what a test may change
// for itself and must put back.
std::string settingsAndRegistry() {
    std::string said;
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            said +=
                QSettings(format, scope, QStringLiteral("o"), QStringLiteral("a")).fileName().toStdString() +
                " ";
    QFile registry(QString::fromStdString(tavik::registry::registryPath()));
    return said +
           "registry: " + (registry.open(QIODevice::ReadOnly) ? registry.readAll().toStdString() : "none");
}
} // namespace

int main(int argc, char** argv) {
    // The engine the tests run on (support/TestDatabase.h): the file unless
    // the run names the server.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--tavik-engine=server")
            setenv("TAVIK_TEST_ENGINE", "server", 1);
    // Before Qt reads where the user's folders are (ScratchHome.h).
    tavik::test::useScratchHome();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object, with its last-resort handler.
    tavik::ui::Application app(argc, argv);
    // The windows are tested as the club sees them: with Qt's texts in Chinese.
    tavik::ui::installChineseTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    tavik::test::checkEachTestLeavesAsFound(settingsAndRegistry);
    const int failed = RUN_ALL_TESTS();
    return failed != 0 || tavik::test::testsLeavingChanges() > 0 ? 1 : 0;
}
