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
const QString Refresh = QStringLiteral("ShowCGDD");

void refreshOrders(MainWindow&, ListFrame& frame) {
    goods::fillMainList(frame, newFacade()->ShowCG(), goods::documentTexts<CGDDRecord>);
}

void orderToolbar(MainWindow& main, ListFrame& frame, Button button) {
    const auto selected = frame.list()->selectedId();
    auto open = [&](PurchaseOrderWindow::Mode mode) {
        if (!selected)
            return;
        PurchaseOrderWindow window(&main, *selected, mode);
        window.exec();
    };
    switch (button) {
    case Button::Add:
        main.openModal(QStringLiteral("frmCGAdd"));
        break;
    case Button::Search: {
        DocumentSearch search(DocumentSearch::PurchaseOrders, &main);
        search.exec();
        break;
    }
    case Button::View:
        open(PurchaseOrderWindow::View);
        break;
    case Button::Modify:
        open(PurchaseOrderWindow::Modify);
        break;
    case Button::Export: {
        ExportSpec spec;
        spec.title = QStringLiteral("采购订单表");
        spec.columnTitles = frame.list()->columnTitles();
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    case Button::Audit:
    case Button::UndoAudit:
        open(PurchaseOrderWindow::Audit);
        break;
    case Button::Delete:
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
