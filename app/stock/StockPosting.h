#pragma once

// The warehouse's business sequences that write more than one row: the audit
// of a stock document into the ledger and its undo, the delete of a document
// with its lines, a change of a document's header, and an adjustment line
// stored together with its header. Each runs in one unit of work and keeps
// everything or nothing. They take record IDs and values, never widgets.
//
// An audit reads the document, its source and its lines from storage, marks
// the document first, books the ledger rows only when the mark moved it, then
// moves the source (receipts and issues) and keeps the work only when that
// moved one header too. An undo books the opposite of the rows its audit
// booked, read back from the ledger, whatever became of the document's lines
// since: a completed purchase order stays open to changes.

#include "facade/eTavecDBCall.h"

#include <functional>
#include <optional>
#include <string>

namespace tavik::ui::stock {

enum class Posting { Audit, Undo };

enum class Outcome {
    Done,
    NotFound,       // the document is no longer stored
    WrongState,     // an audit of a document not "未审核", an undo of one not "已审核"
    SourceNotReady, // the source is not "已审核" (audit) or "已完成" (undo), or there is none
    Audited,        // a change or delete of an audited document
    NumberTaken,    // a new document's number is another stored document's
};

Outcome postReceipt(Id receiptId, Posting posting);
// The warehouse an issue's goods leave: its own, or its source's when it names none.
std::string issueWarehouse(eTavecDBCall& dbc, const CKDRecord& issue);
Outcome postIssue(Id issueId, Posting posting);
Outcome postTransfer(Id transferId, Posting posting);
Outcome postAdjustment(Id adjustmentId, Posting posting);

enum class Document { Receipt, Issue, Transfer, Adjustment };

// The stored status of a document; none when it is not stored.
std::optional<std::string> statusOf(Document kind, Id id);

// Runs `change` (given the document's stored number) on a document that is
// stored and not audited, in one unit of work. An audited document keeps
// its ledger rows, which its undo must take back as they were booked, so it
// is neither changed nor deleted until its audit is undone.
Outcome changeUnaudited(Document kind, Id id,
                        const std::function<void(eTavecDBCall& dbc, const std::string& number)>& change);

// Deletes a document that is not audited: a receipt or issue (its header
// only: its lines are its source's), a transfer or adjustment with its lines.
Outcome deleteDocument(Document kind, Id id);

// The transfer or adjustment whose lines a window writes: a stored one by its
// ID (a modify window), or a new one by its number (an entry window, whose
// header is stored already or still to come, and which may have stored lines
// under the number already).
struct LinesOwner {
    Document kind;
    std::optional<Id> id;
    std::string number;
    bool headerStored = false;
    bool linesStored = false;
};

// Whether the owner's lines may change now: Done while its document is not
// audited (or a new one's header is still to come and its number free: no
// stored document carries it, nor lines other than the window's own);
// otherwise why not.
Outcome linesOpen(const LinesOwner& owner);

// Runs `change` on the owner's lines if they may change, checked in the same
// unit of work: another desk may audit the document while a window has it
// open, and an audited document's lines stay as its audit booked them.
Outcome changeLines(const LinesOwner& owner, const std::function<void(eTavecDBCall& dbc)>& change);

// Stores a new document's header (`store`, its number the owner's) if that
// number is free as linesOpen says, checked in the same unit of work.
Outcome storeHeader(const LinesOwner& owner, const std::function<void(eTavecDBCall& dbc)>& store);

// A new receipt or issue, as its entry window hands it over.
struct NoteHeader {
    std::string number, source, date, handler, remark, type, warehouse;
};
// Stores it unless a stored document of its kind carries its number
// (NumberTaken), checked in the same unit of work.
Outcome addNote(Document kind, const NoteHeader& note);

// An adjustment header and one of its lines, as the windows hand them over.
struct AdjustmentHeader {
    std::string category, warehouse, date, handler, remark;
};
struct AdjustmentLine {
    std::string type, name, brand, series, quantity, price, amount, remark, colour;
};
// Stores the line under `number`; with `header`, stores the header first.
// Returns the lines stored (1).
Rows addAdjustmentLine(const std::string& number, const AdjustmentLine& line, const AdjustmentHeader* header);

} // namespace tavik::ui::stock
