// The class schedule (the main window's schedule groups and the dialog that
// schedules a group's classes) and course booking.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "staff/StaffWindows.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

using staff::titles;

namespace {

// The frame gets a single column, the MC of each record. That text is also what openSchedule()
// later hands to the dialog, so the list shows exactly the name the classes are looked up by.
void refreshGroups(MainWindow&, ListFrame& frame) {
    frame.fillColumns(newFacade()->XQSSerach(), {&XQS::MC});
}

// A double-click on a schedule group schedules its classes.
void openSchedule(QWidget* parent) {
    ListFrame* frame = MainWindow::openFrameOfList(QStringLiteral("lstPK"));
    // Two different quiet exits follow: no open frame carries the list, or the list is there with
    // no row selected (a negative row). In both cases no dialog opens and no message appears.
    if (!frame)
        return;
    const int row = frame->list()->selectedRow();
    if (row < 0)
        return;
    // The group travels as its displayed name, not as an ID. ScheduleDialog uses this text for
    // both reading and adding classes.
    ScheduleDialog dialog(parent, frame->list()->text(row, ClassGroupColumn::Name));
    dialog.exec();
}

// The full-width colon, not the ASCII ":". add() hands its one character to timeText for both the
// start and the end, so the two times of a class are written alike.
const QString ScheduleColon = QStringLiteral("：");

} // namespace

// Builds every widget first and loads data last, because the loading writes into the list and the
// boxes. The label showing the group's name is also its only store: showClasses() is called with
// its text, and add() reads it back for each insert.
ScheduleDialog::ScheduleDialog(QWidget* parent, const QString& group)
    : Dialog(parent, QStringLiteral("新增"), NoCloseBox) {
    setObjectName(QStringLiteral("frmPKAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    group_ = new QLabel(group, this);
    group_->setObjectName(QStringLiteral("Label8"));
    layout->addWidget(group_);
    auto* frame = new QGroupBox(QStringLiteral("已排课程(右键删除)"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    classes_ = makeList(
        frame, QStringLiteral("lstPK"),
        titles({"课程名称", "日期", "上课时间", "下课时间", "任课老师", "教室", "学员数量", "备注"}));
    frameLayout->addWidget(classes_);
    layout->addWidget(frame);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("RClick"));
    QAction* remove = menu->addAction(QStringLiteral("删除"));
    remove->setObjectName(QStringLiteral("sc"));
    connect(remove, &QAction::triggered, this, [this] { removeSelected(); });
    // Qt emits customContextMenuRequested only under this policy; without it the connection below
    // would never fire and the delete item could not be reached.
    classes_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the list's viewport, while the menu opens at a
    // screen position, hence the mapping.
    connect(classes_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->exec(classes_->viewport()->mapToGlobal(at)); });

    FormGrid grid(this, 3);
    course_ = grid.add(QStringLiteral("课程名称"), makeCombo(this, QStringLiteral("Combo4")));
    // The course and two skipped cells use up the three of the first row, so the date and both
    // times begin the next one together.
    grid.skip();
    grid.skip();
    date_ = grid.add(QStringLiteral("日期"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    start_ = grid.add(QStringLiteral("上课时间"), makeTimePicker(this, QStringLiteral("DTPicker2")));
    end_ = grid.add(QStringLiteral("下课时间"), makeTimePicker(this, QStringLiteral("DTPicker3")));
    teacher_ = grid.add(QStringLiteral("任课老师"), makeCombo(this, QStringLiteral("Combo1")));
    room_ = grid.add(QStringLiteral("教室"), makeCombo(this, QStringLiteral("Combo2")));
    places_ = grid.add(QStringLiteral("学员数量"), makeCombo(this, QStringLiteral("Combo3")));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text1")));
    layout->addLayout(grid.layout());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(
        makeButton(this, QStringLiteral("Command1"), QStringLiteral("新增"), [this] { add(); }));
    buttons->addWidget(leaveButton(this));
    layout->addLayout(buttons);

    // The student count follows the classroom named when the operator leaves
    // its box with another classroom; passing through keeps a count typed.
    onLeaveChanged(room_, [this] { showCapacity(); });
    guarded(this, [this] {
        setComboItems(teacher_, staff::coachNames());
        setComboItems(room_, staff::classroomNames());
        showClasses(group_->text());
        setComboItems(course_, staff::courseNames());
    });
    // The class's boxes under the list are what the operator fills first.
    course_->setFocus();
}

// Replaces the whole list with the classes of the group. Each row is keyed by the record's ID,
// which removeSelected() gets back through selectedId(). The cells must stay in the order of the
// titles set in the constructor, as nothing else ties a value to its column.
void ScheduleDialog::showClasses(const QString& group) {
    guarded(this, [&] {
        classes_->beginFill();
        // A null result adds no rows, which leaves the list empty.
        if (auto classes = newFacade()->PKSerach(s(group)))
            for (const PK& p : *classes)
                classes_->addRow(toKey(q(p.ID)), {q(p.MC), q(p.DateOn), q(p.SJ), q(p.SJ1), q(p.LS), q(p.JS),
                                                  q(p.ZDXYS), q(p.Descri)});
        classes_->endFill();
    });
}

// Looks the classroom up by its name and offers its SL as the student count.
void ScheduleDialog::showCapacity() {
    guarded(this, [this] {
        // Emptied before the lookup, so an unknown classroom leaves the count blank instead of
        // keeping the previous room's. When several records share the name, each overwrites the
        // one before: 20 followed by 30 leaves 30.
        places_->clear();
        places_->setEditText({});
        if (auto rooms = newFacade()->JSSerachByMC(s(room_->currentText())))
            for (const JS& room : *rooms)
                places_->setEditText(q(room.SL));
    });
}

// The fields keep their values, ready for the next class. An empty student
// count is stored empty; one that is no number is refused.
void ScheduleDialog::add() {
    const QString places = places_->currentText();
    // The blank is let through before isNumeric is asked, since a class may be stored without a
    // count.
    if (!places.isEmpty() && !isNumeric(places))
        return refuse(this, QStringLiteral("类型错误"), places_);
    if (guarded(this, [&] {
            // AddPK takes its arguments in an order unlike the form's: the group comes first and
            // the course, the first box on screen, comes last. They are all texts, so two swapped
            // arguments would still compile.
            newFacade()->AddPK(s(group_->text()), s(pickerText(date_)), s(timeText(start_, ScheduleColon[0])),
                               s(timeText(end_, ScheduleColon[0])), s(teacher_->currentText()),
                               s(room_->currentText()), s(places), s(remark_->text()),
                               s(course_->currentText()));
        })) {
        // Reached only when the insert succeeded. After a failure the entries are not marked as
        // stored and the list is not read again.
        entriesStored();
        showClasses(group_->text());
    }
}

// Deletes at once, without asking. With no row selected there is no ID and nothing happens; the
// list is read again only after a delete that succeeded.
void ScheduleDialog::removeSelected() {
    if (const auto id = classes_->selectedId())
        if (guarded(this, [&] { newFacade()->DeletePK(std::to_string(*id)); }))
            showClasses(group_->text());
}

// ---- course booking

BookingWindow::BookingWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("课程预约"), NoCloseBox),
      member_(this, {.columns = 4, .entryBoxes = true, .cardTyped = true, .sayWhenNotFound = false}) {
    setObjectName(QStringLiteral("frmYY"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(member_.searchRow());
    layout->addWidget(member_.frame());
    auto* frame = new QGroupBox(QStringLiteral("已预约课程信息"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(makeToolbar(frame, QStringLiteral("Toolbar13"),
                                       {Button::Add, Button::Export, Button::Delete},
                                       [this](Button button) { toolbar(button); }));
    bookings_ = makeList(frame, QStringLiteral("lstCW"),
                         titles({"课程名称", "日期", "上课时间", "下课时间", "老师", "教室", "备注"}));
    // Opens the booking dialog without the cardGiven() check that the toolbar makes first; book()
    // itself refuses an empty card.
    bookings_->setDoubleClickHandler([this] {
        BookClassDialog dialog(this);
        dialog.exec();
    });
    frameLayout->addWidget(bookings_);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(this, QStringLiteral("Command4"), QStringLiteral("确定"), [this] {
        if (cardGiven())
            accept(); // the bookings are stored as they are made
    }));
    buttons->addWidget(leaveButton(this, QStringLiteral("Command3")));
    layout->addLayout(buttons);
    // Set once bookings_ exists, because the callback fills that list. The card is read when the
    // lookup ends, not when the window is built.
    member_.onLookedUp = [this] { showBookings(card()); };
}

// Returns what the card box holds at the moment of the call, so a card edited after a lookup
// counts immediately for the next booking or refresh.
QString BookingWindow::card() const {
    return member_.card()->text();
}

// Lists the bookings of the card passed in, each row keyed by the booking's ID so that the
// toolbar's delete can name it. A null result leaves the list empty.
void BookingWindow::showBookings(const QString& card) {
    guarded(this, [&] {
        bookings_->beginFill();
        if (auto bookings = newFacade()->YYSerachByBH(s(card)))
            for (const YY& y : *bookings)
                bookings_->addRow(toKey(q(y.ID)),
                                  {q(y.MC), q(y.DateOn), q(y.SJ), q(y.SJ1), q(y.LS), q(y.JS), q(y.Descri)});
        bookings_->endFill();
    });
}

// Either box is enough: with only a hand tag typed this returns true although card() is empty.
// Code that needs the card itself has to test it separately, as book() does.
bool BookingWindow::cardGiven() {
    if (!card().isEmpty() || !member_.handTag()->text().isEmpty())
        return true;
    infoBox(this, QStringLiteral("会员卡号不能为空"));
    return false;
}

void BookingWindow::toolbar(Button button) {
    if (!cardGiven())
        return;
    if (button == Button::Add) {
        BookClassDialog dialog(this);
        dialog.exec();
    } else if (button == Button::Delete) {
        // The list is read again only after the delete went through; without a selected row
        // nothing is deleted.
        if (const auto id = bookings_->selectedId())
            if (guarded(this, [&] { newFacade()->DeleteYY(std::to_string(*id)); }))
                showBookings(card());
    }
}

namespace {
// The classes' columns in the booking dialog, named in the order of their titles.
enum class ClassColumn { Course, Weekday, Day, StartsAt, EndsAt, Teacher, Room, Places, Remark };
} // namespace

// The booking window is both the Qt parent and owner_, from which book() takes the card and whose
// list it refreshes. The dialog does not own it and relies on it staying alive, which holds while
// the window runs the dialog with exec().
BookClassDialog::BookClassDialog(BookingWindow* owner)
    : Dialog(owner, QStringLiteral("新增"), NoCloseBox), owner_(owner) {
    setObjectName(QStringLiteral("frmYYAdd"));
    auto* layout = new QVBoxLayout(this);
    auto* searchFrame = new QGroupBox(QStringLiteral("查询"), this);
    auto* row = new QHBoxLayout(searchFrame);
    row->addWidget(new QLabel(QStringLiteral("请选择"), searchFrame));
    // These captions double as the keys that searchKindChosen() and search() compare against, so a
    // caption changed here must be changed there too.
    searchBy_ = makeCombo(searchFrame, QStringLiteral("Combo1"), titles({"课程名称", "上课时间", "老师"}),
                          QStringLiteral("课程名称"), false);
    row->addWidget(searchBy_);
    choice_ = makeCombo(searchFrame, QStringLiteral("Combo2"));
    row->addWidget(choice_, 1);
    date_ = makeDatePicker(searchFrame, QStringLiteral("DTPicker1"));
    // The picker and the choice box share one place in the row. It starts hidden because the
    // preset kind is the course name.
    date_->hide();
    row->addWidget(date_, 1);
    row->addWidget(
        makeButton(searchFrame, QStringLiteral("Command1"), QStringLiteral("查询"), [this] { search(); }));
    layout->addWidget(searchFrame);
    auto* listFrame = new QGroupBox(QStringLiteral("现有课程(双击添加课程)"), this);
    auto* listLayout = new QVBoxLayout(listFrame);
    // The titles must keep the order of ClassColumn, since book() reads the cells by that enum.
    classes_ = makeList(
        listFrame, QStringLiteral("lstPK"),
        titles({"课程名称", "星期", "日期", "上课时间", "下课时间", "任课老师", "教室", "学员数量", "备注"}));
    classes_->setDoubleClickHandler([this] { book(); });
    listLayout->addWidget(classes_);
    layout->addWidget(listFrame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(leaveButton(this));
    layout->addLayout(buttons);
    onPick(searchBy_, [this](int index) { searchKindChosen(searchBy_->itemText(index)); });
    guarded(this, [this] {
        // The dialog opens with all classes listed; a search then narrows them.
        fill(newFacade()->PKSerachAll());
        // Called directly because presetting the kind is not a pick by the operator, and the
        // choices would otherwise start empty.
        searchKindChosen(QStringLiteral("课程名称"));
    });
    // A course is looked for by its name first: typed into the choice, never
    // into the kind's drop-down, which takes no typing.
    choice_->setFocus();
}

// The course name and the teacher are chosen from the courses; the date from
// a picker in the same place.
void BookClassDialog::searchKindChosen(const QString& kind) {
    const bool byDate = kind == QStringLiteral("上课时间");
    showChoice(byDate);
    if (byDate)
        return;
    guarded(this, [&] {
        auto courses = newFacade()->KCSerach();
        // Cleared only after the courses were read, so a failed read keeps the earlier choices.
        // Names are not merged: a teacher with three courses is offered three times.
        choice_->clear();
        choice_->addItems(kind == QStringLiteral("老师") ? staff::namesOf(courses, &KCSZ::LS)
                                                         : staff::namesOf(courses, &KCSZ::MC));
    });
}

void BookClassDialog::showChoice(bool byDate) {
    choice_->setVisible(!byDate);
    date_->setVisible(byDate);
}

// Each kind has its own query, and its result replaces the list. The course name and teacher are
// passed as they stand in the box, so typed text works as well as a picked item; the third kind
// passes the picker's date.
void BookClassDialog::search() {
    const QString kind = searchBy_->currentText();
    showChoice(kind == QStringLiteral("上课时间"));
    guarded(this, [&] {
        auto dbc = newFacade();
        if (kind == QStringLiteral("课程名称"))
            fill(dbc->PKSerachMC(s(choice_->currentText())));
        else if (kind == QStringLiteral("老师"))
            fill(dbc->PKSerachLS(s(choice_->currentText())));
        else if (kind == QStringLiteral("上课时间"))
            fill(dbc->PKSerachSJ(s(pickerText(date_))));
    });
}

// Shared by the opening and by search(). A null result empties the list.
void BookClassDialog::fill(const Records<PKRecord>& classes) {
    classes_->beginFill();
    if (classes)
        for (const PK& p : *classes)
            classes_->addRow(toKey(q(p.ID)), {q(p.MC), q(p.BH), q(p.DateOn), q(p.SJ), q(p.SJ1), q(p.LS),
                                              q(p.JS), q(p.ZDXYS), q(p.Descri)});
    classes_->endFill();
}

// Books the member of the booking window onto the class double-clicked. A
// booking needs the member's card: one without it would belong to nobody.
void BookClassDialog::book() {
    const int row = classes_->selectedRow();
    // Read once, so the check, the booking and the final refresh all concern the same card.
    const QString card = owner_->card();
    if (row >= 0 && card.isEmpty()) {
        infoBox(this, QStringLiteral("会员卡号不能为空"));
    } else if (row >= 0 && askCritical(this, QStringLiteral("您确定要预约该课程吗？"))) {
        // The booking is made from the texts shown in the selected row, not from the class's ID;
        // the number of places and the remark are not passed on.
        const auto cell = [&](ClassColumn column) { return s(classes_->text(row, column)); };
        using enum ClassColumn;
        guarded(this, [&] {
            newFacade()->AddYY(cell(StartsAt), cell(Day), cell(Weekday), cell(Room), cell(EndsAt),
                               cell(Teacher), s(card), cell(Course));
        });
    }
    // Runs on every path, also after a refusal or a declined question. This dialog stays open, so
    // the member can be booked onto another class.
    owner_->showBookings(card);
}

namespace {
void registerSchedule() {
    registerRefresher(Refresh::ShowPK, refreshGroups);
    // Goes through openSchedule() because ScheduleDialog needs the selected group's name, whereas
    // BookingWindow needs nothing but a parent.
    registerWindow(QStringLiteral("frmPKAdd"), openSchedule);
    registerDialog<BookingWindow>(QStringLiteral("frmYY"));
}
} // namespace

TAVIK_REGISTER(registerSchedule);

} // namespace tavik::ui
