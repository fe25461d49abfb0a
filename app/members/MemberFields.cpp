/*
 * Carries a member's values between the record and the boxes that the enrolment and the edit
 * window share. build() must run first, since it creates the boxes the other methods use through
 * the struct's pointers. From then on a chosen category leads to showFee(), which sets the fee,
 * charge form, months and visits from the stored category. show() fills the boxes from a record
 * and details() gathers them for storing, so a field added to one usually needs its counterpart in
 * the other. checked() is meant to pass before details() is used; details() itself tests nothing.
 */
#include "members/MemberCommon.h"

#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"

namespace tavik::ui::members {

namespace {
QLineEdit* box(QWidget* owner, const char* name, int maxLength) {
    return makeEdit(owner, QString::fromUtf8(name), {}, maxLength);
}
QStringList list(std::initializer_list<const char*> items) {
    QStringList texts;
    for (const char* item : items)
        texts << QString::fromUtf8(item);
    return texts;
}
// Shows a stored value even when the pick list lacks it. An editable box takes it as typed text; a
// fixed list gets it as an extra entry first. With the entries 使用 and 暂停, a stored 停用 is appended
// as the third entry and selected, where selecting alone would leave the box blank.
void setComboText(QComboBox* combo, const QString& value) {
    if (combo->isEditable()) {
        combo->setEditText(value);
        return;
    }
    if (combo->findText(value) < 0 && !value.isEmpty())
        combo->addItem(value);
    // An empty value is not added above, so unless the list has an empty entry findText() gives
    // -1, which clears the selection.
    combo->setCurrentIndex(combo->findText(value));
}
} // namespace

// The order of the grid.add() calls is the order in which the grid receives the boxes, so moving a
// call moves its box in both windows. Boxes made with `true` take typed text in both; those made
// with `editing` do so in the edit window alone.
void MemberFields::build(QWidget* owner, FormGrid& grid, const QString& formBox, const QString& visitsBox) {
    // Pick lists of the enrolment offer only their entries; the edit window
    // (which names its visits box Text9) takes typed text in every box.
    const bool editing = visitsBox == QStringLiteral("Text9");
    card = grid.add(QStringLiteral("会员卡号"), box(owner, "Text13", 15));
    name = grid.add(QStringLiteral("会员名称"), box(owner, "Text1", 50));
    licence = grid.add(QStringLiteral("身份证号"), box(owner, "Text4", 25));
    address = grid.add(QStringLiteral("联系地址"), box(owner, "Text2", 50));
    sex = grid.add(QStringLiteral("性别"), makeCombo(owner, QStringLiteral("Combo13"), list({"男", "女"}),
                                                     QStringLiteral("男"), true));
    phone = grid.add(QStringLiteral("联系电话"), box(owner, "Text5", 15));
    homePhone = grid.add(QStringLiteral("住宅电话"), box(owner, "Text31", 15));
    consultant =
        grid.add(QStringLiteral("会籍顾问"), makeCombo(owner, QStringLiteral("Combo3"), {}, {}, editing));
    joined = grid.add(QStringLiteral("入会时间"), makeDatePicker(owner, QStringLiteral("DTPicker1")));
    ends = grid.add(QStringLiteral("结束时间"), makeDatePicker(owner, QStringLiteral("DTPicker2")));
    source = grid.add(QStringLiteral("来源渠道"),
                      makeCombo(owner, QStringLiteral("Combo4"),
                                list({"报纸杂志", "路过看到", "朋友介绍", "网络", "宣传册"}),
                                QStringLiteral("报纸杂志"), true));
    born = grid.add(QStringLiteral("出生日期"), makeBirthDatePicker(owner, QStringLiteral("DTPicker4")));
    category =
        grid.add(QStringLiteral("会员类型"), makeCombo(owner, QStringLiteral("Combo1"), {}, {}, editing));
    status = grid.add(QStringLiteral("会员状态"),
                      makeCombo(owner, QStringLiteral("Combo2"), list({"使用", "暂停"}), {}, editing));
    outlet =
        grid.add(QStringLiteral("所属分部"), makeCombo(owner, QStringLiteral("Combo7"), {}, {}, editing));
    fee = grid.add(QStringLiteral("应收会费(元)"),
                   makeAmount(owner, QStringLiteral("Text16"), QStringLiteral("0.00")));
    // The user cannot type a fee; it comes from the category through showFee() or from the record
    // through show().
    fee->setEnabled(false);
    fee->setMaxLength(15);
    payment = grid.add(QStringLiteral("缴费方式"),
                       makeCombo(owner, QStringLiteral("Combo14"), list({"现金", "支票", "赠送"}),
                                 QStringLiteral("现金"), true));
    months = grid.add(QStringLiteral("有效时间(月)"), makeShown(owner, QStringLiteral("Text30")));
    visits = grid.add(QStringLiteral("使用次数"), makeShown(owner, visitsBox, QStringLiteral("0")));
    form = grid.add(QStringLiteral("收费形式"), makeShown(owner, formBox));
    unit = grid.add(QStringLiteral("单位/社区"), box(owner, "Text14", 15));
    unitPhone = grid.add(QStringLiteral("单位电话"), box(owner, "Text32", 15));
    post = grid.add(QStringLiteral("职务"), box(owner, "Text15", 15));
    code = grid.add(QStringLiteral("企业代码"), box(owner, "Text29", 50));
    // Has to follow the add of the company code directly, because lastCaption() refers to the
    // latest box added.
    codeCaption = grid.lastCaption();
    contact = grid.add(QStringLiteral("联系方式"),
                       makeCombo(owner, QStringLiteral("Combo17"), list({"电话", "短信", "电子邮件", "QQ"}),
                                 QStringLiteral("电话"), true));
    hobby = grid.add(QStringLiteral("兴趣爱好"),
                     makeCombo(owner, QStringLiteral("Combo18"),
                               list({"汽车运动", "旅游度假", "公益活动", "球类体育", "棋类"}),
                               QStringLiteral("汽车运动"), true));
    service = grid.add(QStringLiteral("希望服务"),
                       makeCombo(owner, QStringLiteral("Combo19"), list({"出游", "车务", "商务", "交友"}),
                                 QStringLiteral("出游"), true));
    email = grid.add(QStringLiteral("电子邮件"), box(owner, "Text19", 15));
    qq = grid.add(QStringLiteral("QQ号码"), box(owner, "Text20", 15));
    remark = grid.add(QStringLiteral("备注"), box(owner, "Text3", 15));

    // Shared by copy with the pick handler, which outlives this call. It holds `this`, so the
    // MemberFields object must stay in place as long as the boxes can send signals.
    auto feeOfCategory = [this, owner](const QString& value) { guarded(owner, [&] { showFee(value); }); };
    onPick(category, [box = category, feeOfCategory](int index) { feeOfCategory(box->itemText(index)); });
    // A category typed in the edit window is no pick, so its fee is looked up when the typing
    // ends, on Enter or when the focus leaves. Text set by code does not raise editingFinished, so
    // show() does not set off this lookup.
    if (category->isEditable())
        QObject::connect(category->lineEdit(), &QLineEdit::editingFinished, owner,
                         [this, owner] { guarded(owner, [this] { showFee(category->currentText()); }); });
}

// These three boxes are created without entries because their choices are stored data; the other
// pick lists have fixed entries given in build().
void MemberFields::fillLists() {
    setComboItems(outlet, outletNames());
    setComboItems(consultant, staffNames());
    setComboItems(category, categoryNames());
}

// Looks the category up by name and spreads its period according to the charge form. With 包时 and a
// ZQ of 12, months becomes 12 and visits 0; with 计次 and a ZQ of 30, visits becomes 30 and months
// 0. With another form both stay 0. Should several records come back, the last one counts.
void MemberFields::showFee(const QString& categoryName) {
    // Cleared before the lookup, so a category without a record does not keep the fee of the one
    // shown before.
    fee->clear();
    QString chargeForm = form->text();
    if (auto found = newFacade()->ShowHF(s(categoryName)))
        for (const auto& c : *found) {
            fee->setText(fenFigure(q(c.Price))); // as the enrolment charges it, to the fen
            chargeForm = q(c.SFXS);
            period = q(c.ZQ);
        }
    form->setText(chargeForm);
    // Both are reset first, as at most one of the tests below sets a value; otherwise a change
    // from 包时 to 计次 would leave the old months standing.
    visits->setText(QStringLiteral("0"));
    months->setText(QStringLiteral("0"));
    if (chargeForm == QStringLiteral("包时"))
        months->setText(period);
    if (chargeForm == QStringLiteral("计次"))
        visits->setText(period);
}

// Stops at the first failure, so the user gets one message at a time: card number, then name and
// category, then fee. The return value alone tells the caller whether to go on; save() stores
// nothing on false.
bool MemberFields::checked(QWidget* window) {
    // The card number is stored without the blanks around it.
    if (card->text().trimmed().isEmpty()) {
        refuse(window, QStringLiteral("会员编号不能为空"), card);
        return false;
    }
    if (!allFilled(window, {{name, QStringLiteral("会员名称不能为空")},
                            {category, QStringLiteral("会员类型不能为空")}}))
        return false;
    // The fee is put back to 0, yet this save is still refused, so a 0 is not stored before the
    // user has seen it and saved again.
    if (!isNumeric(fee->text())) {
        putBack(fee, QStringLiteral("0"));
        refuse(window, QStringLiteral("类型错误"), nullptr);
        return false;
    }
    return true;
}

// The pairing of box and column is not plain from the names: the contact phone is Phone3, the home
// phone Phone1 and the unit's phone Phone2. The charge form and the period are not set here;
// showFee() sets those.
void MemberFields::show(const CusRecord& m) {
    card->setText(q(m.CustomerNumber));
    name->setText(q(m.CustomerName));
    licence->setText(q(m.Licence));
    address->setText(q(m.Address));
    setComboText(sex, q(m.Sex));
    phone->setText(q(m.Phone3));
    homePhone->setText(q(m.Phone1));
    setComboText(consultant, q(m.HJGE));
    setPicker(joined, q(m.RHSJ));
    setPicker(ends, q(m.JSSJ));
    setComboText(source, q(m.LYQD));
    setPicker(born, q(m.Birthdate));
    setComboText(category, q(m.CType));
    setComboText(status, q(m.Status));
    setComboText(outlet, q(m.SSFB));
    // The fee stored with the member, not the category's present price: showFee() is not called
    // here, so a later price change does not alter what an existing member's record shows.
    fee->setText(q(m.Price));
    setComboText(payment, q(m.FKFS));
    months->setText(q(m.YSSJ));
    visits->setText(q(m.CS));
    unit->setText(q(m.DWMC));
    unitPhone->setText(q(m.Phone2));
    post->setText(q(m.ZW));
    code->setText(q(m.QYDM));
    setComboText(contact, q(m.LXFS));
    setComboText(hobby, q(m.XQAH));
    setComboText(service, q(m.XWFW));
    email->setText(q(m.Email));
    qq->setText(q(m.QQ));
    remark->setText(q(m.Descri));
}

// Designated initialisers must follow the order in which MemberDetails declares its fields, or the
// code does not compile. A field left out does compile and would be stored as empty text, so a new
// field has to be added here as well. The phone and the consultant each fill two fields, because
// the member lists and the record window have separate values for them.
MemberDetails MemberFields::details() const {
    const std::string visitCount = s(visits->text());
    // Trimmed just as checked() trims it for its test, so a number that passed there cannot end up
    // empty here.
    return {.card = s(card->text().trimmed()),
            .name = s(name->text()),
            .licence = s(licence->text()),
            .companyCode = s(code->text()),
            .address = s(address->text()),
            .phone = s(phone->text()),
            .homePhone = s(homePhone->text()),
            .unitPhone = s(unitPhone->text()),
            .joined = s(pickerText(joined)),
            .ends = s(pickerText(ends)),
            .born = s(pickerText(born)),
            .category = s(category->currentText()),
            .status = s(status->currentText()),
            .outlet = s(outlet->currentText()),
            .fee = s(fee->text()),
            .payment = s(payment->currentText()),
            .unit = s(unit->text()),
            .post = s(post->text()),
            .contact = s(contact->currentText()),
            .hobby = s(hobby->currentText()),
            .service = s(service->currentText()),
            .email = s(email->text()),
            .qq = s(qq->text()),
            .listConsultant = s(consultant->currentText()),
            .recordPhone = s(phone->text()),
            .remark = s(remark->text()),
            .sex = s(sex->currentText()),
            .consultant = s(consultant->currentText()),
            .source = s(source->currentText()),
            .months = s(months->text()),
            .visits = visitCount,
            .visitsLeft = visitCount};
}

} // namespace tavik::ui::members
