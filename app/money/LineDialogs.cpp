// The checkout's product and service line dialogs and its member picker.

#include "money/MoneyWindows.h"
#include "money/Settlement.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
const QString TypeError = QStringLiteral("类型错误");

// discount x quantity x unit price as the boxes show them, exactly, rounded
// once to the fen; no value unless all three are numbers.
std::optional<Money> lineAmount(const QString& quantity, const QString& price, const QString& discount) {
    if (!numberOf(quantity) || !numberOf(price) || !numberOf(discount))
        return std::nullopt;
    return productOf({quantity, price, discount});
}

// A label that only holds a looked-up ID.
QLabel* hiddenLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->hide();
    return label;
}

// A type or brand picked: keep its ID and offer its names or series.
void offerChildren(QLabel* idLabel, const QString& id, TextCombo* child, const QStringList& children) {
    idLabel->setText(id);
    child->clear();
    child->setText({}, true);
    child->setItems(children);
}

// The checks every line shares before it is written: a number for the
// amount within bounds and a discount between 0 and 1.
bool lineValuesAccepted(QWidget* dialog, QLineEdit* amount, QLineEdit* discount) {
    const auto rate = numberOf(discount->text());
    if (!rate || *rate <= 0 || *rate > 1) {
        refuse(dialog, QStringLiteral("折扣率应在0-1之间"), discount);
        return false;
    }
    return amountAtSave(dialog, amount).has_value();
}
} // namespace

// ---------------------------------------------------------------- both lines

LineDialog::LineDialog(CheckoutWindow& checkout, QWidget* parent, const QString& objectName)
    : Dialog(parent, QStringLiteral("新增"), NoCloseBox), checkout_(checkout) {
    setObjectName(objectName);
    holdEntries();
}

// A member without a category leaves the checkout without a rate.
QString LineDialog::checkoutRate() const {
    const QString rate = checkout_.discountRate();
    return isNumeric(rate) ? rate : QStringLiteral("1");
}

void LineDialog::recompute() {
    if (auto amount = lineAmount(quantity_->text(), price_->text(), discount_->text()))
        amount_->setText(amountText(*amount));
}

void LineDialog::followDiscount() {
    onChange(discount_, [this](const QString& text) {
        if (!isNumeric(text)) {
            infoBox(this, TypeError);
            putBack(discount_, checkoutRate());
            return;
        }
        recompute();
    });
    discount_->setText(checkoutRate());
    markDefault(discount_);
}

void LineDialog::addLine(const QString& code, const QString& item, const QString& added) {
    if (!guarded(this, [&] {
            money::addOpenLine({.card = s(checkout_.card()),
                                .code = s(code),
                                .item = s(item),
                                .handler = s(checkout_.handler()),
                                .amount = *amountOf(amount_->text()),
                                .discount = s(discount_->text()),
                                .quantity = s(quantity_->text()),
                                .remark = s(remark_->text()),
                                .unitPrice = s(price_->text())});
        }))
        return;
    entriesStored();
    infoBox(this, added);
    guarded(this, [this] { checkout_.showLines(); });
}

// ---------------------------------------------------------------- products

ProductLineDialog::ProductLineDialog(CheckoutWindow& checkout, QWidget* parent)
    : LineDialog(checkout, parent, QStringLiteral("frmSKAdd1")) {
    FormGrid grid(this, 1);
    code_ = grid.add(QStringLiteral("商品编号"), makeEdit(this, QStringLiteral("Text4"), {}, 30));
    type_ = grid.add(QStringLiteral("产品类型"), new TextCombo(this, QStringLiteral("Combo2")));
    name_ = grid.add(QStringLiteral("产品名称"), new TextCombo(this, QStringLiteral("Combo3")));
    brand_ = grid.add(QStringLiteral("产品品牌"), new TextCombo(this, QStringLiteral("Combo5")));
    series_ = grid.add(QStringLiteral("产品系列"), new TextCombo(this, QStringLiteral("Combo4")));
    quantity_ = grid.add(QStringLiteral("数量"),
                         markDefault(makeEdit(this, QStringLiteral("Text2"), QStringLiteral("1"), 30)));
    price_ =
        grid.add(QStringLiteral("单价"), makeEdit(this, QStringLiteral("Text1"), QStringLiteral("0.00"), 30));
    discount_ =
        grid.add(QStringLiteral("折扣率"), makeEdit(this, QStringLiteral("Text7"), QStringLiteral("1")));
    amount_ = grid.add(QStringLiteral("合计金额"),
                       makeEdit(this, QStringLiteral("Text6"), QStringLiteral("0.00"), 30));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text8"), {}, 100));
    typeId_ = hiddenLabel(this, "Label4");
    brandId_ = hiddenLabel(this, "Label9");
    grid.addWide(okLeaveRow(this, [this] { add(); }));
    setLayout(grid.layout());

    guarded(this, [this] {
        type_->setItems(productTypes());
        brand_->setItems(brands());
    });

    type_->setClickHandler([this](const QString& type) {
        guarded(this, [this, type] {
            offerChildren(typeId_, lastOf(newFacade()->ShowCPLXID(s(type)), &CPLXRecord::ID), name_,
                          productNames(type));
        });
    });
    brand_->setClickHandler([this](const QString& brand) {
        guarded(this, [this, brand] {
            offerChildren(brandId_, lastOf(newFacade()->ShowFacID(s(brand)), &FACRecord::ID), series_,
                          seriesOf(brand));
        });
    });
    onChange(code_, [this](const QString&) { codeChanged(); });
    // Leaving the name changed fills the code and price after it; passed
    // through as it was, it leaves them as they are (a code's selling price).
    onLeaveChanged(name_, [this] { nameLeft(); });
    onChange(quantity_, [this](const QString& text) {
        const auto value = numberOf(text);
        if (!value || *value < 0) {
            infoBox(this, TypeError);
            putBack(quantity_, QStringLiteral("1"));
            return;
        }
        recompute();
    });
    // The amount follows every unit price the box shows, typed or filled in
    // (a code's selling price, a name's retail price), so what 确定 stores
    // is what the window shows; a price that is none is answered as the box
    // is left changed.
    onChange(price_, [this](const QString&) { recompute(); });
    onLeaveChanged(price_, [this] {
        const auto value = numberOf(price_->text());
        if (!value || *value < 0) {
            infoBox(this, TypeError);
            putBack(price_, QStringLiteral("0"));
        }
    });
    followDiscount();
    code_->setFocus();
}

// A product code typed or found: type, name, brand, series and the selling
// price of its ledger rows (the last one wins).
void ProductLineDialog::codeChanged() {
    price_->setText(QStringLiteral("0"));
    for (TextCombo* combo : {type_, name_, brand_, series_})
        combo->setText({}, true);
    guarded(this, [this] {
        auto dbc = newFacade();
        if (auto rows = dbc->ShowDQKCByBH(s(code_->text())); rows && !rows->empty()) {
            const auto& r = rows->back();
            price_->setText(q(r.XSJG));
            type_->setText(q(r.LXMC), true);
            name_->setText(q(r.MC), true);
            brand_->setText(q(r.FAC), true);
            series_->setText(q(r.JXType), true);
        }
    });
}

// Leaving the name: the code and retail price of that type and name.
void ProductLineDialog::nameLeft() {
    const QString type = type_->text(), name = name_->text();
    code_->clear();
    price_->clear();
    guarded(this, [&] {
        auto dbc = newFacade();
        if (auto rows = dbc->ShowDQKCByLN(s(type), s(name)))
            for (const auto& r : *rows) {
                if (code_->text() != q(r.BH))
                    code_->setText(q(r.BH));
                price_->setText(q(r.LSJ));
            }
    });
    // A code that found nothing cleared the type and name the operator chose.
    if (type_->text().isEmpty() && name_->text().isEmpty()) {
        type_->setText(type, true);
        name_->setText(name, true);
    }
}

void ProductLineDialog::add() {
    if (!allFilled(this, {{type_, QStringLiteral("产品类型不能为空")},
                          {name_, QStringLiteral("产品名称不能为空")},
                          {price_, QStringLiteral("产品单价不能为空")}}))
        return;
    const auto price = numberOf(price_->text());
    if (!price || *price < 0)
        return refuse(this, TypeError, price_);
    if (!lineValuesAccepted(this, amount_, discount_))
        return;
    addLine(code_->text(), name_->text(), QStringLiteral("商品已添加"));
}

// ---------------------------------------------------------------- services

ServiceLineDialog::ServiceLineDialog(CheckoutWindow& checkout, QWidget* parent)
    : LineDialog(checkout, parent, QStringLiteral("frmSKAdd11")) {
    FormGrid grid(this, 1);
    type_ = grid.add(QStringLiteral("服务类型"), makeCombo(this, QStringLiteral("Combo1"), {}, {}, false));
    name_ = grid.add(QStringLiteral("服务名称"), makeCombo(this, QStringLiteral("Combo2"), {}, {}, false));
    price_ =
        grid.add(QStringLiteral("收费金额"), makeEdit(this, QStringLiteral("Text8"), QStringLiteral("0")));
    quantity_ = grid.add(QStringLiteral("数量"),
                         markDefault(makeEdit(this, QStringLiteral("Text1"), QStringLiteral("1"))));
    discount_ =
        grid.add(QStringLiteral("折扣率"), makeEdit(this, QStringLiteral("Text2"), QStringLiteral("0")));
    amount_ =
        grid.add(QStringLiteral("总计金额"), makeEdit(this, QStringLiteral("Text3"), QStringLiteral("0")));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text4")));
    typeId_ = hiddenLabel(this, "Label14");
    grid.addWide(okLeaveRow(
        this, [this] { add(); }, nullptr, QStringLiteral("Command3"), QStringLiteral("Command4")));
    setLayout(grid.layout());

    guarded(this, [this] {
        QStringList types;
        if (auto list = newFacade()->LXType())
            for (const auto& t : *list)
                types << q(t.LX);
        setComboItems(type_, types);
    });
    onPick(type_, [this](int index) {
        typeId_->clear();
        guarded(this, [this, index] {
            auto dbc = newFacade();
            typeId_->setText(lastOf(dbc->TypeID(s(type_->itemText(index))), &LXRecord::ID));
        });
    });
    // The names follow the type once the type box is left with another type
    // (leaving it as it was keeps the chosen name), the price the name once
    // its box is left with another name (passing through keeps a price typed).
    onLeaveChanged(type_, [this] {
        const auto id = parseInteger(s(typeId_->text()));
        if (!id)
            return;
        QStringList names;
        guarded(this, [&] { names = textsOf(newFacade()->MCID(*id), &MCRecord::MC); });
        setComboItems(name_, names);
        name_->setCurrentIndex(-1);
    });
    onLeaveChanged(name_, [this] {
        guarded(this, [this] {
            auto dbc = newFacade();
            auto items = dbc->ShowFWByLN(s(type_->currentText()), s(name_->currentText()));
            if (items && !items->empty())
                price_->setText(q(items->back().Price));
        });
    });
    onChange(price_, [this](const QString& text) {
        if (!isNumeric(text)) {
            infoBox(this, TypeError);
            putBack(price_, QStringLiteral("1"));
        }
        recompute();
    });
    onChange(quantity_, [this](const QString& text) {
        if (!isNumeric(text)) {
            infoBox(this, TypeError);
            putBack(quantity_, QStringLiteral("1"));
            return;
        }
        recompute();
    });
    followDiscount();
    onLeave(discount_, [this] {
        const auto rate = numberOf(discount_->text());
        if (rate && (*rate <= 0 || *rate > 1)) {
            infoBox(this, QStringLiteral("折扣率应在0-1之间"));
            putBack(discount_, checkoutRate());
        }
    });
    type_->setFocus();
}

void ServiceLineDialog::add() {
    if (!allFilled(
            this, {{type_, QStringLiteral("服务类型不能为空")}, {name_, QStringLiteral("服务名称不能为空")}}))
        return;
    if (!lineValuesAccepted(this, amount_, discount_))
        return;
    addLine({}, name_->currentText(), QStringLiteral("服务项目已添加"));
}

} // namespace tavik::ui
