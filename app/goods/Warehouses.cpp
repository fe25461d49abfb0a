// The main window's warehouse list and the warehouse dialogs.

#include "goods/GoodsWindows.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// One row per warehouse, in the column order outlet, name, remark; fillColumns() also writes the
// count.
void refreshWarehouses(MainWindow&, ListFrame& frame) {
    frame.fillColumns(newFacade()->CKSearch(), {&CK::RShopName, &CK::MC, &CK::Descri});
}

void warehouseToolbar(MainWindow& main, ListFrame& frame, Button button) {
    // Taken before the switch, and empty when no row is selected; View and Modify then do nothing.
    const auto selected = frame.list()->selectedId();
    switch (button) {
    case Button::Add: {
        WarehouseDialog dialog(&main);
        dialog.exec();
        break;
    }
    // Viewing opens the same dialog as changing, so a warehouse can be edited and saved from
    // either button.
    case Button::View:
    case Button::Modify:
        if (selected) {
            WarehouseDialog dialog(&main, selected);
            dialog.exec();
        }
        break;
    case Button::Export: {
        ExportSpec spec;
        spec.title = QStringLiteral("仓库信息表");
        // The titles come from the list itself, so the sheet's headings follow the columns on the
        // screen.
        spec.columnTitles = frame.list()->columnTitles();
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    // DeleteCK() reports a number of rows, which the lambda turns into success or failure: 1
    // becomes true, 0 false.
    case Button::Delete:
        goods::deleteSelected(main, frame, Refresh::ShowCK, QStringLiteral("内容为空"),
                              [](Id id) { return newFacade()->DeleteCK(id) > 0; });
        break;
    default:
        break;
    }
}

// The toolbar name and the Refresh value are the keys by which the frame's clicks and refreshes
// find these two functions.
void registerWarehouses() {
    registerRefresher(Refresh::ShowCK, refreshWarehouses);
    registerToolbarHandler(QStringLiteral("Toolbar26"), warehouseToolbar);
}
} // namespace

TAVIK_REGISTER(registerWarehouses);

// An ID makes it a change: the record is loaded and save() calls ModifyCK(). Without one the
// fields start empty and save() calls AddCK().
WarehouseDialog::WarehouseDialog(QWidget* parent, std::optional<Id> warehouse)
    : Dialog(parent, warehouse ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox),
      warehouse_(warehouse) {
    setObjectName(warehouse ? QStringLiteral("frmCKUpdate") : QStringLiteral("frmCKAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 1);
    outlet_ = grid.add(QStringLiteral("网点名称"), makeCombo(this, QStringLiteral("Combo1")));
    name_ = grid.add(QStringLiteral("仓库名称"), makeEdit(this, QStringLiteral("Text2"), {}, 50));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text6"), {}, 100));
    layout->addLayout(grid.layout());
    layout->addLayout(okLeaveRow(this, [this] { save(); }));

    // Captures only the window, so the copy given to onEnter() can still run after the constructor
    // has ended.
    auto offerOutlets = [this] { guarded(this, [this] { setComboItems(outlet_, outletNames()); }); };
    if (warehouse_) {
        // Only a dialog that changes a warehouse reads the outlets again each time the box is
        // entered; one that adds gets them from the single call below.
        onEnter(outlet_, offerOutlets);
        guarded(this, [this] {
            if (auto found = newFacade()->CKSearchByID(*warehouse_))
                for (const auto& w : *found) {
                    // The stored outlet is put in as text, since the box has not been offered its
                    // items yet at this point.
                    outlet_->setEditText(q(w.RShopName));
                    name_->setText(q(w.MC));
                    remark_->setText(q(w.Descri));
                }
        });
    }
    // The outlet box has the focus when the dialog opens, with every outlet offered.
    offerOutlets();
    outlet_->setFocus();
}

// Outlet and name are required, the remark is not. A failed write leaves the dialog open with its
// entries, because closeAfterSave() runs only if guarded() returned true.
void WarehouseDialog::save() {
    if (!allFilled(this, {{outlet_, QStringLiteral("网点名称不能为空")},
                          {name_, QStringLiteral("仓库名称不能为空")}}))
        return;
    Rows changed = 0;
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        const std::string outlet = s(outlet_->currentText()), name = s(name_->text()),
                          remark = s(remark_->text());
        changed =
            warehouse_ ? dbc->ModifyCK(*warehouse_, outlet, name, remark) : dbc->AddCK(outlet, name, remark);
    });
    if (done)
        goods::closeAfterSave(this, changed, QStringLiteral("该仓库已不存在，没有修改"), Refresh::ShowCK);
}

} // namespace tavik::ui
