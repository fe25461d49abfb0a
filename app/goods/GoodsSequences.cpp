#include "goods/GoodsSequences.h"

#include "db/UnitOfWork.h"
#include "ui/DocumentNumbers.h"
#include "ui/Library.h"

#include <functional>
#include <set>

namespace tavik::ui::goods {

namespace {
const std::string Unaudited = "未审核";
const std::string Audited = "已审核";
const std::string Completed = "已完成";

// A document as a status button sees it: its number and stored status.
struct StoredDocument {
    std::string number, status;
};

template <class R> std::optional<StoredDocument> firstOf(const Records<R>& records) {
    if (!records || records->empty())
        return std::nullopt;
    return StoredDocument{std::string(records->front().BH), std::string(records->front().Status)};
}

// How each kind of document is read by its ID and moved by its number.
struct StatusMoves {
    std::function<std::optional<StoredDocument>(eTavecDBCall&, Id)> read;
    std::function<Rows(eTavecDBCall&, const std::string&)> audit, undo;
};

StatusMoves movesOf(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::PurchaseOrder:
        return {[](eTavecDBCall& dbc, Id id) { return firstOf(dbc.ShowCGByID(id)); },
                [](eTavecDBCall& dbc, const std::string& bh) { return dbc.SHENHECGD(bh); },
                [](eTavecDBCall& dbc, const std::string& bh) { return dbc.SHENHECGDCX(bh); }};
    case DocumentKind::PurchaseReturn:
        return {[](eTavecDBCall& dbc, Id id) { return firstOf(dbc.ShowTHByID(id)); },
                [](eTavecDBCall& dbc, const std::string& bh) { return dbc.SHENHETHD(bh); },
                [](eTavecDBCall& dbc, const std::string& bh) { return dbc.SHENHETHDCX(bh); }};
    case DocumentKind::RetailReturn:
        return {[](eTavecDBCall& dbc, Id id) { return firstOf(dbc.ShowLSTHDByID(id)); },
                [](eTavecDBCall& dbc, const std::string& bh) { return dbc.SHENHELSTHD(bh); },
                [](eTavecDBCall& dbc, const std::string& bh) { return dbc.SHENHELSTHDCX(bh); }};
    case DocumentKind::RetailOrder:
        break;
    }
    return {[](eTavecDBCall& dbc, Id id) { return firstOf(dbc.ShowLSDByID(id)); },
            [](eTavecDBCall& dbc, const std::string& bh) { return dbc.SHENHELSD(bh); },
            [](eTavecDBCall& dbc, const std::string& bh) { return dbc.SHENHELSDCX(bh); }};
}

// Decides on the stored document and moves it; `read` finds it again after the move.
StatusOutcome move(eTavecDBCall& dbc, const std::function<std::optional<StoredDocument>()>& read,
                   const StatusMoves& moves, bool audit) {
    const auto before = read();
    if (!before)
        return {StatusChange::Missing, {}};
    if (before->status == Completed)
        return {StatusChange::Completed, before->status};
    if (before->status != (audit ? Unaudited : Audited))
        return {StatusChange::NotInState, before->status};
    if ((audit ? moves.audit : moves.undo)(dbc, before->number) == 0)
        return {StatusChange::NotInState, before->status};
    const auto after = read();
    return {StatusChange::Done, after ? after->status : std::string()};
}
} // namespace

namespace {
bool newNumberTaken(const NumberKind& kind, const std::string& number,
                    const std::optional<DocumentHeader>& header, const db::UnitOfWork& work) {
    return header && numberTaken(kind, QString::fromStdString(number), work);
}
} // namespace

bool addOrderLine(const std::string& number, const OrderLine& line,
                  const std::optional<DocumentHeader>& header) {
    db::UnitOfWork work;
    if (newNumberTaken(numbers::PurchaseOrder, number, header, work))
        return false;
    auto dbc = newFacade();
    if (header)
        dbc->AddCG(number, header->supplier, header->warehouse, header->date, header->handler,
                   header->remark);
    dbc->AddDDNR(line.type, line.name, line.brand, line.series, line.plannedQuantity, line.plannedPrice,
                 line.plannedAmount, line.actualQuantity, line.actualPrice, line.actualAmount, line.remark,
                 line.colour, number);
    work.commit();
    return true;
}

bool addReturnLine(const std::string& number, const ReturnLine& line,
                   const std::optional<DocumentHeader>& header) {
    db::UnitOfWork work;
    if (newNumberTaken(numbers::PurchaseReturn, number, header, work))
        return false;
    auto dbc = newFacade();
    if (header)
        dbc->AddTH(number, header->supplier, header->warehouse, header->date, header->handler,
                   header->remark);
    dbc->AddTHNR(line.type, line.name, line.brand, line.series, line.quantity, number, line.price,
                 line.amount);
    work.commit();
    return true;
}

namespace {
// A header stored alone by `add` (AddCG, AddTH), its number checked in the same unit.
template <class Add> HeaderSave addHeader(const NumberKind& kind, Add add, const DocumentHeader& h) {
    const bool stored = storeUnderNewNumber(kind, QString::fromStdString(h.number), [&] {
        ((*newFacade()).*add)(h.number, h.supplier, h.warehouse, h.date, h.handler, h.remark);
    });
    return stored ? HeaderSave::Saved : HeaderSave::NumberTaken;
}
} // namespace

HeaderSave addOrderHeader(const DocumentHeader& header) {
    return addHeader(numbers::PurchaseOrder, &eTavecDBCall::AddCG, header);
}

HeaderSave addReturnHeader(const DocumentHeader& header) {
    return addHeader(numbers::PurchaseReturn, &eTavecDBCall::AddTH, header);
}

namespace {
// A header and every line of its stored number, all or nothing.
bool deleteDocument(DocumentKind kind, Id id) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    const auto stored = movesOf(kind).read(*dbc, id);
    if (!stored)
        return false;
    if (kind == DocumentKind::PurchaseOrder) {
        dbc->DeleteCGD(id);
        dbc->DeleteDDNRByBH(stored->number);
    } else {
        dbc->DeleteTHD(id);
        dbc->DeleteTHDNR(stored->number);
    }
    work.commit();
    return true;
}
} // namespace

bool deletePurchaseOrder(Id order) {
    return deleteDocument(DocumentKind::PurchaseOrder, order);
}

bool deletePurchaseReturn(Id purchaseReturn) {
    return deleteDocument(DocumentKind::PurchaseReturn, purchaseReturn);
}

StatusOutcome changeStatus(DocumentKind kind, Id id, bool audit) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    const StatusMoves moves = movesOf(kind);
    const StatusOutcome outcome = move(
        *dbc, [&] { return moves.read(*dbc, id); }, moves, audit);
    work.commit();
    return outcome;
}

StatusOutcome auditRetailOrder(const std::string& number) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    const StatusOutcome outcome = move(
        *dbc,
        [&] {
            return firstOf(dbc->ShowLSDByWN("SELECT lsddID, BH, Status FROM lsdd WHERE BH = ?", {number}));
        },
        movesOf(DocumentKind::RetailOrder), true);
    work.commit();
    return outcome;
}

bool storeRetailReturn(const RetailReturn& r, const std::vector<Id>& lines) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    dbc->AddLSTHD(r.number, r.customer, r.warehouse, r.date, r.handler, r.reason, r.payment, r.invoice,
                  r.phone, r.address, r.returnDate);
    // A line returned by another return meanwhile is not marked again, and
    // the unit rolls back.
    const std::set<Id> distinct(lines.begin(), lines.end());
    if (dbc->LSTHLines({distinct.begin(), distinct.end()}) != static_cast<Rows>(distinct.size()))
        return false;
    work.commit();
    return true;
}

} // namespace tavik::ui::goods
