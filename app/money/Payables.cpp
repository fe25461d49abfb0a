// "付款单", the money accounts and the main window's receivable and payable lists.

#include "money/MoneyWindows.h"
#include "money/Payment.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "db/DbError.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/Amounts.h"
#include "ui/DocumentNumbers.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/Texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace tavik::ui {

// ---------------------------------------------------------------- voucher

namespace {
// The payables' columns (lstYFByDW), in the order of their titles.
enum class PayableColumn { Number, Paid, Total, Handler, EnteredAt, Remark };
} // namespace

// The party box drives this window: a change or click there runs showPayables(), which fills the
// list and the amounts; a tick runs listClicked(), which works out the payment; the OK button runs
// pay(), which reads everything back from these fields.
PaymentVoucher::PaymentVoucher(QWidget* parent) : Dialog(parent, QStringLiteral("付款单")) {
    setObjectName(QStringLiteral("frmFKD"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid top(this, 2);
    voucher_ = top.add(QStringLiteral("付款单编号"), makeShown(this, QStringLiteral("Text1")));
    party_ = top.add(QStringLiteral("往来单位"), new TextCombo(this, QStringLiteral("Combo4")));
    layout->addLayout(top.layout());

    auto* frame = new QGroupBox(QStringLiteral("应付明细"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    list_ = new ReportList(frame, QStringLiteral("lstYFByDW"));
    list_->setColumns(
        columnsOf({QStringLiteral("业务编号"), QStringLiteral("已付金额"), QStringLiteral("总金额"),
                   QStringLiteral("经办人"), QStringLiteral("业务时间"), QStringLiteral("备注")}));
    frameLayout->addWidget(list_);
    layout->addWidget(frame);

    FormGrid bottom(this, 2);
    paid_ = bottom.add(QStringLiteral("已付金额"), makeShown(this, QStringLiteral("Text8")));
    total_ = bottom.add(QStringLiteral("付款总额"), makeShown(this, QStringLiteral("Text3")));
    due_ = bottom.add(QStringLiteral("应付金额"), makeShown(this, QStringLiteral("Text4")));
    payment_ = bottom.add(QStringLiteral("本次付款金额"), makeEdit(this, QStringLiteral("Text5")));
    handler_ = bottom.add(QStringLiteral("经办人"), new TextCombo(this, QStringLiteral("Combo1")));
    accountName_ = bottom.add(QStringLiteral("支出账户"), new TextCombo(this, QStringLiteral("Combo2")));
    accountNumber_ = bottom.add(QStringLiteral("账号"), new TextCombo(this, QStringLiteral("Combo3")));
    paidAt_ = bottom.add(QStringLiteral("付款时间"),
                         makeEdit(this, QStringLiteral("Text6"), dateText(Clock::now())));
    remark_ = bottom.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text7")));
    layout->addLayout(bottom.layout());
    balance_ = new QLabel(this);
    balance_->setObjectName(QStringLiteral("Label10"));
    balance_->hide();

    auto* buttons = okLeaveRow(
        this, [this] { pay(); }, &payButton_, QStringLiteral("Command3"), QStringLiteral("Command4"));
    addDisabledPrint(buttons, this, QStringLiteral("Command2"));
    layout->addLayout(buttons);
    // After paying ticked rows, pay() does not refresh the main window's payables itself, so
    // leaving the voucher is what brings that list up to date.
    setLeaveAction([] { MainWindow::refreshIfOpen(Refresh::YFShow); });

    guarded(this, [this] {
        // The number is drawn once, when the window opens, and pay() sends this same text. After a
        // successful payment the pay button is disabled, so the number does not serve a second
        // payment from here.
        voucher_->setText(documentNumber(numbers::PaymentVoucher));
        fillStaff(handler_);
        auto dbc = newFacade();
        QStringList names;
        if (auto accounts = dbc->ZWSearch())
            for (const auto& a : *accounts)
                names << q(a.MC);
        accountName_->setItems(names);
    });
    // Both handlers reload, so the list and the amounts follow the party text as it stands. pay()
    // relies on this: it sends the current party text together with the rows listed for it.
    party_->setChangeHandler([this](const QString&) { guarded(this, [this] { showPayables(); }); });
    party_->setClickHandler([this](const QString&) { guarded(this, [this] { showPayables(); }); });
    // Entering the number offers the numbers of the chosen account name.
    onEnter(accountNumber_, [this] {
        // The numbers are read again at each entry, so they match the account name chosen by then.
        // The name only narrows this choice: pay() insists that it is filled, but hands on just
        // the number.
        guarded(this, [this] {
            auto dbc = newFacade();
            QStringList numbers;
            if (auto accounts = dbc->ZHSearch(s(accountName_->text())))
                for (const auto& a : *accounts)
                    numbers << q(a.ZH);
            accountNumber_->setItems(numbers);
        });
    });
    // Its balance follows the number once the box is left with another one.
    onLeaveChanged(accountNumber_, [this] {
        // Cleared before the lookup, so that a failing query does not leave the former account's
        // balance beside the new number.
        balance_->clear();
        guarded(this, [this] {
            auto dbc = newFacade();
            // Takes the last row found for the number, the same one money::pay() takes with
            // back(), so both look at the same account.
            balance_->setText(fenFigure(lastOf(dbc->YESearch(s(accountNumber_->text())), &ZWRecord::YE)));
        });
    });
    connect(list_, &QAbstractItemView::clicked, this, [this] { listClicked(); });
    list_->setTickHandler([this] { listClicked(); });
}

void PaymentVoucher::showPayables() {
    ListTotal paid, total, due;
    auto dbc = newFacade();
    list_->beginFill();
    if (auto rows = dbc->ShowYFByMC(s(party_->text())))
        for (const auto& r : *rows) {
            // The amounts go into the list exactly as the database gave them. pay() sends these
            // texts back and money::pay() compares them as strings with a fresh read, so showing
            // "100.0" as "100.00" here would make an untouched payable count as changed.
            list_->addRow(toKey(q(r.ID)),
                          {q(r.BH), q(r.FK), q(r.SumFee), q(r.Employee), q(r.DateOn), q(r.Descri)});
            paid.add(r.FK.view());
            total.addLine(r.SumFee.view());
            due.addDifference(r.SumFee.view(), r.FK.view());
        }
    list_->endFill();
    paid_->setText(paid.text());
    total_->setText(total.text());
    due_->setText(due.text());
    // Each reload proposes the whole amount due as the payment and replaces whatever the box held,
    // including a sum worked out from ticks.
    payment_->setText(due.figure());
}

// In pay-ticked mode the payment follows the ticks and cannot be typed: it
// shows what paying them debits, the ticked rows' totals less what they show
// as paid, added as the amount due adds them.
void PaymentVoucher::listClicked() {
    ListTotal sum;
    // With 100.00 less 30.00 and 50.00 less 0.00 ticked, the payment becomes 120.00. It has to
    // agree with money::owed() for the same rows, because a ticked payment that differs from it is
    // refused as NotWhatIsOwed.
    for (int row : list_->checkedRows())
        sum.addDifference(s(list_->text(row, PayableColumn::Total)),
                          s(list_->text(row, PayableColumn::Paid)));
    payment_->setText(sum.text());
    if (list_->checkable())
        payment_->setEnabled(false);
}

// The window checks what the operator typed and the payables it pays;
// money::pay works the amount owed out again from the payables as listed,
// settles them and debits the account by exactly the payment shown, in one
// unit of work.
void PaymentVoucher::pay() {
    if (list_->count() == 0)
        return;
    if (handler_->text().isEmpty())
        return refuse(this, QStringLiteral("经办人不能为空。"), handler_);
    if (accountName_->text().isEmpty())
        return refuse(this, QStringLiteral("支出账户不能为空。"), accountName_);
    if (accountNumber_->text().isEmpty())
        return refuse(this, QStringLiteral("账号不能为空。"), accountNumber_);
    // The list's check boxes are the record of the mode: a first press pays all, and once a short
    // payment has switched the boxes on further down, the next press pays the ticked rows.
    const auto mode = list_->checkable() ? money::PaymentMode::Ticked : money::PaymentMode::All;
    money::Payment voucher{.voucher = s(voucher_->text()),
                           .party = s(party_->text()),
                           .handler = s(handler_->text()),
                           .account = s(accountNumber_->text()),
                           .remark = s(remark_->text()),
                           .mode = mode,
                           .payment = {},
                           .payables = {}};
    for (int row = 0; row < list_->count(); ++row) {
        // Unticked rows are skipped before their amounts are checked, so an unreadable amount in
        // one of them does not block paying the others.
        if (mode == money::PaymentMode::Ticked && !list_->isChecked(row))
            continue;
        // A payable whose amount cannot be read is never settled as one of 0.
        // Its total must be there; an empty paid amount is nothing paid yet.
        for (const auto column : {PayableColumn::Total, PayableColumn::Paid})
            if (const QString shown = list_->text(row, column).trimmed();
                !amountOf(shown, AmountFrom::Listed) && (column == PayableColumn::Total || !shown.isEmpty()))
                return refuse(this,
                              QStringLiteral("业务编号 %1 的金额无法读取：%2，没有付款")
                                  .arg(list_->text(row, PayableColumn::Number),
                                       shown.isEmpty() ? QStringLiteral("（空）") : shown),
                              nullptr);
        // A row without a usable ID is neither settled nor counted in what is owed. The texts go
        // over untrimmed, since money::pay() compares them with the stored ones.
        if (const auto id = list_->idAt(row))
            voucher.payables.push_back({.id = *id,
                                        .total = s(list_->text(row, PayableColumn::Total)),
                                        .paidBefore = s(list_->text(row, PayableColumn::Paid))});
    }
    const auto payment = amountOf(payment_->text());
    if (!payment)
        return refuse(this, QStringLiteral("类型错误。"), nullptr);
    // Only a negative payment is refused here. Zero passes, as it must when the chosen payables
    // owe nothing more.
    if (*payment < Money())
        return refuse(this, QStringLiteral("本次付款金额有误。"), payment_);
    // Paying all accepts more than is owed. With 120.00 due, 130.00 goes through and the account
    // is debited 130.00, while each payable still records a share of the totals; 100.00 is too
    // little and leads to ticking instead.
    voucher.payment = *payment;
    // Paying all takes at least what the listed payables owe, as 应付金额 shows it.
    if (const auto due = money::owed(voucher.payables);
        mode == money::PaymentMode::All && (!due || *due > *payment)) {
        // Switches the window to paying ticked rows. The reload puts the full amount due back into
        // the payment box until the operator ticks rows, which makes listClicked() replace it.
        list_->setCheckable(true);
        guarded(this, [this] { showPayables(); });
        return refuse(this, QStringLiteral("本次付款金额小于应付金额，请在将要结算的业务前打对号。"),
                      nullptr);
    }
    // Reached with nothing ticked, or when no listed row had an ID. money::pay() has no test of
    // its own for an empty list, so the stop belongs here: paying all would otherwise go on to
    // debit a typed sum without settling anything.
    if (voucher.payables.empty()) {
        guarded(this, [this] { showPayables(); });
        return;
    }

    money::PaymentOutcome outcome;
    // A false result means the payment threw before its commit, so nothing was stored. The window
    // keeps its entries and the button stays enabled for another try.
    if (!guarded(this, [&] { outcome = money::pay(voucher); }))
        return;
    // This is the balance read before the debit, so an account holding 500.00 shows 500.00 even
    // after 120.00 was paid. It is empty when no account was found, and the label then keeps its
    // text.
    if (!outcome.balance.empty())
        balance_->setText(fenFigure(q(outcome.balance)));
    // Every refusal comes back before the commit. Where the listed payables no longer fit, the
    // list is reloaded before the message; where the account is at fault, the list and its ticks
    // are left alone.
    switch (outcome.refusal) {
    case money::PaymentRefusal::None:
        break;
    case money::PaymentRefusal::NoSuchAccount:
        return refuse(this, QStringLiteral("账号不存在。"), accountNumber_);
    case money::PaymentRefusal::BalanceShort:
        return refuse(this, QStringLiteral("本次付款金额大于所选择账户余额，请确认。"), accountName_);
    case money::PaymentRefusal::PayablesChanged:
        guarded(this, [this] { showPayables(); });
        return refuse(this, QStringLiteral("所选应付款已被修改或已不存在，没有付款"), nullptr);
    case money::PaymentRefusal::NotWhatIsOwed:
        guarded(this, [this] { showPayables(); });
        return refuse(this, QStringLiteral("本次付款金额与所选应付款不符，没有付款"), nullptr);
    }
    entriesStored();
    // Reached only once the payment is committed. Disabling the button comes before the reload, so
    // even a failing reload cannot leave the same voucher open to a second payment.
    payButton_->setEnabled(false);
    guarded(this, [this] { showPayables(); });
    if (mode == money::PaymentMode::All)
        MainWindow::refreshIfOpen(Refresh::YFShow);
}

// ---------------------------------------------------------------- accounts

AccountsWindow::AccountsWindow(QWidget* parent) : Dialog(parent, QStringLiteral("帐务管理"), NoCloseBox) {
    setObjectName(QStringLiteral("frmZW"));
    auto* layout = new QVBoxLayout(this);
    list_ = new ReportList(this, QStringLiteral("lstZW"));
    list_->setColumns(columnsOf(
        {QStringLiteral("名称"), QStringLiteral("账号"), QStringLiteral("余额"), QStringLiteral("备注")}));
    layout->addWidget(list_);
    // Shared by the button and the double click. A selected row is required because AccountDialog
    // reads the account's ID from this list's selection.
    auto modify = [this] {
        if (list_->selectedRow() < 0)
            return;
        AccountDialog dialog(*this, true, this);
        dialog.exec();
    };
    auto* leaving = leaveButton(this, QStringLiteral("Command2"));
    makeDefault(leaving);
    auto add = [this] {
        AccountDialog dialog(*this, false, this);
        dialog.exec();
    };
    // Declining the question leaves without a reload. The deletion and the reload are guarded
    // apart, so the list is read again even when the deletion fails.
    auto remove = [this] {
        if (const auto id = list_->selectedId()) {
            if (!confirmDelete(this))
                return;
            guarded(this, [this, id] { newFacade()->DeleteZW(*id); });
        }
        guarded(this, [this] { showAccounts(); });
    };
    layout->addLayout(
        buttonRow({makeButton(this, QStringLiteral("Command3"), QStringLiteral("增加"), add),
                   makeButton(this, QStringLiteral("Command1"), QStringLiteral("修改"), modify),
                   makeButton(this, QStringLiteral("Command4"), QStringLiteral("删除"), remove), leaving}));
    list_->setDoubleClickHandler(modify);
    guarded(this, [this] { showAccounts(); });
}

// Also called by AccountDialog after saving. The account ID is the row key, which selectedId()
// hands back for modifying and deleting.
void AccountsWindow::showAccounts() {
    auto dbc = newFacade();
    list_->beginFill();
    if (auto accounts = dbc->ZWSearch())
        for (const auto& a : *accounts)
            list_->addRow(toKey(q(a.ID)), {q(a.MC), q(a.ZH), q(a.YE), q(a.Descri)});
    list_->endFill();
}

// One dialog serves both adding and modifying, with modify_ deciding. It keeps a reference to the
// accounts window, which must outlive it; the callers ensure this by running it with exec() inside
// that window's own handlers.
AccountDialog::AccountDialog(AccountsWindow& accounts, bool modify, QWidget* parent)
    : Dialog(parent, modify ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox),
      accounts_(accounts), modify_(modify) {
    setObjectName(modify ? QStringLiteral("frmZWUpdate") : QStringLiteral("frmZWAdd"));
    holdEntries();
    FormGrid grid(this, 1);
    name_ = grid.add(QStringLiteral("名称"), makeEdit(this, QStringLiteral("Text1")));
    number_ = grid.add(QStringLiteral("账号"), makeEdit(this, QStringLiteral("Text2")));
    balance_ = grid.add(QStringLiteral("余额"), makeEdit(this, QStringLiteral("Text3")));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text4")));
    grid.addWide(okLeaveRow(this, [this] { save(); }));
    setLayout(grid.layout());
    if (modify) {
        id_ = accounts.list()->selectedId().value_or(0);
        guarded(this, [this] {
            auto found = newFacade()->ZWSearchByID(id_);
            // If the account has been deleted since it was listed, the fields stay blank, and
            // save() later fails on its count of updated rows.
            if (found && !found->empty()) {
                const auto& a = found->front();
                name_->setText(q(a.MC));
                number_->setText(q(a.ZH));
                balance_->setText(fenFigure(q(a.YE))); // as it is stored again, to the fen
                remark_->setText(q(a.Descri));
            }
        });
    }
}

void AccountDialog::save() {
    if (name_->text().isEmpty())
        return refuse(this, QStringLiteral("名称不能为空"), name_);
    // A blank balance means 0.00 for a new account only. When modifying, it is refused, because
    // storing 0.00 would wipe out the balance the account had.
    if (balance_->text().isEmpty()) {
        if (modify_)
            return refuse(this, QStringLiteral("余额不能为空"), balance_);
        balance_->setText(QStringLiteral("0.00"));
    }
    const auto balance = amountOf(balance_->text());
    if (!balance)
        return refuse(this, QStringLiteral("类型错误"), balance_);
    if (*balance < Money())
        return refuse(this, QStringLiteral("余额不能为负数"), balance_);
    bool duplicate = false;
    // When account 7 is modified and keeps its number, the search finds row 7 itself, which does
    // not count; a row 9 with that number does. When adding, any row found is a duplicate. An
    // empty number skips the search, so several accounts may have none.
    const bool saved = guarded(this, [&] {
        auto dbc = newFacade();
        // Checkout and payments find an account by its number: it must be unique.
        if (!number_->text().isEmpty())
            if (auto same = dbc->YESearch(s(number_->text())))
                for (const auto& other : *same)
                    if (!modify_ || parseInteger(other.ID.view()) != id_)
                        duplicate = true;
        if (duplicate)
            return;
        if (modify_) {
            // Any count other than one becomes an exception, so saved turns false and the dialog
            // stays open with what was typed.
            if (dbc->UpdateZW(id_, s(name_->text()), s(number_->text()), balance->text(),
                              s(remark_->text())) != 1)
                throw db::DbError("修改帐户", db::LibraryError::BadArgument, "没有找到该帐户,未修改");
        } else {
            dbc->AddZW(s(name_->text()), s(number_->text()), balance->text(), s(remark_->text()));
        }
    });
    // Must be tested apart from saved: finding a duplicate leaves the guarded body by a plain
    // return, so saved is true although nothing was written.
    if (duplicate)
        return refuse(this, QStringLiteral("该账号已存在"), number_);
    if (!saved)
        return;
    // Guarded on its own, because the account is already stored: a failing reload does not stop
    // the dialog from closing.
    guarded(this, [this] { accounts_.showAccounts(); });
    leave();
}

// ---------------------------------------------------------------- main window lists

namespace {
// What is owed by each card or party (`read`: a row reader handing the card
// or party, the sum of its lines, exact_sum, and the lines it left out). A
// row shows its sum and the lines it left out; the total of the status panel
// is rounded to a whole number after every row, halves to the even one,
// every row counted whatever its size, and the lines left out said after it.
void showOutstanding(ListFrame& frame, const std::function<bool(const eTavecDBCall::RowSink&)>& read,
                     const QString& caption) {
    ListTotal total;
    // The sink receives string views, so the row's text needs an owner that lives through the
    // call. The next row overwrites it.
    std::string shown;
    frame.fillRows([&](const eTavecDBCall::RowSink& add) {
        return read([&](eTavecDBCall::RowTexts owed) {
            ListTotal row;
            row.addGroup(owed[1], owed[2]);
            shown = row.utf8Text();
            // Keyed "e" and the card number or party, shown with the sum.
            add(std::array<std::string_view, 3>{owed[0], owed[0], shown});
            // Rounding after each row can differ from rounding once: 2.50 gives 2, another 2.50
            // makes 4.50 and gives 4, whereas the plain sum is 5.
            total.add(row);
            total.roundWholeToEven();
        });
    });
    frame.setCountText(caption + total.text(0));
}

// The dialog names match the object names set in the constructors. The YFShow refresher is the one
// PaymentVoucher triggers through refreshIfOpen().
void registerPayables() {
    registerDialog<PaymentVoucher>(QStringLiteral("frmFKD"));
    registerDialog<AccountsWindow>(QStringLiteral("frmZW"));
    registerRefresher(Refresh::YSShow, [](MainWindow&, ListFrame& frame) {
        showOutstanding(
            frame, [](const eTavecDBCall::RowSink& row) { return newFacade()->ShowYSRows(row); },
            QStringLiteral("总金额:"));
    });
    registerRefresher(Refresh::YFShow, [](MainWindow&, ListFrame& frame) {
        showOutstanding(
            frame, [](const eTavecDBCall::RowSink& row) { return newFacade()->ShowYFRows(row); },
            QStringLiteral("总金额："));
    });
}
TAVIK_REGISTER(registerPayables);
} // namespace

} // namespace tavik::ui
