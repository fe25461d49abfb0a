// Member activities: the main window's list and its toolbar, and the add and
// modify windows.

#include "frontdesk/FrontDeskSequences.h"
#include "frontdesk/FrontDeskWindows.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/DocumentNumbers.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tavik::ui {

namespace {
// Keeps the member activities: the boxes for one activity, the window that adds or modifies it,
// and the main window's toolbar and list. ActivityBoxes builds, fills and checks the fields, and
// ActivityDialog collects them into ActivityDetails and hands them to the front-desk functions,
// which answer with an outcome and not just success. The toolbar handler works on the row selected
// in the list and opens the matching window. The registrations at the end tie the list's refresh,
// the toolbar and a window name to these functions.
const QStringList Statuses = {QStringLiteral("计划"), QStringLiteral("实施"), QStringLiteral("完成"),
                              QStringLiteral("取消")};
} // namespace

// Creates the fields for both uses of the window. With limits, for a new activity, the name takes
// 50 characters, the description 200 and the fee 7; without them 0 is passed for the first two and
// the fee gets no maximum. handlerEditable is set for modifying, where a stored handler has to be
// shown as text.
void ActivityBoxes::build(Dialog* owner, FormGrid& grid, bool limits, bool handlerEditable) {
    number = grid.add(QStringLiteral("活动编号"), makeEdit(owner, QStringLiteral("Text6")));
    name =
        grid.add(QStringLiteral("活动名称"), makeEdit(owner, QStringLiteral("Text2"), {}, limits ? 50 : 0));
    description = makeMemo(owner, QStringLiteral("Text5"), limits ? 200 : 0);
    description->setMinimumHeight(pixels(1200));
    auto* describe = new QHBoxLayout;
    describe->addWidget(new QLabel(QStringLiteral("详细描述"), owner));
    describe->addWidget(description, 1);
    grid.addWide(describe);
    start = grid.add(QStringLiteral("开始时间"), makeDatePicker(owner, QStringLiteral("DTPicker1")));
    end = grid.add(QStringLiteral("结束时间"), makeDatePicker(owner, QStringLiteral("DTPicker2")));
    handler = grid.add(QStringLiteral("经办人"),
                       makeCombo(owner, QStringLiteral("Combo3"), {}, {}, handlerEditable));
    fee =
        grid.add(QStringLiteral("收费金额"), makeAmount(owner, QStringLiteral("Text8"), QStringLiteral("0")));
    if (limits)
        fee->setMaxLength(7);
    status =
        grid.add(QStringLiteral("状态"), makeCombo(owner, QStringLiteral("Combo1"), Statuses, Statuses[0]));
    planned = grid.add(QStringLiteral("计划时间"), makeDatePicker(owner, QStringLiteral("DTPicker3")));
    remark = grid.add(QStringLiteral("备注"), makeEdit(owner, QStringLiteral("Text7")));
    // The remark stands alone in the last row of the two-column grid, so the cell beside it is
    // passed over before the full-width button row follows.
    grid.skip();
}

void ActivityBoxes::show(const HYHDRecord& activity) {
    name->setText(q(activity.MC));
    description->setPlainText(q(activity.XXMS));
    number->setText(q(activity.BH));
    remark->setText(q(activity.Descri));
    fee->setText(fenFigure(q(activity.Price))); // as it is stored again, to the fen
    setPicker(start, q(activity.DateOn));
    setPicker(end, q(activity.DateOff));
    setPicker(planned, q(activity.JHSJ));
    // setEditText() changes only a combo box that is editable. That is why the handler box is
    // built editable for a stored activity: its name shows before the staff list has been read,
    // and also when that person is not in the list.
    handler->setEditText(q(activity.Employee));
    status->setEditText(q(activity.Status));
}

// Checks the required texts first, then the fee. A fee of 0 is accepted, a negative one or a text
// that is no amount is refused. save() reads the amount without testing it again, so it relies on
// this having returned true.
bool ActivityBoxes::check(QWidget* window) {
    if (!allFilled(window, {{number, QStringLiteral("活动编号不能为空")},
                            {name, QStringLiteral("活动名称不能为空")},
                            {handler, QStringLiteral("经办人不能为空")}}))
        return false;
    const auto amount = amountOf(fee->text());
    if (!isNumeric(fee->text()) || !amount || *amount < Money()) {
        refuse(window, QStringLiteral("类型错误"), fee);
        return false;
    }
    return true;
}

// One window for two jobs, told apart by id: without one it adds, with one it modifies that
// activity. A new activity gets its number and the staff list at once; a stored one is loaded by
// its ID, and the staff list waits until the handler box is entered.
ActivityDialog::ActivityDialog(QWidget* parent, std::optional<Id> id)
    : Dialog(parent, id ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), id_(id) {
    setObjectName(id ? QStringLiteral("frmHYHDUpdate") : QStringLiteral("frmHYHDAdd"));
    holdEntries();
    FormGrid grid(this, 2);
    // The two flags are opposites: adding gives limits and a fixed handler list, modifying gives
    // no limits and an editable handler.
    boxes_.build(this, grid, !id, id.has_value());
    auto* row = okLeaveRow(
        this, [this] { save(); }, &ok_);
    if (!id) {
        // The activity report is printed from the list; this button stays off.
        auto* print = makeButton(this, QStringLiteral("Command3"), QStringLiteral("打印"), [] {});
        print->setEnabled(false);
        row->addWidget(print);
    }
    grid.addWide(row);
    setLayout(grid.layout());

    if (!id_) {
        guarded(this, [this] {
            fillStaff(boxes_.handler);
            boxes_.number->setText(documentNumber(numbers::Activity));
        });
        // The number is the window's; the clerk starts with the name.
        boxes_.name->setFocus();
        return;
    }
    // The staff list is read when the operator enters the box; what it shows stays.
    onEnter(boxes_.handler, [this] { guarded(this, [this] { fillStaff(boxes_.handler); }); });
    guarded(this, [this] {
        // An activity that no longer exists gives no result or no rows, and the boxes then keep
        // their starting values.
        if (auto found = newFacade()->ShowHYHDByID(*id_))
            for (const auto& activity : *found)
                boxes_.show(activity);
    });
}

// Stores the boxes as a new or changed activity. Nothing is sent until check() has passed. The
// outcome then decides what happens to the window: a taken number keeps it open for correction, a
// vanished activity closes it with a message, and a stored one goes on to the steps at the end.
void ActivityDialog::save() {
    if (!boxes_.check(this))
        return;
    const ActivityBoxes& b = boxes_;
    const frontdesk::ActivityDetails activity{.number = b.number->text(),
                                              .name = b.name->text(),
                                              .description = b.description->toPlainText(),
                                              .start = pickerText(b.start),
                                              .end = pickerText(b.end),
                                              .planned = pickerText(b.planned),
                                              .handler = b.handler->currentText(),
                                              .status = b.status->currentText(),
                                              .remark = b.remark->text(),
                                              .fee = *amountOf(b.fee->text())};
    // The value is replaced before it is used: if the call throws, guarded() gives false and the
    // function returns ahead of the switch.
    auto outcome = frontdesk::ActivitySave::Saved;
    if (!guarded(this, [&] {
            outcome = id_ ? frontdesk::modifyActivity(*id_, activity) : frontdesk::addActivity(activity);
            // The list is refreshed for each outcome, so an activity that turned out to be gone
            // also leaves the list.
            MainWindow::refreshIfOpen(Refresh::ShowHYHD);
        }))
        return;
    switch (outcome) {
    case frontdesk::ActivitySave::NumberTaken:
        return refuse(this, QStringLiteral("活动编号重复"), b.number);
    case frontdesk::ActivitySave::Gone:
        infoBox(this, QStringLiteral("该活动已不存在，没有修改"));
        return leave();
    case frontdesk::ActivitySave::Saved:
        break;
    }
    // Reached only for Saved; the other outcomes return inside the switch, so refused entries are
    // not marked as stored.
    entriesStored();
    if (id_)
        leave();
    else
        ok_->setEnabled(false);
}

namespace {
// Only a finished or cancelled activity without sign-ups goes.
void removeActivity(MainWindow& main, ListFrame& frame) {
    ReportList* list = frame.list();
    const auto id = list->selectedId();
    if (!id)
        return;
    // This is the status as the list last showed it, which may be out of date. It serves to refuse
    // early, before the operator is asked to confirm; the decision that counts is made with the
    // removal.
    const QString status = list->text(list->selectedRow(), ActivityColumn::Status);
    const QString notFinished = QStringLiteral("该活动尚未完成，无法删除。或者先将活动状态设置为取消。");
    if (status != QStringLiteral("取消") && status != QStringLiteral("完成")) {
        infoBox(&main, notFinished);
        return;
    }
    const QString hasSignUps = QStringLiteral("该活动已有会员报名，无法删除。请先删除报名会员。");
    if (frontdesk::hasSignUps(*id)) {
        infoBox(&main, hasSignUps);
        return;
    }
    if (!confirmDelete(&main))
        return;
    // Both checked again with the removal, on the stored activity: another
    // desk may have set it back to planned, or signed a member up, since the
    // list was filled or while the question was open.
    const auto outcome = frontdesk::removeActivity(*id);
    // Only the two refusals get a message. Any other outcome passes on to the refresh without a
    // box.
    if (outcome == frontdesk::ActivityRemoval::NotFinished)
        infoBox(&main, notFinished);
    else if (outcome == frontdesk::ActivityRemoval::HasSignUps)
        infoBox(&main, hasSignUps);
    // Refreshed after a refusal too, so that the list shows the status another desk has stored in
    // the meantime.
    main.refresh(Refresh::ShowHYHD);
}

// Runs the toolbar's buttons for the activity list. The selection is read once, before any window
// opens, and SignUp and Modify do nothing when no row is selected. Both refresh the list after
// their window closes, whether or not something was changed; Add needs no refresh here because
// ActivityDialog::save() does it.
void activityToolbar(MainWindow& main, ListFrame& frame, Button button) {
    const auto id = frame.list()->selectedId();
    switch (button) {
    case Button::Add: {
        ActivityDialog add(&main, std::nullopt);
        add.exec();
        break;
    }
    case Button::SignUp:
        if (id) {
            ActivityView view(&main, *id);
            view.exec();
            main.refresh(Refresh::ShowHYHD);
        }
        break;
    case Button::Modify:
        if (id) {
            ActivityDialog modify(&main, *id);
            modify.exec();
            main.refresh(Refresh::ShowHYHD);
        }
        break;
    case Button::Export: {
        ExportSpec spec;
        spec.title = QStringLiteral("会员活动表");
        // The titles follow the order of the fields read by the ShowHYHD refresher. A column added
        // or moved there has to be changed here as well.
        spec.columnTitles = {QStringLiteral("活动编号"), QStringLiteral("活动名称"),
                             QStringLiteral("详细描述"), QStringLiteral("计划时间"),
                             QStringLiteral("开始时间"), QStringLiteral("结束时间"),
                             QStringLiteral("参加费用"), QStringLiteral("状态"),
                             QStringLiteral("经办人"),   QStringLiteral("备注")};
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    case Button::Print:
        showActivityReport(&main);
        break;
    case Button::Delete:
        removeActivity(main, frame);
        break;
    default:
        break;
    }
}

void registerActivities() {
    registerRefresher(Refresh::ShowHYHD, [](MainWindow&, ListFrame& frame) {
        // The field order fixes the list's columns. removeActivity() reads the status through
        // ActivityColumn::Status, so moving Status here without changing that constant would make
        // it test another column's text.
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowHYHDRows({&HYHD::BH, &HYHD::MC, &HYHD::XXMS, &HYHD::JHSJ, &HYHD::DateOn,
                                              &HYHD::DateOff, &HYHD::Price, &HYHD::Status, &HYHD::Employee,
                                              &HYHD::Descri},
                                             row);
        });
    });
    registerToolbarHandler(QStringLiteral("Toolbar6"), activityToolbar);
    registerWindow(QStringLiteral("frmHYHDShow"), [](QWidget* parent) {
        MainWindow* main = MainWindow::instance();
        // Opened by name, the window takes its activity from the main window's list. With no main
        // window or no selected row the result is empty and nothing opens.
        if (auto id = main ? main->list(QStringLiteral("lstHYHD"))->selectedId() : std::nullopt) {
            ActivityView view(parent, *id);
            view.exec();
        }
    });
}
} // namespace
TAVIK_REGISTER(registerActivities);

} // namespace tavik::ui
