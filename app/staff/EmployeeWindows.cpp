// Staff and coaches: the main window's two lists with their toolbars, and the
// windows that add, change and show one person.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "staff/StaffSequences.h"
#include "staff/StaffWindows.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

using Role = EmployeeWindow::Role;
using Mode = EmployeeWindow::Mode;

namespace {

// The message for a toolbar button that needs a selected row when there is none.
const QString Empty = QStringLiteral("内容为空");

// Sets the tab order of a window's boxes; the first has the focus when it opens.
void tabChain(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        // A null entry is passed over without breaking the chain: for {a, null, b} the order runs
        // from a straight to b. The focus goes to the first entry that is not null.
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        else
            widget->setFocus();
        previous = widget;
    }
}

// A staff window has one name for both Modify and View, while a coach has a separate name for each
// of the three modes. Code that looks for frmEmployeeModify cannot tell from the name whether the
// record may be changed.
QString windowName(Role role, Mode mode) {
    if (role == Role::Staff)
        return mode == Mode::Add ? QStringLiteral("frmEmployeeAdd") : QStringLiteral("frmEmployeeModify");
    switch (mode) {
    case Mode::Add:
        return QStringLiteral("frmEmployeeAdd1");
    case Mode::Modify:
        return QStringLiteral("frmEmployeeModify1");
    case Mode::View:
        break;
    }
    return QStringLiteral("frmEmployeeShow1");
}

QString caption(Mode mode) {
    switch (mode) {
    case Mode::Add:
        return QStringLiteral("添加");
    case Mode::Modify:
        return QStringLiteral("修改");
    case Mode::View:
        break;
    }
    return QStringLiteral("查看");
}

} // namespace

// Builds one window for two roles and three modes. A box that a combination does not need is not
// built, and the later code asks the pointer instead of working out role and mode again, so such
// pointers must be null. id is needed for Modify and View, and Add leaves it out.
EmployeeWindow::EmployeeWindow(QWidget* parent, Role role, Mode mode, std::optional<Id> id)
    : Dialog(parent, caption(mode)), role_(role), mode_(mode), id_(id) {
    setObjectName(windowName(role, mode));
    // Only a window that can store something holds its entries; a view has nothing to lose.
    if (mode != Mode::View)
        holdEntries();
    const bool coachView = role == Role::Coach && mode == Mode::View;
    const bool adding = mode == Mode::Add;
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    name_ = grid.add(QStringLiteral("姓名"), makeEdit(this, QStringLiteral("Text1"), {}, 15));
    if (coachView)
        groupBox_ = grid.add(QStringLiteral("班组"), makeEdit(this, QStringLiteral("Text9")));
    else
        grid.skip();
    licence_ = grid.add(QStringLiteral("身份证"), makeEdit(this, QStringLiteral("Text2"), {}, 30));
    file_ = grid.add(QStringLiteral("档案号"), makeEdit(this, QStringLiteral("Text3"), {}, 30));
    address_ = grid.add(QStringLiteral("住址"), makeEdit(this, QStringLiteral("Text4"), {}, 50));
    grid.skip();
    phone_ = grid.add(QStringLiteral("电话"), makeEdit(this, QStringLiteral("Text5"), {}, 15));
    age_ = grid.add(QStringLiteral("年龄"), makeEdit(this, QStringLiteral("Text7"), {}, 3));
    sex_ = grid.add(QStringLiteral("性别"),
                    makeCombo(this, QStringLiteral("Combo1"), staff::titles({"男", "女"}), {}, false));
    education_ =
        grid.add(QStringLiteral("学历"), makeCombo(this, QStringLiteral("Combo2"),
                                                   staff::titles({"高中", "大专", "本科", "硕士", "博士"})));
    // Exactly one of hiredPicker_ and hiredText_ exists. A new person gets a date picker, and an
    // existing one shows the stored date as text, which save() must then check.
    if (adding)
        hiredPicker_ =
            grid.add(QStringLiteral("聘用时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    else
        hiredText_ = grid.add(QStringLiteral("聘用时间"), makeEdit(this, QStringLiteral("Text8")));
    if (role == Role::Staff)
        position_ = grid.add(QStringLiteral("岗位"), makeCombo(this, QStringLiteral("Combo3")));
    else
        grid.skip();
    // Object names change meaning with the mode. Combo4 is the place when adding and the status
    // otherwise, and Text8 is the remark when adding and the hiring date otherwise. A coach's view
    // has the status as plain text and no place box, so outlet_ stays null there.
    if (adding) {
        outlet_ = grid.add(QStringLiteral("位置"), makeCombo(this, QStringLiteral("Combo4"), {}, {}, false));
        grid.skip();
    } else if (coachView) {
        statusText_ = grid.add(QStringLiteral("状态"), makeEdit(this, QStringLiteral("Text10")));
        grid.skip();
    } else {
        status_ = grid.add(QStringLiteral("状态"), makeCombo(this, QStringLiteral("Combo4"),
                                                             staff::titles({"待命", "出车", "休息"})));
        outlet_ = grid.add(QStringLiteral("位置"), makeCombo(this, QStringLiteral("Combo5")));
    }
    remark_ = grid.add(QStringLiteral("备注"),
                       makeEdit(this, adding ? QStringLiteral("Text8") : QStringLiteral("Text6"), {}, 100));
    layout->addLayout(grid.layout());

    if (coachView) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        auto* print = makeButton(this, QStringLiteral("Command1"), QStringLiteral("打印"), [] {});
        print->setEnabled(false); // there is no printed staff record
        row->addWidget(print);
        row->addWidget(leaveButton(this));
        layout->addLayout(row);
    } else {
        layout->addLayout(okLeaveRow(
            this, [this] { save(); }, &ok_));
        // A view shows the record and saves nothing.
        ok_->setEnabled(mode != Mode::View);
    }

    // The tab orders are the club's own. A new staff member's window still
    // opens in 姓名, as the coach's does: a name typed at once would be lost
    // in the drop-down 位置 its chain starts with.
    if (adding && role == Role::Staff) {
        // The chain gives the focus to outlet_, its first entry, so the call on name_ has to come
        // after it to win.
        tabChain({outlet_, position_, education_, sex_, hiredPicker_, remark_, age_, phone_, address_, file_,
                  licence_, name_});
        name_->setFocus();
    } else if (adding)
        tabChain({name_, licence_, file_, address_, phone_, age_, remark_, sex_, education_, outlet_,
                  hiredPicker_});
    else if (coachView)
        tabChain({statusText_, remark_, name_, licence_, file_, address_, phone_, age_, hiredText_, sex_,
                  education_, groupBox_});
    else if (role == Role::Staff)
        tabChain({outlet_, status_, remark_, name_, licence_, file_, address_, phone_, age_, hiredText_, sex_,
                  education_, position_});
    else
        tabChain({outlet_, remark_, name_, licence_, file_, address_, phone_, age_, hiredText_, education_,
                  sex_, status_});

    // The lists are filled before load(), so the stored place and position are written last and
    // are what the boxes show. The record is read only for Modify and View; load() uses
    // hiredText_, which an add window does not have.
    guarded(this, [&] {
        if (outlet_)
            setComboItems(outlet_, outletNames());
        if (position_)
            setComboItems(position_, staff::positionNames());
        if (!adding)
            load();
    });
    // The pick lists of a change are read again whenever the operator enters
    // them; what the box shows stays.
    if (mode == Mode::Modify) {
        // outlet_ and position_ are tested because a coach has no position box. Each read has its
        // own guard, since it runs later, outside the guard of the constructor.
        if (outlet_)
            onEnter(outlet_, [this] { guarded(this, [this] { setComboItems(outlet_, outletNames()); }); });
        if (position_)
            onEnter(position_,
                    [this] { guarded(this, [this] { setComboItems(position_, staff::positionNames()); }); });
    }
}

// Copies the stored record into the boxes. Without an id, or when no row is found, it returns
// early and the boxes stay blank. Boxes that only some windows have are tested before use; the
// others exist in each window that calls this.
void EmployeeWindow::load() {
    if (!id_)
        return;
    auto found = newFacade()->ShowEmployeeByID(*id_);
    if (!found || found->empty())
        return;
    const Employee& e = found->front();
    name_->setText(q(e.EmployeeName));
    licence_->setText(q(e.License));
    file_->setText(q(e.Card));
    address_->setText(q(e.Address));
    phone_->setText(q(e.Phone));
    // 性别 is set by looking its text up in the list, while the other boxes take the stored text
    // directly. A value other than 男 or 女 gives index -1, which selects nothing, and save() then
    // asks for it.
    sex_->setCurrentIndex(sex_->findText(q(e.Sex)));
    age_->setText(q(e.Age));
    hiredText_->setText(q(e.PyTime));
    education_->setEditText(q(e.Degreen));
    remark_->setText(q(e.Descri));
    if (position_)
        position_->setEditText(q(e.EType));
    if (status_)
        status_->setEditText(q(e.Status));
    if (statusText_)
        statusText_->setText(q(e.Status));
    if (outlet_)
        outlet_->setEditText(q(e.Posi));
    // The group is kept even when there is no box for it, because store() passes it back for a
    // coach. Without this line, changing only a coach's phone number would also write an empty
    // group.
    group_ = q(e.BZ);
    if (groupBox_)
        groupBox_->setText(group_);
}

// Checks the boxes one after another and stops at the first that fails, so the operator sees one
// message at a time. store() is reached only when the checks have passed.
void EmployeeWindow::save() {
    // The coach add window words its messages shorter.
    const bool shortWords = role_ == Role::Coach && mode_ == Mode::Add;
    // This prefix gives the two wordings: an empty name is answered with "姓名不能为空" when adding a
    // coach and with "职员姓名不能为空" in the other windows.
    const QString who = shortWords ? QString() : QStringLiteral("职员");
    // Each box in turn: filled, then in the form its text must have.
    if (!allFilled(this, {{name_, who + QStringLiteral("姓名不能为空")},
                          {licence_, who + QStringLiteral("身份证不能为空")}}))
        return;
    const auto licence = staff::identityCardNumber(s(licence_->text()));
    if (!licence)
        return refuse(this, who + QStringLiteral("身份证应为数字"), licence_);
    // What is stored is shown: a check letter typed "x" as "X".
    licence_->setText(q(*licence));
    if (!allFilled(this, {{address_, who + QStringLiteral("住址不能为空")},
                          {phone_, who + QStringLiteral("电话不能为空")}}))
        return;
    if (!isNumeric(phone_->text()))
        return refuse(this, QStringLiteral("电话应为数字"), phone_);
    if (!allFilled(this, {{age_, who + QStringLiteral("年龄不能为空")}}))
        return;
    if (!isNumeric(age_->text()))
        return refuse(this, QStringLiteral("年龄应为数字"), age_);
    if (!allFilled(this, {{sex_, who + QStringLiteral("性别不能为空")},
                          {education_, who + QStringLiteral("学历不能为空")}}))
        return;
    // A change shows the hiring date as text, which must read as a date.
    if (hiredText_) {
        // An add window has no hiredText_ and skips this step, since its picker supplies the date.
        if (!allFilled(this, {{hiredText_, QStringLiteral("职员聘用时间不能为空")}}))
            return;
        if (!dateOf(hiredText_->text()))
            return refuse(this, QStringLiteral("职员聘用时间格式不正确"), hiredText_);
    }
    // Only staff have a position box; for a coach the pointer is null and the test is skipped.
    if (position_ && !allFilled(this, {{position_, QStringLiteral("职员岗位不能为空")}}))
        return;
    // A change also has the status, and checks the place with it.
    if (status_ && !allFilled(this, {{status_, QStringLiteral("状态不能为空")},
                                     {outlet_, QStringLiteral("位置不能为空")}}))
        return;
    store();
}

// Sends the boxes to one of four facade calls, chosen by role and mode, and closes the window on
// success. When the call fails or reports no row, the window stays open with its entries.
void EmployeeWindow::store() {
    const bool staffRole = role_ == Role::Staff;
    Rows changed = 0;
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        const std::string hired = s(hiredPicker_ ? pickerText(hiredPicker_) : hiredText_->text());
        // A coach has no position box, so a new one is stored with the fixed type 教练. The call
        // that changes a coach takes no type and passes the group in that place.
        const std::string position = staffRole ? s(position_->currentText()) : std::string("教练");
        if (mode_ == Mode::Add) {
            // The tuple holds the twelve values that both add calls share, and std::apply spreads
            // them as arguments. The order matters: sex comes before age here, but the two Modify
            // calls take age before sex. As the values are all strings, an exchange would compile
            // without complaint.
            const auto values = std::tuple(s(name_->text()), s(address_->text()), s(licence_->text()),
                                           s(file_->text()), s(phone_->text()), s(sex_->currentText()),
                                           s(age_->text()), hired, s(education_->currentText()),
                                           s(remark_->text()), position, s(outlet_->currentText()));
            // A coach is a row with a work group: the add window has no box for
            // it, so a new coach starts in the empty group.
            changed = staffRole ? std::apply([&](const auto&... v) { return dbc->AddEmployee(v...); }, values)
                                : std::apply([&](const auto&... v) { return dbc->AddWXG(v..., ""); }, values);
            return;
        }
        // id_ is read without a test, so a window opened with Modify must be given an id. The
        // callers below check the selection first, and a view cannot get here because its button
        // is disabled.
        const std::string id = std::to_string(*id_);
        changed = staffRole
                      ? dbc->ModifyEmployee(id, s(name_->text()), s(address_->text()), s(licence_->text()),
                                            s(file_->text()), s(phone_->text()), s(age_->text()),
                                            s(sex_->currentText()), hired, s(education_->currentText()),
                                            s(remark_->text()), position, s(status_->currentText()),
                                            s(outlet_->currentText()))
                      : dbc->ModifyEmployee1(id, s(name_->text()), s(address_->text()), s(licence_->text()),
                                             s(file_->text()), s(phone_->text()), s(age_->text()),
                                             s(sex_->currentText()), hired, s(education_->currentText()),
                                             s(remark_->text()), s(group_), s(status_->currentText()),
                                             s(outlet_->currentText()));
    });
    if (!done)
        return;
    if (changed == 0) {
        infoBox(this, QStringLiteral("没有找到该记录，未修改"));
        return;
    }
    // The refresh belongs here because openStaffRecord does none after its window closes. The
    // toolbar refreshes again after Add and Modify.
    MainWindow::refreshIfOpen(staffRole ? Refresh::EmployeeSerach : Refresh::WXGSerach);
    accept();
}

namespace {

// One person per row of the staff list (every employee row) or the coach list
// (the rows with a work group), which shows no staff type.
using E = Employee;
// Names the fields to read as member pointers, in the order of the list's columns. Rows go to the
// sink that fillRows supplies, and so are not collected here first.
void refreshStaff(MainWindow&, ListFrame& frame) {
    frame.fillRows([](const eTavecDBCall::RowSink& row) {
        return newFacade()->ShowEmployeeRows({&E::EmployeeName, &E::Sex, &E::Age, &E::Posi, &E::License,
                                              &E::Card, &E::Address, &E::Phone, &E::PyTime, &E::Degreen,
                                              &E::EType, &E::Status, &E::Descri},
                                             row);
    });
}

// The same order as for staff, only without EType. License is fifth in both lists, so leaving out
// the later EType does not move it.
void refreshCoaches(MainWindow&, ListFrame& frame) {
    frame.fillRows([](const eTavecDBCall::RowSink& row) {
        return newFacade()->ShowWXGRows({&E::EmployeeName, &E::Sex, &E::Age, &E::Posi, &E::License, &E::Card,
                                         &E::Address, &E::Phone, &E::PyTime, &E::Degreen, &E::Status,
                                         &E::Descri},
                                        row);
    });
}

void deletePerson(MainWindow& main, Id id) {
    // A row that is also an operator's login may be deleted only by an
    // operator who may edit operators (the permission of "权限设置").
    staff::Deletion outcome = staff::Deletion::Gone;
    if (!guarded(&main, [&] {
            // The permission is looked up here and passed in, so deleteEmployee itself decides
            // whether a row that is an operator may go. An outcome other than the two below gives
            // no message, and the caller refreshes the list in each case.
            outcome = staff::deleteEmployee(id, staff::mainAllows(QStringLiteral("mnuPassword")));
        }))
        return;
    if (outcome == staff::Deletion::OperatorKept)
        infoBox(&main, QStringLiteral("该职员是系统操作员，您没有删除操作员的权限"));
    else if (outcome == staff::Deletion::Gone)
        infoBox(&main, QStringLiteral("没有找到该记录，未删除"));
}

// Serves both lists; the role chooses the refresher, the window and the export title. The selected
// id is read once at the start, so a change or deletion applies to the row that was selected when
// the button was pressed.
void peopleToolbar(MainWindow& main, ListFrame& frame, Button button, Role role) {
    const Refresh refresher = role == Role::Staff ? Refresh::EmployeeSerach : Refresh::WXGSerach;
    const auto id = frame.list()->selectedId();
    // Shows the message itself when no row is selected, so callers only branch on the result. *id
    // may be read only after it returned true.
    const auto rowGiven = [&] {
        if (!id)
            infoBox(&main, Empty);
        return id.has_value();
    };
    switch (button) {
    case Button::Add: {
        EmployeeWindow window(&main, role, Mode::Add);
        window.exec();
        main.refresh(refresher);
        break;
    }
    case Button::View:
        if (rowGiven()) {
            EmployeeWindow window(&main, role, Mode::View, id);
            window.exec();
        }
        break;
    case Button::Modify:
        if (rowGiven()) {
            EmployeeWindow window(&main, role, Mode::Modify, id);
            window.exec();
        }
        // The list is read again even when no row was selected or the change was cancelled; View
        // has no such step.
        main.refresh(refresher);
        break;
    case Button::Export: {
        ExportSpec spec;
        spec.title = role == Role::Staff ? QStringLiteral("职员表") : QStringLiteral("教练信息表");
        // Title and column heads come from the list on screen, so the export follows its columns.
        // The retitle works for both roles because the identity number stands in the same column
        // in each list.
        spec.columnTitles = frame.list()->columnTitles();
        // The workbook heads the identity-card column by its meaning.
        spec.retitle(EmployeeColumn::IdentityNumber, QStringLiteral("身份证号"));
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    case Button::Print:
        rowGiven(); // there is no printed list
        break;
    case Button::Delete:
        // Without a selection the button still reads the list again after the message. Answering
        // no to the question below leaves the list untouched.
        if (!rowGiven()) {
            main.refresh(refresher);
            break;
        }
        if (!confirmDelete(&main))
            break;
        deletePerson(main, *id);
        main.refresh(refresher);
        break;
    default:
        break;
    }
}

// The staff list's double-click: a change for an operator who may change
// staff, a view for one who may only look.
void openStaffRecord(QWidget* parent) {
    ListFrame* frame = MainWindow::openFrameOfList(QStringLiteral("lstEmployee"));
    // The frame may be null when the list is not open, which counts as no selection. In both cases
    // nothing opens and no message appears, unlike with the toolbar buttons.
    const auto id = frame ? frame->list()->selectedId() : std::nullopt;
    if (!id)
        return;
    EmployeeWindow window(parent, Role::Staff,
                          staff::mainAllows(QStringLiteral("Toolbar8#3")) ? Mode::Modify : Mode::View, id);
    window.exec();
}

void registerPeople() {
    registerRefresher(Refresh::EmployeeSerach, refreshStaff);
    registerRefresher(Refresh::WXGSerach, refreshCoaches);
    // Both toolbars lead to peopleToolbar and differ only in the role they pass, so a change to a
    // button there affects staff and coaches alike.
    registerToolbarHandler(QStringLiteral("Toolbar8"), [](MainWindow& main, ListFrame& frame, Button button) {
        peopleToolbar(main, frame, button, Role::Staff);
    });
    registerToolbarHandler(QStringLiteral("Toolbar40"),
                           [](MainWindow& main, ListFrame& frame, Button button) {
                               peopleToolbar(main, frame, button, Role::Coach);
                           });
    registerWindow(QStringLiteral("frmEmployeeModify"), openStaffRecord);
}

} // namespace

// registerPeople is local to this source, so the refreshers, toolbars and the double-click window
// are connected only through this line.
TAVIK_REGISTER(registerPeople);

} // namespace tavik::ui
