// The main window's retail-return and retail-order lists. Retail orders come
// with the database and are only listed here; their toolbar has no handler.

#include "goods/GoodsWindows.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"

namespace tavik::ui {

namespace {
const QString Refresh = QStringLiteral("ShowLSTHD");

void refreshRetailReturns(MainWindow&, ListFrame& frame) {
    frame.fill(newFacade()->ShowLSTHD(), goods::retailReturnTexts);
}

void refreshRetailOrders(MainWindow&, ListFrame& frame) {
    frame.fill(newFacade()->ShowLSD(), [](const LSDDRecord& o) {
        return QStringList{q(o.BH),   q(o.FPBH),   q(o.MC),     q(o.Address),  q(o.Phone), q(o.CK),
                           q(o.SKFS), q(o.DateOn), q(o.Status), q(o.Employee), q(o.Descri)};
    });
}

void retailReturnToolbar(MainWindow& main, ListFrame& frame, int position) {
    const auto selected = frame.list()->selectedId();
    auto open = [&](bool audit) {
        if (!selected)
            return;
        RetailReturnWindow window(&main, *selected, audit);
        window.exec();
    };
    switch (position) {
    case 1: {
        RetailReturnEntry entry(&main);
        entry.exec();
        break;
    }
    case 2: {
        DocumentSearch search(DocumentSearch::RetailReturns, &main);
        search.exec();
        break;
    }
    case 3:
    case 4:
        open(false);
        break;
    case 5: {
        // The workbook heads its first column as the retail order's number, which it is.
        ExportSpec spec;
        spec.title = QStringLiteral("零售退货单表");
        spec.columnTitles = frame.list()->columnTitles();
        spec.columnTitles[0] = QStringLiteral("零售单编号");
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    case 6:
    case 7:
        open(true);
        break;
    case 8:
        // The header only: the order's lines it took back stay marked returned.
        goods::deleteSelected(main, frame, Refresh, QStringLiteral("内容为空"),
                              [](Id id) { return newFacade()->DeleteLSTHD(id) > 0; });
        break;
    default:
        break;
    }
}

void registerRetailLists() {
    registerRefresher(Refresh, refreshRetailReturns);
    registerRefresher(QStringLiteral("ShowLSDD"), refreshRetailOrders);
    registerToolbarHandler(QStringLiteral("Toolbar32"), retailReturnToolbar);
}
} // namespace

TAVIK_REGISTER(registerRetailLists);

} // namespace tavik::ui
