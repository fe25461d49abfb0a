#include "facade/FacadeFrame.h"
#include "stock/StockQueries.h"

namespace tavik {

// Current stock is never stored: every call sums the ledger anew.

namespace {
// A product's movements in all warehouses, summed: its newest row gives the
// code, prices and alert lines, JHJ the average price of the stock held
// (empty while none is held).
// The prices and alert lines are those of the product's newest ledger row,
// joined by its ID (the server takes no column beside max() that is not
// grouped).
#define TAVIK_PRODUCT_SUMMARY(where)                                                                         \
    "SELECT g.dqKCID, g.lxmc, g.MC, g.fac, g.jxtype, g.bh, d.djj, d.gjj, d.xsjg, d.LSJ, g.sl, g.JSumFee, "   \
    "g.JHJ FROM (SELECT max(dqKCID) AS dqKCID, lxmc, MC, fac, jxtype, bh, " TAVIK_STOCK_SUMS ", "            \
    "CASE WHEN round(sum(sl), 6) <> 0 THEN round(sum(JSumFee) / sum(sl), 2) END AS JHJ FROM dqkc "           \
    "WHERE " where " GROUP BY lxmc, MC, fac, jxtype, bh) AS g JOIN dqkc AS d ON d.dqKCID = g.dqKCID "        \
    "ORDER BY g.dqKCID"

const std::initializer_list<Fill<DQKCRecord>>& stockLineFills() {
    static const std::initializer_list<Fill<DQKCRecord>> fills = {
        {"lxmc", &DQKCRecord::LXMC},
        {"MC", &DQKCRecord::MC},
        {"fac", &DQKCRecord::FAC},
        {"jxtype", &DQKCRecord::JXType},
        {"sl", &DQKCRecord::SL},
        {"JSumFee", &DQKCRecord::JSumFee},
        {"djj", &DQKCRecord::DJJ},
        {"gjj", &DQKCRecord::GJJ},
        {"bh", &DQKCRecord::BH},
        {"ck", &DQKCRecord::CK},
        {"xsjg", &DQKCRecord::XSJG},
        {"JHJ", &DQKCRecord::JHJ},
        {"LSJ", &DQKCRecord::LSJ},
        {"dqKCID", &DQKCRecord::ID},
        // A group is no record: in place of its ID, a query of groups may
        // hand how many rows its value left out (unread_lines).
        {"un", &DQKCRecord::ID},
    };
    return fills;
}

} // namespace

Records<DQKCRecord> eTavecDBCall::ShowDQKCByBHCK(Text sBH, Text sCK) {
    return select<DQKCRecord>("SELECT lxmc, MC, fac, jxtype, xsjg, " TAVIK_STOCK_SUMS " FROM dqkc "
                              "WHERE bh = ? AND ck = ? GROUP BY lxmc, MC, fac, jxtype, xsjg",
                              {sBH, sCK}, stockLineFills(), "查询库存");
}

Records<DQKCRecord> eTavecDBCall::ShowDQKC() {
    return select<DQKCRecord>(stock::currentStockQuery, {}, stockLineFills(), "查询库存");
}

bool eTavecDBCall::ShowDQKCRows(const RowSink& row) {
    return eachRow(stock::currentStockRowsQuery, {}, row, "查询库存");
}

Records<DQKCRecord> eTavecDBCall::ShowDQKCByCK(Text sCK) {
    return select<DQKCRecord>("SELECT lxmc, MC, fac, jxtype, bh, ck, djj, gjj, " TAVIK_STOCK_SUMS
                              " FROM dqkc "
                              "WHERE ck = ? GROUP BY lxmc, MC, fac, jxtype, bh, ck, djj, gjj "
                              "ORDER BY lxmc, MC, fac, jxtype, bh, ck, djj, gjj",
                              {sCK}, stockLineFills(), "查询库存");
}

Records<DQKCRecord> eTavecDBCall::ShowDQKCByWN(Text sStr, const db::Params& values) {
    return selectQuery<DQKCRecord>(sStr, values, {"dqkc"}, stockLineFills(), "查询库存");
}

bool eTavecDBCall::ShowDQKCByWNRows(Text sStr, const db::Params& values, Shown<DQKCRecord> shown,
                                    const RowSink& row) {
    return selectQueryRows<DQKCRecord>(sStr, values, {"dqkc"}, stockLineFills(), shown, row, "查询库存");
}

// The warehouse was given, so the record leaves CK empty.
Records<DQKCRecord> eTavecDBCall::ShowDQKCByID(Text sBH, Text sCK) {
    return select<DQKCRecord>(stock::codeInWarehouseQuery, {sBH, sCK}, stockLineFills(), "查询库存");
}

Records<DQKCRecord> eTavecDBCall::ShowDQKCByBH(Text sBH) {
    return select<DQKCRecord>(TAVIK_PRODUCT_SUMMARY("bh = ?"), {sBH}, stockLineFills(), "查询库存产品");
}

// The checkout takes the code and retail price; the selling price is not shown here.
Records<DQKCRecord> eTavecDBCall::ShowDQKCByLN(Text sLXMC, Text sMC) {
    auto records = select<DQKCRecord>(TAVIK_PRODUCT_SUMMARY("lxmc = ? AND MC = ?"), {sLXMC, sMC},
                                      stockLineFills(), "查询库存产品");
    if (records)
        for (auto& r : *records)
            r.XSJG.clear();
    return records;
}

#undef TAVIK_PRODUCT_SUMMARY

} // namespace tavik
