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
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QValidator>

#include <algorithm>
#include <map>
#include <memory>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// Windows this test cannot open, with the reason.
const std::map<QString, const char*> NotOpened = {};

// Windows that only open over another window of the program, and that window.
const std::map<QString, QString> OpenedFrom = {
    {QStringLiteral("frmJKZSAdd1"), QStringLiteral("frmCusEnpMod1")},
    {QStringLiteral("frmJKZSUpdate1"), QStringLiteral("frmCusEnpMod1")},
    {QStringLiteral("frmJSZSAdd1"), QStringLiteral("frmCusEnpMod1")},
    {QStringLiteral("frmJSJHUpdate1"), QStringLiteral("frmCusEnpMod1")},
};

// A text as long as the longest card number a box takes (15 characters), in
// characters as wide as the club writes them: names, addresses, descriptions.
const std::string LongText = "世纪大道一二三四号金融中心大厦";
const char* const LongAmount = "99999999.99";
const char* const LongDate = "2010-05-27 09:05:03";

// Two rows in every table, each text column of the first holding the long
// text (so that rows joined by a text -- a card number, a name -- still
// meet), each number the big amount and each ID the first row's.
void fillEveryTable(const std::string& path) {
    db::Connection connection(path);
    std::vector<std::string> tables;
    {
        db::Command list(connection, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                     "'sqlite_%' ORDER BY name");
        for (auto rs = list.open(); !rs.eof(); rs.moveNext())
            tables.push_back(rs.rawText(0));
    }
    // A second row holds a text far longer than anybody types (a name pasted
    // 32 times over): the pick lists and lists holding it must not widen a window.
    std::string veryLong;
    for (int i = 0; i < 32; ++i)
        veryLong += LongText;
    connection.exec("BEGIN");
    for (const std::string& table : tables)
        for (const std::string& text : {LongText, veryLong}) {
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
                                              : "'" + text + "'";
                names += (names.empty() ? "" : ", ") + ("\"" + rs.rawText(0) + "\"");
                values += (values.empty() ? "" : ", ") + value;
            }
            if (!names.empty())
                connection.exec("INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + values + ")");
        }
    connection.exec("COMMIT");
}

QString where(const QWidget* widget) {
    QString path = widget->objectName().isEmpty() ? QString::fromUtf8(widget->metaObject()->className())
                                                  : widget->objectName();
    for (const QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty())
            path = p->objectName() + u'/' + path;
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
    return label->pixmap().isNull() && !Qt::mightBeRichText(label->text()) && !label->text().contains(u'\n');
}

// A value at the length a person meets it: a name, an address or a remark by
// its first ten characters (a longer one scrolls in its box), a date, an
// amount or a document number whole.
QString realistic(const QString& text) {
    const bool latin = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return latin ? text : text.left(10);
}

// The desk every window fits on: a 1024×768 screen less its taskbar.
constexpr int DeskWidth = 1024;
constexpr int DeskHeight = 740;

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
            // A caption shows whole; a stored value at its realistic length.
            const QString shown =
                label->property("tavikValue").toBool() ? realistic(label->text()) : label->text();
            const int needed = label->fontMetrics().horizontalAdvance(shown);
            if (needed > label->contentsRect().width())
                faults << QStringLiteral("%1 shows \"%2\" in %3 of %4 pixels")
                              .arg(where(widget), shown)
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
            // A list shows its columns as designed unless its window is as
            // wide as the desk; it scrolls to the texts wider than designed.
            const int chrome = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
            const int shown = std::min(total, list->sizeHint().width() - chrome);
            if (listsShowEveryColumn && window->width() < DeskWidth && list->viewport()->width() < shown)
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

QStringList offTheDesk(const QWidget* window) {
    QStringList faults;
    if (window->width() > DeskWidth || window->height() > DeskHeight)
        faults << QStringLiteral("it is %1×%2, larger than the desk's %3×%4")
                      .arg(window->width())
                      .arg(window->height())
                      .arg(DeskWidth)
                      .arg(DeskHeight);
    const QSize least = window->minimumSize();
    if (least.width() > DeskWidth || least.height() > DeskHeight) {
        // The widest part of it, to say where the room goes.
        const QWidget* widest = nullptr;
        for (const QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisibleTo(window) && !insideScrolledContent(widget, window) && !widget->layout() &&
                (!widest || widget->minimumSizeHint().width() > widest->minimumSizeHint().width()))
                widest = widget;
        faults << QStringLiteral("it cannot be made smaller than %1×%2 (%3 needs %4)")
                      .arg(least.width())
                      .arg(least.height())
                      .arg(widest ? where(widest) : QString())
                      .arg(widest ? widest->minimumSizeHint().width() : 0);
    }
    return faults;
}

// What a person types into an empty box: a ten-character name, or as much
// of one as the box takes.
QString typed(int maxLength) {
    return QString::fromStdString(LongText).left(std::min(maxLength, 10));
}

// The room a line edit gives its text, as it paints it.
int textRoom(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    constexpr int EditMargin = 2; // QLineEdit's own, at either side of its text
    return contents.width() - margins.left() - margins.right() - 2 * EditMargin;
}

int comboRoom(const QComboBox* combo) {
    if (combo->isEditable())
        return textRoom(combo->lineEdit());
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    return combo->style()
               ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
               .width() -
           2;
}

// Boxes too narrow for their values: each text, combo and date box shows its
// value at a realistic length whole.
QStringList valuesCut(QWidget* window) {
    QStringList faults;
    const auto check = [&](QWidget* box, const QStringList& values, int room) {
        const QFontMetrics metrics = box->fontMetrics();
        for (const QString& value : values)
            if (metrics.horizontalAdvance(value) > room) {
                faults << QStringLiteral("%1 shows \"%2\" in %3 of %4 pixels")
                              .arg(where(box), value)
                              .arg(room)
                              .arg(metrics.horizontalAdvance(value));
                return;
            }
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window) || insideScrolledContent(widget, window))
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->echoMode() == QLineEdit::Normal)
                check(edit, {realistic(edit->text()), typed(edit->maxLength())}, textRoom(edit));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QStringList values{realistic(combo->currentText())};
            for (int i = 0; i < combo->count(); ++i)
                values << realistic(combo->itemText(i));
            if (combo->isEditable())
                values << typed(combo->lineEdit()->maxLength());
            check(combo, values, comboRoom(combo));
        } else if (auto* picker = qobject_cast<QDateTimeEdit*>(widget)) {
            const QDateTime widest(QDate(2026, 12, 28), QTime(23, 58, 58));
            if (auto* inner = picker->findChild<QLineEdit*>())
                check(picker, {picker->text(), picker->locale().toString(widest, picker->displayFormat())},
                      textRoom(inner));
        }
    }
    return faults;
}

// Text boxes that take a text of any length: each has the length its column can mean.
QStringList lengthless(QWidget* window) {
    QStringList faults;
    for (auto* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(window) || !edit->isEnabled() || edit->isReadOnly() ||
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        // A box may bound what is typed by its validator, so that a longer
        // value stored before still shows whole.
        QString tooLong(TextLength * 100, u'x');
        int at = 0;
        const bool bounded =
            edit->maxLength() != QLineEdit().maxLength() ||
            (edit->validator() && edit->validator()->validate(tooLong, at) == QValidator::Invalid);
        if (!bounded)
            faults << QStringLiteral("%1 takes a text of any length")
                          .arg(qobject_cast<QComboBox*>(edit->parentWidget()) ? where(edit->parentWidget())
                                                                              : where(edit));
    }
    return faults;
}

// Every list of the window filled with many long rows, and a very long entry
// in every combo box's list: the window keeps its size (the lists scroll, the
// entry shows in the open list).
QStringList growsAsListsFill(QWidget* window) {
    const QSize before = window->size();
    for (auto* combo : window->findChildren<QComboBox*>())
        if (combo->isVisibleTo(window))
            combo->addItem(QString::fromStdString(LongText).repeated(32));
    for (auto* list : window->findChildren<ReportList*>()) {
        if (!list->isVisibleTo(window))
            continue;
        const QString text = QString::fromStdString(LongText).repeated(3);
        list->beginFill();
        for (int row = 0; row < 60; ++row)
            list->addRow(QStringLiteral("e%1").arg(row + 1),
                         QStringList(list->columnTitles().size(), text + QString::number(row)));
        list->endFill();
    }
    settle(window);
    if (window->size() == before)
        return {};
    return {QStringLiteral("it grows from %1×%2 to %3×%4 as its lists fill")
                .arg(before.width())
                .arg(before.height())
                .arg(window->width())
                .arg(window->height())};
}

// What shows its value cut on any page of the window's tabs.
QStringList onEveryPage(QWidget* window, const std::function<QStringList(QWidget*)>& faultsOf) {
    QStringList faults = faultsOf(window);
    for (auto* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            settle(window);
            for (const QString& fault : faultsOf(window))
                if (!faults.contains(fault))
                    faults << fault;
        }
        tabs->setCurrentIndex(shown);
        settle(window);
    }
    return faults;
}

// The buttons that open a window rather than act, by caption: a window's
// check presses them and checks the windows they open.
const QStringList Openers = {QStringLiteral("新增"),
                             QStringLiteral("增加"),
                             QStringLiteral("添加"),
                             QStringLiteral("修改"),
                             QStringLiteral("选择"),
                             QStringLiteral("查找"),
                             QStringLiteral("查询"),
                             QStringLiteral("查看"),
                             QStringLiteral("设置"),
                             QStringLiteral("报名"),
                             QStringLiteral("审核"),
                             QStringLiteral("消费"),
                             QStringLiteral("退还"),
                             QStringLiteral("修改密码"),
                             QStringLiteral("奖励积分"),
                             QStringLiteral("按会员归类统计"),
                             QStringLiteral("按收款类归类统计"),
                             QStringLiteral("按经办人归类统计"),
                             QStringLiteral("按收款时间归类统计")};

// A person looks a member up before anything else: the fill's card number in
// the window's card box (or its member search by card number), then Enter.
// The card box whose Enter was pressed, if any.
// A window that enters a member (its name typed too) has no lookup box.
QLineEdit* lookUpAMember(QWidget* window) {
    QLineEdit* box = nullptr;
    for (auto* caption : window->findChildren<QLabel*>()) {
        auto* edit = qobject_cast<QLineEdit*>(caption->buddy());
        if (!edit || !edit->isEnabled() || edit->isReadOnly() || !caption->isVisibleTo(window))
            continue;
        if (caption->text() == QStringLiteral("会员名称"))
            return nullptr;
        if (caption->text() == QStringLiteral("会员卡号"))
            box = edit;
    }
    auto* kind = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* search = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
    if (!box && kind && search && kind->currentText() == QStringLiteral("会员卡号") && search->isEnabled())
        box = search;
    if (!box)
        return nullptr;
    box->setText(QString::fromStdString(LongText));
    QTest::keyClick(box, Qt::Key_Return);
    return box;
}

// A window a person can close by sight: its close box, or a button that leaves it.
QStringList noWayOut(QWidget* window) {
    if (window->windowFlags().testFlag(Qt::WindowCloseButtonHint))
        return {};
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && QStringList{QStringLiteral("离开"), QStringLiteral("退出"),
                                                       QStringLiteral("取消"), QStringLiteral("关闭")}
                                               .contains(button->text()))
            return {};
    return {QStringLiteral("it has neither a close box nor a button that leaves it")};
}

// Esc leaves every window; one that stays is closed by the test.
QStringList leaveByEsc(QWidget* window) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && window->isAncestorOf(focused) ? focused : window, Qt::Key_Escape);
    if (!window->isVisible())
        return {};
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    return {window->objectName() + QStringLiteral(": Esc does not leave it")};
}

class WindowSizesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setCurrentOperator(QStringLiteral("admin"));
        fillEveryTable(path());
        main_ = std::make_unique<MainWindow>(QStringLiteral("admin"), [](int) { return true; });
        main_->show();
    }
    void TearDown() override {
        main_.reset();
        UiTest::TearDown();
    }

    // Everything a window shows wrongly, each line headed by the windows that
    // led to it: content cut off, boxes too narrow for their values, text
    // boxes without a length, a window larger than the desk or one that grows
    // as its lists fill; then the same of every window its opening buttons
    // open (to `depth` windows deep); then what is cut off at its least size.
    QStringList checkWindow(QWidget* window, const QString& path, int depth) {
        const QString here =
            path.isEmpty() ? window->objectName() : path + QStringLiteral(" > ") + window->objectName();
        QStringList faults = onEveryPage(window, [](QWidget* w) { return cutOff(w, true); });
        faults << offTheDesk(window) << noWayOut(window) << onEveryPage(window, valuesCut)
               << onEveryPage(window, lengthless);
        if (depth > 0) {
            boxes().clear();
            if (QLineEdit* card = lookUpAMember(window)) {
                settle(window);
                // Enter looks the member up, and does nothing else.
                if (!window->isVisible())
                    return {here + QStringLiteral(": Enter in %1 closes it").arg(where(card))};
                if (!boxes().empty())
                    faults << QStringLiteral("Enter in %1 says \"%2\"")
                                  .arg(where(card), boxTexts().join(QStringLiteral(" | ")));
            }
            faults << openedBy(window, here, depth - 1);
        }
        faults << growsAsListsFill(window);
        // Made as small as it goes, it still shows every box, caption and value.
        window->resize(window->minimumSize());
        settle(window);
        for (const QString& fault : cutOff(window, false) + valuesCut(window))
            faults << QStringLiteral("at its least size: ") + fault;
        for (QString& fault : faults)
            if (!fault.startsWith(here))
                fault = here + QStringLiteral(": ") + fault;
        return faults;
    }

    // Presses each button of a window that opens another and checks that one.
    QStringList openedBy(QWidget* window, const QString& path, int depth) {
        QStringList faults;
        const auto open = [&](const std::function<void()>& press) {
            bool seen = false;
            whenOpen([&](QWidget* opened) {
                seen = true;
                settle(opened);
                if (dynamic_cast<Dialog*>(opened) || qobject_cast<QInputDialog*>(opened))
                    faults << checkWindow(opened, path, depth) << leaveByEsc(opened);
                else if (auto* dialog = qobject_cast<QDialog*>(opened))
                    dialog->reject();
                else
                    opened->close();
            });
            press();
            if (!seen)
                forgetModals();
            settle(window);
        };
        for (auto* button : window->findChildren<QPushButton*>())
            if (Openers.contains(button->text()) && button->isVisibleTo(window) && button->isEnabled())
                open([button] { button->click(); });
        for (auto* toolbar : window->findChildren<QToolBar*>())
            for (QAction* action : toolbar->actions())
                if (Openers.contains(action->text()) && action->isVisible() && action->isEnabled() &&
                    toolbar->isVisibleTo(window))
                    open([action] { action->trigger(); });
        return faults;
    }

    // Opens a registered window over `parent`, lets `act` do what the
    // operator does first, and returns what it shows wrongly; fails when it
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
            faults = checkWindow(window, {}, 2);
            faults << leaveByEsc(window);
        });
        openWindow(name, parent);
        if (!seen) {
            forgetModals();
            ADD_FAILURE() << name.toStdString()
                          << " did not open; boxes: " << boxTexts().join(QStringLiteral(" | ")).toStdString();
        }
        return faults;
    }

    std::unique_ptr<MainWindow> main_;
};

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
    EXPECT_EQ(checkWindow(&login, {}, 0) + leaveByEsc(&login), QStringList());
}

TEST_F(WindowSizesTest, ListsFilledAfterTheWindowOpensShowEveryColumn) {
    // The checkout fills its charge lines once the card is known.
    EXPECT_EQ(windowFaults(QStringLiteral("frmSKD"), main_.get(),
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

// The rows a window works on are the first of each list.
void fillEveryFrame(MainWindow& main) {
    for (const FrameSpec& spec : frameSpecs())
        if (findRefresher(QString::fromUtf8(spec.refresher)))
            main.refresh(QString::fromUtf8(spec.refresher));
}

class EveryFrameTest : public WindowSizesTest, public ::testing::WithParamInterface<QString> {};

TEST_P(EveryFrameTest, ShowsItsContentAndTheWindowsItOpens) {
    const FrameSpec& spec = *std::find_if(frameSpecs().begin(), frameSpecs().end(), [&](const FrameSpec& s) {
        return GetParam() == QString::fromUtf8(s.frame);
    });
    fillEveryFrame(*main_);
    boxes().clear();
    main_->hideLists();
    main_->arrangeListFrame(GetParam());
    settle(main_.get());
    const QSize before = main_->size();
    main_->refresh(QString::fromUtf8(spec.refresher));
    settle(main_.get());
    ListFrame* frame = main_->frame(GetParam());
    EXPECT_GT(frame->list()->count(), 0) << spec.frame << " stays empty after the fill";
    EXPECT_EQ(cutOff(main_.get(), false) + offTheDesk(main_.get()), QStringList());
    EXPECT_EQ(main_->size(), before) << "the main window changes its size as the list fills";
    EXPECT_EQ(openedBy(frame, GetParam(), 1), QStringList());
}

QStringList shownFrames() {
    QStringList frames;
    for (const FrameSpec& spec : frameSpecs())
        if (spec.shown && findRefresher(QString::fromUtf8(spec.refresher)))
            frames << QString::fromUtf8(spec.frame);
    return frames;
}

std::string testName(const ::testing::TestParamInfo<QString>& info) {
    QString name = info.param;
    for (QChar& c : name)
        if (!c.isLetterOrNumber())
            c = u'_';
    return name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shown, EveryFrameTest, ::testing::ValuesIn(shownFrames().toVector()), testName);

class EveryWindowTest : public WindowSizesTest, public ::testing::WithParamInterface<QString> {};

TEST_P(EveryWindowTest, ShowsItsWholeContent) {
    const QString name = GetParam();
    if (auto reason = NotOpened.find(name); reason != NotOpened.end())
        GTEST_SKIP() << reason->second;
    fillEveryFrame(*main_);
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
                         testName);

} // namespace
} // namespace tavik::test
