/*
 * Turns stored stock documents into list rows and totals, and turns the outcome of a posting,
 * change or delete into messages, button states and list refreshes. Records go from a facade
 * reader through a column function into a ReportList, and the total is then read back from that
 * list. Changes run the other way: a window's click calls a StockPosting function inside guarded,
 * and the returned Outcome decides what is shown and whether the window closes. Nothing is kept
 * between calls, so a status is read anew from storage whenever it matters. An empty source kind
 * is a normal input and means that there is no source to look up.
 */
#include "stock/StockCommon.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "ui/Controls.h"
#include "ui/Dialog.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/LinesFrame.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tavik::ui::stock {

std::optional<Source> receiptSource(const QString& number) {
    // The match is case-sensitive: "C17" is a purchase order, while "c17" and an empty number give
    // none. postReceipt tests the same two letters itself, so a change here needs one there.
    if (number.startsWith(u'C'))
        return Source::PurchaseOrder;
    if (number.startsWith(u'L'))
        return Source::RetailReturn;
    return std::nullopt;
}

std::optional<Source> issueSource(const QString& type) {
    // The whole text must match. postIssue compares against its own constants of the same texts,
    // so both places must agree.
    if (type == ReturnIssue)
        return Source::PurchaseReturn;
    if (type == RetailIssue)
        return Source::RetailOrder;
    return std::nullopt;
}

namespace {
// Whether there are headers and every one is completed (a retail order's
// returns share its number).
template <class R> bool allCompleted(const Records<R>& headers) {
    // Without this check an unknown number would skip the loop and count as completed.
    if (!headers || headers->empty())
        return false;
    for (const auto& h : *headers)
        if (h.Status != "已完成")
            return false;
    return true;
}
} // namespace

bool sourceCompleted(std::optional<Source> kind, const QString& number) {
    if (!kind)
        return false;
    auto dbc = newFacade();
    // The number is bound to the placeholder and never becomes part of the SQL text.
    const db::Params value{s(number)};
    switch (*kind) {
    case Source::PurchaseOrder:
        return allCompleted(dbc->ShowCGByWN("SELECT * FROM cgdd WHERE BH = ?", value));
    case Source::RetailReturn:
        return allCompleted(dbc->ShowLSTHDByWN("SELECT * FROM lsthd WHERE BH = ?", value));
    case Source::PurchaseReturn:
        return allCompleted(dbc->ShowTHByWN("SELECT * FROM cgth WHERE BH = ?", value));
    case Source::RetailOrder:
        return allCompleted(dbc->ShowLSDByWN("SELECT * FROM lsdd WHERE BH = ?", value));
    }
    return false;
}

ReportList* makeSourceLineList(QWidget* parent) {
    // The order of the headings is a contract with the rows built in showSourceLines: 5 to 7 hold
    // the planned figures, 8 to 10 the actual ones and 11 the remark.
    return makeList(parent, QStringLiteral("lstCGNR"),
                    {QStringLiteral("产品类型"), QStringLiteral("产品名称"), QStringLiteral("品牌"),
                     QStringLiteral("系列"), QStringLiteral("颜色"), QStringLiteral("计划数量"),
                     QStringLiteral("计划单价"), QStringLiteral("计划金额"), QStringLiteral("实际数量"),
                     QStringLiteral("实际单价"), QStringLiteral("实际金额"), QStringLiteral("备注")});
}

namespace {
// A line of a purchase return, retail order or retail return: the planned
// columns only.
template <class R> QStringList plannedColumns(const R& r) {
    // The empty cells hold the places of the colour (4) and of columns 8 to 11, so the planned
    // amount still lands in column 7.
    return {text(r.LX),   text(r.MC),       text(r.PP), text(r.XL), {}, text(r.JHSL),
            text(r.JHDJ), text(r.JHSumFee), {},         {},         {}, {}};
}

// Every line list holds its amount in column 7, which the total sums.
constexpr int AmountColumn = 7;

template <class R, class Columns> ListTotal fill(ReportList* list, const Records<R>& lines, Columns columns) {
    // Null or empty records add no row but still pass through beginFill, endFill and the total.
    // Each row is keyed by its line's ID.
    list->beginFill();
    if (lines)
        for (const auto& line : *lines)
            list->addRow(toKey(text(line.ID)), columns(line));
    list->endFill();
    return columnTotal(list, AmountColumn);
}
} // namespace

ListTotal showSourceLines(ReportList* list, std::optional<Source> kind, const QString& number,
                          std::optional<ReceiptOf> receipt) {
    // Rows of a source shown before must not stay when the new one has no known kind.
    if (!kind) {
        list->clearRows();
        return {};
    }
    auto dbc = newFacade();
    const std::string bh = s(number);
    switch (*kind) {
    case Source::PurchaseOrder:
        return fill(list, dbc->ShowDDNR(bh), [](const DDNRRecord& r) {
            return QStringList{text(r.LX),    text(r.MC),   text(r.PP),       text(r.XL),
                               text(r.Color), text(r.JHSL), text(r.JHDJ),     text(r.JHSumFee),
                               text(r.SJSL),  text(r.SJDJ), text(r.sJSumFee), text(r.Descri)};
        });
    case Source::RetailReturn:
        // A receipt {12, audited} lists the lines it holds, {12, not audited} the lines it would
        // take in, and no receipt asks with ID 0. postReceipt books an audit from the same
        // ShowTHNRToReceive query, so the window shows what the audit will book.
        return fill(list,
                    receipt && receipt->audited ? dbc->ShowTHNRReceived(bh, receipt->id)
                                                : dbc->ShowTHNRToReceive(bh, receipt ? receipt->id : 0),
                    plannedColumns<LSNRRecord>);
    case Source::PurchaseReturn:
        return fill(list, dbc->ShowTHNR(bh), plannedColumns<THNRRecord>);
    case Source::RetailOrder:
        return fill(list, dbc->ShowLSNR(bh), plannedColumns<LSNRRecord>);
    }
    return {};
}

ReportList* makeLineList(QWidget* parent) {
    return makeList(parent, QStringLiteral("lstCGNR"),
                    {QStringLiteral("产品类型"), QStringLiteral("产品名称"), QStringLiteral("品牌"),
                     QStringLiteral("系列"), QStringLiteral("颜色"), QStringLiteral("数量"),
                     QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("备注")});
}

ListTotal showTransferLines(ReportList* list, const QString& number) {
    // FAC fills the brand column and JXType the series, as transferLine does for the ledger. The
    // blank colour cell keeps the amount in column 7.
    return fill(list, newFacade()->ShowZKNR(s(number)), [](const ZKDNRRecord& r) {
        return QStringList{text(r.LXMC), text(r.MC),      text(r.FAC), text(r.JXType), {}, text(r.SL),
                           text(r.JHJ),  text(r.JSumFee), {}};
    });
}

ListTotal showAdjustmentLines(ReportList* list, const QString& number) {
    return fill(list, newFacade()->ShowTZNRByBH(s(number)), [](const TZNRRecord& r) {
        return QStringList{text(r.LX),   text(r.MC),   text(r.PP),       text(r.XL),    text(r.Color),
                           text(r.JHSL), text(r.JHDJ), text(r.JHSumFee), text(r.Descri)};
    });
}

QPushButton* printButton(QWidget* owner, const QString& objectName) {
    QPushButton* button = makeButton(owner, objectName, QStringLiteral("打印"), [] {});
    button->setEnabled(false);
    return button;
}

void insertBeforeLeave(QHBoxLayout* row, QPushButton* button) {
    // The leave button must be the last item: in a row of two, the new button goes in at index 1,
    // between them.
    row->insertWidget(row->count() - 1, button);
}

void showOutcome(QWidget* parent, Outcome outcome, Posting posting) {
    // The posting changes the wording of WrongState and SourceNotReady only; the other messages
    // ignore it.
    const bool audit = posting == Posting::Audit;
    switch (outcome) {
    case Outcome::Done:
        return;
    case Outcome::NotFound:
        return infoBox(parent, QStringLiteral("该单据已不存在"));
    case Outcome::WrongState:
        return infoBox(parent, audit ? QStringLiteral("该单据不是未审核状态，未能审核")
                                     : QStringLiteral("该单据不是已审核状态，未能撤销"));
    case Outcome::SourceNotReady:
        return infoBox(parent, audit ? QStringLiteral("关联单据不是已审核状态，未能审核")
                                     : QStringLiteral("关联单据不是已完成状态，未能撤销"));
    case Outcome::Audited:
        return infoBox(parent, QStringLiteral("该单据已审核，请先撤销审核"));
    case Outcome::NumberTaken:
        return infoBox(parent, QStringLiteral("单据编号重复"));
    }
}

void offerByStatus(const QString& status, QPushButton* audit, QPushButton* undo) {
    // Buttons are only switched off here, never on, so both must be enabled beforehand.
    if (status == QStringLiteral("未审核"))
        undo->setEnabled(false);
    if (status == QStringLiteral("已审核"))
        audit->setEnabled(false);
}

Refresh refresherOf(Document kind) {
    switch (kind) {
    case Document::Receipt:
        return Refresh::RKDShow;
    case Document::Issue:
        return Refresh::CKDShow;
    case Document::Transfer:
        return Refresh::ZKDShow;
    case Document::Adjustment:
        return Refresh::ShowTZ;
    }
    return Refresh::None;
}

bool refusedAsAudited(QWidget* parent, Document kind, Id id) {
    // A document that is gone has no status, which differs from the text, so it is not refused
    // here.
    if (statusOf(kind, id) != std::optional<std::string>("已审核"))
        return false;
    showOutcome(parent, Outcome::Audited);
    return true;
}

void removeDocument(QWidget* parent, Document kind, Id id) {
    // Checking first spares the user a pointless question. deleteDocument checks again within its
    // unit of work, because the document may be audited while the question is open.
    if (refusedAsAudited(parent, kind, id) || !confirmDelete(parent))
        return;
    Outcome outcome = Outcome::Done;
    if (!guarded(parent, [&] { outcome = deleteDocument(kind, id); }))
        return;
    // NotFound gets no message, but the list is still refreshed.
    if (outcome == Outcome::Audited)
        showOutcome(parent, outcome);
    MainWindow::refreshIfOpen(refresherOf(kind));
}

void saveChange(Dialog* window, Document kind, Id id, const std::function<void(eTavecDBCall& dbc)>& change) {
    Outcome outcome = Outcome::Done;
    if (!guarded(window, [&] {
            // The commit follows `change`, so an exception thrown in it leaves the work
            // uncommitted.
            outcome = changeUnaudited(kind, id, [&](eTavecDBCall& dbc, const std::string&) { change(dbc); });
        }))
        return;
    showOutcome(window, outcome);
    if (outcome != Outcome::Done)
        return;
    MainWindow::refreshIfOpen(refresherOf(kind));
    window->accept();
}

namespace {
Outcome post(Document kind, Id id, Posting posting) {
    switch (kind) {
    case Document::Receipt:
        return postReceipt(id, posting);
    case Document::Issue:
        return postIssue(id, posting);
    case Document::Transfer:
        return postTransfer(id, posting);
    case Document::Adjustment:
        return postAdjustment(id, posting);
    }
    return Outcome::NotFound;
}
} // namespace

QHBoxLayout* auditRow(Dialog* window, Document kind, Id id, const QString& auditName, const QString& undoName,
                      QPushButton** audit, QPushButton** undo,
                      const std::function<void(const QString& status)>& statusStored) {
    // The clicks come after auditRow has returned, so everything is captured by value. `button`
    // points to the caller's pointer variable, which must therefore live as long as the buttons
    // can be clicked: a window member, not a local.
    auto run = [window, kind, id, statusStored](QPushButton** button, Posting posting) {
        Outcome outcome = Outcome::Done;
        if (!guarded(window, [&] { outcome = post(kind, id, posting); }))
            return;
        showOutcome(window, outcome, posting);
        // The refresh also follows a refusal, since WrongState can mean that the status was
        // changed elsewhere and the list is out of date.
        MainWindow::refreshIfOpen(refresherOf(kind));
        if (outcome != Outcome::Done)
            return;
        (*button)->setEnabled(false);
        statusStored(posting == Posting::Audit ? QStringLiteral("已审核") : QStringLiteral("未审核"));
    };
    // The row has no parent yet; the caller has to add it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    *audit =
        makeButton(window, auditName, QStringLiteral("审核"), [run, audit] { run(audit, Posting::Audit); });
    *undo = makeButton(window, undoName, QStringLiteral("撤销"), [run, undo] { run(undo, Posting::Undo); });
    row->addWidget(*audit);
    row->addWidget(*undo);
    row->addWidget(leaveButton(window));
    return row;
}

} // namespace tavik::ui::stock
