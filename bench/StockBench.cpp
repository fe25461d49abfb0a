// Current stock over a large ledger (StockLedger.h): the facade's query
// against the same SELECT stepped through plain sqlite3 calls on the same file.

#include "StockLedger.h"
#include "db/Connection.h"
#include "facade/eTavecDBCall.h"
#include "stock/StockQueries.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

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
    db::Connection connection(ledger().path());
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
    db::Connection connection(ledger().path());
    int i = 0;
    for (auto _ : state) {
        plainRows(connection.handle(), stock::codeInWarehouseQuery, productCode(i % Products),
                  warehouseName(i % Warehouses));
        ++i;
    }
}

BENCHMARK(BM_CurrentStock_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurrentStock_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeInWarehouse_Facade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodeInWarehouse_FacadePerCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodeInWarehouse_PlainSqlite)->Unit(benchmark::kMicrosecond);

} // namespace
