// Lost-card replacement: the member, card account and charge lines move to a
// new card number.

#include "main/Registry.h"
#include "members/CardReplacement.h"
#include "members/MemberWindows.h"
#include "ui/Library.h"
#include "ui/MemberPicker.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tavik::ui {

// The old number is typed or picked, and the member's name beside it is a label the user cannot
// edit. That name comes only from a lookup or the picker, so replace can take an empty one as a
// sign that no member was found.
LostCardWindow::LostCardWindow(QWidget* parent) : Dialog(parent, QStringLiteral("遗失换卡"), NoCloseBox) {
    setObjectName(QStringLiteral("frmYSHK"));
    holdEntries();
    FormGrid grid(this, 1);
    old_ = makeEdit(this, QStringLiteral("Text1"));
    auto* find = makeButton(this, QStringLiteral("Command1"), QStringLiteral("查找"), [this] {
        // The picker hands its choice back through take, which fills both the number and the name.
        MemberPicker picker(this, {.objectName = QStringLiteral("frmSCSeHK")},
                            [this](const QString& card, const QString& name) { take(card, name); });
        picker.exec();
    });
    grid.add(QStringLiteral("原卡号"), boxWithButton(this, old_, find));
    name_ = grid.add(QStringLiteral("客户名称"), new QLabel(this));
    name_->setObjectName(QStringLiteral("Label7"));
    QFont larger = name_->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.3);
    name_->setFont(larger);
    new_ = grid.add(QStringLiteral("现卡号"), makeEdit(this, QStringLiteral("Text2")));
    date_ = grid.add(QStringLiteral("换卡时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1"), {}, {}, true));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text3")));
    // The address of ok_ is passed so that the window keeps hold of the OK button, which replace
    // disables after a success.
    grid.addWide(okLeaveRow(
        this, [this] { replace(); }, &ok_, QStringLiteral("Command3"), QStringLiteral("Command2")));
    setLayout(grid.layout());

    guarded(this, [this] { fillStaff(handler_); });
    // The name is cleared before the query. Otherwise a number that matches nobody would keep the
    // previous member's name beside it, and replace would accept it. The lambda captures only
    // this, so both handlers below can hold their own copy.
    const auto lookUp = [this] {
        name_->clear();
        guarded(this, [this] {
            if (auto found = newFacade()->ShowCustomersEnpByNumber(s(old_->text().trimmed())))
                for (const auto& m : *found)
                    name_->setText(q(m.CustomerName));
        });
    };
    onChange(old_, [lookUp](const QString&) { lookUp(); });
    onReturn(old_, lookUp);
}

// The number goes in first: a lookup set off by that change clears the name, and the picked name
// set afterwards is the one that stays.
void LostCardWindow::take(const QString& card, const QString& name) {
    old_->setText(card);
    name_->setText(name);
}

// Refuses incomplete entries before the database is touched, then lets replaceCard decide. The new
// number is compared with the old one ignoring case, so A001 to a001 is no replacement. Without
// that test the member's own row would make the number look taken, and the message would mislead.
void LostCardWindow::replace() {
    // The lookup trims the old number in the same way, so the number replaced is the one whose
    // name is shown.
    const QString oldCard = old_->text().trimmed();
    const QString newCard = new_->text().trimmed();
    if (oldCard.isEmpty())
        return refuse(this, QStringLiteral("原卡号不能为空"), old_);
    if (name_->text().isEmpty())
        return refuse(this, QStringLiteral("客户名称不能为空,卡号有误"), old_);
    if (newCard.isEmpty())
        return refuse(this, QStringLiteral("现卡号不能为空"), new_);
    if (handler_->currentText().isEmpty())
        return refuse(this, QStringLiteral("经办人不能为空"), handler_);
    // Two members never share a number: the new card must be free.
    if (newCard.compare(oldCard, Qt::CaseInsensitive) == 0)
        return refuse(this, QStringLiteral("现卡号与原卡号相同"), new_);
    // The lambda writes the outcome by reference. When guarded returns false the method ends
    // before reading it, so the initial Replaced is never mistaken for a result.
    auto outcome = members::ReplacementOutcome::Replaced;
    if (!guarded(this, [&] {
            outcome = members::replaceCard({.oldCard = s(oldCard),
                                            .newCard = s(newCard),
                                            .memberName = s(name_->text()),
                                            .date = s(pickerText(date_)),
                                            .handler = s(handler_->currentText()),
                                            .remark = s(remark_->text())});
        }))
        return;
    if (outcome == members::ReplacementOutcome::CardTaken)
        return refuse(this, QStringLiteral("会员卡号重复"), new_);
    // The name was found earlier, but the member may have been removed or given another number
    // since then. The check inside the unit of work notices this, and the focus goes back to the
    // old number.
    if (outcome == members::ReplacementOutcome::NoMember)
        return refuse(this, QStringLiteral("客户名称不能为空,卡号有误"), old_);
    entriesStored();
    // The window stays open after a success. The old number has no member any more, so a second
    // press could not repeat the replacement.
    ok_->setEnabled(false);
}

namespace {
void registerLostCard() {
    registerDialog<LostCardWindow>(QStringLiteral("frmYSHK"));
}
} // namespace
TAVIK_REGISTER(registerLostCard);

} // namespace tavik::ui
