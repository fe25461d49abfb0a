#pragma once

// The frame of the facade members: include only in the source files that
// define members of eTavecDBCall.

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/Text.h"
#include "db/CallerQuery.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "facade/eTavecDBCall.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

namespace frame {

// Text is stored as readers give it back, without leading and trailing
// blanks, so a key typed as "RKD9 " is stored as the "RKD9" the lists show;
// and a key is looked up the same way. Writers and the fixed readers bind
// their values through this; window queries bind theirs as given.
db::Params trimmedText(const db::Params& params);

// Asks the system to back a large block with huge pages where it can (on
// Linux, for the whole 2 MiB pages inside it): the records of a list of a
// hundred thousand members fill tens of megabytes, and a page fault for each
// 4 KiB of them costs more than reading the rows. Nothing else changes.
void preferHugePages(const void* data, std::size_t bytes) noexcept;

// A writer or reader of many rows sends a statement per batch of them, not
// per row: `batch(first, end)` for each run of at most `size` of [0, count).
template <class Batch> void inBatches(std::size_t count, std::size_t size, Batch batch) {
    for (std::size_t first = 0; first < count; first += size)
        batch(first, std::min(count, first + size));
}

// The markers of a list of `count` values: "?, ?, ?".
inline std::string markerList(std::size_t count) {
    std::string marks;
    for (std::size_t i = 0; i < count; ++i)
        marks += i == 0 ? "?" : ", ?";
    return marks;
}

template <class T> void reserveLarge(std::vector<T>& values, std::size_t count) {
    values.reserve(count);
    preferHugePages(values.data(), values.capacity() * sizeof(T));
}

// The columns that `fills` (a table of Fill<R>) names, each followed by
// `after`, joined by ", ": the SELECT list of a reader that reads every column
// of its fills, or with " = ?" the SET list of a writer.
template <class Fills> std::string columnList(const Fills& fills, std::string_view after = "") {
    std::string list;
    for (const auto& fill : fills)
        list.append(list.empty() ? "" : ", ").append(fill.column).append(after);
    return list;
}

// The result column each fill reads, -1 where the statement has none (the first
// of that name, without regard to case). A table's fills may name many more
// columns than one statement returns: each column's name is asked of SQLite
// once, not once for every fill.
template <class R>
std::vector<int> fillColumns(const db::RecordSet& rs, std::initializer_list<Fill<R>> fills) {
    std::vector<std::string_view> names(static_cast<std::size_t>(std::max(rs.columnCount(), 0)));
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = rs.columnName(static_cast<int>(i));
    std::vector<int> columns;
    columns.reserve(fills.size());
    for (const auto& f : fills) {
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](std::string_view n) { return equalsIgnoreCase(n, f.column); });
        columns.push_back(found == names.end() ? -1 : static_cast<int>(found - names.begin()));
    }
    return columns;
}

// Copies the rows of an open statement into records, resolving each mapped
// column once per statement. Large lists never move records around: where
// the engine knows the row count ahead (the server) the records are made
// first and filled row by row; else the values are gathered first and the
// records made once the count is known.
// `countRows`, when given, counts each row before it is read.
template <class R>
std::vector<R> readRecords(db::RecordSet& rs, std::initializer_list<Fill<R>> fills,
                           db::CallerQuery* countRows = nullptr) {
    struct Bound {
        int column;
        RecordText R::*property;
    };
    std::vector<Bound> bound;
    bound.reserve(fills.size());
    const std::vector<int> columns = fillColumns(rs, fills);
    auto column = columns.begin();
    for (const auto& f : fills)
        if (const int c = *column++; c >= 0)
            bound.push_back({c, f.property});
    std::string scratch;
    TextArena texts;
    // An empty value (NULL) leaves the property as an earlier column set it.
    const auto fill = [&](R& record) {
        for (const auto& b : bound)
            if (const std::string_view text = rs.textView(b.column, scratch); !text.empty())
                record.*(b.property) = texts.text(text);
    };
    if (const auto ahead = rs.rowsAhead()) {
        std::vector<R> records;
        reserveLarge(records, *ahead);
        records.resize(*ahead);
        std::size_t rows = 0;
        for (; !rs.eof(); rs.moveNext(), ++rows) {
            if (countRows)
                countRows->countRow();
            if (rows == records.size())
                records.emplace_back();
            fill(records[rows]);
        }
        records.resize(rows);
        return records;
    }
    std::vector<RecordText> values;
    std::size_t rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        if (countRows)
            countRows->countRow();
        if (values.size() + bound.size() > values.capacity())
            reserveLarge(values, std::max<std::size_t>(4096, values.capacity() * 2));
        for (const auto& b : bound)
            values.push_back(texts.text(rs.textView(b.column, scratch)));
    }
    std::vector<R> records;
    reserveLarge(records, rows);
    records.resize(rows);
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

// Hands the rows of an open statement to `row` as they are stepped: for each,
// the record's ID and the properties `shown`, each text as readRecords would
// fill it from `fills` (the last column of a property holding a value wins).
// `countRows`, when given, counts each row before it is read.
template <class R>
void readRows(db::RecordSet& rs, std::initializer_list<Fill<R>> fills,
              std::initializer_list<RecordText R::*> shown, const eTavecDBCall::RowSink& row,
              db::CallerQuery* countRows = nullptr) {
    // For each text handed on (the ID, then `shown`), the columns that fill
    // its property, in the order of `fills`.
    std::vector<RecordText R::*> properties{&R::ID};
    properties.insert(properties.end(), shown.begin(), shown.end());
    std::vector<std::vector<int>> columns(properties.size());
    const std::vector<int> matched = fillColumns(rs, fills);
    auto column = matched.begin();
    for (const auto& f : fills)
        if (const int c = *column++; c >= 0)
            for (std::size_t i = 0; i < properties.size(); ++i)
                if (properties[i] == f.property)
                    columns[i].push_back(c);
    std::vector<std::string_view> texts(properties.size());
    std::vector<std::string> scratch(static_cast<std::size_t>(std::max(rs.columnCount(), 0)));
    for (; !rs.eof(); rs.moveNext()) {
        if (countRows)
            countRows->countRow();
        for (std::size_t i = 0; i < properties.size(); ++i) {
            texts[i] = {};
            for (auto c = columns[i].rbegin(); c != columns[i].rend() && texts[i].empty(); ++c)
                texts[i] = rs.textView(*c, scratch[static_cast<std::size_t>(*c)]);
        }
        row(texts);
    }
}

} // namespace frame

template <class R>
Records<R> eTavecDBCall::select(std::string_view sql, const db::Params& params,
                                std::initializer_list<Fill<R>> fills, std::string_view operation) {
    if (!connectOK_)
        return std::nullopt;
    auto command = db::Command::cached(connection(), sql, std::string(operation));
    command.bind(frame::trimmedText(params));
    auto rs = command.open();
    return frame::readRecords(rs, fills);
}

template <class R>
bool eTavecDBCall::selectRows(std::string_view sql, const db::Params& params,
                              std::initializer_list<Fill<R>> fills, Shown<R> shown, const RowSink& row,
                              std::string_view operation) {
    return readStatement(sql, params, operation,
                         [&](db::RecordSet& rs) { frame::readRows(rs, fills, shown, row); });
}

template <class R>
bool eTavecDBCall::selectShown(std::string_view rest, const db::Params& params,
                               std::initializer_list<Fill<R>> fills, Shown<R> shown, const RowSink& row,
                               std::string_view operation) {
    std::string sql = "SELECT ";
    const auto add = [&](RecordText R::*property) {
        const auto fill = std::find_if(fills.begin(), fills.end(),
                                       [&](const Fill<R>& f) { return f.property == property; });
        sql.append(fill == fills.end() ? std::string_view("NULL") : fill->column);
    };
    add(&R::ID);
    for (const auto property : shown) {
        sql.append(", ");
        add(property);
    }
    sql.append(" ").append(rest);
    return eachRow(sql, params, row, operation);
}

template <class R>
Records<R> eTavecDBCall::selectQuery(const std::string& sql, const db::Params& params,
                                     std::initializer_list<std::string_view> tables,
                                     std::initializer_list<Fill<R>> fills, std::string_view operation) {
    if (!connectOK_)
        return std::nullopt;
    db::CallerQuery query(connection(), std::vector<std::string>(tables.begin(), tables.end()),
                          std::string(operation));
    db::Command command = query.prepare(sql, params);
    return query.read([&] {
        auto rs = command.open();
        return frame::readRecords(rs, fills, &query);
    });
}

template <class R>
bool eTavecDBCall::selectQueryRows(const std::string& sql, const db::Params& params,
                                   std::initializer_list<std::string_view> tables,
                                   std::initializer_list<Fill<R>> fills, Shown<R> shown, const RowSink& row,
                                   std::string_view operation) {
    if (!connectOK_)
        return false;
    db::CallerQuery query(connection(), std::vector<std::string>(tables.begin(), tables.end()),
                          std::string(operation));
    db::Command command = query.prepare(sql, params);
    query.read([&] {
        auto rs = command.open();
        frame::readRows(rs, fills, shown, row, &query);
    });
    return true;
}

// Parameter helpers for writers: each turns what a window typed into the value
// stored, or throws DbError naming what was wrong.
db::Value dateValue(std::string_view text, std::string_view what = "日期");    // empty text stores NULL
db::Value requiredDate(std::string_view text, std::string_view what = "日期"); // empty text refused
db::Value numberValue(std::string_view text, std::string_view what = "数值");  // empty text stores NULL
db::Value requiredNumber(std::string_view text, std::string_view what = "数值");
db::Value integerValue(std::string_view text, std::string_view what = "编号"); // "1 or 1=1" refused
// An amount of money as requiredNumber takes it, stored as the one rule of
// amounts reads it: the decimal its text spells rounded once to the fen,
// halves away from zero ("33.335" is stored as 33.34).
db::Value requiredAmount(std::string_view text, std::string_view what = "金额");
// The amount in fen requiredAmount would store.
std::int64_t requiredFen(std::string_view text, std::string_view what = "金额");
// Refuses a number a writer received as a number that lies beyond NumberLimit
// (or is no number); requiredNumber() and numberValue() check their own.
void checkNumberRange(double number, std::string_view what);

} // namespace tavik
