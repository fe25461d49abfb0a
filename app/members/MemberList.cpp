// The main window's member list: its refresh and its toolbar.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "members/MemberChanges.h"
#include "members/MemberWindows.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"

namespace tavik::ui {

namespace {

void refreshMembers(MainWindow&, ListFrame& frame) {
    members::fillMemberList(frame);
}

// The member goes with the charge lines and the card account of its card
// number, all or nothing (members/MemberChanges.h).
void deleteMember(MainWindow& main, ListFrame& frame) {
    const auto id = frame.list()->selectedId();
    if (!id) {
        // With nothing selected the click only refills the list, by way of refreshMembers().
        main.refresh(Refresh::ShowCustomerEnp);
        return;
    }
    if (!confirmDelete(&main))
        return;
    // The starting value does not count: it is read only once guarded() has returned true, after
    // removeMember() has assigned the real outcome.
    auto outcome = members::MemberRemovalOutcome::Removed;
    if (!guarded(&main, [&] { outcome = members::removeMember(*id); }))
        return;
    if (outcome == members::MemberRemovalOutcome::NoMember)
        infoBox(&main, QStringLiteral("没有找到该会员，未删除"));
    // Reached for NoMember as well as for Removed, so a row whose member is already gone also
    // leaves the list. A declined question or a failed call has returned above and keeps its row.
    frame.removeRow(toKey(*id));
}

void memberToolbar(MainWindow& main, ListFrame& frame, Button button) {
    const bool selected = frame.list()->selectedRow() >= 0;
    switch (button) {
    case Button::Add:
        main.openModal(QStringLiteral("frmCusEnpAdd1"));
        break;
    case Button::Search:
        if (selected) {
            MemberSearchWindow search(&main);
            search.exec();
        }
        break;
    case Button::View:
    case Button::Modify:
        // No member is passed along here: openMemberEdit() reads the selected ID from the list
        // itself.
        if (selected)
            main.openModal(QStringLiteral("frmCusEnpMod1"));
        break;
    case Button::Export: {
        ExportSpec spec;
        spec.title = QStringLiteral("会员信息表");
        spec.columnTitles = frame.list()->columnTitles();
        exportListToExcel(&main, *frame.list(), spec);
    } break;
    case Button::Delete:
        deleteMember(main, frame);
        break;
    default:
        break;
    }
}

void openMemberEdit(QWidget* parent) {
    ListFrame* frame = members::memberFrame();
    // The window is opened by name, so the selection is looked up again here; without a member
    // list or a selected row nothing opens.
    const auto id = frame ? frame->list()->selectedId() : std::nullopt;
    if (!id)
        return;
    MemberEditWindow window(parent, *id);
    window.exec();
}

void registerMemberList() {
    registerRefresher(Refresh::ShowCustomerEnp, refreshMembers);
    registerToolbarHandler(QStringLiteral("Toolbar2"), memberToolbar);
    registerDialog<MemberAddWindow>(QStringLiteral("frmCusEnpAdd1"));
    // The picker is a temporary owned by its unique_ptr: it lives while exec() runs and is
    // destroyed at the end of the statement.
    registerWindow(QStringLiteral("frmCuEnpSerach2"), [](QWidget* signUp) { signUpPicker(signUp)->exec(); });
    registerWindow(QStringLiteral("frmCusEnpMod1"), openMemberEdit);
}

} // namespace

TAVIK_REGISTER(registerMemberList);

} // namespace tavik::ui
