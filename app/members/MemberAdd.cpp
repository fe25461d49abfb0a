// Enrolment of a new member and the first card password.

#include "core/Clock.h"
#include "db/UnitOfWork.h"
#include "main/MainWindow.h"
#include "members/MemberWindows.h"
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
    for (QLabel* label : frame->findChildren<QLabel*>())
        if (label->buddy() == fields_.code)
            label->setVisible(false);
    layout->addWidget(frame);

    auto* buttons = okLeaveRow(this, [this] { store(); }, &ok_);
    auto* print = makeButton(this, QStringLiteral("Command3"), QStringLiteral("打印"), [] {});
    print->setEnabled(false);
    buttons->insertWidget(2, print);
    layout->addLayout(buttons);
    guarded(this, [this] { fields_.fillLists(); });
    fields_.card->setFocus();
}

void MemberAddWindow::store() {
    // Blanks around a card number are never part of it: "A001 " is A001.
    const QString card = fields_.card->text().trimmed();
    bool taken = false;
    if (!guarded(this, [&] {
            if (card.isEmpty())
                return;
            auto found = newFacade()->CusIDSerachByCusNumber(s(card));
            taken = found && !found->empty();
        }))
        return;
    if (taken) {
        infoBox(this, QStringLiteral("会员卡号重复"));
        return;
    }
    if (const QString problem = fields_.check(); !problem.isEmpty()) {
        infoBox(this, problem);
        return;
    }
    const float fee = static_cast<float>(numberOf(fields_.fee->text()).value_or(0));
    // The member, the card account and the joining fee are kept together or not at all.
    const bool stored = guarded(this, [&] {
        const std::vector<std::string> v = fields_.values();
        db::UnitOfWork work;
        auto dbc = newFacade();
        dbc->AddCus(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14],
                    v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27],
                    v[28], v[29], v[30], v[31]);
        dbc->AddJFNumber(v[0]);
        if (fee != 0.0f) {
            const QString line = documentNumber(QStringLiteral("SKD"), true);
            const QString item = documentNumber(QStringLiteral("RHF"), true);
            dbc->AddYS1(s(line), s(item), v[0], s(members::singleText(fee)), Clock::now().stored(),
                        s(fields_.consultant->currentText()), "未完成", "入会费");
        }
        work.commit();
    });
    if (!stored)
        return;
    if (MainWindow* main = MainWindow::instance())
        main->refresh(QStringLiteral("ShowCustomerEnp"));
    SetCardPasswordWindow password(this, card);
    password.exec();
    ok_->setEnabled(false);
}

SetCardPasswordWindow::SetCardPasswordWindow(QWidget* parent, const QString& card)
    : Dialog(parent, QStringLiteral("修改密码"), NoCloseBox), card_(card) {
    setObjectName(QStringLiteral("frmCZGM1"));
    FormGrid grid(this, 1);
    password_ = grid.add(QStringLiteral("请输入密码"), makeEdit(this, QStringLiteral("Text4"), {}, 20, true));
    again_ = grid.add(QStringLiteral("请再次输入密码"), makeEdit(this, QStringLiteral("Text13"), {}, 20, true));
    grid.addWide(okLeaveRow(this, [this] { save(); }, &ok_));
    setLayout(grid.layout());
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
    infoBox(this, QStringLiteral("密码修改成功."));
    ok_->setEnabled(false);
}

} // namespace tavik::ui
