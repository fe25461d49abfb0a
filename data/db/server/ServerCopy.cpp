/*
 * Moves whole tables between the program and the server as streams in COPY's text format, and
 * reads or sets what such a move needs around it: column kinds, counters and plain statements.
 * Rows going in are escaped into a buffer, sent in large pieces and stored only once finish() has
 * ended the stream; rows coming out are split, unescaped and handed to a callback one at a time.
 * While either stream is open, the session can serve nothing else. Failures go through one helper,
 * which leaves the failed result with the connection and raises the error from there.
 */
#include "db/server/ServerCopy.h"

#include "db/DbError.h"
#include "db/server/KeptValues.h"

#include <libpq-fe.h>

#include <charconv>
#include <memory>

namespace tavik::db::server {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
Result own(PGresult* result) {
    return Result(result, &PQclear);
}

// Takes over `failed`, so callers release their own hold on it first. A null result means the
// session itself failed, and the connection then has to supply the reason.
[[noreturn]] void fail(const ServerConnection& connection, PGresult* failed, const std::string& operation) {
    connection.noteFailure(failed);
    connection.failStatement(operation);
}

// Sends every value as text and leaves the parameter types to the server, so a number needs a cast
// in the SQL where its type is not evident, as in $3::bigint. A null value cannot be passed this
// way.
Result run(const ServerConnection& connection, const std::string& sql, const std::vector<std::string>& values,
           const std::string& operation) {
    std::vector<const char*> pointers;
    for (const auto& value : values)
        pointers.push_back(value.c_str());
    auto answer = own(connection.answerOf(PQsendQueryParams(connection.handle(), sql.c_str(),
                                                            static_cast<int>(values.size()), nullptr,
                                                            pointers.data(), nullptr, nullptr, 0) == 1));
    const auto status = answer ? PQresultStatus(answer.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        fail(connection, answer.release(), operation);
    return answer;
}

void appendNumber(std::string& out, auto number) {
    // Enough for the longest cases: 20 characters for the lowest 64-bit integer, 24 for a double
    // in its shortest form. to_chars writes no closing zero, so the end pointer gives the length.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, number).ptr;
    out.append(text, end);
}

// A value in COPY's text format: backslash, tab, line feed and carriage
// return escaped, NULL as \N.
void appendCopyValue(std::string& out, const Cell& value) {
    switch (value.kind) {
    case Cell::Kind::Null:
        out += "\\N";
        break;
    case Cell::Kind::Integer:
        appendNumber(out, value.integer);
        break;
    case Cell::Kind::Real:
        appendNumber(out, value.real); // the shortest text that reads back as the same double
        break;
    case Cell::Kind::Text:
        // Doubling the backslash also keeps text apart from NULL: the two characters \N go out as
        // \\N, while a real NULL goes out as \N.
        for (const char c : value.text) {
            switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
            }
        }
        break;
    }
}

// One field of COPY's text format read back: its escapes undone.
void unescape(std::string_view field, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        switch (c) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        // Covers the doubled backslash: the first is dropped and the second kept.
        default:
            out += c;
        }
    }
}

} // namespace

// Looks the table up in the session's current schema, by its exact name since it is quoted. An
// unknown table fails in the regclass cast and throws, rather than giving an empty list. Dropped
// columns are left out, the others come in table order.
std::vector<ServerColumn> serverColumns(const ServerConnection& connection, const std::string& table,
                                        const std::string& operation) {
    const auto answer =
        run(connection,
            "SELECT a.attname, t.typname FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
            "WHERE a.attrelid = (quote_ident(current_schema()) || '.' || quote_ident($1))::regclass "
            "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
            {table}, operation);
    std::vector<ServerColumn> columns;
    for (int i = 0; i < PQntuples(answer.get()); ++i) {
        const std::string type = PQgetvalue(answer.get(), i, 1);
        // Whatever is not a plain integer or floating type is carried as text, so a numeric column
        // keeps its exact digits instead of passing through a double.
        const ColumnKind kind = type == "int8" || type == "int4" || type == "int2" ? ColumnKind::Integer
                                : type == "float8" || type == "float4"             ? ColumnKind::Real
                                                                                   : ColumnKind::Text;
        columns.push_back({PQgetvalue(answer.get(), i, 0), kind});
    }
    return columns;
}

// Tells whether a value's kind suits a column before it is sent. An integer suits every kind,
// since its digits also read as a real or as text; a real is refused only by an integer column;
// text needs a text column and valid UTF-8.
bool holds(ColumnKind kind, const Cell& value) {
    switch (value.kind) {
    case Cell::Kind::Null:
        return true;
    case Cell::Kind::Integer:
        return true;
    case Cell::Kind::Real:
        return kind != ColumnKind::Integer;
    case Cell::Kind::Text:
        return kind == ColumnKind::Text && validUtf8(value.text);
    }
    return false;
}

CopyIn::CopyIn(const ServerConnection& connection, const std::string& table,
               const std::vector<ServerColumn>& columns, std::string operation)
    : connection_(connection), operation_(std::move(operation)) {
    // Table and column names enter the statement as given, so they must already be written as SQL
    // expects them.
    std::string sql = "COPY " + table + " (";
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : "") + columns[i].name;
    sql += ") FROM STDIN";
    auto answer = own(PQexec(connection.handle(), sql.c_str()));
    if (!answer || PQresultStatus(answer.get()) != PGRES_COPY_IN)
        fail(connection, answer.release(), operation_);
    // Set only once the server has accepted the COPY, so that the destructor ends a stream only
    // where there is one.
    open_ = true;
    buffer_.reserve(1 << 20);
}

// Without a successful finish(), the rows are given up: ending the COPY with a message makes the
// server fail it and store none of them. The remaining results are read so that the session can
// take its next command.
CopyIn::~CopyIn() {
    if (open_) {
        PQputCopyEnd(connection_.handle(), "abandoned");
        while (PGresult* rest = PQgetResult(connection_.handle()))
            PQclear(rest);
    }
}

// Values must come in the order and number of the columns given to the constructor; the server
// checks this, so a mismatch surfaces later, not here.
void CopyIn::row(std::span<const Cell> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            buffer_ += '\t';
        appendCopyValue(buffer_, values[i]);
    }
    buffer_ += '\n';
    // Flushing 4096 bytes short of the reserved 1 MiB lets a row of up to that size be added
    // without the buffer growing.
    if (buffer_.size() >= (1 << 20) - 4096)
        flush();
}

void CopyIn::flush() {
    if (buffer_.empty())
        return;
    if (PQputCopyData(connection_.handle(), buffer_.data(), static_cast<int>(buffer_.size())) != 1) {
        // Cleared before throwing, so that the destructor does not try to end a stream that has
        // already failed.
        open_ = false;
        fail(connection_, nullptr, operation_);
    }
    buffer_.clear();
}

// Must be called for the rows to be stored. Errors the server finds in the rows, such as a broken
// constraint, are thrown here, and the return value is the server's own count of rows stored.
std::int64_t CopyIn::finish() {
    flush();
    open_ = false;
    if (PQputCopyEnd(connection_.handle(), nullptr) != 1)
        fail(connection_, nullptr, operation_);
    auto answer = own(PQgetResult(connection_.handle()));
    // libpq accepts no new command until its results have been read down to null.
    while (PGresult* rest = PQgetResult(connection_.handle()))
        PQclear(rest);
    if (!answer || PQresultStatus(answer.get()) != PGRES_COMMAND_OK)
        fail(connection_, answer.release(), operation_);
    std::int64_t stored = 0;
    const std::string_view count = PQcmdTuples(answer.get());
    std::from_chars(count.data(), count.data() + count.size(), stored);
    return stored;
}

// `kinds` must match the columns of `select` in number and order. Cells and their texts are reused
// from row to row, so the callback must copy what it wants to keep, and it must not use this
// connection, which is still in the COPY. Rows are handed over before the outcome is known: they
// are complete only once this returns.
void copyOut(const ServerConnection& connection, const std::string& select,
             const std::vector<ColumnKind>& kinds, const std::function<void(std::span<const Cell>)>& row,
             const std::string& operation) {
    const std::string sql = "COPY (" + select + ") TO STDOUT";
    auto answer = own(PQexec(connection.handle(), sql.c_str()));
    if (!answer || PQresultStatus(answer.get()) != PGRES_COPY_OUT)
        fail(connection, answer.release(), operation);
    std::vector<std::string> fields(kinds.size());
    std::vector<Cell> cells(kinds.size());
    for (;;) {
        char* line = nullptr;
        const int size = PQgetCopyData(connection.handle(), &line, 0);
        // Negative both at the end of the data and on an error; the result read after the loop
        // tells which it was.
        if (size < 0)
            break;
        const std::unique_ptr<char, decltype(&PQfreemem)> held(line, &PQfreemem);
        std::string_view rest(line, static_cast<std::size_t>(size));
        if (rest.ends_with('\n'))
            rest.remove_suffix(1);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const auto tab = rest.find('\t');
            const std::string_view field = rest.substr(0, tab);
            rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
            Cell& cell = cells[i];
            cell = {};
            // Compared before unescaping, which would turn \N into a plain N.
            if (field == "\\N")
                continue;
            unescape(field, fields[i]);
            const std::string& text = fields[i];
            if (kinds[i] == ColumnKind::Integer) {
                cell.kind = Cell::Kind::Integer;
                std::from_chars(text.data(), text.data() + text.size(), cell.integer);
            } else if (kinds[i] == ColumnKind::Real) {
                cell.kind = Cell::Kind::Real;
                // These words hold no decimal point, so strtod's dependence on the locale does not
                // matter; finite numbers go through from_chars, which ignores the locale.
                if (text == "Infinity" || text == "-Infinity" || text == "NaN")
                    cell.real = std::strtod(text.c_str(), nullptr);
                else
                    std::from_chars(text.data(), text.data() + text.size(), cell.real);
            } else {
                cell.kind = Cell::Kind::Text;
                cell.text = text;
            }
        }
        row(cells);
    }
    auto end = own(PQgetResult(connection.handle()));
    while (PGresult* rest = PQgetResult(connection.handle()))
        PQclear(rest);
    if (!end || PQresultStatus(end.get()) != PGRES_COMMAND_OK)
        fail(connection, end.release(), operation);
}

Answer runWithValues(const ServerConnection& connection, const std::string& sql,
                     const std::vector<std::string>& values, const std::string& operation) {
    return run(connection, sql, values, operation);
}

// Takes no parameters. Where `sql` holds several statements, the answer returned is the last
// one's.
Answer runStatements(const ServerConnection& connection, const std::string& sql,
                     const std::string& operation) {
    auto answer = own(connection.execAnswered(sql));
    const auto status = answer ? PQresultStatus(answer.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        fail(connection, answer.release(), operation);
    return answer;
}

// The last number the key's sequence gave out, or 0 when it has given none or the key has no
// sequence. Only the table name is quoted, because pg_get_serial_sequence parses it as an
// identifier but takes the column name literally.
std::int64_t identityMark(const ServerConnection& connection, const std::string& table,
                          const std::string& key, const std::string& operation) {
    const auto answer = run(connection,
                            "SELECT coalesce((SELECT last_value FROM pg_sequences WHERE "
                            "(quote_ident(schemaname) || '.' || quote_ident(sequencename))::regclass = "
                            "pg_get_serial_sequence(quote_ident($1), $2)::regclass), 0)",
                            {table, key}, operation);
    std::int64_t mark = 0;
    const std::string_view text = PQgetvalue(answer.get(), 0, 0);
    std::from_chars(text.data(), text.data() + text.size(), mark);
    return mark;
}

void setIdentityMark(const ServerConnection& connection, const std::string& table, const std::string& key,
                     std::int64_t mark, const std::string& operation) {
    // After setval the next key is one higher: a mark of 41 makes the next row 42. A mark of 0 is
    // skipped, since it lies below a sequence's usual minimum of 1 and setval would refuse it. A
    // rollback does not undo setval.
    if (mark > 0)
        run(connection, "SELECT setval(pg_get_serial_sequence(quote_ident($1), $2), $3::bigint)",
            {table, key, std::to_string(mark)}, operation);
}

} // namespace tavik::db::server
