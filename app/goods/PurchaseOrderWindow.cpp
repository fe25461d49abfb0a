// "查看", "修改" and "审核" of a stored purchase order. The modify window
// rewrites the header and keeps the status; the audit window moves the status
// of the order as stored, never of what its boxes show.

#include "goods/GoodsWindows.h"

#include "ui/Library.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
const char* const Captions[] = {"查看", "修改", "审核"};
const char* const Names[] = {"frmCGShow", "frmCGUpdate", "frmCGSH"};
} // namespace

PurchaseOrderWindow::PurchaseOrderWindow(QWidget* parent, Id order, Mode mode)
    : DocumentWindow(parent, QString::fromUtf8(Captions[mode]), goods::purchaseOrders()), order_(order),
      mode_(mode) {
    setObjectName(QString::fromUtf8(Names[mode]));
    Buttons toolbar;
    if (mode != Audit)
        toolbar = {Button::Add, Button::View, Button::Modify, Button::Export, Button::Delete};
    build(true, false, toolbar, QStringLiteral("Label7"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (mode == Modify) {
        holdEntries();
        header_.number->setEnabled(false);
        header_.status->setEnabled(false);
        buttons->addLayout(okLeaveRow(this, [this] { save(); }));
    } else {
        if (mode == View) {
            // No order report exists to print.
            auto* print = makeButton(this, QStringLiteral("Command1"), QStringLiteral("打印"), [] {});
            print->setEnabled(false);
            buttons->addWidget(print);
        } else {
            header_.setReadOnly();
            addStatusButtons(buttons, order, QStringLiteral("Command4"), QStringLiteral("Command1"));
        }
        auto* leave = leaveButton(this);
        makeDefault(leave);
        buttons->addWidget(leave);
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    load(order);
}

QString PurchaseOrderWindow::orderNumber() const {
    return header_.number->text();
}

void PurchaseOrderWindow::save() {
    if (!headerAccepted())
        return;
    const goods::DocumentHeader h = header_.values();
    Rows changed = 0;
    if (!guarded(this, [&] {
            changed =
                newFacade()->ModifyCG(order_, h.number, h.supplier, h.warehouse, h.date, h.handler, h.remark);
        }))
        return;
    goods::closeAfterSave(this, changed, QStringLiteral("该单据已不存在，没有修改"), spec_.refresher);
}

// The view window's toolbar does nothing; the modify window's changes the lines.
void PurchaseOrderWindow::lineToolbar(Button button) {
    if (mode_ == Modify)
        orderLineToolbar(*this, *this, true, button);
}

} // namespace tavik::ui
