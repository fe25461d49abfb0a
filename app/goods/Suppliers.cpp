// The main window's supplier list and the supplier dialogs.

#include "goods/GoodsWindows.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// The reader passes each record straight to the frame's row sink. The members are listed in the
// order of the list's columns, which is also the order of the export titles below.
void refreshSuppliers(MainWindow&, ListFrame& frame) {
    frame.fillRows([](const eTavecDBCall::RowSink& row) {
        return newFacade()->ShowDealerRows({&Dealer::DealerName, &Dealer::Address, &Dealer::Phone,
                                            &Dealer::Email, &Dealer::Contract, &Dealer::Descri},
                                           row);
    });
}

void supplierToolbar(MainWindow& main, ListFrame& frame, Button button) {
    // Built once, at the first click, and shared by later ones; its functions therefore take the
    // parent and the ID as arguments and capture nothing.
    static const goods::RecordListSpec spec{
        .refresher = Refresh::DealerShow,
        .exportTitle = QStringLiteral("供应商表"),
        .emptyDelete = QStringLiteral("无信息记录"),
        .exportTitles = {QStringLiteral("名称"), QStringLiteral("地址"), QStringLiteral("电话"),
                         QStringLiteral("电子邮件"), QStringLiteral("联系人"), QStringLiteral("备注")},
        .open =
            [](QWidget* parent, std::optional<Id> supplier) {
                // Without an ID the dialog adds a supplier, with one it changes that supplier.
                SupplierDialog dialog(parent, supplier);
                dialog.exec();
            },
        .remove = [](Id supplier) { return newFacade()->RemoveDealer(supplier); },
    };
    goods::recordListToolbar(main, frame, button, spec);
}

// ListFrame looks its handler up by the toolbar's object name at each click, and
// MainWindow::refresh() finds the reader by the Refresh value, so both must match the frame's
// spec.
void registerSuppliers() {
    registerRefresher(Refresh::DealerShow, refreshSuppliers);
    registerToolbarHandler(QStringLiteral("Toolbar9(3)"), supplierToolbar);
}
} // namespace

TAVIK_REGISTER(registerSuppliers);

// Whether an ID is given decides everything that differs between adding and changing: the title,
// the object name, the loading of the record and the call made by save().
SupplierDialog::SupplierDialog(QWidget* parent, std::optional<Id> supplier)
    : Dialog(parent, supplier ? QStringLiteral("修改") : QStringLiteral("添加"), NoCloseBox),
      supplier_(supplier) {
    setObjectName(supplier ? QStringLiteral("frmDealerModify") : QStringLiteral("frmDealerAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 1);
    name_ = grid.add(QStringLiteral("名称"), makeEdit(this, QStringLiteral("Text1"), {}, 30));
    address_ = grid.add(QStringLiteral("地址"), makeEdit(this, QStringLiteral("Text2"), {}, 50));
    phone_ = grid.add(QStringLiteral("电话"), makeEdit(this, QStringLiteral("Text3"), {}, 15));
    email_ = grid.add(QStringLiteral("邮件"), makeEdit(this, QStringLiteral("Text4"), {}, 20));
    contact_ = grid.add(QStringLiteral("联系人"), makeEdit(this, QStringLiteral("Text5"), {}, 15));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text6"), {}, 100));
    layout->addLayout(grid.layout());
    layout->addLayout(okLeaveRow(this, [this] { save(); }));

    // An add starts with empty fields and reads nothing. For a change, an ID that finds no record
    // also leaves them empty, and a failed read is dealt with by guarded().
    if (supplier_)
        guarded(this, [this] {
            if (auto found = newFacade()->DealerSerach1(*supplier_))
                for (const auto& d : *found) {
                    name_->setText(q(d.DealerName));
                    address_->setText(q(d.Address));
                    phone_->setText(q(d.Phone));
                    email_->setText(q(d.Email));
                    contact_->setText(q(d.Contract));
                    remark_->setText(q(d.Descri));
                }
        });
}

// The checks run in the order of the form and stop at the first problem, so an empty phone is
// reported as empty and not as "no number". E-mail and remark may stay empty, as no check covers
// them.
void SupplierDialog::save() {
    if (!allFilled(this, {{name_, QStringLiteral("零部件商名称不能为空")},
                          {address_, QStringLiteral("零部件商地址不能为空")},
                          {phone_, QStringLiteral("电话不能为空")}}))
        return;
    if (!isNumeric(phone_->text()))
        return refuse(this, QStringLiteral("电话应为数字"), phone_);
    if (!allFilled(this, {{contact_, QStringLiteral("联系人不能为空")}}))
        return;
    // Declared outside the guarded call because the closing step below needs the count after the
    // lambda has ended.
    Rows changed = 0;
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        const std::string name = s(name_->text()), address = s(address_->text()), phone = s(phone_->text()),
                          email = s(email_->text()), contact = s(contact_->text()),
                          remark = s(remark_->text());
        // An add and a change pass the same six texts in the same order; only the leading ID
        // differs.
        changed = supplier_ ? dbc->ModifyDealer(*supplier_, name, address, phone, email, contact, remark)
                            : dbc->AddDealer(name, address, phone, email, contact, remark);
    });
    // If the call threw, the dialog stays open with its entries. Otherwise the row count goes
    // along with the message for a supplier that no longer exists, and the supplier list is named
    // as the one to refresh.
    if (done)
        goods::closeAfterSave(this, changed, QStringLiteral("该供应商已不存在，没有修改"),
                              Refresh::DealerShow);
}

} // namespace tavik::ui
