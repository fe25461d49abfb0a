// Private-coach appointments: a member's appointments, a coach's
// appointments, and the dialog that makes one.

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
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {

// Shows private-coach appointments in two lists and stores new ones, through three windows that
// open one another. AppointmentWindow looks a member up and lists that member's rows; its 新增
// button opens CoachAppointmentsDialog, which lists rows by coach, and 新增 there opens
// AppointmentDialog. On saving, the last one walks back through the owner pointers for the card
// and the coach, which are held only in the windows above it. Whichever dialog stores or deletes a
// row also reloads the lists of its owners.
const QStringList Columns{QStringLiteral("预约号"),   QStringLiteral("教练"),     QStringLiteral("上课时间"),
                          QStringLiteral("下课时间"), QStringLiteral("预约类型"), QStringLiteral("经办人"),
                          QStringLiteral("备注")};

// The cells follow the order of Columns, so a column added there needs its field here at the same
// place. The row key is ID, not the visible 预约号, and it is what selectedId later hands to
// DeleteSJYY.
void fillAppointments(ReportList* list, const Records<SJYYRecord>& appointments) {
    list->beginFill();
    // Without a record set the loop is skipped, but endFill still closes the fill that beginFill
    // opened.
    if (appointments)
        for (const SJYY& a : *appointments)
            list->addRow(toKey(q(a.ID)),
                         {q(a.BH), q(a.LS), q(a.SJ), q(a.SJ1), q(a.LX), q(a.Employee), q(a.Descri)});
    list->endFill();
}

// A frame holding the appointments under their toolbar (新增, 导出, 删除).
ReportList* appointmentFrame(Dialog* window, QVBoxLayout* layout, const QString& caption,
                             std::function<void(Button)> click) {
    auto* frame = new QGroupBox(caption, window);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(makeToolbar(frame, QStringLiteral("Toolbar13"),
                                       {Button::Add, Button::Export, Button::Delete}, std::move(click)));
    ReportList* list = makeList(frame, QStringLiteral("lstCW"), Columns);
    frameLayout->addWidget(list);
    layout->addWidget(frame);
    return list;
}

QHBoxLayout* leaveRow(Dialog* window) {
    // The row has no parent yet; it gets one when the caller adds it to the window's layout.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(leaveButton(window, QStringLiteral("Command3")));
    return row;
}

// A start or an end as appointments store it: the date, a blank and the
// time of day ("2010-5-27 9:5").
std::string momentText(const QDateEdit* day, const QTimeEdit* time) {
    // The parts are not padded with zeros, so plain text comparison does not give time order:
    // "2010-10-1 9:5" sorts before "2010-5-27 9:5".
    return s(pickerText(day) + QStringLiteral(" ") + timeText(time));
}

} // namespace

AppointmentWindow::AppointmentWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("私教预约")),
      member_(this, {.columns = 4, .visitBoxes = false, .sayWhenNotFound = false}) {
    setObjectName(QStringLiteral("frmSJYY"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(member_.searchRow());
    layout->addWidget(member_.frame());
    appointments_ = appointmentFrame(this, layout, QStringLiteral("已预约私教信息"),
                                     [this](Button button) { toolbar(button); });
    layout->addLayout(leaveRow(this));
    // The lookup only signals; the card is read from the box when the signal comes.
    member_.onLookedUp = [this] { showMemberAppointments(card()); };
}

QString AppointmentWindow::card() const {
    return member_.card()->text();
}

void AppointmentWindow::showMemberAppointments(const QString& card) {
    // The query is an argument of fillAppointments, so it ends before beginFill runs. If it
    // throws, the list keeps its old rows.
    guarded(this, [&] { fillAppointments(appointments_, newFacade()->SJYYSerachBH(s(card))); });
}

void AppointmentWindow::toolbar(Button button) {
    // All three buttons need a card, even 删除, which works by row id alone, because the reload
    // after it asks for the card's rows.
    if (card().isEmpty()) {
        infoBox(this, QStringLiteral("会员卡号不能为空"));
        return;
    }
    // Nothing is reloaded here after exec, since the dialogs call showMemberAppointments
    // themselves after each change.
    if (button == Button::Add) {
        CoachAppointmentsDialog dialog(this);
        dialog.exec();
    } else if (button == Button::Export) {
        staff::exportList(this, appointments_, QStringLiteral("已预约私教信息"));
    } else if (button == Button::Delete) {
        // With no row selected nothing happens, and the list is read again only when the deletion
        // went through.
        if (const auto id = appointments_->selectedId())
            if (guarded(this, [&] { newFacade()->DeleteSJYY(std::to_string(*id)); }))
                showMemberAppointments(card());
    }
}

// The owner serves twice: as Qt parent, and as owner_ for the card and the reload of the member's
// list. It runs this dialog with exec, so it outlives it.
CoachAppointmentsDialog::CoachAppointmentsDialog(AppointmentWindow* owner)
    : Dialog(owner, QStringLiteral("新增"), NoCloseBox), owner_(owner) {
    setObjectName(QStringLiteral("frmSJYYAdd"));
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 1);
    coach_ = grid.add(QStringLiteral("私教"), new TextCombo(this, QStringLiteral("Combo1")));
    layout->addLayout(grid.layout());
    appointments_ = appointmentFrame(this, layout, QStringLiteral("已预约信息"),
                                     [this](Button button) { toolbar(button); });
    layout->addLayout(leaveRow(this));
    coach_->setClickHandler([this](const QString& coach) { showCoachAppointments(coach); });
    // This hook brings no text along, unlike the click handler, so the coach is read from the box.
    onLeaveChanged(coach_, [this] { showCoachAppointments(coach()); });
    guarded(this, [this] { coach_->setItems(staff::coachNames()); });
    // No coach is chosen yet, so the list starts with the appointments of all coaches.
    showAllAppointments();
}

QString CoachAppointmentsDialog::coach() const {
    return coach_->text();
}

void CoachAppointmentsDialog::showCoachAppointments(const QString& coach) {
    guarded(this, [&] { fillAppointments(appointments_, newFacade()->SJYYSerachLS(s(coach))); });
}

void CoachAppointmentsDialog::showAllAppointments() {
    guarded(this, [&] { fillAppointments(appointments_, newFacade()->SJYYSerach()); });
}

void CoachAppointmentsDialog::toolbar(Button button) {
    // AppointmentDialog takes its coach from this box when it saves, so 新增 must not go on with an
    // empty one.
    if (coach().isEmpty()) {
        infoBox(this, QStringLiteral("教练不能为空"));
        return;
    }
    if (button == Button::Add) {
        AppointmentDialog dialog(this);
        dialog.exec();
    } else if (button == Button::Export) {
        staff::exportList(this, appointments_, QStringLiteral("已预约信息"));
    } else if (button == Button::Delete) {
        if (const auto id = appointments_->selectedId())
            if (guarded(this, [&] { newFacade()->DeleteSJYY(std::to_string(*id)); })) {
                // The deleted row may belong to the member shown in the window below, so both
                // lists are read again. This one then shows the chosen coach's rows, even if it
                // listed all coaches before.
                owner_->showMemberAppointments(owner_->card());
                showCoachAppointments(coach());
            }
    }
}

AppointmentDialog::AppointmentDialog(CoachAppointmentsDialog* owner)
    : Dialog(owner, QStringLiteral("新增"), NoCloseBox), owner_(owner) {
    setObjectName(QStringLiteral("frmSJYYAdd1"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 3);
    number_ = grid.add(QStringLiteral("预约号"), makeEdit(this, QStringLiteral("Text1")));
    type_ = grid.add(QStringLiteral("预约类型"), makeCombo(this, QStringLiteral("Combo1")));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo2")));
    startDay_ = grid.add(QStringLiteral("开始时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    startTime_ = makeTimePicker(this, QStringLiteral("DTPicker2"));
    // The grid is three fields wide, each a label and a box, so the date sits in columns 0 and 1
    // of row 1. The time goes by hand into column 2, beside its date.
    grid.layout()->addWidget(startTime_, 1, 2);
    // The two skips use up the remaining places of row 1, so that 结束时间 begins row 2. Without them
    // it would land beside the start, and the fixed position of endTime_ would no longer match.
    grid.skip();
    grid.skip();
    endDay_ = grid.add(QStringLiteral("结束时间"), makeDatePicker(this, QStringLiteral("DTPicker3")));
    endTime_ = makeTimePicker(this, QStringLiteral("DTPicker4"));
    grid.layout()->addWidget(endTime_, 2, 2);
    grid.skip();
    grid.skip();
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text2")));
    layout->addLayout(grid.layout());
    layout->addLayout(okLeaveRow(
        this, [this] { save(); }, nullptr, QStringLiteral("Command3"), QStringLiteral("Command4")));
    // The number is fetched first; if that throws, the handler names are not loaded either.
    guarded(this, [this] {
        number_->setText(documentNumber(numbers::Appointment));
        setComboItems(handler_, staffNames());
    });
    // The number is the window's; the clerk starts with the type.
    type_->setFocus();
}

// The appointment is the member's of the appointment window with the coach
// of the coach view. The dialog stays open, for another appointment under a
// number of its own.
void AppointmentDialog::save() {
    AppointmentWindow* member = owner_->owner();
    const staff::Appointment appointment{.number = s(number_->text()),
                                         .type = s(type_->currentText()),
                                         .card = s(member->card()),
                                         .coach = s(owner_->coach()),
                                         .start = momentText(startDay_, startTime_),
                                         .end = momentText(endDay_, endTime_),
                                         .remark = s(remark_->text()),
                                         .handler = s(handler_->currentText())};
    // guarded returns only whether the call went through, so the lambda passes the outcome out by
    // reference.
    auto outcome = staff::NumberedSave::Saved;
    if (!guarded(this, [&] { outcome = staff::addAppointment(appointment); }))
        return;
    // A taken number leaves before entriesStored and the reloads, so the other entries stay for
    // another try.
    if (outcome == staff::NumberedSave::NumberTaken)
        return refuse(this, QStringLiteral("预约号重复"), number_);
    entriesStored();
    // This lists all coaches again, although one is still chosen in the box.
    owner_->showAllAppointments();
    member->showMemberAppointments(member->card());
    // The number just stored is used up, so the next appointment needs a new one; the other boxes
    // keep their values. If the fetch throws, setText never runs and the used number stays.
    guarded(this, [this] { number_->setText(documentNumber(numbers::Appointment)); });
}

namespace {
void registerAppointments() {
    registerDialog<AppointmentWindow>(QStringLiteral("frmSJYY"));
}
} // namespace

TAVIK_REGISTER(registerAppointments);

} // namespace tavik::ui
