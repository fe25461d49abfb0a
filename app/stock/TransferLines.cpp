// The transfer line dialogs: frmZKNRAdd and frmZKNRUpdate for the entry
// window, frmZKNRAdd1 and frmZKNRUpdate1 for the modify window. A line is
// stored at once under the transfer's number.

#include "main/MainWindow.h"
#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QPushButton>

namespace tavik::ui::stock {

TransferLineDialog::TransferLineDialog(TransferWindow& owner, const QString& objectName,
                                       std::optional<Id> line)
    : Dialog(&owner, line                                         ? QStringLiteral("修改")
                     : objectName == QStringLiteral("frmZKNRAdd") ? QStringLiteral("转库内容")
                                                                  : QStringLiteral("新增")),
      owner_(owner), line_(line) {
    setObjectName(objectName);
    FormGrid grid(this, 2);
    code_ = grid.add(QStringLiteral("编码"), makeEdit(this, QStringLiteral("Text7"), {}, 30));
    grid.skip();
    product_.build(this, grid);
    stock_ =
        grid.add(QStringLiteral("库存数量"), makeAmount(this, QStringLiteral("Text10"), QStringLiteral("0")));
    quantity_ =
        grid.add(QStringLiteral("转库数量"), makeAmount(this, QStringLiteral("Text2"), QStringLiteral("0")));
    stock_->setMaxLength(30);
    quantity_->setMaxLength(30);
    // The unit price and amount are kept, not shown: a new line moves goods
    // at no price, a changed one keeps its stored price.
    price_ = makeEdit(this, QStringLiteral("Text1"), QStringLiteral("0.00"), 30);
    amount_ = makeEdit(this, QStringLiteral("Text3"), QStringLiteral("0.00"), 30);
    price_->setVisible(false);
    amount_->setVisible(false);
    grid.addWide(okLeaveRow(this, [this] { save(); }));
    setLayout(grid.layout());

    onChange(code_, [this](const QString& code) { lookUp(code); });
    onChange(quantity_, [this](const QString&) { recompute(quantity_); });
    onChange(price_, [this](const QString&) { recompute(price_); });
    if (line_)
        guarded(this, [this] {
            const auto found = newFacade()->ShowZKNRByID(*line_);
            if (!found || found->empty())
                return;
            const ZKDNRRecord& stored = found->front();
            quantity_->setText(text(stored.SL));
            price_->setText(text(stored.JHJ));
            amount_->setText(text(stored.JSumFee));
            product_.show(stored.LXMC, stored.MC, stored.FAC, stored.JXType);
        });
}

// The product of a code and its stock in the out-warehouse. A code that
// matches nothing there leaves the product boxes empty and the stock 0.
void TransferLineDialog::lookUp(const QString& code) {
    product_.clear();
    stock_->setText(QStringLiteral("0"));
    try {
        if (const auto found = newFacade()->ShowDQKCByBHCK(s(code), s(owner_.outWarehouse())))
            for (const auto& group : *found) {
                product_.show(group.LXMC, group.MC, group.FAC, group.JXType);
                stock_->setText(text(group.SL));
            }
    } catch (const std::exception&) {
        // The lookup runs at every keystroke; a failure leaves the boxes as they are.
    }
}

// The amount is the quantity times the unit price; a quantity or price that
// is no number of 0 or more is refused at once and put back to 0.
void TransferLineDialog::recompute(QLineEdit* changed) {
    const auto value = numberOf(changed->text());
    if (!value || *value < 0) {
        infoBox(this, QStringLiteral("类型错误"));
        changed->setText(QStringLiteral("0"));
        return;
    }
    const double quantity = numberOf(quantity_->text()).value_or(0);
    const Money price = amountOf(price_->text()).value_or(Money{});
    amount_->setText(amountText(price.times(quantity)));
}

void TransferLineDialog::save() {
    if (!product_.named(this))
        return;
    const std::string type = s(product_.type->currentText()), name = s(product_.name->currentText()),
                      brand = s(product_.brand->currentText()), series = s(product_.series->currentText()),
                      quantity = s(quantity_->text()), price = s(price_->text()), amount = s(amount_->text()),
                      number = s(owner_.number());
    // A new transfer's line never joins the lines of another transfer that
    // has its number, nor an audited transfer's (writeLine checks).
    const auto stored = owner_.writeLine(this, [&] {
        auto dbc = newFacade();
        return line_ ? dbc->ModifyZKNR(*line_, type, name, brand, series, quantity, price, amount, {}, "co",
                                       number)
                     : dbc->AddZKNR(type, name, brand, series, quantity, price, amount, number);
    });
    if (!stored)
        return;
    if (*stored == 0) {
        infoBox(this, QStringLiteral("该明细已不存在"));
        return;
    }
    if (!line_) {
        MainWindow::refreshIfOpen(QStringLiteral("ZKDShow"));
        owner_.lineStored();
    }
    owner_.showLines();
    accept();
}

} // namespace tavik::ui::stock
