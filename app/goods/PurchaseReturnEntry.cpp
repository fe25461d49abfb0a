// "新增" of a purchase return: the lines are picked from the current stock of
// the return warehouse. The header is stored with the first line or by
// "确定", so that no line is ever stored without its header; from then on the
// number and the warehouse stay as stored.

#include "goods/GoodsWindows.h"
#include "main/MainWindow.h"

#include <QComboBox>
#include <QLineEdit>

namespace tavik::ui {

PurchaseReturnEntry::PurchaseReturnEntry(QWidget* parent)
    : DocumentEntry(parent, QStringLiteral("新增"), goods::purchaseReturns(), numbers::PurchaseReturn,
                    {Button::Add, Button::Export, Button::Delete}) {
    setObjectName(QStringLiteral("frmTHAdd"));
    setLeastSizeTwips(9405, 6585);
}

QString PurchaseReturnEntry::returnNumber() const {
    return header_.number->text();
}

QString PurchaseReturnEntry::returnWarehouse() const {
    return header_.warehouse->currentText();
}

void PurchaseReturnEntry::markHeaderStored() {
    DocumentEntry::markHeaderStored();
    header_.warehouse->setEnabled(false);
    MainWindow::refreshIfOpen(spec_.refresher);
}

void PurchaseReturnEntry::lineToolbar(Button button) {
    returnLineToolbar(*this, *this, button);
}

} // namespace tavik::ui
