// The stock adjustment line dialogs: frmDQKCTZNR and frmDQKCTZNRUpdate for
// the entry window, frmDQKCTZNR1 and frmDQKCTZNRUpdate1 for the modify
// window. A line is stored at once under the adjustment's number; the entry
// window's first line stores the header with it when 确定 has not.

#include "main/MainWindow.h"
#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QPushButton>

namespace tavik::ui::stock {

AdjustmentLineDialog::AdjustmentLineDialog(AdjustmentWindow& owner, const QString& objectName,
                                           std::optional<Id> line)
    : Dialog(&owner, line ? QStringLiteral("修改") : QStringLiteral("调整内容")), owner_(owner), line_(line) {
    setObjectName(objectName);
    FormGrid grid(this, 2);
    code_ = grid.add(QStringLiteral("编码"), makeEdit(this, QStringLiteral("Text7"), {}, 30));
    grid.skip();
    product_.build(this, grid);
    colour_ =
        grid.add(QStringLiteral("颜色"), makeCombo(this, QStringLiteral("Combo1"), {}, QStringLiteral("无")));
    grid.skip();
    stock_ =
        grid.add(QStringLiteral("库存数量"), makeAmount(this, QStringLiteral("Text10"), QStringLiteral("0")));
    price_ = grid.add(QStringLiteral("平均进价"),
                      makeAmount(this, QStringLiteral("Text9"), QStringLiteral("0.00")));
    price_->setEnabled(false);
    quantity_ =
        grid.add(QStringLiteral("调整数量"), makeAmount(this, QStringLiteral("Text2"), QStringLiteral("0")));
    amount_ = grid.add(QStringLiteral("总计金额"),
                       makeAmount(this, QStringLiteral("Text3"), QStringLiteral("0.00")));
    for (QLineEdit* box : {stock_, price_, quantity_, amount_})
        box->setMaxLength(30);
    remark_ = makeEdit(this, QStringLiteral("Text8"), {}, 100);
    grid.add(QStringLiteral("备注"), remark_);
    grid.addWide(okLeaveRow(this, [this] { save(); }));
    setLayout(grid.layout());

    onChange(code_, [this](const QString& code) { lookUp(code); });
    onChange(quantity_, [this](const QString&) { recompute(); });
    if (line_)
        guarded(this, [this] {
            const auto found = newFacade()->ShowTZNRByID(*line_);
            if (!found || found->empty())
                return;
            const TZNRRecord& stored = found->front();
            colour_->setEditText(text(stored.Color));
            quantity_->setText(text(stored.JHSL));
            price_->setText(text(stored.JHDJ));
            amount_->setText(text(stored.JHSumFee));
            remark_->setText(text(stored.Descri));
            product_.show(stored.LX, stored.MC, stored.PP, stored.XL);
        });
}

// The product of a code in the adjustment's warehouse, its stock there and
// its average purchase price (the stock's value over its quantity; 0 when
// none is held). A code that matches nothing leaves the boxes empty and 0.
void AdjustmentLineDialog::lookUp(const QString& code) {
    product_.clear();
    price_->setText(QStringLiteral("0"));
    stock_->setText(QStringLiteral("0"));
    try {
        const auto found = newFacade()->ShowDQKCByBHCK(s(code), s(owner_.warehouse()));
        if (!found || found->empty())
            return;
        const DQKCRecord& group = found->front();
        product_.show(group.LXMC, group.MC, group.FAC, group.JXType);
        stock_->setText(text(group.SL));
        const double quantity = numberOf(text(group.SL)).value_or(0);
        if (quantity != 0)
            price_->setText(
                amountText(Money::fromYuan(numberOf(text(group.JSumFee)).value_or(0) / quantity)));
    } catch (const std::exception&) {
        // The lookup runs at every keystroke; a failure leaves the boxes as they are.
    }
}

// The amount is the quantity times the average price; a quantity that is no
// number of 0 or more is refused at once and put back to 0. Whether a line
// adds or takes out stock is the adjustment's category's to say.
void AdjustmentLineDialog::recompute() {
    const auto quantity = numberOf(quantity_->text());
    if (!quantity || *quantity < 0) {
        infoBox(this, QStringLiteral("类型错误"));
        quantity_->setText(QStringLiteral("0"));
        return;
    }
    amount_->setText(amountText(amountOf(price_->text()).value_or(Money{}).times(*quantity)));
}

void AdjustmentLineDialog::save() {
    if (!product_.named(this))
        return;
    // The amount may be typed over; it must still be an amount.
    if (const auto amount = amountOf(amount_->text()); !amount || *amount < Money{})
        return refuse(this, QStringLiteral("类型错误"), amount_);

    const AdjustmentLine line{s(product_.type->currentText()),
                              s(product_.name->currentText()),
                              s(product_.brand->currentText()),
                              s(product_.series->currentText()),
                              s(quantity_->text()),
                              s(price_->text()),
                              s(amount_->text()),
                              s(remark_->text()),
                              s(colour_->currentText())};
    const std::string number = s(owner_.number());
    const auto header = line_ ? std::nullopt : owner_.pendingHeader();
    const auto stored = owner_.writeLine(this, [&] {
        return line_ ? newFacade()->ModifyTZNR(*line_, line.type, line.name, line.brand, line.series,
                                               line.quantity, line.price, line.amount, line.remark,
                                               line.colour, number)
                     : addAdjustmentLine(number, line, header ? &*header : nullptr);
    });
    if (!stored)
        return;
    if (*stored == 0) {
        infoBox(this, QStringLiteral("该明细已不存在"));
        return;
    }
    if (header)
        owner_.headerStored();
    if (objectName() == QStringLiteral("frmDQKCTZNR"))
        MainWindow::refreshIfOpen(QStringLiteral("ShowTZ"));
    owner_.showLines();
    accept();
}

} // namespace tavik::ui::stock
