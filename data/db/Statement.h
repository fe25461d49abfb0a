#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::db {

// One value of a row as an engine hands it: its kind and its value. A text's
// view is valid until the statement moves on. A blob (only an older file or a
// tool stores one) is read as the text of its bytes, `blob` saying what it
// was, so that a copy of the club keeps it one. An integer may carry the
// digits the engine sent it as (the server's), which read as its text.
struct Cell {
    enum class Kind { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
    bool blob = false;
};

// One prepared statement of an engine (the file's or the server's), with `?`
// markers counted from 1. Command and RecordSet stand on this, so that what
// they add -- the library's errors, dates bound and shown, texts trimmed --
// is the same on both engines.
//
// A call that fails returns false (bind*) or Step::Failed; the connection
// that prepared it then says why (Connection::failStatement).
class Statement {
public:
    virtual ~Statement() = default;

    // Whether the text held exactly one statement (nothing but blanks and ';' after it).
    virtual bool single() const = 0;
    // Whether running it changes nothing in the database.
    virtual bool readOnly() const = 0;

    virtual int parameterCount() const = 0;
    virtual bool bindNull(int index) = 0;
    virtual bool bindInteger(int index, std::int64_t value) = 0;
    virtual bool bindReal(int index, double value) = 0;
    virtual bool bindText(int index, std::string_view text) = 0;

    enum class Step { Row, Done, Failed };
    // The next row; the first call runs the statement with the values bound.
    virtual Step step() = 0;
    // Back before its first row, keeping the values bound.
    virtual void reset() = 0;
    // Back before its first row with no values bound: a statement kept for
    // the next command (StatementCache).
    virtual void clear() = 0;
    // The rows the last run changed (an INSERT, UPDATE or DELETE).
    virtual std::int64_t changes() const = 0;
    // Where the engine can, holds the write with the values bound, unsent,
    // to go with the unit's next statement in that one's round trip (a
    // server's, inside a unit): true when held. Its answer is never read.
    virtual bool sendWithNext() { return false; }
    // The rows from the current one to the end, where the engine holds the
    // whole result at once (the server's); unknown where rows are made as
    // they are stepped (the file's).
    virtual std::optional<std::size_t> rowsAhead() const { return std::nullopt; }

    virtual int columnCount() const = 0;
    virtual std::string_view columnName(int column) const = 0;
    // Whether the column is a table's date column (also through a sub-select),
    // whose values are shown in display form.
    virtual bool isDateColumn(int column) const = 0;
    // Whether the column is a table's number column, which holds numbers
    // only: whole numbers (a count, a key) or any (an amount).
    enum class NumberColumn { No, Whole, Decimal };
    virtual NumberColumn numberColumn(int column) const = 0;
    // The table and column a result column reads, when it reads one directly
    // (an editable list's columns); empty otherwise.
    virtual std::string_view columnTable(int column) const = 0;
    virtual std::string_view columnOrigin(int column) const = 0;

    // The current row's value in a column.
    virtual Cell cell(int column) const = 0;
    // The value exactly as stored, as text; a number as the engine writes it.
    virtual std::string rawText(int column) const = 0;
    // The value read as a whole number or a real, as the engine converts it.
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
};

} // namespace tavik::db
