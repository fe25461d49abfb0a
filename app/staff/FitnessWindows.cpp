// Fitness measurements and plans: the fitness window and the four dialogs it
// shares with the member record window.

#include "main/Registry.h"
#include "staff/StaffWindows.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

using staff::titles;

namespace {

// Both tabs build their toolbar from this one set. A button added here appears on both, and does
// nothing until FitnessWindow::toolbar() has a case for it.
const Buttons FitnessButtons{Button::Add, Button::View, Button::Modify, Button::Export, Button::Delete};

// The list is created before its page exists, under another parent, so it is moved to the page
// here. The page then holds the toolbar above the list as one unit that can be handed to the tab
// widget.
QWidget* fitnessTab(QWidget* owner, const QString& toolbarName, std::function<void(Button)> click,
                    ReportList* list) {
    auto* tab = new QWidget(owner);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(makeToolbar(tab, toolbarName, FitnessButtons, std::move(click)));
    list->setParent(tab);
    layout->addWidget(list);
    return tab;
}

} // namespace

FitnessWindow::FitnessWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("健身指数与计划"), NoCloseBox),
      member_(this, {.columns = 4, .sayWhenNotFound = false, .emptySearchKeepsMember = true}) {
    setObjectName(QStringLiteral("frmJSZSJH"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(member_.searchRow());
    layout->addWidget(member_.frame());
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    measurements_ = makeList(tabs, QStringLiteral("lstZS"),
                             titles({"测量时间", "身高", "体重", "血压", "心律", "颈围", "腰围", "臀闱",
                                     "俯卧撑", "一分钟仰卧起坐", "体前屈", "备注"}));
    plans_ = makeList(tabs, QStringLiteral("lstJH"),
                      titles({"开始时间", "结束时间", "计划名称", "计划内容", "备注"}));
    // The bool bound into each click handler is what tells toolbar() which tab was used: true for
    // measurements, false for plans. Both tabs share that one method, so a swapped flag would act
    // on the other list.
    tabs->addTab(
        fitnessTab(
            tabs, QStringLiteral("Toolbar13"), [this](Button b) { toolbar(true, b); }, measurements_),
        QStringLiteral("健身指数"));
    tabs->addTab(fitnessTab(
                     tabs, QStringLiteral("Toolbar1"), [this](Button b) { toolbar(false, b); }, plans_),
                 QStringLiteral("健身计划"));
    layout->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(leaveButton(this));
    layout->addLayout(buttons);

    // Opens the same change dialog as 修改 on the toolbar. The plans list gets no such handler, so a
    // plan is changed through its toolbar.
    measurements_->setDoubleClickHandler([this] {
        if (const auto id = selectedMeasurement()) {
            MeasurementDialog dialog(this, *this, id, false);
            dialog.exec();
        }
    });
    // Set after both lists exist, because the handler fills them. The constructor itself loads no
    // rows; the lists get their first content when a member is looked up.
    member_.onLookedUp = [this] {
        showMeasurements(measurementCard());
        showPlans(planCard());
    };
}

// One half of what the dialogs ask of their FitnessOwner. Here it and planCard() answer with the
// same card, but callers must still use the one for their own kind, since an owner is free to
// answer them differently. The text is read anew at each call.
QString FitnessWindow::measurementCard() const {
    return member_.card()->text();
}

QString FitnessWindow::planCard() const {
    return member_.card()->text();
}

std::optional<Id> FitnessWindow::selectedMeasurement() const {
    return measurements_->selectedId();
}

std::optional<Id> FitnessWindow::selectedPlan() const {
    return plans_->selectedId();
}

// The twelve values must stay in the order of the titles given to lstZS in the constructor, from
// the date to the remark. The record's ID is not shown: it becomes the row key, which
// selectedMeasurement() later gives back for changing and deleting. The dialogs call this through
// the owner after a store.
void FitnessWindow::showMeasurements(const QString& card) {
    guarded(this, [&] {
        measurements_->beginFill();
        if (auto rows = newFacade()->ShowJKZS(s(card)))
            for (const JSSZ& m : *rows)
                measurements_->addRow(toKey(q(m.ID)),
                                      {q(m.DateOn), q(m.SG), q(m.TG), q(m.XY), q(m.XL), q(m.JW), q(m.YW),
                                       q(m.TW), q(m.FWC), q(m.YWTZ), q(m.TQQ), q(m.Descri)});
        measurements_->endFill();
    });
}

// Works like showMeasurements(), with five values matching the titles of lstJH. The row key is the
// plan's ID.
void FitnessWindow::showPlans(const QString& card) {
    guarded(this, [&] {
        plans_->beginFill();
        if (auto rows = newFacade()->ShowJSJH(s(card)))
            for (const JSJH& p : *rows)
                plans_->addRow(toKey(q(p.ID)), {q(p.DateOn), q(p.DateOff), q(p.MC), q(p.NR), q(p.Descri)});
        plans_->endFill();
    });
}

// The card is tested before the button is looked at, so with an empty card every button, even one
// without an action, gives only the message. The selection is read from the list of the tab in
// use, so an id from one list cannot reach the other's calls.
void FitnessWindow::toolbar(bool measurements, Button button) {
    const QString card = measurements ? measurementCard() : planCard();
    if (card.isEmpty()) {
        infoBox(this, QStringLiteral("卡号不能为空"));
        return;
    }
    const auto selected = measurements ? selectedMeasurement() : selectedPlan();
    switch (button) {
    case Button::Add:
        if (measurements) {
            MeasurementDialog dialog(this, *this, std::nullopt, false);
            dialog.exec();
        } else {
            PlanDialog dialog(this, *this, std::nullopt, false);
            dialog.exec();
        }
        break;
    case Button::Modify:
        // With nothing selected both tests fail and the press does nothing.
        if (selected && measurements) {
            MeasurementDialog dialog(this, *this, selected, false);
            dialog.exec();
        } else if (selected) {
            PlanDialog dialog(this, *this, selected, false);
            dialog.exec();
        }
        break;
    case Button::Delete:
        if (!selected)
            break;
        // The list is reloaded only when the delete went through, and with the card read at the
        // start of the click, so the rows shown belong to the member the button was pressed for.
        if (guarded(this, [&] {
                auto dbc = newFacade();
                measurements ? dbc->DeleteJSZS(std::to_string(*selected))
                             : dbc->DeleteJSJH(std::to_string(*selected));
            }))
            measurements ? showMeasurements(card) : showPlans(card);
        break;
    default: // 查看 and 导出 have no action
        break;
    }
}

namespace {
// The twin's name is the plain name with 1 after it: "frmJKZSAdd" gives "frmJKZSAdd1" for the
// member record window and stays as it is for the fitness window. The results must agree with the
// names in registerFitness().
QString dialogName(const char* name, bool twin) {
    return QString::fromUtf8(name) + (twin ? QStringLiteral("1") : QString());
}
} // namespace

// The owner is kept by reference and used again in save(), so it must outlive the dialog. The
// callers here meet this by running the dialog as a local variable with exec() while the owner is
// open.
MeasurementDialog::MeasurementDialog(QWidget* parent, FitnessOwner& owner, std::optional<Id> id, bool twin)
    : Dialog(parent, id ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), owner_(owner),
      id_(id) {
    setObjectName(dialogName(id ? "frmJKZSUpdate" : "frmJKZSAdd", twin));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    // The measuring date starts at today's date.
    date_ = grid.add(QStringLiteral("测量日期"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    // The grid has two columns, so the skip fills up the date's row and height and weight start
    // the next one side by side. The later skips do the same after the hip and bend boxes.
    grid.skip();
    // The index ties everything together: box(10, ...) makes the edit named Text11 and keeps it in
    // boxes_[10], which loading and save() address by the same number.
    const auto box = [this, &grid](int index, const char* caption) {
        boxes_[index] =
            grid.add(QString::fromUtf8(caption), makeEdit(this, QStringLiteral("Text%1").arg(index + 1)));
    };
    // SG, TG, XY, XL, JW, YW, TW, FWC, YWTZ, TQQ, Descri in Text1 to Text11.
    box(0, "身高（CM）");
    box(1, "体重（KG）");
    box(2, "血压");
    box(3, "心律（每分钟）");
    box(4, "颈围（CM）");
    box(5, "腰围（CM）");
    box(6, "臀围（CM）");
    grid.skip();
    box(7, "俯卧撑");
    box(8, "仰卧起坐");
    box(9, "体前屈");
    grid.skip();
    box(10, "备注");
    layout->addLayout(grid.layout());
    layout->addLayout(okLeaveRow(
        this, [this] { save(); }, &ok_));
    if (id_)
        guarded(this, [this] {
            // A record that can no longer be found leaves the boxes as they were built.
            auto found = newFacade()->ShowJKZSByID(std::to_string(*id_));
            if (!found || found->empty())
                return;
            const JSSZ& m = found->front();
            // The pointers stand in box order, so values[4] is JW for the neck box and values[10]
            // is Descri for the remark. Inserting a box means changing this table, the box()
            // calls, both loop bounds and the argument lists in save() together.
            const RecordText* values[] = {&m.SG, &m.TG,  &m.XY,   &m.XL,  &m.JW,    &m.YW,
                                          &m.TW, &m.FWC, &m.YWTZ, &m.TQQ, &m.Descri};
            for (int i = 0; i < 11; ++i)
                boxes_[i]->setText(q(*values[i]));
            setPicker(date_, q(m.DateOn));
        });
}

// An added measurement is stored once per opening; a change closes the dialog.
void MeasurementDialog::save() {
    // Read once, so the measurement is stored and the list reloaded for the same card. A change
    // does not send the card at all: the id alone names the record.
    const QString card = owner_.measurementCard();
    std::string v[11];
    for (int i = 0; i < 11; ++i)
        v[i] = s(boxes_[i]->text());
    Rows changed = 0;
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        const std::string date = s(pickerText(date_));
        // The arguments do not follow box order: the remark, v[10], goes straight after blood
        // pressure, v[2], and heart rate, v[3], comes next. Both calls share this order and differ
        // only at the front, with the id for a change and the card for an addition.
        changed = id_ ? dbc->ModifyJSSZ(std::to_string(*id_), date, v[0], v[1], v[2], v[10], v[3], v[4], v[5],
                                        v[6], v[7], v[8], v[9])
                      : dbc->AddJSZS(s(card), date, v[0], v[1], v[2], v[10], v[3], v[4], v[5], v[6], v[7],
                                     v[8], v[9]);
    });
    if (!done)
        return;
    // The dialog stays open with the entries still counted as not stored, because entriesStored()
    // comes only after this test.
    if (changed == 0) {
        infoBox(this, QStringLiteral("没有找到该记录，未修改"));
        return;
    }
    entriesStored();
    owner_.showMeasurements(card);
    if (id_)
        accept();
    else
        ok_->setEnabled(false);
}

PlanDialog::PlanDialog(QWidget* parent, FitnessOwner& owner, std::optional<Id> id, bool twin)
    : Dialog(parent, id ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), owner_(owner),
      id_(id) {
    // The adding and changing names have different stems, so neither can be derived from the
    // other. registerFitness() spells both the same way, with the twin's 1 added.
    setObjectName(dialogName(id ? "frmJSJHUpdate" : "frmJSZSAdd", twin));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    start_ = grid.add(QStringLiteral("开始日期"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    end_ = grid.add(QStringLiteral("结束日期"), makeDatePicker(this, QStringLiteral("DTPicker2")));
    name_ = grid.add(QStringLiteral("计划名称"), makeEdit(this, QStringLiteral("Text1")));
    grid.skip();
    content_ = grid.add(QStringLiteral("计划内容"), makeEdit(this, QStringLiteral("Text3")));
    grid.skip();
    exercise_ = grid.add(QStringLiteral("选择"), makeCombo(this, QStringLiteral("Combo1")));
    auto* add =
        makeButton(this, QStringLiteral("Command1"), QStringLiteral("增加"), [this] { addExercise(); });
    // Placed by hand in the last grid row, the one the combo has just gone into. This has to run
    // before another field is added, because rowCount() - 1 would then point to a later row. The
    // skip after it keeps the remark out of the button's place.
    grid.layout()->addWidget(add, grid.layout()->rowCount() - 1, 2);
    grid.skip();
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text2")));
    layout->addLayout(grid.layout());
    // Button names are passed here because Command1 already belongs to 增加 above.
    layout->addLayout(okLeaveRow(
        this, [this] { save(); }, &ok_, QStringLiteral("Command3"), QStringLiteral("Command2")));
    // The exercise names are loaded in both modes, as addExercise() needs them for new plans too;
    // only a change goes on to read a record. Both steps share one guard, so if the names fail to
    // load the record is not read either.
    guarded(this, [this] {
        setComboItems(exercise_, staff::exerciseNames());
        if (!id_)
            return;
        auto found = newFacade()->ShowJSJHByID(std::to_string(*id_));
        if (!found || found->empty())
            return;
        const JSJH& p = found->front();
        name_->setText(q(p.MC));
        remark_->setText(q(p.Descri));
        content_->setText(q(p.NR));
        setPicker(start_, q(p.DateOn));
        setPicker(end_, q(p.DateOff));
    });
}

// The chosen exercise goes to the end of the plan's content.
void PlanDialog::addExercise() {
    const QString exercise = exercise_->currentText();
    if (exercise.isEmpty()) {
        infoBox(this, QStringLiteral("请选择计划内容"));
        return;
    }
    // The name is joined on without a separator: 深蹲 in the box and 卧推 chosen give 深蹲卧推. Choosing
    // the same exercise twice adds it twice, and the text stays open to editing by hand.
    content_->setText(content_->text() + exercise);
}

// An added plan is stored once per opening; a change closes the dialog.
void PlanDialog::save() {
    const QString card = owner_.planCard();
    Rows changed = 0;
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        const std::string start = s(pickerText(start_));
        const std::string end = s(pickerText(end_));
        // An addition is tied to the member by the card, a change to the record by the id; the
        // five values after that are the same for both.
        changed = id_ ? dbc->ModifyJSJH(std::to_string(*id_), start, end, s(name_->text()),
                                        s(content_->text()), s(remark_->text()))
                      : dbc->AddJSJH(s(card), start, end, s(name_->text()), s(content_->text()),
                                     s(remark_->text()));
    });
    if (!done)
        return;
    if (changed == 0) {
        infoBox(this, QStringLiteral("没有找到该记录，未修改"));
        return;
    }
    entriesStored();
    owner_.showPlans(card);
    if (id_)
        accept();
    else
        ok_->setEnabled(false);
}

namespace {

// The member record window opens the same dialogs by their twins' names;
// they reach it through what it offers as a fitness owner.
template <bool measurement, bool change> void openForMemberRecord(QWidget* parent) {
    // A cast across to an interface: it gives null when the parent is null or is not a fitness
    // owner, and then nothing opens. The two template flags leave a function taking only a parent,
    // the same shape as the other window openers.
    auto* owner = dynamic_cast<FitnessOwner*>(parent);
    if (!owner)
        return;
    // Stays empty for an addition even when a row is selected, since a dialog given an id would
    // change that record instead. For a change, a missing selection ends the call before a dialog
    // is built.
    std::optional<Id> id;
    if (change) {
        id = measurement ? owner->selectedMeasurement() : owner->selectedPlan();
        if (!id)
            return;
    }
    if (measurement) {
        MeasurementDialog dialog(parent, *owner, id, true);
        dialog.exec();
    } else {
        PlanDialog dialog(parent, *owner, id, true);
        dialog.exec();
    }
}

// Only the fitness window and the twins are registered by name, because FitnessWindow builds its
// own dialogs directly. As an example, frmJKZSUpdate1 leads to <true, true>: a measurement, to be
// changed.
void registerFitness() {
    registerDialog<FitnessWindow>(QStringLiteral("frmJSZSJH"));
    registerWindow(QStringLiteral("frmJKZSAdd1"), openForMemberRecord<true, false>);
    registerWindow(QStringLiteral("frmJKZSUpdate1"), openForMemberRecord<true, true>);
    registerWindow(QStringLiteral("frmJSZSAdd1"), openForMemberRecord<false, false>);
    registerWindow(QStringLiteral("frmJSJHUpdate1"), openForMemberRecord<false, true>);
}

} // namespace

TAVIK_REGISTER(registerFitness);

} // namespace tavik::ui
