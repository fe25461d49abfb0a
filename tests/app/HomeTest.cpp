// The window tests keep to the home their program made
// (support/ScratchHome.h): what Qt's file dialog keeps as it closes, the
// program's settings, the component registry and the prints.

#include "registry/ClassFactory.h"
#include "support/ScratchHome.h"
#include "ui/ExcelExport.h"
#include "ui/Language.h"
#include "ui/Settings.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>

namespace tavik::test {
namespace {

TEST(HomeTest, TheFileDialogTheSettingsTheRegistryAndThePrintsKeepToTheTestsOwnHome) {
    ASSERT_EQ(homeFault(), "");
    const std::filesystem::path home = scratchHome();
    EXPECT_EQ(QDir::homePath().toStdString(), home.string());
    // Qt's file dialog keeps its last folders in the user's QtProject.conf
    // as it closes, whatever the program's settings say.
    const std::filesystem::path kept = home / ".config" / "QtProject.conf";
    std::filesystem::remove(kept);
    {
        ui::FileDialog dialog(nullptr, QStringLiteral("选择..."), QStringLiteral("FolderBrowser"));
        dialog.setDirectory(QString::fromStdString(home.string()));
    }
    EXPECT_TRUE(std::filesystem::exists(kept));
    const QString places[] = {
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName(),
        QSettings(QSettings::IniFormat, QSettings::UserScope, ui::SettingsOrganisation,
                  ui::SettingsApplication)
            .fileName(),
        QString::fromStdString(registry::registryPath()),
        ui::printFolder(),
    };
    for (const QString& place : places)
        EXPECT_TRUE(isWithin(place.toStdString(), home)) << place.toStdString() << " outside " << home;
}

} // namespace
} // namespace tavik::test
