// The entry and modify windows of stock receipts (frmRKDAdd, frmRKDUpdate)
// and stock issues (frmCKDAdd, frmCKDUpdate). A receipt's source is told by
// the first letter of its number, an issue's by its type.

#include "main/MainWindow.h"
#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/DocumentNumbers.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavik::ui::stock {

// The id alone decides the mode: without one the window enters a new note, with one it modifies
// that note. The boxes are built first, then the change handlers are attached, and the values are
// loaded or proposed last. load has no call of its own to show the source's lines, so the handlers
// must be in place before it runs.
NoteWindow::NoteWindow(QWidget* parent, Document kind, std::optional<Id> id)
    : Dialog(parent, id ? QStringLiteral("修改") : QStringLiteral("新增")), kind_(kind), id_(id) {
    const bool receipt = isReceipt();
    setObjectName(QString::fromLatin1(receipt ? (id ? "frmRKDUpdate" : "frmRKDAdd")
                                              : (id ? "frmCKDUpdate" : "frmCKDAdd")));
    // The counterpart is entriesStored, which save calls once a new note has been stored.
    holdEntries();
    const QString noun = receipt ? QStringLiteral("入库") : QStringLiteral("出库");
    FormGrid grid(this, 2);
    number_ = grid.add(noun + QStringLiteral("单编号"), makeEdit(this, QStringLiteral("Text1"), {}, 30));
    source_ = makeEdit(this, QStringLiteral("Text2"), {}, 30);
    auto* find = makeButton(this, QStringLiteral("Command3"), QStringLiteral("查找"), [this] {
        // The name depends on document and mode: a new receipt gives frmDDCZ and a stored one
        // frmDDCZ1, a new issue frnTHCZ and a stored one frnTHCZ1. The callback may run several
        // times during exec, as the lookup stays open after a pick.
        const char* lookup = isReceipt() ? (id_ ? "frmDDCZ1" : "frmDDCZ") : (id_ ? "frnTHCZ1" : "frnTHCZ");
        SourceLookup window(this, kind_, QString::fromLatin1(lookup),
                            [this](const SourcePick& pick) { takeSource(pick); });
        window.exec();
    });
    const QString sourceCaption = !receipt ? QStringLiteral("关联单据编号")
                                  : id     ? QStringLiteral("关联订单编号")
                                           : QStringLiteral("关联采购订单编号");
    grid.add(sourceCaption, boxWithButton(this, source_, find));
    type_ = grid.add(noun + QStringLiteral("类型"), new TextCombo(this, QStringLiteral("Combo2")));
    // The entry window's handler is picked from the staff; the modify window
    // shows the stored one and takes a typed name too.
    handler_ =
        grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1"), {}, {}, id.has_value()));
    date_ = grid.add(noun + QStringLiteral("时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    warehouse_ = grid.add(noun + QStringLiteral("仓库"), makeEdit(this, QStringLiteral("Text3"), {}, 30));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text8"), {}, 100));
    lines_.build(this, receipt ? QStringLiteral("订单内容信息") : QStringLiteral("单据内容信息"),
                 makeSourceLineList(this));
    grid.addWide(lines_.frame);
    QHBoxLayout* buttons = okLeaveRow(
        this, [this] { save(); }, &ok_);
    insertBeforeLeave(
        buttons, printButton(this, receipt && id ? QStringLiteral("Command5") : QStringLiteral("Command4")));
    grid.addWide(buttons);
    setLayout(grid.layout());

    // Attached only now because sourceChanged reaches the type box, the warehouse box and the
    // lines, which must all exist by then.
    onChange(source_, [this](const QString&) { sourceChanged(); });
    // An issue's type tells its source: a new type shows that kind's lines.
    if (!receipt)
        type_->setChangeHandler([this](const QString&) { showLines(); });
    // The staff list is filled before load, which then puts the stored handler into the box.
    guarded(this, [this] { setComboItems(handler_, staffNames()); });
    if (id_) {
        // The number is the document's for good.
        number_->setEnabled(false);
        guarded(this, [this] { load(); });
    } else {
        // The preset type also gives an issue a source kind from the start, so a number typed at
        // once can already be looked up.
        type_->setText(receipt ? QStringLiteral("采购入库") : ReturnIssue, true);
        guarded(this, [this] {
            // This is a proposal only. The box stays editable, and addNote settles at the save
            // whether the number is taken.
            number_->setText(documentNumber(isReceipt() ? numbers::StockReceipt : numbers::StockIssue));
        });
        // The number is the window's; the clerk starts with the source document.
        source_->setFocus();
    }
}

// Fills the modify window from storage. The source number goes in before the type, so that an
// issue's type handler finds the number in place when it runs showLines. If no record is found,
// the boxes stay blank.
void NoteWindow::load() {
    auto show = [this](const auto& note) {
        handler_->setEditText(text(note.Employee));
        source_->setText(text(note.DDBH));
        number_->setText(text(note.BH));
        remark_->setText(text(note.Descri));
        type_->setText(text(note.LX));
        setPicker(date_, text(note.DateOn));
        warehouse_->setText(text(note.CK));
    };
    auto dbc = newFacade();
    if (isReceipt()) {
        if (const auto found = dbc->ShowRKDByID(*id_); found && !found->empty())
            show(found->front());
    } else if (const auto found = dbc->ShowCKDByID(*id_); found && !found->empty()) {
        show(found->front());
    }
}

// A receipt's entry window shows lines only for a picked source; its modify
// window shows those of any number typed. An issue's entry window takes the
// source's warehouse too.
void NoteWindow::sourceChanged() {
    if (isReceipt() && !id_)
        return;
    // In an issue's modify window the warehouse is left alone, so editing the source number does
    // not replace the stored one.
    if (!isReceipt() && !id_)
        showSourceWarehouse();
    showLines();
}

void NoteWindow::takeSource(const SourcePick& pick) {
    // For an issue this runs sourceChanged under the type still in the box. If the pick is of the
    // other kind, setting the type below shows the lines again under the right one.
    source_->setText(pick.number);
    // A receipt's lines are asked for directly with the picked kind, since sourceChanged returns
    // early in the entry window.
    if (isReceipt())
        showLinesOf(pick.kind);
    else
        type_->setText(pick.kind == Source::RetailOrder ? RetailIssue : ReturnIssue);
    // Set last, because the change of the source box can make showSourceWarehouse write a
    // warehouse looked up under the previous type.
    warehouse_->setText(pick.warehouse);
}

// Worked out from the boxes at each call and not kept, so it follows what is typed. It is empty
// when the text names no known kind.
std::optional<Source> NoteWindow::sourceKind() const {
    return isReceipt() ? receiptSource(source_->text()) : issueSource(type_->currentText());
}

void NoteWindow::showLines() {
    // An issue whose type names no kind of source keeps the lines shown.
    const auto kind = sourceKind();
    // A receipt goes on even without a kind, so showSourceLines runs for whatever number was
    // typed.
    if (kind || isReceipt())
        showLinesOf(kind);
}

void NoteWindow::showLinesOf(std::optional<Source> kind) {
    // A stored receipt is never an audited one here: those are not changed.
    const auto receipt = isReceipt() && id_ ? std::optional(ReceiptOf{*id_, false}) : std::nullopt;
    // The total comes from the same call that fills the list, so the two are updated together.
    guarded(this, [&] {
        lines_.total->setText(amountText(showSourceLines(lines_.list, kind, source_->text(), receipt)));
    });
}

// Looks the typed number up among the documents of the current kind, purchase returns through
// ShowCKByBH1 and the other kind through ShowCKByBH2. Without a kind the warehouse box keeps its
// text.
void NoteWindow::showSourceWarehouse() {
    const auto kind = sourceKind();
    if (!kind)
        return;
    guarded(this, [&] {
        // Starts empty, so a number that finds nothing clears the box and the previous source's
        // warehouse does not linger.
        QString warehouse;
        auto dbc = newFacade();
        const std::string number = s(source_->text());
        if (*kind == Source::PurchaseReturn) {
            if (const auto found = dbc->ShowCKByBH1(number))
                for (const auto& r : *found)
                    warehouse = text(r.CK);
        } else if (const auto found = dbc->ShowCKByBH2(number)) {
            for (const auto& r : *found)
                warehouse = text(r.CK);
        }
        warehouse_->setText(warehouse);
    });
}

// Checks the boxes, then the source, and only then writes. Each failed step returns before
// anything is stored and leaves the window open for correction.
void NoteWindow::save() {
    const bool receipt = isReceipt();
    // A stored note skips this check: its number box is disabled, and the modify calls below are
    // not given the number.
    if (!id_ && !allFilled(this, {{number_, receipt ? QStringLiteral("入库单编号不能为空")
                                                    : QStringLiteral("出库单编号不能为空")}}))
        return;
    if (!allFilled(
            this, {{source_, receipt ? QStringLiteral("关联采购订单编号不能为空")
                                     : QStringLiteral("关联单据编号不能为空")},
                   {type_, receipt ? QStringLiteral("入库类型不能为空") : QStringLiteral("出库类型不能为空")},
                   {handler_, QStringLiteral("经办人不能为空")}}))
        return;

    // A completed source has had its receipt or issue booked already.
    bool completed = false;
    // A failed check must end the save here. completed would still be false, and the source would
    // pass for an open one.
    if (!guarded(this, [&] { completed = sourceCompleted(sourceKind(), source_->text()); }))
        return;
    if (completed)
        return refuse(this,
                      receipt ? QStringLiteral("关联单据已完成，不能再入库")
                              : QStringLiteral("关联单据已完成，不能再出库"),
                      source_);

    const std::string source = s(source_->text()), date = s(pickerText(date_)),
                      handler = s(handler_->currentText()), remark = s(remark_->text()),
                      type = s(type_->currentText()), warehouse = s(warehouse_->text());
    if (id_) {
        // Both modify calls take the same parameters, so one member pointer serves them. The
        // values are all strings, so a swapped pair would still compile; keep the order source,
        // type, date, handler, remark, warehouse.
        const auto modify = receipt ? &eTavecDBCall::ModifyRKD : &eTavecDBCall::ModifyCKD;
        return saveChange(this, kind_, *id_, [&](eTavecDBCall& dbc) {
            (dbc.*modify)(*id_, source, type, date, handler, remark, warehouse);
        });
    }
    // Two kinds of failure are told apart: guarded returns false when the call itself fails, while
    // a duplicate number comes back as NumberTaken and sends the clerk to the number box.
    Outcome outcome = Outcome::Done;
    if (!guarded(this, [&] {
            outcome = addNote(kind_, {.number = s(number_->text()),
                                      .source = source,
                                      .date = date,
                                      .handler = handler,
                                      .remark = remark,
                                      .type = type,
                                      .warehouse = warehouse});
        }))
        return;
    if (outcome == Outcome::NumberTaken)
        return refuse(this, receipt ? QStringLiteral("入库单编号重复") : QStringLiteral("出库单编号重复"),
                      number_);
    entriesStored();
    MainWindow::refreshIfOpen(refresherOf(kind_));
    // The window stays open after storing, so the button is disabled to keep a second click from
    // entering the same note again.
    ok_->setEnabled(false);
}

} // namespace tavik::ui::stock
