// An activity with its signed-up members, and the sign-up of one member.

#include "frontdesk/FrontDeskWindows.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// The sign-ups' columns (lstEnp), in the order of their titles.
enum class SignUpColumn { Name, Card, Category, Sex, Phone, Email, Outlet, Time, Fee };
} // namespace

// Builds the activity boxes, the sign-up toolbar and the list before anything is loaded, because
// the load at the end writes into all of them. The id only serves to find the activity. From then
// on the number shown in the box identifies it, for the listing, for a removal and for the sign-up
// dialog.
ActivityView::ActivityView(QWidget* parent, Id id) : Dialog(parent, QStringLiteral("查看"), NoCloseBox) {
    setObjectName(QStringLiteral("frmHYHDShow"));
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    boxes_.build(this, grid, false, true);
    layout->addLayout(grid.layout());

    auto* frame = new QGroupBox(QStringLiteral("参加会员"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    // The handler reaches list_ through this when a button is pressed, so the toolbar can be built
    // before the list is created.
    frameLayout->addWidget(makeToolbar(frame, QStringLiteral("Toolbar2"),
                                       {Button::Add, Button::Export, Button::Delete}, [this](Button button) {
                                           if (button == Button::Add) {
                                               // The dialog gets this view as both parent and
                                               // source: it reads the activity's number and name
                                               // from here and refills the list after storing. exec
                                               // returns only when the dialog closes, so the view
                                               // outlives it.
                                               SignUpDialog signUp(this);
                                               signUp.exec();
                                           } else if (button == Button::Export) {
                                               ExportSpec spec;
                                               spec.title = QStringLiteral("会员活动报名表");
                                               // These nine titles follow the list's column order
                                               // and are kept by hand beside the list's own, so a
                                               // column added to one must be added to the other.
                                               // The last title differs on purpose of wording only:
                                               // 参加费用 here, 费用 on screen.
                                               spec.columnTitles = {
                                                   QStringLiteral("会员名称"), QStringLiteral("会员卡号"),
                                                   QStringLiteral("会员类型"), QStringLiteral("性别"),
                                                   QStringLiteral("电话"),     QStringLiteral("邮件"),
                                                   QStringLiteral("所属分部"), QStringLiteral("报名时间"),
                                                   QStringLiteral("参加费用")};
                                               exportListToExcel(this, *list_, spec);
                                           } else if (button == Button::Delete) {
                                               removeSelected();
                                           }
                                       }));
    list_ = new ReportList(frame, QStringLiteral("lstEnp"));
    // The order must match SignUpColumn and the values that showSignUps puts in a row.
    // removeSelected reads Card (index 1) and Fee (index 8) by that enum, so a moved column would
    // send the wrong text to the removal.
    list_->setColumns({{QStringLiteral("会员名称")},
                       {QStringLiteral("会员卡号")},
                       {QStringLiteral("会员类型")},
                       {QStringLiteral("性别")},
                       {QStringLiteral("电话")},
                       {QStringLiteral("邮件")},
                       {QStringLiteral("所属分部")},
                       {QStringLiteral("报名时间")},
                       {QStringLiteral("费用")}});
    frameLayout->addWidget(list_);
    layout->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(leaveButton(this));
    layout->addLayout(buttons);

    guarded(this, [&] {
        if (auto found = newFacade()->ShowHYHDByID(id))
            for (const auto& activity : *found)
                boxes_.show(activity);
        // Must follow the filling of the boxes, since activityNumber reads the number box. Called
        // earlier, it would ask for the sign-ups of an activity not yet shown.
        showSignUps(activityNumber());
    });
}

// Read from the box at each call, with no copy kept in a member. An empty result means no activity
// was loaded, which SignUpDialog::save refuses.
QString ActivityView::activityNumber() const {
    return boxes_.number->text();
}
QString ActivityView::activityName() const {
    return boxes_.name->text();
}

// Refills the list from the database and keys each row by the sign-up's ID, which removeSelected
// gets back as the selected id. The query runs before beginFill, so if it throws, the rows already
// shown stay untouched.
void ActivityView::showSignUps(const QString& activityNumber) {
    const auto signUps = newFacade()->ShowCustomerBM(s(activityNumber));
    list_->beginFill();
    if (signUps)
        for (const auto& m : *signUps)
            list_->addRow(toKey(q(m.ID)), {q(m.CustomerName), q(m.CustomerNumber), q(m.CType), q(m.Sex),
                                           q(m.Phone), q(m.Email), q(m.SSFB), q(m.DateOn), q(m.Price)});
    list_->endFill();
}

// Removes the selected sign-up and refills the list. Without a selection it does no more than
// refill, so Delete then acts as a refresh.
void ActivityView::removeSelected() {
    const int row = list_->selectedRow();
    const auto id = list_->selectedId();
    // Both are needed below: the row to read the cells, the id to name the stored sign-up.
    if (row < 0 || !id) {
        guarded(this, [this] { showSignUps(activityNumber()); });
        return;
    }
    if (!confirmDelete(this))
        return;
    // The removal takes the row as shown, and goes only if the stored
    // sign-up is still that.
    const frontdesk::ListedSignUp listed{.id = *id,
                                         .card = list_->text(row, SignUpColumn::Card),
                                         .activityNumber = activityNumber(),
                                         .fee =
                                             amountOf(list_->text(row, SignUpColumn::Fee)).value_or(Money())};
    // A starting value for the lambda to overwrite. If guarded reports failure, the method returns
    // before the value is read.
    auto outcome = frontdesk::SignUpRemoval::Removed;
    if (!guarded(this, [&] { outcome = frontdesk::removeSignUp(listed); }))
        return;
    if (outcome == frontdesk::SignUpRemoval::ChangedOrGone)
        infoBox(this, QStringLiteral("该报名已不存在或已被修改，没有删除"));
    // Runs for both outcomes, so after a refused removal the operator sees the sign-up as it now
    // stands, or sees it gone.
    guarded(this, [this] { showSignUps(activityNumber()); });
}

// Builds a one-column form and ties the card box to showMember. The view is kept as a plain
// pointer for save, so it must live as long as the dialog.
SignUpDialog::SignUpDialog(ActivityView* view)
    : Dialog(view, QStringLiteral("新增"), NoCloseBox), view_(view) {
    setObjectName(QStringLiteral("frmCJHD"));
    // The counterpart is entriesStored in save, called only once the sign-up is in the database.
    holdEntries();
    FormGrid grid(this, 1);
    card_ = makeEdit(this, QStringLiteral("Text1"));
    grid.add(QStringLiteral("会员卡号"),
             boxWithButton(this, card_,
                           makeButton(this, QStringLiteral("Command4"), QStringLiteral("查找"), [this] {
                               guarded(this, [this] { openWindow(QStringLiteral("frmCuEnpSerach2"), this); });
                           })));
    // Doubles as the sign of a known member: showMember empties it first, and save takes an empty
    // name to mean that the card number doesn't exist.
    name_ = grid.add(QStringLiteral("会员名称"), makeShown(this, QStringLiteral("Text2")));
    phone_ = grid.add(QStringLiteral("电话"), makeEdit(this, QStringLiteral("Text4")));
    category_ = grid.add(QStringLiteral("会员类型"), makeCombo(this, QStringLiteral("Combo1")));
    auto* timeRow = new QWidget(this);
    auto* timeLayout = new QHBoxLayout(timeRow);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    date_ = makeDatePicker(timeRow, QStringLiteral("DTPicker1"));
    time_ = makeTimePicker(timeRow, QStringLiteral("DTPicker3"), TimeShown::Seconds);
    timeLayout->addWidget(date_, 1);
    timeLayout->addWidget(time_, 1);
    grid.add(QStringLiteral("报名时间"), timeRow);
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo3")));
    fee_ =
        grid.add(QStringLiteral("收费金额"), makeAmount(this, QStringLiteral("Text8"), QStringLiteral("0")));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text7")));
    // The OK button is handed back through ok_ so that save can switch it off after storing.
    auto* row = okLeaveRow(
        this, [this] { save(); }, &ok_);
    auto* print = makeButton(this, QStringLiteral("Command3"), QStringLiteral("打印"), [] {});
    print->setEnabled(false);
    row->addWidget(print);
    grid.addWide(row);
    setLayout(grid.layout());

    // Every change of the card number (typed, or handed over by the picker) shows its member.
    onChange(card_, [this](const QString& text) { guarded(this, [&] { showMember(text); }); });
    // Enter repeats the lookup even when the text hasn't changed, for instance after a lookup that
    // failed.
    onReturn(card_, [this] { guarded(this, [this] { showMember(card_->text()); }); });
    guarded(this, [this] { fillStaff(handler_); });
}

// Empties the member fields before looking up, so that one member's name never stands beside
// another's number. While 1001 is typed, it runs for 1, 10, 100 and 1001, and a number without a
// match leaves the name empty. Should several records come back, the last one stays shown.
void SignUpDialog::showMember(const QString& card) {
    name_->clear();
    phone_->clear();
    category_->setEditText(QString());
    if (card.isEmpty())
        return;
    if (auto found = newFacade()->ShowCustomersFWByNumber(s(card)))
        for (const auto& member : *found) {
            name_->setText(q(member.CustomerName));
            phone_->setText(q(member.Phone));
            category_->setEditText(q(member.CType));
        }
}

// Checks the entries from the card down to the fee and stops at the first that fails. It then
// stores the sign-up and refreshes the view behind it. The dialog stays open afterwards, with OK
// switched off.
void SignUpDialog::save() {
    // Returns nothing, so "return refuse(...)" shows the message and leaves save in one statement.
    auto refuse = [this](const char* message) { infoBox(this, QString::fromUtf8(message)); };
    if (card_->text().isEmpty())
        return refuse("会员卡号不能为空");
    if (name_->text().isEmpty())
        return refuse("会员卡号不存在，请确认。");
    if (handler_->currentText().isEmpty())
        return refuse("经办人不能为空");
    // The activity is known by its number: a view that found none signs nobody up.
    if (view_->activityNumber().isEmpty())
        return refuse("活动编号不能为空");
    // A fee below nothing is a discount or refund the club gives.
    const auto fee = amountOf(fee_->text());
    // Must stay ahead of the record below, which dereferences fee. The sign is not tested.
    if (!isNumeric(fee_->text()) || !fee)
        return refuse("类型错误");
    // The time is text made of the picked date, a space and the time of day. The hour has no
    // leading zero, so five past nine gives 9:05:00.
    const frontdesk::SignUp signUp{.card = card_->text(),
                                   .time = pickerText(date_) + u' ' +
                                           time_->time().toString(QStringLiteral("H:mm:ss")),
                                   .activityNumber = view_->activityNumber(),
                                   .activityName = view_->activityName(),
                                   .handler = handler_->currentText(),
                                   .fee = *fee,
                                   .remark = remark_->text()};
    auto outcome = frontdesk::SignUpOutcome::SignedUp;
    if (!guarded(this, [&] { outcome = frontdesk::signUp(signUp); }))
        return;
    // Leaves before entriesStored, so the entries still count as unsaved and OK stays enabled.
    if (outcome == frontdesk::SignUpOutcome::ActivityGone)
        return refuse("该活动已被删除，不能报名。");
    entriesStored();
    // Keeps a second press from storing the same sign-up again.
    ok_->setEnabled(false);
    // Guarded apart from the storing: a failed refill of the view doesn't undo the steps above,
    // and the sign-up stays marked as stored.
    guarded(this, [this] { view_->showSignUps(view_->activityNumber()); });
}

} // namespace tavik::ui
