// Returning a rented locker: a member's rentals and the refund of the one
// clicked.

#include "frontdesk/FrontDeskWindows.h"
#include "main/Registry.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// The rentals' columns, named in the order of their titles.
enum class RentalColumn { Locker, Kind, RentedOn, EndsOn, Deposit, Rent, Total, Handler, Remark };
// Titles, RentalColumn and the cells in showRentals() must keep one order: the click handler finds
// the locker number by its enum position.
const QList<ListColumn> RentalColumns = {
    {QStringLiteral("柜号")},     {QStringLiteral("租用类型")}, {QStringLiteral("租用日期")},
    {QStringLiteral("到期日期")}, {QStringLiteral("押金")},     {QStringLiteral("租金")},
    {QStringLiteral("合计金额")}, {QStringLiteral("经办人")},   {QStringLiteral("备注 ")},
};
} // namespace

// Looking up a member lists that member's rentals, and a click on one opens the refund dialog. The
// dialog calls showRentals() again after the return, so the list is then read afresh.
LockerReturnWindow::LockerReturnWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("储物柜退还"), NoCloseBox), panel_(this, {}) {
    setObjectName(QStringLiteral("frmCWGTH"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel_.searchRow());
    layout->addWidget(panel_.frame());
    auto* frame = new QGroupBox(QStringLiteral("已租柜信息"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* frameLayout = new QVBoxLayout(frame);
    list_ = new ReportList(frame, QStringLiteral("lstCW"));
    list_->setColumns(RentalColumns);
    frameLayout->addWidget(list_);
    layout->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(leaveButton(this, QStringLiteral("Command3")));
    layout->addLayout(buttons);

    // Runs after the panel's lookup and takes the card from the panel, so the list belongs to the
    // member shown there.
    panel_.onLookedUp = [this] { guarded(this, [this] { showRentals(panel_.cardNumber()); }); };
    connect(list_, &QTreeView::clicked, this, [this] {
        const int row = list_->selectedRow();
        if (auto id = list_->selectedId(); row >= 0 && id) {
            // The number goes along with the ID because the dialog queries by locker number and
            // then picks out the rental by its ID.
            LockerRefundDialog refund(this, *id, list_->text(row, RentalColumn::Locker));
            refund.exec();
        }
    });
}

void LockerReturnWindow::showRentals(const QString& card) {
    // Cleared before anything else: with an empty card or a failing query the list stays empty,
    // and no rentals of the previous member can be clicked.
    list_->clearRows();
    if (card.isEmpty())
        return;
    const auto rentals = newFacade()->ShowCWZYBH(s(card));
    list_->beginFill();
    // Deposit comes before rent here, as in the titles, followed by the total. The row key is the
    // rental's ID, not the locker's.
    if (rentals)
        for (const auto& r : *rentals)
            list_->addRow(toKey(q(r.ID)), {q(r.GH), q(r.LB), q(r.DateOn), q(r.DateOff), q(r.YJ), q(r.ZJ),
                                           q(r.Price), q(r.Employee), q(r.Descri)});
    list_->endFill();
}

// Reads the rental again instead of copying the clicked row, so the figures are those in the
// database when the dialog opens. Apart from the refund the fields only show the rental.
LockerRefundDialog::LockerRefundDialog(LockerReturnWindow* owner, Id rentalId, const QString& lockerNumber)
    : Dialog(owner, QStringLiteral("退还"), NoCloseBox), owner_(owner), rentalId_(rentalId) {
    setObjectName(QStringLiteral("frmCWGTHShow"));
    holdEntries();
    FormGrid grid(this, 2);
    locker_ = grid.add(QStringLiteral("柜号"), makeShown(this, QStringLiteral("Text1")));
    category_ = grid.add(QStringLiteral("租用类型"), makeShown(this, QStringLiteral("Text2")));
    start_ = grid.add(QStringLiteral("租用日期"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    end_ = grid.add(QStringLiteral("到期日期"), makeDatePicker(this, QStringLiteral("DTPicker2")));
    deposit_ = grid.add(QStringLiteral("押金"), makeShown(this, QStringLiteral("Text3")));
    rent_ = grid.add(QStringLiteral("租金"), makeShown(this, QStringLiteral("Text4")));
    total_ = grid.add(QStringLiteral("合计金额"), makeShown(this, QStringLiteral("Text5")));
    handler_ = grid.add(QStringLiteral("经办人"), makeShown(this, QStringLiteral("Text6")));
    remark_ = grid.add(QStringLiteral("备注"), makeShown(this, QStringLiteral("Text7")));
    refund_ = grid.add(QStringLiteral("退还金额"),
                       makeAmount(this, QStringLiteral("Text8"), QStringLiteral("0.00")));
    // Shown for information; giveBack() passes neither date on.
    start_->setEnabled(false);
    end_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = makeButton(this, QStringLiteral("Command4"), QStringLiteral("退还"), [this] { giveBack(); });
    makeDefault(ok_);
    buttons->addWidget(ok_);
    buttons->addWidget(leaveButton(this, QStringLiteral("Command3")));
    grid.addWide(buttons);
    setLayout(grid.layout());

    // As in the price dialog, text that is no number is replaced while typing, here by "0".
    keepNumeric(refund_, QStringLiteral("0"));
    // Remains false if the query throws, gives nothing or has no row with the clicked ID.
    bool found = false;
    guarded(this, [&] {
        // Rentals of that number in other outlets come back too: show the one clicked.
        if (auto rentals = newFacade()->ShowCWZYGH(s(lockerNumber)))
            for (const auto& r : *rentals) {
                // The record's ID is text, so it is turned into a number before it is compared
                // with rentalId_.
                if (q(r.ID).toLongLong() != rentalId_)
                    continue;
                found = true;
                locker_->setText(q(r.GH));
                category_->setText(q(r.LB));
                setPicker(start_, q(r.DateOn));
                setPicker(end_, q(r.DateOff));
                rent_->setText(q(r.ZJ));
                total_->setText(q(r.Price));
                handler_->setText(q(r.Employee));
                remark_->setText(q(r.Descri));
                // The deposit is shown as stored, while the refund box starts with the same amount
                // in fen precision and can be changed.
                deposit_->setText(q(r.YJ));
                refund_->setText(fenFigure(q(r.YJ))); // as it is refunded, to the fen
            }
    });
    // Without the rental's data there is no locker number to hand back, so the button works only
    // when the row was found.
    ok_->setEnabled(found);
}

// Stores the return with the refund typed, then brings the owner's list up to date. A refund of 0
// is accepted; a negative or unreadable one is refused before anything is stored.
void LockerRefundDialog::giveBack() {
    const auto refund = amountOf(refund_->text());
    if (!refund || *refund < Money())
        return refuse(this, QStringLiteral("类型错误"), refund_);
    // The local object has the method's name and hides it in the rest of this body. Card and
    // handler come from the owner and from the loaded rental, not from typed entries.
    const frontdesk::LockerReturn giveBack{.rentalId = rentalId_,
                                           .lockerNumber = locker_->text(),
                                           .card = owner_->cardNumber(),
                                           .handler = handler_->text(),
                                           .refund = *refund};
    // Only a placeholder: after a failure the method returns before looking at it, and the dialog
    // keeps its entries for another try.
    auto outcome = frontdesk::ReturnOutcome::Returned;
    if (!guarded(this, [&] { outcome = frontdesk::returnLocker(giveBack); }))
        return;
    // No return here on purpose of flow: a locker already given back goes on like a fresh return,
    // so the outdated row leaves the list and the button goes off.
    if (outcome == frontdesk::ReturnOutcome::AlreadyReturned)
        infoBox(this, QStringLiteral("该储物柜已退还"));
    entriesStored();
    // Has its own guard, so an error in reading the list does not keep the button below from being
    // switched off.
    guarded(this, [this] { owner_->showRentals(owner_->cardNumber()); });
    // The dialog stays open after the return, and the disabled button keeps the same rental from
    // being returned twice.
    ok_->setEnabled(false);
}

namespace {
void registerReturn() {
    registerDialog<LockerReturnWindow>(QStringLiteral("frmCWGTH"));
}
} // namespace
TAVIK_REGISTER(registerReturn);

} // namespace tavik::ui
