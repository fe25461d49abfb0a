/*
 * Translates the SQLite schema of the club's files into the PostgreSQL statements that make the
 * same tables, indexes and triggers. A reader walks the schema's significant tokens once, front to
 * back, and builds one ServerObject per CREATE statement. It remembers the tables it has read,
 * since indexes and triggers are checked against them and so must follow their table. What the
 * small grammar does not cover throws with its line instead of being passed on. For the server's
 * SQL the text is read twice, because an index term depends on which keys are never NULL, known
 * only once the last table is read.
 */
#include "db/server/ServerSchema.h"

#include "core/Text.h"

#include "db/ShippedSchema.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

namespace tavik::db::server {

namespace {

// A column of a table of the schema, as the file declares it.
struct Column {
    std::string name; // lower case
    // The column as the server's SQL, name first and without a comma: `day DATETIME NOT NULL`
    // becomes `day datetime NOT NULL`.
    std::string definition;
    // Set for INTEGER PRIMARY KEY AUTOINCREMENT; neverNull() and keyColumnsOf() go by this flag,
    // not by the definition.
    bool identityKey = false;
    // Declared COLLATE NOCASE. indexTerm() reads it to tell whether an index needs a cast to
    // ignore case.
    bool citext = false;
};

// What later statements are checked against: index(), trigger() and condition() look up tables and
// columns here.
struct Table {
    std::string name;
    std::vector<Column> columns;
};

// The schema read statement by statement: each statement's significant
// tokens, and where each token is for the messages.
class SchemaReader {
public:
    // `neverNull`: the identity keys' names that name nothing else, read by
    // an earlier reading (a column of a later table may take a key's name).
    SchemaReader(std::string_view schema, std::set<std::string, std::less<>> neverNull)
        : schema_(schema), neverNull_(std::move(neverNull)) {
        // The tokens' texts are views into `schema`, and unknownAt() subtracts their addresses
        // from its start, so the schema's text must outlive the reader.
        for (const SqlToken& token : sqlTokens(schema))
            if (token.significant())
                tokens_.push_back(token);
    }

    // Reads from where i_ stands to the end and never goes back, so a second call gives an empty
    // list. tables() and neverNull() are complete only after it has run. The objects keep the
    // file's order, in which a table comes before its indexes and triggers.
    std::vector<ServerObject> objects() {
        std::vector<ServerObject> objects;
        while (i_ < tokens_.size()) {
            expectWord("CREATE");
            if (accept("TABLE"))
                objects.push_back(table());
            else if (accept("INDEX"))
                objects.push_back(index(false));
            else if (accept("UNIQUE") && expectWord("INDEX"))
                objects.push_back(index(true));
            else if (accept("TRIGGER"))
                objects.push_back(trigger());
            else
                unknown("this statement");
        }
        return objects;
    }

    const std::map<std::string, Table>& tables() const { return tables_; }

    // The names of identity keys that name nothing else in any table.
    std::set<std::string, std::less<>> neverNull() const {
        // A name that is an identity key in one table and an ordinary column in another lands in
        // both sets and is taken out by the difference: with keys {id, no} and others {day, no},
        // only id is left. An index term carries no table name, so a name must be unambiguous to
        // count.
        std::set<std::string, std::less<>> keys, others;
        for (const auto& [name, table] : tables_)
            for (const Column& column : table.columns)
                (column.identityKey ? keys : others).insert(column.name);
        std::set<std::string, std::less<>> never;
        std::set_difference(keys.begin(), keys.end(), others.begin(), others.end(),
                            std::inserter(never, never.end()));
        return never;
    }

private:
    [[noreturn]] void unknown(std::string_view what) const { unknownAt(i_, what); }
    [[noreturn]] void unknownAt(std::size_t token, std::string_view what) const {
        if (tokens_.empty())
            throw std::runtime_error("db/schema.sql holds no statement");
        const std::size_t at = std::min(token, tokens_.size() - 1);
        const auto offset = static_cast<std::size_t>(tokens_[at].text.data() - schema_.data());
        const auto line =
            std::count(schema_.begin(), schema_.begin() + static_cast<std::ptrdiff_t>(offset), '\n') + 1;
        throw std::runtime_error(
            "db/schema.sql line " + std::to_string(line) + ": " + std::string(what) + " (\"" +
            std::string(tokens_[at].text) +
            "\") is not known to the server's schema; teach data/db/server/ServerSchema.cpp");
    }

    const SqlToken& peek() const {
        // Throwing here keeps the loops that test peek() from running past the tokens when a
        // statement is cut short.
        if (i_ >= tokens_.size())
            unknown("the end of the text inside a statement; its last word");
        return tokens_[i_];
    }
    bool accept(std::string_view spelling) {
        if (i_ < tokens_.size() && tokens_[i_].is(spelling)) {
            ++i_;
            return true;
        }
        return false;
    }
    // Returns true or throws; the result is there so that it can stand in a condition, as in the
    // UNIQUE INDEX branch of objects().
    bool expectWord(std::string_view spelling) {
        if (!accept(spelling))
            unknown("\"" + std::string(spelling) + "\" expected; this");
        return true;
    }
    std::string name() {
        const SqlToken& token = peek();
        if (token.kind != SqlToken::Kind::Word && token.kind != SqlToken::Kind::Quoted)
            unknown("a name expected; this");
        ++i_;
        std::string folded =
            toLowerAscii(token.kind == SqlToken::Kind::Quoted ? unquotedName(token) : token.text);
        // Names go into the server's SQL without quotes, and PostgreSQL folds such names to lower
        // case. A name with another character, such as the hyphen of "order-no", would not survive
        // that and is refused. Since each name is folded here, plain string comparison is enough
        // elsewhere.
        for (char c : folded)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
                unknown("a name PostgreSQL takes only quoted");
        if (reservedOnServer(folded))
            unknown("a name PostgreSQL reserves");
        return folded;
    }

    // CREATE TABLE name (column, …);
    ServerObject table() {
        // Only columns are read between the parentheses. A constraint of the whole table, such as
        // CHECK (...), would be taken for a column and stop the reading.
        Table table{name(), {}};
        expectWord("(");
        do
            table.columns.push_back(column());
        while (accept(","));
        expectWord(")");
        expectWord(";");
        std::string sql = "CREATE TABLE " + table.name + " (";
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            sql += (c ? ",\n    " : "\n    ") + table.columns[c].definition;
        sql += "\n);";
        const std::string tableName = table.name;
        ServerObject object{ServerObject::Kind::Table, tableName, tableName, sql, {}, {}};
        for (const Column& column : table.columns)
            object.columns.emplace_back(column.name, column.definition);
        // Moved only after the definitions are copied into `object`, since the move empties
        // table.columns. From here on later statements can find the table.
        tables_[tableName] = std::move(table);
        return object;
    }

    // name TYPE [COLLATE NOCASE] [PRIMARY KEY [AUTOINCREMENT]] [NOT NULL] [DEFAULT value], in any order.
    Column column() {
        // Kept for the faults that show only once the constraints are read, so that the message
        // points at the column and not at what follows it.
        const std::size_t start = i_;
        Column column{name(), {}, false, false};
        const std::string type = toLowerAscii(peek().text);
        // The chain below takes whatever is left for datetime in its last branch, so a type added
        // here needs a branch of its own there.
        if (type != "text" && type != "integer" && type != "real" && type != "datetime")
            unknown("a column type");
        ++i_;
        bool nocase = false, key = false, autoincrement = false, notNull = false;
        std::string defaultValue;
        // Constraints are collected first and written in a fixed order below: `code TEXT DEFAULT
        // 'A' COLLATE NOCASE NOT NULL` becomes `code citext NOT NULL DEFAULT 'A'`. value()
        // consumes a default with its own parentheses, so a comma or closing parenthesis met here
        // ends the column.
        while (!(peek().is(",") || peek().is(")"))) {
            if (accept("COLLATE")) {
                if (!accept("NOCASE") || type != "text")
                    unknown("a collation other than NOCASE of a text");
                nocase = true;
            } else if (accept("PRIMARY")) {
                expectWord("KEY");
                key = true;
                autoincrement = accept("AUTOINCREMENT");
            } else if (accept("NOT")) {
                expectWord("NULL");
                notNull = true;
            } else if (accept("DEFAULT")) {
                defaultValue = value();
            } else {
                unknown("a column constraint");
            }
        }
        std::string definition = column.name + ' ';
        column.citext = nocase;
        if (type == "text")
            definition += nocase ? "citext" : "text";
        else if (type == "integer")
            definition += "bigint";
        else if (type == "real")
            definition += "double precision";
        else
            definition += "datetime";
        if (key && type == "integer") {
            // A rowid key that is not AUTOINCREMENT lends the IDs of removed
            // rows again: the server's identity never does.
            if (!autoincrement)
                unknownAt(start, "an INTEGER PRIMARY KEY without AUTOINCREMENT");
            // BY DEFAULT lets an INSERT bring its own ID. Such an ID does not advance the
            // identity, so whoever loads rows with their IDs must set it afterwards
            // (setIdentityMark).
            definition += " GENERATED BY DEFAULT AS IDENTITY";
            column.identityKey = true;
        } else if (autoincrement) {
            unknownAt(start, "AUTOINCREMENT of a key that is no INTEGER");
        }
        if (notNull)
            definition += " NOT NULL";
        if (!defaultValue.empty())
            definition += " DEFAULT " + defaultValue;
        // A key of another type is an ordinary primary key: `code TEXT PRIMARY KEY` becomes `code
        // text PRIMARY KEY`, without an identity and so without an entry in keyColumnsOf().
        if (key)
            definition += " PRIMARY KEY";
        column.definition = definition;
        return column;
    }

    // A default: a number, a string, NULL, or the file identity's random digits.
    std::string value() {
        const SqlToken& token = peek();
        // The literal is passed on as written, quotes included; both databases double a quote
        // inside a string. A string token that opens with anything but a single quote falls
        // through to the error below.
        if (token.kind == SqlToken::Kind::Number ||
            (token.kind == SqlToken::Kind::String && token.text[0] == '\'')) {
            ++i_;
            return std::string(token.text);
        }
        if (accept("NULL"))
            return "NULL";
        // The sign is a token of its own. With the sign at 10 and the number at 11, i_ becomes 12
        // and the number is read back at i_ - 1.
        if (token.is("-") && i_ + 1 < tokens_.size() && tokens_[i_ + 1].kind == SqlToken::Kind::Number) {
            i_ += 2;
            return "-" + std::string(tokens_[i_ - 1].text);
        }
        // 32 hex digits of random bytes.
        constexpr std::string_view Random[] = {"(", "lower", "(", "hex", "(", "randomblob",
                                               "(", "16",    ")", ")",   ")", ")"};
        // Matched token by token, so any other expression as a default stops at its first
        // differing token.
        for (std::string_view expected : Random)
            if (!(i_ < tokens_.size() && (tokens_[i_].is(expected) || tokens_[i_].text == expected)))
                unknown("a default other than a literal or (lower(hex(randomblob(16))))");
            else
                ++i_;
        // A UUID's text is 32 lower-case hex digits and four hyphens; without the hyphens it has
        // the same form as the file's default.
        return "(replace(gen_random_uuid()::text, '-', ''))";
    }

    // CREATE [UNIQUE] INDEX name ON table (term, …) [WHERE condition];
    ServerObject index(bool unique) {
        const std::string indexName = name();
        expectWord("ON");
        const std::string tableName = name();
        const auto table = tables_.find(tableName);
        if (table == tables_.end())
            unknown("an index of a table not made before it");
        expectWord("(");
        std::string terms;
        do
            terms += (terms.empty() ? "" : ", ") + indexTerm(table->second);
        while (accept(","));
        expectWord(")");
        std::string sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + indexName + " ON " +
                          tableName + " (" + terms + ")";
        // condition() stops in front of the semicolon and leaves it for the expectWord() below.
        if (accept("WHERE"))
            sql += " WHERE " + condition(table->second, false);
        expectWord(";");
        return {ServerObject::Kind::Index, indexName, tableName, sql + ';', {}, {}};
    }

    // column | function(column) — either with COLLATE NOCASE, ASC or DESC.
    std::string indexTerm(const Table& table) {
        std::string term;
        bool expression = false;
        // A word followed by a parenthesis is a function call. PostgreSQL indexes only immutable
        // expressions, which the functions listed here are; one added to the list must be
        // immutable too.
        if (i_ + 1 < tokens_.size() && tokens_[i_ + 1].is("(")) {
            const std::string function = toLowerAscii(peek().text);
            if (function != "rtrim" && function != "ltrim" && function != "trim" && function != "lower" &&
                function != "upper")
                unknown("a function in an index");
            ++i_;
            expectWord("(");
            term = function + '(' + columnOf(table) + ')';
            expectWord(")");
            expression = true;
        } else {
            term = columnOf(table);
        }
        if (accept("COLLATE")) {
            if (!accept("NOCASE"))
                unknown("a collation other than NOCASE");
            // A citext column ignores case by itself and stays a plain term, so `name` remains
            // `name`. A text column or a function's result is cast, giving `(CAST(lower(name) AS
            // citext))`; PostgreSQL wants the parentheses around an expression in an index.
            const bool citextColumn =
                !expression && std::any_of(table.columns.begin(), table.columns.end(),
                                           [&](const Column& c) { return c.name == term && c.citext; });
            if (!citextColumn)
                term = "(CAST(" + term + " AS citext))";
        } else if (expression) {
            term = '(' + term + ')';
        }
        const bool descending = accept("DESC");
        if (!descending)
            accept("ASC");
        // An index holds NULLs where SQLite's ORDER BY puts them, as every
        // ORDER BY term on the server asks (serverStatement); a key that is
        // never NULL keeps the primary key's order.
        if (neverNull_.contains(term))
            return term + (descending ? " DESC" : "");
        return term + (descending ? " DESC NULLS LAST" : " NULLS FIRST");
    }

    std::string columnOf(const Table& table) {
        const std::string column = name();
        if (std::none_of(table.columns.begin(), table.columns.end(),
                         [&](const Column& c) { return c.name == column; }))
            unknown("a column the table lacks");
        return column;
    }

    // A condition of a partial index or a trigger: names, literals,
    // comparisons, AND, OR, NOT, IS [NOT] NULL, EXISTS (SELECT 1 FROM table
    // WHERE …) and, in a trigger, NEW.column. It ends before `end`.
    std::string condition(const Table& table, bool trigger) {
        std::string sql;
        int depth = 0;
        // A semicolon or BEGIN ends the condition only outside parentheses, and is left for the
        // caller. If the text runs out, the loop ends too and the check of depth or the caller's
        // expectWord() throws.
        while (i_ < tokens_.size() && !(depth == 0 && (peek().is(";") || (trigger && peek().is("BEGIN"))))) {
            const SqlToken& token = peek();
            std::string text;
            if (token.is("(")) {
                ++depth;
                text = "(";
            } else if (token.is(")")) {
                // Checked at each step and not just at the end, so that `a) or (b`, whose
                // parentheses balance in number, is refused.
                if (--depth < 0)
                    unknown("a parenthesis");
                text = ")";
            } else if (token.kind == SqlToken::Kind::String && token.text[0] == '\'') {
                text = token.text;
            } else if (token.kind == SqlToken::Kind::Number) {
                text = token.text;
            } else if (token.kind == SqlToken::Kind::Symbol) {
                // Arithmetic and the comma are not in the list, so a negative number or a list of
                // values in a condition is refused.
                static constexpr std::string_view Comparisons[] = {"=",  "<>", "!=", "<",
                                                                   "<=", ">",  ">=", "."};
                if (std::find(std::begin(Comparisons), std::end(Comparisons), token.text) ==
                    std::end(Comparisons))
                    unknown("an operator");
                text = token.text;
            } else if (token.kind == SqlToken::Kind::Word) {
                static constexpr std::string_view Words[] = {"and",    "or",     "not",  "is",   "null",
                                                             "exists", "select", "from", "where"};
                const std::string folded = toLowerAscii(token.text);
                const bool keyword = std::find(std::begin(Words), std::end(Words), folded) != std::end(Words);
                const bool record = trigger && (folded == "new" || folded == "old");
                // A name must be a table read so far or a column of the statement's own table. A
                // column that only the table inside EXISTS has is therefore refused, as are
                // functions.
                if (!keyword && !record && !tables_.contains(folded) &&
                    std::none_of(table.columns.begin(), table.columns.end(),
                                 [&](const Column& c) { return c.name == folded; }))
                    unknown("a name in a condition");
                text = record ? (folded == "new" ? "NEW" : "OLD") : folded;
            } else {
                unknown("this in a condition");
            }
            ++i_;
            // Spaces are put back by rule: none at the start, after an opening parenthesis or a
            // dot, or before a closing one or a dot. `NEW . day < 1` becomes `NEW.day < 1`. The
            // test for empty comes first because back() needs a character.
            sql +=
                (sql.empty() || text == ")" || text == "." || sql.back() == '(' || sql.back() == '.' ? ""
                                                                                                     : " ") +
                text;
        }
        if (depth != 0)
            unknown("a parenthesis left open");
        return sql;
    }

    // CREATE TRIGGER name BEFORE INSERT|UPDATE OF column ON table WHEN
    // condition BEGIN SELECT RAISE(ABORT, 'message'); END;
    ServerObject trigger() {
        const std::string triggerName = name();
        expectWord("BEFORE");
        std::string event;
        if (accept("INSERT")) {
            event = "INSERT";
        } else if (accept("UPDATE")) {
            expectWord("OF");
            // The column is read before the table is known, so it is checked against the table
            // further down, by comparing the whole event text.
            event = "UPDATE OF " + name();
        } else {
            unknown("a trigger's event");
        }
        expectWord("ON");
        const std::string tableName = name();
        const auto table = tables_.find(tableName);
        if (table == tables_.end())
            unknown("a trigger of a table not made before it");
        if (event.starts_with("UPDATE OF ") &&
            std::none_of(table->second.columns.begin(), table->second.columns.end(),
                         [&](const Column& c) { return "UPDATE OF " + c.name == event; }))
            unknown("a column the table lacks");
        expectWord("WHEN");
        const std::string when = condition(table->second, true);
        // The body must be exactly one SELECT RAISE(ABORT, 'message'); a trigger that changes rows
        // has no translation here and stops the reading.
        expectWord("BEGIN");
        expectWord("SELECT");
        expectWord("RAISE");
        expectWord("(");
        expectWord("ABORT");
        expectWord(",");
        const SqlToken& message = peek();
        if (message.kind != SqlToken::Kind::String || message.text[0] != '\'')
            unknown("a trigger's message");
        ++i_;
        expectWord(")");
        expectWord(";");
        expectWord("END");
        expectWord(";");
        // Kept apart from the function so that openRestoreSchema() can attach triggers to its new
        // tables while the functions stay the club's. The names are unqualified and resolved by
        // the session's search path.
        const std::string binding = "CREATE OR REPLACE TRIGGER " + triggerName + " BEFORE " + event + " ON " +
                                    tableName + " FOR EACH ROW EXECUTE FUNCTION " + triggerName + "();";
        // PostgreSQL wants a trigger's code in a function, so one trigger of the file makes two
        // statements under one name. The dollar quotes let the condition and message keep their
        // single quotes. A condition that comes out NULL does not raise, as with SQLite's WHEN,
        // and RETURN NEW lets the row through; returning NULL would silently skip it.
        const std::string sql =
            "CREATE OR REPLACE FUNCTION " + triggerName +
            "() RETURNS trigger LANGUAGE plpgsql AS $tavik$\nBEGIN\n    IF " + when +
            " THEN\n        RAISE EXCEPTION USING ERRCODE = '23T01', MESSAGE = " + std::string(message.text) +
            ";\n    END IF;\n    RETURN NEW;\nEND\n$tavik$;\n" + binding;
        return {ServerObject::Kind::Trigger, triggerName, tableName, sql, binding, {}};
    }

    std::string_view schema_;
    std::vector<SqlToken> tokens_;
    // The next token to read; it only moves forward.
    std::size_t i_ = 0;
    // Empty in a first reading, where each index term then gets a NULLS clause; those objects are
    // not used.
    std::set<std::string, std::less<>> neverNull_;
    std::map<std::string, Table> tables_;
};

} // namespace

namespace {
// The schema read twice: the first reading finds the keys never NULL, which
// the indexes of the second leave in the primary key's order.
SchemaReader readSchema(std::string_view fileSchemaSql) {
    SchemaReader first(fileSchemaSql, {});
    // Run for the tables it records; its objects are dropped. The reader returned below has not
    // read anything yet, so the caller must call objects() on it.
    first.objects();
    return SchemaReader(fileSchemaSql, first.neverNull());
}
} // namespace

// Running the statements in the order returned works, as each table comes before what refers to
// it. Each call reads the whole schema twice.
std::vector<ServerObject> serverSchemaObjects(std::string_view fileSchemaSql) {
    return readSchema(fileSchemaSql).objects();
}

std::string serverSchemaSql(std::string_view fileSchemaSql) {
    // The extension and the domain come first because the column definitions name citext and
    // datetime. The domain and the tables are made without IF NOT EXISTS, so the script is for a
    // schema that does not have them yet and fails on one that does.
    std::string sql =
        "-- The club's schema on the server, made from db/schema.sql (data/db/server/ServerSchema.h).\n"
        "CREATE EXTENSION IF NOT EXISTS citext;\n"
        "CREATE DOMAIN datetime AS text;\n";
    for (const ServerObject& object : serverSchemaObjects(fileSchemaSql))
        sql += '\n' + object.sql + '\n';
    return sql;
}

KeyColumns keyColumnsOf(std::string_view fileSchemaSql) {
    // One reading is enough here: the keys come from the tables alone, and the index terms that
    // depend on neverNull are not used.
    SchemaReader reader(fileSchemaSql, {});
    reader.objects();
    KeyColumns keys;
    for (const auto& [name, table] : reader.tables())
        for (const Column& column : table.columns)
            if (column.identityKey)
                keys.keys.emplace(name, column.name);
    keys.neverNull = reader.neverNull();
    return keys;
}

const KeyColumns& shippedKeyColumns() {
    // Read at the first call and kept for the life of the process; C++ lets one thread build it
    // while others wait. If the reading throws, the next call tries again.
    static const KeyColumns keys = keyColumnsOf(shippedSchemaSql());
    return keys;
}

} // namespace tavik::db::server
