// Card recharge and the change of a card password.

#include "core/Clock.h"
#include "core/Money.h"
#include "main/Registry.h"
#include "members/CardRecharge.h"
#include "members/MemberWindows.h"
#include "ui/DocumentNumbers.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tavik::ui {

namespace {
// Takes money onto a member card and replaces the card's password. Typing a card number fills the
// member boxes and then the account boxes, and both actions rely on what those lookups left
// behind: a filled name means the card was found. A recharge checks the entries, hands them to
// members::rechargeCard in one call and then reads the account again. The password window works on
// the same card through its pointer to the recharge window, and has that window reload the account
// after a change so that the kept marker is current.
const QString NoPassword = QStringLiteral("407958");
const QString NoAccount = QStringLiteral("该会员卡没有帐户,");
} // namespace

RechargeWindow::RechargeWindow(QWidget* parent) : Dialog(parent, QStringLiteral("会员充值"), NoCloseBox) {
    setObjectName(QStringLiteral("frmCZ"));
    holdEntries();
    FormGrid grid(this, 2);
    number_ = grid.add(QStringLiteral("收款单编号"), makeShown(this, QStringLiteral("Text10")));
    card_ = grid.add(QStringLiteral("会员卡号"), makeEdit(this, QStringLiteral("Text1")));
    category_ = grid.add(QStringLiteral("会员类型"), makeEdit(this, QStringLiteral("Text2")));
    name_ = grid.add(QStringLiteral("会员名称"), makeShown(this, QStringLiteral("Text5")));
    phone_ = grid.add(QStringLiteral("联系电话"), makeEdit(this, QStringLiteral("Text14")));
    balance_ = grid.add(QStringLiteral("帐户金额"),
                        makeAmount(this, QStringLiteral("Text7"), QStringLiteral("0.00")));
    balance_->setEnabled(false);
    points_ =
        grid.add(QStringLiteral("消费积分"), makeAmount(this, QStringLiteral("Text9"), QStringLiteral("0")));
    points_->setEnabled(false);
    amount_ = grid.add(QStringLiteral("充值金额"),
                       makeAmount(this, QStringLiteral("Text6"), QStringLiteral("0.00")));
    time_ =
        grid.add(QStringLiteral("充值时间"), makeEdit(this, QStringLiteral("Text3"), dateText(Clock::now())));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo5"), {}, {}, true));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text16")));
    // Stays hidden and only carries the account's MM from showAccount() to passwordMarker(), which
    // the password window reads.
    marker_ = new QLabel(this);
    marker_->setObjectName(QStringLiteral("Label9"));
    marker_->setVisible(false);
    auto* buttons = okLeaveRow(
        this, [this] { recharge(); }, &ok_);
    // Position 2 counts the items okLeaveRow has already put in the row, so a change to that row
    // moves this button.
    buttons->insertWidget(2, makeButton(this, QStringLiteral("Command3"), QStringLiteral("修改密码"),
                                        [this] { changePassword(); }));
    grid.addWide(buttons);
    setLayout(grid.layout());

    // The number is for display: recharge() does not pass it on to rechargeCard.
    number_->setText(documentNumber(numbers::RechargeReceipt));
    guarded(this, [this] { fillStaff(handler_); });
    onChange(card_, [this](const QString& card) {
        guarded(this, [&] {
            showMember(card);
            showAccount(card);
        });
    });
    // Return repeats the lookup for an unchanged number, which picks up a balance altered since it
    // was typed.
    onReturn(card_, [this] {
        guarded(this, [this] {
            showMember(card_->text());
            showAccount(card_->text());
        });
    });
    // This only keeps the box numeric while typing; recharge() applies the stricter test. The "0"
    // put back is numeric itself, so it cannot raise the message again.
    onChange(amount_, [this](const QString& amount) {
        if (!isNumeric(amount)) {
            infoBox(this, QStringLiteral("类型错误"));
            putBack(amount_, QStringLiteral("0"));
        }
    });
    onChange(time_, [this](const QString& time) {
        if (!dateOf(time)) {
            infoBox(this, QStringLiteral("类型错误"));
            putBack(time_, dateText(Clock::now()));
        }
    });
}

QString RechargeWindow::card() const {
    return card_->text().trimmed();
}
QString RechargeWindow::passwordMarker() const {
    return marker_->text();
}

// The boxes are emptied before the read, so an unknown card leaves the name empty, and that is
// what recharge() and changePassword() test. If several records come back, the last one is shown.
void RechargeWindow::showMember(const QString& card) {
    category_->clear();
    name_->clear();
    phone_->clear();
    if (auto found = newFacade()->ShowCustomersFWByNumber(s(card.trimmed())))
        for (const auto& m : *found) {
            category_->setText(q(m.CType));
            name_->setText(q(m.CustomerName));
            phone_->setText(q(m.Phone));
        }
}

void RechargeWindow::showAccount(const QString& card) {
    balance_->setText(QStringLiteral("0"));
    points_->setText(QStringLiteral("0"));
    marker_->clear();
    // Reset before the read and set only inside the loop, so no result, an empty one or a failed
    // read all count as no account. The flag is needed because a balance of 0 looks the same with
    // or without an account.
    hasAccount_ = false;
    if (auto found = newFacade()->ShowCustomersZHByNumber(s(card.trimmed())))
        for (const auto& account : *found) {
            balance_->setText(fenFigure(q(account.ZHYE)));
            points_->setText(q(account.JF));
            marker_->setText(q(account.MM));
            hasAccount_ = true;
        }
}

void RechargeWindow::recharge() {
    if (card().isEmpty())
        return refuse(this, QStringLiteral("会员卡号不能为空"), card_);
    if (name_->text().isEmpty())
        return refuse(this, QStringLiteral("会员卡号错误"), nullptr);
    // Only a plain amount in yuan and fen is taken.
    const auto amount = Money::parse(s(amount_->text().trimmed()));
    // Zero is refused as well as negative amounts, so the initial 0.00 cannot be submitted: 0.01
    // is the least that passes.
    if (!amount || *amount <= Money())
        return refuse(this, QStringLiteral("冲值金额不能小于0"), amount_);
    if (!allFilled(this, {{handler_, QStringLiteral("经办人不能为空")}}))
        return;
    // The starting value is a placeholder; it is read only after guarded() has succeeded and the
    // call has replaced it.
    auto outcome = members::RechargeOutcome::Recharged;
    if (!guarded(this, [&] {
            outcome = members::rechargeCard({.card = s(card()),
                                             .memberName = s(name_->text()),
                                             .time = s(time_->text()),
                                             .handler = s(handler_->currentText()),
                                             .remark = s(remark_->text()),
                                             .amount = *amount});
        }))
        return;
    // A missing account is a normal outcome and not a failure of the call, so it needs its own
    // message. The entries stay as typed.
    if (outcome == members::RechargeOutcome::NoAccount) {
        infoBox(this, NoAccount + QStringLiteral("冲值未能成功."));
        return;
    }
    // Reached only once the recharge has succeeded; every refusal above returns first.
    entriesStored();
    infoBox(this, QStringLiteral("冲值成功"));
    guarded(this, [this] { showAccount(card()); });
    // Keeps a second click from charging the same amount again.
    ok_->setEnabled(false);
}

void RechargeWindow::changePassword() {
    if (card().isEmpty())
        return refuse(this, QStringLiteral("会员卡号不能为空"), card_);
    if (name_->text().isEmpty())
        return refuse(this, QStringLiteral("会员卡号不存在"), nullptr);
    // The window lives on the stack for the length of exec(), which is modal, so the operator
    // cannot change the card number underneath it.
    ChangeCardPasswordWindow window(this);
    window.exec();
}

ChangeCardPasswordWindow::ChangeCardPasswordWindow(RechargeWindow* recharge)
    : Dialog(recharge, QStringLiteral("修改密码"), NoCloseBox), recharge_(recharge) {
    setObjectName(QStringLiteral("frmCZGM"));
    holdEntries();
    FormGrid grid(this, 1);
    old_ = grid.add(QStringLiteral("请输入原密码"), makeEdit(this, QStringLiteral("Text1"), {}, 20, true));
    password_ =
        grid.add(QStringLiteral("请输入新密码"), makeEdit(this, QStringLiteral("Text4"), {}, 20, true));
    again_ =
        grid.add(QStringLiteral("请再次输入新密码"), makeEdit(this, QStringLiteral("Text13"), {}, 20, true));
    grid.addWide(okLeaveRow(
        this, [this] { save(); }, &ok_));
    setLayout(grid.layout());
}

// Checks run from the new password to the account, the old password and the repeated entry, and
// the first that fails ends the save with nothing written.
void ChangeCardPasswordWindow::save() {
    if (password_->text().isEmpty()) {
        infoBox(this, QStringLiteral("输入的密码不能为空,密码修改未能成功."));
        return;
    }
    // Uses the flag from the last showAccount() and asks the database nothing; an account gone
    // since then shows up as zero changed rows below.
    if (!recharge_->hasAccount()) {
        infoBox(this, NoAccount + QStringLiteral("密码修改未能成功."));
        return;
    }
    const std::string card = s(recharge_->card());
    // Starts true because a marker equal to NoPassword skips the verification, and the old
    // password box is then not consulted.
    bool oldMatches = true;
    // The stored password is a hash: the library checks what was typed.
    if (recharge_->passwordMarker() != NoPassword &&
        !guarded(this, [&] { oldMatches = newFacade()->VerifyCardPassword(card, s(old_->text())); }))
        return;
    if (!oldMatches) {
        infoBox(this, QStringLiteral("原密码输入不正确."));
        return;
    }
    if (again_->text() != password_->text()) {
        infoBox(this, QStringLiteral("两次输入的密码不一致,密码修改未能成功."));
        return;
    }
    Rows changed = 0;
    if (!guarded(this, [&] { changed = newFacade()->ModifyMM(card, s(password_->text())); }))
        return;
    // The call can succeed and still match no row, which is reported as a missing account.
    if (changed == 0) {
        infoBox(this, NoAccount + QStringLiteral("密码修改未能成功."));
        return;
    }
    entriesStored();
    infoBox(this, QStringLiteral("密码修改成功."));
    // Reloads the marker, since a further change must be judged by the new one.
    guarded(this, [this] { recharge_->showAccount(recharge_->card()); });
    ok_->setEnabled(false);
}

namespace {
// Only the recharge window is registered by name; the password window needs a RechargeWindow to
// work on and is opened from changePassword().
void registerRecharge() {
    registerDialog<RechargeWindow>(QStringLiteral("frmCZ"));
}
} // namespace
TAVIK_REGISTER(registerRecharge);

} // namespace tavik::ui
