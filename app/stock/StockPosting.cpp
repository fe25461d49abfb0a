#include "stock/StockPosting.h"

#include "core/NumberText.h"
#include "core/Text.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "ui/DocumentNumbers.h"

#include <vector>

namespace tavik::ui::stock {

namespace {

constexpr const char* Audited = "已审核";
constexpr const char* WriteOff = "坏件销毁";
constexpr const char* ReturnIssue = "退货出库";
constexpr const char* RetailIssue = "零售出库";

// One line of a document as the ledger takes it: the product by its four
// texts, and the stored quantity, unit price and amount.
struct Line {
    std::string type, name, brand, series;
    double quantity = 0, price = 0, amount = 0;
};

double number(const RecordText& text, const char* what) {
    if (auto value = parseNumber(text.view()))
        return *value;
    throw db::DbError("审核", db::LibraryError::BadNumber,
                      std::string("明细的") + what + "不是数字: \"" + headOf(text.view()) + "\"");
}

template <class R, class Texts> std::vector<Line> linesOf(const Records<R>& records, Texts texts) {
    std::vector<Line> lines;
    if (records)
        for (const auto& r : *records)
            lines.push_back(texts(r));
    return lines;
}

// Lines of source documents and of adjustments (LX, MC, PP, XL, JHSL, JHDJ, JHSumFee).
template <class R> Line plannedLine(const R& r) {
    return {r.LX.str(),
            r.MC.str(),
            r.PP.str(),
            r.XL.str(),
            number(r.JHSL, "数量"),
            number(r.JHDJ, "单价"),
            number(r.JHSumFee, "金额")};
}

Line transferLine(const ZKDNRRecord& r) {
    return {r.LXMC.str(),
            r.MC.str(),
            r.FAC.str(),
            r.JXType.str(),
            number(r.SL, "数量"),
            number(r.JHJ, "单价"),
            number(r.JSumFee, "金额")};
}

// The signs one ledger row gives a line: the amount follows the quantity.
struct Signs {
    double quantity;
    double price;
};
constexpr Signs In{1, 1};
constexpr Signs Out{-1, 1};       // an issue: the unit price stays positive
constexpr Signs Reversed{-1, -1}; // everything taken back

std::string signedText(double value, double sign) {
    return formatNumber(value == 0 ? 0.0 : sign * value);
}

// The mark an audit books its rows under: the document's kind and number
// (numbers are unique within a kind, and an audited document keeps its own).
std::string markOf(Document kind, const std::string& number) {
    static const char* const kinds[] = {
        "入库单:", "出库单:", "转库单:", "调整单:"}; // in the order of Document
    return kinds[static_cast<int>(kind)] + number;
}

// A movement of a line in a warehouse, as the ledger books it.
BookedLine movementOf(const Line& line, Signs signs, const std::string& warehouse) {
    return {line.type,
            line.name,
            line.brand,
            line.series,
            signedText(line.quantity, signs.quantity),
            signedText(line.price, signs.price),
            signedText(line.amount, signs.quantity),
            warehouse};
}

// Books the lines in a warehouse under the audit's mark (none for the undo
// of an audit that booked its rows without one), a batch of lines to a
// statement. The product's code, alert lines and selling price come from its
// ledger rows; a product without any row yet gets no code and 0 for the
// alert lines and the price.
void bookAll(eTavecDBCall& dbc, const std::vector<Line>& lines, Signs signs, const std::string& warehouse,
             const std::string* mark) {
    std::vector<BookedLine> movements;
    movements.reserve(lines.size());
    for (const auto& line : lines)
        movements.push_back(movementOf(line, signs, warehouse));
    dbc.AddDQKCOfLines(movements, mark);
}

// What an undo multiplies an audited row's unit price by: receipts and
// adjustments give the price the quantity's sign, issues and transfers keep
// it positive.
constexpr double PriceWithQuantity = -1;
constexpr double PriceKept = 1;

// The undo of an audit books the opposite of the rows that audit booked under
// `mark`, read back from the ledger: whatever became of the document's lines
// or header since, the two net to zero. A document audited before rows
// carried their document is taken back from its lines as they stand now
// (`legacy`), by unmarked rows like the ones it booked.
void takeBack(eTavecDBCall& dbc, const std::string& mark, double priceSign,
              const std::function<void()>& legacy) {
    if (dbc.ReverseDQKCOfDocument(mark, priceSign) == 0 && dbc.DQKCOfDocumentUnknown(mark))
        legacy();
}

// The one record a reader found by ID, or none.
template <class R> const R* single(const Records<R>& found) {
    return found && !found->empty() ? &found->front() : nullptr;
}

// A status move of a document or of a source, by number.
using Step = Rows (eTavecDBCall::*)(Text);

// The document a reader found, once its mark moved it; none (and why in
// `refused`) when it is gone or not in the state the mark expects.
template <class R> const R* marked(eTavecDBCall& dbc, const Records<R>& found, Step mark, Outcome& refused) {
    const R* document = single(found);
    if (!document) {
        refused = Outcome::NotFound;
        return nullptr;
    }
    if ((dbc.*mark)(document->BH.str()) != 1) {
        refused = Outcome::WrongState;
        return nullptr;
    }
    return document;
}

// Moves the source and keeps the work only when a source header moved (a
// retail order's returns share its number and move together).
Outcome moveSource(db::UnitOfWork& work, eTavecDBCall& dbc, Step step, const std::string& source) {
    if (!step || (dbc.*step)(source) == 0)
        return Outcome::SourceNotReady;
    work.commit();
    return Outcome::Done;
}

// Whether a return of the retail order is audited and not yet completed.
bool anyReturnAudited(eTavecDBCall& dbc, const std::string& order) {
    const auto found = dbc.ShowLSTHDByWN("SELECT lsthdID FROM lsthd WHERE BH = ? AND Status = ?",
                                         {order, std::string(Audited)});
    return found && !found->empty();
}

// What every posting shares: in one unit of work, the document read by its
// ID and its status moved first (an audit only from "未审核", an undo only
// from "已审核"); then `bookLines` books its lines under the mark its ledger rows
// carry, moves its source and commits the work, or says why it did not.
template <class R, class Book>
Outcome post(Document kind, Id id, Posting posting, Records<R> (eTavecDBCall::*read)(Id), Step auditMark,
             Step undoMark, Book bookLines) {
    const bool audit = posting == Posting::Audit;
    db::UnitOfWork work;
    eTavecDBCall dbc;
    Outcome refused = Outcome::Done;
    const auto found = (dbc.*read)(id);
    const R* document = marked(dbc, found, audit ? auditMark : undoMark, refused);
    if (!document)
        return refused;
    return bookLines(work, dbc, document, audit, markOf(kind, document->BH.str()));
}

} // namespace

Outcome postReceipt(Id receiptId, Posting posting) {
    return post(
        Document::Receipt, receiptId, posting, &eTavecDBCall::ShowRKDByID, &eTavecDBCall::SHENHERKD,
        &eTavecDBCall::SHENHERKDCX,
        [&](db::UnitOfWork& work, eTavecDBCall& dbc, const RKDRecord* receipt, bool audit,
            const std::string& mark) {
            // The source's kind is told by the first letter of its number.
            const std::string source = receipt->DDBH.str(), warehouse = receipt->CK.str();
            const bool fromOrder = source.starts_with('C'), fromReturn = source.starts_with('L');
            const Step step = fromOrder ? (audit ? &eTavecDBCall::WCCGD : &eTavecDBCall::CXCGD) : nullptr;
            // The lines as they stand: an order's, or the returned lines of a retail
            // order that this receipt takes in (all its returned lines, for an audit
            // booked before receipts recorded the lines they took in).
            auto lines = [&](bool legacy) {
                if (fromOrder)
                    return linesOf(dbc.ShowDDNR(source), plannedLine<DDNRRecord>);
                if (fromReturn)
                    return linesOf(legacy ? dbc.ShowTHNR2(source) : dbc.ShowTHNRToReceive(source, receiptId),
                                   plannedLine<LSNRRecord>);
                return std::vector<Line>{};
            };
            if (audit)
                bookAll(dbc, lines(false), In, warehouse, &mark);
            else
                takeBack(dbc, mark, PriceWithQuantity,
                         [&] { bookAll(dbc, lines(true), Reversed, warehouse, nullptr); });
            if (!fromReturn)
                return moveSource(work, dbc, step, source);
            // The returns of one order share its number and its status, while each
            // receipt of the order takes in its own lines: another receipt's audit
            // may have completed the returns already (this one then takes in again
            // only what its undone audit gave back), or its undo reopened them.
            bool ready = false;
            if (audit) {
                const Rows own = dbc.ReclaimTHNR(source, receiptId);
                dbc.ReceiveTHNR(source, receiptId);
                ready = dbc.WCLSTHD(source) > 0 || own > 0;
            } else {
                const Rows held = dbc.UnreceiveTHNR(source, receiptId);
                ready = dbc.CXLSTHD(source) > 0 || held > 0 || anyReturnAudited(dbc, source);
            }
            if (!ready)
                return Outcome::SourceNotReady;
            work.commit();
            return Outcome::Done;
        });
}

std::string issueWarehouse(eTavecDBCall& dbc, const CKDRecord& issue) {
    if (!issue.CK.empty())
        return issue.CK.str();
    const std::string source = issue.DDBH.str();
    if (issue.LX == ReturnIssue) {
        if (const auto header = dbc.ShowCKByBH1(source); const auto* h = single(header))
            return h->CK.str();
    } else if (issue.LX == RetailIssue) {
        if (const auto header = dbc.ShowCKByBH2(source); const auto* h = single(header))
            return h->CK.str();
    }
    return {};
}

Outcome postIssue(Id issueId, Posting posting) {
    return post(Document::Issue, issueId, posting, &eTavecDBCall::ShowCKDByID, &eTavecDBCall::SHENHECKD,
                &eTavecDBCall::SHENHECKDCX,
                [&](db::UnitOfWork& work, eTavecDBCall& dbc, const CKDRecord* issue, bool audit,
                    const std::string& mark) {
                    // The type tells the source: a purchase return or a retail order.
                    const std::string source = issue->DDBH.str();
                    const bool toSupplier = issue->LX == ReturnIssue, sold = issue->LX == RetailIssue;
                    Step step = nullptr;
                    if (toSupplier)
                        step = audit ? &eTavecDBCall::WCCGTH : &eTavecDBCall::CXCGTHD;
                    else if (sold)
                        step = audit ? &eTavecDBCall::WCLSDD : &eTavecDBCall::CXLSDD;
                    auto lines = [&] {
                        if (toSupplier)
                            return linesOf(dbc.ShowTHNR(source), plannedLine<THNRRecord>);
                        if (sold)
                            return linesOf(dbc.ShowLSNR(source), plannedLine<LSNRRecord>);
                        return std::vector<Line>{};
                    };
                    if (audit)
                        bookAll(dbc, lines(), Out, issueWarehouse(dbc, *issue), &mark);
                    else
                        takeBack(dbc, mark, PriceKept,
                                 [&] { bookAll(dbc, lines(), In, issueWarehouse(dbc, *issue), nullptr); });
                    return moveSource(work, dbc, step, source);
                });
}

Outcome postTransfer(Id transferId, Posting posting) {
    return post(Document::Transfer, transferId, posting, &eTavecDBCall::ShowZKDByID, &eTavecDBCall::SHENHEZKD,
                &eTavecDBCall::SHENHEZKDCX,
                [&](db::UnitOfWork& work, eTavecDBCall& dbc, const ZKDRecord* transfer, bool audit,
                    const std::string& mark) {
                    // Each line leaves one warehouse and enters the other; the undo reverses both.
                    auto move = [&](bool out, const std::string* under) {
                        std::vector<BookedLine> movements;
                        for (const auto& line : linesOf(dbc.ShowZKNR(transfer->BH.str()), transferLine)) {
                            movements.push_back(movementOf(line, out ? Out : In, transfer->CKC.str()));
                            movements.push_back(movementOf(line, out ? In : Out, transfer->CKR.str()));
                        }
                        dbc.AddDQKCOfLines(movements, under);
                    };
                    if (audit)
                        move(true, &mark);
                    else
                        takeBack(dbc, mark, PriceKept, [&] { move(false, nullptr); });
                    work.commit();
                    return Outcome::Done;
                });
}

Outcome postAdjustment(Id adjustmentId, Posting posting) {
    return post(Document::Adjustment, adjustmentId, posting, &eTavecDBCall::ShowKCTZByID,
                &eTavecDBCall::SHENHETZD, &eTavecDBCall::SHENHETZDCX,
                [&](db::UnitOfWork& work, eTavecDBCall& dbc, const KCTZRecord* adjustment, bool audit,
                    const std::string& mark) {
                    // A write-off takes its lines out of stock; any other category adds them.
                    const bool writeOff = adjustment->LX == WriteOff;
                    auto post = [&](const std::string* under) {
                        bookAll(dbc, linesOf(dbc.ShowTZNRByBH(adjustment->BH.str()), plannedLine<TZNRRecord>),
                                writeOff == audit ? Reversed : In, adjustment->CK.str(), under);
                    };
                    if (audit)
                        post(&mark);
                    else
                        takeBack(dbc, mark, PriceWithQuantity, [&] { post(nullptr); });
                    work.commit();
                    return Outcome::Done;
                });
}

namespace {
// The stored number and status of a document.
struct Stored {
    std::string number, status;
};

template <class R> std::optional<Stored> stored(const Records<R>& found) {
    if (const R* r = single(found))
        return Stored{r->BH.str(), r->Status.str()};
    return std::nullopt;
}

std::optional<Stored> storedDocument(eTavecDBCall& dbc, Document kind, Id id) {
    switch (kind) {
    case Document::Receipt:
        return stored(dbc.ShowRKDByID(id));
    case Document::Issue:
        return stored(dbc.ShowCKDByID(id));
    case Document::Transfer:
        return stored(dbc.ShowZKDByID(id));
    case Document::Adjustment:
        return stored(dbc.ShowKCTZByID(id));
    }
    return std::nullopt;
}

// Whether a new document may not take the owner's number: a stored document
// carries it, or lines do that the window did not store (left by a document
// renumbered or never stored, they would join the new one). Lines the window
// stored hold the number for it: then only the documents are asked.
bool newNumberTaken(eTavecDBCall& dbc, const LinesOwner& owner) {
    const bool transfer = owner.kind == Document::Transfer;
    const char* columns = owner.linesStored ? (transfer ? "zkd" : "kctz")
                                            : (transfer ? numbers::Transfer : numbers::Adjustment).takenIn;
    return dbc.DocumentNumberTaken(columns, owner.number);
}

// A stored transfer or adjustment by its number (receipts and issues have no
// lines of their own).
std::optional<Stored> storedByNumber(eTavecDBCall& dbc, Document kind, const std::string& number) {
    switch (kind) {
    case Document::Transfer:
        return stored(dbc.ShowZKDByBH(number));
    case Document::Adjustment:
        return stored(dbc.ShowKCTZByBH(number));
    case Document::Receipt:
    case Document::Issue:
        break;
    }
    return std::nullopt;
}

Outcome linesOpen(eTavecDBCall& dbc, const LinesOwner& owner) {
    if (!owner.id && !owner.headerStored)
        return newNumberTaken(dbc, owner) ? Outcome::NumberTaken : Outcome::Done;
    const auto document =
        owner.id ? storedDocument(dbc, owner.kind, *owner.id) : storedByNumber(dbc, owner.kind, owner.number);
    if (!document)
        return Outcome::NotFound;
    return document->status == Audited ? Outcome::Audited : Outcome::Done;
}
} // namespace

Outcome linesOpen(const LinesOwner& owner) {
    eTavecDBCall dbc;
    return linesOpen(dbc, owner);
}

Outcome changeLines(const LinesOwner& owner, const std::function<void(eTavecDBCall& dbc)>& change) {
    db::UnitOfWork work;
    eTavecDBCall dbc;
    if (const Outcome refused = linesOpen(dbc, owner); refused != Outcome::Done)
        return refused;
    change(dbc);
    work.commit();
    return Outcome::Done;
}

Outcome storeHeader(const LinesOwner& owner, const std::function<void(eTavecDBCall& dbc)>& store) {
    return changeLines(owner, store);
}

Outcome addNote(Document kind, const NoteHeader& n) {
    const bool receipt = kind == Document::Receipt;
    const auto add = receipt ? &eTavecDBCall::AddRKD : &eTavecDBCall::AddCKD;
    const bool stored = storeUnderNewNumber(
        receipt ? numbers::StockReceipt : numbers::StockIssue, QString::fromStdString(n.number),
        [&] { (eTavecDBCall().*add)(n.number, n.source, n.date, n.handler, n.remark, n.type, n.warehouse); });
    return stored ? Outcome::Done : Outcome::NumberTaken;
}

std::optional<std::string> statusOf(Document kind, Id id) {
    eTavecDBCall dbc;
    if (auto document = storedDocument(dbc, kind, id))
        return document->status;
    return std::nullopt;
}

Outcome changeUnaudited(Document kind, Id id,
                        const std::function<void(eTavecDBCall& dbc, const std::string& number)>& change) {
    db::UnitOfWork work;
    eTavecDBCall dbc;
    const auto document = storedDocument(dbc, kind, id);
    if (!document)
        return Outcome::NotFound;
    if (document->status == Audited)
        return Outcome::Audited;
    // A receipt changed or deleted gives the returned lines its undone audit
    // left waiting for it to any receipt of their order.
    if (kind == Document::Receipt)
        if (const auto found = dbc.ShowRKDByID(id); const auto* receipt = single(found))
            dbc.ReleaseTHNR(receipt->DDBH.str(), id);
    change(dbc, document->number);
    work.commit();
    return Outcome::Done;
}

Outcome deleteDocument(Document kind, Id id) {
    return changeUnaudited(kind, id, [&](eTavecDBCall& dbc, const std::string& number) {
        switch (kind) {
        case Document::Receipt:
            dbc.RemoveRKD(id);
            break;
        case Document::Issue:
            dbc.RemoveCKD(id);
            break;
        case Document::Transfer:
            dbc.DeleteZKD(id);
            dbc.DeleteZKDNRByBH(number);
            break;
        case Document::Adjustment:
            dbc.DeleteTZD(id);
            dbc.DeleteTZNRByBH(number);
            break;
        }
    });
}

Rows addAdjustmentLine(const std::string& number, const AdjustmentLine& line,
                       const AdjustmentHeader* header) {
    db::UnitOfWork work;
    eTavecDBCall dbc;
    if (header)
        dbc.KCTZ(number, header->category, header->warehouse, header->date, header->handler, header->remark);
    const Rows stored = dbc.AddTZNR(line.type, line.name, line.brand, line.series, line.quantity, line.price,
                                    line.amount, line.remark, line.colour, number);
    work.commit();
    return stored;
}

} // namespace tavik::ui::stock
