// The source lookups of the receipt windows (frmDDCZ, frmDDCZ1) and of the
// issue windows (frnTHCZ, frnTHCZ1): the audited documents a receipt or an
// issue can be made from, the lines of the one clicked, and the pick handed
// to the window beneath on a double-click. They stay open for another pick.

#include "stock/StockWindows.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavik::ui::stock {

namespace {

// The source headers' columns, in the order of their titles.
enum class SourceColumn { Number, Supplier, Warehouse, MadeOn, Status, Handler, Remark };

// A list of source headers, in a frame of the tab's caption.
ReportList* headerList(QTabWidget* tabs, const QString& caption, const QString& objectName,
                       const QString& numberTitle) {
    auto* page = new QWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    auto* frame = new QGroupBox(caption, page);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* list = new ReportList(frame, objectName);
    list->setColumns({{numberTitle},
                      {QStringLiteral("供货单位")},
                      {QStringLiteral("收货仓库"), 2440},
                      {QStringLiteral("制订时间")},
                      {QStringLiteral("状态")},
                      {QStringLiteral("经办人")},
                      {QStringLiteral("备注")}});
    frameLayout->addWidget(list);
    pageLayout->addWidget(frame);
    tabs->addTab(page, caption);
    return list;
}

template <class R> void fillHeaders(ReportList* list, const Records<R>& documents) {
    list->beginFill();
    if (documents)
        for (const auto& d : *documents)
            list->addRow(toKey(text(d.ID)), {text(d.BH), text(d.MC), text(d.CK), text(d.DateOn),
                                             text(d.Status), text(d.Employee), text(d.Descri)});
    list->endFill();
}

// A click shows the clicked document's lines; a double-click hands it over.
void wire(Dialog* dialog, ReportList* list, Source kind, ReportList* lines, QLabel* total,
          const PickHandler& pick) {
    QObject::connect(list, &ReportList::clicked, dialog, [dialog, list, kind, lines, total] {
        const int row = list->selectedRow();
        if (row >= 0)
            guarded(dialog, [&] {
                total->setText(
                    amountText(showSourceLines(lines, kind, list->text(row, SourceColumn::Number))));
            });
    });
    list->setDoubleClickHandler([list, kind, pick] {
        const int row = list->selectedRow();
        if (row >= 0)
            pick({list->text(row, SourceColumn::Number), kind, list->text(row, SourceColumn::Warehouse)});
    });
}

// What tells the receipts' lookup from the issues': its tabs and their documents.
struct SourceTab {
    QString caption, numberTitle;
    Source kind;
};

} // namespace

SourceLookup::SourceLookup(QWidget* parent, Document kind, const QString& objectName, PickHandler pick)
    : Dialog(parent, QStringLiteral("查找")) {
    setObjectName(objectName);
    const bool receipts = kind == Document::Receipt;
    const SourceTab first = receipts ? SourceTab{QStringLiteral("采购订单信息"),
                                                 QStringLiteral("采购订单编号"), Source::PurchaseOrder}
                                     : SourceTab{QStringLiteral("采购退货单信息"),
                                                 QStringLiteral("采购退货单编号"), Source::PurchaseReturn};
    const SourceTab second =
        receipts
            ? SourceTab{QStringLiteral("零售退货单信息"), QStringLiteral("订单编号"), Source::RetailReturn}
            : SourceTab{QStringLiteral("零售单信息"), QStringLiteral("零售单编号"), Source::RetailOrder};
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    ReportList* firstList = headerList(tabs, first.caption, QStringLiteral("lstCGDD"), first.numberTitle);
    ReportList* secondList = headerList(tabs, second.caption, QStringLiteral("lstLSTH"), second.numberTitle);
    LinesFrame lines;
    lines.build(this, receipts ? QStringLiteral("订单内容信息") : QStringLiteral("内容信息"),
                makeSourceLineList(this));
    layout->addWidget(tabs);
    layout->addWidget(lines.frame);
    // The lookup stays open for another pick: "离开" closes it.
    layout->addLayout(buttonRow({leaveButton(this, QStringLiteral("Command1"))}));
    wire(this, firstList, first.kind, lines.list, lines.total, pick);
    wire(this, secondList, second.kind, lines.list, lines.total, pick);
    guarded(this, [&] {
        auto dbc = newFacade();
        if (receipts) {
            fillHeaders(firstList, dbc->ShowCG1());
            fillHeaders(secondList, dbc->ShowLSTH2());
        } else {
            fillHeaders(firstList, dbc->ShowTH());
            fillHeaders(secondList, dbc->ShowLSD1());
        }
    });
}

} // namespace tavik::ui::stock
