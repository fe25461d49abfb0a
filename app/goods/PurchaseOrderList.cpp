// The main window's purchase-order list: its refresh and its toolbar.

#include "goods/GoodsWindows.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"

namespace tavik::ui {

namespace {
// Shows the stored purchase orders in a main-window list and turns the toolbar's position numbers
// into actions on it. registerPurchaseOrders makes both reachable by name, along with the entry
// dialog that position 1 opens through its registered name "frmCGAdd". Refresh is both the key the
// refresher is registered under and the key handed to the deletion, so the two must stay the same.
const QString Refresh = QStringLiteral("ShowCGDD");

void refreshOrders(MainWindow&, ListFrame& frame) {
    frame.fill(newFacade()->ShowCG(), goods::documentTexts<CGDDRecord>);
}

void orderToolbar(MainWindow& main, ListFrame& frame, int position) {
    // The selection is read once, before the switch, so positions 3, 4, 6 and 7 work on the row
    // selected at the click and do nothing without one. Positions 1, 2 and 5 need no selection.
    const auto selected = frame.list()->selectedId();
    auto open = [&](PurchaseOrderWindow::Mode mode) {
        if (!selected)
            return;
        PurchaseOrderWindow window(&main, *selected, mode);
        window.exec();
    };
    switch (position) {
    case 1:
        main.openModal(QStringLiteral("frmCGAdd"));
        break;
    case 2: {
        DocumentSearch search(DocumentSearch::PurchaseOrders, &main);
        search.exec();
        break;
    }
    case 3:
        open(PurchaseOrderWindow::View);
        break;
    case 4:
        open(PurchaseOrderWindow::Modify);
        break;
    case 5: {
        ExportSpec spec;
        spec.title = QStringLiteral("采购订单表");
        spec.columnTitles = frame.list()->columnTitles();
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    case 6:
    case 7:
        open(PurchaseOrderWindow::Audit);
        break;
    case 8:
        // The document goes with every line of its number, all or nothing.
        goods::deleteSelected(main, frame, Refresh, QStringLiteral("内容为空"), goods::deletePurchaseOrder);
        break;
    default:
        break;
    }
}

void registerPurchaseOrders() {
    registerRefresher(Refresh, refreshOrders);
    registerToolbarHandler(QStringLiteral("Toolbar27"), orderToolbar);
    registerDialog<PurchaseOrderEntry>(QStringLiteral("frmCGAdd"));
}
} // namespace

TAVIK_REGISTER(registerPurchaseOrders);

} // namespace tavik::ui
