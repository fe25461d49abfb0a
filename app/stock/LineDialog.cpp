// The line dialogs of transfers and adjustments: a line is stored at once
// under the number of the window that owns the dialog; an adjustment's entry
// window stores its header with its first line when 确定 has not.

#include "main/MainWindow.h"
#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QPushButton>

namespace tavik::ui::stock {

namespace {

QString lineCaption(const LinesWindow& owner, std::optional<Id> line) {
    if (line)
        return QStringLiteral("修改");
    return owner.isModifyWindow() ? q(owner.form().captions.addLineInModify)
                                  : q(owner.form().captions.addLine);
}

// A stock group's average purchase price: its value over its quantity; 0
// when none is held.
QString averagePrice(const DQKCRecord& group) {
    const double quantity = numberOf(text(group.SL)).value_or(0);
    if (quantity == 0)
        return QStringLiteral("0");
    return amountText(Money::fromYuan(numberOf(text(group.JSumFee)).value_or(0) / quantity));
}

} // namespace

LineDialog::LineDialog(LinesWindow& owner, const QString& objectName, std::optional<Id> line)
    : Dialog(&owner, lineCaption(owner, line)), owner_(owner), form_(owner.form()), line_(line) {
    setObjectName(objectName);
    holdEntries();
    FormGrid grid(this, 2);
    code_ = grid.add(QStringLiteral("编码"), makeEdit(this, QStringLiteral("Text7"), {}, 30));
    grid.skip();
    product_.build(this, grid);
    if (form_.has(LinesWay::PricedLines)) {
        colour_ = grid.add(QStringLiteral("颜色"),
                           makeCombo(this, QStringLiteral("Combo1"), {}, QStringLiteral("无")));
        grid.skip();
    }
    stock_ =
        grid.add(QStringLiteral("库存数量"), makeAmount(this, QStringLiteral("Text10"), QStringLiteral("0")));
    if (form_.has(LinesWay::PricedLines)) {
        price_ = grid.add(QStringLiteral("平均进价"),
                          makeAmount(this, QStringLiteral("Text9"), QStringLiteral("0.00")));
        price_->setEnabled(false);
    }
    quantity_ =
        grid.add(q(form_.captions.quantity), makeAmount(this, QStringLiteral("Text2"), QStringLiteral("0")));
    if (form_.has(LinesWay::PricedLines)) {
        amount_ = grid.add(QStringLiteral("总计金额"),
                           makeAmount(this, QStringLiteral("Text3"), QStringLiteral("0.00")));
        remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text8"), {}, 100));
    } else {
        // The unit price and amount are kept, not shown: a new line moves
        // goods at no price, a changed one keeps its stored price.
        price_ = makeEdit(this, QStringLiteral("Text1"), QStringLiteral("0.00"), 30);
        amount_ = makeEdit(this, QStringLiteral("Text3"), QStringLiteral("0.00"), 30);
        price_->setVisible(false);
        amount_->setVisible(false);
    }
    for (QLineEdit* box : {stock_, price_, quantity_, amount_})
        box->setMaxLength(30);
    grid.addWide(okLeaveRow(this, [this] { save(); }));
    setLayout(grid.layout());

    onChange(code_, [this](const QString& code) { lookUp(code); });
    onChange(quantity_, [this](const QString&) { recompute(quantity_); });
    // A hidden price changes only as a stored line is loaded, and is checked
    // as the quantity is; a shown one is the looked-up average (a stored
    // line's price until a lookup), never typed: the amount follows it as it
    // is filled, so that what is stored is the quantity times the price shown.
    if (form_.has(LinesWay::PricedLines))
        onChange(price_, [this](const QString&) { showAmount(); });
    else
        onChange(price_, [this](const QString&) { recompute(price_); });
    if (line_)
        guarded(this, [this] { load(); });
}

void LineDialog::load() {
    const auto stored = form_.readLine(*line_);
    if (!stored)
        return;
    if (colour_)
        colour_->setEditText(stored->colour);
    quantity_->setText(stored->quantity);
    price_->setText(stored->price);
    amount_->setText(stored->amount);
    if (remark_)
        remark_->setText(stored->remark);
    product_.show(stored->type, stored->name, stored->brand, stored->series);
}

// The product of a code in the window's warehouse (a transfer's out-
// warehouse), its stock there and, where shown, its average purchase price
// (which the amount follows). Of several stock groups (the ledger gives them
// in no order) the last one's values stay. A code that matches nothing
// leaves the boxes empty and 0.
void LineDialog::lookUp(const QString& code) {
    product_.clear();
    if (form_.has(LinesWay::PricedLines))
        price_->setText(QStringLiteral("0"));
    stock_->setText(QStringLiteral("0"));
    try {
        const QString warehouse = owner_.header().*form_.stockWarehouse;
        if (const auto found = newFacade()->ShowDQKCByBHCK(s(code), s(warehouse)))
            for (const auto& group : *found) {
                product_.show(group.LXMC, group.MC, group.FAC, group.JXType);
                stock_->setText(text(group.SL));
                if (form_.has(LinesWay::PricedLines))
                    price_->setText(averagePrice(group));
            }
    } catch (const std::exception&) {
        // The lookup runs at every keystroke; a failure leaves the boxes as they are.
    }
}

// The amount is the quantity times the unit price; a quantity (or hidden
// price) that is no number of 0 or more is refused at once and put back to 0.
// Whether an adjustment's line adds or takes out stock is its category's to say.
void LineDialog::recompute(QLineEdit* changed) {
    const auto value = numberOf(changed->text());
    if (!value || *value < 0) {
        infoBox(this, QStringLiteral("类型错误"));
        putBack(changed, QStringLiteral("0"));
        return;
    }
    showAmount();
}

// The quantity times the unit price as they show, rounded once to the fen.
void LineDialog::showAmount() {
    const bool numbers = numberOf(quantity_->text()) && numberOf(price_->text());
    amount_->setText(amountText(
        (numbers ? productOf({quantity_->text(), price_->text()}) : std::nullopt).value_or(Money{})));
}

void LineDialog::save() {
    if (!product_.named(this))
        return;
    // A shown amount may be typed over; it must still be an amount.
    if (form_.has(LinesWay::PricedLines))
        if (const auto amount = amountOf(amount_->text()); !amount || *amount < Money{})
            return refuse(this, QStringLiteral("类型错误"), amount_);

    const StockLine values{product_.type->currentText(),
                           product_.name->currentText(),
                           product_.brand->currentText(),
                           product_.series->currentText(),
                           quantity_->text(),
                           price_->text(),
                           amount_->text(),
                           remark_ ? remark_->text() : QString(),
                           colour_ ? colour_->currentText() : q(form_.fixedColour)};
    const std::string number = s(owner_.number());
    const auto header = line_ ? std::nullopt : owner_.pendingHeader();
    // A new document's line never joins the lines of another document that
    // has its number, nor an audited document's (writeLine checks).
    const auto stored = owner_.writeLine(this, [&] {
        if (!line_)
            return form_.addLine(number, values, header ? &*header : nullptr);
        return (*newFacade().*form_.changeLine)(*line_, s(values.type), s(values.name), s(values.brand),
                                                s(values.series), s(values.quantity), s(values.price),
                                                s(values.amount), s(values.remark), s(values.colour), number);
    });
    if (!stored)
        return;
    if (*stored == 0) {
        infoBox(this, QStringLiteral("该明细已不存在"));
        return;
    }
    if (!line_) {
        owner_.lineAdded(header.has_value());
        if (!owner_.isModifyWindow() || form_.has(LinesWay::AddInModifyRefreshes))
            MainWindow::refreshIfOpen(refresherOf(form_.kind));
    }
    owner_.showLines();
    accept();
}

} // namespace tavik::ui::stock
