// The main window's purchase-return list: its refresh and its toolbar.

#include "goods/GoodsWindows.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"

namespace tavik::ui {

namespace {
// Shows the stored purchase returns in a main-window list and maps toolbar positions to windows,
// search, export and deletion. The refresher, the toolbar handler and the entry dialog are found
// by the names registered at the end, so "frmTHAdd" must read the same there and in position 1,
// and a deletion names its list by the same Refresh key.
const QString Refresh = QStringLiteral("ShowCGTH");

void refreshReturns(MainWindow&, ListFrame& frame) {
    frame.fill(newFacade()->ShowTH1(), goods::documentTexts<CGTHRecord>);
}

void returnToolbar(MainWindow& main, ListFrame& frame, int position) {
    const auto selected = frame.list()->selectedId();
    auto open = [&](PurchaseReturnWindow::Mode mode) {
        if (!selected)
            return;
        PurchaseReturnWindow window(&main, *selected, mode);
        window.exec();
    };
    switch (position) {
    case 1:
        main.openModal(QStringLiteral("frmTHAdd"));
        break;
    case 2: {
        DocumentSearch search(DocumentSearch::PurchaseReturns, &main);
        search.exec();
        break;
    }
    // Positions 3 and 4 share the modify window, and 6 and 7 the audit window. For example,
    // position 4 with a row selected opens Modify on that row's ID; with no row selected, open
    // returns before a window is built.
    case 3:
    case 4:
        open(PurchaseReturnWindow::Modify);
        break;
    case 5: {
        ExportSpec spec;
        spec.title = QStringLiteral("采购退货单信息");
        spec.columnTitles = frame.list()->columnTitles();
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    case 6:
    case 7:
        open(PurchaseReturnWindow::Audit);
        break;
    case 8:
        // The document goes with every line of its number, all or nothing.
        goods::deleteSelected(main, frame, Refresh, QStringLiteral("内容为空"), goods::deletePurchaseReturn);
        break;
    default:
        break;
    }
}

void registerPurchaseReturns() {
    registerRefresher(Refresh, refreshReturns);
    registerToolbarHandler(QStringLiteral("Toolbar28"), returnToolbar);
    registerDialog<PurchaseReturnEntry>(QStringLiteral("frmTHAdd"));
}
} // namespace

TAVIK_REGISTER(registerPurchaseReturns);

} // namespace tavik::ui
