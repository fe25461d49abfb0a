// Lost-card replacement: the member, card account and charge lines move to a
// new card number; and its member picker.

#include "db/UnitOfWork.h"
#include "main/Registry.h"
#include "members/MemberWindows.h"
#include "ui/MemberPicker.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavik::ui {


LostCardWindow::LostCardWindow(QWidget* parent) : Dialog(parent, QStringLiteral("遗失换卡"), NoCloseBox) {
    setObjectName(QStringLiteral("frmYSHK"));
    FormGrid grid(this, 1);
    old_ = makeEdit(this, QStringLiteral("Text1"));
    auto* oldRow = new QWidget(this);
    auto* oldLayout = new QHBoxLayout(oldRow);
    oldLayout->setContentsMargins(0, 0, 0, 0);
    oldLayout->addWidget(old_);
    oldLayout->addWidget(makeButton(this, QStringLiteral("Command1"), QStringLiteral("查找"), [this] {
        LostCardPickerWindow picker(this);
        picker.exec();
    }));
    grid.add(QStringLiteral("原卡号"), oldRow);
    name_ = grid.add(QStringLiteral("客户名称"), new QLabel(this));
    name_->setObjectName(QStringLiteral("Label7"));
    QFont larger = name_->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.3);
    name_->setFont(larger);
    new_ = grid.add(QStringLiteral("现卡号"), makeEdit(this, QStringLiteral("Text2")));
    date_ = grid.add(QStringLiteral("换卡时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1"), {}, {}, true));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text3")));
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok_ = makeButton(this, QStringLiteral("Command2"), QStringLiteral("确定"), [this] { replace(); });
    makeDefault(ok_);
    row->addWidget(ok_);
    row->addWidget(makeButton(this, QStringLiteral("Command3"), QStringLiteral("离开"), [this] { leave(); }));
    grid.addWide(row);
    setLayout(grid.layout());

    guarded(this, [this] { fillStaff(handler_); });
    onChange(old_, [this](const QString& card) {
        name_->clear();
        guarded(this, [&] {
            if (auto found = newFacade()->ShowCustomersEnpByNumber(s(card.trimmed())))
                for (const auto& m : *found)
                    name_->setText(q(m.CustomerName));
        });
    });
}

void LostCardWindow::take(const QString& card, const QString& name) {
    old_->setText(card);
    name_->setText(name);
}

void LostCardWindow::replace() {
    const QString oldCard = old_->text().trimmed();
    const QString newCard = new_->text().trimmed();
    auto refuse = [this](const char* message, QWidget* box) {
        infoBox(this, QString::fromUtf8(message));
        box->setFocus();
    };
    if (oldCard.isEmpty())
        return refuse("原卡号不能为空", old_);
    if (name_->text().isEmpty())
        return refuse("客户名称不能为空,卡号有误", old_);
    if (newCard.isEmpty())
        return refuse("现卡号不能为空", new_);
    if (handler_->currentText().isEmpty())
        return refuse("经办人不能为空", handler_);
    // Two members never share a number: the new card must be free.
    if (newCard.compare(oldCard, Qt::CaseInsensitive) == 0)
        return refuse("现卡号与原卡号相同", new_);
    bool taken = false;
    Rows moved = 0;
    const bool done = guarded(this, [&] {
        db::UnitOfWork work;
        auto dbc = newFacade();
        auto holders = dbc->CusIDSerachByCusNumber(s(newCard));
        if (holders && !holders->empty()) {
            taken = true;
            return;
        }
        dbc->AddHK(s(oldCard), s(newCard), s(name_->text()), s(pickerText(date_)),
                   s(handler_->currentText()), s(remark_->text()));
        moved = dbc->HKC(s(oldCard), s(newCard));
        if (moved == 0)
            return;
        dbc->HKJ(s(oldCard), s(newCard));
        dbc->HKYS(s(oldCard), s(newCard));
        work.commit();
    });
    if (!done)
        return;
    if (taken)
        return refuse("会员卡号重复", new_);
    if (moved == 0)
        return refuse("客户名称不能为空,卡号有误", old_);
    ok_->setEnabled(false);
}

LostCardPickerWindow::LostCardPickerWindow(LostCardWindow* owner)
    : Dialog(owner, QStringLiteral("查询"), NoCloseBox), owner_(owner) {
    setObjectName(QStringLiteral("frmSCSeHK"));
    auto* layout = new QVBoxLayout(this);
    auto* options = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* optionRow = new QHBoxLayout(options);
    byNumber_ = new QRadioButton(QStringLiteral("会员卡号"), options);
    byNumber_->setObjectName(QStringLiteral("Option1"));
    byName_ = new QRadioButton(QStringLiteral("会员名称"), options);
    byName_->setObjectName(QStringLiteral("Option2"));
    byNumber_->setChecked(true);
    optionRow->addWidget(byNumber_);
    optionRow->addWidget(byName_);
    layout->addWidget(options);
    FormGrid grid(this, 1);
    number_ = grid.add(QStringLiteral("请输入会员卡号"), new TextCombo(this, QStringLiteral("Combo1")));
    name_ = grid.add(QStringLiteral("请输入会员名称"), new TextCombo(this, QStringLiteral("Combo2")));
    layout->addLayout(grid.layout());
    auto showBoxes = [this] {
        number_->setVisible(byNumber_->isChecked());
        name_->setVisible(byName_->isChecked());
    };
    showBoxes();
    connect(byNumber_, &QRadioButton::clicked, this, showBoxes);
    connect(byName_, &QRadioButton::clicked, this, showBoxes);
    list_ = new ReportList(this, QStringLiteral("lstEnp"));
    list_->setColumns({{QStringLiteral("客户卡号")}, {QStringLiteral("客户名称")}});
    layout->addWidget(list_);
    layout->addLayout(okLeaveRow(this, [this] {
        if (search() && list_->selectedRow() >= 0)
            copy(list_->selectedRow());
    }));

    number_->setChangeHandler([this](const QString&) {
        if (byNumber_->isChecked())
            search();
    });
    name_->setChangeHandler([this](const QString&) {
        if (byName_->isChecked())
            search();
    });
    connect(list_, &QTreeView::clicked, this, [this] {
        if (list_->selectedRow() >= 0)
            copy(list_->selectedRow());
    });
    list_->setDoubleClickHandler([this] {
        copy(list_->selectedRow());
        leave();
    });
    guarded(this, [this] {
        fill(newFacade()->ShowCustomersEnpSK());
        number_->setItems(memberCardNumbers());
        name_->setItems(memberNames());
    });
}

bool LostCardPickerWindow::search() {
    const bool byNumber = byNumber_->isChecked();
    auto found = findMembers(this, byNumber, byNumber ? number_ : name_);
    if (found)
        fill(*found);
    return found.has_value();
}

void LostCardPickerWindow::fill(const Records<CusRecord>& found) {
    list_->beginFill();
    if (found)
        for (const auto& m : *found)
            list_->addRow(toKey(q(m.ID)), {q(m.CustomerNumber), q(m.CustomerName)});
    list_->endFill();
}

void LostCardPickerWindow::copy(int row) { owner_->take(list_->text(row, 0), list_->text(row, 1)); }

namespace {
void registerLostCard() { registerDialog<LostCardWindow>(QStringLiteral("frmYSHK")); }
} // namespace
TAVIK_REGISTER(registerLostCard);

} // namespace tavik::ui
