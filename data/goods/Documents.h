#pragma once

// What the goods members share: the document status words and their one-step
// moves, the checks on typed quantities and prices, and the refusal of a
// document number that another document already has.

#include "db/DbError.h"
#include "db/Value.h"
#include "facade/eTavecDBCall.h"

#include <string_view>

namespace tavik::goods {

inline constexpr const char* Unaudited = "未审核";
inline constexpr const char* Audited = "已审核";
inline constexpr const char* Completed = "已完成";

// A status move of the document headers of one number: ?1 the number, ?2 the
// status a header must hold, ?3 the status it takes. Only the expected state
// moves, so a completed document is never reopened for a second booking and
// a document already audited is not audited again.
inline constexpr const char* PurchaseOrderStep = "UPDATE cgdd SET Status = ?3 WHERE BH = ?1 AND Status = ?2";
inline constexpr const char* PurchaseReturnStep = "UPDATE cgth SET Status = ?3 WHERE BH = ?1 AND Status = ?2";
inline constexpr const char* RetailOrderStep = "UPDATE lsdd SET Status = ?3 WHERE BH = ?1 AND Status = ?2";
inline constexpr const char* RetailReturnStep = "UPDATE lsthd SET Status = ?3 WHERE BH = ?1 AND Status = ?2";

// A quantity, price or amount typed into a document line: a number of zero or
// more, else DbError (BadNumber) naming the field.
db::Value amountValue(std::string_view text, std::string_view what);

// Runs a header insert or update, turning the clash of its number with
// another header's into a refusal the window can show.
template <class Write> Rows withOwnNumber(Write&& write, std::string_view operation, std::string_view number);

[[noreturn]] void refuseTakenNumber(std::string_view operation, std::string_view number);
bool isNumberClash(const db::DbError& error);

template <class Write>
Rows withOwnNumber(Write&& write, std::string_view operation, std::string_view number) {
    try {
        return write();
    } catch (const db::DbError& error) {
        if (isNumberClash(error))
            refuseTakenNumber(operation, number);
        throw;
    }
}

} // namespace tavik::goods
