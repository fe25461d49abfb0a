// The attendance register: the main window's list with its toolbar, the add
// dialog and the search dialog.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "staff/StaffWindows.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"
#include "ui/SearchQuery.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {

// The main window's attendance list: every row, or a search's rows.
const std::initializer_list<RecordText CQ::*> AttendanceColumns = {
    &CQ::Rshop, &CQ::BH, &CQ::Employee, &CQ::DateOn, &CQ::CD, &CQ::ZT, &CQ::QJ, &CQ::KG};

// Reads every row, so it also undoes a search. The rows go to the frame one by one through the
// sink, in the order of AttendanceColumns, which the search uses too, so both fill the same
// columns.
void refreshAttendance(MainWindow&, ListFrame& frame) {
    frame.fillRows(
        [](const eTavecDBCall::RowSink& row) { return newFacade()->CQSerachRows(AttendanceColumns, row); });
}

// Only 删除 reloads from here. The add dialog asks for its own reload after each save, and the
// search dialog fills the list itself.
void attendanceToolbar(MainWindow& main, ListFrame& frame, Button button) {
    switch (button) {
    // The braces are needed: without them the later case labels would jump past the construction
    // of window, which C++ does not allow.
    case Button::Add: {
        AttendanceAddWindow window(&main);
        window.exec();
        break;
    }
    case Button::Search: {
        AttendanceSearchWindow window(&main);
        window.exec();
        break;
    }
    case Button::Export: {
        ExportSpec spec;
        spec.title = QStringLiteral("出勤记录表");
        // The titles are taken from the list on screen, and only the Branch column gets another
        // one for the sheet.
        spec.columnTitles = frame.list()->columnTitles();
        spec.retitle(AttendanceColumn::Branch, QStringLiteral("所属分部"));
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    case Button::Delete: {
        // With no row selected the user gets a message and the list is still read again, in case
        // it is out of date.
        const auto id = frame.list()->selectedId();
        if (!id) {
            infoBox(&main, QStringLiteral("内容为空"));
            main.refresh(Refresh::ShowCQ);
            break;
        }
        if (!confirmDelete(&main))
            break;
        // The reload runs only after a successful deletion, and it brings back the full list even
        // if a search result was showing.
        if (guarded(&main, [&] { newFacade()->DeleteCQ(*id); }))
            main.refresh(Refresh::ShowCQ);
        break;
    }
    default: // 查看 and 修改: attendance rows are never changed
        break;
    }
}

// Ties the list to the main window twice: Refresh::ShowCQ leads to refreshAttendance, and clicks
// on Toolbar19 go to attendanceToolbar.
void registerAttendance() {
    registerRefresher(Refresh::ShowCQ, refreshAttendance);
    registerToolbarHandler(QStringLiteral("Toolbar19"), attendanceToolbar);
}

} // namespace

TAVIK_REGISTER(registerAttendance);

namespace {
// The staff list's columns, named in the order of their titles.
enum class StaffColumn {
    // The values serve as column indexes counted from 0, so Name is 0, FileNumber 4 and Remark 12.
    // The order must stay that of the titles and of the cells given to addRow in
    // AttendanceAddWindow; otherwise take copies the wrong cells.
    Name,
    Sex,
    Age,
    Place,
    FileNumber,
    DrivingLicence,
    Address,
    Phone,
    HiredOn,
    Education,
    Post,
    Status,
    Remark
};
} // namespace

AttendanceAddWindow::AttendanceAddWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("新增"), NoCloseBox) {
    setObjectName(QStringLiteral("frmCQAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    auto* staffFrame = new QGroupBox(QStringLiteral("选择员工"), this);
    auto* staffLayout = new QVBoxLayout(staffFrame);
    staff_ = makeList(staffFrame, QStringLiteral("lstEmployee"),
                      {QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("年龄"),
                       QStringLiteral("位置"), QStringLiteral("档案号"), QStringLiteral("驾驶证号"),
                       QStringLiteral("地址"), QStringLiteral("电话"), QStringLiteral("聘用时间"),
                       QStringLiteral("学历"), QStringLiteral("岗位"), QStringLiteral("状态"),
                       QStringLiteral("备注")});
    // A click on any cell counts, since only the row of the index is used.
    QObject::connect(staff_, &QAbstractItemView::clicked, this,
                     [this](const QModelIndex& index) { take(index.row()); });
    staffLayout->addWidget(staff_);
    layout->addWidget(staffFrame);

    FormGrid grid(this, 2);
    name_ = grid.add(QStringLiteral("姓名"), makeEdit(this, QStringLiteral("Text1")));
    number_ = grid.add(QStringLiteral("员工编号"), makeEdit(this, QStringLiteral("Text2")));
    outlet_ = grid.add(QStringLiteral("所属分部"), makeCombo(this, QStringLiteral("Combo1")));
    date_ = grid.add(QStringLiteral("日期"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    layout->addLayout(grid.layout());
    auto* kinds = new QHBoxLayout;
    // The buttons share one parent, so Qt makes them exclusive: checking one clears the others.
    const auto option = [this, kinds](const char* name, const char* caption) {
        auto* button = new QRadioButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromUtf8(name));
        kinds->addWidget(button);
        return button;
    };
    late_ = option("Option1", "迟到");
    early_ = option("Option2", "早退");
    leave_ = option("Option3", "请假");
    absent_ = option("Option4", "旷工");
    // One option is checked from the start, and exclusive buttons cannot be cleared by clicking,
    // so save always finds exactly one kind.
    late_->setChecked(true);
    layout->addLayout(kinds);
    layout->addLayout(okLeaveRow(this, [this] { save(); }));

    guarded(this, [this] {
        // The staff list and the outlets share one guarded call, so an exception while reading the
        // staff also leaves the outlets unfilled.
        staff_->beginFill();
        if (auto people = newFacade()->ShowEmployee())
            for (const Employee& e : *people)
                staff_->addRow(toKey(q(e.ID)),
                               {q(e.EmployeeName), q(e.Sex), q(e.Age), q(e.Posi), q(e.License), q(e.Card),
                                q(e.Address), q(e.Phone), q(e.PyTime), q(e.Degreen), q(e.EType), q(e.Status),
                                q(e.Descri)});
        staff_->endFill();
        setComboItems(outlet_, outletNames());
    });
}

// The employee's name and number (the list's "档案号") go into the boxes,
// which can also be typed into.
void AttendanceAddWindow::take(int row) {
    // An invalid model index has row -1, which is turned away here along with rows past the end.
    if (row < 0 || row >= staff_->count())
        return;
    name_->setText(staff_->text(row, StaffColumn::Name));
    number_->setText(staff_->text(row, StaffColumn::FileNumber));
}

// The dialog stays open with its values, for the next row.
void AttendanceAddWindow::save() {
    // Name, number and outlet must be filled before anything is stored. The name and number need
    // not match a row of the staff list.
    if (!allFilled(this, {{name_, QStringLiteral("会员姓名不能为空")},
                          {number_, QStringLiteral("会员编号不能为空")},
                          {outlet_, QStringLiteral("所属分部不能为空")}}))
        return;
    // The chosen kind is stored as "是" and the other three as empty strings. With 早退 checked,
    // early_ gives "是" while leave_, late_ and absent_ give "".
    const auto flag = [](const QRadioButton* option) {
        return option->isChecked() ? std::string("是") : std::string();
    };
    // AddCQ takes the flags as leave, late, early, absent, which is not the order on screen. All
    // arguments here are text, so the compiler would not notice a swap.
    if (guarded(this, [&] {
            newFacade()->AddCQ(s(outlet_->currentText()), s(name_->text()), flag(leave_), flag(late_),
                               flag(early_), flag(absent_), s(number_->text()), s(pickerText(date_)));
        })) {
        // Reached only when the row was stored; after a failure the entries still count as unsaved
        // and the list is not read again.
        entriesStored();
        MainWindow::refreshIfOpen(Refresh::ShowCQ);
    }
}

AttendanceSearchWindow::AttendanceSearchWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("查询"), NoCloseBox) {
    setObjectName(QStringLiteral("frmCQSe"));
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 1);
    outlet_ = grid.add(QStringLiteral("所属分部"), makeCombo(this, QStringLiteral("Combo1")));
    employee_ = grid.add(QStringLiteral("员工姓名"), makeCombo(this, QStringLiteral("Combo2")));
    layout->addLayout(grid.layout());
    auto* dates = new QHBoxLayout;
    // The box starts unchecked, so the two dates play no part in a search until it is ticked.
    byDate_ = new QCheckBox(QStringLiteral("时间"), this);
    byDate_->setObjectName(QStringLiteral("Check1"));
    dates->addWidget(byDate_);
    from_ = makeDatePicker(this, QStringLiteral("DTPicker1"));
    dates->addWidget(from_);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    to_ = makeDatePicker(this, QStringLiteral("DTPicker2"));
    dates->addWidget(to_);
    layout->addLayout(dates);
    layout->addLayout(okLeaveRow(this, [this] { search(); }));
    guarded(this, [this] {
        fillOutlets(outlet_);
        fillStaff(employee_);
    });
}

// The result replaces the main window's list; the dialog stays open.
void AttendanceSearchWindow::search() {
    // The conditions gather in query, which keeps its text and its values apart; both are handed
    // to the facade together below.
    SearchQuery query("SELECT * FROM cq");
    if (byDate_->isChecked())
        query.wholeDays("dateon", from_->date(), to_->date());
    query.equal("employee", employee_->currentText());
    query.equal("rshop", outlet_->currentText());
    // The result has nowhere to go unless the main window has the attendance list open, so without
    // it the search ends before any query is sent.
    ListFrame* frame = MainWindow::openFrameOfList(QStringLiteral("lstCQ"));
    if (!frame)
        return;
    guarded(this, [&] {
        // ORDER BY is added last because SQL wants it after the conditions. The rows come in the
        // order of CQID and use the same columns as the full list.
        frame->fillRows([&](const eTavecDBCall::RowSink& row) {
            return newFacade()->CQSerachByWNRows(query.text() + " ORDER BY CQID", query.values(),
                                                 AttendanceColumns, row);
        });
    });
}

} // namespace tavik::ui
