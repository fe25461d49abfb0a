// The stock picker and the quantity dialog of a purchase return: a line is
// one product of the return warehouse's current stock, at most as many as
// that stock holds, stored the moment the quantity is confirmed.

#include "goods/GoodsWindows.h"

#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// The stock's columns (lstDQKC), in the order of their titles; the
// warehouse only where the list shows it.
enum class StockColumn { Type, Name, Brand, Series, Quantity, Warehouse };

// The enumerator's value is the index into the row, so the enum, the list's columns and the texts
// of each row must keep one order. A row without the column asked for gives an empty text.
QString cell(const QStringList& row, StockColumn column) {
    return row.value(static_cast<int>(column));
}

// Used for an unreadable quantity as well as for an unreadable or negative price.
const QString TypeError = QStringLiteral("类型错误");
const QString TooMany = QStringLiteral("退货数量不能大于库存数量");
const QString TooFew = QStringLiteral("退货数量不能小于1");

// What is wrong with a return quantity, or nothing.
QString quantityProblem(const QString& quantity, const QString& stock) {
    // The order of the tests decides the message. With 5 in stock, "abc" is a type error, "6" is
    // too many and "0" is too few, while "1" to "5" pass.
    const auto value = numberOf(quantity);
    if (!value)
        return TypeError;
    // A stock text that is no number counts as 0, so a quantity of 1 or more is then refused as
    // too many.
    if (numberOf(stock).value_or(0) < *value)
        return TooMany;
    if (*value < 1)
        return TooFew;
    return {};
}
} // namespace

// The header must be accepted before any button acts, the export and the deletion included.
// Buttons without a case here do nothing.
void returnLineToolbar(DocumentWindow& window, ReturnLineOwner& owner, Button button) {
    if (!window.headerAccepted())
        return;
    switch (button) {
    case Button::Add: {
        // The picker lives on the stack and exec() blocks until it is left, so the reference to
        // the owner stays valid for as long as the picker uses it.
        ReturnStockPicker picker(owner, &window);
        picker.exec();
        break;
    }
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

// ---------------------------------------------------------------- picker

ReturnStockPicker::ReturnStockPicker(ReturnLineOwner& owner, QWidget* parent)
    : Dialog(parent, QStringLiteral("当前库存"), NoCloseBox), owner_(owner) {
    setObjectName(owner.isEntry() ? QStringLiteral("frmCGTH") : QStringLiteral("frmCGTH1"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("双击选择"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    // The picker's own buttons have nothing to do: a product is picked by a double-click.
    frameLayout->addWidget(
        makeToolbar(frame, QStringLiteral("Toolbar17"), {Button::Search, Button::Choose}, [](Button) {}));
    stock_ = new ReportList(frame, QStringLiteral("lstDQKC"));
    // The order follows StockColumn. The row texts go to the quantity dialog as they stand and are
    // read there by index, so a column moved here must also move in the enum and in the fill
    // below.
    QList<ListColumn> columns{{QStringLiteral("产品类型"), 1040},
                              {QStringLiteral("产品名称"), 1040},
                              {QStringLiteral("品牌"), 1000},
                              {QStringLiteral("系列"), 1040},
                              {QStringLiteral("数量"), 1040}};
    // The sixth column and the sixth text of a row hang on the same isEntry() test; change one
    // only together with the other.
    if (owner.isEntry())
        columns.push_back({QStringLiteral("仓库"), 1440});
    stock_->setColumns(columns);
    frameLayout->addWidget(stock_);
    layout->addWidget(frame);
    // The action is empty because lines are stored from the quantity dialog, not from here.
    layout->addLayout(okLeaveRow(this, [] {}));

    stock_->setDoubleClickHandler([this] {
        const int row = stock_->selectedRow();
        // A negative row means that nothing is selected, so there is no product to ask a quantity
        // for.
        if (row < 0)
            return;
        ReturnQuantityDialog dialog(owner_, stock_->row(row).texts, this);
        dialog.exec();
    });
    // The stock is read once, while the picker is built. If the reader hands back nothing, the
    // list is set to no rows; if it throws, setRows() is not reached.
    guarded(this, [this] {
        std::vector<ListRow> rows;
        if (auto products = newFacade()->ShowDQKCByCK(s(owner_.returnWarehouse())))
            for (const auto& p : *products) {
                QStringList texts{q(p.LXMC), q(p.MC), q(p.FAC), q(p.JXType), q(p.SL)};
                if (owner_.isEntry())
                    texts << q(p.CK);
                // The products get running numbers as keys, taken from the size before the row is
                // added: the first row has 1, the second 2.
                rows.push_back({toKey(static_cast<long long>(rows.size() + 1)), texts});
            }
        stock_->setRows(std::move(rows));
    });
}

// ---------------------------------------------------------------- quantity

ReturnQuantityDialog::ReturnQuantityDialog(ReturnLineOwner& owner, const QStringList& product,
                                           QWidget* parent)
    : Dialog(parent, QStringLiteral("请选择"), NoCloseBox), owner_(owner) {
    setObjectName(owner.isEntry() ? QStringLiteral("frmTHSL") : QStringLiteral("frmTHSL1"));
    // The counterpart is entriesStored(), which save() calls once the line is in the database.
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    // The product is captured by reference, which holds only because the lambda is used up inside
    // this constructor. The boxes are disabled but not mere decoration: save() reads the line's
    // texts back from them.
    auto shownCombo = [this, &product](const char* name, StockColumn column) {
        auto* box = makeCombo(this, QString::fromUtf8(name), {}, cell(product, column));
        box->setEnabled(false);
        return box;
    };
    type_ = grid.add(QStringLiteral("产品类型"), shownCombo("Combo2", StockColumn::Type));
    name_ = grid.add(QStringLiteral("产品名称"), shownCombo("Combo3", StockColumn::Name));
    brand_ = grid.add(QStringLiteral("产品品牌"), shownCombo("Combo5", StockColumn::Brand));
    series_ = grid.add(QStringLiteral("产品系列"), shownCombo("Combo4", StockColumn::Series));
    // This field is also the limit: quantityChanged() and save() both compare the typed quantity
    // with its text.
    stock_ = grid.add(QStringLiteral("当前数量"),
                      makeShown(this, QStringLiteral("Text2"), cell(product, StockColumn::Quantity)));
    quantity_ = grid.add(QStringLiteral("退货数量"),
                         markDefault(makeAmount(this, QStringLiteral("Text1"), QStringLiteral("1"))));
    price_ = grid.add(QStringLiteral("单价"), makeAmount(this, QStringLiteral("Text3"), QStringLiteral("0")));
    amount_ =
        grid.add(QStringLiteral("总金额"), makeShown(this, QStringLiteral("Text4"), QStringLiteral("0")));
    layout->addLayout(grid.layout());
    // The OK button is handed out through ok_ so that save() can disable it after storing.
    layout->addLayout(okLeaveRow(
        this, [this] { save(); }, &ok_));

    // Connected after the fields have their starting values, so those do not run the checks. The
    // starting amount of 0 already fits 1 times 0.
    onChange(quantity_, [this](const QString&) { quantityChanged(); });
    onChange(price_, [this](const QString&) { priceChanged(); });
    // It opens on the quantity, its default selected so that the first key
    // replaces it ("3", never "13").
    quantity_->setFocus();
}

// While typing, a quantity that is no number, more than the stock or less
// than 1 is refused and put back to 1.
void ReturnQuantityDialog::quantityChanged() {
    const QString problem = quantityProblem(quantity_->text(), stock_->text());
    if (!problem.isEmpty()) {
        infoBox(this, problem);
        putBack(quantity_, QStringLiteral("1"));
        return;
    }
    recompute();
}

// A price of 0 is accepted, while "-5" gets the same type error as "abc" and is put back to 0.
void ReturnQuantityDialog::priceChanged() {
    const auto price = numberOf(price_->text());
    if (!price || *price < 0) {
        infoBox(this, TypeError);
        putBack(price_, QStringLiteral("0"));
        return;
    }
    recompute();
}

// A change of either field ends here, so the other one is tested too. With a quantity of 3 and a
// price of 20 the amount is 60; if a text is unreadable or there is no product, the amount shown
// stays as it was.
void ReturnQuantityDialog::recompute() {
    if (!numberOf(quantity_->text()) || !numberOf(price_->text()))
        return;
    if (const auto amount = productOf({quantity_->text(), price_->text()}))
        amount_->setText(amountText(*amount));
}

// The quantity and price are checked again: a line is stored only within the
// stock, and only once.
void ReturnQuantityDialog::save() {
    const QString problem = quantityProblem(quantity_->text(), stock_->text());
    if (!problem.isEmpty())
        return refuse(this, problem, quantity_);
    const auto price = numberOf(price_->text());
    if (!price || *price < 0)
        return refuse(this, TypeError, price_);
    // The amount is worked out anew from the two texts instead of being read from the field, and
    // falls back to a default Money if there is no product.
    const Money amount = productOf({quantity_->text(), price_->text()}).value_or(Money());
    const goods::ReturnLine line{.type = s(type_->currentText()),
                                 .name = s(name_->currentText()),
                                 .brand = s(brand_->currentText()),
                                 .series = s(series_->currentText()),
                                 .quantity = s(quantity_->text()),
                                 .price = s(price_->text()),
                                 .amount = s(amountText(amount))};
    const QString number = owner_.returnNumber();
    // Holds a value only while the return's header still has to be stored; it then goes to
    // addReturnLine() in the same call as the line.
    const auto header = owner_.unstoredHeader();
    bool stored = false;
    // There are two ways to fail: an exception makes guarded() return false, and a normal return
    // with stored still false leads to the duplicate number message below. In both cases OK stays
    // enabled for another try.
    if (!guarded(this, [&] { stored = goods::addReturnLine(s(number), line, header); }))
        return;
    if (!stored)
        return infoBox(this, goods::purchaseReturns().numberCaption + QStringLiteral("重复"));
    // The owner is told only after success. After a failure it still counts the header as
    // unstored, so the next OK sends it again.
    if (header)
        owner_.headerStored();
    entriesStored();
    owner_.showReturnLines(number);
    // The dialog is not closed here, so without this a second press would add the same line again.
    ok_->setEnabled(false);
}

} // namespace tavik::ui
