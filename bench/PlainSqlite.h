#pragma once

// The baseline of the benchmarks: the same SQL on the same file through plain
// sqlite3 calls on one kept connection, with nothing of the library between.

#include "db/Value.h"
#include "db/file/SqlFunctions.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::bench {

class PlainSqlite {
public:
    explicit PlainSqlite(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        db::registerSqlFunctions(db_); // DATEPART and is_number, which window queries call
    }
    ~PlainSqlite() { sqlite3_close_v2(db_); }
    PlainSqlite(const PlainSqlite&) = delete;
    PlainSqlite& operator=(const PlainSqlite&) = delete;

    sqlite3* handle() const { return db_; }

    // Takes the page cache and memory-mapping settings of another connection
    // (the library's), so both read the file alike.
    void sameSettingsAs(sqlite3* other) const {
        for (const char* setting : {"cache_size", "mmap_size", "cache_spill", "temp_store"}) {
            sqlite3_stmt* read = nullptr;
            const std::string pragma = std::string("PRAGMA ") + setting;
            if (sqlite3_prepare_v2(other, pragma.c_str(), -1, &read, nullptr) == SQLITE_OK &&
                sqlite3_step(read) == SQLITE_ROW)
                exec((pragma + " = " + std::to_string(sqlite3_column_int64(read, 0))).c_str());
            sqlite3_finalize(read);
        }
    }

    void exec(const char* sql) const {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }

    // A statement prepared for repeated use: bind, step, read, reset.
    class Statement {
    public:
        Statement(const PlainSqlite& owner, std::string_view sql) : db_(owner.db_) {
            if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
                SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db_));
        }
        ~Statement() { sqlite3_finalize(stmt_); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // Binds the values, steps every row copying each column's text out,
        // and resets; the rows read.
        std::size_t run(const db::Params& values = {}) {
            std::size_t rows = 0;
            eachRow(values, [&](int columns) {
                ++rows;
                for (int c = 0; c < columns; ++c)
                    texts_ = columnText(c);
            });
            return rows;
        }
        // The rows' texts, kept (for a benchmark's own set-up).
        std::vector<std::vector<std::string>> rows(const db::Params& values = {}) {
            std::vector<std::vector<std::string>> rows;
            eachRow(values, [&](int columns) {
                auto& row = rows.emplace_back();
                for (int c = 0; c < columns; ++c)
                    row.emplace_back(columnText(c));
            });
            return rows;
        }
        std::int64_t changes() const { return sqlite3_changes64(db_); }

    private:
        // Binds the values, calls `onRow(columns)` at each row stepped, and resets.
        template <class OnRow> void eachRow(const db::Params& values, OnRow onRow) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                const int at = static_cast<int>(i + 1);
                if (const auto* whole = std::get_if<std::int64_t>(&values[i]))
                    sqlite3_bind_int64(stmt_, at, *whole);
                else if (const auto* real = std::get_if<double>(&values[i]))
                    sqlite3_bind_double(stmt_, at, *real);
                else if (const auto* text = std::get_if<std::string>(&values[i]))
                    sqlite3_bind_text(stmt_, at, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(stmt_, at);
            }
            const int columns = sqlite3_column_count(stmt_);
            int rc;
            while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW)
                onRow(columns);
            sqlite3_reset(stmt_);
            if (rc != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(db_));
        }
        std::string_view columnText(int column) const {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
            return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
        }

        sqlite3* db_;
        sqlite3_stmt* stmt_ = nullptr;
        std::string texts_;
    };

    // One statement prepared, run and finalized, as a plain program runs an
    // everyday lookup.
    std::size_t run(std::string_view sql, const db::Params& values = {}) const {
        Statement statement(*this, sql);
        return statement.run(values);
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace tavik::bench
