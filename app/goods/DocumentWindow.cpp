/*
 * Holds what the purchase-order and purchase-return windows have in common: a header form above a
 * list of lines. A DocumentSpec supplies the captions, columns and database calls, so the window
 * code branches on the kind only when it loads a header. A window is first built, then its header
 * is shown, and the lines are read by the number standing in the header's number box.
 * DocumentEntry adds the entry of a new document, where headerStored_ makes sure that its own OK
 * step does not store the header a second time.
 */
#include "goods/DocumentWindow.h"

#include "main/MainWindow.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace goods {

// The spec is a function-local static: it is built on the first call, and the reference returned
// stays valid until the program ends.
const DocumentSpec& purchaseOrders() {
    static const DocumentSpec spec{
        .numberCaption = QStringLiteral("采购订单编号"),
        .warehouseCaption = QStringLiteral("收货仓库"),
        .linesCaption = QStringLiteral("订单内容信息"),
        .numberMessage = QStringLiteral("采购订单编号不能为空"),
        .warehouseMessage = QStringLiteral("收货仓库不能为空"),
        .exportTitle = QStringLiteral("订单内容表"),
        .refresher = Refresh::ShowCGDD,
        .lineColumns = orderLineColumns(),
        .exportedColumns = 12,
        .amountColumn = OrderAmountColumn,
        .kind = DocumentKind::PurchaseOrder,
        .readLines = [](eTavecDBCall& dbc,
                        const std::string& number) { return rowsOf(dbc.ShowDDNR(number), orderLineTexts); },
        .removeLine = [](eTavecDBCall& dbc, Id line) { return dbc.DeleteDDNR(line); },
        .addHeader = addOrderHeader,
    };
    return spec;
}

// The same set for purchase returns. Only the first 7 column titles are exported here, against 12
// for orders.
const DocumentSpec& purchaseReturns() {
    static const DocumentSpec spec{
        .numberCaption = QStringLiteral("退货单编号"),
        .warehouseCaption = QStringLiteral("退货仓库"),
        .linesCaption = QStringLiteral("退货单内容信息"),
        .numberMessage = QStringLiteral("退货单编号不能为空"),
        .warehouseMessage = QStringLiteral("退货仓库不能为空"),
        .exportTitle = QStringLiteral("退货单内容表"),
        .refresher = Refresh::ShowCGTH,
        .lineColumns = returnLineColumns(),
        .exportedColumns = 7,
        .amountColumn = ReturnAmountColumn,
        .kind = DocumentKind::PurchaseReturn,
        .readLines = [](eTavecDBCall& dbc,
                        const std::string& number) { return rowsOf(dbc.ShowTHNR(number), returnLineTexts); },
        .removeLine = [](eTavecDBCall& dbc, Id line) { return dbc.DeleteTHNR(line); },
        .addHeader = addReturnHeader,
    };
    return spec;
}

} // namespace goods

DocumentWindow::DocumentWindow(QWidget* parent, const QString& caption, const goods::DocumentSpec& spec)
    : Dialog(parent, caption, NoCloseBox), spec_(spec) {}

// Creates the widgets of header_ and lines_, so it has to run before load, showLines or any other
// step that uses them. The constructor does not call it, because the status box, the handler list
// and the toolbar are for the derived window to choose.
void DocumentWindow::build(bool withStatus, bool pickHandler, const Buttons& toolbar,
                           const QString& totalCaptionName) {
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 3);
    header_.build(this, grid, spec_.numberCaption, spec_.warehouseCaption, withStatus, pickHandler);
    layout->addLayout(grid.layout());
    goods::buildLines(
        lines_, this, spec_.linesCaption, spec_.lineColumns, toolbar,
        [this](Button button) { lineToolbar(button); }, totalCaptionName);
    layout->addWidget(lines_.frame);
}

// Shows the header of a stored document first and its lines second, since the lines are found by
// the number the header puts in its box, not by the ID.
void DocumentWindow::load(Id document) {
    guarded(this, [&] {
        auto dbc = newFacade();
        if (spec_.kind == goods::DocumentKind::PurchaseOrder) {
            if (auto found = dbc->ShowCGByID(document))
                for (const auto& h : *found)
                    header_.show(h);
        } else if (auto found = dbc->ShowTHByID(document)) {
            for (const auto& h : *found)
                header_.show(h);
        }
    });
    // Runs whether or not a header was found; the lines shown are those of whatever number the box
    // holds now.
    showLines(header_.number->text());
}

void DocumentWindow::showLines(const QString& number) {
    guarded(this, [&] {
        auto dbc = newFacade();
        lines_.show(spec_.readLines(*dbc, s(number)), spec_.amountColumn);
    });
}

bool DocumentWindow::headerAccepted() {
    return header_.accepted(this, spec_.numberMessage, spec_.warehouseMessage);
}

void DocumentWindow::exportLines() {
    ExportSpec spec;
    spec.title = spec_.exportTitle;
    // mid takes the leading titles, and simply returns all of them if there are fewer than
    // exportedColumns.
    spec.columnTitles = lines_.list->columnTitles().mid(0, spec_.exportedColumns);
    exportListToExcel(this, *lines_.list, spec);
}

// Declining the question or a failed delete ends here with the list as it was. With no line
// selected nothing is deleted, and the lines are just read again.
void DocumentWindow::deleteLine() {
    if (const auto selected = lines_.list->selectedId()) {
        if (!confirmDelete(this))
            return;
        if (!guarded(this, [&] {
                auto dbc = newFacade();
                spec_.removeLine(*dbc, *selected);
            }))
            return;
    }
    showLines(header_.number->text());
}

void DocumentWindow::addStatusButtons(QHBoxLayout* row, Id document, const QString& auditName,
                                      const QString& undoName) {
    goods::addStatusButtons(this, row, spec_.kind, document, header_.status, spec_.refresher, auditName,
                            undoName);
}

// ---------------------------------------------------------------- entry

DocumentEntry::DocumentEntry(QWidget* parent, const QString& caption, const goods::DocumentSpec& spec,
                             const NumberKind& numbering, const Buttons& toolbar)
    : DocumentWindow(parent, caption, spec) {
    holdEntries();
    // A new document is entered without a status box and with the handler picked from a list.
    build(false, true, toolbar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = makeButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), [this] { ok(); });
    makeDefault(ok_);
    auto* print = makeButton(this, QStringLiteral("Command3"), QStringLiteral("打印"), [] {});
    print->setEnabled(false);
    buttons->addWidget(ok_);
    buttons->addWidget(leaveButton(this));
    buttons->addWidget(print);
    // The cast relies on build having installed a QVBoxLayout as the window's layout; another
    // layout type there would make it undefined behaviour.
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);

    // The number and the lists share one guarded call, so an error while the number is made also
    // leaves the lists unfilled.
    guarded(this, [&] {
        header_.number->setText(documentNumber(numbering));
        header_.fillLists();
    });
    // The number is the window's; the clerk starts with the supplier.
    header_.supplier->setFocus();
}

// Gives the header as typed until it has been stored and nothing afterwards, so a caller can tell
// whether the header still has to be written. It does not check the values; headerAccepted does
// that.
std::optional<goods::DocumentHeader> DocumentEntry::headerToStore() const {
    if (headerStored_)
        return std::nullopt;
    return header_.values();
}

void DocumentEntry::markHeaderStored() {
    headerStored_ = true;
    entriesStored();
    // The lines are read by this number, so it is locked once the header is stored under it.
    header_.number->setEnabled(false);
}

// Stores the header unless markHeaderStored has already run; in that case only the main list is
// refreshed and the button disabled.
void DocumentEntry::ok() {
    if (!headerStored_) {
        if (!headerAccepted())
            return;
        const goods::DocumentHeader header = header_.values();
        auto outcome = goods::HeaderSave::Saved;
        if (!guarded(this, [&] { outcome = spec_.addHeader(header); }))
            return;
        // A number already taken leaves headerStored_ false and the button enabled, so the clerk
        // can change the number and confirm again.
        if (outcome == goods::HeaderSave::NumberTaken)
            return refuse(this, spec_.numberCaption + QStringLiteral("重复"), header_.number);
        markHeaderStored();
    }
    MainWindow::refreshIfOpen(spec_.refresher);
    ok_->setEnabled(false);
}

} // namespace tavik::ui
