#pragma once

// The statements of the current-stock queries that are worth measuring on
// their own (the benchmark runs the very same text without the library).

#include <string_view>

namespace tavik::stock {

// Amounts are stored to the fen, so rounding the sums to the fen (and
// quantities to six places) only removes binary noise: movements that cancel
// give exactly 0.
#define TAVIK_STOCK_SUMS "round(sum(sl), 6) AS sl, round(sum(JSumFee), 2) AS JSumFee"

// The groups of the current-stock list, in the order of the index dqkc_stock
// so that neither the grouping nor the order needs a sort.
#define TAVIK_STOCK_LINE "lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg"

// Every product's stock per warehouse, its columns in the order the list
// shows them.
inline constexpr std::string_view currentStockQuery =
    "SELECT bh, lxmc, MC, fac, jxtype, round(sum(sl), 6) AS sl, xsjg, round(sum(JSumFee), 2) AS JSumFee, ck, "
    "djj, gjj FROM dqkc GROUP BY " TAVIK_STOCK_LINE " ORDER BY " TAVIK_STOCK_LINE;

// The stock of one product code in one warehouse (the warehouse is not returned).
inline constexpr std::string_view codeInWarehouseQuery =
    "SELECT lxmc, MC, fac, jxtype, bh, djj, gjj, xsjg, " TAVIK_STOCK_SUMS " FROM dqkc "
    "WHERE bh = ? AND ck = ? GROUP BY " TAVIK_STOCK_LINE;

} // namespace tavik::stock
