#pragma once

// The purchasing and retail writes that touch more than one row or decide on
// a document's stored state. Plain functions: each takes values, runs in one
// unit of work (all or nothing) and tells the window what happened; failures
// of the library are thrown for the window's failure guard.

#include "facade/eTavecDBCall.h"

#include <optional>
#include <string>
#include <vector>

namespace tavik::ui::goods {

// The header of a purchase order or a purchase return, as the window holds it.
struct DocumentHeader {
    std::string number, supplier, warehouse, date, handler, remark;
};

// One purchase-order line, every value as typed.
struct OrderLine {
    std::string type, name, brand, series, colour, plannedQuantity, plannedPrice, plannedAmount,
        actualQuantity, actualPrice, actualAmount, remark;
};

// One purchase-return line: a product taken from a warehouse's stock.
struct ReturnLine {
    std::string type, name, brand, series, quantity, price, amount;
};

// Stores a line under `number`; with a header, the header is stored first and
// both are stored or neither (the first line of a new order or return). A
// new document's number that a stored one, or lines, of its kind carry
// already stores neither: false.
bool addOrderLine(const std::string& number, const OrderLine& line,
                  const std::optional<DocumentHeader>& header);
bool addReturnLine(const std::string& number, const ReturnLine& line,
                   const std::optional<DocumentHeader>& header);

// Stores the header alone (by "确定" before any line) under its typed
// number, checked in the same unit of work: NumberTaken, with nothing
// written, when a stored document, or lines, of its kind carry that number.
enum class HeaderSave { Saved, NumberTaken };
HeaderSave addOrderHeader(const DocumentHeader& header);
HeaderSave addReturnHeader(const DocumentHeader& header);

// Deletes a purchase order or return with every line of its stored number.
// False when the header was gone already (nothing is deleted then).
bool deletePurchaseOrder(Id order);
bool deletePurchaseReturn(Id purchaseReturn);

// The documents whose audit windows set their status, and the retail order a
// retail return was made from.
enum class DocumentKind { PurchaseOrder, PurchaseReturn, RetailReturn, RetailOrder };

// What a status button found: the move made, the document gone, the document
// completed (never set back), or not in the state the move starts from.
enum class StatusChange { Done, Missing, Completed, NotInState };
struct StatusOutcome {
    StatusChange change;
    std::string status; // the stored status after the click ("" when missing)
};

// "审核" (audit: 未审核 -> 已审核) or "撤销" (undo: 已审核 -> 未审核) of the
// document with this ID, decided on its stored status read at the click. The
// move applies to every document of its kind that carries the document's
// number (a retail order's returns share its number).
StatusOutcome changeStatus(DocumentKind kind, Id id, bool audit);
// The audit of a retail order, found by its number.
StatusOutcome auditRetailOrder(const std::string& number);

// A retail return as its entry window holds it.
struct RetailReturn {
    std::string number, customer, warehouse, date, handler, reason, payment, invoice, phone, address,
        returnDate;
};
// Stores the return and marks the ticked lines of its order returned, all or
// nothing. False when one of the lines was returned meanwhile (nothing is
// stored then).
bool storeRetailReturn(const RetailReturn& header, const std::vector<Id>& lines);

} // namespace tavik::ui::goods
