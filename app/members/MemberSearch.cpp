// Finding members: the search into the main window's member list and the
// picker that hands a card number to the activity sign-up.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "members/MemberWindows.h"
#include "ui/MemberPicker.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavik::ui {


namespace {
QGroupBox* optionFrame(QWidget* owner, std::initializer_list<QRadioButton*> options) {
    auto* frame = new QGroupBox(QStringLiteral("查询条件"), owner);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QHBoxLayout(frame);
    for (QRadioButton* option : options)
        row->addWidget(option);
    return frame;
}
QRadioButton* option(QWidget* owner, const QString& name, const QString& caption) {
    auto* button = new QRadioButton(caption, owner);
    button->setObjectName(name);
    return button;
}
// A captionless frame holding a label and its search box.
QWidget* boxFrame(QWidget* owner, const QString& name, const QString& label, QWidget* box) {
    auto* frame = new QWidget(owner);
    frame->setObjectName(name);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(label, frame));
    row->addWidget(box, 1);
    return frame;
}
} // namespace

// ---- the picker of the activity sign-up

MemberPickerWindow::MemberPickerWindow(QWidget* parent) : Dialog(parent, QStringLiteral("查询"), NoCloseBox) {
    setObjectName(QStringLiteral("frmCuEnpSerach2"));
    auto* layout = new QVBoxLayout(this);
    byNumber_ = option(this, QStringLiteral("Option1"), QStringLiteral("会员卡号"));
    byName_ = option(this, QStringLiteral("Option2"), QStringLiteral("会员名称"));
    byNumber_->setChecked(true);
    layout->addWidget(optionFrame(this, {byNumber_, byName_}));
    number_ = new TextCombo(this, QStringLiteral("Combo1"));
    name_ = new TextCombo(this, QStringLiteral("Combo2"));
    numberFrame_ = boxFrame(this, QStringLiteral("Frame2"), QStringLiteral("请输入会员卡号"), number_);
    nameFrame_ = boxFrame(this, QStringLiteral("Frame3"), QStringLiteral("请输入会员名称"), name_);
    nameFrame_->setVisible(false);
    layout->addWidget(numberFrame_);
    layout->addWidget(nameFrame_);
    list_ = new ReportList(this, QStringLiteral("lstEnp"));
    list_->setColumns({{QStringLiteral("客户名称")}, {QStringLiteral("客户编号")}});
    layout->addWidget(list_);
    layout->addLayout(okLeaveRow(this, [this] {
        if (search() && list_->count() > 0)
            handOver(0);
    }));

    connect(byNumber_, &QRadioButton::clicked, this, [this] {
        numberFrame_->setVisible(true);
        nameFrame_->setVisible(false);
    });
    connect(byName_, &QRadioButton::clicked, this, [this] {
        numberFrame_->setVisible(false);
        nameFrame_->setVisible(true);
    });
    number_->setChangeHandler([this](const QString&) { search(); });
    name_->setChangeHandler([this](const QString&) { search(); });
    connect(list_, &QTreeView::clicked, this, [this] {
        if (list_->selectedRow() >= 0)
            handOver(list_->selectedRow());
        leave();
    });
    guarded(this, [this] {
        number_->setItems(memberCardNumbers());
        name_->setItems(memberNames());
    });
}

bool MemberPickerWindow::search() {
    const bool byNumber = byNumber_->isChecked();
    auto found = findMembers(this, byNumber, byNumber ? number_ : name_);
    if (!found)
        return false;
    list_->beginFill();
    if (*found)
        for (const auto& m : **found)
            list_->addRow(toKey(q(m.ID)), {q(m.CustomerName), q(m.CustomerNumber)});
    list_->endFill();
    return true;
}

void MemberPickerWindow::handOver(int row) {
    // The sign-up window looks the member up when its card box changes.
    if (auto* cardBox = parent() ? parent()->findChild<QLineEdit*>(QStringLiteral("Text1")) : nullptr)
        cardBox->setText(list_->text(row, 1));
}

// ---- the member search

namespace {
struct Criterion {
    const char* option;
    const char* caption;
    const char* frame;
    const char* label;
    const char* box;
    const char* empty;
    Records<CusRecord> (eTavecDBCall::*reader)(Text);
};
const Criterion Criteria[5] = {
    {"Option1", "会员卡号", "Frame2", "请输入客户编号", "Combo1", "会员编号不能为空",
     &eTavecDBCall::ShowCustomersEnpByNumber},
    {"Option2", "会员名称", "Frame3", "请输入客户名称", "Combo2", "会员名称不能为空",
     &eTavecDBCall::ShowCustomersEnpByKey},
    {"Option3", "会员类型", "Frame4", "请输入客户类型", "Combo3", "会员类型不能为空",
     &eTavecDBCall::ShowCustomersEnpByType},
    {"Option4", "状态", "Frame5", "请输入客户状态", "Combo4", "会员状态不能为空",
     &eTavecDBCall::ShowCustomersEnpByStatus},
    {"Option5", "所属分部", "Frame6", "分部名称", "Combo6", "省份不能为空",
     &eTavecDBCall::ShowCustomersEnpByProvince},
};
} // namespace

MemberSearchWindow::MemberSearchWindow(QWidget* parent) : Dialog(parent, QStringLiteral("查询"), NoCloseBox) {
    setObjectName(QStringLiteral("frmCuEnpSerach"));
    auto* layout = new QVBoxLayout(this);
    auto* optionsBox = new QGroupBox(QStringLiteral("查询条件"), this);
    optionsBox->setObjectName(QStringLiteral("Frame1"));
    auto* optionRow = new QHBoxLayout(optionsBox);
    layout->addWidget(optionsBox);
    for (int i = 0; i < 5; ++i) {
        const Criterion& c = Criteria[i];
        options_[i] = option(this, QString::fromUtf8(c.option), QString::fromUtf8(c.caption));
        optionRow->addWidget(options_[i]);
        boxes_[i] = makeCombo(this, QString::fromUtf8(c.box), {}, {}, true);
        frames_[i] = boxFrame(this, QString::fromUtf8(c.frame), QString::fromUtf8(c.label), boxes_[i]);
        frames_[i]->setVisible(i == 0);
        layout->addWidget(frames_[i]);
        connect(options_[i], &QRadioButton::clicked, this, [this, i] {
            for (int j = 0; j < 5; ++j)
                frames_[j]->setVisible(j == i);
        });
    }
    options_[0]->setChecked(true);
    boxes_[3]->addItems({QStringLiteral("使用"), QStringLiteral("暂停")});
    boxes_[3]->setEditText(QStringLiteral("使用"));
    layout->addLayout(okLeaveRow(this, [this] { confirm(); }));
    guarded(this, [this] {
        setComboItems(boxes_[0], memberCardNumbers());
        setComboItems(boxes_[1], memberNames());
        setComboItems(boxes_[2], members::categoryNames());
        boxes_[2]->setEditText({});
        setComboItems(boxes_[4], outletNames());
    });
}

void MemberSearchWindow::confirm() {
    int chosen = 0;
    while (chosen < 4 && !options_[chosen]->isChecked())
        ++chosen;
    const QString wanted = boxes_[chosen]->currentText();
    if (wanted.isEmpty()) {
        infoBox(this, QString::fromUtf8(Criteria[chosen].empty));
        boxes_[chosen]->setFocus();
        return;
    }
    // A card number is matched without the blanks typed around it.
    const QString value = chosen == 0 ? wanted.trimmed() : wanted;
    guarded(this, [&] {
        auto dbc = newFacade();
        auto found = ((*dbc).*(Criteria[chosen].reader))(s(value));
        if (ListFrame* frame = members::memberFrame()) {
            frame->show();
            members::fillMemberList(*frame, found);
        }
    });
    leave();
}

} // namespace tavik::ui
