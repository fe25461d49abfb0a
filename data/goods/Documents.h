#pragma once

// What the goods members share: the documents and their one-step status
// moves, and the checks on typed quantities and prices. (A header's number is
// kept its own by eTavecDBCall::writeOwnNumber.)

#include "db/Value.h"
#include "facade/eTavecDBCall.h"

#include <string>
#include <string_view>

namespace tavik::goods {

inline constexpr const char* Unaudited = "未审核";
inline constexpr const char* Audited = "已审核";
inline constexpr const char* Completed = "已完成";

// One kind of goods document: the table of its headers and the name its
// operations give it.
struct DocumentKind {
    std::string_view table;
    std::string_view name;
};

inline constexpr DocumentKind PurchaseOrders{"cgdd", "采购订单"};
inline constexpr DocumentKind PurchaseReturns{"cgth", "采购退货单"};
inline constexpr DocumentKind RetailOrders{"lsdd", "零售单"};
inline constexpr DocumentKind RetailReturns{"lsthd", "零售退货单"};

// The status moves every kind has: the audit and its undo, the completion by
// the audit of the stock document made from it and the reopening by that
// audit's undo.
enum class StatusMove { Audit, UndoAudit, Complete, Reopen };

// A status move of the headers of one number: `sql` takes ?1 the number, ?2
// the status a header must hold (`from`), ?3 the status it takes (`to`). Only
// the expected state moves, so a completed document is never reopened for a
// second booking and a document already audited is not audited again.
struct StatusStep {
    std::string sql;
    const char* from;
    const char* to;
    std::string operation;
};

StatusStep statusStep(const DocumentKind& kind, StatusMove move);

// A quantity, price or amount typed into a document line: a number of zero or
// more, else DbError (BadNumber) naming the field.
db::Value amountValue(std::string_view text, std::string_view what);

} // namespace tavik::goods

// Defines (inside namespace tavik) the facade members that move a kind's
// status, one for each move; each returns the headers moved, 0 when none was
// in the state its move expects.
#define TAVIK_GOODS_STATUS_MEMBER(member, kind, move)                                                        \
    Rows eTavecDBCall::member(Text sBH) {                                                                    \
        const goods::StatusStep step = goods::statusStep(kind, move);                                        \
        return write(step.sql, {sBH, step.from, step.to}, step.operation);                                   \
    }
#define TAVIK_GOODS_STATUS_MEMBERS(kind, audit, undoAudit, complete, reopen)                                 \
    TAVIK_GOODS_STATUS_MEMBER(audit, kind, goods::StatusMove::Audit)                                         \
    TAVIK_GOODS_STATUS_MEMBER(undoAudit, kind, goods::StatusMove::UndoAudit)                                 \
    TAVIK_GOODS_STATUS_MEMBER(complete, kind, goods::StatusMove::Complete)                                   \
    TAVIK_GOODS_STATUS_MEMBER(reopen, kind, goods::StatusMove::Reopen)
