// Current stock over a large ledger: the facade's query against the same
// SELECT stepped through plain sqlite3 calls on the same file.
//
// The ledger (1,000,000 movements of 5,000 products in 10 warehouses) is
// generated once per run, in one transaction, into a temporary file made from
// the shipped schema, indexes included.

#include "BenchDatabase.h"
#include "db/Connection.h"
#include "facade/eTavecDBCall.h"
#include "stock/StockQueries.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace tavik;

constexpr int Products = 5000;
constexpr int Warehouses = 10;
constexpr int Movements = 1'000'000;

std::string warehouseName(int w) {
    return "仓库" + std::to_string(w + 1);
}
std::string productCode(int p) {
    return "P" + std::to_string(100000 + p);
}

void fillLedger(sqlite3* db) {
    sqlite3_exec(db, "PRAGMA cache_size = -200000; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, LSJ) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 500, ?, ?)",
        -1, &insert, nullptr);
    const int perProduct = Movements / Products;
    for (int p = 0; p < Products; ++p) {
        const std::string type = "类型" + std::to_string(p % 20);
        const std::string name = "产品" + std::to_string(p);
        const std::string brand = "品牌" + std::to_string(p % 37);
        const std::string model = "型号" + std::to_string(p % 11);
        const std::string code = productCode(p);
        const double price = 10 + (p % 500) * 0.37;
        for (int m = 0; m < perProduct; ++m) {
            // receipts outweigh issues, so most lines hold stock
            const double quantity =
                (m % 4 == 3) ? -static_cast<double>(1 + m % 3) : static_cast<double>(1 + m % 7);
            const std::string warehouse = warehouseName(m % Warehouses);
            sqlite3_bind_text(insert, 1, type.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, brand.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, model.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 5, quantity);
            sqlite3_bind_double(insert, 6, price);
            sqlite3_bind_double(insert, 7, std::round(quantity * price * 100) / 100);
            sqlite3_bind_text(insert, 8, warehouse.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 9, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 10, price * 1.5);
            sqlite3_bind_double(insert, 11, price * 1.6);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
}

// The ledger file of this run; TAVIK_DB points the facade at it.
class Ledger {
public:
    Ledger() {
        db::Connection connection(database_.path());
        fillLedger(connection.handle());
    }
    const std::string& path() const { return database_.path(); }

private:
    bench::BenchDatabase database_;
};

const Ledger& ledger() {
    static const Ledger instance;
    return instance;
}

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
