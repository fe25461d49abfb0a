/*
 * Builds the main window and turns clicks into steps. Menus, Toolbar1 and the frames' toolbars
 * enter their actions by name into controls_ while they are built, and only then are the
 * permissions applied to them. A menu or toolbar click arrives in runControl(), a click in the
 * tree in nodeClick(); both look up a command, test its gate and hand its steps to run(), which
 * shows frames, refreshes lists or opens windows. Changes to the visible frames end in
 * updateCover(), which chooses between the frames and the icon pane.
 */
#include "main/MainWindow.h"

#include "core/Clock.h"
#include "main/Permissions.h"
#include "main/Registry.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <map>

namespace tavik::ui {

namespace {
// Null until a window is completely built and again after it is destroyed; instance() hands it
// out, so its callers must expect null.
MainWindow* openMainWindow = nullptr;

// Properties of a control: disabled by the gating, or by the window's design.
const char* const Denied = "tavikDenied";
// These marks are kept apart from the action's enabled state because controlEnabled() decides by
// them alone.
const char* const DesignDisabled = "tavikDesignDisabled";

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The pictures of the tree and the icon pane, by their image number. A style
// loads a picture's files each time it is asked: one fill asks once for each.
class Pictures {
public:
    // The reference stays valid while this object lives: adding to a std::map does not move the
    // icons already in it.
    const QIcon& operator()(int image);

private:
    std::map<int, QIcon> loaded_;
};

// Every picture of the set draws something: the style's plain sheet
// (SP_FileIcon) is a blank page in some styles, and a node with it looks as
// if its picture were missing.
QIcon picture(int image) {
    static const QStyle::StandardPixmap set[] = {
        QStyle::SP_DirIcon,
        QStyle::SP_FileDialogContentsView,
        QStyle::SP_DriveHDIcon,
        QStyle::SP_FileDialogDetailedView,
        QStyle::SP_ComputerIcon,
        QStyle::SP_DesktopIcon,
        QStyle::SP_FileDialogInfoView,
        QStyle::SP_DirHomeIcon,
        QStyle::SP_MessageBoxInformation,
    };
    // The remainder keeps any image number inside the set of nine: 5 gives the desktop icon, 10
    // gives index 1 and 48 gives index 3. Adding or removing an entry therefore changes the
    // picture of most numbers.
    return QApplication::style()->standardIcon(set[static_cast<std::size_t>(image) % std::size(set)]);
}

const QIcon& Pictures::operator()(int image) {
    auto found = loaded_.find(image);
    if (found == loaded_.end())
        found = loaded_.emplace(image, picture(image)).first;
    return found->second;
}
} // namespace

// The order matters: the controls must exist before permissions are denied, the frames before they
// are hidden, and the tree before the pane is fitted to it.
MainWindow::MainWindow(const QString& operatorName, const Granted& granted, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Corvane2010-网络版"));
    // The size the window was designed at is the least it takes.
    const QSize least(pixels(14970), pixels(10620));
    resize(least);

    buildMenus();
    // The minimum size can be set only after the menus are built, since the menu bar's size hint
    // depends on them.
    buildToolbar();
    // Never so narrow that the menu bar folds a menu away.
    setMinimumSize(least.expandedTo(QSize(menuBar()->sizeHint().width(), 0)));
    // A menu bar wider than the design widens the window as well: with a designed width of 1000
    // and a bar that asks for 1100, both the minimum and the window become 1100 wide.
    resize(size().expandedTo(minimumSize()));

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    tabStrip_ = new QTabWidget(central);
    tabStrip_->setObjectName(QStringLiteral("TabStrip1"));
    tree_ = new QTreeWidget(tabStrip_);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    // The names are never cut: the column is as wide as the nodes shown, and
    // the pane scrolls to one wider than itself.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->setTextElideMode(Qt::ElideNone);
    tabStrip_->addTab(tree_, QStringLiteral("Corvane"));
    layout->addWidget(tabStrip_);

    // The list area: the icon pane, or the list frames in its place whenever
    // one of them is shown. The two share the area and are never shown
    // together: a frame's caption and toolbar leave their background
    // undrawn, so a pane shown beneath would show through them.
    auto* area = new QWidget(central);
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    icons_ = new QListWidget(area);
    icons_->setObjectName(QStringLiteral("lstIcon"));
    icons_->setViewMode(QListView::IconMode);
    icons_->setIconSize(QSize(32, 32));
    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);
    stack->addWidget(icons_, 0, 0);
    framesHost_ = new QWidget(area);
    auto* framesLayout = new QVBoxLayout(framesHost_);
    framesLayout->setContentsMargins(0, 0, 0, 0);
    // Each frame keeps a reference to its spec, so frameSpecs() has to hand out specs that outlive
    // the window.
    for (const FrameSpec& spec : frameSpecs()) {
        auto* frame = new ListFrame(*this, spec, framesHost_);
        // The hash serves lookups by frame name; frameOrder_ keeps the order of the specs for the
        // searches that take the first match.
        frames_.insert(frame->objectName(), frame);
        frameOrder_.push_back(frame);
        framesLayout->addWidget(frame);
        for (int p = 1; p <= frame->buttonCount(); ++p) {
            QAction* button = frame->button(p);
            // Button positions count from 1 and the spec's list from 0, hence the p - 1. The mark
            // lets controlEnabled() tell a button disabled by design without asking the spec.
            button->setProperty(DesignDisabled, spec.disabledButtons.count(spec.buttons[p - 1]) > 0);
            controls_.insert(button->objectName(), button);
        }
    }
    stack->addWidget(framesHost_, 0, 0);
    layout->addWidget(area, 1);
    setCentralWidget(central);
    buildStatusBar();

    // The load.
    for (int id = 0; id < PermissionCount; ++id)
        if (!granted(id))
            denyPermission(id);
    // Hidden here by name because hideLists() leaves this frame alone. The result is used without
    // a test, so the specs must contain a frame called "fraCustomer".
    frame(QStringLiteral("fraCustomer"))->hide();
    hideLists();
    buildTree();
    fitNavigationPane();
    // The pane starts with a single icon; the RootIcons, EmptyIcons and SystemIcons steps replace
    // it later.
    fillIcons({{"myX", "Corvane", 5}});
    showIcons(true);
    setStatusText(StatusPanel::Operator, QStringLiteral("操作者") + QStringLiteral(":") + operatorName);
    // Set last, so that instance() does not hand out a window that is still being built.
    openMainWindow = this;
}

MainWindow::~MainWindow() {
    // Clears the pointer only if it still means this window; one built later keeps its place.
    if (openMainWindow == this)
        openMainWindow = nullptr;
}

MainWindow* MainWindow::instance() {
    return openMainWindow;
}

void MainWindow::buildMenus() {
    for (const Menu& menu : menus()) {
        if (menu.items.empty()) {
            // A top menu without items runs its own command.
            QAction* action = menuBar()->addAction(u(menu.caption));
            const QString name = u(menu.control);
            action->setObjectName(name);
            controls_.insert(name, action);
            // The name is captured by value because the connection outlives the loop. The action
            // carries no command of its own: runControl() finds it by this name.
            connect(action, &QAction::triggered, this, [this, name] { runControl(name); });
            continue;
        }
        QMenu* top = menuBar()->addMenu(u(menu.caption));
        top->setObjectName(u(menu.control));
        for (const MenuItem& item : menu.items) {
            const QString name = u(item.control);
            if (QString::fromUtf8(item.caption) == QLatin1String("-")) {
                // A separator gets an object name but no entry in controls_, so neither the
                // permissions nor runControl() can reach it.
                top->addSeparator()->setObjectName(name);
                continue;
            }
            QAction* action = top->addAction(u(item.caption));
            action->setObjectName(name);
            if (*item.shortcut)
                action->setShortcut(QKeySequence(u(item.shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
            controls_.insert(name, action);
            connect(action, &QAction::triggered, this, [this, name] { runControl(name); });
        }
    }
    // Items that exist for the gating only; nothing shows them.
    for (const MenuItem& item : hiddenMenuItems()) {
        auto* action = new QAction(u(item.caption), this);
        action->setObjectName(u(item.control));
        action->setVisible(false);
        // A command's gate may name such an item: passes() looks the name up in controls_, and a
        // name missing there counts as not enabled.
        controls_.insert(action->objectName(), action);
    }
}

void MainWindow::buildToolbar() {
    toolbar1_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1_->setMovable(false);
    toolbar1_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto& captions = toolbar1Captions();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // Separators are counted too: with the captions "A", "-", "B" the last one is
        // "Toolbar1#3". The numbers in hiddenToolbar1() follow the same count.
        const int position = static_cast<int>(i) + 1;
        const QString name = QStringLiteral("Toolbar1#") + QString::number(position);
        QAction* action = QString::fromUtf8(captions[i]) == QLatin1String("-")
                              ? toolbar1_->addSeparator()
                              : toolbar1_->addAction(u(captions[i]));
        action->setObjectName(name);
        action->setVisible(!hiddenToolbar1().count(position));
        if (!action->isSeparator()) {
            // Filed and connected like the menu items, so a toolbar button passes the same
            // permission test and finds its command in the same table.
            controls_.insert(name, action);
            connect(action, &QAction::triggered, this, [this, name] { runControl(name); });
        }
    }
}

// A parent must come before its children in treeNodes(), because a node is found by key only after
// it has been added.
void MainWindow::buildTree() {
    QHash<QString, QTreeWidgetItem*> byKey;
    QTreeWidgetItem* root = nullptr;
    Pictures pictures;
    for (const TreeNode& node : treeNodes()) {
        QTreeWidgetItem* item = nullptr;
        if (!*node.parentKey) {
            item = new QTreeWidgetItem(tree_);
            root = item;
        } else {
            // A parent key not met so far puts the node under the root instead of dropping it.
            item = new QTreeWidgetItem(byKey.value(u(node.parentKey), root));
        }
        item->setText(0, u(node.text));
        item->setIcon(0, pictures(node.image));
        item->setData(0, Qt::UserRole, u(node.key));
        // A node without a key is shown and can be clicked, but it cannot be the parent of
        // another.
        if (*node.key)
            byKey.insert(u(node.key), item);
    }
    // The fitness group starts open (and the root with it); the others closed.
    if (root)
        root->setExpanded(true);
    if (QTreeWidgetItem* fitness = byKey.value(QStringLiteral("dCJ")))
        fitness->setExpanded(true);
    // The command is found by the node's text and not by its key, so renaming a node means
    // renaming its tree command too, and two nodes with the same text run the same command.
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { nodeClick(item->text(0)); });
}

void MainWindow::fitNavigationPane() {
    // As wide as designed, or as its widest node needs when opened; the list
    // frames take the rest of the window.
    int widest = 0;
    // The iterator also visits nodes inside closed groups, so opening a group later does not need
    // a wider pane.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        // Counts the levels from the node up to the top, the node itself included. A node on the
        // third level that needs 100 pixels, with an indentation of 20, asks for 3 * 20 + 100 =
        // 160.
        int depth = 1;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            ++depth;
        // What the node needs as the tree draws it: its icon, its name and their margins.
        const int node = tree_->sizeHintForIndex(tree_->indexFromItem(*it)).width();
        widest = std::max(widest, depth * tree_->indentation() + node);
    }
    const int frames = 2 * tree_->frameWidth() + 4 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int spacing = 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    // Room for the vertical scroll bar is reserved whether or not it is showing, so that it takes
    // no width from the names when it appears.
    const int scrollBar = tree_->verticalScrollBar()->sizeHint().width();
    tabStrip_->setFixedWidth(std::max(pixels(2655), widest + frames + spacing + scrollBar));
}

void MainWindow::buildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(bar);
    // A panel's place is the value of its StatusPanel, which is how setStatusText() and
    // statusText() index the array.
    for (std::size_t place = 0; place < panels_.size(); ++place) {
        auto* label = new QLabel(bar);
        // Named by place from 1, as the bar's panels always were.
        label->setObjectName(QStringLiteral("StatusPanel") + QString::number(place + 1));
        label->setMinimumWidth(pixels(1400));
        // Only the wide count panel has a stretch factor and takes up spare width.
        const bool wide = place == static_cast<std::size_t>(StatusPanel::WideCount);
        bar->addPermanentWidget(label, wide ? 1 : 0);
        panels_[place] = label;
    }
    auto tick = [this] {
        const DateTime now = Clock::now();
        setStatusText(StatusPanel::Day, dayText(now));
        // Minutes and seconds are padded to two digits but the hour is not, as in 9:05:07.
        setStatusText(StatusPanel::Time, QString::asprintf("%d:%02d:%02d", now.hour, now.minute, now.second));
    };
    // Run once at once, since the timer first fires after a second and the day and time would be
    // blank until then.
    tick();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, tick);
    timer->start(1000);
}

// An unknown name gives null.
ListFrame* MainWindow::frame(const QString& frameName) const {
    return frames_.value(frameName);
}

ListFrame* MainWindow::frameOfList(const QString& listName) const {
    for (ListFrame* f : frameOrder_)
        if (f->list()->objectName() == listName)
            return f;
    return nullptr;
}

ReportList* MainWindow::list(const QString& listName) const {
    ListFrame* f = frameOfList(listName);
    return f ? f->list() : nullptr;
}

// Refreshes the first frame whose spec names this list and stops there. Without a registered
// refresher nothing happens.
void MainWindow::refresh(Refresh list) {
    if (list == Refresh::None)
        return;
    for (ListFrame* f : frameOrder_) {
        if (f->spec().refresher != list)
            continue;
        const Refresher* refresher = findRefresher(list);
        if (!refresher)
            return;
        guarded([&] { (*refresher)(*this, *f); },
                [&](const std::exception& error) {
                    // A fill cut short still ends, so the list shows what it got.
                    if (f->list()->isFilling())
                        f->list()->endFill();
                    // The fill is ended before the box appears, so the list is not left in the
                    // middle of a fill while the box waits for an answer.
                    failureBox(this, error);
                });
        return;
    }
}

// Lets code without a window at hand ask for a refresh; with no main window open it does nothing.
void MainWindow::refreshIfOpen(Refresh list) {
    if (MainWindow* main = instance())
        main->refresh(list);
}

ListFrame* MainWindow::openFrameOfList(const QString& listName) {
    MainWindow* main = instance();
    return main ? main->frameOfList(listName) : nullptr;
}

QString MainWindow::statusText(StatusPanel panel) const {
    return panels_.at(static_cast<std::size_t>(panel))->text();
}

void MainWindow::setStatusText(StatusPanel panel, const QString& text) {
    panels_.at(static_cast<std::size_t>(panel))->setText(text);
}

// An exception while the window is opened or running ends in guarded() and does not travel on into
// the click that opened it.
void MainWindow::openModal(const QString& window) {
    guarded(this, [&] { openWindow(window, this); });
}

// The customer frame is left as it is; it has its own HideCustomer step.
void MainWindow::hideLists() {
    for (ListFrame* f : frameOrder_)
        if (f->objectName() != QLatin1String("fraCustomer"))
            f->hide();
    updateCover();
}

// Shows the frame beside those already visible and hides only the customer frame, unless that is
// the one asked for. To see a frame alone, the others must be hidden first with hideLists().
void MainWindow::arrangeListFrame(const QString& frameName) {
    ListFrame* f = frame(frameName);
    if (!f)
        return;
    if (frameName != QLatin1String("fraCustomer"))
        frame(QStringLiteral("fraCustomer"))->hide();
    f->show();
    updateCover();
}

void MainWindow::showIcons(bool shown) {
    // The wish is remembered even while a frame covers the pane, so the icons come back as soon as
    // the last frame is hidden.
    iconsWanted_ = shown;
    updateCover();
}

void MainWindow::updateCover() {
    bool anyShown = false;
    // isHidden() tells whether the frame itself was hidden. isVisible() would be false for every
    // frame while their host or the window is not shown, and the host could then never be brought
    // back.
    for (ListFrame* f : frameOrder_)
        anyShown = anyShown || !f->isHidden();
    framesHost_->setVisible(anyShown);
    icons_->setVisible(iconsWanted_ && !anyShown);
}

QAction* MainWindow::control(const QString& name) const {
    return controls_.value(name);
}

void MainWindow::denyPermission(int id) {
    // The ID is an index into the permission table, so one outside the range is ignored before the
    // table is touched.
    if (id < 0 || id >= PermissionCount)
        return;
    for (const char* name : permissionTable()[static_cast<std::size_t>(id)].controls)
        if (QAction* action = control(u(name))) {
            // One permission can cover several controls. The mark is what the later tests read;
            // disabling the action only shows it to the operator. Names without an action are
            // skipped.
            action->setProperty(Denied, true);
            action->setEnabled(false);
        }
}

// Goes by the two marks and not by isEnabled(), so nothing else that enables or disables an action
// has a say in the permissions. An unknown name counts as disabled.
bool MainWindow::controlEnabled(const QString& name) const {
    const QAction* action = control(name);
    return action && !action->property(Denied).toBool() && !action->property(DesignDisabled).toBool();
}

// An empty gate lets everyone through. A refusal shows its message here, so callers just leave out
// the steps.
bool MainWindow::passes(const char* gate) {
    if (!*gate)
        return true;
    if (controlEnabled(u(gate)))
        return true;
    permissionDenied(this);
    return false;
}

// The first command with the node's text is the one that counts; a node without a command, such as
// a mere group, does nothing.
void MainWindow::nodeClick(const QString& text) {
    for (const Command& command : treeCommands()) {
        if (text != u(command.name))
            continue;
        if (passes(command.gate))
            run(command.steps);
        return;
    }
}

void MainWindow::runControl(const QString& name) {
    // The control itself is tested silently here, and the command's gate, which may name another
    // control, is tested below with a message.
    if (!controlEnabled(name))
        return; // a disabled item cannot be chosen
    for (const Command& command : menuCommands()) {
        if (name != u(command.name))
            continue;
        if (passes(command.gate))
            run(command.steps);
        return;
    }
}

// Like updateCover(), asks for the pane's own state, so the answer also holds before the window is
// shown.
bool MainWindow::iconPaneShown() const {
    return !icons_->isHidden();
}

// Replaces the whole content and leaves the pane's visibility alone; an empty list just clears it.
void MainWindow::fillIcons(const std::vector<std::tuple<const char*, const char*, int>>& items) {
    icons_->clear();
    Pictures pictures;
    for (const auto& [key, text, image] : items) {
        auto* item = new QListWidgetItem(pictures(image), u(text), icons_);
        item->setData(Qt::UserRole, u(key));
    }
}

// The steps run strictly in their order, and it matters: LstView after Arrange would hide the
// frame just shown.
void MainWindow::run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.what) {
        case Do::LstView:
            hideLists();
            break;
        case Do::HideCustomer:
            frame(QStringLiteral("fraCustomer"))->hide();
            // Needed because hiding the last visible frame must bring the icon pane back, if it is
            // wanted.
            updateCover();
            break;
        case Do::ShowIcons:
            showIcons(true);
            break;
        case Do::HideIcons:
            showIcons(false);
            break;
        case Do::RootIcons:
            fillIcons({{"myJC", "基础信息", 10},
                       {"myYW", "业务信息", 11},
                       {"myTJ", "帐款管理", 40},
                       {"myMan", "车辆管理", 44},
                       {"myTX", "系统提醒", 46},
                       {"mySZ", "系统设置", 45},
                       {"myGL", "系统管理", 47}});
            break;
        case Do::EmptyIcons:
            fillIcons({});
            break;
        case Do::SystemIcons:
            // Unlike RootIcons, this step also hides the lists; the icons then show only if the
            // pane is wanted.
            hideLists();
            fillIcons({{"myMA", "修改密码", 48}, {"myQX", "权限设置", 49}});
            break;
        case Do::Arrange:
            arrangeListFrame(u(step.arg));
            break;
        case Do::Refresh:
            refresh(step.refresher);
            break;
        case Do::Open:
            openModal(u(step.arg));
            break;
        case Do::Status:
            setStatusText(StatusPanel::Place, u(step.arg));
            break;
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // The callback is optional and runs after the event has been accepted, so it cannot keep the
    // window open by returning.
    if (onClosed)
        onClosed();
}

} // namespace tavik::ui
