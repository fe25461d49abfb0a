/*
 * Builds the member search row and the member frame, and fills the frame from a lookup. The search
 * box and, where it takes typing, the card box each start a lookup through findMembers; a result
 * then goes to show, which empties the boxes, fills them from the record and runs onLookedUp last.
 * Boxes that the options leave out stay null pointers, so code that uses them tests them first.
 * The window sets onLookedUp after construction, which is why it is tested at each call.
 */
#include "ui/MemberPanel.h"

#include "ui/Dialog.h"
#include "ui/Form.h"
#include "ui/MemberPicker.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavik::ui {

namespace {
const QString ByNumber = QStringLiteral("会员卡号");
const QString ByName = QStringLiteral("会员名称");

// A picker that shows nothing until a member's date is put in it.
QDateEdit* memberDate(QDateEdit* picker) {
    // The minimum date stands for "no date": Qt shows the special value text in its place, so
    // 1900-01-01 appears blank. clear() goes back to the same date, and the two must stay in step.
    picker->setMinimumDate(QDate(1900, 1, 1));
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDate(picker->minimumDate());
    return picker;
}
} // namespace

MemberPanel::MemberPanel(Dialog* owner, const Options& options) : owner_(owner), options_(options) {
    // This layout has no parent yet; the window takes it through searchRow() and adds it to its
    // own layout.
    searchRow_ = new QHBoxLayout;
    auto* prompt = new QLabel(QStringLiteral("请选择"), owner);
    prompt->setObjectName(QStringLiteral("Label1(0)"));
    kind_ = makeCombo(owner, QStringLiteral("Combo1"), {ByNumber, ByName, QStringLiteral("手牌号")}, ByNumber,
                      false);
    searchText_ = makeEdit(owner, QStringLiteral("Text1"));
    search_ = makeButton(owner, QStringLiteral("Command1"), options.searchCaption, [this] { lookUp(); });
    searchRow_->addWidget(prompt);
    searchRow_->addWidget(kind_);
    searchRow_->addWidget(searchText_, 1);
    searchRow_->addWidget(search_);

    frame_ = new QGroupBox(QStringLiteral("基本资料"), owner);
    frame_->setObjectName(QStringLiteral("Frame1"));
    FormGrid grid(frame_, options.columns);
    card_ =
        grid.add(QStringLiteral("会员卡号"), options.cardTyped ? makeEdit(frame_, QStringLiteral("Text13"))
                                                               : makeShown(frame_, QStringLiteral("Text13")));
    name_ = grid.add(QStringLiteral("会员名称"), makeShown(frame_, QStringLiteral("Text2")));
    consultant_ = grid.add(QStringLiteral("会籍顾问"), makeCombo(frame_, QStringLiteral("Combo3")));
    category_ = grid.add(QStringLiteral("会员类型"), makeCombo(frame_, QStringLiteral("Combo4")));
    licence_ = grid.add(QStringLiteral("身份证号"), makeEdit(frame_, QStringLiteral("Text4")));
    outlet_ = grid.add(QStringLiteral("所属分部"), makeCombo(frame_, QStringLiteral("Combo7")));
    if (options.entryBoxes)
        sex_ = grid.add(QStringLiteral("性别"),
                        makeCombo(frame_, QStringLiteral("Combo13"),
                                  {QStringLiteral("男"), QStringLiteral("女")}, QStringLiteral("男")));
    joined_ =
        grid.add(QStringLiteral("入会时间"), memberDate(makeDatePicker(frame_, QStringLiteral("DTPicker1"))));
    ends_ =
        grid.add(QStringLiteral("结束时间"), memberDate(makeDatePicker(frame_, QStringLiteral("DTPicker2"))));
    if (options.entryBoxes)
        handTag_ = grid.add(QStringLiteral("手牌号"), makeEdit(frame_, QStringLiteral("Text6")));
    status_ =
        grid.add(QStringLiteral("会员状态"), makeCombo(frame_, QStringLiteral("Combo2"),
                                                       {QStringLiteral("使用"), QStringLiteral("暂停")}));
    if (options.visitBoxes) {
        visitsLeft_ = grid.add(QStringLiteral("剩余次数"), makeEdit(frame_, QStringLiteral("Text3")));
        owed_ = grid.add(QStringLiteral("欠费金额"), makeEdit(frame_, QStringLiteral("Text5")));
    }
    if (options.entryBoxes)
        born_ = grid.add(QStringLiteral("出生日期"),
                         memberDate(makeBirthDatePicker(frame_, QStringLiteral("DTPicker4"))));
    frame_->setLayout(grid.layout());

    // textEdited fires for the operator's typing but not for setText or clear, so filling the card
    // box from a lookup does not run the callback a second time.
    if (options.cardTyped)
        QObject::connect(card_, &QLineEdit::textEdited, card_, [this] {
            if (onLookedUp)
                onLookedUp();
        });
    // Enter in the search box, or in a card box that takes typing, looks the
    // member up (never presses the window's default button).
    onReturn(searchText_, [this] { lookUp(); });
    if (options.cardTyped)
        onReturn(card_, [this] { lookUpTypedCard(); });
    // The window opens with the focus in the search box: a card swiped at
    // once (its figures and Enter) is looked up.
    searchText_->setFocus();
}

// Empties exactly the boxes that show() fills. What was entered in the others (owed amount, sex,
// hand tag, birth date) stays, and visitsLeft_ is skipped when the window has no such box.
void MemberPanel::clear() {
    for (QLineEdit* box : {card_, name_, licence_, visitsLeft_})
        if (box)
            box->clear();
    for (QComboBox* box : {consultant_, category_, outlet_, status_})
        box->setEditText(QString());
    for (QDateEdit* picker : {joined_, ends_})
        picker->setDate(picker->minimumDate());
}

void MemberPanel::lookUp() {
    const QString kind = kind_->currentText();
    // The hand tag kind ends here as well: nothing is searched, the member on screen stays, and
    // the callback runs for that member.
    if ((kind != ByNumber && kind != ByName) ||
        (options_.emptySearchKeepsMember && searchText_->text().isEmpty())) {
        if (onLookedUp)
            onLookedUp();
        return;
    }
    const bool byNumber = kind == ByNumber;
    // No value means the search was refused or failed, so show() and with it onLookedUp are
    // skipped. A search that ran but matched nobody does have a value and goes on to show().
    if (const auto found = findMembers(owner_, byNumber, searchText_))
        show(*found, byNumber);
}

void MemberPanel::lookUpTypedCard() {
    // The typed text is handed over as a copy, because show() empties the card box before it knows
    // whether anybody was found.
    if (const auto found = findMembers(owner_, true, card_))
        show(*found, true, card_->text());
}

void MemberPanel::show(const Records<CusRecord>& found, bool byNumber, const QString& typedCard) {
    clear();
    // After a search from the search box typedCard is empty, so this leaves the card box blank.
    if (!found || found->empty()) {
        // Nobody holds a typed card: it stays as typed.
        card_->setText(typedCard);
        if (options_.sayWhenNotFound)
            infoBox(owner_, QStringLiteral("没有找到该会员"));
    } else {
        const CusRecord& member = found->back();
        card_->setText(q(member.CustomerNumber));
        name_->setText(q(member.CustomerName));
        consultant_->setEditText(q(member.HJGE));
        licence_->setText(q(member.Licence));
        outlet_->setEditText(q(member.SSFB));
        setPicker(joined_, q(member.RHSJ));
        setPicker(ends_, q(member.JSSJ));
        category_->setEditText(q(member.CType));
        status_->setEditText(q(member.Status));
        // After a search by name the box stays empty, as clear() left it.
        if (byNumber && options_.visitsFromNumber && visitsLeft_)
            visitsLeft_->setText(q(member.SYCS));
    }
    // Runs last so that the callback reads the new contents. It also runs when nobody was found,
    // when cardNumber() is empty or just the typed text.
    if (onLookedUp)
        onLookedUp();
}

QString MemberPanel::cardNumber() const {
    return card_->text();
}
QString MemberPanel::memberName() const {
    return name_->text();
}
QString MemberPanel::category() const {
    return category_->currentText();
}

// Runs no callback, since clearing from code is not an edit by the operator; a window that depends
// on the card must update itself.
void MemberPanel::clearCardAndName() {
    searchText_->clear();
    card_->clear();
    name_->clear();
}

} // namespace tavik::ui
