#include "facade/FacadeFrame.h"
#include "stock/StockValues.h"

#include <algorithm>

namespace tavik {

// Rows are only ever appended (audits, undos, checkout), rewritten for a
// product's attributes (ModifyDQKC2), or deleted for one checkout receipt.
// A new row carries the product's retail price from its newest row, as it
// carries the code and the other prices its caller copied (an audit's rows
// copy those from that row too).
//
// A row says in `bj` what wrote it: a checkout's receipt number, or the mark
// of the stock document whose audit booked it ("入库单:RKD…"); the undo of
// that audit books its opposite rows under "撤销:" and the same mark. So the
// rows an audit booked and has not had taken back are its marked rows after
// as many as its undos booked: each undo takes back one audit's rows whole,
// in the order they were booked.

namespace {
// A ledger row of a movement, numbered from ?base+1: ?1 to ?4 the product's
// four texts, ?5 to ?8 the quantity, unit price, amount and warehouse, ?9
// to ?12 the code, alert lines and selling price and ?13 the mark; and the
// product's retail price from its newest row.
//
// A `copied` row takes ?9 as its mark and copies the code, alert lines and
// selling price from the product's newest row instead, as an audit books
// them: none of them from a product without a row, or with an empty name
// (whose lookup gave an empty record), which gets no code and 0. A row of
// the product itself copies the values it carries: so a later row of one
// statement copies the same whether the engine shows it the statement's
// earlier rows (SQLite may, inserting row by row) or not (the server).
std::string movementRow(std::size_t base, bool copied) {
    const auto n = [base](int k) { return "?" + std::to_string(base + k); };
    const std::string product =
        "lxmc = " + n(1) + " AND MC = " + n(2) + " AND fac = " + n(3) + " AND jxtype = " + n(4);
    std::string row = "(";
    for (int k = 1; k <= 8; ++k)
        row += n(k) + ", ";
    if (copied) {
        for (const char* value :
             {"coalesce(trim(max(bh)), '')", "CASE WHEN count(*) = 0 THEN 0 ELSE max(djj) END",
              "CASE WHEN count(*) = 0 THEN 0 ELSE max(gjj) END",
              "CASE WHEN count(*) = 0 THEN 0 ELSE max(xsjg) END"})
            row += std::string("(SELECT ") + value + " FROM (SELECT bh, djj, gjj, xsjg FROM dqkc WHERE " +
                   product + " AND MC <> '' ORDER BY dqKCID DESC LIMIT 1) AS p), ";
        row += n(9) + ", ";
    } else {
        for (int k = 9; k <= 13; ++k)
            row += n(k) + ", ";
    }
    return row + "(SELECT LSJ FROM dqkc WHERE " + product + " ORDER BY dqKCID DESC LIMIT 1))";
}

constexpr std::string_view insertMovements =
    "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, bj, LSJ) VALUES ";

const std::string& appendMovement() {
    static const std::string sql = std::string(insertMovements) + movementRow(0, false);
    return sql;
}

// The values of a movement up to its warehouse (?1 to ?8 of movementRow).
// The amount is stored to the fen, or (a checkout's sale, `exactAmount`)
// exactly as given: the opposite of a charge line's amount as listed, so a
// line of 1.005 issues -1.005.
db::Params moved(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ, Text sJSumFee, Text sCK,
                 bool exactAmount) {
    return {sLXMC,
            sMC,
            sFAC,
            sJXType,
            stock::signedNumber(sSL, "数量"),
            stock::signedNumber(sJHJ, "单价"),
            exactAmount ? stock::signedNumber(sJSumFee, "金额") : stock::signedAmount(sJSumFee, "金额"),
            sCK};
}

// All values of a movement row that is given its code, alert lines and price.
db::Params movement(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ, Text sJSumFee,
                    Text sCK, Text sBH, Text sDJJ, Text sGJJ, Text sXSJG, db::Value bj,
                    bool exactAmount = false) {
    db::Params values = moved(sLXMC, sMC, sFAC, sJXType, sSL, sJHJ, sJSumFee, sCK, exactAmount);
    values.insert(values.end(),
                  {sBH, stock::optionalPrice(sDJJ, "低警戒线"), stock::optionalPrice(sGJJ, "高警戒线"),
                   stock::optionalPrice(sXSJG, "销售单价"), std::move(bj)});
    return values;
}

// Appends `count` movements, a batch to a statement sent by `send` with its
// number of rows: row i's values are `values(i)`, its statement text
// movementRow's. SQLite's cost of a row of a multi-row VALUES grows with the
// sub-selects of the whole statement: copied rows (five sub-selects each) go
// 25 to a statement, where a row costs about what it costs alone (a hundred
// cost three times that).
template <class Values, class Send>
Rows appendMovements(std::size_t count, bool copied, Values values, Send send) {
    const std::size_t rowsPerStatement = copied ? 25 : 100; // 13 values each at most
    Rows appended = 0;
    frame::inBatches(count, rowsPerStatement, [&](std::size_t first, std::size_t end) {
        std::string sql(insertMovements);
        db::Params params;
        for (std::size_t i = first; i < end; ++i) {
            sql += (i == first ? "" : ", ") + movementRow(params.size(), copied);
            for (db::Value& value : values(i))
                params.push_back(std::move(value));
        }
        appended += send(sql, params, static_cast<Rows>(end - first));
    });
    return appended;
}

// A change of quantity alone, booked as one movement of the product in the
// warehouse of its newest row (nothing when the product has no row).
constexpr std::string_view appendQuantity =
    "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, LSJ) "
    "SELECT lxmc, MC, fac, jxtype, ?, NULL, 0, ck, bh, djj, gjj, xsjg, LSJ FROM dqkc "
    "WHERE lxmc = ? AND MC = ? AND fac = ? AND jxtype = ? ORDER BY dqKCID DESC LIMIT 1";

// Exactly one record: the product's newest row, or an empty record when it
// has none (the audits read an empty MC as "no row yet").
Records<DQKCRecord> oneRecord(Records<DQKCRecord> found) {
    if (found && found->empty())
        found->emplace_back();
    return found;
}
} // namespace

Rows eTavecDBCall::DeleteDQKCByBH(Text sBJ) {
    return write("DELETE FROM dqkc WHERE bj = ?", {sBJ}, "删除出库记录");
}

Rows eTavecDBCall::ModifyDQKC(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL) {
    const double quantity = std::get<double>(stock::lineNumber(sSL, "数量"));
    return write(appendQuantity, {quantity, sLXMC, sMC, sFAC, sJXType}, "增加库存");
}

Rows eTavecDBCall::ModifyDQKC1(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL) {
    const double quantity = std::get<double>(stock::lineNumber(sSL, "数量"));
    return write(appendQuantity, {quantity == 0 ? 0.0 : -quantity, sLXMC, sMC, sFAC, sJXType}, "减少库存");
}

Rows eTavecDBCall::AddDQKC(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ, Text sJSumFee,
                           Text sCK, Text sBH, Text sDJJ, Text sGJJ, Text sXSJG) {
    return write(
        appendMovement(),
        movement(sLXMC, sMC, sFAC, sJXType, sSL, sJHJ, sJSumFee, sCK, sBH, sDJJ, sGJJ, sXSJG, db::null()),
        "记录库存");
}

Rows eTavecDBCall::AddDQKC1(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ, Text sJSumFee,
                            Text sCK, Text sBH, Text sDJJ, Text sGJJ, Text sXSJG, Text sBJ) {
    IssuedLine line{.product = {}, .quantity = sSL, .unitPrice = sJHJ, .amount = sJSumFee};
    line.product.LXMC = sLXMC;
    line.product.MC = sMC;
    line.product.FAC = sFAC;
    line.product.JXType = sJXType;
    line.product.BH = sBH;
    line.product.DJJ = sDJJ;
    line.product.GJJ = sGJJ;
    line.product.XSJG = sXSJG;
    return AddDQKCOfCheckout({line}, sCK, sBJ);
}

// The rows of a checkout's issued lines, a batch to a statement.
Rows eTavecDBCall::AddDQKCOfCheckout(const std::vector<IssuedLine>& lines, Text sCK, Text sBJ) {
    return appendMovements(
        lines.size(), false,
        [&](std::size_t i) {
            const IssuedLine& line = lines[i];
            const DQKCRecord& p = line.product;
            return movement(p.LXMC.str(), p.MC.str(), p.FAC.str(), p.JXType.str(), line.quantity,
                            line.unitPrice, line.amount, sCK, p.BH.str(), p.DJJ.str(), p.GJJ.str(),
                            p.XSJG.str(), sBJ, true);
        },
        [&](const std::string& sql, const db::Params& params, Rows rows) {
            return writeRows(sql, params, rows, "销售出库");
        });
}

// The rows of a document's lines, a batch to a statement.
Rows eTavecDBCall::AddDQKCOfLines(const std::vector<BookedLine>& lines, const std::string* sDocument) {
    return appendMovements(
        lines.size(), true,
        [&](std::size_t i) {
            const BookedLine& l = lines[i];
            db::Params values = moved(l.type, l.name, l.brand, l.series, l.quantity, l.unitPrice, l.amount,
                                      l.warehouse, false);
            values.push_back(sDocument ? db::Value(*sDocument) : db::null());
            return values;
        },
        [&](const std::string& sql, const db::Params& params, Rows) {
            return write(sql, params, "记录库存");
        });
}

Rows eTavecDBCall::ModifyDQKC2(Text sLXMC, Text sMC, Text sFAC, Text sJXType, double SLSJ, Text sDJJ,
                               Text sGJJ, Text sBH, Text sXSJG) {
    if (!(SLSJ >= 0)) // also refuses NaN
        throw db::DbError("检查输入", db::LibraryError::BadNumber,
                          "零售价不正确: \"" + formatNumber(SLSJ) + "\"");
    checkNumberRange(SLSJ, "零售价");
    return write("UPDATE dqkc SET LSJ = ?, djj = ?, gjj = ?, bh = ?, xsjg = ? "
                 "WHERE lxmc = ? AND MC = ? AND fac = ? AND jxtype = ?",
                 {SLSJ, stock::optionalPrice(sDJJ, "低警戒线"), stock::optionalPrice(sGJJ, "高警戒线"), sBH,
                  stock::lineNumber(sXSJG, "销售单价"), sLXMC, sMC, sFAC, sJXType},
                 "修改库存产品");
}

Rows eTavecDBCall::AddDQKCOfDocument(Text sLXMC, Text sMC, Text sFAC, Text sJXType, Text sSL, Text sJHJ,
                                     Text sJSumFee, Text sCK, Text sBH, Text sDJJ, Text sGJJ, Text sXSJG,
                                     Text sDocument) {
    return write(
        appendMovement(),
        movement(sLXMC, sMC, sFAC, sJXType, sSL, sJHJ, sJSumFee, sCK, sBH, sDJJ, sGJJ, sXSJG, sDocument),
        "记录库存");
}

namespace {
// The opposite of each row the document's audit booked and no undo has taken
// back yet, in their order: quantity and amount negated, the unit price
// multiplied by ?2 (-1 where the price follows the quantity's sign, 1 where
// it stays positive), the product's code, alert lines and prices from its
// newest row. SQLite reads the selected rows whole before it inserts any.
constexpr std::string_view reverseMovements =
    "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, bj, LSJ) "
    "SELECT a.lxmc, a.MC, a.fac, a.jxtype, 0 - a.sl, ?2 * a.JHJ, 0 - a.JSumFee, a.ck, "
    "p.bh, p.djj, p.gjj, p.xsjg, '撤销:' || ?1, p.LSJ "
    "FROM (SELECT * FROM dqkc WHERE bj = ?1 ORDER BY dqKCID "
    "LIMIT -1 OFFSET (SELECT count(*) FROM dqkc WHERE bj = '撤销:' || ?1)) AS a "
    "JOIN dqkc AS p ON p.dqKCID = (SELECT max(dqKCID) FROM dqkc "
    "WHERE lxmc = a.lxmc AND MC = a.MC AND fac = a.fac AND jxtype = a.jxtype) "
    "ORDER BY a.dqKCID";
} // namespace

Rows eTavecDBCall::ReverseDQKCOfDocument(Text sDocument, double sPriceSign) {
    if (sPriceSign != 1 && sPriceSign != -1)
        throw db::DbError("撤销库存", db::LibraryError::BadArgument, "单价的符号只能是 1 或 -1");
    return write(reverseMovements, {sDocument, sPriceSign}, "撤销库存");
}

// Rows booked before rows named their document carry no mark at all; a
// document with no marked row may have been audited then.
bool eTavecDBCall::DQKCOfDocumentUnknown(Text sDocument) {
    if (!connectOK_)
        return false;
    auto command =
        db::Command::cached(connection(),
                            "SELECT NOT EXISTS (SELECT 1 FROM dqkc WHERE bj IN (?1, '撤销:' || ?1)) "
                            "AND EXISTS (SELECT 1 FROM dqkc WHERE bj IS NULL)",
                            "查询库存");
    command.bind(frame::trimmedText({sDocument}));
    auto rs = command.open();
    return !rs.eof() && rs.integer(0) == 1;
}

Records<DQKCRecord> eTavecDBCall::ShowDQKCStatus(Text sLXMC, Text sMC, Text sFAC, Text sJXType) {
    return oneRecord(select<DQKCRecord>("SELECT MC, bh, djj, gjj, xsjg FROM dqkc "
                                        "WHERE lxmc = ? AND MC = ? AND fac = ? AND jxtype = ? "
                                        "ORDER BY dqKCID DESC LIMIT 1",
                                        {sLXMC, sMC, sFAC, sJXType},
                                        {{"MC", &DQKCRecord::MC},
                                         {"bh", &DQKCRecord::BH},
                                         {"djj", &DQKCRecord::DJJ},
                                         {"gjj", &DQKCRecord::GJJ},
                                         {"xsjg", &DQKCRecord::XSJG}},
                                        "查询库存产品"));
}

namespace {
const std::initializer_list<Fill<DQKCRecord>> productColumns{
    {"lxmc", &DQKCRecord::LXMC},     {"MC", &DQKCRecord::MC},    {"fac", &DQKCRecord::FAC},
    {"jxtype", &DQKCRecord::JXType}, {"bh", &DQKCRecord::BH},    {"djj", &DQKCRecord::DJJ},
    {"gjj", &DQKCRecord::GJJ},       {"xsjg", &DQKCRecord::XSJG}};
} // namespace

Records<DQKCRecord> eTavecDBCall::ShowDQKCStatus1(Text sBH) {
    return oneRecord(
        select<DQKCRecord>("SELECT lxmc, MC, fac, jxtype, bh, djj, gjj, xsjg FROM dqkc WHERE bh = ? "
                           "ORDER BY dqKCID DESC LIMIT 1",
                           {sBH}, productColumns, "查询库存产品"));
}

Records<DQKCRecord> eTavecDBCall::ShowDQKCStatusOfCodes(const std::vector<std::string>& codes) {
    constexpr std::size_t CodesPerStatement = 500;
    if (!connectOK_)
        return std::nullopt;
    std::vector<DQKCRecord> products;
    products.reserve(codes.size());
    frame::inBatches(codes.size(), CodesPerStatement, [&](std::size_t first, std::size_t end) {
        const auto newest =
            select<DQKCRecord>("SELECT lxmc, MC, fac, jxtype, bh, djj, gjj, xsjg FROM dqkc WHERE dqKCID IN "
                               "(SELECT max(dqKCID) FROM dqkc WHERE bh IN (" +
                                   frame::markerList(end - first) + ") GROUP BY bh)",
                               db::Params(codes.begin() + static_cast<std::ptrdiff_t>(first),
                                          codes.begin() + static_cast<std::ptrdiff_t>(end)),
                               productColumns, "查询库存产品");
        // A code is compared as the statement compared it: trimmed.
        for (std::size_t i = first; i < end; ++i) {
            const std::string_view code = trimBlanks(codes[i]);
            const auto found = std::ranges::find_if(
                *newest, [code](const DQKCRecord& row) { return row.BH.view() == code; });
            products.push_back(found != newest->end() ? *found : DQKCRecord());
        }
    });
    return products;
}

} // namespace tavik
