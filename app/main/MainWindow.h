#pragma once

#include "main/ListFrame.h"
#include "main/Navigation.h"

#include <QHash>
#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavik::ui {

// The program's main window from login to the end of the run: the navigation
// tree at the left, the list frames and the icon pane at the right, the menus,
// the main toolbar and the seven-panel status bar.
class MainWindow : public QMainWindow {
public:
    // Whether the operator holds a permission id.
    using Granted = std::function<bool(int id)>;

    // The load: applies the permissions, builds the tree and the icon pane and
    // writes the operator into its status panel.
    MainWindow(const QString& operatorName, const Granted& granted, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The open main window, for the windows of the areas (none before login).
    static MainWindow* instance();

    // --- what the areas use
    ListFrame* frame(const QString& frameName) const;
    ListFrame* frameOfList(const QString& listName) const;
    ReportList* list(const QString& listName) const;
    // Runs the refresher of a list (Refresh::ShowCustomerEnp).
    void refresh(Refresh list);
    // The same on the open main window; nothing when none is open (a window
    // opened on its own, as tests do).
    static void refreshIfOpen(Refresh list);
    // The frame holding a list on the open main window; nullptr when none is open.
    static ListFrame* openFrameOfList(const QString& listName);
    QString statusText(StatusPanel panel) const;
    void setStatusText(StatusPanel panel, const QString& text);
    // Opens a window of the program modally; failures show in one "提示" box.
    void openModal(const QString& window);

    // --- the frame
    // Hides every list frame but the member frame.
    void hideLists();
    // Shows one list frame (hiding the member frame) in the list area.
    void arrangeListFrame(const QString& frameName);
    // A menu item ("mnuYWGN(1)") or toolbar button ("Toolbar2#2") by name.
    QAction* control(const QString& name) const;
    // Whether a control may be chosen: enabled by the design and not denied
    // (a hidden control keeps its state although it cannot be seen).
    bool controlEnabled(const QString& name) const;
    // Disables the controls an id guards.
    void denyPermission(int id);
    // What a click on a tree node with this text does.
    void nodeClick(const QString& text);
    QTreeWidget* tree() const { return tree_; }
    QListWidget* iconPane() const { return icons_; }
    bool iconPaneShown() const;
    // Runs a menu item's or main-toolbar button's command, as a click does.
    void runControl(const QString& name);

    // Called when the window is closed (the program ends then).
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildTree();
    void fitNavigationPane();
    void buildStatusBar();
    void run(const std::vector<Step>& steps);
    bool passes(const char* gate);
    void fillIcons(const std::vector<std::tuple<const char*, const char*, int>>& items);
    // Whether the icon pane is to show when no list frame is shown.
    void showIcons(bool shown);
    // Shows the list frames' host while a frame is shown, else the icon pane
    // if it is to show: never both.
    void updateCover();

    QHash<QString, QAction*> controls_;
    QHash<QString, ListFrame*> frames_;
    std::vector<ListFrame*> frameOrder_;
    QTabWidget* tabStrip_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QListWidget* icons_ = nullptr;
    bool iconsWanted_ = true;
    QWidget* framesHost_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    std::array<QLabel*, StatusPanelCount> panels_{};
};

} // namespace tavik::ui
