// Every window of the program and every list of the main window shows its
// whole content after a fill with long texts: no box, button or caption is
// cut off, nothing lies outside its window, and every column of a list is as
// wide as its title and its texts.

#include "UiTest.h"

#include "admin/LoginWindow.h"
#include "db/Command.h"
#include "db/Connection.h"
#include "db/RecordSet.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "money/MoneyWindows.h"
#include "ui/Library.h"
#include "ui/ReportList.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <memory>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// Windows this test cannot open, with the reason.
const std::map<QString, const char*> NotOpened = {};

// Windows that only open over another window of the program, and that window.
const std::map<QString, QString> OpenedFrom = {
    {"frmJKZSAdd1", "frmCusEnpMod1"},
    {"frmJKZSUpdate1", "frmCusEnpMod1"},
    {"frmJSZSAdd1", "frmCusEnpMod1"},
    {"frmJSJHUpdate1", "frmCusEnpMod1"},
};

// A text as long as the longest card number a box takes (15 characters), in
// characters as wide as the club writes them: names, addresses, descriptions.
const std::string LongText = "世纪大道一二三四号金融中心大厦";
const char* const LongAmount = "99999999.99";
const char* const LongDate = "2010-05-27 09:05:03";

// One row in every table, each text column holding the long text (so that
// rows joined by a text -- a card number, a name -- still meet), each number
// the big amount and each ID the first row's.
void fillEveryTable(const std::string& path) {
    db::Connection connection(path);
    std::vector<std::string> tables;
    {
        db::Command list(connection, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                     "'sqlite_%' ORDER BY name");
        for (auto rs = list.open(); !rs.eof(); rs.moveNext())
            tables.push_back(rs.rawText(0));
    }
    for (const std::string& table : tables) {
        std::string names, values;
        db::Command columns(connection, "SELECT name, type, pk FROM pragma_table_info(?)");
        columns.bind(1, table);
        for (auto rs = columns.open(); !rs.eof(); rs.moveNext()) {
            if (rs.integer(2) != 0)
                continue;
            const std::string type = rs.rawText(1);
            const std::string value = type == "INTEGER" ? "1"
                                      : type == "REAL"  ? LongAmount
                                      : type.find("DATE") != std::string::npos
                                          ? "'" + std::string(LongDate) + "'"
                                          : "'" + LongText + "'";
            names += (names.empty() ? "" : ", ") + ("\"" + rs.rawText(0) + "\"");
            values += (values.empty() ? "" : ", ") + value;
        }
        if (!names.empty())
            connection.exec("INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + values + ")");
    }
}

QString where(const QWidget* widget) {
    QString path = widget->objectName().isEmpty() ? QString::fromUtf8(widget->metaObject()->className())
                                                  : widget->objectName();
    for (const QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty())
            path = p->objectName() + QLatin1Char('/') + path;
    return path;
}

// The parts of a window a person reads: widgets the window lays out, not the
// inner parts of a list or a scrolled page.
bool insideScrolledContent(const QWidget* widget, const QWidget* window) {
    for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p) || qobject_cast<const QToolBar*>(p) ||
            qobject_cast<const QMenuBar*>(p))
            return true;
    return false;
}

bool plainText(const QLabel* label) {
    return label->pixmap().isNull() && !Qt::mightBeRichText(label->text()) && !label->text().contains('\n');
}

// What of a window is cut off, one line each.
QStringList cutOff(QWidget* window, bool listsShowEveryColumn) {
    QStringList faults;
    const QRect inside = window->rect();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window) || insideScrolledContent(widget, window) ||
            qobject_cast<QTabBar*>(widget->parentWidget()))
            continue;
        const QRect at(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (!inside.contains(at))
            faults << QStringLiteral("%1 lies outside the window").arg(where(widget));
        const QSize least = widget->minimumSizeHint();
        // A tab bar asks room for its scroll buttons, which it shows only when
        // needed (checked below).
        const bool shrinkable =
            widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored || qobject_cast<QTabBar*>(widget);
        if (!shrinkable && least.isValid() &&
            (widget->width() < least.width() || widget->height() < least.height()))
            faults << QStringLiteral("%1 is %2×%3, needs %4×%5")
                          .arg(where(widget))
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(least.width())
                          .arg(least.height());
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap() && plainText(label)) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (needed > label->contentsRect().width())
                faults << QStringLiteral("%1 shows \"%2\" in %3 of %4 pixels")
                              .arg(where(widget), label->text())
                              .arg(label->contentsRect().width())
                              .arg(needed);
        }
        if (auto* list = dynamic_cast<ReportList*>(widget)) {
            int total = 0;
            for (int c = 0; c < list->header()->count(); ++c) {
                if (list->isColumnHidden(c))
                    continue;
                const int needed = list->neededWidth(c);
                if (list->columnWidth(c) < needed)
                    faults << QStringLiteral("%1 column %2 \"%3\" is %4 wide, needs %5")
                                  .arg(where(list))
                                  .arg(c)
                                  .arg(list->columnTitles().value(c))
                                  .arg(list->columnWidth(c))
                                  .arg(needed);
                total += list->columnWidth(c);
            }
            // A list wider than a screen scrolls; up to that it shows every column.
            const int chrome = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
            const int shown = std::min(total, list->sizeHint().width() - chrome);
            if (listsShowEveryColumn && list->viewport()->width() < shown)
                faults << QStringLiteral("%1 shows %2 of its %3 pixels of columns")
                              .arg(where(list))
                              .arg(list->viewport()->width())
                              .arg(total);
        }
    }
    for (auto* more : window->findChildren<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        if (more->isVisibleTo(window))
            faults << QStringLiteral("the menu bar folds menus behind »");
    for (auto* tabs : window->findChildren<QTabBar*>())
        if (tabs->isVisibleTo(window) && tabs->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton")) &&
            tabs->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"))->isVisibleTo(window))
            faults << QStringLiteral("%1 scrolls its tabs").arg(where(tabs));
    for (auto* more : window->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        if (more->isVisibleTo(window))
            faults << QStringLiteral("%1 folds buttons behind »").arg(where(more->parentWidget()));
    return faults;
}

void settle(QWidget* window) {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    if (window->layout())
        window->layout()->activate();
    QApplication::processEvents();
}

// What is cut off on any page of the window's tabs.
QStringList cutOffOnEveryPage(QWidget* window, bool listsShowEveryColumn) {
    QStringList faults = cutOff(window, listsShowEveryColumn);
    for (auto* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            settle(window);
            for (const QString& fault : cutOff(window, listsShowEveryColumn))
                if (!faults.contains(fault))
                    faults << fault;
        }
        tabs->setCurrentIndex(shown);
    }
    return faults;
}

class WindowSizesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setCurrentOperator(QStringLiteral("admin"));
        fillEveryTable(path());
        main_ = std::make_unique<MainWindow>("admin", [](int) { return true; });
        main_->show();
    }
    void TearDown() override {
        main_.reset();
        UiTest::TearDown();
    }

    // Shows a list frame, fills it and returns what is cut off.
    QStringList frameFaults(const FrameSpec& spec) {
        const QString frame = QString::fromUtf8(spec.frame);
        main_->hideLists();
        main_->arrangeListFrame(frame);
        main_->refresh(QString::fromUtf8(spec.refresher));
        settle(main_.get());
        EXPECT_GT(main_->frame(frame)->list()->count(), 0) << spec.frame << " stays empty after the fill";
        return cutOff(main_.get(), false);
    }

    // Opens a registered window over `parent`, lets `act` do what the
    // operator does first, and returns what is cut off in it; fails when it
    // does not open.
    QStringList windowFaults(const QString& name, QWidget* parent,
                             const std::function<void(QWidget*)>& act = {}) {
        bool seen = false;
        QStringList faults;
        whenOpen([&](QWidget* window) {
            seen = true;
            settle(window);
            if (act) {
                act(window);
                settle(window);
            }
            for (const QString& fault : cutOffOnEveryPage(window, true))
                faults << window->objectName() + QStringLiteral(": ") + fault;
            // Made as small as it goes, it still shows every box and caption.
            window->resize(window->minimumSize());
            settle(window);
            for (const QString& fault : cutOff(window, false))
                faults << window->objectName() + QStringLiteral(" at its least size: ") + fault;
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
        });
        openWindow(name, parent);
        if (!seen) {
            forgetModals();
            ADD_FAILURE() << name.toStdString()
                          << " did not open; boxes: " << boxTexts().join(" | ").toStdString();
        }
        return faults;
    }

    std::unique_ptr<MainWindow> main_;
};

TEST_F(WindowSizesTest, EveryListFrameOfTheMainWindowShowsItsContent) {
    settle(main_.get());
    EXPECT_EQ(cutOff(main_.get(), false), QStringList());
    for (const FrameSpec& spec : frameSpecs()) {
        if (!spec.shown || !findRefresher(QString::fromUtf8(spec.refresher)))
            continue;
        EXPECT_EQ(frameFaults(spec), QStringList()) << spec.frame;
    }
}

TEST_F(WindowSizesTest, ListsFilledAfterTheWindowOpensShowEveryColumn) {
    // The checkout fills its charge lines once the card is known.
    EXPECT_EQ(windowFaults("frmSKD", main_.get(),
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

class EveryWindowTest : public WindowSizesTest, public ::testing::WithParamInterface<QString> {};

TEST_P(EveryWindowTest, ShowsItsWholeContent) {
    const QString name = GetParam();
    if (auto reason = NotOpened.find(name); reason != NotOpened.end())
        GTEST_SKIP() << reason->second;
    // The rows a window works on are the first of each list.
    for (const FrameSpec& spec : frameSpecs())
        if (findRefresher(QString::fromUtf8(spec.refresher)))
            main_->refresh(QString::fromUtf8(spec.refresher));
    boxes().clear();

    const auto from = OpenedFrom.find(name);
    if (from == OpenedFrom.end()) {
        EXPECT_EQ(windowFaults(name, main_.get()), QStringList());
        return;
    }
    bool ownerSeen = false;
    QStringList faults;
    whenOpen([&](QWidget* owner) {
        ownerSeen = true;
        faults = windowFaults(name, owner);
        qobject_cast<QDialog*>(owner)->reject();
    });
    openWindow(from->second, main_.get());
    ASSERT_TRUE(ownerSeen) << from->second.toStdString() << " did not open";
    EXPECT_EQ(faults, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryWindowTest, ::testing::ValuesIn(registeredWindows().toVector()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             QString name = info.param;
                             for (QChar& c : name)
                                 if (!c.isLetterOrNumber())
                                     c = QLatin1Char('_');
                             return name.toStdString();
                         });

} // namespace
} // namespace tavik::test
