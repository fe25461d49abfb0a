// The audits of stock receipts (frmRKDSH) and stock issues (frmCKDSH). The
// windows show the stored document and its source's lines; what they post
// is read again from storage at the click, so nothing typed takes part.

#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavik::ui::stock {

// The constructor builds the whole form first and then loads the document by its id, writing the
// stored values into the finished boxes. The audit row gets only kind and id, never the boxes'
// text. The stored status, once it is in its label, sets which of the two buttons offerByStatus
// makes available.
NoteAuditWindow::NoteAuditWindow(QWidget* parent, Document kind, Id id)
    : Dialog(parent, QStringLiteral("审核")) {
    const bool receipt = kind == Document::Receipt;
    setObjectName(receipt ? QStringLiteral("frmRKDSH") : QStringLiteral("frmCKDSH"));
    const QString noun = receipt ? QStringLiteral("入库") : QStringLiteral("出库");
    FormGrid grid(this, 2);
    auto* number = grid.add(noun + QStringLiteral("单编号"), makeShown(this, QStringLiteral("Text1")));
    auto* source = grid.add(receipt ? QStringLiteral("关联订单编号") : QStringLiteral("关联单据编号"),
                            makeShown(this, QStringLiteral("Text2")));
    auto* type = grid.add(noun + QStringLiteral("类型"), makeCombo(this, QStringLiteral("Combo2")));
    auto* handler = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1")));
    auto* date = grid.add(noun + QStringLiteral("时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    auto* warehouse = grid.add(noun + QStringLiteral("仓库"), makeShown(this, QStringLiteral("Text3")));
    auto* remark = grid.add(QStringLiteral("备注"), makeShown(this, QStringLiteral("Text8")));
    // The status decides which of 审核 and 撤销 are offered. The issue's
    // window shows it; the receipt's keeps it out of sight.
    QLabel* status = makeValueLabel(this, QStringLiteral("Label9"));
    // The label is filled for a receipt as well, though hidden: the load below reads the status
    // back from it for the buttons and for the receipt's audited flag. Leaving the label out for
    // receipts would break both.
    if (receipt)
        status->hide();
    else
        grid.add(QStringLiteral("状态"), status);
    for (QWidget* box : std::initializer_list<QWidget*>{type, handler, date})
        box->setEnabled(false);
    LinesFrame lines;
    lines.build(this, receipt ? QStringLiteral("订单内容信息") : QStringLiteral("单据内容信息"),
                makeSourceLineList(this));
    grid.addWide(lines.frame);
    // This row fills audit_ and undo_, so it has to be built before offerByStatus uses them. The
    // lambda copies the label's pointer because it can run after the constructor has returned,
    // when a reference to the local would dangle.
    grid.addWide(auditRow(this, kind, id, QStringLiteral("Command4"), QStringLiteral("Command1"), &audit_,
                          &undo_, [status](const QString& stored) { status->setText(stored); }));
    setLayout(grid.layout());

    guarded(this, [&] {
        // The parameter is generic so that receipt and issue records, which share these field
        // names, take the same path. Warehouse and source kind are passed in because each document
        // finds them differently.
        auto show = [&](const auto& note, const QString& warehouseName, std::optional<Source> sourceKind) {
            handler->setEditText(text(note.Employee));
            source->setText(text(note.DDBH));
            number->setText(text(note.BH));
            remark->setText(text(note.Descri));
            status->setText(text(note.Status));
            type->setEditText(text(note.LX));
            setPicker(date, text(note.DateOn));
            warehouse->setText(warehouseName);
            offerByStatus(status->text(), audit_, undo_);
            // A status of 已审核 gives {id, true}, any other text {id, false}. An issue passes
            // nullopt instead.
            const ReceiptOf stored{id, status->text() == QStringLiteral("已审核")};
            lines.total->setText(amountText(showSourceLines(lines.list, sourceKind, source->text(),
                                                            receipt ? std::optional(stored) : std::nullopt)));
        };
        auto dbc = newFacade();
        if (receipt) {
            // A missing result and an empty one are treated alike: show is not called, so the
            // boxes stay blank and offerByStatus is not run.
            if (const auto found = dbc->ShowRKDByID(id); found && !found->empty())
                show(found->front(), text(found->front().CK), receiptSource(text(found->front().DDBH)));
        } else if (const auto found = dbc->ShowCKDByID(id); found && !found->empty()) {
            // An issue's warehouse needs a further lookup through the same facade, and its source
            // kind comes from the type, not from the source number as for a receipt.
            show(found->front(), q(issueWarehouse(*dbc, found->front())),
                 issueSource(text(found->front().LX)));
        }
    });
}

} // namespace tavik::ui::stock
