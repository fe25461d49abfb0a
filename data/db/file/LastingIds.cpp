#include "db/file/LastingIds.h"

#include "core/Text.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/file/FileIdentity.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace tavik::db {

namespace {

constexpr const char* Operation = "升级数据库";

// A CREATE TABLE statement as SQLite's tokenizer sees it, as far as finding
// a clause goes: the places of its words and marks, without blanks, comments
// and quoted texts or names.
struct Token {
    std::size_t begin, end;
};
std::vector<Token> tokensOf(std::string_view sql) {
    std::vector<Token> tokens;
    const auto wordByte = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            const auto end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (sql.substr(i, 2) == "/*") {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const auto end = sql.find(c == '[' ? ']' : c, i + 1);
            const std::size_t next = end == std::string_view::npos ? sql.size() : end + 1;
            tokens.push_back({i, next});
            i = next;
        } else if (wordByte(c)) {
            const std::size_t start = i;
            while (i < sql.size() && wordByte(sql[i]))
                ++i;
            tokens.push_back({start, i});
        } else {
            tokens.push_back({i, ++i});
        }
    }
    return tokens;
}

// The statement with AUTOINCREMENT where SQLite takes it: after its one
// column's PRIMARY KEY, its order and its conflict clause. None when the
// statement holds no such clause, or more than one.
std::optional<std::string> withAutoincrement(const std::string& sql) {
    const auto tokens = tokensOf(sql);
    const auto is = [&](std::size_t at, std::string_view word) {
        return at < tokens.size() && toLowerAscii(std::string_view(sql).substr(
                                         tokens[at].begin, tokens[at].end - tokens[at].begin)) == word;
    };
    std::optional<std::size_t> after;
    for (std::size_t at = 0; at + 1 < tokens.size(); ++at) {
        if (!is(at, "primary") || !is(at + 1, "key"))
            continue;
        if (after || is(at + 2, "("))
            return std::nullopt; // a second key, or a table's key over columns
        std::size_t last = at + 1;
        if (is(last + 1, "asc") || is(last + 1, "desc"))
            ++last;
        if (is(last + 1, "on") && is(last + 2, "conflict"))
            last += 3;
        if (is(last + 1, "autoincrement"))
            return std::nullopt;
        after = tokens[last].end;
    }
    if (!after)
        return std::nullopt;
    return sql.substr(0, *after) + " AUTOINCREMENT" + sql.substr(*after);
}

// A table's columns as SQLite reads them: names, types, constraints.
std::string columnsOf(const FileConnection& connection, const std::string& table) {
    Command columns(connection, "SELECT * FROM pragma_table_xinfo(?)", Operation);
    columns.bind({table});
    std::string shape;
    for (auto rs = columns.open(); !rs.eof(); rs.moveNext()) {
        for (int c = 0; c < rs.columnCount(); ++c)
            shape += (rs.isNull(c) ? std::string("<null>") : rs.rawText(c)) + '|';
        shape += '\n';
    }
    return shape;
}

struct Rewrite {
    std::string table, column, before, after;
};

// The rewrites of the tables that reuse IDs, each checked on a scratch
// database: SQLite reads it as the same columns with an AUTOINCREMENT key.
// A statement that cannot be rewritten so is left out (and its table keeps
// reusing IDs).
std::vector<Rewrite> rewrites(const FileConnection& file) {
    // Each table's name as the file spells it, and its statement, by the
    // name in lower case (names are one table whatever their case).
    std::map<std::string, std::pair<std::string, std::string>> statements;
    {
        Command tables(file, "SELECT name, sql FROM sqlite_master WHERE type = 'table'", Operation);
        for (auto rs = tables.open(); !rs.eof(); rs.moveNext())
            statements[toLowerAscii(rs.rawText(0))] = {rs.rawText(0), rs.rawText(1)};
    }
    std::vector<Rewrite> found;
    FileConnection scratch(":memory:");
    for (const auto& key : shippedAutoincrementKeys()) {
        if (isAutoincrementKey(file, key.table, key.column) != false)
            continue;
        const auto stored = statements.find(toLowerAscii(key.table));
        if (stored == statements.end())
            continue;
        const auto& [name, statement] = stored->second;
        auto rewritten = withAutoincrement(statement);
        if (!rewritten)
            continue;
        try {
            scratch.exec(*rewritten);
        } catch (const std::exception&) {
            continue;
        }
        if (isAutoincrementKey(scratch, key.table, key.column) == true &&
            columnsOf(scratch, key.table) == columnsOf(file, key.table))
            found.push_back({name, key.column, statement, std::move(*rewritten)});
    }
    return found;
}

bool holdsSequenceTable(const FileConnection& file) {
    return Command(file, "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence')",
                   Operation)
               .open()
               .integer(0) != 0;
}

// SQLite keeps the high-water marks in sqlite_sequence, which it makes with
// the first AUTOINCREMENT table (and never drops): made so, if the file has
// none yet.
void makeSequenceTable(FileConnection& file) {
    if (!holdsSequenceTable(file))
        file.exec("CREATE TABLE tavik_lasting_ids (id INTEGER PRIMARY KEY AUTOINCREMENT);"
                  "DROP TABLE tavik_lasting_ids");
}

// Inside the upgrade's transaction: the rewrites made, the high-water marks
// set, the schema's version moved on (so every connection reads the schema
// again) and the schema read back.
void rewriteKeys(FileConnection& file, const std::vector<Rewrite>& edits) {
    makeSequenceTable(file);
    file.exec("PRAGMA writable_schema = ON");
    for (const auto& edit : edits) {
        Command rewrite(file,
                        "UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ? AND sql = ?",
                        Operation);
        if (rewrite.bind({edit.after, edit.table, edit.before}).execute() != 1)
            throw std::runtime_error("the table's statement changed meanwhile");
        Command forget(file, "DELETE FROM sqlite_sequence WHERE name = ?", Operation);
        forget.bind({edit.table}).execute();
        // The last row's ID, none for an empty table: one seek (max() in a
        // sub-select or with a condition would read the whole table).
        Command highWater(file,
                          "INSERT INTO sqlite_sequence (name, seq) SELECT ?, rowid FROM " +
                              quoteIdentifier(edit.table) + " ORDER BY rowid DESC LIMIT 1",
                          Operation);
        highWater.bind({edit.table}).execute();
    }
    // Rewriting sqlite_master leaves the version as it was: without moving
    // it on, a desk that read the schema before would go on inserting by
    // the old statements, reusing IDs, until it reopened the file.
    const std::int64_t version = Command(file, "PRAGMA schema_version", Operation).open().integer(0);
    file.exec("PRAGMA schema_version = " + std::to_string(version + 1));
    // Off, and the schema read again from what this transaction wrote: a
    // statement SQLite could not read would fail here and roll back.
    file.exec("PRAGMA writable_schema = RESET");
    Command(file, "SELECT count(*) FROM sqlite_master", Operation).open();
    for (const auto& edit : edits)
        if (isAutoincrementKey(file, edit.table, edit.column) != true)
            throw std::runtime_error("the rewritten statement was not read as meant");
}

// Inside the upgrade's transaction, everything read again under the lock
// (another desk may have upgraded the file meanwhile): the keys rewritten
// and the identity given. Whether there was anything to do.
bool upgradeWithin(FileConnection& file) {
    const auto edits = rewrites(file);
    if (!edits.empty())
        rewriteKeys(file, edits);
    const bool identityGiven = giveIdentityWithin(file);
    return !edits.empty() || identityGiven;
}

// The tables whose mark in sqlite_sequence lies below their highest ID
// (one seek a table), with both.
std::vector<RaisedMark> lowMarksOf(const FileConnection& file) {
    std::vector<RaisedMark> low;
    if (!holdsSequenceTable(file))
        return low;
    std::vector<std::pair<std::string, std::int64_t>> marks;
    Command read(file, "SELECT name, seq FROM sqlite_sequence", Operation);
    for (auto rs = read.open(); !rs.eof(); rs.moveNext())
        marks.emplace_back(rs.rawText(0), rs.integer(1));
    for (const auto& [table, mark] : marks) {
        try {
            Command last(file, "SELECT rowid FROM " + quoteIdentifier(table) + " ORDER BY rowid DESC LIMIT 1",
                         Operation);
            const auto newest = last.open();
            if (!newest.eof() && newest.integer(0) > mark)
                low.push_back({table, mark, newest.integer(0)});
        } catch (const DbError&) {
            // a mark of a table the file no longer holds
        }
    }
    return low;
}

} // namespace

std::vector<RaisedMark> raiseLowIdMarks(FileConnection& connection, std::chrono::milliseconds wait) noexcept {
    try {
        if (lowMarksOf(connection).empty() || !connection.runWithin("BEGIN IMMEDIATE", wait))
            return {};
        try {
            auto low = lowMarksOf(connection);
            Command raise(connection, "UPDATE sqlite_sequence SET seq = ? WHERE name = ?", Operation);
            for (const auto& mark : low)
                raise.bind({mark.now, mark.table}).execute();
            connection.exec("COMMIT");
            return low;
        } catch (const std::exception&) {
            if (connection.inTransaction())
                connection.exec("ROLLBACK");
        }
    } catch (const std::exception&) {
        // not now: the next content in doubt served tries again
    }
    return {};
}

std::vector<std::string> tablesReusingIds(const FileConnection& connection) {
    // A statement reads the file's schema again if another connection changed it.
    Command::cached(connection, "SELECT 1 FROM sqlite_master LIMIT 1", Operation).open();
    std::vector<std::string> tables;
    for (const auto& key : shippedAutoincrementKeys())
        if (isAutoincrementKey(connection, key.table, key.column) == false)
            tables.push_back(key.table);
    return tables;
}

HighWaterMarks highWaterMarksOf(const FileConnection& connection) {
    // By the name in lower case: names are one table whatever their case.
    std::map<std::string, std::pair<std::string, std::int64_t>> marks;
    if (holdsSequenceTable(connection)) {
        Command read(connection, "SELECT name, seq FROM sqlite_sequence", Operation);
        for (auto rs = read.open(); !rs.eof(); rs.moveNext())
            marks[toLowerAscii(rs.rawText(0))] = {rs.rawText(0), rs.integer(1)};
    }
    // A file the upgrade has not reached keeps no mark for a table (or one
    // below what it handed out since): its highest ID is what the upgrade
    // would take, one seek each.
    Command tables(connection, "SELECT name FROM sqlite_master WHERE type = 'table'", Operation);
    std::map<std::string, std::string> held;
    for (auto rs = tables.open(); !rs.eof(); rs.moveNext())
        held[toLowerAscii(rs.rawText(0))] = rs.rawText(0);
    for (const auto& key : shippedAutoincrementKeys()) {
        const auto table = held.find(toLowerAscii(key.table));
        if (table == held.end())
            continue;
        Command last(connection,
                     "SELECT rowid FROM " + quoteIdentifier(table->second) + " ORDER BY rowid DESC LIMIT 1",
                     Operation);
        auto newest = last.open();
        if (newest.eof())
            continue;
        auto& mark = marks.try_emplace(table->first, table->second, 0).first->second;
        mark.second = std::max(mark.second, newest.integer(0));
    }
    HighWaterMarks found;
    for (auto& [lower, mark] : marks)
        found.push_back(std::move(mark));
    return found;
}

void raiseHighWaterMarksWithin(FileConnection& connection, const HighWaterMarks& marks) {
    if (marks.empty())
        return;
    makeSequenceTable(connection);
    Command raise(connection,
                  "UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 COLLATE NOCASE AND seq < ?2",
                  Operation);
    // A table the file lacks (a later one) keeps its mark for when it is made.
    Command add(connection,
                "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 "
                "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1 COLLATE NOCASE)",
                Operation);
    for (const auto& [table, mark] : marks) {
        raise.bind({table, mark}).execute();
        add.bind({table, mark}).execute();
    }
}

FileUpgrade upgradeOlderFile(const FileConnection& connection, std::chrono::milliseconds wait) noexcept {
    try {
        if (tablesReusingIds(connection).empty() && fileIdentityOf(connection))
            return FileUpgrade::Current;
        // A connection of its own: what it writes into the schema every other
        // connection, the caller's among them, reads afresh at its next
        // statement, and whatever it made of the schema ends with it.
        FileConnection upgrade(connection.path());
        if (upgrade.readOnly())
            return FileUpgrade::NotNow; // a file this user may only read
        if (!upgrade.runWithin("BEGIN IMMEDIATE", wait))
            return FileUpgrade::NotNow;
        try {
            const bool upgraded = upgradeWithin(upgrade);
            upgrade.exec(upgraded ? "COMMIT" : "ROLLBACK");
            return upgraded ? FileUpgrade::Made : FileUpgrade::Current;
        } catch (const std::exception&) {
            upgrade.exec("ROLLBACK");
        }
    } catch (const std::exception&) {
        // not now (the disk full, the file unreadable): tried again later
    }
    return FileUpgrade::NotNow;
}

} // namespace tavik::db
