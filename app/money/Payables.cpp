// "付款单", the money accounts and the main window's receivable and payable lists.

#include "money/MoneyWindows.h"

#include "core/Clock.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/Texts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavik::ui {

namespace {
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (auto* b : buttons)
        row->addWidget(b);
    return row;
}
} // namespace

// ---------------------------------------------------------------- voucher

PaymentVoucher::PaymentVoucher(QWidget* parent) : Dialog(parent, QStringLiteral("付款单")) {
    setObjectName(QStringLiteral("frmFKD"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);
    auto* number = makeEdit(this, QStringLiteral("Text1"), documentNumber(QStringLiteral("FKD"), true));
    number->setEnabled(false);
    addField(top, 0, 0, QStringLiteral("付款单编号"), number);
    party_ = new TextCombo(this, QStringLiteral("Combo4"));
    addField(top, 0, 2, QStringLiteral("往来单位"), party_);

    auto* frame = new QGroupBox(QStringLiteral("应付明细"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    list_ = new CheckList(frame, QStringLiteral("lstYFByDW"),
                          {QStringLiteral("业务编号"), QStringLiteral("已付金额"), QStringLiteral("总金额"),
                           QStringLiteral("经办人"), QStringLiteral("业务时间"), QStringLiteral("备注")});
    frameLayout->addWidget(list_);
    layout->addWidget(frame);

    auto* bottom = new QGridLayout;
    layout->addLayout(bottom);
    auto readOnly = [this](const char* name) {
        auto* e = makeEdit(this, QString::fromUtf8(name));
        e->setEnabled(false);
        return e;
    };
    addField(bottom, 0, 0, QStringLiteral("已付金额"), readOnly("Text8"));
    addField(bottom, 0, 2, QStringLiteral("付款总额"), readOnly("Text3"));
    addField(bottom, 1, 0, QStringLiteral("应付金额"), readOnly("Text4"));
    addField(bottom, 1, 2, QStringLiteral("本次付款金额"), makeEdit(this, QStringLiteral("Text5")));
    handler_ = new TextCombo(this, QStringLiteral("Combo1"));
    addField(bottom, 2, 0, QStringLiteral("经办人"), handler_);
    accountName_ = new TextCombo(this, QStringLiteral("Combo2"));
    addField(bottom, 2, 2, QStringLiteral("支出账户"), accountName_);
    accountNumber_ = new TextCombo(this, QStringLiteral("Combo3"));
    addField(bottom, 3, 0, QStringLiteral("账号"), accountNumber_);
    balance_ = new QLabel(this);
    balance_->setObjectName(QStringLiteral("Label10"));
    balance_->hide();
    addField(bottom, 3, 2, QStringLiteral("付款时间"), makeEdit(this, QStringLiteral("Text6"), dateText(Clock::now())));
    addField(bottom, 4, 0, QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text7")));

    payButton_ = makeButton(this, QStringLiteral("Command4"), QStringLiteral("确定"), [this] { pay(); });
    makeDefault(payButton_);
    auto* print = makeButton(this, QStringLiteral("Command2"), QStringLiteral("打印"), [] {});
    print->setEnabled(false);
    auto* leaveButton = makeButton(this, QStringLiteral("Command3"), QStringLiteral("离开"), [this] {
        if (auto* main = MainWindow::instance())
            main->refresh(QStringLiteral("YFShow"));
        leave();
    });
    layout->addLayout(buttonRow({payButton_, print, leaveButton}));

    guarded(this, [this] {
        fillStaff(handler_);
        auto dbc = newFacade();
        QStringList names;
        if (auto accounts = dbc->ZWSearch())
            for (const auto& a : *accounts)
                names << q(a.MC);
        accountName_->setItems(names);
    });
    party_->setChangeHandler([this](const QString&) { guarded(this, [this] { showPayables(); }); });
    party_->setClickHandler([this](const QString&) { guarded(this, [this] { showPayables(); }); });
    // Entering the number offers the numbers of the chosen account name.
    onEnter(accountNumber_, [this] {
        guarded(this, [this] {
            auto dbc = newFacade();
            QStringList numbers;
            if (auto accounts = dbc->ZHSearch(s(accountName_->text())))
                for (const auto& a : *accounts)
                    numbers << q(a.ZH);
            accountNumber_->setItems(numbers);
        });
    });
    onLeave(accountNumber_, [this] {
        balance_->clear();
        guarded(this, [this] {
            auto dbc = newFacade();
            balance_->setText(lastOf(dbc->YESearch(s(accountNumber_->text())), &ZWRecord::YE));
        });
    });
    connect(list_, &QTreeWidget::itemClicked, this, [this] { listClicked(); });
    list_->setTickHandler([this] { listClicked(); });
}

QLineEdit* PaymentVoucher::edit(const char* name) const { return findChild<QLineEdit*>(QString::fromUtf8(name)); }

void PaymentVoucher::showPayables() {
    list_->clearRows();
    Money paid, total;
    auto dbc = newFacade();
    if (auto rows = dbc->ShowYFByMC(s(party_->text())))
        for (const auto& r : *rows) {
            list_->addRow(toKey(q(r.ID)),
                          {q(r.BH), q(r.FK), q(r.SumFee), q(r.Employee), q(r.DateOn), q(r.Descri)});
            paid += amountOf(q(r.FK)).value_or(Money());
            total += amountOf(q(r.SumFee)).value_or(Money());
        }
    edit("Text8")->setText(amountText(paid));
    edit("Text3")->setText(amountText(total));
    edit("Text4")->setText(amountText(total - paid));
    edit("Text5")->setText(edit("Text4")->text());
}

// In pay-ticked mode the payment follows the ticks and cannot be typed.
void PaymentVoucher::listClicked() {
    Money sum;
    for (int row : list_->checkedRows())
        sum += amountOf(list_->text(row, 2)).value_or(Money());
    edit("Text5")->setText(amountText(sum));
    if (list_->checkable())
        edit("Text5")->setEnabled(false);
}

// Settles the payables and debits the account by exactly what the settled
// rows record as paid, all in one unit of work.
void PaymentVoucher::pay() {
    if (list_->count() == 0)
        return;
    auto refuse = [this](const QString& message, QWidget* focus) {
        infoBox(this, message);
        if (focus)
            focus->setFocus();
    };
    if (handler_->text().isEmpty())
        return refuse(QStringLiteral("经办人不能为空。"), handler_);
    if (accountName_->text().isEmpty())
        return refuse(QStringLiteral("支出账户不能为空。"), accountName_);
    if (accountNumber_->text().isEmpty())
        return refuse(QStringLiteral("账号不能为空。"), accountNumber_);
    const auto payment = amountOf(edit("Text5")->text());
    if (!payment)
        return refuse(QStringLiteral("类型错误。"), nullptr);
    if (*payment < Money())
        return refuse(QStringLiteral("本次付款金额有误。"), edit("Text5"));

    const bool payAll = !list_->checkable();
    if (payAll) {
        const auto due = amountOf(edit("Text4")->text()).value_or(Money());
        if (due > *payment) {
            list_->setCheckable(true);
            guarded(this, [this] { showPayables(); });
            return refuse(QStringLiteral("本次付款金额小于应付金额，请在将要结算的业务前打对号。"), nullptr);
        }
    }
    // What each settled row records as paid: its total when all are paid,
    // its total less what it showed as paid when only the ticked are.
    struct Settlement {
        Id id;
        Money paid;
    };
    std::vector<Settlement> settlements;
    Money debit;
    for (int row = 0; row < list_->count(); ++row) {
        if (!payAll && !list_->isChecked(row))
            continue;
        const auto id = idOf(list_->key(row));
        const Money total = amountOf(list_->text(row, 2)).value_or(Money());
        const Money paid = payAll ? total : total - amountOf(list_->text(row, 1)).value_or(Money());
        if (id)
            settlements.push_back({*id, paid});
        debit += paid;
    }
    if (settlements.empty()) {
        guarded(this, [this] { showPayables(); });
        return;
    }

    bool refused = false;
    const bool done = guarded(this, [&] {
        db::UnitOfWork work;
        auto dbc = newFacade();
        auto accounts = dbc->YESearch(s(accountNumber_->text()));
        if (!accounts || accounts->empty()) {
            refused = true;
            return refuse(QStringLiteral("账号不存在。"), accountNumber_);
        }
        const auto balance = amountOf(q(accounts->back().YE)).value_or(Money());
        balance_->setText(q(accounts->back().YE));
        if (balance < *payment || balance < debit) {
            refused = true;
            return refuse(QStringLiteral("本次付款金额大于所选择账户余额，请确认。"), accountName_);
        }
        for (const auto& settlement : settlements)
            if (dbc->FuK(settlement.id, s(edit("Text1")->text()), s(handler_->text()), Clock::now().stored(),
                         settlement.paid.text(), s(accountNumber_->text()), "完成", s(edit("Text7")->text())) != 1)
                throw db::DbError("付款", db::LibraryError::BadArgument, "应付款已被修改或删除,没有付款");
        const auto accountId = parseInteger(accounts->back().ID.view());
        if (!accountId || dbc->CreditZW(*accountId, (-debit).text()) != 1)
            throw db::DbError("付款", db::LibraryError::BadArgument, "帐户没有更新");
        work.commit();
    });
    if (refused || !done)
        return;
    payButton_->setEnabled(false);
    guarded(this, [this] { showPayables(); });
    if (payAll)
        if (auto* main = MainWindow::instance())
            main->refresh(QStringLiteral("YFShow"));
}

// ---------------------------------------------------------------- accounts

AccountsWindow::AccountsWindow(QWidget* parent) : Dialog(parent, QStringLiteral("帐务管理"), NoCloseBox) {
    setObjectName(QStringLiteral("frmZW"));
    auto* layout = new QVBoxLayout(this);
    list_ = new ReportList(this, QStringLiteral("lstZW"));
    list_->setColumns({{QStringLiteral("名称")}, {QStringLiteral("账号")}, {QStringLiteral("余额")},
                       {QStringLiteral("备注")}});
    layout->addWidget(list_);
    auto modify = [this] {
        if (list_->selectedRow() < 0)
            return;
        AccountDialog dialog(*this, true, this);
        dialog.exec();
    };
    auto* leaveButton = makeButton(this, QStringLiteral("Command2"), QStringLiteral("离开"), [this] { leave(); });
    makeDefault(leaveButton);
    layout->addLayout(buttonRow({makeButton(this, QStringLiteral("Command3"), QStringLiteral("增加"),
                                            [this] {
                                                AccountDialog dialog(*this, false, this);
                                                dialog.exec();
                                            }),
                                 makeButton(this, QStringLiteral("Command1"), QStringLiteral("修改"), modify),
                                 makeButton(this, QStringLiteral("Command4"), QStringLiteral("删除"),
                                            [this] {
                                                const int row = list_->selectedRow();
                                                if (row >= 0) {
                                                    const auto id = idOf(list_->row(row).key);
                                                    if (!id || !confirmDelete(this))
                                                        return;
                                                    guarded(this, [this, id] { newFacade()->DeleteZW(*id); });
                                                }
                                                guarded(this, [this] { showAccounts(); });
                                            }),
                                 leaveButton}));
    list_->setDoubleClickHandler(modify);
    guarded(this, [this] { showAccounts(); });
}

void AccountsWindow::showAccounts() {
    auto dbc = newFacade();
    list_->beginFill();
    if (auto accounts = dbc->ZWSearch())
        for (const auto& a : *accounts)
            list_->addRow(toKey(q(a.ID)), {q(a.MC), q(a.ZH), q(a.YE), q(a.Descri)});
    list_->endFill();
}

AccountDialog::AccountDialog(AccountsWindow& accounts, bool modify, QWidget* parent)
    : Dialog(parent, modify ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), accounts_(accounts),
      modify_(modify) {
    setObjectName(modify ? QStringLiteral("frmZWUpdate") : QStringLiteral("frmZWAdd"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    name_ = makeEdit(this, QStringLiteral("Text1"));
    number_ = makeEdit(this, QStringLiteral("Text2"));
    balance_ = makeEdit(this, QStringLiteral("Text3"));
    remark_ = makeEdit(this, QStringLiteral("Text4"));
    addField(grid, 0, 0, QStringLiteral("名称"), name_);
    addField(grid, 1, 0, QStringLiteral("账号"), number_);
    addField(grid, 2, 0, QStringLiteral("余额"), balance_);
    addField(grid, 3, 0, QStringLiteral("备注"), remark_);
    auto* ok = makeButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), [this] { save(); });
    makeDefault(ok);
    layout->addLayout(
        buttonRow({ok, makeButton(this, QStringLiteral("Command2"), QStringLiteral("离开"), [this] { leave(); })}));
    if (modify) {
        const int row = accounts.list()->selectedRow();
        if (row >= 0)
            id_ = idOf(accounts.list()->row(row).key).value_or(0);
        guarded(this, [this] {
            auto found = newFacade()->ZWSearchByID(id_);
            if (found && !found->empty()) {
                const auto& a = found->front();
                name_->setText(q(a.MC));
                number_->setText(q(a.ZH));
                balance_->setText(q(a.YE));
                remark_->setText(q(a.Descri));
            }
        });
    }
}

void AccountDialog::save() {
    auto refuse = [this](const QString& message, QLineEdit* focus) {
        infoBox(this, message);
        focus->setFocus();
    };
    if (name_->text().isEmpty())
        return refuse(QStringLiteral("名称不能为空"), name_);
    if (balance_->text().isEmpty()) {
        if (modify_)
            return refuse(QStringLiteral("余额不能为空"), balance_);
        balance_->setText(QStringLiteral("0.00"));
    }
    const auto balance = amountOf(balance_->text());
    if (!balance)
        return refuse(QStringLiteral("类型错误"), balance_);
    if (*balance < Money())
        return refuse(QStringLiteral("余额不能为负数"), balance_);
    bool duplicate = false;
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
            if (dbc->UpdateZW(id_, s(name_->text()), s(number_->text()), balance->text(), s(remark_->text())) != 1)
                throw db::DbError("修改帐户", db::LibraryError::BadArgument, "没有找到该帐户,未修改");
        } else {
            dbc->AddZW(s(name_->text()), s(number_->text()), balance->text(), s(remark_->text()));
        }
    });
    if (duplicate)
        return refuse(QStringLiteral("该账号已存在"), number_);
    if (!saved)
        return;
    guarded(this, [this] { accounts_.showAccounts(); });
    leave();
}

// ---------------------------------------------------------------- main window lists

namespace {
// The total of the status panel: rounded to a whole number after every row,
// halves to the even one.
template <class R>
void showOutstanding(ListFrame& frame, const Records<R>& rows, const QString& caption) {
    frame.beginRefresh();
    double total = 0;
    if (rows)
        for (const auto& r : *rows) {
            frame.list()->addRow(toKey(q(r.DW)), {q(r.DW), q(r.YE)});
            total = std::nearbyint(total + numberOf(q(r.YE)).value_or(0));
        }
    frame.endRefresh();
    frame.setCountText(caption + QString::number(static_cast<long long>(total)));
}

void registerPayables() {
    registerDialog<PaymentVoucher>(QStringLiteral("frmFKD"));
    registerDialog<AccountsWindow>(QStringLiteral("frmZW"));
    registerRefresher(QStringLiteral("YSShow"), [](MainWindow&, ListFrame& frame) {
        showOutstanding(frame, newFacade()->ShowYS(), QStringLiteral("总金额:"));
    });
    registerRefresher(QStringLiteral("YFShow"), [](MainWindow&, ListFrame& frame) {
        showOutstanding(frame, newFacade()->ShowYF(), QStringLiteral("总金额："));
    });
}
TAVIK_REGISTER(registerPayables);
} // namespace

} // namespace tavik::ui
