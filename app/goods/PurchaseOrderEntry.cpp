// "新增采购订单": the lines are stored one by one by the line dialog; the
// header with the first of them or by "确定".

#include "goods/GoodsWindows.h"

#include "main/MainWindow.h"
#include "ui/Messages.h"

#include <QLineEdit>

namespace tavik::ui {

PurchaseOrderEntry::PurchaseOrderEntry(QWidget* parent)
    : DocumentEntry(parent, QStringLiteral("新增采购订单"), goods::purchaseOrders(), numbers::PurchaseOrder,
                    {Button::Add, Button::View, Button::Modify, Button::Export, Button::Delete}) {
    setObjectName(QStringLiteral("frmCGAdd"));
    setLeastSizeTwips(9450, 6585);
    // A double-click changes the line without the header checks of the toolbar.
    lines_.list->setDoubleClickHandler([this] { openLine(lines_.list->selectedId()); });
}

QString PurchaseOrderEntry::orderNumber() const {
    return header_.number->text();
}

void PurchaseOrderEntry::showOrderLines(const QString& number) {
    showLines(number);
}

void PurchaseOrderEntry::lineStored() {
    MainWindow::refreshIfOpen(spec_.refresher);
}

void PurchaseOrderEntry::openLine(std::optional<Id> line) {
    OrderLineDialog dialog(*this, line, false, this);
    dialog.exec();
}

void PurchaseOrderEntry::lineToolbar(Button button) {
    orderLineToolbar(*this, *this, false, button);
}

} // namespace tavik::ui
