// The print preview of the member-activity report on the desk: every button
// of its toolbar shows, and its PDF is offered in the print folder.

#include "FrontDeskFixture.h"

#include <QDir>
#include <QFileDialog>
#include <QToolBar>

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

} // namespace
} // namespace tavik::test
