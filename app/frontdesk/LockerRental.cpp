// Renting a locker to a member, with the picker of free lockers.

#include "core/Clock.h"
#include "frontdesk/FrontDeskWindows.h"
#include "main/Registry.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// The categories that fix the rental period, in days from the start.
struct Period {
    // Compared with the whole text of the category box, so "半年租" is not mistaken for "年租".
    const char* category;
    int days;
};
// A category that is not in this table sets no end date; the one in the picker stays. The half
// year is 365 / 2 = 182.5 days, taken as 183.
constexpr Period Periods[] = {{"年租", 365}, {"半年租", 183}, {"季租", 90}, {"月租", 30}};

// Drops the time of day, since the date pickers are set by day.
QDate qdate(const DateTime& day) {
    return QDate(day.year, day.month, day.day);
}

// An amount the rental can take: whole fen, not negative.
std::optional<Money> rentalAmount(const QLineEdit* box) {
    // The text must pass isNumeric() as well as amountOf(). Zero is allowed, because only amounts
    // below Money() are turned away, so a locker can be rented without a deposit.
    auto amount = amountOf(box->text());
    if (!isNumeric(box->text()) || !amount || *amount < Money())
        return std::nullopt;
    return amount;
}
} // namespace

// Builds the form, connects the handlers and then loads staff and categories. The locker comes
// from the picker through takeLocker(), the amounts and the end date follow from the category, and
// commit() checks everything and rents.
LockerRentalWindow::LockerRentalWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("储物柜租用"), NoCloseBox), panel_(this, {}) {
    setObjectName(QStringLiteral("frmCWGZY"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel_.searchRow());
    layout->addWidget(panel_.frame());

    auto* frame = new QGroupBox(QStringLiteral("租柜信息"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    FormGrid grid(frame, 2);
    // Filled through takeLocker(), which sets lockerId_ along with the number; the two have to
    // change together.
    locker_ = makeShown(frame, QStringLiteral("Text7"));
    grid.add(QStringLiteral("储物柜号"),
             boxWithButton(frame, locker_,
                           makeButton(frame, QStringLiteral("Command2"), QStringLiteral("选择"), [this] {
                               // Lives only as long as exec() runs, and calls takeLocker() on this
                               // window during that time.
                               FreeLockerPicker picker(this);
                               picker.exec();
                           })));
    category_ = grid.add(QStringLiteral("租用类别"), new TextCombo(frame, QStringLiteral("Combo5")));
    rent_ = grid.add(QStringLiteral("租金"), makeAmount(frame, QStringLiteral("Text8"), QStringLiteral("0")));
    deposit_ =
        grid.add(QStringLiteral("押金"), makeAmount(frame, QStringLiteral("Text9"), QStringLiteral("0")));
    total_ = grid.add(QStringLiteral("合计金额"),
                      makeAmount(frame, QStringLiteral("Text10"), QStringLiteral("0")));
    // Worked out by amountsChanged() from rent and deposit. commit() hands over those two amounts
    // but not this sum.
    total_->setEnabled(false);
    start_ = grid.add(QStringLiteral("租用时间"), makeDatePicker(frame, QStringLiteral("DTPicker3")));
    end_ = grid.add(QStringLiteral("结束时间"), makeDatePicker(frame, QStringLiteral("DTPicker5")));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(frame, QStringLiteral("Combo6")));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(frame, QStringLiteral("Text11"), {}, 15));
    for (QLineEdit* box : {rent_, deposit_})
        box->setMaxLength(15);
    frame->setLayout(grid.layout());
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(
        makeButton(this, QStringLiteral("Command4"), QStringLiteral("确定"), [this] { commit(); }));
    buttons->addWidget(leaveButton(this, QStringLiteral("Command3")));
    layout->addLayout(buttons);

    // A starting value of one day after today, which stands until a listed category or the
    // operator sets another.
    end_->setDate(qdate(Clock::today().addDays(1)));
    // Covers a category taken from the list; the handler below covers one that was typed.
    category_->setClickHandler([this](const QString&) { categoryChosen(); });
    // A category typed counts once its box is left; passing through it keeps a rent typed.
    onLeaveChanged(category_, [this] { categoryChosen(); });
    // Both boxes share one handler, which is told which box changed so that it can put that one
    // back.
    for (QLineEdit* box : {rent_, deposit_})
        onChange(box, [this, box](const QString&) { amountsChanged(box); });
    // Staff come first within one guard, so an error there also leaves the categories unread.
    guarded(this, [this] {
        fillStaff(handler_);
        QStringList categories;
        if (auto items = newFacade()->ShowCWJG())
            for (const auto& item : *items)
                categories << q(item.MC);
        // Set even when the query gave nothing, in which case the box gets an empty list.
        category_->setItems(categories);
    });
}

// Number and ID are stored as a pair, and a later pick replaces both. commit() needs the number
// for the record and the ID to name the locker.
void LockerRentalWindow::takeLocker(const QString& number, Id lockerId) {
    locker_->setText(number);
    lockerId_ = lockerId;
}

// Looks the category up by name. If several items share the name, the last one read decides the
// amounts; if none has it, rent and deposit stay as they are.
void LockerRentalWindow::showPrice(const QString& category) {
    if (auto items = newFacade()->ShowCWJGByMC(s(category)))
        for (const auto& item : *items) {
            // As the rental stores and charges them, to the fen.
            rent_->setText(fenFigure(q(item.Price)));
            deposit_->setText(fenFigure(q(item.YJ)));
        }
}

void LockerRentalWindow::categoryChosen() {
    const QString category = category_->text();
    // Guarded by itself, so the end date below is still set when the price cannot be read.
    guarded(this, [&] { showPrice(category); });
    for (const Period& period : Periods)
        if (category == QString::fromUtf8(period.category))
            end_->setDate(start_->date().addDays(period.days));
}

void LockerRentalWindow::amountsChanged(QLineEdit* box) {
    // Only the changed box is tested, and text that is not a number goes back to "0" before any
    // total is worked out.
    if (!isNumeric(box->text())) {
        infoBox(this, QStringLiteral("类型错误"));
        putBack(box, QStringLiteral("0"));
        return;
    }
    // Both boxes are read whichever one changed, and one without a readable number counts as 0. A
    // rent of 300 and a deposit of 200 show a total of 500; each is turned into Money first, so
    // the adding is not done in floating point.
    const auto rent = numberOf(rent_->text()), deposit = numberOf(deposit_->text());
    total_->setText(amountText(Money::fromYuan(rent.value_or(0)) + Money::fromYuan(deposit.value_or(0))));
}

// Checks the entries in the order card, locker, category, rent, deposit and stops at the first
// that fails, so the operator gets one message at a time. Nothing is stored before all five have
// passed.
void LockerRentalWindow::commit() {
    if (panel_.cardNumber().isEmpty())
        return refuse(this, QStringLiteral("会员卡号不能为空"), nullptr);
    // The ID is tested besides the text because it is dereferenced below; reading an empty
    // optional would be undefined.
    if (locker_->text().isEmpty() || !lockerId_)
        return refuse(this, QStringLiteral("储物柜号不能为空"), nullptr);
    if (!allFilled(this, {{category_, QStringLiteral("租用类别不能为空")}}))
        return;
    const auto rent = rentalAmount(rent_);
    if (!rent)
        return refuse(this, QStringLiteral("类型错误"), rent_);
    const auto deposit = rentalAmount(deposit_);
    if (!deposit)
        return refuse(this, QStringLiteral("类型错误"), deposit_);
    // Collects plain values, so rentLocker() does not touch the widgets.
    const frontdesk::LockerRental rental{.card = panel_.cardNumber(),
                                         .memberName = panel_.memberName(),
                                         .lockerNumber = locker_->text(),
                                         .lockerId = *lockerId_,
                                         .start = pickerText(start_),
                                         .end = pickerText(end_),
                                         .category = category_->text(),
                                         .rent = *rent,
                                         .deposit = *deposit,
                                         .remark = remark_->text(),
                                         .handler = handler_->currentText()};
    // The starting value never counts: either rentLocker() overwrites it, or guarded() reports
    // failure and the method returns with the entries untouched.
    auto outcome = frontdesk::RentalOutcome::Rented;
    if (!guarded(this, [&] { outcome = frontdesk::rentLocker(rental); }))
        return;
    // The locker may have been taken since the picker listed it. Number and ID are dropped
    // together to force a new pick, while member, category, amounts and dates stay for the next
    // try.
    if (outcome == frontdesk::RentalOutcome::LockerNotFree) {
        locker_->clear();
        lockerId_.reset();
        return refuse(this, QStringLiteral("该储物柜已不空闲，请重新选择"), nullptr);
    }
    // Reached only when the locker was really rented; each refusal above returns earlier.
    entriesStored();
    // The next rental needs a new member and a new locker.
    panel_.clearCardAndName();
    // Category, amounts, dates and handler are left standing for the next rental.
    locker_->clear();
    lockerId_.reset();
}

namespace {
// The free lockers' columns, named in the order of their titles.
enum class FreeLockerColumn { Number, Outlet, Status };
} // namespace

// Keeps a pointer to the rental window in its click handler. That window opens the picker on the
// stack and waits in exec(), so it outlives the pointer's use.
FreeLockerPicker::FreeLockerPicker(LockerRentalWindow* owner)
    : Dialog(owner, QStringLiteral("当前空闲的储物柜")) {
    setObjectName(QStringLiteral("frmCWGXZ"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame13"));
    auto* frameLayout = new QVBoxLayout(frame);
    list_ = new ReportList(frame, QStringLiteral("lstCW"));
    list_->setColumns({{QStringLiteral("号码")}, {QStringLiteral("分店")}, {QStringLiteral("状态")}});
    frameLayout->addWidget(list_);
    layout->addWidget(frame);
    // The picker stays open for another pick: "离开" closes it.
    layout->addLayout(buttonRow({leaveButton(this, QStringLiteral("Command1"))}));
    // A click hands the locker to the rental window; the picker stays open.
    connect(list_, &QTreeView::clicked, this, [this, owner] {
        // Both are needed: the row to read the number's text, the ID to name the locker.
        const int row = list_->selectedRow();
        if (auto id = list_->selectedId(); row >= 0 && id)
            owner->takeLocker(list_->text(row, FreeLockerColumn::Number), *id);
    });
    guarded(this, [this] { showFreeLockers(); });
}

void FreeLockerPicker::showFreeLockers() {
    // Read before the fill begins, so a throwing query leaves no open fill. The cells below must
    // keep the order of FreeLockerColumn, because the click handler reads the number by that enum.
    const auto free = newFacade()->ShowCWKX();
    list_->beginFill();
    if (free)
        for (const auto& locker : *free)
            list_->addRow(toKey(q(locker.ID)), {q(locker.BH), q(locker.Rshop), q(locker.Status)});
    list_->endFill();
}

namespace {
void registerRental() {
    // Only the rental window is registered by name; the picker needs that window as its owner and
    // is opened from its button.
    registerDialog<LockerRentalWindow>(QStringLiteral("frmCWGZY"));
}
} // namespace
TAVIK_REGISTER(registerRental);

} // namespace tavik::ui
