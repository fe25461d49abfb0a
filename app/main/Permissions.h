#pragma once

// The system's vocabulary of rights: permission ids 0 to 165, the text that
// stores a set of them, and what each guards in the main window.

#include <QString>

#include <set>
#include <vector>

namespace tavik::ui {

inline constexpr int PermissionCount = 166;       // ids 0 .. 165
inline constexpr int EditorPermissionCount = 120; // ids 0 .. 119 have a box in the editor

struct PermissionRow {
    int id;
    const char* group;                 // the editor's group (or tab) of its box; empty for ids without a box
    const char* box;                   // the caption of its box
    std::vector<const char*> controls; // main-window controls disabled when it is not granted
};

// One row per id, in id order.
const std::vector<PermissionRow>& permissionTable();

// The permission string: ",id," for each id, ascending ("" for none).
QString powersString(const std::set<int>& ids);
// Whether the string grants the id (",id," occurs in it).
bool grants(const QString& powers, int id);

// The editor's layout: its tabs, each with its groups (an empty group caption
// puts the boxes directly on the tab) and their box ids.
struct EditorGroup {
    const char* caption;
    std::vector<int> ids;
};
struct EditorTab {
    const char* caption;
    std::vector<EditorGroup> groups;
};
const std::vector<EditorTab>& editorTabs();

} // namespace tavik::ui
