#include "WindowWalk.h"

#include "core/Clock.h"
#include "db/Command.h"
#include "db/Connection.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"
#include "main/ListFrame.h"
#include "main/Navigation.h"
#include "main/Registry.h"
#include "ui/Dialog.h"
#include "ui/Library.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <sstream>
#include <string_view>

namespace tavik::test {

using namespace tavik::ui;

const std::string LongText = "世纪大道一二三四号金融中心大厦";

const std::map<QString, const char*> NotOpened = {};

const std::map<QString, const char*> FocusElsewhere = {
    {QStringLiteral("frmCQAdd"),
     "an employee is picked from its list first, which fills the name and number"},
    {QStringLiteral("frmXFJFAdd1"), "a good is picked from its list first, which fills its code and name"},
    {QStringLiteral("frmBuPoD"), "a view that opens on this month's groups: nothing is typed first"},
};

const std::map<QString, const char*> PickedFirst = {
    {QStringLiteral("frmFWNRAdd"), "a type is picked from its list first, which offers its names to pick"},
};

namespace {
const char* const Search = "a search: what is typed asks, and is no record";
const char* const View = "a view of a stored record";
const char* const Statistic = "a statistic: what is typed picks what it counts";
const char* const Lookup = "a member or coach looked up: records are made in the windows it opens";
} // namespace

const std::map<QString, const char*> KeepsNoEntries = {
    {QStringLiteral("frmCGSe"), Search},
    {QStringLiteral("frmCKDSe"), Search},
    {QStringLiteral("frmCQSe"), Search},
    {QStringLiteral("frmCuEnpSerach"), Search},
    {QStringLiteral("frmCuEnpSerach2"), Search},
    {QStringLiteral("frmDQKCSe"), Search},
    {QStringLiteral("frmDQKCTZSe"), Search},
    {QStringLiteral("frmJFSe"), Search},
    {QStringLiteral("frmLSTHSe"), Search},
    {QStringLiteral("frmRKDSe"), Search},
    {QStringLiteral("frmSCSe"), Search},
    {QStringLiteral("frmSCSeHK"), Search},
    {QStringLiteral("frmTHSe"), Search},
    {QStringLiteral("frmTSse"), Search},
    {QStringLiteral("frmYYAdd"), "a search of the classes, one booked by a double-click"},
    {QStringLiteral("frmCWGTX"), "a search of the rentals ending soon"},
    {QStringLiteral("frmXTTX"), "the reminders: a search of what falls due"},
    {QStringLiteral("frmCGShow"), View},
    {QStringLiteral("frmEmployeeModify"), View},
    {QStringLiteral("frmEmployeeShow1"), View},
    {QStringLiteral("frmHYHDShow"), View},
    {QStringLiteral("frmLSTHShow"), View},
    {QStringLiteral("frmTSShow"), View},
    {QStringLiteral("frmBuPo"), Statistic},
    {QStringLiteral("frmBuPoD"), Statistic},
    {QStringLiteral("frmCuPo"), Statistic},
    {QStringLiteral("frmYTJ"), Statistic},
    {QStringLiteral("frmJC"), "a card or hand tag looked up, and let in by one press"},
    {QStringLiteral("frmLogin"), "the login: a name and password to log in with"},
    {QStringLiteral("frmCWGTH"), Lookup},
    {QStringLiteral("frmCZBu"), Lookup},
    {QStringLiteral("frmCZJL"), Lookup},
    {QStringLiteral("frmJFXFAdd1"), Lookup},
    {QStringLiteral("frmJSJL"), Lookup},
    {QStringLiteral("frmJSZSJH"), Lookup},
    {QStringLiteral("frmSJGM"), Lookup},
    {QStringLiteral("frmSJGMJL"), Lookup},
    {QStringLiteral("frmSJXF"), Lookup},
    {QStringLiteral("frmSJXFJL"), Lookup},
    {QStringLiteral("frmSJYY"), Lookup},
    {QStringLiteral("frmSJYYAdd"), Lookup},
    {QStringLiteral("frmYY"), Lookup},
};

const std::map<QString, QString> OpenedFrom = {
    {QStringLiteral("frmJKZSAdd1"), QStringLiteral("frmCusEnpMod1")},
    {QStringLiteral("frmJKZSUpdate1"), QStringLiteral("frmCusEnpMod1")},
    {QStringLiteral("frmJSZSAdd1"), QStringLiteral("frmCusEnpMod1")},
    {QStringLiteral("frmJSJHUpdate1"), QStringLiteral("frmCusEnpMod1")},
};

namespace {
const char* const LongAmount = "99999999.99";
const char* const LongDate = "2010-05-27 09:05:03";

// The buttons that open a window rather than act, by caption: the walk
// presses them and checks the windows they open.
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

// The box a window's member lookup reads: its card box (caption "会员卡号"),
// or its member search by card number. A window that enters a member (its
// name typed too) has none.
QLineEdit* memberLookupBox(QWidget* window) {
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
    return box;
}

// A person looks a member up before anything else: the fill's card number in
// the window's lookup box, then Enter. The box whose Enter was pressed, if any.
QLineEdit* lookUpAMember(QWidget* window) {
    QLineEdit* box = memberLookupBox(window);
    if (!box)
        return nullptr;
    box->setText(QString::fromStdString(LongText));
    QTest::keyClick(box, Qt::Key_Return);
    return box;
}

// The box a widget holding the focus belongs to: the combo, date or time box
// of the text box inside it.
QWidget* boxOf(QWidget* widget) {
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (parent && (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)))
        return parent;
    return widget;
}

// A box the operator types into or picks in, shown and enabled.
bool takesEntries(const QWidget* widget) {
    if (!widget->isEnabled() || !widget->isVisible())
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly() && !qobject_cast<QComboBox*>(edit->parentWidget()) &&
               !qobject_cast<QAbstractSpinBox*>(edit->parentWidget());
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
        return !memo->isReadOnly();
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// The first text box of a window a person types into: a box of its own, or
// the text of a combo box that takes typing.
QLineEdit* firstTextBox(QWidget* window) {
    for (auto* edit : window->findChildren<QLineEdit*>()) {
        auto* combo = qobject_cast<QComboBox*>(edit->parentWidget());
        if (edit->window() == window &&
            (takesEntries(edit) || (combo && combo->isEditable() && takesEntries(combo))))
            return edit;
    }
    return nullptr;
}

const QString LeaveQuestion = QStringLiteral("输入的内容尚未保存，您是否确定要离开");
} // namespace

std::string declaredType(const db::ShippedSchemaTable& table, std::string_view column) {
    std::istringstream lines{std::string(table.sql)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, type;
        if (words >> name >> type && name == column)
            return type.substr(0, type.find(','));
    }
    ADD_FAILURE() << "no line of table " << table.name << " declares column " << column;
    return {};
}

// Each text column of the first row holds the long text (so that rows joined
// by a text -- a card number, a name -- still meet), each number the big
// amount and each ID the first row's. The tables and columns are the shipped
// schema's, which a club of either engine holds; names go unquoted, as the
// server keeps them in lower case.
void fillEveryTable(const std::string& path) {
    const auto connection = db::openConnection(path);
    // A second row holds a text far longer than anybody types (a name pasted
    // 32 times over): the pick lists and lists holding it must not widen a window.
    std::string veryLong;
    for (int i = 0; i < 32; ++i)
        veryLong += LongText;
    connection->exec("BEGIN");
    for (const db::ShippedSchemaTable& table : db::shippedSchemaTables()) {
        // Every table's key is its AUTOINCREMENT ID but login_failure's,
        // a login name, which takes the text.
        const std::string_view key = table.autoincrementKey;
        for (const std::string& text : {LongText, veryLong}) {
            std::string names, values;
            for (const std::string_view column : table.columns) {
                if (column == key)
                    continue;
                const std::string type = declaredType(table, column);
                const std::string value = type == "INTEGER" ? "1"
                                          : type == "REAL"  ? LongAmount
                                          : type.find("DATE") != std::string::npos
                                              ? "'" + std::string(LongDate) + "'"
                                              : "'" + text + "'";
                names += (names.empty() ? "" : ", ") + std::string(column);
                values += (values.empty() ? "" : ", ") + value;
            }
            if (!names.empty())
                connection->exec("INSERT INTO " + std::string(table.name) + " (" + names + ") VALUES (" +
                                 values + ")");
        }
    }
    connection->exec("COMMIT");
}

QString where(const QWidget* widget) {
    QString path = widget->objectName().isEmpty() ? QString::fromUtf8(widget->metaObject()->className())
                                                  : widget->objectName();
    for (const QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty())
            path = p->objectName() + u'/' + path;
    return path;
}

void settle(QWidget* window) {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    if (window->layout())
        window->layout()->activate();
    QApplication::processEvents();
}

QStringList WindowWalk::leaveByEsc(QWidget* window) {
    const QString name = window->objectName();
    auto* ours = dynamic_cast<ui::Dialog*>(window);
    const auto pressEsc = [window] {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && window->isAncestorOf(focused) ? focused : window, Qt::Key_Escape);
    };
    if (!ours) {
        // Qt's own dialog (an input box): Esc cancels it.
        pressEsc();
        if (!window->isVisible())
            return {};
        window->close();
        return {name + QStringLiteral(": Esc does not leave it")};
    }
    // Each way out does what "离开" does: the window's leave action runs, whatever it is.
    const std::function<void()> leaveAction = ours->leaveAction();
    bool leaveActionRan = false;
    ours->setLeaveAction([&] {
        leaveActionRan = true;
        if (leaveAction)
            leaveAction();
    });
    const auto restore = qScopeGuard([&] { ours->setLeaveAction(leaveAction); });
    // The way out the desktop offers: Esc where the window has a close box,
    // else the desktop's own close.
    const auto leaveTheDesktopWay = [&] {
        if (ours->hasCloseBox())
            pressEsc();
        else
            closeAsDesktop(window);
    };
    QStringList faults;
    const auto asked = [&] {
        for (const SeenBox& box : boxes())
            if (box.text == LeaveQuestion && box.title == QStringLiteral("提示"))
                return true;
        return false;
    };
    boxes().clear();
    // Entries typed and not stored are never thrown away unasked: No keeps
    // the window and what was typed, Yes leaves it.
    QLineEdit* typedInto = ours->holdsEntries() ? firstTextBox(window) : nullptr;
    // A window that holds no entries throws away unasked what is typed into
    // it: only one that makes no record of it may.
    if (!ours->holdsEntries() && !KeepsNoEntries.count(name))
        if (QLineEdit* box = firstTextBox(window))
            faults << QStringLiteral("%1: leaves unasked with %2 typed into: it holds no entries")
                          .arg(name, where(box));
    if (typedInto) {
        // The keys go where the focus is: to a combo box for its text.
        QWidget* keysTo = qobject_cast<QComboBox*>(typedInto->parentWidget())
                              ? typedInto->parentWidget()
                              : static_cast<QWidget*>(typedInto);
        keysTo->setFocus(Qt::TabFocusReason);
        // Over what the box holds: a stored text may be as long as it takes.
        QTest::keyClick(keysTo, Qt::Key_A, Qt::ControlModifier);
        typeAsKeyboard(keysTo, QStringLiteral("1"));
        const QString typed = typedInto->text();
        boxes().clear();
        answer(QMessageBox::No);
        leaveTheDesktopWay();
        if (!asked())
            faults
                << QStringLiteral("%1: left with %2 typed into, without asking").arg(name, where(typedInto));
        else if (!window->isVisible() || typedInto->text() != typed)
            faults << QStringLiteral("%1: No to the question loses what was typed").arg(name);
        boxes().clear();
        if (window->isVisible()) {
            answer(QMessageBox::Yes);
            leaveTheDesktopWay();
        }
    } else {
        // Entries a check typed before (into the date boxes) are asked
        // about, and given up.
        const bool typedBefore = ours->entriesUnstored();
        const auto saidRightly = [&] {
            if (typedBefore ? !asked() : !boxes().empty())
                faults << QStringLiteral("%1: the way out says \"%2\"").arg(name, boxTexts().join(u'|'));
        };
        if (ours->hasCloseBox()) {
            if (typedBefore)
                answer(QMessageBox::Yes);
            pressEsc();
            saidRightly();
        } else {
            // Without a close box Esc leaves the window open; the desktop's
            // close (should it offer one) leaves it as "离开" does.
            pressEsc();
            if (!boxes().empty())
                faults << QStringLiteral("%1: Esc says \"%2\"").arg(name, boxTexts().join(u'|'));
            if (!window->isVisible()) {
                faults << name + QStringLiteral(": Esc leaves it, though it has no close box");
            } else {
                if (typedBefore)
                    answer(QMessageBox::Yes);
                closeAsDesktop(window);
                saidRightly();
            }
        }
    }
    if (!window->isVisible())
        return leaveActionRan ? faults
                              : faults << name + QStringLiteral(": left without what its \"离开\" does");
    ours->reject();
    return faults << name + QStringLiteral(": the desktop's way out does not leave it");
}

namespace {
// What becomes of a text typed at once into the box the window opens in: it
// must be what the box then holds. A box showing a text with the cursor after
// it (a generated number) adds the typing to it, "HDD…abc"; a drop-down takes
// no text at all (an empty one throws every key away, another picks an entry
// by its first letter) while the window has boxes a text is typed into.
QStringList typingAtOnce(QWidget* window, QWidget* focus) {
    if (!takesEntries(focus))
        return {};
    auto* combo = qobject_cast<QComboBox*>(focus);
    auto* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(focus);
    // A number the window made for a new record (its letters, then today's
    // date and the time's figures): the clerk keeps it and types elsewhere.
    const DateTime today = Clock::today();
    const QRegularExpression madeToday(
        QStringLiteral("^[A-Z]+%1%2%3[0-9]+$").arg(today.year).arg(today.month).arg(today.day));
    if (edit && madeToday.match(edit->text()).hasMatch())
        return {QStringLiteral("opens in %1, which holds the number \"%2\" the window made, not in the "
                               "first box the clerk fills")
                    .arg(where(focus), edit->text())};
    if (edit && !edit->text().isEmpty() && edit->selectedText() != edit->text())
        return {QStringLiteral("opens in %1 with the cursor in its text \"%2\": what is typed at once "
                               "goes into it")
                    .arg(where(focus), edit->text())};
    if (auto* memo = qobject_cast<QPlainTextEdit*>(focus);
        memo && !memo->toPlainText().isEmpty() && memo->textCursor().selectedText() != memo->toPlainText())
        return {QStringLiteral("opens in %1 with the cursor in its text: what is typed at once goes into it")
                    .arg(where(focus))};
    if (combo && !edit && !PickedFirst.count(window->objectName()))
        for (auto* box : window->findChildren<QWidget*>()) {
            auto* other = qobject_cast<QComboBox*>(box);
            if (box->window() == window && takesEntries(box) &&
                ((other && other->isEditable()) || qobject_cast<QLineEdit*>(box) ||
                 qobject_cast<QPlainTextEdit*>(box)))
                return {QStringLiteral("opens in the drop-down %1, which takes no typing: what is typed at "
                                       "once is lost, not in %2")
                            .arg(where(focus), where(box))};
        }
    return {};
}
} // namespace

QStringList focusWhereTypingStarts(QWidget* window) {
    if (FocusElsewhere.count(window->objectName()))
        return {};
    QWidget* focus = boxOf(QApplication::focusWidget());
    const bool inWindow = focus && window->isAncestorOf(focus);
    const QString at = inWindow ? where(focus) : QStringLiteral("nothing of it");
    // A card is looked up in the card box or in the search by card number.
    auto* kind = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* search = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
    if (QLineEdit* lookup = memberLookupBox(window))
        return focus == lookup ||
                       (focus == search && kind && kind->currentText() == QStringLiteral("会员卡号"))
                   ? typingAtOnce(window, focus)
                   : QStringList{QStringLiteral("opens with the focus on %1, not in the member "
                                                "lookup %2")
                                     .arg(at, where(lookup))};
    bool anyBox = false;
    for (auto* box : window->findChildren<QWidget*>())
        if (box->window() == window && takesEntries(box))
            anyBox = true;
    if (anyBox && !(inWindow && takesEntries(focus)))
        return {QStringLiteral("opens with the focus on %1, in no box").arg(at)};
    return inWindow ? typingAtOnce(window, focus) : QStringList();
}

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

QStringList shownFrames() {
    QStringList frames;
    for (const FrameSpec& spec : frameSpecs())
        if (spec.presence == Presence::Shown && findRefresher(spec.refresher))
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

void WindowWalk::SetUp() {
    UiTest::SetUp();
    setCurrentOperator(QStringLiteral("admin"));
    fillEveryTable(path());
    main_ = std::make_unique<MainWindow>(QStringLiteral("admin"), [](int) { return true; });
    main_->show();
}

void WindowWalk::TearDown() {
    main_.reset();
    UiTest::TearDown();
}

QStringList WindowWalk::walk(QWidget* window, const QString& path, int depth, const WindowCheck& check,
                             Opening opening) {
    const QString here =
        path.isEmpty() ? window->objectName() : path + QStringLiteral(" > ") + window->objectName();
    QStringList faults = opening == Opening::JustOpened ? focusWhereTypingStarts(window) : QStringList();
    faults << check.first(window);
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
        faults << openedBy(window, here, depth - 1, check);
    }
    if (check.last)
        faults << check.last(window);
    for (QString& fault : faults)
        if (!fault.startsWith(here))
            fault = here + QStringLiteral(": ") + fault;
    return faults;
}

QStringList WindowWalk::openedBy(QWidget* window, const QString& path, int depth, const WindowCheck& check) {
    QStringList faults;
    const auto open = [&](const std::function<void()>& press) {
        bool seen = false;
        whenOpen([&](QWidget* opened) {
            seen = true;
            settle(opened);
            if (dynamic_cast<Dialog*>(opened) || qobject_cast<QInputDialog*>(opened))
                faults << walk(opened, path, depth, check) << leaveByEsc(opened);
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

QStringList WindowWalk::walkWindow(const QString& name, QWidget* parent, const WindowCheck& check,
                                   const std::function<void(QWidget*)>& act) {
    bool seen = false;
    QStringList faults;
    whenOpen([&](QWidget* window) {
        seen = true;
        settle(window);
        // Where the window opens, before the operator's first act moves on.
        if (act) {
            for (const QString& fault : focusWhereTypingStarts(window))
                faults << window->objectName() + QStringLiteral(": ") + fault;
            act(window);
            settle(window);
        }
        faults << walk(window, {}, 2, check, act ? Opening::CheckedBefore : Opening::JustOpened);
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

QStringList WindowWalk::walkRegistered(const QString& name, const WindowCheck& check) {
    const auto from = OpenedFrom.find(name);
    if (from == OpenedFrom.end())
        return walkWindow(name, main_.get(), check);
    bool ownerSeen = false;
    QStringList faults;
    whenOpen([&](QWidget* owner) {
        ownerSeen = true;
        faults = walkWindow(name, owner, check);
        qobject_cast<QDialog*>(owner)->reject();
    });
    openWindow(from->second, main_.get());
    if (!ownerSeen) {
        forgetModals();
        ADD_FAILURE() << from->second.toStdString() << " did not open";
    }
    return faults;
}

QStringList WindowWalk::walkEveryWindow(const WindowCheck& check) {
    QStringList faults;
    for (const QString& name : registeredWindows())
        if (!NotOpened.contains(name)) {
            boxes().clear();
            faults << walkRegistered(name, check);
        }
    for (const QString& frame : shownFrames()) {
        boxes().clear();
        main_->arrangeListFrame(frame);
        faults << openedBy(main_->frame(frame), frame, 1, check);
    }
    return faults;
}

void WindowWalk::fillEveryFrame() {
    for (const FrameSpec& spec : frameSpecs())
        if (findRefresher(spec.refresher))
            main_->refresh(spec.refresher);
}

} // namespace tavik::test
