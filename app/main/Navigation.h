#pragma once

// The main window's roads into the business areas, as data: the tree's nodes
// and what a click on each text does, the menus, the main toolbar and the
// list frames.

#include "ui/Buttons.h"
#include "ui/ReportList.h"

#include <cstddef>
#include <set>
#include <vector>

namespace tavik::ui {

// The refreshers of the main window's lists, named after the methods that
// fill them ("ShowCustomerEnp"). The navigation, the frames, the areas'
// registrations and every window that asks for a list to be refreshed name
// them here, so a misspelt one does not compile.
enum class Refresh {
    None, // a frame that no refresher fills
    ShowCustomerEnp,
    JFShow1,
    JFShow,
    YSShow,
    YFShow,
    ShowHYHD,
    ShowCustomerTs,
    ShowFW,
    SPShow,
    CWShow,
    EmployeeSerach,
    WXGSerach,
    ShowCQ,
    ShowPK,
    XLXMShow,
    RShopShow,
    DealerShow,
    ShowCK,
    ShowCGDD,
    ShowCGTH,
    ShowLSDD,
    ShowLSTHD,
    RKDShow,
    CKDShow,
    DQKCShow,
    ZKDShow,
    ShowTZ,
};
// The method name of a refresher, as the registry lists it ("" for None).
QString refresherName(Refresh refresher);

// One step of a navigation command.
enum class Do {
    LstView,      // hide every list frame but the member frame
    HideCustomer, // hide the member frame
    ShowIcons,    // make the icon pane visible
    HideIcons,    // make it invisible
    RootIcons,    // fill it with the root's icons
    EmptyIcons,   // empty it
    SystemIcons,  // fill it with the system-management icons
    Arrange,      // show and size list frame `arg`
    Refresh,      // run the list refresher `refresher`
    Open,         // open window `arg` modally
    Status,       // write `arg` into the status bar's Place panel
};

// The panels of the main window's status bar, left to right.
enum class StatusPanel {
    Day,       // today's date
    Time,      // the clock
    Place,     // where the navigation went last
    Operator,  // "操作者:" and the login name
    WideCount, // a list's count, in the panel that takes the bar's spare room
    Count,     // a list's count
    Spare,     // nothing writes it
};
constexpr std::size_t StatusPanelCount = static_cast<std::size_t>(StatusPanel::Spare) + 1;

struct Step {
    Do what;
    const char* arg = "";
    Refresh refresher = Refresh::None;
};

// A command: what it does, after its gate (a control whose enabled state
// decides whether it may run; empty: none).
struct Command {
    const char* name; // the node text, or the control that runs it
    const char* gate;
    std::vector<Step> steps;
};

struct TreeNode {
    const char* parentKey; // empty for the root
    const char* key;       // empty: no key of its own
    const char* text;
    int image;
};

const std::vector<TreeNode>& treeNodes();
// What a click on a node does, by the node's text.
const std::vector<Command>& treeCommands();

struct MenuItem {
    const char* control;  // its name, for gating and commands ("mnuYWGN(1)")
    const char* caption;  // "-" for a separator
    const char* shortcut; // a key sequence, or empty
};
struct Menu {
    const char* control;
    const char* caption;
    std::vector<MenuItem> items; // none: the top menu runs its own command
};
const std::vector<Menu>& menus();
// Menu items that exist for the gating but are never shown.
const std::vector<MenuItem>& hiddenMenuItems();
// The commands of menu items and main-toolbar buttons ("Toolbar1#12"), by control.
const std::vector<Command>& menuCommands();

// The main toolbar: caption by position (from 1); "-" a separator; a
// position in hiddenToolbar1 is never shown.
const std::vector<const char*>& toolbar1Captions();
const std::set<int>& hiddenToolbar1();

// What a click on a list's column title does.
enum class ColumnClick {
    Ignored, // the rows stay in the order the refresher added them
    Sorts,   // the list is sorted by that column
};
// Whether a frame is ever shown.
enum class Presence {
    Shown,
    GatingOnly, // laid out only so that the gating finds its toolbar's buttons; never shown
};

// A list frame of the main window. A row of frameSpecs() names the fields it
// sets (designated initialisers, in this order); the others keep the defaults.
struct FrameSpec {
    const char* frame = "";
    const char* caption = "";
    const char* toolbar = ""; // empty: no toolbar
    Buttons buttons = {};     // in their order (the actions are named "Toolbar2#3" by place)
    std::set<Button> hiddenButtons = {};
    std::set<Button> disabledButtons = {};
    const char* list = "";
    QList<ListColumn> columns = {};
    ColumnClick columnClick = ColumnClick::Ignored;
    const char* doubleClickWindow = "";          // empty: a double-click does nothing
    Refresh refresher = Refresh::None;           // what fills it
    StatusPanel countPanel = StatusPanel::Count; // the status panel of its count (WideCount or Count)
    Presence presence = Presence::Shown;
};
const std::vector<FrameSpec>& frameSpecs();

// The columns of the lists above whose cells are read, named in the order of
// their titles in frameSpecs().
enum class PointsColumn { Card, Category, Name, Spent, Reward, Used, Remaining, Outlet }; // lstJFGL
enum class ActivityColumn {
    Number,
    Name,
    Description,
    PlannedAt,
    StartsAt,
    EndsAt,
    Fee,
    Status,
    Handler,
    Remark
};
enum class ClassGroupColumn { Name }; // lstPK: the schedule groups
// lstEmployee and lstWXG: the staff list shows 档案号 where the coach list
// shows 身份证号, and both export it as 身份证号.
enum class EmployeeColumn { Name, Sex, Age, Place, IdentityNumber };
enum class AttendanceColumn { Branch }; // lstCQ

// A window that a window opens by name, reaching into another area (the area
// that builds the window registers it under this name).
struct NamedWindow {
    const char* name;
    const char* openedFrom; // for the reader: who opens it
};
const std::vector<NamedWindow>& windowsOpenedByName();

} // namespace tavik::ui
