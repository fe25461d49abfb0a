#pragma once

// The frame of the facade members: include only in the source files that
// define members of eTavecDBCall.

#include "core/DateText.h"
#include "core/NumberText.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "facade/eTavecDBCall.h"

#include <array>
#include <vector>

namespace tavik {

namespace frame {

// Binds the read-only checks of a window-built query to a statement.
class QueryGuard {
public:
    QueryGuard(const db::Connection& connection, std::initializer_list<std::string_view> tables);
    ~QueryGuard();
    QueryGuard(const QueryGuard&) = delete;
    QueryGuard& operator=(const QueryGuard&) = delete;

    bool refused() const { return refused_; }
    const std::string& reason() const { return reason_; }

private:
    static int authorize(void* self, int action, const char* a, const char* b, const char* database,
                         const char* trigger);
    const db::Connection& connection_;
    std::vector<std::string> tables_;
    bool refused_ = false;
    std::string reason_;
};

// Dates a window binds as the operator or a date picker wrote them
// ("2012-2-29 23:59:59") are compared with stored dates, so they take the
// stored form first; every other value is bound as given.
db::Params withStoredDates(const db::Params& params);

// Copies the rows of an open statement into records, resolving each mapped
// column once per statement. The values are gathered first and the records
// made once the row count is known, so large lists never move records around.
template <class R> std::vector<R> readRecords(db::RecordSet& rs, std::initializer_list<Fill<R>> fills) {
    struct Bound {
        int column;
        RecordText R::*property;
    };
    std::vector<Bound> bound;
    bound.reserve(fills.size());
    for (const auto& f : fills) {
        const int column = rs.columnIndex(f.column);
        if (column >= 0)
            bound.push_back({column, f.property});
    }
    std::vector<RecordText> values;
    std::size_t rows = 0;
    std::string scratch;
    for (; !rs.eof(); rs.moveNext(), ++rows)
        for (const auto& b : bound)
            values.emplace_back(rs.textView(b.column, scratch));
    std::vector<R> records(rows);
    auto value = values.begin();
    for (R& record : records)
        for (const auto& b : bound) {
            // An empty value (NULL) leaves the property as an earlier column set it.
            if (!value->empty())
                record.*(b.property) = std::move(*value);
            ++value;
        }
    return records;
}

} // namespace frame

template <class R>
Records<R> eTavecDBCall::select(std::string_view sql, const db::Params& params,
                                std::initializer_list<Fill<R>> fills, std::string_view operation) {
    if (!connectOK_)
        return std::nullopt;
    db::Command command(connection(), sql, std::string(operation));
    command.bind(params);
    auto rs = command.open();
    return frame::readRecords(rs, fills);
}

template <class R>
Records<R> eTavecDBCall::selectQuery(const std::string& query, const db::Params& params,
                                     std::initializer_list<std::string_view> tables,
                                     std::initializer_list<Fill<R>> fills, std::string_view operation) {
    if (!connectOK_)
        return std::nullopt;
    std::optional<db::Command> command;
    {
        frame::QueryGuard guard(connection(), tables);
        try {
            command.emplace(connection(), query, std::string(operation));
        } catch (const db::DbError&) {
            if (guard.refused())
                throw db::DbError(std::string(operation), db::LibraryError::BadQuery, guard.reason());
            throw;
        }
        if (guard.refused())
            throw db::DbError(std::string(operation), db::LibraryError::BadQuery, guard.reason());
    }
    if (!command->isSingleStatement() || !command->isReadOnly())
        throw db::DbError(std::string(operation), db::LibraryError::BadQuery, "只能执行一条查询语句");
    command->bind(frame::withStoredDates(params));
    auto rs = command->open();
    return frame::readRecords(rs, fills);
}

// Parameter helpers for writers: each turns what a window typed into the value
// stored, or throws DbError naming what was wrong.
db::Value dateValue(std::string_view text, std::string_view what = "日期");    // empty text stores NULL
db::Value requiredDate(std::string_view text, std::string_view what = "日期"); // empty text refused
db::Value numberValue(std::string_view text, std::string_view what = "数值");  // empty text stores NULL
db::Value requiredNumber(std::string_view text, std::string_view what = "数值");
db::Value integerValue(std::string_view text, std::string_view what = "编号"); // "1 or 1=1" refused

} // namespace tavik
