#pragma once

// The statements of the current-stock queries that are worth measuring on
// their own (the benchmark runs the very same text without the library).

#include <string_view>

namespace tavik::stock {

// Quantities are summed by SQLite and rounded to six places, which only
// removes binary noise: movements that cancel give exactly 0. Values are
// read by the one rule of amounts, added exactly and rounded once to the
// fen (exact_sum): a row whose value is no number is never counted.
#define TAVIK_STOCK_SUMS "round(sum(sl), 6) AS sl, exact_sum(JSumFee) AS JSumFee"

// The groups of the current-stock list, in the order of the index dqkc_stock
// so that neither the grouping nor the order needs a sort.
#define TAVIK_STOCK_LINE "lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg"

// Every product's stock per warehouse, its columns in the order the list
// shows them (the list's rows then say how many ledger rows each value left
// out).
#define TAVIK_CURRENT_STOCK(after)                                                                           \
    "SELECT bh, lxmc, MC, fac, jxtype, round(sum(sl), 6) AS sl, xsjg, exact_sum(JSumFee) AS JSumFee, ck, "   \
    "djj, gjj" after " FROM dqkc GROUP BY " TAVIK_STOCK_LINE " ORDER BY " TAVIK_STOCK_LINE
inline constexpr std::string_view currentStockQuery = TAVIK_CURRENT_STOCK("");
inline constexpr std::string_view currentStockRowsQuery =
    TAVIK_CURRENT_STOCK(", unread_lines(JSumFee) AS un");

// The stock of one product code in one warehouse (the warehouse is not returned).
inline constexpr std::string_view codeInWarehouseQuery =
    "SELECT lxmc, MC, fac, jxtype, bh, djj, gjj, xsjg, " TAVIK_STOCK_SUMS " FROM dqkc "
    "WHERE bh = ? AND ck = ? GROUP BY " TAVIK_STOCK_LINE;

} // namespace tavik::stock
