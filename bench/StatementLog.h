#pragma once

// The statements a screen ran, for its plain-SQLite twin: SQLite's own trace
// (sqlite3_trace_v2) on the library's connection gives each statement as it
// starts, with its SQL text as prepared (`?` markers) and the same text with
// the bound values in place (sqlite3_expanded_sql); walking the two side by
// side gives back each value with its type. The twin then prepares the very
// SQL the library prepared and binds the very values, so the planner sees
// the same statement -- a literal in place of a marker could change its plan
// (a partial index, a LIKE prefix).
//
// The kept connection's own check before it serves again is left out: it is
// the library's cost, not the screen's SQL.

#include "PlainSqlite.h"
#include "db/Value.h"
#include "db/file/Step.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::bench {

struct LoggedStatement {
    std::string sql;
    db::Params values;
};

namespace detail {

// The literal that sqlite3_expanded_sql put at `at`, and where it ends.
inline db::Value literalAt(std::string_view expanded, std::size_t& at) {
    if (expanded.compare(at, 4, "NULL") == 0) {
        at += 4;
        return db::null();
    }
    if (expanded[at] == '\'') {
        std::string text;
        for (++at; at < expanded.size(); ++at) {
            if (expanded[at] == '\'') {
                if (at + 1 < expanded.size() && expanded[at + 1] == '\'') {
                    text += '\'';
                    ++at;
                    continue;
                }
                ++at;
                break;
            }
            text += expanded[at];
        }
        return text;
    }
    const std::size_t start = at;
    bool real = false;
    while (at < expanded.size() &&
           (std::isdigit(static_cast<unsigned char>(expanded[at])) ||
            std::string_view("+-.eEInf").find(expanded[at]) != std::string_view::npos)) {
        real = real || std::string_view(".eEI").find(expanded[at]) != std::string_view::npos;
        ++at;
    }
    const std::string number(expanded.substr(start, at - start));
    if (real)
        return std::strtod(number.c_str(), nullptr);
    return static_cast<std::int64_t>(std::strtoll(number.c_str(), nullptr, 10));
}

// The values bound to `sql` (markers `?` and `?N`), read from its expanded form.
inline db::Params boundValues(std::string_view sql, std::string_view expanded) {
    db::Params values;
    std::size_t i = 0, j = 0;
    int next = 1;
    const auto copySame = [&](std::size_t length) {
        i += length;
        j += length;
    };
    while (i < sql.size() && j < expanded.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t end = i + 1;
            while (end < sql.size() && !(sql[end] == c && (end + 1 >= sql.size() || sql[end + 1] != c)))
                end += sql[end] == c ? 2 : 1;
            copySame(end + 1 - i);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t end = sql.find('\n', i);
            copySame((end == std::string_view::npos ? sql.size() : end) - i);
        } else if (c == '?') {
            ++i;
            int number = next;
            if (i < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i]))) {
                number = 0;
                while (i < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i])))
                    number = number * 10 + (sql[i++] - '0');
            }
            next = number + 1;
            db::Value value = literalAt(expanded, j);
            if (static_cast<std::size_t>(number) > values.size())
                values.resize(static_cast<std::size_t>(number));
            values[static_cast<std::size_t>(number - 1)] = std::move(value);
        } else {
            copySame(1);
        }
    }
    return values;
}

} // namespace detail

// Records the statements run on a connection while it lives.
class StatementLog {
public:
    explicit StatementLog(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &traced, this); }
    ~StatementLog() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    const std::vector<LoggedStatement>& statements() const { return statements_; }
    // Forgets the statements logged so far.
    void clear() { statements_.clear(); }

private:
    static int traced(unsigned, void* context, void* statement, void* text) {
        auto* log = static_cast<StatementLog*>(context);
        const std::string_view sql = static_cast<const char*>(text);
        // A trigger's statements start with a comment: they belong to the
        // statement that fired them.
        if (sql.starts_with("--") || sql == "SELECT count(*) FROM sqlite_master")
            return 0;
        auto* stmt = static_cast<sqlite3_stmt*>(statement);
        char* expanded = sqlite3_expanded_sql(stmt);
        const std::string prepared = sqlite3_sql(stmt);
        log->statements_.push_back(
            {prepared, expanded ? detail::boundValues(prepared, expanded) : db::Params{}});
        sqlite3_free(expanded);
        return 0;
    }

    sqlite3* db_;
    std::vector<LoggedStatement> statements_;
};

// Runs logged statements through plain sqlite3 calls: each prepared, bound,
// stepped to its end with every column read as text, and finalized. The
// rows read. It starts with the upper halves of the vector registers clear,
// as a program without Qt runs (the screen before it may have left them in
// use, DESIGN section 1), and nothing here uses them.
inline std::size_t replay(const PlainSqlite& plain, const std::vector<LoggedStatement>& statements) {
    db::clearUpperVectorState();
    std::size_t rows = 0;
    for (const auto& statement : statements)
        rows += plain.run(statement.sql, statement.values);
    return rows;
}

} // namespace tavik::bench
