// "会员消费": the member checkout and its settlement.

#include "money/MoneyWindows.h"
#include "ui/MemberPicker.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/Texts.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace tavik::ui {

namespace {
const QString DefaultCardPassword = QStringLiteral("407958");
const QString Settled = QStringLiteral("完成");

// A settlement refused by a check: its message and the field to focus.
struct Refusal {
    QString message;
    QWidget* focus = nullptr;
};

QString newReceiptNumber() {
    return documentNumber(QStringLiteral("SKD"), true, [](const QString& number) {
        // A receipt that has settled lines is taken.
        auto dbc = newFacade();
        auto taken = dbc->ShowSRWN("SELECT ysid FROM ys WHERE ysbh = ? AND status = ? LIMIT 1",
                                   {s(number), std::string("完成")});
        return taken && !taken->empty();
    });
}
} // namespace

CheckoutWindow::CheckoutWindow(QWidget* parent) : Dialog(parent, QStringLiteral("会员消费"), NoCloseBox) {
    setObjectName(QStringLiteral("frmSKD"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);

    auto field = [this](const char* name, const QString& text = {}, bool readOnly = false) {
        auto* e = makeEdit(this, QString::fromUtf8(name), text);
        e->setReadOnly(readOnly);
        return e;
    };
    addField(top, 0, 0, QStringLiteral("收款单编号"), field("Text1", newReceiptNumber(), true));
    card_ = new TextCombo(this, QStringLiteral("Combo4"));
    addField(top, 0, 2, QStringLiteral("会员卡号"), card_);
    top->addWidget(makeButton(this, QStringLiteral("Command1"), QStringLiteral("查找"), [this] {
                       MemberPicker picker(this, {.objectName = QStringLiteral("frmSCSe")},
                                           [this](const QString& card, const QString&) { setCard(card); });
                       picker.exec();
                   }),
                   0, 4);
    addField(top, 1, 0, QStringLiteral("车牌号码"), field("Text17"));
    addField(top, 1, 2, QStringLiteral("会员名称"), field("Text19", {}, true));
    addField(top, 2, 0, QStringLiteral("车辆型号"), field("Text20"));
    addField(top, 2, 2, QStringLiteral("地址"), field("Text22"));
    addField(top, 3, 0, QStringLiteral("会员类型"), field("Text18", {}, true));
    addField(top, 3, 2, QStringLiteral("联系电话"), field("Text21"));
    addField(top, 4, 0, QStringLiteral("帐户余额"), field("Text11", QStringLiteral("0")));
    addField(top, 4, 2, QStringLiteral("当前积分"), field("Text12", QStringLiteral("0")));
    addField(top, 5, 0, QStringLiteral("折扣率"), field("Text23", QStringLiteral("1")));
    storedPassword_ = new QLabel(this);
    storedPassword_->setObjectName(QStringLiteral("Label18"));
    storedPassword_->hide();

    auto* frame = new QGroupBox(QStringLiteral("应收明细"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    auto* toolbar = new QToolBar(frame);
    toolbar->setObjectName(QStringLiteral("Toolbar13"));
    const QStringList captions{QStringLiteral("消费服务"), QStringLiteral("消费产品"), QStringLiteral("删除项目"),
                               QStringLiteral("积分兑换"), QStringLiteral("删除")};
    for (int i = 0; i < captions.size(); ++i) {
        QAction* action = toolbar->addAction(captions[i]);
        action->setObjectName(QStringLiteral("Toolbar13#%1").arg(i + 1));
        action->setVisible(i < 4);
        connect(action, &QAction::triggered, this, [this, i] { lineToolbar(i + 1); });
    }
    frameLayout->addWidget(toolbar);
    lines_ = new CheckList(frame, QStringLiteral("lstYFByDW"),
                           {QStringLiteral("业务编号"), QStringLiteral("商品名称"), QStringLiteral("单价"),
                            QStringLiteral("折扣率"), QStringLiteral("数量"), QStringLiteral("总金额"),
                            QStringLiteral("业务时间"), QStringLiteral("备注")});
    lines_->setCheckable(true);
    lines_->setTickHandler([this] { recomputeTicked(); });
    frameLayout->addWidget(lines_);
    layout->addWidget(frame);

    auto* bottom = new QGridLayout;
    layout->addLayout(bottom);
    addField(bottom, 0, 0, QStringLiteral("收款总额"), field("Text3", QStringLiteral("0"), true));
    addField(bottom, 0, 2, QStringLiteral("本次收款金额"), field("Text5", QStringLiteral("0"), true));
    handler_ = new TextCombo(this, QStringLiteral("Combo1"));
    addField(bottom, 1, 0, QStringLiteral("经办人"), handler_);
    addField(bottom, 1, 2, QStringLiteral("收款时间"), field("Text6", dateText(Clock::now())));
    warehouse_ = new TextCombo(this, QStringLiteral("Combo5"));
    addField(bottom, 2, 0, QStringLiteral("出货仓库"), warehouse_);
    byCard_ = new QRadioButton(QStringLiteral("帐户付款"), this);
    byCard_->setObjectName(QStringLiteral("Option1"));
    cash_ = new QRadioButton(QStringLiteral("现金方式"), this);
    cash_->setObjectName(QStringLiteral("Option2"));
    cash_->setChecked(true);
    bottom->addWidget(byCard_, 2, 2);
    bottom->addWidget(cash_, 2, 3);
    addField(bottom, 3, 0, QStringLiteral("提交金额"), field("Text9", QStringLiteral("0.00")));
    addField(bottom, 3, 2, QStringLiteral("找零"), field("Text10", QStringLiteral("0.00")));
    auto* password = makeEdit(this, QStringLiteral("Text13"), {}, 20, true);
    addField(bottom, 4, 0, QStringLiteral("请输入密码"), password);
    addField(bottom, 4, 2, QStringLiteral("奖励积分"), field("Text16", QStringLiteral("0")));
    addField(bottom, 5, 0, QStringLiteral("1元折合"), field("Text24", {}, true));
    bottom->addWidget(new QLabel(QStringLiteral("积分"), this), 5, 2);
    account_ = new QComboBox(this);
    account_->setObjectName(QStringLiteral("Combo3"));
    account_->setEditable(true);
    account_->setEditText(QStringLiteral("现金"));
    account_->hide();
    addField(bottom, 6, 0, QStringLiteral("备注"), field("Text7"));
    for (const char* red : {"Text11", "Text12", "Text9", "Text16"})
        edit(red)->setStyleSheet(QStringLiteral("color: red"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    settleButton_ = makeButton(this, QStringLiteral("Command4"), QStringLiteral("确定"), [this] { settle(); });
    makeDefault(settleButton_);
    buttons->addWidget(settleButton_);
    auto* print = makeButton(this, QStringLiteral("Command2"), QStringLiteral("打印"), [] {});
    print->setEnabled(false);
    buttons->addWidget(print);
    buttons->addWidget(makeButton(this, QStringLiteral("Command3"), QStringLiteral("离开"), [this] {
        if (auto* main = MainWindow::instance())
            main->refresh(QStringLiteral("YSShow"));
        leave();
    }));
    layout->addLayout(buttons);

    // Load: staff, warehouses and the points rate.
    guarded(this, [this] {
        fillStaff(handler_);
        auto dbc = newFacade();
        QStringList warehouses;
        if (auto list = dbc->CKSearch())
            for (const auto& ck : *list)
                warehouses << q(ck.MC);
        warehouse_->setItems(warehouses);
        edit("Text24")->setText(lastOf(dbc->ShowZHL(), &JFZHRecord::ZHL));
    });

    card_->setChangeHandler([this](const QString&) { lookUpMember(); });
    card_->setClickHandler([this](const QString&) { guarded(this, [this] { showLines(); }); });
    onChange(edit("Text18"), [this](const QString& category) {
        edit("Text23")->clear();
        if (category.isEmpty())
            return;
        guarded(this, [this, category] {
            auto dbc = newFacade();
            const QString rate = lastOf(dbc->HYSearchByName(s(category)), &HuiYuanRecord::ZKL);
            if (!rate.isEmpty())
                edit("Text23")->setText(rate);
        });
    });
    // Edits of the account figures and the rate do not survive leaving them.
    for (const char* reverting : {"Text11", "Text12", "Text23"})
        connect(edit(reverting), &QLineEdit::editingFinished, this, [this] { lookUpMember(); });
    onChange(edit("Text5"), [this](const QString&) {
        recomputeChange();
        const auto amount = amountOf(edit("Text5")->text());
        const auto rate = numberOf(edit("Text24")->text());
        if (amount && rate)
            edit("Text16")->setText(QString::number(static_cast<long long>(std::nearbyint(amount->yuan() * *rate))));
    });
    onChange(edit("Text9"), [this](const QString& text) {
        if (!amountOf(text)) {
            infoBox(this, QStringLiteral("类型错误。"));
            edit("Text9")->setText(QStringLiteral("0"));
            return;
        }
        recomputeChange();
    });
    onChange(edit("Text16"), [this](const QString& text) {
        if (!isNumeric(text)) {
            infoBox(this, QStringLiteral("类型错误。"));
            edit("Text16")->setFocus();
        }
    });
    connect(byCard_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        edit("Text9")->setText(QStringLiteral("0"));
        edit("Text10")->setText(QStringLiteral("0"));
        edit("Text9")->setEnabled(false);
        edit("Text10")->setEnabled(false);
        edit("Text13")->setEnabled(true);
        refuseDefaultPassword();
    });
    connect(cash_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        edit("Text9")->setEnabled(true);
        edit("Text10")->setEnabled(false);
        edit("Text13")->setEnabled(false);
        settleButton_->setEnabled(true);
    });
    card_->setFocus();
}

QLineEdit* CheckoutWindow::edit(const char* name) const { return findChild<QLineEdit*>(QString::fromUtf8(name)); }
QString CheckoutWindow::receiptNumber() const { return edit("Text1")->text(); }
QString CheckoutWindow::card() const { return card_->text(); }
void CheckoutWindow::setCard(const QString& card) { card_->setText(card); }
QString CheckoutWindow::handler() const { return handler_->text(); }
QString CheckoutWindow::discountRate() const { return edit("Text23")->text(); }

void CheckoutWindow::showLines() {
    lines_->clearRows();
    Money total;
    auto dbc = newFacade();
    if (auto list = dbc->ShowSKByMC(s(card()))) {
        for (const auto& line : *list) {
            lines_->addRow(toKey(q(line.ID)), {q(line.BH), q(line.Descri), q(line.YF), q(line.ZKL), q(line.SL),
                                               q(line.SumFee), q(line.DateOn), q(line.Descri1)});
            if (auto amount = amountOf(q(line.SumFee)))
                total += *amount;
        }
    }
    edit("Text3")->setText(amountText(total));
    recomputeTicked();
}

void CheckoutWindow::lookUpMember() {
    guarded(this, [this] {
        const std::string number = s(card());
        showLines();
        auto dbc = newFacade();
        for (const char* name : {"Text11", "Text12"})
            edit(name)->clear();
        storedPassword_->clear();
        if (auto accounts = dbc->ShowCustomersZHByNumber(number); accounts && !accounts->empty()) {
            edit("Text11")->setText(q(accounts->back().ZHYE));
            edit("Text12")->setText(q(accounts->back().JF));
            storedPassword_->setText(q(accounts->back().MM));
        }
        for (const char* name : {"Text17", "Text19", "Text20", "Text22", "Text18", "Text21"})
            edit(name)->clear();
        if (auto members = dbc->ShowCustomersEnpByNumber(number); members && !members->empty()) {
            const auto& member = members->back();
            edit("Text19")->setText(q(member.CustomerName));
            edit("Text22")->setText(q(member.Address));
            edit("Text18")->setText(q(member.CType));
            edit("Text21")->setText(q(member.Phone));
        }
    });
    if (byCard_->isChecked())
        refuseDefaultPassword();
}

void CheckoutWindow::refuseDefaultPassword() {
    if (storedPassword_->text() != DefaultCardPassword)
        return;
    infoBox(this, QStringLiteral("该会员还未修改缺省密码,操作无法进行,请先修改密码。"));
    settleButton_->setEnabled(false);
}

// 本次收款金额 follows the ticks.
void CheckoutWindow::recomputeTicked() {
    Money total;
    for (int row : lines_->checkedRows())
        if (auto amount = amountOf(lines_->text(row, 5)))
            total += *amount;
    edit("Text5")->setText(amountText(total));
}

void CheckoutWindow::recomputeChange() {
    const auto tendered = amountOf(edit("Text9")->text());
    const auto amount = amountOf(edit("Text5")->text());
    if (tendered && amount)
        edit("Text10")->setText(amountText(*tendered - *amount));
}

void CheckoutWindow::lineToolbar(int position) {
    if (card().isEmpty()) {
        infoBox(this, QStringLiteral("会员卡号不能为空。"));
        card_->setFocus();
        return;
    }
    switch (position) {
    case 1: {
        ServiceLineDialog dialog(*this, this);
        dialog.exec();
        break;
    }
    case 2: {
        ProductLineDialog dialog(*this, this);
        dialog.exec();
        break;
    }
    case 3: {
        const int row = lines_->selectedRow();
        if (row < 0) {
            infoBox(this, QStringLiteral("内容为空"));
            guarded(this, [this] { showLines(); });
            return;
        }
        const auto id = idOf(lines_->key(row));
        if (!id || !confirmDelete(this))
            return;
        guarded(this, [this, id] {
            auto dbc = newFacade();
            dbc->RemoveYS(*id);
            showLines();
        });
        break;
    }
    case 4:
        openWindow(QStringLiteral("frmJFXFAdd1"), this);
        break;
    default:
        break;
    }
}

// The settlement: every check and every lookup comes first, then all the
// writes in one unit of work. It settles the rows ticked now, for the amount
// they add up to now; a failure anywhere writes nothing.
void CheckoutWindow::settle() {
    auto refuse = [this](const QString& message, QWidget* focus = nullptr) {
        infoBox(this, message);
        if (focus)
            focus->setFocus();
    };
    if (handler().isEmpty())
        return refuse(QStringLiteral("经办人不能为空。"), handler_);
    if (card().isEmpty())
        return refuse(QStringLiteral("会员卡号不能为空。"), card_);
    const QString memberName = edit("Text19")->text();
    if (memberName.isEmpty())
        return refuse(QStringLiteral("会员名称不能为空。"));
    const QString receipt = receiptNumber();
    const bool inCash = cash_->isChecked();

    const std::vector<int> ticked = lines_->checkedRows();
    if (ticked.empty())
        return refuse(QStringLiteral("请在要结算的项目前打对号。"), lines_);
    Money amount;
    for (int row : ticked) {
        const auto line = amountOf(lines_->text(row, 5));
        if (!line)
            return refuse(QStringLiteral("类型错误。"), lines_);
        amount += *line;
    }
    recomputeTicked(); // the window shows what is settled
    const auto points = parseInteger(s(edit("Text16")->text()));
    if (!points || std::llabs(*points) > 1000000000)
        return refuse(QStringLiteral("类型错误。"), edit("Text16"));

    Money tendered, change;
    if (inCash) {
        const auto typed = amountOf(edit("Text9")->text());
        if (!typed || *typed < Money())
            return refuse(QStringLiteral("支付金额有误。"), edit("Text9"));
        tendered = *typed;
        change = tendered - amount;
        if (change < Money())
            return refuse(QStringLiteral("提交金额不能小于本次应收款金额。"), edit("Text9"));
    }
    const QString account = account_->currentText();
    if (account.isEmpty())
        return refuse(QStringLiteral("账号不能为空。"), account_);
    const auto paidAt = dateOf(edit("Text6")->text());
    if (!paidAt)
        return refuse(QStringLiteral("类型错误。"), edit("Text6"));
    const std::string now = Clock::now().stored();

    std::optional<Refusal> refusal;
    const bool done = guarded(this, [&] {
        db::UnitOfWork work;
        auto dbc = newFacade();
        const std::string number = s(card());
        auto accounts = dbc->ShowCustomersZHByNumber(number);
        if (!accounts || accounts->empty()) {
            refusal = Refusal{QStringLiteral("该会员卡没有帐户,无法结算。"), card_};
            return;
        }
        if (!inCash) {
            if (!dbc->VerifyCardPassword(number, s(edit("Text13")->text()))) {
                refusal = Refusal{QStringLiteral("输入的密码错误,请重新输入。"), edit("Text13")};
                return;
            }
            const auto balance = amountOf(q(accounts->back().ZHYE)).value_or(Money());
            if (balance < amount) {
                refusal = Refusal{QStringLiteral("帐户余额小于本次应收款金额。")};
                return;
            }
        }
        auto target = dbc->YESearch(s(account));
        if (!target || target->empty()) {
            refusal = Refusal{QStringLiteral("账号不存在。"), account_};
            return;
        }
        const auto accountId = parseInteger(target->back().ID.view());

        // Products paid in cash leave the warehouse; their ledger rows are
        // gathered before anything is written.
        std::vector<DQKCRecord> issues;
        std::vector<int> issuedRows;
        if (inCash) {
            for (int row : ticked) {
                const QString code = lines_->text(row, 0);
                if (code.isEmpty())
                    continue;
                auto product = dbc->ShowDQKCStatus1(s(code));
                if (!product || product->empty() || product->front().BH.empty())
                    continue;
                if (warehouse_->text().isEmpty()) {
                    refusal = Refusal{QStringLiteral("出货仓库不能为空。"), warehouse_};
                    return;
                }
                issues.push_back(product->front());
                issuedRows.push_back(row);
            }
        }
        for (std::size_t i = 0; i < issues.size(); ++i) {
            const int row = issuedRows[i];
            const auto& p = issues[i];
            const auto quantity = numberOf(lines_->text(row, 4)).value_or(0);
            const auto lineAmount = amountOf(lines_->text(row, 5)).value_or(Money());
            dbc->AddDQKC1(p.LXMC, p.MC, p.FAC, p.JXType, s(numberText(-quantity)), s(lines_->text(row, 2)),
                          (-lineAmount).text(), s(warehouse_->text()), p.BH, p.DJJ, p.GJJ, p.XSJG, s(receipt));
        }
        if (dbc->ZHJS(number, inCash ? "0" : amount.text(), std::to_string(*points)) == 0)
            throw db::DbError("结算", db::LibraryError::BadArgument, "会员帐户没有更新");
        dbc->AddSKJL(s(currentOperator()), s(edit("Text6")->text()), tendered.text(),
                     inCash ? change.text() : "0", inCash ? "现金方式" : "帐户付款", number, s(memberName), s(receipt),
                     std::to_string(*points));
        for (int row : ticked) {
            const auto id = idOf(lines_->key(row));
            const auto lineAmount = amountOf(lines_->text(row, 5)).value_or(Money());
            if (!id || dbc->ShouK(*id, s(receipt), s(handler()), now, lineAmount.text(), s(account), s(Settled),
                                  s(edit("Text7")->text())) != 1)
                throw db::DbError("结算", db::LibraryError::BadArgument, "收费项目已被修改或删除,没有结算");
        }
        if (!accountId || dbc->CreditZW(*accountId, amount.text()) != 1)
            throw db::DbError("结算", db::LibraryError::BadArgument, "帐户没有更新");
        work.commit();
    });
    if (refusal)
        return refuse(refusal->message, refusal->focus);
    if (!done)
        return;
    // The settled lines leave the list; the next settlement gets its own number.
    settleButton_->setEnabled(false);
    edit("Text1")->setText(newReceiptNumber());
    guarded(this, [this] { lookUpMember(); });
}

namespace {
void registerCheckout() { registerDialog<CheckoutWindow>(QStringLiteral("frmSKD")); }
TAVIK_REGISTER(registerCheckout);
} // namespace

} // namespace tavik::ui
