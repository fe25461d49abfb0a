#include "UiTest.h"
#include "WindowWalk.h"

#include "admin/LoginWindow.h"
#include "admin/Program.h"
#include "core/Clock.h"
#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"
#include "main/MainWindow.h"
#include "main/Permissions.h"
#include "main/Registry.h"
#include "support/FileCopies.h"
#include "support/RestrictedFile.h"
#include "ui/Library.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <filesystem>
#include <fstream>
#include <set>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// Controls the window's design disables whatever is granted: none, the staff
// list's "修改" and "删除" follow ids 9 and 11 like every other control.
const std::set<QString> DesignDisabled = {};

std::set<QString> disabledControls(const MainWindow& window) {
    std::set<QString> names;
    for (QAction* action : window.findChildren<QAction*>())
        if (window.control(action->objectName()) == action && !window.controlEnabled(action->objectName()))
            names.insert(action->objectName());
    return names;
}

std::unique_ptr<MainWindow> windowGranting(const QString& powers) {
    return std::make_unique<MainWindow>(QStringLiteral("admin"),
                                        [powers](int id) { return grants(powers, id); });
}

QString allExcept(std::initializer_list<int> denied) {
    std::set<int> ids;
    for (int id = 0; id < PermissionCount; ++id)
        ids.insert(id);
    for (int id : denied)
        ids.erase(id);
    return powersString(ids);
}

class GatingTest : public UiTest {};

// One window per denied id, so each id is seen alone; the names are checked on
// one window granting everything.
TEST_F(GatingTest, EveryIdDisablesExactlyItsControls) {
    const auto granted = windowGranting(allExcept({}));
    for (const PermissionRow& row : permissionTable())
        for (const char* name : row.controls)
            EXPECT_NE(granted->control(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(disabledControls(*granted), DesignDisabled);

    for (const PermissionRow& row : permissionTable()) {
        auto window = windowGranting(allExcept({row.id}));
        std::set<QString> expected = DesignDisabled;
        for (const char* name : row.controls)
            expected.insert(QString::fromUtf8(name));
        EXPECT_EQ(disabledControls(*window), expected) << "id " << row.id;
    }
}

TEST_F(GatingTest, PermissionStringsFollowTheCommaRule) {
    EXPECT_EQ(powersString({0, 3, 42}), QStringLiteral(",0,,3,,42,"));
    EXPECT_EQ(powersString({}), QStringLiteral(""));
    EXPECT_TRUE(grants(QStringLiteral("0,1,2"), 1));
    EXPECT_FALSE(grants(QStringLiteral("0,1,2"), 0));
    EXPECT_FALSE(grants(QStringLiteral("0,1,2"), 2));
    EXPECT_FALSE(grants(QStringLiteral("3,42"), 3));
    EXPECT_TRUE(grants(QStringLiteral(",3,42"), 3));
    EXPECT_FALSE(grants(QStringLiteral(",3,42"), 42));

    // Ids 0, 3 and 42: the member toolbar keeps 2, 3 and 7 only.
    auto window = windowGranting(QStringLiteral(",0,,3,,42,"));
    for (int p : {2, 3, 7})
        EXPECT_TRUE(window->controlEnabled(QStringLiteral("Toolbar2#%1").arg(p))) << p;
    for (int p : {1, 4, 5, 6})
        EXPECT_FALSE(window->controlEnabled(QStringLiteral("Toolbar2#%1").arg(p))) << p;
    EXPECT_FALSE(window->controlEnabled(QStringLiteral("Toolbar1#1")));
    EXPECT_TRUE(window->controlEnabled(QStringLiteral("mnuYWGN(1)")));
    EXPECT_TRUE(window->controlEnabled(QStringLiteral("mnuPassword")));

    // Only 165: the recharge command stays, every other guarded control goes.
    window = windowGranting(QStringLiteral(",165,"));
    EXPECT_TRUE(window->controlEnabled(QStringLiteral("mnuZW(3)")));
    EXPECT_TRUE(window->controlEnabled(QStringLiteral("Toolbar1#13")));
    EXPECT_FALSE(window->controlEnabled(QStringLiteral("mnuZW(1)")));

    // Ids that guard nothing change nothing; either of two ids denies a shared control.
    EXPECT_EQ(disabledControls(*windowGranting(QStringLiteral(",16,,17,,18,,19,,36,"))),
              disabledControls(*windowGranting(QStringLiteral(""))));
    EXPECT_FALSE(windowGranting(allExcept({41}))->controlEnabled(QStringLiteral("mnuYWGN(3)")));
    // The editor's 120 ids leave the controls of 120 to 165 disabled.
    std::set<int> editorIds;
    for (int id = 0; id < EditorPermissionCount; ++id)
        editorIds.insert(id);
    window = windowGranting(powersString(editorIds));
    for (const char* name : {"Toolbar28#8", "Toolbar33#1", "Toolbar30#2", "mnuCK(3)", "mnuZW(3)"})
        EXPECT_FALSE(window->controlEnabled(QString::fromUtf8(name))) << name;
}

class NavigationTest : public UiTest {
protected:
    QStringList visibleFrames(const MainWindow& window) const {
        QStringList shown;
        for (const FrameSpec& spec : frameSpecs())
            if (!window.frame(QString::fromUtf8(spec.frame))->isHidden())
                shown << QString::fromUtf8(spec.frame);
        return shown;
    }
};

TEST_F(NavigationTest, EveryTreeEntryRunsAndEveryGateRefuses) {
    auto window = windowGranting(allExcept({}));
    for (const Command& command : treeCommands()) {
        const QString text = QString::fromUtf8(command.name);
        // Each text the dispatch serves has a node in the tree.
        EXPECT_FALSE(window->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).isEmpty())
            << command.name;
        window->setStatusText(ui::StatusPanel::Place, QStringLiteral("before"));
        window->nodeClick(text);
        QString status = QStringLiteral("before");
        QString arranged;
        for (const Step& step : command.steps) {
            if (step.what == Do::Status)
                status = QString::fromUtf8(step.arg);
            if (step.what == Do::Arrange)
                arranged = QString::fromUtf8(step.arg);
        }
        EXPECT_EQ(window->statusText(ui::StatusPanel::Place), status) << command.name;
        for (const Step& step : command.steps)
            if (step.what == Do::Open && findWindow(QString::fromUtf8(step.arg))) {
                EXPECT_EQ(opened().takeLast(), QString::fromUtf8(step.arg)) << command.name;
            }
        if (!arranged.isEmpty()) {
            EXPECT_TRUE(visibleFrames(*window).contains(arranged)) << command.name;
        }
        if (*command.gate) {
            EXPECT_NE(window->control(QString::fromUtf8(command.gate)), nullptr) << command.gate;
        }
    }
    EXPECT_TRUE(boxes().empty());

    // With nothing granted, an entry whose gate some id guards refuses and
    // changes nothing.
    std::set<QString> guarded;
    for (const PermissionRow& row : permissionTable())
        for (const char* name : row.controls)
            guarded.insert(QString::fromUtf8(name));
    auto denied = windowGranting(QStringLiteral(""));
    denied->nodeClick(QStringLiteral("会员信息"));
    const QStringList shownBefore = visibleFrames(*denied);
    const QString status = denied->statusText(ui::StatusPanel::Place);
    for (const Command& command : treeCommands()) {
        if (!guarded.count(QString::fromUtf8(command.gate)))
            continue;
        boxes().clear();
        denied->nodeClick(QString::fromUtf8(command.name));
        ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("权限限制")}) << command.name;
        EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
        EXPECT_EQ(visibleFrames(*denied), shownBefore);
        EXPECT_EQ(denied->statusText(ui::StatusPanel::Place), status);
    }
}

TEST_F(NavigationTest, ViewsIconsAndListsFollowTheDispatch) {
    int refreshed = 0;
    // A stand-in for the stock area's refresher, for this test only.
    const auto stock = ScopedRegistration::refresher(Refresh::DQKCShow, [&](MainWindow&, ListFrame& frame) {
        frame.beginRefresh();
        frame.list()->addRow(QStringLiteral("e2"), {QStringLiteral("B-2")});
        frame.list()->addRow(QStringLiteral("e1"), {QStringLiteral("A-1")});
        frame.endRefresh();
        ++refreshed;
    });
    auto window = windowGranting(allExcept({}));
    // After the load: one start icon, no frame, the operator in panel 4.
    ASSERT_EQ(window->iconPane()->count(), 1);
    EXPECT_EQ(window->iconPane()->item(0)->text(), QStringLiteral("Corvane"));
    EXPECT_TRUE(window->iconPaneShown());
    EXPECT_TRUE(visibleFrames(*window).isEmpty());
    EXPECT_EQ(window->statusText(ui::StatusPanel::Operator), QStringLiteral("操作者:admin"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane2010-网络版"));

    window->nodeClick(QStringLiteral("Corvane"));
    ASSERT_EQ(window->iconPane()->count(), 7);
    EXPECT_EQ(window->iconPane()->item(0)->text(), QStringLiteral("基础信息"));
    EXPECT_EQ(window->iconPane()->item(6)->text(), QStringLiteral("系统管理"));
    window->nodeClick(QStringLiteral("基础信息"));
    EXPECT_EQ(window->iconPane()->count(), 0);
    window->nodeClick(QStringLiteral("系统管理"));
    EXPECT_EQ(window->iconPane()->count(), 2);

    // Ctrl+Shift+F8: the current stock, filled through its area's refresher.
    window->runControl(QStringLiteral("mnuCK(4)"));
    EXPECT_EQ(visibleFrames(*window), QStringList{QStringLiteral("Frame29")});
    EXPECT_FALSE(window->iconPaneShown());
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(window->statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：2"));
    EXPECT_EQ(window->statusText(ui::StatusPanel::Place), QStringLiteral("当前库存信息"));
    EXPECT_EQ(window->list(QStringLiteral("lstDQKC"))->selectedKey(), QStringLiteral("e2"));

    // The outlet list keeps the list shown before it beside it.
    window->nodeClick(QStringLiteral("服务网络"));
    EXPECT_EQ(visibleFrames(*window), (QStringList{QStringLiteral("Frame16"), QStringLiteral("Frame29")}));
    // Training items: the menu shows the priced items, the tree the exercises.
    window->runControl(QStringLiteral("mnuJC(10)"));
    EXPECT_EQ(visibleFrames(*window), QStringList{QStringLiteral("Frame39")});
    EXPECT_EQ(window->statusText(ui::StatusPanel::Place), QStringLiteral("训练项目设置"));
    window->nodeClick(QStringLiteral("训练项目设置"));
    EXPECT_EQ(visibleFrames(*window), QStringList{QStringLiteral("Frame20")});
    // A group node without an entry changes nothing.
    window->nodeClick(QStringLiteral("采购管理"));
    EXPECT_EQ(visibleFrames(*window), QStringList{QStringLiteral("Frame20")});

    // The statistics buttons check their menu item when clicked.
    auto denied = windowGranting(allExcept({24}));
    EXPECT_FALSE(denied->controlEnabled(QStringLiteral("Toolbar1#16")));
    EXPECT_FALSE(denied->controlEnabled(QStringLiteral("mnuAnYunYing(1)")));
}

// Where a list frame's caption and toolbar are drawn, in the main window's
// coordinates: from the frame's top to its list's.
QRect headOf(const MainWindow& window, const ListFrame& frame) {
    return {frame.mapTo(&window, QPoint(0, 0)),
            QSize(frame.width(), frame.list()->mapTo(&frame, QPoint(0, 0)).y())};
}

// The visible widgets of the main window, other than the frame's own and those
// that hold it, that lie over its caption or toolbar.
QStringList drawnOver(const MainWindow& window, const ListFrame& frame) {
    const QRect head = headOf(window, frame);
    QStringList others;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || w == &frame || frame.isAncestorOf(w) ||
            w->isAncestorOf(&frame))
            continue;
        if (QRect(w->mapTo(&window, QPoint(0, 0)), w->size()).intersects(head))
            others << where(w);
    }
    return others;
}

// Each node as the operator reaches it: its group opened, the node clicked.
void clickNode(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    settle(tree->window());
}

TEST_F(NavigationTest, EveryNodesListFrameIsDrawnAlone) {
    auto window = windowGranting(allExcept({}));
    window->show();
    window->tree()->expandAll();
    settle(window.get());
    std::set<QString> arranged;
    for (const Command& command : treeCommands())
        for (const Step& step : command.steps)
            if (step.what == Do::Arrange)
                arranged.insert(QString::fromUtf8(step.arg));

    std::set<QString> checked;
    // Each node from the icon pane's view and from another list's, as the
    // operator moves between them.
    for (const char* before : {"Corvane", "职员信息"})
        for (QTreeWidgetItemIterator it(window->tree()); *it; ++it) {
            clickNode(window->tree(), window->tree()->findItems(QString::fromUtf8(before),
                                                                Qt::MatchExactly | Qt::MatchRecursive)[0]);
            clickNode(window->tree(), *it);
            for (const FrameSpec& spec : frameSpecs()) {
                const ListFrame* frame = window->frame(QString::fromUtf8(spec.frame));
                if (!frame->isVisible())
                    continue;
                checked.insert(frame->objectName());
                EXPECT_EQ(drawnOver(*window, *frame), QStringList())
                    << (*it)->text(0).toStdString() << " after " << before << ": over " << spec.frame;
            }
        }
    for (const QString& frame : arranged)
        EXPECT_TRUE(checked.count(frame)) << frame.toStdString() << " was never shown";
}

// A picture is blank when nothing on it is dark or coloured: no picture, a
// transparent one, or a bare light sheet.
bool blank(const QIcon& icon) {
    const QImage image = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = QColor::fromRgba(image.pixel(x, y));
            if (pixel.alpha() > 128 && (pixel.lightness() < 128 || pixel.hslSaturation() > 80))
                return false;
        }
    return true;
}

TEST_F(NavigationTest, NoTreeNodeOrPaneIconIsBlank) {
    auto window = windowGranting(allExcept({}));
    int nodes = 0;
    for (QTreeWidgetItemIterator it(window->tree()); *it; ++it, ++nodes)
        EXPECT_FALSE(blank((*it)->icon(0))) << (*it)->text(0).toStdString();
    EXPECT_EQ(nodes, static_cast<int>(treeNodes().size()));
    // The icon pane at the start, at the root and under 系统管理.
    for (const char* node : {"", "Corvane", "系统管理"}) {
        if (*node)
            window->nodeClick(QString::fromUtf8(node));
        for (int i = 0; i < window->iconPane()->count(); ++i)
            EXPECT_FALSE(blank(window->iconPane()->item(i)->icon()))
                << window->iconPane()->item(i)->text().toStdString();
    }
}

TEST_F(NavigationTest, WindowsOpenFromTheTreeAndTheMenus) {
    auto window = windowGranting(QStringLiteral(""));
    // Ungated entries open for every operator.
    onModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmPasswordChange"));
        w->close();
    });
    window->nodeClick(QStringLiteral("修改密码"));
    EXPECT_EQ(window->statusText(ui::StatusPanel::Place), QStringLiteral("修改密码"));
    onModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmAbout"));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("V2010-网络版"));
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    window->runControl(QStringLiteral("mnuAbout"));
    EXPECT_EQ(window->control(QStringLiteral("mnuAbout"))->shortcut(), QKeySequence(QStringLiteral("F1")));
}

class LoginTest : public UiTest {
protected:
    void TearDown() override {
        setCurrentOperator({});
        UiTest::TearDown();
    }
};

TEST_F(LoginTest, RefusesWrongEmptyAndBlankLedPasswords) {
    addOperator("clerk", " secret", ",0,");
    LoginWindow login;
    EXPECT_EQ(login.windowTitle(), QStringLiteral("登录(初始密码739)"));
    EXPECT_EQ(child<QLineEdit>(&login, "Text1")->text(), QStringLiteral("admin"));
    EXPECT_EQ(child<QLineEdit>(&login, "Text2")->text(), QStringLiteral("739"));
    EXPECT_EQ(child<QLineEdit>(&login, "Text2")->echoMode(), QLineEdit::Password);
    for (const char* password : {"738", "", " secret", "' OR '1'='1", "--"}) {
        child<QLineEdit>(&login, "Text1")
            ->setText(QString::fromUtf8(password) == QStringLiteral(" secret") ? QStringLiteral("clerk")
                                                                               : QStringLiteral("admin"));
        child<QLineEdit>(&login, "Text2")->setText(QString::fromUtf8(password));
        boxes().clear();
        child<QPushButton>(&login, "Command1")->click();
        ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("对不起，您所输入的账号或密码有误")}) << password;
        EXPECT_EQ(boxes()[0].icon, QMessageBox::Information);
        EXPECT_EQ(login.mainWindow(), nullptr);
    }
    // The settings button does nothing.
    child<QPushButton>(&login, "Command3")->click();
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(LoginTest, AfterFiveWrongPasswordsTheBoxSaysHowLongTheNameWaits) {
    LoginWindow login;
    const auto tryPassword = [&](const char* password) {
        child<QLineEdit>(&login, "Text2")->setText(QString::fromUtf8(password));
        boxes().clear();
        child<QPushButton>(&login, "Command1")->click();
        return boxTexts();
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tryPassword("738"), QStringList{QStringLiteral("对不起，您所输入的账号或密码有误")});
    const QStringList waiting{QStringLiteral("密码错误次数过多，该登录名已暂停登录，请 1 分钟后再试")};
    EXPECT_EQ(tryPassword("738"), waiting);
    EXPECT_EQ(tryPassword("739"), waiting) << "the right password waits too";
    EXPECT_EQ(login.mainWindow(), nullptr);
    auto later = FixedNow; // a minute passes
    later.minute += 1;
    Clock::setFixed(later);
    Clock::advanceElapsed(std::chrono::minutes(1));
    onModal([](QWidget* w) { w->close(); });
    EXPECT_TRUE(tryPassword("739").isEmpty());
    EXPECT_NE(login.mainWindow(), nullptr);
}

// A try the database could not count was checked all the same, and a wrong
// one called a wrong password. It is refused unchecked, saying why.
TEST_F(LoginTest, ATryThatCannotBeCountedSaysWhyInsteadOfAWrongPassword) {
    db::Connection::setBusyTimeout(std::chrono::milliseconds(200));
    const auto otherDeskOpened = connect();
    db::Connection& otherDesk = *otherDeskOpened;
    otherDesk.beginUnitInTurn();
    LoginWindow login;
    press(&login, "Command1");
    ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("数据库正被其他工作站长时间占用，请稍后再试")});
    EXPECT_EQ(login.mainWindow(), nullptr) << "the right password was not checked";
}

// A read-only file made before the login's throttle refused every login with
// the engine's "no such table: login_failure", and a file that can be written
// in a folder that takes no journal let every try in uncounted. The one logs
// its operators in, the other says why the try cannot be counted.
TEST_F(LoginTest, AReadOnlyFileLogsInWhateverItLacksAndAFolderThatTakesNoJournalSaysSo) {
    exec("DROP TABLE login_failure");
    {
        RestrictedFile readOnly(path(), 0444);
        LoginWindow login;
        onModal([](QWidget* w) { w->close(); });
        press(&login, "Command1");
        EXPECT_TRUE(boxes().empty());
        EXPECT_NE(login.mainWindow(), nullptr);
    }
    RestrictedFile folder(std::filesystem::path(path()).parent_path().string(), 0555);
    LoginWindow login;
    press(&login, "Command1");
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral("数据库文件不能写入，请联系管理员检查数据库文件及其文件夹的权限")});
    EXPECT_EQ(login.mainWindow(), nullptr) << "the right password was not checked";
}

TEST_F(LoginTest, AdminLogsInToTheMainWindowAndThenTheReminders) {
    LoginWindow login;
    login.show();
    bool remindersShown = false;
    onModal([&](QWidget* w) {
        remindersShown =
            w->objectName() == QStringLiteral("frmXTTX") && w->windowTitle() == QStringLiteral("系统提醒");
        w->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    });
    child<QPushButton>(&login, "Command1")->click();
    EXPECT_TRUE(remindersShown);
    ASSERT_NE(login.mainWindow(), nullptr);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.mainWindow()->statusText(ui::StatusPanel::Operator), QStringLiteral("操作者:admin"));
    EXPECT_EQ(currentOperator(), QStringLiteral("admin"));
    EXPECT_TRUE(power().TestPower(165));
    EXPECT_TRUE(disabledControls(*login.mainWindow()) == DesignDisabled);
    EXPECT_TRUE(boxes().empty());
}

// The program started on a file that is no club database says so in one box
// naming the file, before anyone logs in (no box for each library object,
// no wrong password); 登录 then gives that reason, until the file is mended.
TEST_F(LoginTest, AFileThatIsNoClubDatabaseIsNamedInOneBoxAtStartAndKeepsTheLoginClosed) {
    struct Case {
        const char* what;
        std::string bytes;
        QString sentence; // after the file's name
        QString before = QStringLiteral("数据库文件 ");
    };
    const std::vector<Case> cases = {
        {"an empty file", "", QStringLiteral(" 是空文件，请联系管理员换回正确的数据库文件")},
        {"a text", "会员名单\n", QStringLiteral(" 不是数据库，请联系管理员换回正确的数据库文件"),
         QStringLiteral("文件 ")},
    };
    const std::string file = (std::filesystem::path(path()).parent_path() / "club.db").string();
    setenv("TAVIK_DB", file.c_str(), 1);
    // A file is said to be what it is once it stood still, an empty one once
    // it stayed so for as long as a copy may take to fill it: short waits here.
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 50ms, .settled = 100ms, .patience = 300ms});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        if (c.bytes.empty())
            test::leaveAsItIs(); // no copy about to fill it any more
        db::releaseThreadConnection();
        boxes().clear();
        const auto login = startProgram();
        const QString said = c.before + QString::fromStdString(file) + c.sentence;
        ASSERT_EQ(boxTexts(), QStringList{said});
        // The usual box, as every other message is shown; the engine's text
        // out of sight.
        EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
        EXPECT_EQ(boxes()[0].icon, QMessageBox::Information);
        EXPECT_FALSE(boxes()[0].details.isEmpty());
        EXPECT_TRUE(login->isVisible());

        press(login.get(), "Command1");
        EXPECT_EQ(boxTexts(), QStringList{said}) << "the reason, not a wrong password";
        EXPECT_EQ(login->mainWindow(), nullptr);
        EXPECT_EQ(test::readTextFile(file), c.bytes) << "the file is left as it was";

        // The club's file put back: the same window logs in.
        std::filesystem::copy_file(path(), file, std::filesystem::copy_options::overwrite_existing);
        onModal([](QWidget* w) { w->close(); });
        press(login.get(), "Command1");
        EXPECT_TRUE(boxes().empty());
        EXPECT_NE(login->mainWindow(), nullptr);
    }
}

TEST_F(LoginTest, AnOperatorGetsTheStoredPermissionsAndAFailureShowsPlainly) {
    addOperator("clerk", "pw", ",30,");
    LoginWindow login;
    child<QLineEdit>(&login, "Text1")->setText(QStringLiteral("clerk"));
    child<QLineEdit>(&login, "Text2")->setText(QStringLiteral("pw"));
    onModal([](QWidget* w) { w->close(); });
    child<QPushButton>(&login, "Command1")->click();
    ASSERT_NE(login.mainWindow(), nullptr);
    EXPECT_TRUE(login.mainWindow()->controlEnabled(QStringLiteral("Toolbar1#4")));
    EXPECT_FALSE(login.mainWindow()->controlEnabled(QStringLiteral("Toolbar1#1")));
    boxes().clear();
    login.mainWindow()->nodeClick(QStringLiteral("会员信息"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("权限限制")});

    // A reminder table that cannot be read: the load's failure in a plain box.
    damageTable("tx");
    LoginWindow again;
    boxes().clear();
    child<QPushButton>(&again, "Command1")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Tavik"));
    EXPECT_EQ(boxes()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("数据库文件已损坏，请停止录入并联系管理员用备份还原"));
}

} // namespace
} // namespace tavik::test
