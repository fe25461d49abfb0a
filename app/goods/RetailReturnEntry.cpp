// "新增" of a retail return: the customer's retail order is found by the
// customer's name; the return is stored under that order's number, together
// with the marks of the lines ticked as returned.

#include "goods/GoodsWindows.h"

#include "main/MainWindow.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

// Builds the form for a new retail return and carries it from lookup to storage. A change of the
// customer's name or a click on "查找" runs lookUp, which fills the header from a retail order and
// passes its number to showRetailLines for the lines that can be ticked. save gathers the boxes
// and the IDs of the ticked rows and hands both to one storing call. The number box takes no
// typing, so a return can be saved only after a lookup has found an order.
RetailReturnEntry::RetailReturnEntry(QWidget* parent) : Dialog(parent, QStringLiteral("新增"), NoCloseBox) {
    setObjectName(QStringLiteral("frmLSTHAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 3);
    // The number is the order's, as the lookup found it.
    number_ = grid.add(QStringLiteral("零售单编号"), makeEdit(this, QStringLiteral("Text2"), {}, 30));
    number_->setReadOnly(true);
    invoice_ = grid.add(QStringLiteral("发票编号"), makeEdit(this, QStringLiteral("Text1"), {}, 30));
    customer_ = new TextCombo(this, QStringLiteral("Combo2"));
    auto* find = makeButton(this, QStringLiteral("Command4"), QStringLiteral("查找"), [this] { lookUp(); });
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(customer_, 1);
    customerRow->addWidget(find);
    auto* customerBox = new QWidget(this);
    customerBox->setLayout(customerRow);
    customerRow->setContentsMargins(0, 0, 0, 0);
    grid.add(QStringLiteral("客户名称"), customerBox);
    phone_ = grid.add(QStringLiteral("电话"), makeEdit(this, QStringLiteral("Text3"), {}, 30));
    address_ = grid.add(QStringLiteral("地址"), makeEdit(this, QStringLiteral("Text4"), {}, 30));
    payment_ = grid.add(QStringLiteral("付款方式"), makeCombo(this, QStringLiteral("Combo4")));
    warehouse_ = grid.add(QStringLiteral("发货仓库"), makeCombo(this, QStringLiteral("Combo3")));
    date_ = grid.add(QStringLiteral("制订时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1")));
    reason_ = grid.add(QStringLiteral("退货原因"), makeEdit(this, QStringLiteral("Text8"), {}, 100));
    // Two pickers carry the same caption. date_ takes the order's DateOn in lookUp, while lookUp
    // leaves returnDate_ alone; save stores them as separate fields.
    returnDate_ = grid.add(QStringLiteral("制订时间"), makeDatePicker(this, QStringLiteral("DTPicker2")));
    layout->addLayout(grid.layout());
    goods::buildLines(lines_, this, QStringLiteral("零售内容信息"), goods::retailLineColumns());
    lines_.list->setCheckable(true);
    layout->addWidget(lines_.frame);
    layout->addLayout(okLeaveRow(this, [this] { save(); }));

    // Connected after the boxes and the line list have been built, because lookUp writes to nearly
    // all of them.
    customer_->setChangeHandler([this](const QString&) { lookUp(); });
    customer_->setFocus();
}

// The customer's newest retail order fills the header; its lines not yet
// returned are offered.
void RetailReturnEntry::lookUp() {
    // The boxes are emptied before the query, so a name without an order, or a failed read, leaves
    // no data of the previous customer behind. The number is then empty too, which empties the
    // line list below and makes save refuse.
    for (QLineEdit* box : {number_, invoice_, reason_, phone_, address_})
        box->clear();
    for (QComboBox* box : {handler_, warehouse_, payment_})
        box->setEditText({});
    guarded(this, [this] {
        // The last record is the one used, so this relies on the order in which ShowLSDByMC
        // returns them: of three orders, the third fills the form. Both tests must come before
        // back(), which is undefined on an empty vector.
        if (auto orders = newFacade()->ShowLSDByMC(s(customer_->text())); orders && !orders->empty()) {
            const auto& o = orders->back();
            handler_->setEditText(q(o.Employee));
            number_->setText(q(o.BH));
            invoice_->setText(q(o.FPBH));
            reason_->setText(q(o.Descri));
            customer_->setText(q(o.MC), true);
            warehouse_->setEditText(q(o.CK));
            setPicker(date_, q(o.DateOn));
            phone_->setText(q(o.Phone));
            address_->setText(q(o.Address));
            payment_->setEditText(q(o.SKFS));
        }
    });
    showRetailLines(number_->text());
}

void RetailReturnEntry::showRetailLines(const QString& number) {
    // Without an order number the list is emptied directly and the database is not asked.
    if (number.isEmpty()) {
        lines_.show({}, goods::RetailAmountColumn);
        return;
    }
    guarded(this, [&] {
        lines_.show(goods::rowsOf(newFacade()->ShowTHNR1(s(number)), goods::retailLineTexts),
                    goods::RetailAmountColumn);
    });
}

void RetailReturnEntry::save() {
    if (!allFilled(this, {{number_, QStringLiteral("零售单编号不能为空")},
                          {customer_, QStringLiteral("客户名称不能为空")},
                          {handler_, QStringLiteral("经办人不能为空")}}))
        return;
    const goods::RetailReturn header{.number = s(number_->text()),
                                     .customer = s(customer_->text()),
                                     .warehouse = s(warehouse_->currentText()),
                                     .date = s(pickerText(date_)),
                                     .handler = s(handler_->currentText()),
                                     .reason = s(reason_->text()),
                                     .payment = s(payment_->currentText()),
                                     .invoice = s(invoice_->text()),
                                     .phone = s(phone_->text()),
                                     .address = s(address_->text()),
                                     .returnDate = s(pickerText(returnDate_))};
    // Only checked rows count, and a row whose key gives no ID is skipped. With rows 0 and 2
    // checked, ticked holds the IDs of those two lines in the order checkedRows gives them.
    std::vector<Id> ticked;
    for (int row : lines_.list->checkedRows())
        if (auto id = idOf(lines_.list->row(row).key))
            ticked.push_back(*id);
    // There are two ways to fail. If the call itself fails, guarded returns false and the dialog
    // stays as it is; if it runs but stores nothing, a ticked line was already returned, so the
    // lines are read again to offer what is left. The header boxes keep their entries in both
    // cases.
    bool stored = false;
    if (!guarded(this, [&] { stored = goods::storeRetailReturn(header, ticked); }))
        return;
    if (!stored) {
        infoBox(this, QStringLiteral("所选商品中有已经退货的商品，退货单没有保存"));
        showRetailLines(number_->text());
        return;
    }
    MainWindow::refreshIfOpen(Refresh::ShowLSTHD);
    accept();
}

} // namespace tavik::ui
