#pragma once

// How the stock members turn what a window typed into stored numbers. Each
// refuses what it cannot store with a DbError naming the field.

#include "db/Value.h"

#include <string>
#include <string_view>

namespace tavik::stock {

// A signed number (a ledger movement's quantity or unit price).
db::Value signedNumber(std::string_view text, std::string_view what);
// A signed amount, rounded to the fen so that sums of movements are exact.
db::Value signedAmount(std::string_view text, std::string_view what);
// A quantity, price or amount on a document line: a number not below zero
// (amounts rounded to the fen).
db::Value lineNumber(std::string_view text, std::string_view what);
db::Value lineAmount(std::string_view text, std::string_view what);
// An alert line or price that may be left empty (stored as NULL), else not below zero.
db::Value optionalPrice(std::string_view text, std::string_view what);

// The audit marks of the stock documents. An audit changes only a document
// still "未审核" and an undo only one that is "已审核", so that a second
// audit (or an undo of what was never audited) changes nothing and returns 0.
// `table` is one of the document tables, never a value.
std::string markStatement(std::string_view table);
db::Params auditValues(const std::string& number);
db::Params undoValues(const std::string& number);

} // namespace tavik::stock
