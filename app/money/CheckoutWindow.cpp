// "会员消费": the member checkout and its settlement.

#include "money/MoneyWindows.h"
#include "money/Settlement.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/MemberPicker.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/Amounts.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/Texts.h"

#include <QAction>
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

// The lines' columns (lstYFByDW), in the order of their titles.
enum class LineColumn { Code, Name, UnitPrice, Discount, Quantity, Amount, EnteredAt, Remark };

QLineEdit* box(QWidget* owner, const char* name, const QString& text = {}, bool readOnly = false) {
    auto* edit = makeEdit(owner, QString::fromUtf8(name), text);
    edit->setReadOnly(readOnly);
    return edit;
}
} // namespace

CheckoutWindow::CheckoutWindow(QWidget* parent) : Dialog(parent, QStringLiteral("会员消费"), NoCloseBox) {
    setObjectName(QStringLiteral("frmSKD"));
    holdEntries();
    setLeastSizeTwips(9810, 8715);
    auto* layout = new QVBoxLayout(this);
    addMemberBoxes(layout);
    addLines(layout);
    addPaymentBoxes(layout);
    addButtons(layout);
    loadPickLists();
    followMember();
    followPayment();
    followWayOfPaying();
    card_->setFocus();
}

// The receipt number, the card and what the member's records say.
void CheckoutWindow::addMemberBoxes(QVBoxLayout* layout) {
    FormGrid top(this, 2);
    // The receipt number is taken when the checkout settles (never shared
    // with another desk's checkout); until then the box says so.
    receipt_ = top.add(QStringLiteral("收款单编号"), box(this, "Text1", {}, true));
    receipt_->setPlaceholderText(QStringLiteral("结算时生成"));
    card_ = new TextCombo(this, QStringLiteral("Combo4"));
    auto* find = makeButton(this, QStringLiteral("Command1"), QStringLiteral("查找"), [this] {
        MemberPicker picker(this, {.objectName = QStringLiteral("frmSCSe")},
                            [this](const QString& card, const QString&) { setCard(card); });
        picker.exec();
    });
    top.add(QStringLiteral("会员卡号"), boxWithButton(this, card_, find));
    plate_ = top.add(QStringLiteral("车牌号码"), box(this, "Text17"));
    memberName_ = top.add(QStringLiteral("会员名称"), box(this, "Text19", {}, true));
    vehicle_ = top.add(QStringLiteral("车辆型号"), box(this, "Text20"));
    address_ = top.add(QStringLiteral("地址"), box(this, "Text22"));
    category_ = top.add(QStringLiteral("会员类型"), box(this, "Text18", {}, true));
    phone_ = top.add(QStringLiteral("联系电话"), box(this, "Text21"));
    balance_ = top.add(QStringLiteral("帐户余额"), box(this, "Text11", QStringLiteral("0")));
    points_ = top.add(QStringLiteral("当前积分"), box(this, "Text12", QStringLiteral("0")));
    discount_ = top.add(QStringLiteral("折扣率"), box(this, "Text23", QStringLiteral("1")));
    layout->addLayout(top.layout());
    storedPassword_ = new QLabel(this);
    storedPassword_->setObjectName(QStringLiteral("Label18"));
    storedPassword_->hide();
}

// The frame of the member's open lines, with the toolbar that adds and removes them.
void CheckoutWindow::addLines(QVBoxLayout* layout) {
    auto* frame = new QGroupBox(QStringLiteral("应收明细"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    // "删除" stays hidden: a line goes by "删除项目".
    auto* toolbar = makeToolbar(frame, QStringLiteral("Toolbar13"),
                                {Button::SpendService, Button::SpendProduct, Button::RemoveLine,
                                 Button::ExchangePoints, Button::Delete},
                                [this](Button button) { lineToolbar(button); }, {Button::Delete});
    frameLayout->addWidget(toolbar);
    lines_ = new ReportList(frame, QStringLiteral("lstYFByDW"));
    lines_->setColumns(
        columnsOf({QStringLiteral("业务编号"), QStringLiteral("商品名称"), QStringLiteral("单价"),
                   QStringLiteral("折扣率"), QStringLiteral("数量"), QStringLiteral("总金额"),
                   QStringLiteral("业务时间"), QStringLiteral("备注")}));
    lines_->setCheckable(true);
    lines_->setTickHandler([this] { recomputeTicked(); });
    frameLayout->addWidget(lines_);
    layout->addWidget(frame);
}

// The figures of the payment and how it is made.
void CheckoutWindow::addPaymentBoxes(QVBoxLayout* layout) {
    FormGrid bottom(this, 2);
    total_ = bottom.add(QStringLiteral("收款总额"), box(this, "Text3", QStringLiteral("0"), true));
    amount_ = bottom.add(QStringLiteral("本次收款金额"), box(this, "Text5", QStringLiteral("0"), true));
    handler_ = bottom.add(QStringLiteral("经办人"), new TextCombo(this, QStringLiteral("Combo1")));
    paidAt_ = bottom.add(QStringLiteral("收款时间"), box(this, "Text6", dateText(Clock::now())));
    warehouse_ = bottom.add(QStringLiteral("出货仓库"), new TextCombo(this, QStringLiteral("Combo5")));
    byCard_ = makeOption(this, QStringLiteral("Option1"), QStringLiteral("帐户付款"));
    cash_ = makeOption(this, QStringLiteral("Option2"), QStringLiteral("现金方式"));
    cash_->setChecked(true);
    bottom.addUncaptioned(sideBySide(this, {byCard_, cash_}));
    tendered_ = bottom.add(QStringLiteral("提交金额"), box(this, "Text9", QStringLiteral("0.00")));
    change_ = bottom.add(QStringLiteral("找零"), box(this, "Text10", QStringLiteral("0.00")));
    password_ =
        bottom.add(QStringLiteral("请输入密码"), makeEdit(this, QStringLiteral("Text13"), {}, 20, true));
    reward_ = bottom.add(QStringLiteral("奖励积分"), box(this, "Text16", QStringLiteral("0")));
    rate_ = box(this, "Text24", {}, true);
    bottom.add(QStringLiteral("1元折合"),
               sideBySide(this, {rate_, new QLabel(QStringLiteral("积分"), this)}));
    bottom.skip();
    remark_ = bottom.add(QStringLiteral("备注"), box(this, "Text7"));
    layout->addLayout(bottom.layout());
    account_ = makeCombo(this, QStringLiteral("Combo3"), {}, QStringLiteral("现金"));
    account_->hide();
    for (QLineEdit* red : {balance_, points_, tendered_, reward_})
        red->setStyleSheet(QStringLiteral("color: red"));
}

void CheckoutWindow::addButtons(QVBoxLayout* layout) {
    auto* buttons = okLeaveRow(
        this, [this] { settle(); }, &settleButton_, QStringLiteral("Command3"), QStringLiteral("Command4"));
    addDisabledPrint(buttons, this, QStringLiteral("Command2"));
    layout->addLayout(buttons);
    setLeaveAction([] { MainWindow::refreshIfOpen(Refresh::YSShow); });
}

// Staff, warehouses and the points rate.
void CheckoutWindow::loadPickLists() {
    guarded(this, [this] {
        fillStaff(handler_);
        warehouse_->setItems(warehouseNames());
        rate_->setText(lastOf(newFacade()->ShowZHL(), &JFZHRecord::ZHL));
    });
}

// The member's boxes follow the card box; the discount follows the category.
void CheckoutWindow::followMember() {
    card_->setChangeHandler([this](const QString&) { lookUpMember(); });
    onReturn(card_, [this] { lookUpMember(); });
    card_->setClickHandler([this](const QString&) { guarded(this, [this] { showLines(); }); });
    onChange(category_, [this](const QString& category) {
        discount_->clear();
        if (category.isEmpty())
            return;
        guarded(this, [this, category] {
            auto dbc = newFacade();
            const QString rate = lastOf(dbc->HYSearchByName(s(category)), &HuiYuanRecord::ZKL);
            if (!rate.isEmpty())
                discount_->setText(rate);
        });
    });
    // Edits of the account figures and the rate do not survive leaving them.
    for (QLineEdit* reverting : {balance_, points_, discount_})
        connect(reverting, &QLineEdit::editingFinished, this, [this] { lookUpMember(); });
}

// The change and the reward follow the amount and the cash handed over.
void CheckoutWindow::followPayment() {
    onChange(amount_, [this](const QString&) {
        recomputeChange();
        const auto amount = amountOf(amount_->text());
        const auto rate = numberOf(rate_->text());
        if (amount && rate)
            reward_->setText(QString::number(static_cast<long long>(std::nearbyint(amount->yuan() * *rate))));
    });
    onChange(tendered_, [this](const QString& text) {
        if (!amountOf(text)) {
            infoBox(this, QStringLiteral("类型错误。"));
            putBack(tendered_, QStringLiteral("0"));
            return;
        }
        recomputeChange();
    });
    onChange(reward_, [this](const QString& text) {
        if (!isNumeric(text))
            refuse(this, QStringLiteral("类型错误。"), reward_);
    });
}

// The two ways of paying switch the boxes each uses.
void CheckoutWindow::followWayOfPaying() {
    connect(byCard_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        tendered_->setText(QStringLiteral("0"));
        change_->setText(QStringLiteral("0"));
        tendered_->setEnabled(false);
        change_->setEnabled(false);
        password_->setEnabled(true);
        refuseDefaultPassword();
    });
    connect(cash_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        tendered_->setEnabled(true);
        change_->setEnabled(false);
        password_->setEnabled(false);
        settleButton_->setEnabled(true);
    });
}

QString CheckoutWindow::card() const {
    return card_->text();
}
void CheckoutWindow::setCard(const QString& card) {
    card_->setText(card);
}
QString CheckoutWindow::handler() const {
    return handler_->text();
}
QString CheckoutWindow::discountRate() const {
    return discount_->text();
}

void CheckoutWindow::showLines() {
    ListTotal total;
    auto dbc = newFacade();
    lines_->beginFill();
    if (auto list = dbc->ShowSKByMC(s(card()))) {
        for (const auto& line : *list) {
            lines_->addRow(toKey(q(line.ID)), {q(line.BH), q(line.Descri), q(line.YF), q(line.ZKL),
                                               q(line.SL), q(line.SumFee), q(line.DateOn), q(line.Descri1)});
            total.addLine(line.SumFee.view());
        }
    }
    lines_->endFill();
    total_->setText(total.text());
    recomputeTicked();
    showAccount();
}

// The card's balance and points (and its password marker) as stored now:
// read with every read of the lines, since another desk's payment or
// recharge, or a copy put back, changes them as it changes the lines.
void CheckoutWindow::showAccount() {
    balance_->clear();
    points_->clear();
    storedPassword_->clear();
    if (auto accounts = newFacade()->ShowCustomersZHByNumber(s(card())); accounts && !accounts->empty()) {
        balance_->setText(fenFigure(q(accounts->back().ZHYE)));
        points_->setText(q(accounts->back().JF));
        storedPassword_->setText(q(accounts->back().MM));
    }
}

void CheckoutWindow::lookUpMember() {
    guarded(this, [this] {
        const std::string number = s(card());
        showLines();
        auto dbc = newFacade();
        for (QLineEdit* shown : {plate_, memberName_, vehicle_, address_, category_, phone_})
            shown->clear();
        if (auto members = dbc->ShowCustomersEnpByNumber(number); members && !members->empty()) {
            const auto& member = members->back();
            memberName_->setText(q(member.CustomerName));
            address_->setText(q(member.Address));
            category_->setText(q(member.CType));
            phone_->setText(q(member.Phone));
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

// 本次收款金额 follows the ticks: every ticked line added as the lines'
// total adds them, a line it cannot read said beside it (the settlement
// then refuses it).
void CheckoutWindow::recomputeTicked() {
    ListTotal total;
    for (int row : lines_->checkedRows())
        total.addLine(s(lines_->text(row, LineColumn::Amount)));
    amount_->setText(total.text());
}

void CheckoutWindow::recomputeChange() {
    const auto tendered = amountOf(tendered_->text());
    const auto amount = amountOf(amount_->text());
    if (tendered && amount)
        change_->setText(amountText(*tendered - *amount));
    else if (!amount)
        change_->clear(); // no change is worked out from lines it cannot read
}

void CheckoutWindow::lineToolbar(Button button) {
    if (card().isEmpty())
        return refuse(this, QStringLiteral("会员卡号不能为空。"), card_);
    switch (button) {
    case Button::SpendService: {
        ServiceLineDialog dialog(*this, this);
        dialog.exec();
        break;
    }
    case Button::SpendProduct: {
        ProductLineDialog dialog(*this, this);
        dialog.exec();
        break;
    }
    case Button::RemoveLine: {
        const auto id = lines_->selectedId();
        if (lines_->selectedRow() < 0) {
            infoBox(this, QStringLiteral("内容为空"));
            guarded(this, [this] { showLines(); });
            return;
        }
        if (!id || !confirmDelete(this))
            return;
        guarded(this, [this, id] {
            newFacade()->RemoveYS(*id);
            showLines();
        });
        break;
    }
    case Button::ExchangePoints:
        guarded(this, [this] { openWindow(QStringLiteral("frmJFXFAdd1"), this); });
        break;
    default:
        break;
    }
}

// The settlement: the window checks what the operator typed, in this order,
// then hands the ticked lines to money::settle, which looks up and writes in
// one unit of work. It settles the rows ticked now, for the amount they add
// up to now; a refusal or a failure writes nothing.
void CheckoutWindow::settle() {
    money::Settlement settlement;
    if (!memberGiven() || !gatherTicked(settlement) || !gatherPayment(settlement))
        return;
    money::Settled settled;
    if (!guarded(this, [&] { settled = money::settle(settlement); }))
        return;
    if (settled.refusal != money::SettlementRefusal::None)
        return showRefusal(settled);
    entriesStored();
    showSettled(settlement, settled.receipt);
}

bool CheckoutWindow::memberGiven() {
    if (handler().isEmpty())
        return refused(handler_, QStringLiteral("经办人不能为空。"));
    if (card().isEmpty())
        return refused(card_, QStringLiteral("会员卡号不能为空。"));
    if (memberName_->text().isEmpty())
        return refused(nullptr, QStringLiteral("会员名称不能为空。"));
    return true;
}

// The ticked rows as the list shows them; 本次收款金额 then shows what they add up to.
bool CheckoutWindow::gatherTicked(money::Settlement& settlement) {
    const std::vector<int> ticked = lines_->checkedRows();
    if (ticked.empty())
        return refused(lines_, QStringLiteral("请在要结算的项目前打对号。"));
    for (int row : ticked) {
        const auto id = lines_->idAt(row);
        const QString amount = lines_->text(row, LineColumn::Amount);
        if (!id || !amountOf(amount))
            return refused(lines_, QStringLiteral("类型错误。"));
        settlement.lines.push_back({*id, s(lines_->text(row, LineColumn::Code)),
                                    numberOf(lines_->text(row, LineColumn::Quantity)).value_or(0),
                                    s(lines_->text(row, LineColumn::UnitPrice)), s(amount)});
    }
    recomputeTicked();
    return true;
}

// The points, the way of paying, the account and the time, then the rest of
// what the settlement records.
bool CheckoutWindow::gatherPayment(money::Settlement& settlement) {
    const auto points = parseInteger(s(reward_->text()));
    if (!points || std::llabs(*points) > 1000000000)
        return refused(reward_, QStringLiteral("类型错误。"));
    settlement.inCash = cash_->isChecked();
    if (settlement.inCash) {
        // Too little cash is answered by the amount check, before the check
        // of the amount handed over itself.
        const auto tendered = amountOf(tendered_->text());
        if (tendered && *tendered < settlement.amount())
            return refused(tendered_, QStringLiteral("提交金额不能小于本次应收款金额。"));
        if (!tendered || *tendered < Money())
            return refused(tendered_, QStringLiteral("支付金额有误。"));
        settlement.tendered = *tendered;
    }
    if (account_->currentText().isEmpty())
        return refused(account_, QStringLiteral("账号不能为空。"));
    if (!dateOf(paidAt_->text()))
        return refused(paidAt_, QStringLiteral("类型错误。"));

    settlement.card = s(card());
    settlement.memberName = s(memberName_->text());
    settlement.handler = s(handler());
    settlement.operatorName = s(currentOperator());
    settlement.paidAt = s(paidAt_->text());
    settlement.remark = s(remark_->text());
    settlement.account = s(account_->currentText());
    settlement.warehouse = s(warehouse_->text());
    settlement.password = s(password_->text());
    settlement.points = *points;
    return true;
}

bool CheckoutWindow::refused(QWidget* box, const QString& message) {
    refuse(this, message, box);
    return false;
}

void CheckoutWindow::showRefusal(const money::Settled& settled) {
    switch (settled.refusal) {
    case money::SettlementRefusal::None:
        break;
    case money::SettlementRefusal::CashShort:
        return refuse(this, QStringLiteral("提交金额不能小于本次应收款金额。"), tendered_);
    case money::SettlementRefusal::NoCardAccount:
        return refuse(this, QStringLiteral("该会员卡没有帐户,无法结算。"), card_);
    // A password changed at another desk after the one typed was checked
    // is no longer known to be the card's: it is typed again.
    case money::SettlementRefusal::WrongPassword:
    case money::SettlementRefusal::PasswordChanged:
        return refuse(this, QStringLiteral("输入的密码错误,请重新输入。"), password_);
    case money::SettlementRefusal::BalanceShort:
        // The window shows the balance the settlement compared (and the
        // points read with it), whatever it showed before.
        balance_->setText(fenFigure(q(settled.balance)));
        points_->setText(q(settled.points));
        return refuse(this, QStringLiteral("帐户余额小于本次应收款金额。"), nullptr);
    case money::SettlementRefusal::NoSuchAccount:
        return refuse(this, QStringLiteral("账号不存在。"), account_);
    case money::SettlementRefusal::NoWarehouse:
        return refuse(this, QStringLiteral("出货仓库不能为空。"), warehouse_);
    case money::SettlementRefusal::LinesChanged:
        // Another desk settled, removed or changed a ticked line: the list
        // shows the lines as they are now, to be ticked again.
        refuse(this, QStringLiteral("收费项目已有变动，请重新勾选。"), lines_);
        guarded(this, [this] { showLines(); });
        return;
    }
}

// The window shows the receipt just written and its figures (the amount, the
// cash handed over, the change and the points), the member's account as it
// now stands, and the open lines left; the settle button is done with.
void CheckoutWindow::showSettled(const money::Settlement& settlement, const std::string& receipt) {
    settleButton_->setEnabled(false);
    receipt_->setText(q(receipt));
    guarded(this, [this] { lookUpMember(); });
    // The refilled list has nothing ticked; the figures stay those settled.
    amount_->setText(amountText(settlement.amount()));
    tendered_->setText(amountText(settlement.tendered));
    change_->setText(amountText(settlement.change()));
    reward_->setText(QString::number(settlement.points));
}

namespace {
void registerCheckout() {
    registerDialog<CheckoutWindow>(QStringLiteral("frmSKD"));
}
TAVIK_REGISTER(registerCheckout);
} // namespace

} // namespace tavik::ui
