// The locker price items (the rental categories): the list and its add and
// modify dialogs.

#include "frontdesk/FrontDeskWindows.h"
#include "main/Registry.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

// Shows the rental categories and opens one dialog class for both adding and modifying them. Each
// row carries the item's ID as its key, and modifySelected() and remove() work from that key
// rather than from the row's text. A dialog that has saved calls showPrices() on this window, so
// the list follows the database without the window asking. Database work here and in the dialog
// runs inside guarded(), and save() uses its result to decide whether to go on.
LockerPriceWindow::LockerPriceWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("储物柜价格设置"), NoCloseBox) {
    setObjectName(QStringLiteral("frmCwgJG"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame13"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(makeToolbar(
        frame, QStringLiteral("Toolbar13"),
        {Button::Add, Button::View, Button::Modify, Button::Export, Button::Delete}, [this](Button button) {
            switch (button) {
            case Button::Add: {
                LockerPriceDialog add(this, std::nullopt);
                add.exec();
                break;
            }
            case Button::Modify:
                modifySelected();
                break;
            case Button::Delete:
                remove();
                break;
            default: // 查看 and 导出 do nothing
                break;
            }
        }));
    list_ = new ReportList(frame, QStringLiteral("lstCw"));
    list_->setColumns({{QStringLiteral("名称")},
                       {QStringLiteral("价格")},
                       {QStringLiteral("月数")},
                       {QStringLiteral("押金")},
                       {QStringLiteral("备注")}});
    // Takes the same path as the toolbar's modify button, so a double click without a selected row
    // does nothing.
    list_->setDoubleClickHandler([this] { modifySelected(); });
    frameLayout->addWidget(list_);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(leaveButton(this));
    layout->addLayout(buttons);
    guarded(this, [this] { showPrices(); });
}

void LockerPriceWindow::showPrices() {
    // Read before beginFill(): if the query throws, no fill is left half open. A result without
    // records still passes through beginFill() and endFill() as a pair.
    const auto items = newFacade()->ShowCWJG();
    list_->beginFill();
    if (items)
        for (const auto& item : *items)
            list_->addRow(toKey(q(item.ID)),
                          {q(item.MC), q(item.Price), q(item.YS), q(item.YJ), q(item.Descri)});
    list_->endFill();
}

void LockerPriceWindow::modifySelected() {
    if (auto id = list_->selectedId()) {
        // Nothing is refreshed after exec(), because the dialog refreshes its owner itself once a
        // save went through.
        LockerPriceDialog modify(this, *id);
        modify.exec();
    }
}

void LockerPriceWindow::remove() {
    // Taken before the question is asked, so the item deleted is the one selected when the button
    // was pressed. Without a selection the list is only read again.
    const auto id = list_->selectedId();
    if (!id) {
        guarded(this, [this] { showPrices(); });
        return;
    }
    if (!confirmDelete(this))
        return;
    // Delete and refresh share one guard: if the delete throws, the refresh is skipped.
    guarded(this, [&] {
        newFacade()->DeleteCWJG(*id);
        showPrices();
    });
}

// The ID decides the mode for the dialog's whole life. Without one it adds an item, with one it
// loads that item and writes back to it; save() tests the same id_ again.
LockerPriceDialog::LockerPriceDialog(LockerPriceWindow* owner, std::optional<Id> id)
    : Dialog(owner, id ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), owner_(owner),
      id_(id) {
    setObjectName(id ? QStringLiteral("frmCWGMo") : QStringLiteral("frmCWJGAdd"));
    holdEntries();
    FormGrid grid(this, 1);
    name_ = grid.add(QStringLiteral("名称"), makeEdit(this, QStringLiteral("Text1")));
    price_ = grid.add(QStringLiteral("价格"), makeAmount(this, QStringLiteral("Text2")));
    months_ = grid.add(QStringLiteral("月数"), makeAmount(this, QStringLiteral("Text3")));
    deposit_ = grid.add(QStringLiteral("押金"), makeAmount(this, QStringLiteral("Text4")));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text5")));
    // The OK button is handed out through ok_ so that save() can switch it off after storing.
    grid.addWide(okLeaveRow(
        this, [this] { save(); }, &ok_));
    setLayout(grid.layout());
    if (!id_) {
        // A new item's amounts are numbers while typing: anything else becomes "1".
        for (QLineEdit* box : {price_, months_, deposit_})
            keepNumeric(box, QStringLiteral("1"));
        // Nothing is loaded for a new item. The boxes of a stored item do not get the
        // keepNumeric() hook, so there save() is the first to check the amounts.
        return;
    }
    guarded(this, [this] {
        if (auto found = newFacade()->ShowCWJGByID(*id_))
            for (const auto& item : *found) {
                name_->setText(q(item.MC));
                price_->setText(q(item.Price));
                months_->setText(q(item.YS));
                deposit_->setText(q(item.YJ));
                remark_->setText(q(item.Descri));
            }
    });
}

void LockerPriceDialog::save() {
    if (!allFilled(this, {{name_, QStringLiteral("名称不能为空.")}}))
        return;
    // Price and deposit are amounts of money, the months a count; none below 0.
    for (QLineEdit* box : {price_, months_, deposit_}) {
        // A value of -1 is refused in all three boxes, while 0 passes. Text that numberOf() can
        // read but amountOf() cannot is refused for price and deposit only.
        const auto number = numberOf(box->text());
        const bool money = box != months_;
        if (!number || *number < 0 || (money && !amountOf(box->text())))
            return refuse(this, QStringLiteral("类型错误."), box);
    }
    // The two calls take their figures in different orders: modify wants price, months, deposit,
    // while add wants months, deposit, price. Every argument goes through s(), so the compiler
    // would not notice a swap.
    const bool saved = guarded(this, [this] {
        auto dbc = newFacade();
        if (id_)
            dbc->ModifyCWJG(*id_, s(name_->text()), s(price_->text()), s(months_->text()),
                            s(deposit_->text()), s(remark_->text()));
        else
            dbc->AddCWJG(s(name_->text()), s(months_->text()), s(deposit_->text()), s(price_->text()),
                         s(remark_->text()));
    });
    if (!saved)
        return;
    // The item is stored from here on, and another press in add mode would store it a second time.
    ok_->setEnabled(false);
    // Guarded apart from the save, so trouble in reading the list is not taken for a failed save.
    guarded(this, [this] { owner_->showPrices(); });
    leave();
}

namespace {
void registerLockerPrices() {
    registerDialog<LockerPriceWindow>(QStringLiteral("frmCwgJG"));
}
} // namespace
TAVIK_REGISTER(registerLockerPrices);

} // namespace tavik::ui
