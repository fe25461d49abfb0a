// The main window's purchase-order, purchase-return and retail-return lists,
// whose toolbars behave alike (goods::documentListToolbar), and the
// retail-order list. Retail orders come with the database and are only
// listed here; their toolbar has no handler.

#include "goods/GoodsWindows.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/Library.h"

namespace tavik::ui {

namespace {
using goods::DocumentAction;

std::function<void(MainWindow&)> opensModal(const QString& window) {
    return [window](MainWindow& main) { main.openModal(window); };
}

std::function<void(MainWindow&)> searches(DocumentSearch::Kind kind) {
    return [kind](MainWindow& main) {
        DocumentSearch search(kind, &main);
        search.exec();
    };
}

void openOrder(MainWindow& main, Id order, DocumentAction action) {
    PurchaseOrderWindow window(&main, order,
                               action == DocumentAction::View     ? PurchaseOrderWindow::View
                               : action == DocumentAction::Modify ? PurchaseOrderWindow::Modify
                                                                  : PurchaseOrderWindow::Audit);
    window.exec();
}

// "查看" and "修改" open the same window, in which lines can be changed.
void openReturn(MainWindow& main, Id purchaseReturn, DocumentAction action) {
    PurchaseReturnWindow window(&main, purchaseReturn,
                                action == DocumentAction::Audit ? PurchaseReturnWindow::Audit
                                                                : PurchaseReturnWindow::Modify);
    window.exec();
}

// "查看" and "修改" open the view window.
void openRetailReturn(MainWindow& main, Id retailReturn, DocumentAction action) {
    RetailReturnWindow window(&main, retailReturn, action == DocumentAction::Audit);
    window.exec();
}

void enterRetailReturn(MainWindow& main) {
    RetailReturnEntry entry(&main);
    entry.exec();
}

// Orders and purchase returns go with every line of their number, all or
// nothing; a retail return is a header only, the order's lines it took back
// stay marked returned. The workbook of retail returns heads its first column
// as the retail order's number, which it is.
const goods::DocumentListSpec PurchaseOrders{.refresher = Refresh::ShowCGDD,
                                             .exportTitle = QStringLiteral("采购订单表"),
                                             .add = opensModal(QStringLiteral("frmCGAdd")),
                                             .search = searches(DocumentSearch::PurchaseOrders),
                                             .open = openOrder,
                                             .remove = goods::deletePurchaseOrder};
const goods::DocumentListSpec PurchaseReturns{.refresher = Refresh::ShowCGTH,
                                              .exportTitle = QStringLiteral("采购退货单信息"),
                                              .add = opensModal(QStringLiteral("frmTHAdd")),
                                              .search = searches(DocumentSearch::PurchaseReturns),
                                              .open = openReturn,
                                              .remove = goods::deletePurchaseReturn};
const goods::DocumentListSpec RetailReturns{.refresher = Refresh::ShowLSTHD,
                                            .exportTitle = QStringLiteral("零售退货单表"),
                                            .firstExportTitle = QStringLiteral("零售单编号"),
                                            .add = enterRetailReturn,
                                            .search = searches(DocumentSearch::RetailReturns),
                                            .open = openRetailReturn,
                                            .remove = [](Id id) { return newFacade()->DeleteLSTHD(id) > 0; }};

void listed(const QString& toolbar, const goods::DocumentListSpec& spec, Refresher refresher) {
    registerRefresher(spec.refresher, std::move(refresher));
    registerToolbarHandler(toolbar, [&spec](MainWindow& main, ListFrame& frame, Button button) {
        goods::documentListToolbar(main, frame, button, spec);
    });
}

void registerDocumentLists() {
    listed(QStringLiteral("Toolbar27"), PurchaseOrders, [](MainWindow&, ListFrame& frame) {
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowCGRows(goods::DocumentColumns<CGDDRecord>, row);
        });
    });
    registerDialog<PurchaseOrderEntry>(QStringLiteral("frmCGAdd"));
    listed(QStringLiteral("Toolbar28"), PurchaseReturns, [](MainWindow&, ListFrame& frame) {
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowTH1Rows(goods::DocumentColumns<CGTHRecord>, row);
        });
    });
    registerDialog<PurchaseReturnEntry>(QStringLiteral("frmTHAdd"));
    listed(QStringLiteral("Toolbar32"), RetailReturns, [](MainWindow&, ListFrame& frame) {
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowLSTHDRows(goods::RetailReturnColumns, row);
        });
    });
    registerRefresher(Refresh::ShowLSDD, [](MainWindow&, ListFrame& frame) {
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowLSDRows({&LSDD::BH, &LSDD::FPBH, &LSDD::MC, &LSDD::Address, &LSDD::Phone,
                                             &LSDD::CK, &LSDD::SKFS, &LSDD::DateOn, &LSDD::Status,
                                             &LSDD::Employee, &LSDD::Descri},
                                            row);
        });
    });
}
} // namespace

TAVIK_REGISTER(registerDocumentLists);

} // namespace tavik::ui
