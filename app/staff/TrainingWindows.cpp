// Private training: the hours a member buys and uses, by card, with the
// dialogs that add them, and the two windows that browse every record.

#include "main/Registry.h"
#include "staff/StaffSequences.h"
#include "staff/StaffWindows.h"
#include "ui/Amounts.h"
#include "ui/DocumentNumbers.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

using Kind = TrainingLedgerWindow::Kind;

namespace {

// The four names here are the same strings registerTraining uses as keys, so a window's object
// name equals the name it is opened by. The records variants end in JL.
QString ledgerName(Kind kind, bool records) {
    if (kind == Kind::Purchases)
        return records ? QStringLiteral("frmSJGMJL") : QStringLiteral("frmSJGM");
    return records ? QStringLiteral("frmSJXFJL") : QStringLiteral("frmSJXF");
}

QString ledgerCaption(Kind kind, bool records) {
    if (kind == Kind::Purchases)
        return records ? QStringLiteral("购买记录") : QStringLiteral("私教购买");
    return records ? QStringLiteral("私教消费记录") : QStringLiteral("私教消费");
}

// The titles leave out the ID that leads every row, so title i stands over row text i + 1. For
// purchases 金额 is title 7 and row text 8; for consumptions 小时 is title 5 and row text 6. Moving a
// column here means checking the index that fill() adds up.
QStringList ledgerColumns(Kind kind) {
    if (kind == Kind::Purchases)
        return {QStringLiteral("购买单号"), QStringLiteral("购买时间"), QStringLiteral("卡号"),
                QStringLiteral("姓名"),     QStringLiteral("私教"),     QStringLiteral("单价"),
                QStringLiteral("小时"),     QStringLiteral("金额"),     QStringLiteral("经办人"),
                QStringLiteral("备注")};
    return {QStringLiteral("消费单号"), QStringLiteral("消费时间"), QStringLiteral("卡号"),
            QStringLiteral("姓名"),     QStringLiteral("私教"),     QStringLiteral("小时"),
            QStringLiteral("经办人"),   QStringLiteral("备注")};
}

} // namespace

// The records flag is not kept: it only picks the name and caption, leaves out the toolbar and
// loads every row at the end. Without it the list stays empty until a card number is entered.
TrainingLedgerWindow::TrainingLedgerWindow(QWidget* parent, Kind kind, bool records)
    : Dialog(parent, ledgerCaption(kind, records)), kind_(kind) {
    setObjectName(ledgerName(kind, records));
    const bool purchases = kind == Kind::Purchases;
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    card_ = grid.add(QStringLiteral("会员卡号"), makeEdit(this, QStringLiteral("Text2"), {}, 30));
    name_ = grid.add(QStringLiteral("会员姓名"), makeShown(this, QStringLiteral("Text1")));
    category_ = grid.add(QStringLiteral("会员类型"), makeShown(this, QStringLiteral("Text3")));
    until_ = grid.add(QStringLiteral("有效期止"), makeShown(this, QStringLiteral("Text4")));
    layout->addLayout(grid.layout());

    auto* frame = new QGroupBox(purchases ? QStringLiteral("购买记录") : QStringLiteral("消费记录"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    // A records window gets no toolbar, so toolbar() and the entry dialog are reached only from
    // the windows that list one card at a time.
    if (!records)
        frameLayout->addWidget(makeToolbar(frame, QStringLiteral("Toolbar13"),
                                           {Button::Add, Button::Export, Button::Delete},
                                           [this](Button button) { toolbar(button); }));
    list_ = makeList(frame, QStringLiteral("lstSJ"), ledgerColumns(kind));
    frameLayout->addWidget(list_);
    layout->addWidget(frame);

    auto* totalRow = new QHBoxLayout;
    auto* caption = new QLabel(purchases ? QStringLiteral("金额总计") : QStringLiteral("时间总计"), this);
    caption->setObjectName(QStringLiteral("Label4"));
    total_ = new QLabel(QStringLiteral("0.00"), this);
    total_->setObjectName(QStringLiteral("Label5"));
    auto* unit = new QLabel(purchases ? QStringLiteral("元") : QStringLiteral("小时"), this);
    unit->setObjectName(QStringLiteral("Label6"));
    totalRow->addWidget(caption);
    totalRow->addWidget(total_);
    totalRow->addWidget(unit);
    totalRow->addStretch();
    totalRow->addWidget(leaveButton(this));
    layout->addLayout(totalRow);

    // Every change of the card number looks the member and the card's rows up.
    connect(card_, &QLineEdit::textChanged, this, [this](const QString& card) {
        // This runs for text set by code as well as typed text. Emptying the box in a records
        // window looks up an empty card number; it does not call showAllRecords() again.
        showMember(card);
        showMemberRecords(card);
    });
    // Return repeats the lookup for a number that has not changed, which textChanged would not do,
    // so the rows can be read afresh.
    onReturn(card_, [this] {
        showMember(card());
        showMemberRecords(card());
    });
    // This comes last because fill() writes to both list_ and total_, which must exist by then.
    if (records)
        showAllRecords();
}

QString TrainingLedgerWindow::card() const {
    return card_->text();
}

// This is the name showMember() found, not something looked up here. The entry dialog stores it
// with each row, so it is empty when the card matched nobody.
QString TrainingLedgerWindow::memberName() const {
    return name_->text();
}

void TrainingLedgerWindow::showMember(const QString& card) {
    // Clearing first keeps the previous member's details from standing beside a card that matches
    // nobody or whose lookup fails.
    for (QLineEdit* box : {name_, category_, until_})
        box->clear();
    guarded(this, [&] {
        if (auto members = newFacade()->ShowCustomersFWByNumber(s(card)))
            for (const CusRecord& m : *members) {
                // Should several members come back, each overwrites the one before and the last is
                // shown.
                category_->setText(q(m.CType));
                until_->setText(q(m.JSSJ));
                name_->setText(q(m.CustomerName));
            }
    });
}

// The total adds the rows' amounts (or hours) exactly, rounded once to the
// hundredth. A purchase with no amount is one the total cannot read, as a
// line of every other total; a consumption with no hours adds none.
void TrainingLedgerWindow::fill(const std::function<bool(const eTavecDBCall::RowSink&)>& read) {
    // The total is local, so each reload starts from zero instead of adding to the previous list's
    // sum.
    ListTotal total;
    // Purchases: ID, number, date, card, name, coach, price, hours, amount, ...;
    // consumptions: ID, number, date, card, name, coach, hours, ...
    const bool purchases = kind_ == Kind::Purchases;
    const std::size_t added = purchases ? 8 : 6;
    list_->fillRecordRows([&](auto add) {
        // Each row goes to the list and to the total in the same pass, so both come from one
        // reading of the data.
        return read([&](eTavecDBCall::RowTexts row) {
            add(row);
            if (purchases)
                total.addLine(row[added]);
            else
                total.add(row[added]);
        });
    });
    total_->setText(total.text());
}

// Besides the card box, the entry dialog calls this after each stored row and toolbar() after a
// deletion, which keeps list and total in step with the data.
void TrainingLedgerWindow::showMemberRecords(const QString& card) {
    guarded(this, [&] {
        auto dbc = newFacade();
        const std::string number = s(card);
        fill([&](const eTavecDBCall::RowSink& row) {
            return kind_ == Kind::Purchases ? dbc->ShowSJGMByBHRows(number, row)
                                            : dbc->ShowSJXFByBHRows(number, row);
        });
    });
}

void TrainingLedgerWindow::showAllRecords() {
    guarded(this, [&] {
        auto dbc = newFacade();
        fill([&](const eTavecDBCall::RowSink& row) {
            return kind_ == Kind::Purchases ? dbc->ShowSJGMRows(row) : dbc->ShowSJXFRows(row);
        });
    });
}

void TrainingLedgerWindow::toolbar(Button button) {
    switch (button) {
    case Button::Add: {
        // Nothing is reloaded after exec(), because the dialog itself refreshes this window after
        // every row it stores, while it is still open.
        TrainingEntryDialog dialog(this, kind_);
        dialog.exec();
        break;
    }
    case Button::Export:
        staff::exportList(this, list_,
                          kind_ == Kind::Purchases ? QStringLiteral("购买记录") : QStringLiteral("消费记录"));
        break;
    case Button::Delete:
        // With no row selected the button does nothing.
        if (const auto id = list_->selectedId()) {
            const std::string key = std::to_string(*id);
            guarded(this, [&] {
                auto dbc = newFacade();
                kind_ == Kind::Purchases ? dbc->RemoveSJGM(key) : dbc->RemoveSJXF(key);
            });
            // The reload runs whether or not the deletion succeeded, so the list shows what is
            // really stored.
            showMemberRecords(card());
        }
        break;
    default:
        break;
    }
}

namespace {
QString entryNumber(Kind kind) {
    return kind == Kind::Purchases ? documentNumber(numbers::TrainingPurchase)
                                   : documentNumber(numbers::TrainingUse);
}
} // namespace

// The price and amount boxes are made only for purchases. Other methods test price_ and amount_
// for null, so code added here must not assume that either exists.
TrainingEntryDialog::TrainingEntryDialog(TrainingLedgerWindow* owner, Kind kind)
    : Dialog(owner, QStringLiteral("新增"), NoCloseBox), owner_(owner), kind_(kind) {
    const bool purchase = kind == Kind::Purchases;
    setObjectName(purchase ? QStringLiteral("frmSJGMAdd") : QStringLiteral("frmSJXFAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    number_ = grid.add(purchase ? QStringLiteral("购买单编号") : QStringLiteral("消费单编号"),
                       makeEdit(this, QStringLiteral("Text1"), {}, 30));
    coach_ = grid.add(QStringLiteral("私教名称"), makeCombo(this, QStringLiteral("Combo2")));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1"), {}, {}, false));
    date_ = grid.add(purchase ? QStringLiteral("购买时间") : QStringLiteral("消费时间"),
                     makeDatePicker(this, QStringLiteral("DTPicker1")));
    if (purchase)
        price_ =
            grid.add(QStringLiteral("单价"), makeAmount(this, QStringLiteral("Text3"), QStringLiteral("0")));
    hours_ = grid.add(QStringLiteral("小时"),
                      markDefault(makeAmount(this, QStringLiteral("Text2"), QStringLiteral("1"))));
    if (purchase) {
        amount_ = grid.add(QStringLiteral("总金额"),
                           makeAmount(this, QStringLiteral("Text4"), QStringLiteral("0")));
        // The clerk cannot type the amount; it is set only by showAmount() and save().
        amount_->setEnabled(false);
    }
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text8"), {}, 100));
    layout->addLayout(grid.layout());
    layout->addLayout(okLeaveRow(this, [this] { save(); }));

    // A typed text that is no number becomes "0"; the amount follows price
    // and hours as they show, typed or rounded to the fen as the price box
    // is left.
    for (QLineEdit* box : {price_, hours_})
        if (box) {
            // textEdited fires only for the user's typing, textChanged also for text set by code.
            // So only typing is checked, while the amount also follows a price that the box itself
            // has rewritten.
            connect(box, &QLineEdit::textEdited, this, [this, box] { checkTyped(box); });
            connect(box, &QLineEdit::textChanged, this, [this] { showAmount(); });
        }
    guarded(this, [this] {
        number_->setText(entryNumber(kind_));
        setComboItems(handler_, staffNames());
        setComboItems(coach_, staff::coachNames());
    });
    // The number is the window's; the clerk starts with the coach.
    coach_->setFocus();
}

void TrainingEntryDialog::checkTyped(QLineEdit* changed) {
    if (!isNumeric(changed->text()))
        putBack(changed, QStringLiteral("0"));
}

void TrainingEntryDialog::showAmount() {
    if (!amount_)
        return;
    // A price or hours text that gives no product shows as a zero amount while typing; save()
    // refuses it instead.
    amount_->setText(amountText(productOf({price_->text(), hours_->text()}).value_or(Money())));
}

// The dialog stays open for a further row, under a number of its own. Price
// and hours are checked here, whatever was typed: the price is stored to the
// fen as its box shows it once left, the hours as typed, and the amount is
// the price times the hours, worked out from those and rounded once.
void TrainingEntryDialog::save() {
    std::optional<Money> price;
    // For a consumption price_ is null, so the check is skipped and price stays empty, which later
    // leaves the amount empty too. For a purchase an empty result ends the save.
    if (price_ && !(price = amountAtSave(this, price_)))
        return;
    if (!numberAtSave(this, hours_))
        return;
    const QString hours = hours_->text().trimmed();
    const bool purchase = kind_ == Kind::Purchases;
    // The product uses the rounded price, so the stored price times the stored hours gives the
    // stored amount. A typed price of 33.336 is stored as 33.34, and 3 hours make 100.02; the
    // typed price would have given 100.01.
    const std::optional<Money> amount = price ? productOf({amountText(*price), hours}) : std::nullopt;
    if (price && !amount)
        return refuse(this, QStringLiteral("类型错误"), hours_);
    // Card and member name come from the owner window's boxes as they stand now. A consumption
    // passes empty texts for price and amount.
    const staff::TrainingRecord record{.number = s(number_->text()),
                                       .memberName = s(owner_->memberName()),
                                       .card = s(owner_->card()),
                                       .coach = s(coach_->currentText()),
                                       .price = price ? s(amountText(*price)) : std::string(),
                                       .amount = amount ? s(amountText(*amount)) : std::string(),
                                       .hours = s(hours),
                                       .date = s(pickerText(date_)),
                                       .handler = s(handler_->currentText()),
                                       .remark = s(remark_->text())};
    auto outcome = staff::NumberedSave::Saved;
    // A failure ends the save here with the entries still in their boxes, so the clerk can try
    // again.
    if (!guarded(this, [&] {
            outcome = purchase ? staff::addTrainingPurchase(record) : staff::addTrainingUse(record);
        }))
        return;
    // A number already in use is an ordinary outcome, not an exception. The entries stay and the
    // clerk is pointed to the number box, which can be edited.
    if (outcome == staff::NumberedSave::NumberTaken)
        return refuse(this, purchase ? QStringLiteral("购买单编号重复") : QStringLiteral("消费单编号重复"),
                      number_);
    entriesStored();
    // The box may still show a product worked out from the unrounded price; this replaces it with
    // the amount that was stored.
    if (amount)
        amount_->setText(amountText(*amount));
    owner_->showMemberRecords(owner_->card());
    // The next number has a guard of its own because the row is already stored: a failure here
    // leaves the old number in the box but does not undo the save.
    guarded(this, [this] { number_->setText(entryNumber(kind_)); });
}

namespace {
// With kind and records as template arguments, each instance is a plain function taking only the
// parent, so it can be registered without a capturing lambda. exec() returns when the window
// closes, and the window is then destroyed.
template <Kind kind, bool records> void openLedger(QWidget* parent) {
    TrainingLedgerWindow window(parent, kind, records);
    window.exec();
}

void registerTraining() {
    registerWindow(QStringLiteral("frmSJGM"), openLedger<Kind::Purchases, false>);
    registerWindow(QStringLiteral("frmSJXF"), openLedger<Kind::Consumptions, false>);
    registerWindow(QStringLiteral("frmSJGMJL"), openLedger<Kind::Purchases, true>);
    registerWindow(QStringLiteral("frmSJXFJL"), openLedger<Kind::Consumptions, true>);
}
} // namespace

// Nothing else here calls registerTraining, so the four windows depend on this line to be
// registered.
TAVIK_REGISTER(registerTraining);

} // namespace tavik::ui
