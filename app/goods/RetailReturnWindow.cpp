// "审核" and "查看" of a retail return, with the lines of its order that are
// marked returned. The audit moves the status of the return as stored. "查找"
// audits the retail order the return was made from, when the operator
// confirms it: nothing else changes a retail order's status here.

#include "goods/GoodsWindows.h"

#include "main/MainWindow.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

// Shows one stored retail return with its lines, either for viewing or, with audit set, with
// buttons that move its status. The constructor builds the boxes, loads the return by its ID into
// them and into orderNumber_, and then has showRetailLines read the lines under that number.
// auditOrder later works on the same orderNumber_, so it depends on the load having found the
// return. Most boxes are locals because nothing after construction reads them.
RetailReturnWindow::RetailReturnWindow(QWidget* parent, Id retailReturn, bool audit)
    : Dialog(parent, audit ? QStringLiteral("审核") : QStringLiteral("查看"), NoCloseBox),
      return_(retailReturn) {
    setObjectName(audit ? QStringLiteral("frmLSTHSH") : QStringLiteral("frmLSTHShow"));
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 3);
    auto* number = grid.add(QStringLiteral("零售单编号"), makeEdit(this, QStringLiteral("Text2"), {}, 30));
    auto* invoice = grid.add(QStringLiteral("发票编号"), makeEdit(this, QStringLiteral("Text1"), {}, 30));
    auto* customer = makeCombo(this, QStringLiteral("Combo2"));
    auto* findOrder =
        makeButton(this, QStringLiteral("Command4"), QStringLiteral("查找"), [this] { auditOrder(); });
    auto* customerRow = new QHBoxLayout;
    customerRow->setContentsMargins(0, 0, 0, 0);
    customerRow->addWidget(customer, 1);
    customerRow->addWidget(findOrder);
    auto* customerBox = new QWidget(this);
    customerBox->setLayout(customerRow);
    grid.add(QStringLiteral("客户名称"), customerBox);
    auto* phone = grid.add(QStringLiteral("电话"), makeEdit(this, QStringLiteral("Text3"), {}, 30));
    auto* address = grid.add(QStringLiteral("地址"), makeEdit(this, QStringLiteral("Text4"), {}, 30));
    status_ = grid.add(QStringLiteral("状态"), makeEdit(this, QStringLiteral("Text5"), {}, 30));
    auto* payment = grid.add(QStringLiteral("付款方式"), makeCombo(this, QStringLiteral("Combo4")));
    auto* warehouse = grid.add(QStringLiteral("发货仓库"), makeCombo(this, QStringLiteral("Combo3")));
    auto* date = grid.add(QStringLiteral("制订时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    auto* handler = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1")));
    auto* reason = grid.add(QStringLiteral("退货原因"), makeEdit(this, QStringLiteral("Text8"), {}, 100));
    auto* returnDate =
        grid.add(QStringLiteral("制订时间"), makeDatePicker(this, QStringLiteral("DTPicker2")));
    layout->addLayout(grid.layout());
    goods::buildLines(lines_, this, QStringLiteral("零售内容信息"), goods::retailLineColumns());
    layout->addWidget(lines_.frame);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (audit) {
        // The decision rests on the stored return: its boxes take no typing.
        for (QLineEdit* box : {number, invoice, phone, address, status_, reason})
            box->setReadOnly(true);
        // The element type is spelled out because the list mixes combo boxes and date pickers,
        // from which no common type could be deduced. These boxes are disabled instead of made
        // read-only, since QComboBox has no read-only mode.
        for (QWidget* box :
             std::initializer_list<QWidget*>{customer, payment, warehouse, date, handler, returnDate})
            box->setEnabled(false);
        const auto [auditButton, undo] = goods::addStatusButtons(
            this, buttons, goods::DocumentKind::RetailReturn, retailReturn, status_, Refresh::ShowLSTHD,
            QStringLiteral("Command1"), QStringLiteral("Command3"));
        makeDefault(undo);
        buttons->addWidget(leaveButton(this));
    } else {
        // Entering a box offers its names; what is picked or typed is only shown.
        onEnter(handler, [this, handler] { guarded(this, [handler] { fillStaff(handler); }); });
        // These handlers copy the widget pointer instead of capturing the local by reference: they
        // run long after the constructor has returned, when its locals are gone but the widgets
        // still live as children of the dialog. Each read has its own guarded call, so a failure
        // while filling one box leaves the others usable.
        onEnter(customer, [this, customer] { guarded(this, [customer] { fillSuppliers(customer); }); });
        onEnter(warehouse, [this, warehouse] {
            guarded(this, [warehouse] { setComboItems(warehouse, warehouseNames()); });
        });
        auto* leave = leaveButton(this);
        makeDefault(leave);
        buttons->addWidget(leave);
    }
    layout->addLayout(buttons);

    // Loading comes after the boxes are built because it writes to every one of them. If no record
    // comes back, the loop does not run, the boxes keep their initial state and orderNumber_ stays
    // empty.
    guarded(this, [&] {
        if (auto returns = newFacade()->ShowLSTHDByID(return_))
            for (const auto& r : *returns) {
                handler->setEditText(q(r.Employee));
                // The number is kept apart from its box because the box can be typed in when
                // viewing. auditOrder reads this copy, so typing another number there does not
                // change which order is audited.
                orderNumber_ = q(r.BH);
                number->setText(orderNumber_);
                status_->setText(q(r.Status));
                reason->setText(q(r.Descri));
                invoice->setText(q(r.FPBH));
                customer->setEditText(q(r.MC));
                warehouse->setEditText(q(r.CK));
                setPicker(date, q(r.DateOn));
                payment->setEditText(q(r.SKFS));
                phone->setText(q(r.Phone));
                address->setText(q(r.Address));
                setPicker(returnDate, q(r.THSJ));
            }
    });
    // Must follow the load, which sets orderNumber_. It runs in a guarded call of its own, so the
    // header stays on display when reading the lines fails.
    showRetailLines(orderNumber_);
}

void RetailReturnWindow::showRetailLines(const QString& number) {
    guarded(this, [&] {
        lines_.show(goods::rowsOf(newFacade()->ShowTHNR2(s(number)), goods::retailLineTexts),
                    goods::RetailAmountColumn);
    });
}

// The retail order of this return is audited only when the operator says so.
void RetailReturnWindow::auditOrder() {
    // The empty test comes first, so without a loaded return the operator is not even asked.
    if (orderNumber_.isEmpty() || !askYesNo(this, QStringLiteral("是否审核零售单“%1”？").arg(orderNumber_)))
        return;
    // The outcome means something only once guarded has returned true; until then it holds just
    // its zero value. The steps after it run in order: a failed call stops here, an order whose
    // status did not move stops at statusMoved, and only a real move reaches the refresh and the
    // message.
    goods::StatusOutcome outcome{};
    if (!guarded(this, [&] { outcome = goods::auditRetailOrder(s(orderNumber_)); }))
        return;
    if (!goods::statusMoved(this, outcome, true))
        return;
    // The list refreshed is that of the retail orders, since it is the order's status that changed
    // and not the return's.
    MainWindow::refreshIfOpen(Refresh::ShowLSDD);
    infoBox(this, QStringLiteral("零售单已审核"));
}

} // namespace tavik::ui
