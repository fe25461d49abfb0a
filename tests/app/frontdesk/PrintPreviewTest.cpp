// The print preview of the member-activity report on the desk: every button
// of its toolbar shows, and its PDF is offered in the print folder.

#include "FrontDeskFixture.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QToolBar>

#include <sys/stat.h>

namespace tavik::test {
namespace {

class PrintPreviewTest : public FrontDeskUiTest {
protected:
    void TearDown() override {
        qunsetenv("TAVIK_PRINT_DIR");
        FrontDeskUiTest::TearDown();
    }
};

TEST_F(PrintPreviewTest, ShowsItsPrintAndPdfButtonsAndOffersThePdfInThePrintFolder) {
    // A print folder not made yet.
    const QString prints = tempPath(QStringLiteral("prints/activities"));
    qputenv("TAVIK_PRINT_DIR", prints.toUtf8());
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    QString offeredIn;
    whenOpen([&](QWidget* preview) {
        auto* bar = preview->findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        QStringList shown, folded;
        for (QAction* action : bar->actions())
            if (action->isVisible() && !action->isSeparator())
                (bar->widgetForAction(action)->isVisibleTo(preview) ? shown : folded) << action->text();
        EXPECT_EQ(folded, QStringList()) << "behind »";
        EXPECT_TRUE(shown.contains(QStringLiteral("打印"))) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("另存为PDF")));
        EXPECT_LE(preview->width(), 1024) << "wider than the desk";
        onModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            offeredIn = dialog->directory().absolutePath();
            dialog->reject();
        });
        chooseAction(child<QAction>(preview, "savePdf"));
        qobject_cast<QDialog*>(preview)->reject();
    });
    toolbar("Toolbar6", ui::Button::Print);
    EXPECT_EQ(offeredIn, QDir(prints).absolutePath());
}

// The report's PDF is written as every file the program writes: a link
// planted under the chosen name is replaced, never followed, and the file is
// its owner's alone; a folder that cannot take it is named with the reason.
TEST_F(PrintPreviewTest, TheSavedPdfIsTheOwnersAloneNeverWrittenThroughALinkAndAFailureSaysWhy) {
    const QString prints = tempPath(QStringLiteral("prints"));
    ASSERT_TRUE(QDir().mkpath(prints));
    qputenv("TAVIK_PRINT_DIR", prints.toUtf8());
    const QString report = prints + QStringLiteral("/会员活动表.pdf");
    const QString planted = tempPath(QStringLiteral("planted.pdf"));
    ASSERT_TRUE(QFile::link(planted, report));
    const QString notAFolder = tempPath(QStringLiteral("plain"));
    {
        QFile plain(notAFolder);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    whenOpen([&](QWidget* preview) {
        const mode_t oldMask = ::umask(022);
        saveAs(report);
        chooseAction(child<QAction>(preview, "savePdf"));
        ::umask(oldMask);
        saveAs(notAFolder + QStringLiteral("/会员活动表.pdf"));
        chooseAction(child<QAction>(preview, "savePdf"));
        qobject_cast<QDialog*>(preview)->reject();
    });
    toolbar("Toolbar6", ui::Button::Print);
    EXPECT_FALSE(QFileInfo::exists(planted)) << "written through the planted link";
    struct stat info {};
    ASSERT_EQ(::lstat(report.toUtf8().constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(
        boxTexts(),
        QStringList{
            QStringLiteral("文件保存失败：文件夹 %1 不能使用：路径中有一项不是文件夹").arg(notAFolder)});
}

// The report saved on a full disk: Qt's PDF engine went on past the writes
// the disk refused, and a cut-off report took the chosen name without a
// word. The operator is told the disk is full, and no file is left.
TEST_F(PrintPreviewTest, AFullDiskIsNamedAndLeavesNoReport) {
    const QString prints = tempPath(QStringLiteral("prints"));
    const FullDisk disk(prints.toStdString());
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small disk takes root";
    qputenv("TAVIK_PRINT_DIR", prints.toUtf8());
    const QString report = prints + QStringLiteral("/会员活动表.pdf");
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    whenOpen([&](QWidget* preview) {
        saveAs(report);
        chooseAction(child<QAction>(preview, "savePdf"));
        qobject_cast<QDialog*>(preview)->reject();
    });
    toolbar("Toolbar6", ui::Button::Print);
    EXPECT_EQ(
        boxTexts(),
        QStringList{
            QStringLiteral("文件保存失败：文件 %1 没有写成：磁盘已满，请清理出磁盘空间后再试").arg(report)});
    EXPECT_EQ(QDir(prints).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("filler")});
}

} // namespace
} // namespace tavik::test
