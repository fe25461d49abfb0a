// Course settings: courses, lesson periods, classrooms and lesson fees on
// four tabs, each with its add dialog.

#include "main/Registry.h"
#include "staff/StaffWindows.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavik::ui {

using staff::titles;

using Kind = CourseSettingDialog::Kind;

namespace {

// One tab: its list over 增加 and 删除. 删除 asks first; without a selected
// row it only reads the list again.
ReportList* settingsTab(CourseSettingsWindow* window, QTabWidget* tabs, const char* caption,
                        const char* listName, const QStringList& columns, const char* addButton,
                        const char* deleteButton, Kind kind,
                        std::function<void(const std::string& id)> remove, std::function<void()> refresh) {
    auto* tab = new QWidget(tabs);
    auto* layout = new QVBoxLayout(tab);
    ReportList* list = makeList(tab, QString::fromUtf8(listName), columns);
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(makeButton(tab, QString::fromUtf8(addButton), QStringLiteral("增加"), [window, kind] {
        // The add handler reads nothing again after the dialog: save() in the dialog calls the
        // show method that matches its kind, so the new row appears while the dialog is still
        // open.
        CourseSettingDialog dialog(window, kind);
        dialog.exec();
    }));
    // The two callbacks are captured by copy because the parameters of settingsTab are gone by the
    // time the button is clicked.
    row->addWidget(makeButton(tab, QString::fromUtf8(deleteButton), QStringLiteral("删除"),
                              [window, list, remove, refresh] {
                                  const auto id = list->selectedId();
                                  if (!id) {
                                      refresh();
                                      return;
                                  }
                                  if (!confirmDelete(window))
                                      return;
                                  // The list is read again only when guarded reports that the
                                  // removal went through; after a failure the rows stay as they
                                  // are. The id is handed over as decimal text, so a selected row
                                  // 12 is removed as "12".
                                  if (guarded(window, [&] { remove(std::to_string(*id)); }))
                                      refresh();
                              }));
    layout->addLayout(row);
    tabs->addTab(tab, QString::fromUtf8(caption));
    return list;
}

} // namespace

CourseSettingsWindow::CourseSettingsWindow(QWidget* parent) : Dialog(parent, QStringLiteral("课程相关设置")) {
    setObjectName(QStringLiteral("frmKCSZ"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("lstKS9"));
    layout->addWidget(tabs_);
    // The refresh callbacks reach the lists through this, and courses_ is set only when
    // settingsTab returns. That works because they first run on a click. The titles fix the
    // columns, so showCourses must add its cells in this same order.
    courses_ = settingsTab(
        this, tabs_, "课程设置", "lsKC", titles({"分店", "编号", "名称", "老师", "教室", "学员数量"}),
        "Command3", "Command4", Kind::Course, [](const std::string& id) { newFacade()->RemoveKC(id); },
        [this] { showCourses(); });
    periods_ = settingsTab(
        this, tabs_, "课时设置", "lstKS", titles({"编号", "上课时间", "下课时间"}), "Command5", "Command6",
        Kind::LessonPeriod, [](const std::string& id) { newFacade()->RemoveKS(id); },
        [this] { showPeriods(); });
    classrooms_ = settingsTab(
        this, tabs_, "教室设置", "lstJS", titles({"编号", "名称", "最大学员数量"}), "Command8", "Command9",
        Kind::Classroom, [](const std::string& id) { newFacade()->RemoveJS(id); },
        [this] { showClassrooms(); });
    fees_ = settingsTab(
        this, tabs_, "课时费设置", "lstKSF",
        titles({"编号", "代课老师", "课程", "代课费", "迟到扣", "请假扣", "旷课扣"}), "Command11",
        "Command12", Kind::LessonFee, [](const std::string& id) { newFacade()->RemoveKSF(id); },
        [this] { showFees(); });
    // The first fill waits until the tabs are built, since the show methods use the list pointers
    // set above. Each one has its own guard and its result is not looked at, so one list that
    // cannot be read does not decide about the next.
    showCourses();
    showPeriods();
    showClassrooms();
    showFees();
}

// ID goes in as the row's key and not as a cell, so the 编号 on screen is BH and is not what
// identifies the row. The six cells follow the six titles from the constructor, from Rshop under
// 分店 to SL under 学员数量. A column added there needs a cell added here.
void CourseSettingsWindow::showCourses() {
    guarded(this, [this] {
        courses_->beginFill();
        // What newFacade() returns is a temporary that ends with this initialization, so the loop
        // works from rows alone. A result that tests false skips the loop, but endFill() still
        // runs and closes what beginFill() opened.
        if (auto rows = newFacade()->KCSerach())
            for (const KCSZ& k : *rows)
                courses_->addRow(toKey(q(k.ID)), {q(k.Rshop), q(k.BH), q(k.MC), q(k.LS), q(k.JS), q(k.SL)});
        courses_->endFill();
    });
}

// Works like showCourses. Both times are shown as the text that was read; nothing here parses or
// reformats them.
void CourseSettingsWindow::showPeriods() {
    guarded(this, [this] {
        periods_->beginFill();
        if (auto rows = newFacade()->KSSerach())
            for (const KS& k : *rows)
                periods_->addRow(toKey(q(k.ID)), {q(k.BH), q(k.SKSJ), q(k.XKSJ)});
        periods_->endFill();
    });
}

// Works like showCourses. SL appears here as 最大学员数量, the most students a room takes, while the
// course list shows its own SL as 学员数量.
void CourseSettingsWindow::showClassrooms() {
    guarded(this, [this] {
        classrooms_->beginFill();
        if (auto rows = newFacade()->JSSerach())
            for (const JS& j : *rows)
                classrooms_->addRow(toKey(q(j.ID)), {q(j.BH), q(j.MC), q(j.SL)});
        classrooms_->endFill();
    });
}

// Works like showCourses, with seven cells for seven titles. The last four are the fee and the
// deductions for being late, on leave and absent, the same order in which save() passes its
// amounts.
void CourseSettingsWindow::showFees() {
    guarded(this, [this] {
        fees_->beginFill();
        if (auto rows = newFacade()->KSFSerach())
            for (const KSF& k : *rows)
                fees_->addRow(toKey(q(k.ID)), {q(k.BH), q(k.LS), q(k.KC), q(k.DKF), q(k.ChiDao), q(k.QingJia),
                                               q(k.KuangGong)});
        fees_->endFill();
    });
}

namespace {
// The box still has to be placed: callers pass it through grid.add, which gives the same box back
// for the member pointer.
QLineEdit* settingBox(QWidget* owner, const QString& name, const QString& text = {}) {
    QLineEdit* box = makeEdit(owner, name, text, 50);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// LessonFee leaves the switch and takes the last return, so there is a return value on every path.
// Without a default label, a compiler can warn when a new kind is not handled here.
QString dialogName(Kind kind) {
    switch (kind) {
    case Kind::Course:
        return QStringLiteral("frmKCAdd");
    case Kind::LessonPeriod:
        return QStringLiteral("frmKSAdd");
    case Kind::Classroom:
        return QStringLiteral("frmJSAdd");
    case Kind::LessonFee:
        break;
    }
    return QStringLiteral("frmKSFAdd");
}
} // namespace

// The box starts with "0", so one left untouched holds a number and not empty text. The check
// while typing is the first of two; save() tests the box again with numberAtSave or amountAtSave.
QLineEdit* CourseSettingDialog::numberBox(const QString& objectName, const QString& caption, FormGrid& grid) {
    QLineEdit* box = grid.add(caption, settingBox(this, objectName, QStringLiteral("0")));
    staff::checkNumberWhileTyping(this, box);
    return box;
}

// Builds only the boxes of the chosen kind. The later tests of places_, outlet_ and substitute_
// rely on the pointers of boxes that were not built being null. The owner is kept because save()
// refreshes its list.
CourseSettingDialog::CourseSettingDialog(CourseSettingsWindow* owner, Kind kind)
    : Dialog(owner, kind == Kind::LessonPeriod ? QStringLiteral("课时设置") : QStringLiteral("新增"),
             NoCloseBox),
      owner_(owner), kind_(kind) {
    setObjectName(dialogName(kind));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    // Members and object names are shared between kinds with different meanings. name_ is the 名称
    // of a course or classroom but the 课程 of a fee, and Text5 is places_ in two forms but leave_
    // in the fee form. An object name therefore identifies a box only together with the kind.
    switch (kind) {
    case Kind::Course:
        outlet_ = grid.add(QStringLiteral("分店名称"), makeCombo(this, QStringLiteral("Combo1")));
        number_ = grid.add(QStringLiteral("编号"), settingBox(this, QStringLiteral("Text2")));
        name_ = grid.add(QStringLiteral("名称"), settingBox(this, QStringLiteral("Text1")));
        teacher_ = grid.add(QStringLiteral("老师"), settingBox(this, QStringLiteral("Text3")));
        room_ = grid.add(QStringLiteral("教室"), settingBox(this, QStringLiteral("Text4")));
        places_ = numberBox(QStringLiteral("Text5"), QStringLiteral("学员数量"), grid);
        break;
    case Kind::LessonPeriod:
        number_ = grid.add(QStringLiteral("编号"), settingBox(this, QStringLiteral("Text2")));
        grid.skip();
        start_ = grid.add(QStringLiteral("上课时间"), makeTimePicker(this, QStringLiteral("DTPicker1")));
        end_ = grid.add(QStringLiteral("下课时间"), makeTimePicker(this, QStringLiteral("DTPicker2")));
        break;
    case Kind::Classroom:
        number_ = grid.add(QStringLiteral("编号"), settingBox(this, QStringLiteral("Text2")));
        name_ = grid.add(QStringLiteral("名称"), settingBox(this, QStringLiteral("Text1")));
        places_ = numberBox(QStringLiteral("Text5"), QStringLiteral("学员数量"), grid);
        break;
    case Kind::LessonFee:
        number_ = grid.add(QStringLiteral("编号"), settingBox(this, QStringLiteral("Text2")));
        grid.skip();
        substitute_ = grid.add(QStringLiteral("代课老师"), makeCombo(this, QStringLiteral("Combo1")));
        name_ = grid.add(QStringLiteral("课程"), settingBox(this, QStringLiteral("Text1")));
        fee_ = numberBox(QStringLiteral("Text3"), QStringLiteral("代课费"), grid);
        late_ = numberBox(QStringLiteral("Text4"), QStringLiteral("迟到扣"), grid);
        leave_ = numberBox(QStringLiteral("Text5"), QStringLiteral("请假扣"), grid);
        absent_ = numberBox(QStringLiteral("Text6"), QStringLiteral("旷课扣"), grid);
        break;
    }
    layout->addLayout(grid.layout());
    // The address of ok_ is passed so that the member points to the 确定 button, which save()
    // disables later.
    layout->addLayout(okLeaveRow(
        this, [this] { save(); }, &ok_));
    // The pick lists are filled last, when the form and its buttons are already complete, so a
    // failed read costs the choices and not the layout.
    guarded(this, [this] {
        if (outlet_)
            setComboItems(outlet_, outletNames());
        if (substitute_)
            setComboItems(substitute_, staff::coachNames());
    });
}

// One row per opening: 确定 is disabled once it stored its row. Counts and
// amounts are checked again here, so a box left wrong is never stored.
void CourseSettingDialog::save() {
    // places_ is null for a lesson period and a lesson fee, which skips this check.
    if (places_ && !numberAtSave(this, places_))
        return;
    std::string amounts[4];
    if (kind_ == Kind::LessonFee) {
        // The order of the boxes decides the arguments of AddKSF: amounts[0] is the fee, then
        // late, leave and absent. The amounts are all read before the facade is made, so a refusal
        // at the third box has stored nothing.
        QLineEdit* boxes[] = {fee_, late_, leave_, absent_};
        for (int i = 0; i < 4; ++i) {
            const auto amount = amountAtSave(this, boxes[i]);
            if (!amount)
                return;
            amounts[i] = s(amountText(*amount));
        }
    }
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        switch (kind_) {
        case Kind::Course:
            // The arguments are all strings, so the compiler cannot notice two that are exchanged.
            // The outlet is third here although the form shows it first.
            dbc->AddKC(s(number_->text()), s(name_->text()), s(outlet_->currentText()), s(teacher_->text()),
                       s(room_->text()), s(places_->text()));
            break;
        case Kind::LessonPeriod:
            dbc->AddKS(s(number_->text()), s(timeText(start_)), s(timeText(end_)));
            break;
        case Kind::Classroom:
            dbc->AddJS(s(number_->text()), s(name_->text()), s(places_->text()));
            break;
        case Kind::LessonFee:
            dbc->AddKSF(s(number_->text()), s(substitute_->currentText()), s(name_->text()), amounts[0],
                        amounts[1], amounts[2], amounts[3]);
            break;
        }
    });
    if (!done)
        return;
    // Reached only after the row was stored. The dialog stays open with its button disabled, so a
    // second click cannot add the same row again. After a failure the button stays enabled and the
    // entries can be sent once more.
    entriesStored();
    ok_->setEnabled(false);
    switch (kind_) {
    case Kind::Course:
        owner_->showCourses();
        break;
    case Kind::LessonPeriod:
        owner_->showPeriods();
        break;
    case Kind::Classroom:
        owner_->showClassrooms();
        break;
    case Kind::LessonFee:
        owner_->showFees();
        break;
    }
}

namespace {
void registerCourseSettings() {
    registerDialog<CourseSettingsWindow>(QStringLiteral("frmKCSZ"));
}
} // namespace

// registerCourseSettings is local to this source, so this line is what makes the window known
// under its name.
TAVIK_REGISTER(registerCourseSettings);

} // namespace tavik::ui
