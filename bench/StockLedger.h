#pragma once

// The large stock ledger the current-stock benchmarks share: 1,000,000
// movements of 5,000 products in 10 warehouses, generated once per run, in
// one transaction, into a temporary file made from the shipped schema,
// indexes included. $TAVIK_DB points the facade at it.

#include "BenchDatabase.h"
#include "db/file/FileConnection.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace tavik::bench {

inline constexpr int Products = 5000;
inline constexpr int Warehouses = 10;
inline constexpr int Movements = 1'000'000;

inline std::string warehouseName(int w) {
    return "仓库" + std::to_string(w + 1);
}
inline std::string productCode(int p) {
    return "P" + std::to_string(100000 + p);
}

// The movements, inside the caller's transaction; `scale` times as many
// products, each with as many movements.
inline void fillLedgerRows(sqlite3* db, int scale = 1) {
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, LSJ) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 500, ?, ?)",
        -1, &insert, nullptr);
    const int perProduct = Movements / Products;
    for (int p = 0; p < Products * scale; ++p) {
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
}

inline void fillLedger(sqlite3* db) {
    sqlite3_exec(db, "PRAGMA cache_size = -200000; BEGIN", nullptr, nullptr, nullptr);
    fillLedgerRows(db);
    sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
}

// The ledger file of this run.
class Ledger {
public:
    Ledger() : database_("ledger-1.db") {
        if (database_.reused())
            return;
        db::FileConnection connection(database_.path());
        fillLedger(connection.handle());
    }
    const std::string& path() const { return database_.path(); }

private:
    BenchDatabase database_;
};

// The ledger of this run, made on first use; TAVIK_DB points the facade at
// it at every call, since other benchmarks of a run point it at their files.
inline const Ledger& ledger() {
    static const Ledger instance;
    setenv("TAVIK_DB", instance.path().c_str(), 1);
    return instance;
}

} // namespace tavik::bench
