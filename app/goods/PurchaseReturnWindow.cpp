// "修改" and "审核" of a stored purchase return. Neither stores a header (no
// member rewrites one), so the header shows as stored: the lines added in the
// modify window go under the stored number and come from the stored
// warehouse. The audit moves the status of the return as stored.

#include "goods/GoodsWindows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

PurchaseReturnWindow::PurchaseReturnWindow(QWidget* parent, Id purchaseReturn, Mode mode)
    : DocumentWindow(parent, mode == Modify ? QStringLiteral("修改") : QStringLiteral("审核"),
                     goods::purchaseReturns()) {
    setObjectName(mode == Modify ? QStringLiteral("frmTHUpdate") : QStringLiteral("frmTHSH"));
    Buttons toolbar;
    if (mode == Modify)
        toolbar = {Button::Add, Button::Export, Button::Delete};
    build(true, false, toolbar);
    header_.setReadOnly();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (mode == Modify) {
        auto* close =
            makeButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), [this] { leave(); });
        makeDefault(close);
        buttons->addWidget(close);
        buttons->addWidget(leaveButton(this));
    } else {
        addStatusButtons(buttons, purchaseReturn, QStringLiteral("Command3"), QStringLiteral("Command1"));
        auto* leave = leaveButton(this);
        makeDefault(leave);
        buttons->addWidget(leave);
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    load(purchaseReturn);
}

QString PurchaseReturnWindow::returnNumber() const {
    return header_.number->text();
}

QString PurchaseReturnWindow::returnWarehouse() const {
    return header_.warehouse->currentText();
}

void PurchaseReturnWindow::lineToolbar(Button button) {
    returnLineToolbar(*this, *this, button);
}

} // namespace tavik::ui
