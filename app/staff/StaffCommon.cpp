#include "staff/StaffCommon.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "ui/ExcelExport.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/MemberPicker.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavik::ui::staff {

QStringList titles(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

QStringList coachNames() {
    return namesOf(newFacade()->ShowWXG(), &Employee::EmployeeName);
}
QStringList positionNames() {
    return namesOf(newFacade()->ShowGW(), &GW::MC);
}
QStringList shiftNames() {
    return namesOf(newFacade()->BCSZSerach(), &BCSZ::MC);
}
QStringList courseNames() {
    return namesOf(newFacade()->KCSerach(), &KCSZ::MC);
}
QStringList classroomNames() {
    return namesOf(newFacade()->JSSerach(), &JS::MC);
}
QStringList exerciseNames() {
    return namesOf(newFacade()->XLXMSerach(), &XLXM::MC);
}

ListFrame* mainFrame(const QString& listName) {
    MainWindow* main = MainWindow::instance();
    return main ? main->frameOfList(listName) : nullptr;
}

void refreshMain(const QString& method) {
    if (MainWindow* main = MainWindow::instance())
        main->refresh(method);
}

bool mainAllows(const QString& control) {
    MainWindow* main = MainWindow::instance();
    return !main || main->controlEnabled(control);
}

QString newNumber(const QString& prefix, const char* table) {
    const auto taken = [table](const QString& number) {
        return newFacade()->DocumentNumberTaken(table, s(number));
    };
    const bool withHour = prefix == QStringLiteral("PB") || prefix == QStringLiteral("QJTB");
    return withHour ? documentNumber(prefix, true, taken)
                    : documentNumber(prefix, NumberTime::MinuteSecond, taken);
}

void Total::add(const RecordText& value) {
    if (auto amount = amountOf(q(value)))
        sum_ += *amount;
}

void exportList(QWidget* window, const ReportList* list, const QString& title) {
    ExportSpec spec;
    spec.title = title;
    spec.columnTitles = list->columnTitles();
    exportListToExcel(window, *list, spec);
}

void checkNumberWhileTyping(QWidget* window, QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [window, box](const QString& text) {
        if (isNumeric(text))
            return;
        infoBox(window, QStringLiteral("类型错误"));
        box->setFocus();
    });
}

bool numberAtSave(QWidget* window, QLineEdit* box) {
    if (isNumeric(box->text()))
        return true;
    infoBox(window, QStringLiteral("类型错误"));
    box->setFocus();
    return false;
}

std::optional<Money> amountAtSave(QWidget* window, QLineEdit* box) {
    if (auto amount = amountOf(box->text()))
        return amount;
    infoBox(window, QStringLiteral("类型错误"));
    box->setFocus();
    return std::nullopt;
}

namespace {
// A member date picker shows nothing until a member's date is shown in it.
QDateEdit* memberDate(QWidget* owner, const QString& name) {
    QDateEdit* picker = makeDatePicker(owner, name);
    picker->setMinimumDate(QDate(1900, 1, 1));
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDate(picker->minimumDate());
    return picker;
}
} // namespace

MemberPanel::MemberPanel(Dialog* window, int extras) : window_(window) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请选择"), window));
    searchBy_ = makeCombo(window, QStringLiteral("Combo1"),
                          {QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("手牌号")},
                          QStringLiteral("会员卡号"));
    row->addWidget(searchBy_);
    searchText_ = makeEdit(window, QStringLiteral("Text1"));
    row->addWidget(searchText_, 1);
    row->addWidget(
        makeButton(window, QStringLiteral("Command1"), QStringLiteral("查询"), [this] { search(); }));
    searchRow_ = row;

    frame_ = new QGroupBox(QStringLiteral("基本资料"), window);
    FormGrid grid(frame_, 4);
    card_ = grid.add(QStringLiteral("会员卡号"), makeEdit(frame_, QStringLiteral("Text13")));
    card_->setEnabled(extras & CardTyped);
    name_ = grid.add(QStringLiteral("会员名称"), makeShown(frame_, QStringLiteral("Text2")));
    consultant_ = grid.add(QStringLiteral("会籍顾问"), makeCombo(frame_, QStringLiteral("Combo3")));
    category_ = grid.add(QStringLiteral("会员类型"), makeCombo(frame_, QStringLiteral("Combo4")));
    licence_ = grid.add(QStringLiteral("身份证号"), makeEdit(frame_, QStringLiteral("Text4")));
    outlet_ = grid.add(QStringLiteral("所属分部"), makeCombo(frame_, QStringLiteral("Combo7")));
    if (extras & SexAndTag)
        grid.add(QStringLiteral("性别"),
                 makeCombo(frame_, QStringLiteral("Combo13"), {QStringLiteral("男"), QStringLiteral("女")},
                           QStringLiteral("男")));
    joined_ = grid.add(QStringLiteral("入会时间"), memberDate(frame_, QStringLiteral("DTPicker1")));
    ends_ = grid.add(QStringLiteral("结束时间"), memberDate(frame_, QStringLiteral("DTPicker2")));
    if (extras & SexAndTag)
        handTag_ = grid.add(QStringLiteral("手牌号"), makeEdit(frame_, QStringLiteral("Text6")));
    status_ =
        grid.add(QStringLiteral("会员状态"), makeCombo(frame_, QStringLiteral("Combo2"),
                                                       {QStringLiteral("使用"), QStringLiteral("暂停")}));
    if (extras & VisitsOwed) {
        grid.add(QStringLiteral("剩余次数"), makeEdit(frame_, QStringLiteral("Text3")));
        grid.add(QStringLiteral("欠费金额"), makeEdit(frame_, QStringLiteral("Text5")));
    }
    if (extras & SexAndTag)
        grid.add(QStringLiteral("出生日期"), memberDate(frame_, QStringLiteral("DTPicker4")));
    frame_->setLayout(grid.layout());

    if (extras & CardTyped)
        QObject::connect(card_, &QLineEdit::textEdited, card_, [this] {
            if (onCardShown)
                onCardShown();
        });
}

// Only the card number and the name find a member; the hand tag is offered
// but searches nothing, and the member on screen stays.
void MemberPanel::search() {
    const QString by = searchBy_->currentText();
    if (by == QStringLiteral("会员卡号") || by == QStringLiteral("会员名称")) {
        const auto found = findMembers(window_, by == QStringLiteral("会员卡号"), searchText_->text());
        if (!found)
            return; // the failure is shown; the member on screen stays
        clear();
        if (*found)
            for (const CusRecord& member : **found)
                show(member);
    }
    if (onCardShown)
        onCardShown();
}

void MemberPanel::clear() {
    for (QLineEdit* box : {card_, name_, licence_})
        box->clear();
    for (QComboBox* box : {consultant_, category_, outlet_})
        box->setEditText({});
    status_->setEditText({});
    for (QDateEdit* picker : {joined_, ends_})
        picker->setDate(picker->minimumDate());
}

void MemberPanel::show(const CusRecord& member) {
    card_->setText(q(member.CustomerNumber));
    name_->setText(q(member.CustomerName));
    consultant_->setEditText(q(member.HJGE));
    licence_->setText(q(member.Licence));
    outlet_->setEditText(q(member.SSFB));
    setPicker(joined_, q(member.RHSJ));
    setPicker(ends_, q(member.JSSJ));
    category_->setEditText(q(member.CType));
    status_->setEditText(q(member.Status));
}

} // namespace tavik::ui::staff
