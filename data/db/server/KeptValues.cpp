/*
 * Finds which cells a server column cannot take as they are, makes the value the column shows in
 * their place, and stores and reads back the exact bytes in the table tavik_kept. One UTF-8 reader
 * serves both the validity check and the repair of text, so the two agree on what is valid. Bytes
 * travel as hex digits in both directions. Storing copies the rows in first and then puts a
 * trigger on each column concerned; reading gives a map keyed by table, column and row.
 */
#include "db/server/KeptValues.h"

#include "core/DecimalSum.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>

namespace tavik::db::server {

namespace {

// The length of the UTF-8 character at `at`, or 0 where a byte starts none
// (overlong forms, surrogates and code points past U+10FFFF are none) or
// is NUL.
std::size_t characterAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == 0)
        return 0;
    if (c < 0x80)
        return 1;
    std::size_t more = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards only code points past U+10FFFF, so
    // they count as no start, like a stray continuation byte.
    if (c >= 0xC2 && c <= 0xDF)
        more = 1, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        more = 2, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        more = 3, code = c & 0x07;
    else
        return 0;
    // at + more is the index of the character's last byte, so a character cut off by the end of
    // the text is refused before anything past it is read.
    if (at + more >= text.size())
        return 0;
    for (std::size_t k = 1; k <= more; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 130 to 8364, which is
        // U+20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // Two-byte forms need no check for length, as C2 already gives at least 0x80. ED A0 80 gives
    // 0xD800, a surrogate, and is refused here.
    if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return more + 1;
}

std::string hexOf(std::string_view bytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside Hex.
        const auto byte = static_cast<unsigned char>(c);
        out += Hex[byte >> 4];
        out += Hex[byte & 15];
    }
    return out;
}

// Takes pairs of hex digits in either case without checking them: "4a" gives 4 * 16 + 10 = 74.
std::string bytesOfHex(std::string_view hex) {
    const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string out(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1]));
    return out;
}

// Writes a PostgreSQL array literal, such as {3,7}, or {} for no values. Elements are not quoted,
// so their text must hold no comma, brace, quote or backslash.
std::string arrayOf(const auto& values, const auto& text) {
    std::string array = "{";
    for (const auto& value : values)
        array += (array.size() > 1 ? "," : "") + text(value);
    return array + "}";
}

} // namespace

bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterAt(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// A blob is kept even where the column's kind could hold it.
bool needsKeeping(ColumnKind kind, const Cell& value) {
    return value.blob || !holds(kind, value);
}

// A text result is built in storage, which the caller must leave alone while using the cell. It is
// cleared first, so it must not be where the value's own text lives.
Cell liveValue(ColumnKind kind, const Cell& value, std::string& storage) {
    if (holds(kind, value) && value.kind != Cell::Kind::Text)
        return value;
    if (kind == ColumnKind::Real && value.kind == Cell::Kind::Text) {
        DecimalSum readable;
        if (!readable.add(value.text))
            return {};
        std::string_view digits = value.text;
        // std::from_chars takes neither leading blanks nor a plus sign, so " +1.5 " is cut to
        // "1.5". The min guards against text with nothing but blanks, where the search gives npos.
        digits.remove_prefix(std::min(digits.find_first_not_of(" \t\n\v\f\r"), digits.size()));
        digits = digits.substr(0, digits.find_last_not_of(" \t\n\v\f\r") + 1);
        if (digits.starts_with('+'))
            digits.remove_prefix(1);
        Cell live{Cell::Kind::Real, 0, 0, {}};
        std::from_chars(digits.data(), digits.data() + digits.size(), live.real);
        return live;
    }
    if (kind != ColumnKind::Text || value.kind != Cell::Kind::Text)
        return {};
    storage.clear();
    for (std::size_t i = 0; i < value.text.size();) {
        const std::size_t length = characterAt(value.text, i);
        // Stepping one byte at a time picks up the next good character: E2 82 followed by x
        // becomes two U+FFFD and x. A NUL is replaced too, as PostgreSQL text cannot hold one.
        if (length == 0) {
            storage += "\xEF\xBF\xBD";
            ++i;
        } else {
            storage.append(value.text.substr(i, length));
            i += length;
        }
    }
    return {Cell::Kind::Text, 0, 0, storage};
}

// An empty list of tables or rows means no restriction on it.
KeptValues keptValues(const ServerConnection& connection, const std::vector<std::string>& tables,
                      const std::vector<std::int64_t>& rows, const std::string& operation) {
    KeptValues kept;
    if (tables.empty()) {
        // to_regclass gives NULL for a missing table instead of failing, so a database without
        // tavik_kept answers with an empty map. A call that names tables skips this question and
        // needs the table to exist.
        const auto there =
            runWithValues(connection, "SELECT to_regclass('tavik_kept') IS NOT NULL", {}, operation);
        if (*PQgetvalue(there.get(), 0, 0) != 't')
            return kept;
    }
    const auto answer =
        runWithValues(connection,
                      "SELECT table_name, column_name, row_id, encode(stored, 'hex'), blob FROM tavik_kept "
                      "WHERE (cardinality($1::text[]) = 0 OR table_name = ANY($1::text[])) "
                      "AND (cardinality($2::bigint[]) = 0 OR row_id = ANY($2::bigint[]))",
                      {arrayOf(tables, [](const std::string& t) { return t; }),
                       arrayOf(rows, [](std::int64_t id) { return std::to_string(id); })},
                      operation);
    for (int i = 0; i < PQntuples(answer.get()); ++i) {
        std::int64_t row = 0;
        const std::string_view id = PQgetvalue(answer.get(), i, 2);
        std::from_chars(id.data(), id.data() + id.size(), row);
        kept[{PQgetvalue(answer.get(), i, 0), PQgetvalue(answer.get(), i, 1), row}] = {
            bytesOfHex(PQgetvalue(answer.get(), i, 3)), *PQgetvalue(answer.get(), i, 4) == 't'};
    }
    return kept;
}

void keepValues(const ServerConnection& connection, const std::string& table, const std::string& key,
                const std::vector<ValueToKeep>& values, const std::string& operation) {
    if (values.empty())
        return;
    {
        // The block ends the copy before the triggers are made, since a connection in the middle
        // of a COPY takes no other statement.
        CopyIn copy(connection, "tavik_kept",
                    {{"table_name", ColumnKind::Text},
                     {"column_name", ColumnKind::Text},
                     {"row_id", ColumnKind::Integer},
                     {"stored", ColumnKind::Text},
                     {"blob", ColumnKind::Text}},
                    operation);
        for (const auto& value : values) {
            // This is PostgreSQL's hex input form for bytea: the bytes 00 FF become \x00ff.
            const std::string stored = "\\x" + hexOf(value.bytes);
            const Cell row[] = {{Cell::Kind::Text, 0, 0, table},
                                {Cell::Kind::Text, 0, 0, value.column},
                                {Cell::Kind::Integer, value.row, 0, {}},
                                {Cell::Kind::Text, 0, 0, stored},
                                {Cell::Kind::Text, 0, 0, value.blob ? "t" : "f"}};
            copy.row(row);
        }
        copy.finish();
    }
    std::vector<std::string> columns;
    for (const auto& value : values)
        if (std::ranges::find(columns, value.column) == columns.end())
            columns.push_back(value.column);
    // CREATE OR REPLACE lets a later call for the same column succeed. The table, column and key
    // names go into the statement unquoted, so they must be plain identifiers.
    for (const auto& column : columns)
        runWithValues(connection,
                      "CREATE OR REPLACE TRIGGER tavik_kept_" + column + " AFTER UPDATE OF " + column +
                          " ON " + table + " FOR EACH ROW EXECUTE FUNCTION tavik_retire_kept('" + column +
                          "', '" + key + "')",
                      {}, operation);
}

} // namespace tavik::db::server
