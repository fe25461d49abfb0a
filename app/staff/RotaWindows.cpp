// Positions, shifts, the rota, and leave and shift swaps.

#include "main/Registry.h"
#include "staff/StaffSequences.h"
#include "staff/StaffWindows.h"
#include "ui/DocumentNumbers.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

using staff::titles;

namespace {

// Shared by the shift, rota and leave dialogs for a change that found no record.
const QString RecordGone = QStringLiteral("没有找到该记录，未修改");

// The list windows' row of buttons: 增加 (Command3), 修改 (Command1), 删除
// (Command4) and 离开 (Command2), which Enter presses.
QHBoxLayout* listButtons(Dialog* window, std::function<void()> add, std::function<void()> edit,
                         std::function<void()> remove) {
    // An empty edit function leaves 修改 out of the row. PositionsWindow passes {} and gets three
    // buttons; the other windows get four. The functions are moved into the buttons, so edit has
    // to be tested before it is moved.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(makeButton(window, QStringLiteral("Command3"), QStringLiteral("增加"), std::move(add)));
    if (edit)
        row->addWidget(
            makeButton(window, QStringLiteral("Command1"), QStringLiteral("修改"), std::move(edit)));
    row->addWidget(makeButton(window, QStringLiteral("Command4"), QStringLiteral("删除"), std::move(remove)));
    auto* leave = leaveButton(window);
    Dialog::makeDefault(leave);
    row->addWidget(leave);
    return row;
}

} // namespace

// ---- positions

PositionsWindow::PositionsWindow(QWidget* parent) : Dialog(parent, QStringLiteral("岗位"), NoCloseBox) {
    setObjectName(QStringLiteral("frmGW"));
    auto* layout = new QVBoxLayout(this);
    names_ = makeCombo(this, QStringLiteral("Combo1"));
    // A name typed that no position has is a new one: leaving asks first.
    holdEntries([this] { return newEntryTyped(names_); });
    layout->addWidget(names_);
    layout->addLayout(listButtons(
        this, [this] { add(); }, {}, [this] { remove(); }));
    fillPositions();
}

void PositionsWindow::fillPositions() {
    guarded(this, [this] {
        // Qt selects the first item when items are added to an empty combo. Blanking the text
        // afterwards takes that choice back, so that 删除 pressed right after a fill meets the empty
        // test in remove() and does not act on a position nobody picked.
        names_->clear();
        names_->addItems(staff::positionNames());
        names_->setEditText({});
    });
}

// The new name comes from the input box, not from the combo, whose text is thrown away by the
// refill. An empty answer ends the call without a message.
void PositionsWindow::add() {
    const QString name = inputBox(this, QStringLiteral("请输入岗位名称："), QStringLiteral("输入"));
    if (name.isEmpty())
        return;
    if (guarded(this, [&] { newFacade()->AddGW(s(name)); }))
        fillPositions();
}

void PositionsWindow::remove() {
    // Positions are deleted by name, not by id, so whatever text stands in the combo is sent,
    // whether picked or typed. That is why an empty text is stopped here first.
    const QString name = names_->currentText();
    if (name.isEmpty()) {
        plainBox(this, QStringLiteral("请选择岗位名称"));
        names_->setFocus();
        return;
    }
    if (guarded(this, [&] { newFacade()->DeleteGW(s(name)); }))
        fillPositions();
}

// ---- shifts

ShiftsWindow::ShiftsWindow(QWidget* parent) : Dialog(parent, QStringLiteral("班次设置"), NoCloseBox) {
    setObjectName(QStringLiteral("frmBCSZ"));
    auto* layout = new QVBoxLayout(this);
    list_ = makeList(this, QStringLiteral("lstBC"),
                     titles({"名称", "上班时间", "下班时间", "超几分钟为迟到", "超几分钟为早退",
                             "超几分钟为旷工", "备注"}));
    list_->setDoubleClickHandler([this] { edit(); });
    layout->addWidget(list_);
    layout->addLayout(listButtons(
        this,
        [this] {
            // Nothing is reloaded after exec(), because the dialog calls showShifts() on its owner
            // at each save.
            ShiftDialog dialog(this, std::nullopt);
            dialog.exec();
        },
        [this] { edit(); }, [this] { remove(); }));
    showShifts();
}

// The seven values must keep the order of the titles in the constructor: SJ and SJ1 are the start
// and end times, then CD, ZT and KG the minutes for late, early and absent. The record's ID goes
// into the row key, where edit() and remove() find it again.
void ShiftsWindow::showShifts() {
    guarded(this, [this] {
        list_->beginFill();
        if (auto shifts = newFacade()->BCSZSerach())
            for (const BCSZ& b : *shifts)
                list_->addRow(toKey(q(b.ID)),
                              {q(b.MC), q(b.SJ), q(b.SJ1), q(b.CD), q(b.ZT), q(b.KG), q(b.Descri)});
        list_->endFill();
    });
}

// Reached by both 修改 and a double click. Without a selected row it does nothing.
void ShiftsWindow::edit() {
    if (const auto id = list_->selectedId()) {
        ShiftDialog dialog(this, id);
        dialog.exec();
    }
}

void ShiftsWindow::remove() {
    if (const auto id = list_->selectedId())
        if (guarded(this, [&] { newFacade()->DeleteBCSZ(std::to_string(*id)); }))
            showShifts();
}

// The owner is taken as a ShiftsWindow and not just any widget, because save() calls its
// showShifts(). It must stay alive while the dialog runs, which holds for a local dialog run with
// exec() from that window.
ShiftDialog::ShiftDialog(ShiftsWindow* owner, std::optional<Id> id)
    : Dialog(owner, id ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), owner_(owner),
      id_(id) {
    setObjectName(id ? QStringLiteral("frmBCSZUpdate") : QStringLiteral("frmBCSZAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    // Three columns: the two skips leave the name alone on the first row, the one after the times
    // closes the second, and the three minute boxes then share the third.
    FormGrid grid(this, 3);
    name_ = grid.add(QStringLiteral("名称"), makeEdit(this, QStringLiteral("Text1")));
    grid.skip();
    grid.skip();
    start_ = grid.add(QStringLiteral("上班时间"), makeTimePicker(this, QStringLiteral("DTPicker1")));
    end_ = grid.add(QStringLiteral("下班时间"), makeTimePicker(this, QStringLiteral("DTPicker2")));
    grid.skip();
    late_ = grid.add(QStringLiteral("超几分钟为迟到"),
                     makeAmount(this, QStringLiteral("Text2"), QStringLiteral("15")));
    early_ = grid.add(QStringLiteral("超几分钟为早退"),
                      makeAmount(this, QStringLiteral("Text4"), QStringLiteral("15")));
    absent_ = grid.add(QStringLiteral("超几分钟为旷工"),
                       makeAmount(this, QStringLiteral("Text5"), QStringLiteral("60")));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text3")));
    layout->addLayout(grid.layout());
    layout->addLayout(okLeaveRow(this, [this] { save(); }));
    // A new shift starts from the club's usual minutes; a stored one shows its own.
    if (!id_)
        for (QLineEdit* minutes : {late_, early_, absent_})
            markDefault(minutes);
    else
        guarded(this, [this] {
            // If the shift has gone in the meantime, the boxes stay as they were built, and a
            // later save finds out through its row count.
            auto found = newFacade()->BCSZSerachByID(std::to_string(*id_));
            if (!found || found->empty())
                return;
            const BCSZ& b = found->front();
            name_->setText(q(b.MC));
            late_->setText(q(b.CD));
            early_->setText(q(b.ZT));
            absent_->setText(q(b.KG));
            remark_->setText(q(b.Descri));
            // SJ goes to the start picker and SJ1 to the end picker, the same pairing as the
            // columns in showShifts() and the values sent by save().
            setTimePicker(start_, q(b.SJ));
            setTimePicker(end_, q(b.SJ1));
        });
}

// The dialog stays open: another 确定 stores another shift, or changes the
// same one again.
void ShiftDialog::save() {
    Rows changed = 0;
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        const auto start = s(timeText(start_));
        const auto end = s(timeText(end_));
        // The name stands between the two times in both calls. All the arguments after the id are
        // strings, so the compiler would accept a mixed-up order; keep the two calls in step.
        changed = id_ ? dbc->ModifyBCSZ(std::to_string(*id_), start, s(name_->text()), end, s(late_->text()),
                                        s(early_->text()), s(absent_->text()), s(remark_->text()))
                      : dbc->AddBCSZ(start, s(name_->text()), end, s(late_->text()), s(early_->text()),
                                     s(absent_->text()), s(remark_->text()));
    });
    if (!done)
        return;
    entriesStored();
    if (changed == 0)
        infoBox(this, RecordGone);
    // Also reached when no row was changed, so a shift that no longer exists drops out of the list
    // behind the dialog.
    owner_->showShifts();
}

// ---- rota

namespace {
// Shared by the rota window and the leave window. It has no guard of its own: each caller wraps it
// in guarded() with itself as the window.
void fillRota(ReportList* list) {
    list->fillRecordRows([](const eTavecDBCall::RowSink& row) { return newFacade()->PBRows(row); });
}

// Both windows must show the same five columns, because fillRota() fills either list with the same
// rows. Changing the titles here means checking the rows from PBRows as well.
ReportList* rotaList(QWidget* owner) {
    return makeList(owner, QStringLiteral("lstPB"), titles({"排班编号", "分店", "日期", "班次", "员工"}));
}
} // namespace

RotaWindow::RotaWindow(QWidget* parent) : Dialog(parent, QStringLiteral("排班"), NoCloseBox) {
    setObjectName(QStringLiteral("frmPB"));
    auto* layout = new QVBoxLayout(this);
    list_ = rotaList(this);
    list_->setDoubleClickHandler([this] { edit(); });
    layout->addWidget(list_);
    layout->addLayout(listButtons(
        this,
        [this] {
            RotaDialog dialog(this, std::nullopt);
            dialog.exec();
        },
        [this] { edit(); }, [this] { remove(); }));
    showRota();
}

void RotaWindow::showRota() {
    guarded(this, [this] { fillRota(list_); });
}

void RotaWindow::edit() {
    if (const auto id = list_->selectedId()) {
        RotaDialog dialog(this, id);
        dialog.exec();
    }
}

// The selection is tested first, so the store is called only with a real row's id, and the list is
// read again only after the delete went through.
void RotaWindow::remove() {
    if (const auto id = list_->selectedId())
        if (guarded(this, [&] { newFacade()->DeletePB(std::to_string(*id)); }))
            showRota();
}

// Takes the RotaWindow itself so that save() can call showRota(). Without an id it adds an entry
// under a fresh number; with one it loads that entry and changes it.
RotaDialog::RotaDialog(RotaWindow* owner, std::optional<Id> id)
    : Dialog(owner, id ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), owner_(owner),
      id_(id) {
    setObjectName(id ? QStringLiteral("frmPBUpdate") : QStringLiteral("frmPBAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    number_ = grid.add(QStringLiteral("排班编号"), makeEdit(this, QStringLiteral("Text1")));
    grid.skip();
    date_ = grid.add(QStringLiteral("时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    employee_ = grid.add(QStringLiteral("员工"), makeCombo(this, QStringLiteral("Combo1")));
    shift_ = grid.add(QStringLiteral("班次"), makeCombo(this, QStringLiteral("Combo2")));
    outlet_ = grid.add(QStringLiteral("分店"), makeCombo(this, QStringLiteral("Combo3")));
    layout->addLayout(grid.layout());
    layout->addLayout(okLeaveRow(this, [this] { save(); }));
    guarded(this, [this] {
        // A new entry gets its number from the rota sequence. A stored one keeps its own, set from
        // BH further down, so opening an entry for change does not ask for a number.
        if (!id_)
            number_->setText(documentNumber(numbers::Rota));
        // The combos are filled before the record is read, because filling one can replace its
        // text. The stored values are then written last with setEditText(), which also shows a
        // name that is no longer among the choices.
        setComboItems(employee_, staffNames());
        setComboItems(shift_, staff::shiftNames());
        setComboItems(outlet_, outletNames());
        if (!id_)
            return;
        auto found = newFacade()->PBSerachByID(std::to_string(*id_));
        if (!found || found->empty())
            return;
        const PB& p = found->front();
        employee_->setEditText(q(p.Employee));
        number_->setText(q(p.BH));
        shift_->setEditText(q(p.MC));
        outlet_->setEditText(q(p.Rshop));
        setPicker(date_, q(p.DateOn));
    });
    // A new entry's number is the window's; the clerk starts with the employee.
    if (!id_)
        employee_->setFocus();
}

void RotaDialog::save() {
    // Outlet, shift and employee travel as the texts shown, not as ids. The named members must
    // stand in the order in which the struct declares them, or C++ rejects the initialiser.
    const staff::RotaEntry entry{.outlet = s(outlet_->currentText()),
                                 .shift = s(shift_->currentText()),
                                 .employee = s(employee_->currentText()),
                                 .date = s(pickerText(date_)),
                                 .number = s(number_->text())};
    // Starts as Gone so that the variable has a value that cannot pass for a save. Both calls
    // overwrite it, and when the guard fails the method returns before reading it.
    staff::RotaSave outcome = staff::RotaSave::Gone;
    if (!guarded(this,
                 [&] { outcome = id_ ? staff::modifyRotaEntry(*id_, entry) : staff::addRotaEntry(entry); }))
        return;
    if (outcome == staff::RotaSave::NumberTaken) {
        // A leave record finds its rota entry by this number.
        return refuse(this, QStringLiteral("排班编号已存在"), number_);
    }
    entriesStored();
    if (outcome == staff::RotaSave::Gone)
        infoBox(this, RecordGone);
    // Runs for a vanished entry too, so its row leaves the list.
    owner_->showRota();
    // The dialog stays open for the next entry, under a number of its own.
    if (!id_)
        guarded(this, [this] { number_->setText(documentNumber(numbers::Rota)); });
}

// ---- leave and shift swaps

LeaveWindow::LeaveWindow(QWidget* parent) : Dialog(parent, QStringLiteral("请假与调班"), NoCloseBox) {
    setObjectName(QStringLiteral("frmQJTB"));
    auto* layout = new QVBoxLayout(this);
    auto* rotaFrame = new QGroupBox(QStringLiteral("排班记录"), this);
    auto* rotaLayout = new QVBoxLayout(rotaFrame);
    rota_ = rotaList(rotaFrame);
    // The two lists answer a double click differently: a rota row starts a new handover of that
    // entry, a row in the lower list opens the existing record for change.
    rota_->setDoubleClickHandler([this] { handOver(); });
    rotaLayout->addWidget(rota_);
    layout->addWidget(rotaFrame);
    auto* recordFrame = new QGroupBox(QStringLiteral("请假与调班记录"), this);
    auto* recordLayout = new QVBoxLayout(recordFrame);
    records_ = makeList(recordFrame, QStringLiteral("lstQJTB"),
                        titles({"记录编号", "分店", "日期", "班次", "原来员工", "新员工", "类型", "备注"}));
    records_->setDoubleClickHandler([this] { edit(); });
    recordLayout->addWidget(records_);
    layout->addWidget(recordFrame);
    // The buttons draw on different lists: 增加 needs a row selected in the rota, while 修改 and 删除
    // need one in the leave records. A selection in the wrong list has no effect, since each
    // method asks only its own.
    layout->addLayout(listButtons(
        this, [this] { handOver(); }, [this] { edit(); }, [this] { remove(); }));
    showRota();
    showLeave();
}

// Kept apart from showLeave() because a delete changes only the records, while a saved handover
// can change both lists.
void LeaveWindow::showRota() {
    guarded(this, [this] { fillRota(rota_); });
}

void LeaveWindow::showLeave() {
    guarded(this, [this] {
        records_->fillRecordRows(
            [](const eTavecDBCall::RowSink& row) { return newFacade()->QJTBZRows(row); });
    });
}

void LeaveWindow::handOver() {
    if (const auto id = rota_->selectedId()) {
        // The id passed with true is the rota entry's; edit() passes false with a leave record's
        // id. Swapping the flag would make the dialog look for the number in the other table.
        LeaveDialog dialog(this, true, *id);
        dialog.exec();
    }
}

void LeaveWindow::edit() {
    if (const auto id = records_->selectedId()) {
        LeaveDialog dialog(this, false, *id);
        dialog.exec();
    }
}

// A deleted record gives nothing back: the entry keeps the employee it was
// handed to.
void LeaveWindow::remove() {
    // Only the leave list is read again, as the rota stays as it was.
    if (const auto id = records_->selectedId())
        if (guarded(this, [&] { newFacade()->DeleteQJTB(std::to_string(*id)); }))
            showLeave();
}

// The meaning of id_ depends on adding_: a rota entry when adding, a leave record when changing.
// loadEntry() and the HandOver in save() read it the first way, loadRecord() and the
// HandOverChange the second.
LeaveDialog::LeaveDialog(LeaveWindow* owner, bool adding, Id id)
    : Dialog(owner, adding ? QStringLiteral("新增") : QStringLiteral("修改"), NoCloseBox), owner_(owner),
      adding_(adding), id_(id) {
    setObjectName(adding ? QStringLiteral("frmQJTBAdd") : QStringLiteral("frmQJTBUpdate"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    number_ = grid.add(QStringLiteral("记录编号"), makeEdit(this, QStringLiteral("Text1")));
    grid.skip();
    date_ = grid.add(QStringLiteral("时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    outlet_ = grid.add(QStringLiteral("分店"), makeCombo(this, QStringLiteral("Combo3")));
    shift_ = grid.add(QStringLiteral("班次"), makeCombo(this, QStringLiteral("Combo2")));
    grid.skip();
    former_ = grid.add(QStringLiteral("原来员工"), makeCombo(this, QStringLiteral("Combo1")));
    newEmployee_ = grid.add(QStringLiteral("新员工"), makeCombo(this, QStringLiteral("Combo4")));
    // Offers two types and starts at 调班, so the check for an empty type in save() matters only
    // once the clerk has cleared it.
    type_ = grid.add(QStringLiteral("类型"), makeCombo(this, QStringLiteral("Combo5"),
                                                       titles({"调班", "请假"}), QStringLiteral("调班")));
    grid.skip();
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text2")));
    layout->addLayout(grid.layout());
    // A hidden label used as storage. It carries the rota entry's number from loading to saving:
    // loadEntry() puts PB's BH in it, loadRecord() puts QJTB's BH1, and save() reads it back as
    // rotaNumber in both modes.
    rotaNumber_ = new QLabel(this);
    rotaNumber_->setObjectName(QStringLiteral("Label9"));
    rotaNumber_->hide();
    layout->addWidget(rotaNumber_);
    layout->addLayout(okLeaveRow(this, [this] { save(); }));
    // The rota entry's own values are shown, not changed here.
    for (QWidget* fixed : std::initializer_list<QWidget*>{date_, outlet_, shift_, former_})
        fixed->setEnabled(false);
    // The choices go in first and the loader runs last, so the values of the entry or record are
    // what remains in the combos. When adding, the number set here survives because loadEntry()
    // does not touch number_; loadRecord() sets it from the record instead.
    guarded(this, [this] {
        setComboItems(newEmployee_, staffNames());
        if (adding_) {
            setComboItems(former_, staffNames());
            number_->setText(documentNumber(numbers::HandOver));
        }
        setComboItems(shift_, staff::shiftNames());
        setComboItems(outlet_, outletNames());
        adding_ ? loadEntry() : loadRecord();
    });
    // A new record's number is the window's; the clerk starts with the new employee.
    if (adding_)
        newEmployee_->setFocus();
}

// Fills only what belongs to the rota entry and leaves number, new employee, type and remark
// alone. save() relies on this when it calls the method again after a handover. It has no guard of
// its own, so it must be called inside one.
void LeaveDialog::loadEntry() {
    auto found = newFacade()->PBSerachByID(std::to_string(id_));
    if (!found || found->empty())
        return;
    const PB& p = found->front();
    former_->setEditText(q(p.Employee));
    rotaNumber_->setText(q(p.BH));
    shift_->setEditText(q(p.MC));
    outlet_->setEditText(q(p.Rshop));
    setPicker(date_, q(p.DateOn));
}

// In this record Employee is the former employee and Employee1 the new one; BH is the record's own
// number and BH1 that of the rota entry. In PB the entry's number is BH, so the two fields are
// easy to confuse. Like loadEntry(), it counts on the caller's guard.
void LeaveDialog::loadRecord() {
    auto found = newFacade()->QJTBSerachByID(std::to_string(id_));
    if (!found || found->empty())
        return;
    const QJTB& r = found->front();
    former_->setEditText(q(r.Employee));
    remark_->setText(q(r.Descri));
    number_->setText(q(r.BH));
    shift_->setEditText(q(r.MC));
    outlet_->setEditText(q(r.Rshop));
    newEmployee_->setEditText(q(r.Employee1));
    type_->setEditText(q(r.LX));
    setPicker(date_, q(r.DateOn));
    rotaNumber_->setText(q(r.BH1));
}

void LeaveDialog::save() {
    // Only the new employee and the type are required here. A blank remark goes through, and the
    // check runs before anything is sent to the store.
    if (!allFilled(this, {{newEmployee_, QStringLiteral("新员工不能为空")},
                          {type_, QStringLiteral("类型不能为空")}}))
        return;
    // The guarded block only notes a refusal, and the message is shown once that block has ended.
    // An empty refusal means the record was saved. refusedBox is set only when there is a box the
    // clerk can correct.
    QString refusal;
    QWidget* refusedBox = nullptr;
    const bool done = guarded(this, [&] {
        if (adding_) {
            // Both ways of naming the entry are sent: its id and its number from the hidden label.
            // The date, outlet, shift and former employee come from controls that are switched off
            // but can still be read.
            const staff::HandOver h{.entryId = id_,
                                    .outlet = s(outlet_->currentText()),
                                    .shift = s(shift_->currentText()),
                                    .formerEmployee = s(former_->currentText()),
                                    .newEmployee = s(newEmployee_->currentText()),
                                    .date = s(pickerText(date_)),
                                    .number = s(number_->text()),
                                    .type = s(type_->currentText()),
                                    .remark = s(remark_->text()),
                                    .rotaNumber = s(rotaNumber_->text())};
            // A taken number points at number_, where the clerk can enter another. A vanished
            // entry cannot be mended by typing, so it sets no box.
            switch (staff::recordHandOver(h)) {
            case staff::HandOverSave::EntryGone:
                refusal = QStringLiteral("该排班记录已不存在，未保存");
                break;
            case staff::HandOverSave::NumberTaken:
                refusal = QStringLiteral("记录编号重复");
                refusedBox = number_;
                break;
            case staff::HandOverSave::Saved:
                break;
            }
            // Leaves the guarded block only, not save(). It keeps the change branch below from
            // running with an id that belongs to a rota entry.
            return;
        }
        const staff::HandOverChange c{.recordId = id_,
                                      .shift = s(shift_->currentText()),
                                      .date = s(pickerText(date_)),
                                      .formerEmployee = s(former_->currentText()),
                                      .newEmployee = s(newEmployee_->currentText()),
                                      .type = s(type_->currentText()),
                                      .remark = s(remark_->text()),
                                      .rotaNumber = s(rotaNumber_->text())};
        switch (staff::changeHandOver(c)) {
        case staff::HandOverChangeSave::RecordGone:
            refusal = RecordGone;
            break;
        // The record is linked to the rota by the entry's number alone, so a change needs exactly
        // one entry with that number. This is the other side of RotaDialog refusing a number
        // already taken.
        case staff::HandOverChangeSave::EntryNotSingle:
            refusal = QStringLiteral("该记录的排班编号没有对应唯一的排班记录，未修改");
            break;
        case staff::HandOverChangeSave::Saved:
            break;
        }
    });
    if (!done)
        return;
    // For example, a duplicate number arrives here with number_ as the box and goes to refuse(),
    // while a missing record has no box and gets a plain message. Both return before
    // entriesStored(), so the input still counts as unsaved.
    if (!refusal.isEmpty()) {
        if (refusedBox)
            return refuse(this, refusal, refusedBox);
        infoBox(this, refusal);
        return;
    }
    entriesStored();
    // The rota is read again as well, because a handover puts another employee on the entry.
    owner_->showRota();
    owner_->showLeave();
    if (adding_)
        // The dialog stays open on the entry as it now stands, for a further
        // handover under a number of its own.
        guarded(this, [this] {
            // If the entry was handed from A to B, loadEntry() now shows B as the former employee,
            // and the next handover starts from there. The fresh number is needed because a
            // repeated one is refused as NumberTaken.
            number_->setText(documentNumber(numbers::HandOver));
            loadEntry();
        });
}

namespace {
// Only the four list windows can be opened by name. The shift, rota and leave dialogs need a typed
// owner and mostly an id, so their windows build them directly.
void registerRotaWindows() {
    registerDialog<PositionsWindow>(QStringLiteral("frmGW"));
    registerDialog<ShiftsWindow>(QStringLiteral("frmBCSZ"));
    registerDialog<RotaWindow>(QStringLiteral("frmPB"));
    registerDialog<LeaveWindow>(QStringLiteral("frmQJTB"));
}
} // namespace

TAVIK_REGISTER(registerRotaWindows);

} // namespace tavik::ui
