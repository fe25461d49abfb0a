// Enrolment of a new member and the first card password.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "members/Enrolment.h"
#include "members/MemberWindows.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

MemberAddWindow::MemberAddWindow(QWidget* parent) : Dialog(parent, QStringLiteral("新增"), NoCloseBox) {
    setObjectName(QStringLiteral("frmCusEnpAdd1"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    FormGrid grid(frame, 3);
    fields_.build(frame, grid, QStringLiteral("Text6"), QStringLiteral("Text7"));
    frame->setLayout(grid.layout());
    // The company code is not asked for at enrolment.
    fields_.code->setVisible(false);
    fields_.codeCaption->setVisible(false);
    layout->addWidget(frame);

    auto* buttons = okLeaveRow(
        this, [this] { store(); }, &ok_);
    addDisabledPrint(buttons, this, QStringLiteral("Command3"));
    layout->addLayout(buttons);
    guarded(this, [this] { fields_.fillLists(); });
    fields_.card->setFocus();
    holdEntries();
}

void MemberAddWindow::store() {
    // Blanks around a card number are never part of it: "A001 " is A001.
    const QString card = fields_.card->text().trimmed();
    // A number already held is refused before anything else (and again
    // inside the enrolment's unit of work, which decides).
    bool taken = false;
    if (!guarded(this, [&] { taken = !card.isEmpty() && members::cardTaken(s(card)); }))
        return;
    if (taken)
        return refuse(this, QStringLiteral("会员卡号重复"), nullptr);
    if (!fields_.checked(this))
        return;
    const auto fee = amountOf(fields_.fee->text());
    if (!fee) {
        putBack(fields_.fee, QStringLiteral("0"));
        return refuse(this, QStringLiteral("类型错误"), nullptr);
    }
    auto outcome = members::EnrolmentOutcome::Enrolled;
    if (!guarded(this, [&] {
            outcome = members::enrol(
                {.member = fields_.details(), .fee = *fee, .handler = s(fields_.consultant->currentText())});
        }))
        return;
    if (outcome == members::EnrolmentOutcome::CardTaken) {
        infoBox(this, QStringLiteral("会员卡号重复"));
        return;
    }
    entriesStored();
    // A list already filled gets the new member's row; one never filled is filled now.
    if (const ListFrame* list = members::memberFrame(); list && !list->filled())
        MainWindow::refreshIfOpen(Refresh::ShowCustomerEnp);
    else
        guarded(this, [&] {
            if (auto enrolled = newFacade()->CusIDSerachByCusNumber(s(card)); enrolled && !enrolled->empty())
                members::showMemberRow(std::stoll(enrolled->front().ID.str()));
        });
    SetCardPasswordWindow password(this, card);
    password.exec();
    ok_->setEnabled(false);
}

SetCardPasswordWindow::SetCardPasswordWindow(QWidget* parent, const QString& card)
    : Dialog(parent, QStringLiteral("修改密码"), NoCloseBox), card_(card) {
    setObjectName(QStringLiteral("frmCZGM1"));
    FormGrid grid(this, 1);
    password_ = grid.add(QStringLiteral("请输入密码"), makeEdit(this, QStringLiteral("Text4"), {}, 20, true));
    again_ =
        grid.add(QStringLiteral("请再次输入密码"), makeEdit(this, QStringLiteral("Text13"), {}, 20, true));
    grid.addWide(okLeaveRow(
        this, [this] { save(); }, &ok_));
    setLayout(grid.layout());
    holdEntries();
}

void SetCardPasswordWindow::save() {
    if (password_->text().isEmpty()) {
        infoBox(this, QStringLiteral("输入的密码不能为空,密码修改未能成功."));
        return;
    }
    if (again_->text() != password_->text()) {
        infoBox(this, QStringLiteral("两次输入的密码不一致,密码修改未能成功."));
        return;
    }
    Rows changed = 0;
    // The library keeps only a salted hash of the password.
    if (!guarded(this, [&] { changed = newFacade()->ModifyMM(s(card_), s(password_->text())); }))
        return;
    if (changed == 0) {
        infoBox(this, QStringLiteral("该会员卡没有帐户,密码修改未能成功."));
        return;
    }
    entriesStored();
    infoBox(this, QStringLiteral("密码修改成功."));
    ok_->setEnabled(false);
}

} // namespace tavik::ui
