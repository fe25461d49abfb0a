// Finding members: the search into the main window's member list and the
// picker that hands a card number to the activity sign-up.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "members/MemberWindows.h"
#include "ui/Library.h"
#include "ui/MemberPicker.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace tavik::ui {

// ---- the picker of the activity sign-up

std::unique_ptr<MemberPicker> signUpPicker(QWidget* signUp) {
    // The picker is returned without being opened: the caller owns it and runs exec(). The
    // callback below keeps the bare signUp pointer, so that widget has to stay alive as long as
    // the picker can call back.
    MemberPicker::Options options;
    options.objectName = QStringLiteral("frmCuEnpSerach2");
    options.numberFirst = false;
    options.numberTitle = QStringLiteral("客户编号");
    options.okTakes = MemberPicker::OkTakes::FirstRow;
    options.click = MemberPicker::Click::HandOverAndLeave;
    options.listOpenChargesFirst = false;
    // The sign-up looks the member up when its card box "Text1" changes.
    return std::make_unique<MemberPicker>(signUp, options, [signUp](const QString& card, const QString&) {
        // Without a sign-up window, or without a QLineEdit of this name in it, the chosen card is
        // dropped silently.
        if (auto* cardBox = signUp ? signUp->findChild<QLineEdit*>(QStringLiteral("Text1")) : nullptr)
            cardBox->setText(card);
    });
}

// ---- the member search

namespace {
// One way of searching: the names and texts of its controls, the message for an empty box and the
// library call that answers it. A row's position in Criteria is also the index into options_,
// frames_ and boxes_, and the window treats some positions specially: 0 is trimmed and shown
// first, 2 is cleared, 3 offers the two fixed states. Reordering the rows means changing those
// places too.
struct Criterion {
    const char* option;
    const char* caption;
    const char* frame;
    const char* label;
    const char* box;
    const char* empty;
    // All the readers share this signature, which lets confirm() call the chosen one through a
    // single expression.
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
    for (int i = 0; i < 5; ++i)
        options_[i] =
            makeOption(this, QString::fromUtf8(Criteria[i].option), QString::fromUtf8(Criteria[i].caption));
    layout->addWidget(optionGroup(this, {options_[0], options_[1], options_[2], options_[3], options_[4]}));
    for (int i = 0; i < 5; ++i) {
        const Criterion& c = Criteria[i];
        boxes_[i] = makeCombo(this, QString::fromUtf8(c.box), {}, {}, true);
        frames_[i] = labelledBox(this, QString::fromUtf8(c.frame), QString::fromUtf8(c.label), boxes_[i]);
        // Set directly to agree with option 0 being checked below: setChecked() does not emit
        // clicked(), so the handler that switches frames does not run for it.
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
    auto* numbers = new TextListModel(this);
    auto* names = new TextListModel(this);
    guarded(this, [&] {
        loadMemberPickLists(*numbers, *names);
        setComboList(boxes_[0], numbers);
        setComboList(boxes_[1], names);
        setComboItems(boxes_[2], members::categoryNames());
        // Filling a combo box can make its first item current; clearing the text means a category
        // has to be picked or typed before confirm() accepts the box.
        boxes_[2]->setEditText({});
        setComboItems(boxes_[4], outletNames());
    });
    // The card number is looked for first: its box takes the first key.
    boxes_[0]->setFocus();
}

void MemberSearchWindow::confirm() {
    int chosen = 0;
    // Button 4 is not tested: it is what remains when none of the first four is checked, so chosen
    // stays within the table.
    while (chosen < 4 && !options_[chosen]->isChecked())
        ++chosen;
    if (!allFilled(this, {{boxes_[chosen], QString::fromUtf8(Criteria[chosen].empty)}}))
        return;
    const QString wanted = boxes_[chosen]->currentText();
    // A card number is matched without the blanks typed around it.
    const QString value = chosen == 0 ? wanted.trimmed() : wanted;
    guarded(this, [&] {
        auto dbc = newFacade();
        // The inner parentheses are required, since a call binds tighter than the member-pointer
        // operator.
        auto found = ((*dbc).*(Criteria[chosen].reader))(s(value));
        if (ListFrame* frame = members::memberFrame()) {
            frame->show();
            members::fillMemberList(*frame, found);
        }
    });
    // The search window closes after the attempt; only an empty box, which returned above, keeps
    // it open.
    leave();
}

} // namespace tavik::ui
