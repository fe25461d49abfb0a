// "查询" of purchase orders, purchase returns and retail returns: every filled
// box adds one exact condition, the ticked date range one inclusive range of
// whole days; the found documents replace the main window's list of their kind.

#include "goods/GoodsWindows.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/SearchQuery.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// What differs between the three kinds of search. specOf fills it by position, so a field added or
// moved here must be added or moved in each of its three returns.
struct SearchSpec {
    // `window` becomes the dialog's object name, and `list` is the name by which search finds the
    // main window's open list.
    QString window, numberCaption, partyCaption, datesCaption, list;
    const char* select; // the query's start: every document of the kind
    const char* dated;  // the column the date range applies to
    int leastWidth;
};

// Gives the texts, the query and the width for one kind. There is no default branch, so a compiler
// that warns about unhandled enum values can point out a kind added later.
SearchSpec specOf(DocumentSearch::Kind kind) {
    switch (kind) {
    case DocumentSearch::PurchaseOrders:
        return {QStringLiteral("frmCGSe"),
                QStringLiteral("采购订单编号"),
                QStringLiteral("供货方"),
                QStringLiteral("制订时间"),
                QStringLiteral("lstCGDD"),
                "SELECT * FROM cgdd",
                "DateOn",
                7575};
    case DocumentSearch::PurchaseReturns:
        return {QStringLiteral("frmTHSe"),
                QStringLiteral("采购退货单编号"),
                QStringLiteral("供货方"),
                QStringLiteral("制订时间"),
                QStringLiteral("LstTH"),
                "SELECT * FROM cgth",
                "DateOn",
                7545};
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case DocumentSearch::RetailReturns:
        break;
    }
    // Retail returns are dated by `thsj`, where the other two kinds use `DateOn`, and their party
    // is a customer instead of a supplier.
    return {QStringLiteral("frmLSTHSe"),
            QStringLiteral("零售退货单编号"),
            QStringLiteral("客户名称"),
            QStringLiteral("退货时间"),
            QStringLiteral("lstLSTH"),
            "SELECT * FROM lsthd",
            "thsj",
            7545};
}
} // namespace

// Builds one set of boxes for all kinds; only the captions, the width and the contents of the
// party list depend on the kind.
DocumentSearch::DocumentSearch(Kind kind, QWidget* parent)
    : Dialog(parent, QStringLiteral("查询"), NoCloseBox), kind_(kind) {
    const SearchSpec spec = specOf(kind);
    setObjectName(spec.window);
    setLeastSizeTwips(spec.leastWidth, 2295);
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    number_ = grid.add(spec.numberCaption, makeEdit(this, QStringLiteral("Text2"), {}, 30));
    party_ = grid.add(spec.partyCaption, makeCombo(this, QStringLiteral("Combo2")));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1")));
    grid.skip();
    useDates_ = new QCheckBox(spec.datesCaption, this);
    useDates_->setObjectName(QStringLiteral("Check1"));
    from_ = makeDatePicker(this, QStringLiteral("DTPicker1"));
    to_ = makeDatePicker(this, QStringLiteral("DTPicker2"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(useDates_);
    dates->addWidget(new QLabel(QStringLiteral("大于"), this));
    dates->addWidget(from_);
    dates->addWidget(new QLabel(QStringLiteral("小于"), this));
    dates->addWidget(to_);
    dates->addStretch();
    grid.addWide(dates);
    layout->addLayout(grid.layout());
    layout->addLayout(okLeaveRow(this, [this] { search(); }));

    guarded(this, [this] {
        fillStaff(handler_);
        // For retail returns the party box asks for a customer name, so the suppliers are not
        // offered there.
        if (kind_ != RetailReturns)
            fillSuppliers(party_);
    });
}

// Turns the boxes into one query and shows its result in the main window's list. With all boxes
// empty and the dates unticked, the query lists every document of the kind.
void DocumentSearch::search() {
    const SearchSpec spec = specOf(kind_);
    SearchQuery query(spec.select);
    // The two pickers hold a date at all times, so the tick alone decides whether the dates count.
    if (useDates_->isChecked())
        query.wholeDays(spec.dated, from_->date(), to_->date());
    query.equal("BH", number_->text());
    query.equal("Employee", handler_->currentText());
    query.equal("MC", party_->currentText());
    // Both are references into `query`, which must stay alive and unchanged until the rows have
    // been filled.
    const std::string& sql = query.text();
    const db::Params& params = query.values();

    // Looked up before the database is asked: when the list is not open there is nowhere to put
    // the result, and no query is run.
    ListFrame* frame = MainWindow::openFrameOfList(spec.list);
    if (!frame)
        return;
    guarded(this, [&] {
        frame->fillRows([&](const eTavecDBCall::RowSink& row) {
            auto dbc = newFacade();
            // Each kind passes the same columns that its refresher uses in the main list, so found
            // rows fit the columns already there. The lambda names no return type, so all its
            // returns must have the same one.
            switch (kind_) {
            case PurchaseOrders:
                return dbc->ShowCGByWNRows(sql, params, goods::DocumentColumns<CGDDRecord>, row);
            case PurchaseReturns:
                return dbc->ShowTHByWNRows(sql, params, goods::DocumentColumns<CGTHRecord>, row);
            case RetailReturns:
                break;
            }
            return dbc->ShowLSTHDByWNRows(sql, params, goods::RetailReturnColumns, row);
        });
    });
}

} // namespace tavik::ui
