// The purchase-order line dialogs: a line's product from the catalogue or by
// its code in the stock ledger, its planned and actual quantities, prices and
// amounts. A new line of an order whose header is not stored yet stores the
// header with it.

#include "goods/GoodsWindows.h"

#include "core/NumberText.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
const QString TypeError = QStringLiteral("类型错误");

template <class R> QStringList namesOf(const Records<R>& records) {
    QStringList names;
    if (records)
        for (const auto& r : *records)
            names << q(r.MC);
    return names;
}

template <class R> QString lastId(const Records<R>& records) {
    return records && !records->empty() ? q(records->back().ID) : QString();
}

QLabel* hiddenLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

// An amount box follows its quantity and unit price while both are numbers:
// their product as they show, rounded once to the fen.
void followAmount(QLineEdit* amount, const QLineEdit* quantity, const QLineEdit* price) {
    if (!numberOf(quantity->text()) || !numberOf(price->text()))
        return;
    if (const auto product = productOf({quantity->text(), price->text()}))
        amount->setText(amountText(*product));
}

QString dialogName(bool change, bool storedOrder) {
    const QString name = change ? QStringLiteral("frmDDNRUpdate") : QStringLiteral("frmDDNRAdd");
    return storedOrder ? name + u'1' : name;
}
} // namespace

void orderLineToolbar(DocumentWindow& window, OrderLineOwner& owner, bool storedOrder, Button button) {
    if (!storedOrder && !window.headerAccepted())
        return;
    const auto selected = window.selectedLine();
    switch (button) {
    case Button::Add:
    case Button::Modify:
        if (button == Button::Add || selected) {
            OrderLineDialog dialog(owner, button == Button::Modify ? selected : std::nullopt, storedOrder,
                                   &window);
            dialog.exec();
        }
        break;
    case Button::Export:
        window.exportLines();
        break;
    case Button::Delete:
        window.deleteLine();
        break;
    default:
        break;
    }
}

OrderLineDialog::OrderLineDialog(OrderLineOwner& owner, std::optional<Id> line, bool storedOrder,
                                 QWidget* parent)
    : Dialog(parent, line ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), owner_(owner),
      line_(line) {
    setObjectName(dialogName(line.has_value(), storedOrder));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    code_ = grid.add(QStringLiteral("编码"), makeEdit(this, QStringLiteral("Text7"), {}, 30));
    grid.skip();
    type_ = grid.add(QStringLiteral("产品类型"), new TextCombo(this, QStringLiteral("Combo2")));
    name_ = grid.add(QStringLiteral("产品名称"), new TextCombo(this, QStringLiteral("Combo3")));
    brand_ = grid.add(QStringLiteral("产品品牌"), new TextCombo(this, QStringLiteral("Combo5")));
    series_ = grid.add(QStringLiteral("产品系列"), new TextCombo(this, QStringLiteral("Combo4")));
    colour_ =
        grid.add(QStringLiteral("颜色"), makeCombo(this, QStringLiteral("Combo1"), {}, QStringLiteral("无")));
    grid.skip();
    stock_ =
        grid.add(QStringLiteral("库存数量"), makeAmount(this, QStringLiteral("Text10"), QStringLiteral("0")));
    average_ = grid.add(QStringLiteral("平均进价"),
                        makeAmount(this, QStringLiteral("Text9"), QStringLiteral("0.00")));
    plannedQuantity_ =
        grid.add(QStringLiteral("计划数量"), makeAmount(this, QStringLiteral("Text2"), QStringLiteral("0")));
    plannedPrice_ = grid.add(QStringLiteral("计划单价"),
                             makeAmount(this, QStringLiteral("Text1"), QStringLiteral("0.00")));
    plannedAmount_ = grid.add(QStringLiteral("计划金额"),
                              makeAmount(this, QStringLiteral("Text3"), QStringLiteral("0.00")));
    grid.skip();
    actualQuantity_ =
        grid.add(QStringLiteral("实际数量"), makeAmount(this, QStringLiteral("Text4"), QStringLiteral("0")));
    actualPrice_ = grid.add(QStringLiteral("实际单价"),
                            makeAmount(this, QStringLiteral("Text5"), QStringLiteral("0.00")));
    actualAmount_ = grid.add(QStringLiteral("实际金额"),
                             makeAmount(this, QStringLiteral("Text6"), QStringLiteral("0.00")));
    grid.skip();
    remark_ = makeEdit(this, QStringLiteral("Text8"), {}, 100);
    grid.add(QStringLiteral("备注"), remark_);
    for (QLineEdit* box : {code_, stock_, average_, plannedQuantity_, plannedPrice_, plannedAmount_,
                           actualQuantity_, actualPrice_, actualAmount_})
        box->setMaxLength(30);
    layout->addLayout(grid.layout());
    typeId_ = hiddenLabel(this, QStringLiteral("Label4"));
    brandId_ = hiddenLabel(this, QStringLiteral("Label9"));
    layout->addLayout(okLeaveRow(this, [this] { save(); }));

    onChange(code_, [this](const QString&) { codeChanged(); });
    onChange(plannedQuantity_, [this](const QString&) { checkPlanned(plannedQuantity_); });
    onChange(plannedPrice_, [this](const QString&) { checkPlanned(plannedPrice_); });
    // The actual figures are checked only on saving, but the actual amount
    // follows them as the planned one does, so that what is stored is the
    // quantity and price shown (a stored line's amount is loaded after them).
    for (QLineEdit* box : {actualQuantity_, actualPrice_})
        onChange(box, [this](const QString&) { followAmount(actualAmount_, actualQuantity_, actualPrice_); });
    for (bool ofType : {true, false}) {
        TextCombo* box = ofType ? type_ : brand_;
        if (line_) {
            // Entering the box offers the whole catalogue again; leaving it
            // changed offers the names or series of what it shows (and
            // empties the name or series), leaving it as it was keeps them.
            onEnter(box, [this, ofType] { offerParents(ofType); });
            onLeaveChanged(box, [this, ofType] { offerChildren(ofType); });
        } else {
            box->setClickHandler([this, ofType](const QString&) { offerChildren(ofType); });
        }
    }
    load();
}

void OrderLineDialog::load() {
    guarded(this, [this] {
        auto dbc = newFacade();
        if (!line_) {
            offerParents(true);
            offerParents(false);
            return;
        }
        if (auto lines = dbc->ShowDDNRByID(*line_))
            for (const auto& l : *lines) {
                colour_->setEditText(q(l.Color));
                plannedQuantity_->setText(q(l.JHSL));
                plannedPrice_->setText(q(l.JHDJ));
                plannedAmount_->setText(fenFigure(q(l.JHSumFee))); // as stored again, to the fen
                actualQuantity_->setText(q(l.SJSL));
                actualPrice_->setText(q(l.SJDJ));
                actualAmount_->setText(fenFigure(q(l.sJSumFee)));
                remark_->setText(q(l.Descri));
                type_->setText(q(l.LX), true);
                name_->setText(q(l.MC), true);
                brand_->setText(q(l.PP), true);
                series_->setText(q(l.XL), true);
            }
        // The stored line's name and series are offered with the others of its type and brand.
        for (const bool ofType : {true, false})
            offerChildren(ofType, KeepShown);
    });
}

void OrderLineDialog::offerParents(bool types) {
    guarded(this, [&] {
        auto dbc = newFacade();
        if (types)
            type_->setItems(namesOf(dbc->ShowCPLX()));
        else
            brand_->setItems(namesOf(dbc->ShowFac()));
    });
}

// The names of the type, or the series of the brand, that its box shows (the
// last catalogue entry of that name wins); a text that names no entry offers
// none. The name or series box is emptied, unless `shown` keeps its text.
void OrderLineDialog::offerChildren(bool ofType, Shown shown) {
    TextCombo* child = ofType ? name_ : series_;
    QLabel* id = ofType ? typeId_ : brandId_;
    guarded(this, [&] {
        auto dbc = newFacade();
        id->setText(ofType ? lastId(dbc->ShowCPLXID(s(type_->text())))
                           : lastId(dbc->ShowFacID(s(brand_->text()))));
        if (shown == EmptyShown) {
            child->clear();
            child->setText({}, true);
        }
        const auto parent = parseInteger(s(id->text()));
        child->setItems(!parent  ? QStringList()
                        : ofType ? namesOf(dbc->ShowCPMC(*parent))
                                 : namesOf(dbc->ShowJX(*parent)));
    });
}

// A product code typed: the product of that code with its stock over every
// warehouse and the average price of that stock; the name and series lists
// offer those of the type and brand it shows, as if they had been chosen.
void OrderLineDialog::codeChanged() {
    for (TextCombo* box : {type_, name_, brand_, series_})
        box->setText({}, true);
    stock_->setText(QStringLiteral("0"));
    average_->setText(QStringLiteral("0"));
    guarded(this, [this] {
        const auto products = newFacade()->ShowDQKCByBH(s(code_->text()));
        if (!products || products->empty())
            return;
        const auto& p = products->back();
        type_->setText(q(p.LXMC), true);
        name_->setText(q(p.MC), true);
        brand_->setText(q(p.FAC), true);
        series_->setText(q(p.JXType), true);
        stock_->setText(q(p.SL));
        average_->setText(p.JHJ.empty() ? QStringLiteral("0") : q(p.JHJ));
    });
    for (const bool ofType : {true, false})
        offerChildren(ofType, KeepShown);
}

// While typing, the planned quantity and unit price stay numbers of zero or
// more; the planned amount follows them.
void OrderLineDialog::checkPlanned(QLineEdit* box) {
    const auto value = numberOf(box->text());
    if (!value || *value < 0) {
        infoBox(this, TypeError);
        putBack(box, QStringLiteral("0"));
        return;
    }
    followAmount(plannedAmount_, plannedQuantity_, plannedPrice_);
}

// Quantities and prices are numbers of zero or more, amounts also whole fen
// within bounds; the first that is not shows "类型错误" and takes the focus.
bool OrderLineDialog::numbersAccepted() {
    for (QLineEdit* box :
         {plannedQuantity_, plannedPrice_, plannedAmount_, actualQuantity_, actualPrice_, actualAmount_}) {
        const bool amount = box == plannedAmount_ || box == actualAmount_;
        const auto value = numberOf(box->text());
        const bool accepted = value && *value >= 0 && (!amount || amountOf(box->text()));
        if (!accepted) {
            refuse(this, TypeError, box);
            return false;
        }
    }
    return true;
}

void OrderLineDialog::save() {
    if (!allFilled(this, {{type_, QStringLiteral("产品类型不能为空")},
                          {name_, QStringLiteral("产品名称不能为空")}}) ||
        !numbersAccepted())
        return;
    const goods::OrderLine line{.type = s(type_->text()),
                                .name = s(name_->text()),
                                .brand = s(brand_->text()),
                                .series = s(series_->text()),
                                .colour = s(colour_->currentText()),
                                .plannedQuantity = s(plannedQuantity_->text()),
                                .plannedPrice = s(plannedPrice_->text()),
                                .plannedAmount = s(amountText(*amountOf(plannedAmount_->text()))),
                                .actualQuantity = s(actualQuantity_->text()),
                                .actualPrice = s(actualPrice_->text()),
                                .actualAmount = s(amountText(*amountOf(actualAmount_->text()))),
                                .remark = s(remark_->text())};
    const QString number = owner_.orderNumber();
    if (!line_) {
        const auto header = owner_.unstoredHeader();
        bool stored = false;
        if (!guarded(this, [&] { stored = goods::addOrderLine(s(number), line, header); }))
            return;
        if (!stored)
            return infoBox(this, goods::purchaseOrders().numberCaption + QStringLiteral("重复"));
        if (header)
            owner_.headerStored();
        owner_.lineStored();
        owner_.showOrderLines(number);
        accept();
        return;
    }
    Rows changed = 0;
    if (!guarded(this, [&] {
            changed = newFacade()->ModifyDDNR(*line_, line.type, line.name, line.brand, line.series,
                                              line.plannedQuantity, line.plannedPrice, line.plannedAmount,
                                              line.actualQuantity, line.actualPrice, line.actualAmount,
                                              line.remark, line.colour, s(number));
        }))
        return;
    entriesStored();
    if (changed == 0)
        infoBox(this, QStringLiteral("该明细已不存在，没有修改"));
    owner_.showOrderLines(number);
}

} // namespace tavik::ui
