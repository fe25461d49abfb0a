// Every window of the program and every list of the main window shows its
// whole content after a fill with long texts: no box, button or caption is
// cut off, nothing lies outside its window, and every column of a list is as
// wide as its title and its texts. This file holds the main window, the login
// and the windows' designed sizes; EveryFrameTest.cpp and EveryWindowTest.cpp
// hold every list frame and every registered window.

#include "WindowSizes.h"

#include "admin/LoginWindow.h"
#include "main/MainWindow.h"
#include "money/MoneyWindows.h"
#include "ui/ReportList.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <climits>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class WindowSizesTest : public WindowWalk {};

TEST_F(WindowSizesTest, TheMainWindowFitsTheDeskAndShowsItsContent) {
    settle(main_.get());
    EXPECT_EQ(cutOff(main_.get(), false) + offTheDesk(main_.get()), QStringList());

    // Every group of the navigation open: each node's whole name shows.
    auto* tree = child<QTreeWidget>(main_.get(), "TreeView1");
    tree->expandAll();
    settle(main_.get());
    QStringList cut;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QModelIndex index = tree->indexFromItem(*it);
        const QRect shown =
            tree->visualRect(index).intersected(QRect(0, 0, tree->viewport()->width(), INT_MAX));
        const int needed = tree->sizeHintForIndex(index).width();
        if (shown.width() < needed)
            cut << QStringLiteral("%1 in %2 of %3 pixels").arg((*it)->text(0)).arg(shown.width()).arg(needed);
    }
    EXPECT_EQ(cut, QStringList());
}

TEST_F(WindowSizesTest, TheLoginWindowShowsItsContent) {
    LoginWindow login;
    login.show();
    settle(&login);
    EXPECT_EQ(walk(&login, {}, 0, sizeChecks()) + leaveByEsc(&login), QStringList());
}

TEST_F(WindowSizesTest, ListsFilledAfterTheWindowOpensShowEveryColumn) {
    // The checkout fills its charge lines once the card is known.
    EXPECT_EQ(walkWindow(QStringLiteral("frmSKD"), main_.get(), sizeChecks(),
                         [](QWidget* window) {
                             auto* checkout = dynamic_cast<CheckoutWindow*>(window);
                             ASSERT_NE(checkout, nullptr);
                             checkout->setCard(QString::fromStdString(LongText));
                             EXPECT_GT(child<ReportList>(window, "lstYFByDW")->count(), 0);
                         }),
              QStringList());
}

TEST_F(WindowSizesTest, WindowsOpenAtLeastAtTheSizeTheyWereDesignedAt) {
    const auto atLeast = [](const QWidget& window, int widthTwips, int heightTwips) {
        return window.width() >= pixels(widthTwips) && window.height() >= pixels(heightTwips);
    };
    EXPECT_TRUE(atLeast(*main_, 14970, 10620));
    main_->resize(1, 1);
    EXPECT_TRUE(atLeast(*main_, 14970, 10620)) << "the main window shrinks below its designed size";

    LoginWindow login;
    login.show();
    settle(&login);
    EXPECT_TRUE(atLeast(login, 9735, 6615));

    const std::vector<std::tuple<std::function<Dialog*()>, int, int>> windows = {
        {[] { return new CheckoutWindow; }, 9810, 8715},
        {[] { return new GroupedView(Grouping::Member, false, std::nullopt); }, 15100, 9100},
        {[] { return new ReceiptTimeView([] { return IncomeFilters{}; }); }, 15165, 9135},
    };
    for (const auto& [make, width, height] : windows) {
        std::unique_ptr<Dialog> window(make());
        window->show();
        settle(window.get());
        EXPECT_TRUE(atLeast(*window, width, height)) << window->objectName().toStdString();
        window->resize(1, 1);
        settle(window.get());
        EXPECT_TRUE(atLeast(*window, width, height)) << window->objectName().toStdString() << " shrinks";
    }
}

} // namespace
} // namespace tavik::test
