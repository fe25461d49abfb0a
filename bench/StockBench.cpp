// Current stock over a large ledger (StockLedger.h): the facade's query
// against the same SELECT stepped through plain sqlite3 calls on the same file.
// And the booking of an audit and its undo, for a product with 60,000 ledger
// rows (a document of 1,000 lines of it).

#include "BenchDatabase.h"
#include "StockLedger.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"
#include "stock/StockQueries.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using namespace tavik;
using bench::ledger;
using bench::productCode;
using bench::Products;
using bench::warehouseName;
using bench::Warehouses;

// The same statement without the library: prepare, bind, step and read each
// column as text, which is what a reader must do at the least.
std::size_t plainRows(sqlite3* db, std::string_view sql, const std::string& code = {},
                      const std::string& warehouse = {}) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (!code.empty()) {
        sqlite3_bind_text(stmt, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, warehouse.c_str(), -1, SQLITE_TRANSIENT);
    }
    std::size_t rows = 0;
    std::size_t bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            std::string value(text ? reinterpret_cast<const char*>(text) : "");
            bytes += value.size();
        }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

void BM_CurrentStock_Facade(benchmark::State& state) {
    ledger();
    std::size_t lines = 0;
    for (auto _ : state) {
        eTavecDBCall dbc;
        auto list = dbc.ShowDQKC();
        lines = list->size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_CurrentStock_PlainSqlite(benchmark::State& state) {
    db::FileConnection connection(ledger().path());
    std::size_t lines = 0;
    for (auto _ : state)
        lines = plainRows(connection.handle(), stock::currentStockQuery);
    state.counters["lines"] = static_cast<double>(lines);
}

// One facade object for the whole run, as the plain loop keeps one connection.
void BM_CodeInWarehouse_Facade(benchmark::State& state) {
    ledger();
    eTavecDBCall dbc;
    int i = 0;
    for (auto _ : state) {
        auto found = dbc.ShowDQKCByID(productCode(i % Products), warehouseName(i % Warehouses));
        benchmark::DoNotOptimize(found);
        ++i;
    }
}

// As a window calls it: a facade object (and so a connection) per lookup.
void BM_CodeInWarehouse_FacadePerCall(benchmark::State& state) {
    ledger();
    int i = 0;
    for (auto _ : state) {
        eTavecDBCall dbc;
        auto found = dbc.ShowDQKCByID(productCode(i % Products), warehouseName(i % Warehouses));
        benchmark::DoNotOptimize(found);
        ++i;
    }
}

void BM_CodeInWarehouse_PlainSqlite(benchmark::State& state) {
    db::FileConnection connection(ledger().path());
    int i = 0;
    for (auto _ : state) {
        plainRows(connection.handle(), stock::codeInWarehouseQuery, productCode(i % Products),
                  warehouseName(i % Warehouses));
        ++i;
    }
}

// A ledger where one product has 60,000 rows among 60,000 of 150 others, and
// the audit of a 1,000-line document of it booked its last 1,000 rows.
constexpr int DocumentLines = 1000;
const char* const BusyProduct[] = {"器械", "哑铃", "品牌", "型号"};

const std::string& busyProductLedger() {
    static const bench::BenchDatabase file("busy-product-ledger-1.db");
    static const bool filled = [] {
        if (!file.reused()) {
            db::FileConnection connection(file.path());
            connection.exec(
                "BEGIN;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120000) "
                "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, LSJ, bj) "
                "SELECT '器械', CASE WHEN i % 2 = 0 THEN '哑铃' ELSE '产品' || (i % 300) END, '品牌', "
                "'型号', "
                "1, 10, 1000, '仓库' || (i % 10), 'B' || i, 5, 500, 15, 16, "
                "CASE WHEN i > 120000 - 2 * 1000 AND i % 2 = 0 THEN '入库单:RKD1' END FROM n;"
                "COMMIT; ANALYZE");
        }
        return true;
    }();
    (void)filled;
    setenv("TAVIK_DB", file.path().c_str(), 1);
    return file.path();
}

// The audit of that document: its 1,000 rows booked 25 to a statement, each copying the product's code, alert
// lines and prices from its newest row, in a unit of work left uncommitted.
constexpr int RowsPerStatement = 25;
static_assert(DocumentLines % RowsPerStatement == 0);
const std::string AuditMark = "入库单:RKD2";

void BM_AuditOfDocument_Facade(benchmark::State& state) {
    busyProductLedger();
    const std::vector<BookedLine> lines(DocumentLines, {BusyProduct[0], BusyProduct[1], BusyProduct[2],
                                                        BusyProduct[3], "1", "10", "10", "仓库1"});
    eTavecDBCall dbc;
    for (auto _ : state) {
        db::UnitOfWork work;
        if (dbc.AddDQKCOfLines(lines, &AuditMark) != DocumentLines)
            state.SkipWithError("the lines were not booked");
    }
}

void BM_AuditOfDocument_PlainSqlite(benchmark::State& state) {
    db::FileConnection connection(busyProductLedger());
    sqlite3* db = connection.handle();
    // The library's statement: per row its product, quantity, unit price,
    // amount, warehouse and mark, numbered from the row's first.
    std::string sql =
        "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, bj, "
        "LSJ) VALUES ";
    for (int row = 0; row < RowsPerStatement; ++row) {
        const auto n = [row](int k) { return "?" + std::to_string(9 * row + k); };
        const std::string product =
            "lxmc = " + n(1) + " AND MC = " + n(2) + " AND fac = " + n(3) + " AND jxtype = " + n(4);
        const std::string newest = " FROM (SELECT bh, djj, gjj, xsjg FROM dqkc WHERE " + product +
                                   " AND MC <> '' ORDER BY dqKCID DESC LIMIT 1) AS p), ";
        sql += std::string(row ? ", (" : "(") + n(1) + ", " + n(2) + ", " + n(3) + ", " + n(4) + ", " + n(5) +
               ", " + n(6) + ", " + n(7) + ", " + n(8) + ", (SELECT coalesce(trim(max(bh)), '')" + newest +
               "(SELECT CASE WHEN count(*) = 0 THEN 0 ELSE max(djj) END" + newest +
               "(SELECT CASE WHEN count(*) = 0 THEN 0 ELSE max(gjj) END" + newest +
               "(SELECT CASE WHEN count(*) = 0 THEN 0 ELSE max(xsjg) END" + newest + n(9) +
               ", (SELECT LSJ FROM dqkc WHERE " + product + " ORDER BY dqKCID DESC LIMIT 1))";
    }
    // Prepared once, as the facade's statement cache keeps it.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        int booked = 0;
        for (int first = 0; first < DocumentLines; first += RowsPerStatement) {
            for (int row = 0; row < RowsPerStatement; ++row) {
                const int base = 9 * row;
                for (int i = 0; i < 4; ++i)
                    sqlite3_bind_text(stmt, base + i + 1, BusyProduct[i], -1, SQLITE_STATIC);
                sqlite3_bind_double(stmt, base + 5, 1);
                sqlite3_bind_double(stmt, base + 6, 10);
                sqlite3_bind_double(stmt, base + 7, 10);
                sqlite3_bind_text(stmt, base + 8, "仓库1", -1, SQLITE_STATIC);
                sqlite3_bind_text(stmt, base + 9, AuditMark.c_str(), -1, SQLITE_STATIC);
            }
            sqlite3_step(stmt);
            booked += sqlite3_changes(db);
            sqlite3_reset(stmt);
        }
        if (booked != DocumentLines)
            state.SkipWithError("the lines were not booked");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(stmt);
}

// The undo of that audit, in a unit of work left uncommitted so each
// iteration takes back the same 1,000 rows.
void BM_UndoOfDocument_Facade(benchmark::State& state) {
    busyProductLedger();
    eTavecDBCall dbc;
    for (auto _ : state) {
        db::UnitOfWork work;
        benchmark::DoNotOptimize(dbc.ReverseDQKCOfDocument("入库单:RKD1", 1));
    }
}

BENCHMARK(BM_CurrentStock_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurrentStock_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeInWarehouse_Facade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodeInWarehouse_FacadePerCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodeInWarehouse_PlainSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AuditOfDocument_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AuditOfDocument_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoOfDocument_Facade)->Unit(benchmark::kMillisecond);

} // namespace
