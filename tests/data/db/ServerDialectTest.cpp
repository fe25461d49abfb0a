// The PostgreSQL server's dialect, without a server: the library's
// statements as the server takes them, the schema as it makes it, and the
// results its functions must give, checked here on the file's engine.

#include "db/file/FileConnection.h"
#include "db/server/Dialect.h"
#include "db/server/ServerSchema.h"
#include "db/server/ServerShape.h"

#include "core/Text.h"

#include "db/Command.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavik {
namespace {

#include "data/db/ServerFunctionCases.inc"

using db::server::serverStatement;

// One statement in SQLite's wording and the exact text it must become. The comparison covers the
// whole string, so dropped comments, joined blanks and the case of each word are part of what a
// case demands.
struct Translation {
    const char* sqlite;
    const char* server;
};

// Holds no state of its own; it only gives the parameterized cases below a suite to hang on.
class ServerStatements : public ::testing::TestWithParam<Translation> {};

// Runs once for each Translation. The key columns come from the shipped schema, and they decide
// both which inserts end in RETURNING and which ORDER BY terms go without a NULLS clause, so a key
// renamed in that schema changes the expected text of cases here.
TEST_P(ServerStatements, AreWrittenAsTheServerTakesThemWithTheFilesResults) {
    EXPECT_EQ(serverStatement(GetParam().sqlite, db::server::shippedKeyColumns()), GetParam().server);
}

// A bare ? takes the number after the highest so far, so ?2, ?, ? gives $2, $3, $4. SQLite sorts
// NULL below every value and PostgreSQL above, hence NULLS FIRST on ascending terms and NULLS LAST
// on descending ones unless the statement says otherwise. The number in a tavik_ alias is the
// position, counted from 0, of the subquery's closing parenthesis among the tokens: in SELECT
// count(*) FROM (SELECT 1) that parenthesis is token 9. A change in how the text is split into
// tokens therefore changes these aliases.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerStatements,
    ::testing::Values(
        // markers: numbered as SQLite numbers them, never inside a literal, name or comment
        Translation{"SELECT * FROM ys WHERE wldw = ? AND status = ?",
                    "SELECT * FROM ys WHERE wldw = $1 AND status = $2"},
        Translation{"UPDATE pb SET employee = ?1 WHERE bh = ?2 AND NOT EXISTS (SELECT 1 FROM pb other "
                    "WHERE other.bh = ?2)",
                    "UPDATE pb SET employee = $1 WHERE bh = $2 AND NOT EXISTS (SELECT 1 FROM pb other "
                    "WHERE other.bh = $2)"},
        Translation{"SELECT ?2, ?, ?", "SELECT $2, $3, $4"},
        Translation{"SELECT '?', \"a?\", x FROM t -- ?\nWHERE y = ? /* ? */",
                    "SELECT '?', \"a?\", x FROM t WHERE y = $1"},
        Translation{"BEGIN; SELECT ?; COMMIT", "BEGIN; SELECT $1; COMMIT"},
        // quoted names as the server's schema spells them
        Translation{"INSERT INTO \"employee\" (\"EmployeeName\",\"UserN\") VALUES (?,?)",
                    "INSERT INTO employee (employeename,usern) VALUES ($1,$2) RETURNING employeeid"},
        Translation{"SELECT [Order], `Desc`, \"It\"\"s\" FROM t",
                    "SELECT \"order\", \"desc\", \"it\"\"s\" FROM t"},
        // SQLite's LIKE ignores ASCII case; its operators
        Translation{"SELECT * FROM cus WHERE CustomerName LIKE ? ESCAPE '\\' AND Phone NOT LIKE '1%'",
                    "SELECT * FROM cus WHERE CustomerName ILIKE $1 ESCAPE '\\' AND Phone NOT ILIKE '1%'"},
        Translation{
            "SELECT * FROM t WHERE a == 1 AND b IS ? AND c IS NOT ? AND d IS NULL AND e IS NOT NULL",
            "SELECT * FROM t WHERE a = 1 AND b IS NOT DISTINCT FROM $1 AND c IS DISTINCT FROM $2 AND d "
            "IS NULL AND e IS NOT NULL"},
        // a collation: the value as citext, which compares with text as citext
        Translation{"SELECT EmployeeID FROM employee WHERE rtrim(UserN) = rtrim(?) COLLATE NOCASE",
                    "SELECT EmployeeID FROM employee WHERE rtrim(UserN) = CAST(rtrim($1) AS citext)"},
        Translation{"SELECT * FROM t ORDER BY t.x COLLATE NOCASE DESC, lower(y) COLLATE NOCASE",
                    "SELECT * FROM t ORDER BY CAST(t.x AS citext) DESC NULLS LAST, CAST(lower(y) AS citext) "
                    "NULLS FIRST"},
        // a CAST gives what SQLite's affinity of the type gives
        Translation{
            "SELECT CAST(a AS INTEGER), CAST(trim(b) AS REAL), CAST(c AS VARCHAR(10)), CAST(d AS BLOB), "
            "CAST(CAST(g AS TEXT) AS INT)",
            "SELECT CAST(a AS bigint), CAST(trim(b) AS double precision), CAST(c AS text), CAST(d AS "
            "bytea), CAST(CAST(g AS text) AS bigint)"},
        Translation{"SELECT * FROM dqkc WHERE bj = ?1 ORDER BY dqKCID LIMIT -1 OFFSET ?2",
                    "SELECT * FROM dqkc WHERE bj = $1 ORDER BY dqKCID LIMIT ALL OFFSET $2"},
        // NULLs where SQLite sorts them, but for identity keys, never NULL
        Translation{"SELECT * FROM cus ORDER BY RHSJ, cusID",
                    "SELECT * FROM cus ORDER BY RHSJ NULLS FIRST, cusID"},
        Translation{"SELECT * FROM rkd ORDER BY DateOn DESC, rkdID DESC",
                    "SELECT * FROM rkd ORDER BY DateOn DESC NULLS LAST, rkdID DESC"},
        Translation{"SELECT * FROM t ORDER BY x ASC, y NULLS LAST, z DESC NULLS FIRST",
                    "SELECT * FROM t ORDER BY x ASC NULLS FIRST, y NULLS LAST, z DESC NULLS FIRST"},
        // CWID is CW's key and a column of cwgzy that may be NULL
        Translation{"SELECT * FROM CW ORDER BY BH, CWID, cus.cusID",
                    "SELECT * FROM CW ORDER BY BH NULLS FIRST, CWID NULLS FIRST, cus.cusID"},
        Translation{
            "SELECT (SELECT x FROM t ORDER BY y LIMIT 1) FROM u ORDER BY f(a, b), 2",
            "SELECT (SELECT x FROM t ORDER BY y NULLS FIRST LIMIT 1) FROM u ORDER BY f(a, b) NULLS FIRST, "
            "2 NULLS FIRST"},
        Translation{
            "SELECT sum(x) OVER (PARTITION BY a ORDER BY b ROWS UNBOUNDED PRECEDING) FROM t",
            "SELECT sum(x) OVER (PARTITION BY a ORDER BY b NULLS FIRST ROWS UNBOUNDED PRECEDING) FROM t"},
        Translation{"SELECT * FROM sp ORDER BY is_number(BH) DESC, CASE WHEN is_number(BH) THEN "
                    "CAST(trim(BH) AS REAL) END, BH, spID",
                    "SELECT * FROM sp ORDER BY is_number(BH) DESC NULLS LAST, CASE WHEN is_number(BH) THEN "
                    "CAST(trim(BH) AS double precision) END NULLS FIRST, BH NULLS FIRST, spID"},
        // functions the server reads otherwise
        Translation{
            "SELECT date(DateOn), datetime(?), time(x), julianday(?), t.date(x) FROM t",
            "SELECT tavik_date(DateOn), tavik_datetime($1), tavik_time(x), julianday($2), t.date(x) FROM t"},
        Translation{"SELECT round(x), round(x, 2), ROUND(sum(x) / sum(y)) FROM t",
                    "SELECT round(x, 0), round(x, 2), ROUND(sum(x) / sum(y), 0) FROM t"},
        // the file's sums over the server's own aggregates
        Translation{
            "SELECT exact_sum(SumFee) AS ye, unread_lines(SumFee) AS un, unrounded_sum(fk) FROM ys",
            "SELECT tavik_fen(sum(coalesce(tavik_amount(SumFee), 0))) AS ye, count(*) FILTER (WHERE "
            "tavik_amount(SumFee) IS NULL) AS un, tavik_digits(sum(coalesce(tavik_amount(fk), 0))) FROM ys"},
        Translation{
            "SELECT exact_sum(SumFee, YF), unread_lines(SumFee, YF) FROM yf",
            "SELECT tavik_fen(sum(coalesce(tavik_amount(SumFee) - tavik_amount(YF), 0))), count(*) FILTER "
            "(WHERE tavik_amount(SumFee) IS NULL OR tavik_amount(YF) IS NULL) FROM yf"},
        Translation{
            "SELECT exact_sum(DISTINCT x), exact_sum(x) OVER (), unread_lines(x) FILTER (WHERE y) FROM t",
            "SELECT exact_sum(DISTINCT x), exact_sum(x) OVER (), unread_lines(x) FILTER (WHERE y) FROM t"},
        // an insert returns the new IDs
        Translation{"INSERT INTO ys (BH, SumFee) VALUES (?, ?)",
                    "INSERT INTO ys (BH, SumFee) VALUES ($1, $2) RETURNING ysid"},
        Translation{"INSERT INTO file_identity DEFAULT VALUES", "INSERT INTO file_identity DEFAULT VALUES"},
        Translation{"INSERT OR IGNORE INTO gw (mc) VALUES (?)",
                    "INSERT INTO gw (mc) VALUES ($1) ON CONFLICT DO NOTHING RETURNING gwid"},
        Translation{"INSERT INTO login_failure (UserN) VALUES (rtrim(?1)) ON CONFLICT (UserN) DO UPDATE SET "
                    "Failures = excluded.Failures",
                    "INSERT INTO login_failure (UserN) VALUES (rtrim($1)) ON CONFLICT (UserN) DO UPDATE SET "
                    "Failures = excluded.Failures"},
        Translation{
            "INSERT INTO dqkc (lxmc, sl) SELECT lxmc, ? FROM dqkc WHERE lxmc = ? ORDER BY MC DESC LIMIT 1",
            "INSERT INTO dqkc (lxmc, sl) SELECT lxmc, $1 FROM dqkc WHERE lxmc = $2 ORDER BY MC DESC NULLS "
            "LAST LIMIT 1 RETURNING dqkcid"},
        Translation{"BEGIN IMMEDIATE", "BEGIN"},
        // a subquery in FROM takes an alias
        Translation{"SELECT count(*) FROM (SELECT 1) WHERE 1 IN (SELECT 1) AND EXISTS (SELECT 1)",
                    "SELECT count(*) FROM (SELECT 1) AS tavik_9 WHERE 1 IN (SELECT 1) AND EXISTS (SELECT 1)"},
        Translation{
            "SELECT * FROM (SELECT 1) a, (SELECT 2), (VALUES (1)) JOIN (SELECT 3) ON 1 = 1",
            "SELECT * FROM (SELECT 1) a, (SELECT 2) AS tavik_12, (VALUES (1)) AS tavik_19 JOIN (SELECT 3) "
            "AS tavik_24 ON 1 = 1"},
        Translation{
            "SELECT * FROM pk ORDER BY (SELECT min(xqsID) FROM xqs WHERE xqs.mc = pk.bh), pk.pkID",
            "SELECT * FROM pk ORDER BY (SELECT min(xqsID) FROM xqs WHERE xqs.mc = pk.bh) NULLS FIRST, "
            "pk.pkID"},
        // literals PostgreSQL reads otherwise; what only SQLite has
        Translation{"SELECT X'0A1b', 0x1F, 1e3, .5 FROM t", "SELECT '\\x0a1b'::bytea, 31, 1e3, .5 FROM t"},
        Translation{"SELECT Identity FROM file_identity ORDER BY rowid LIMIT 1",
                    "SELECT Identity FROM file_identity ORDER BY ctid NULLS FIRST LIMIT 1"},
        Translation{"SELECT ckdID FROM ckd NOT INDEXED WHERE a IN (SELECT a FROM t INDEXED BY t_a)",
                    "SELECT ckdID FROM ckd WHERE a IN (SELECT a FROM t)"}));

// Refusing with an exception keeps a statement from running with a changed result. SQLite's LIMIT
// 1, 2, for example, skips one row and takes two.
TEST(ServerStatementRefusals, WhatTheServerWouldTakeWithAnotherMeaningIsRefused) {
    // The failing statement is streamed into the message, since all of them share one assertion.
    for (const char* sql :
         {"SELECT :name", "SELECT * FROM t WHERE a = b COLLATE BINARY", "SELECT * FROM t LIMIT 1, 2",
          "INSERT OR REPLACE INTO t VALUES (1)", "REPLACE INTO t VALUES (1)", "UPDATE OR IGNORE t SET a = 1",
          "CREATE TABLE t (a TEXT)"})
        EXPECT_THROW(serverStatement(sql, db::server::shippedKeyColumns()), std::invalid_argument) << sql;
    // A literal that never closes is a different failure from a refused construct: runtime_error
    // rather than invalid_argument, which is a logic_error, so neither check can pass for the
    // other. No key columns are needed to reach it.
    EXPECT_THROW(serverStatement("SELECT 'open", {}), std::runtime_error);
}

// A statement reading every column of one table names them, so that the
// server's prepared statement answers the same columns after a newer
// program added one; any other is left as it is.
TEST(ServerStatementsKept, NameTheColumnsOfATableReadWhole) {
    // Plays the part of the lookup of a table's columns. It knows only the lower-case name, so the
    // HYHD case passes only if the name is folded before the lookup is asked. An empty list means
    // the table is not known, and the statement then stays as it is. The third column has a quote
    // in its name to show that it is doubled when written.
    const auto columnsOf = [](const std::string& table) {
        return table == "hyhd" ? std::vector<std::string>{"hyhdid", "mc", "odd\"name"}
                               : std::vector<std::string>{};
    };
    // The statements are already in the server's wording, with $1 and NULLS FIRST, because this
    // step works on translated text. A null second member means the statement must come back
    // unchanged: an alias, a second table, a schema prefix or a subquery each rule the rewriting
    // out. So does a WITH query named hyhd, which hides the table of that name and has other
    // columns.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM hyhd", "SELECT \"hyhdid\", \"mc\", \"odd\"\"name\" FROM hyhd"},
        {"SELECT * FROM HYHD WHERE hyhdid = $1",
         "SELECT \"hyhdid\", \"mc\", \"odd\"\"name\" FROM HYHD WHERE hyhdid = $1"},
        {"SELECT * FROM \"hyhd\" ORDER BY mc NULLS FIRST, hyhdid",
         "SELECT \"hyhdid\", \"mc\", \"odd\"\"name\" FROM \"hyhd\" ORDER BY mc NULLS FIRST, hyhdid"},
        {"SELECT * FROM hyhd h WHERE h.mc = $1", nullptr},
        {"SELECT * FROM hyhd, bm", nullptr},
        {"SELECT * FROM hyhd JOIN bm ON true", nullptr},
        {"SELECT * FROM public.hyhd", nullptr},
        {"SELECT * FROM bm", nullptr},
        {"SELECT hyhd.* FROM hyhd", nullptr},
        {"SELECT count(*) FROM hyhd", nullptr},
        {"WITH hyhd AS (SELECT 1 AS x) SELECT * FROM hyhd", nullptr},
        {"SELECT * FROM (SELECT * FROM hyhd) AS x", nullptr},
    };
    // Where no rewriting is expected, the input itself serves as the expected text.
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(db::server::columnsSpelledOut(sql, columnsOf), expected ? expected : sql) << sql;
}

// A change of what a club on a server is given goes with a new shape
// number: otherwise a desk of the older program would take a club of the
// newer for its own (and put its older functions back), and a desk of the
// newer would not bring an older club forward.
TEST(ServerShape, TheShapeNumberMovesWithWhatAClubIsGiven) {
    // When this fails, gtest prints the computed fingerprint above the message, and that is the
    // value to copy into ShapeFingerprint. The number has to be raised along with it, as the
    // fingerprint alone only shows that something changed.
    EXPECT_EQ(db::server::shapeFingerprint(db::shippedSchemaSql()), db::server::ShapeFingerprint)
        << "what a club on a server is given changed: raise ShapeNumber (now " << db::server::ShapeNumber
        << ") and set ShapeFingerprint to the value above, in data/db/server/ServerShape.h";
    // Shows that the fingerprint really depends on the schema handed in; a function returning one
    // constant would satisfy the check before this.
    EXPECT_NE(db::server::shapeFingerprint("CREATE TABLE t (a TEXT);"),
              db::server::shapeFingerprint(db::shippedSchemaSql()));
}

// ---------------------------------------------------------------- the schema

TEST(ServerSchema, HoldsEveryTableAndColumnOfTheFileWithItsKey) {
    // The schema is translated into separate objects here, so that each table's own SQL can be
    // searched without matching text from another table.
    const auto objects = db::server::serverSchemaObjects(db::shippedSchemaSql());
    const auto& keys = db::server::shippedKeyColumns();
    // Counts the file's tables that were found, for the comparison in the other direction after
    // the loop.
    std::size_t tables = 0;
    for (const auto& shipped : db::shippedSchemaTables()) {
        // The server's schema spells its names in lower case, as PostgreSQL folds unquoted names,
        // while the file's schema mixes cases.
        const std::string name = toLowerAscii(shipped.name);
        const auto table =
            std::find_if(objects.begin(), objects.end(), [&](const db::server::ServerObject& o) {
                return o.kind == db::server::ServerObject::Kind::Table && o.name == name;
            });
        // Has to stop the test rather than only note the failure, because the iterator is
        // dereferenced below.
        ASSERT_NE(table, objects.end()) << name;
        ++tables;
        // The columns in the file's order, each on a line of its own.
        std::size_t at = 0;
        // Each search starts at the previous column's hit, so a column out of order is not found.
        // The line break and indent before the name and the blank after it make the whole name
        // match, not the start of a longer one. Once a column is missing, the position is npos and
        // the later searches of that table fail too, so the first one reported is the one to look
        // at.
        for (std::string_view column : shipped.columns) {
            at = table->sql.find("\n    " + toLowerAscii(column) + ' ', at);
            EXPECT_NE(at, std::string::npos) << name << "." << column;
        }
        const auto key = keys.keys.find(name);
        // A table without an AUTOINCREMENT key must be absent from the map, since an entry there
        // makes its inserts return an ID column.
        if (shipped.autoincrementKey.empty()) {
            EXPECT_EQ(key, keys.keys.end()) << name;
        } else {
            // Stops here if there is no entry, as the next lines read through the iterator.
            ASSERT_NE(key, keys.keys.end()) << name;
            EXPECT_EQ(key->second, toLowerAscii(shipped.autoincrementKey));
            // BY DEFAULT, unlike ALWAYS, lets an insert give the ID itself, as SQLite allows for
            // its keys.
            EXPECT_NE(table->sql.find(key->second + " bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"),
                      std::string::npos)
                << table->sql;
        }
    }
    // The loop showed that each of the file's tables is on the server; equal counts show that the
    // server has no table beyond them.
    EXPECT_EQ(tables,
              static_cast<std::size_t>(std::count_if(objects.begin(), objects.end(), [](const auto& o) {
                  return o.kind == db::server::ServerObject::Kind::Table;
              })));
    // A key's name that names another table's column may be NULL there.
    EXPECT_TRUE(keys.neverNull.contains("ysid"));
    // Were cwid in this set, ORDER BY CWID would lose its NULLS FIRST, and rows of the table where
    // it is an ordinary column could sort differently from the file.
    EXPECT_FALSE(keys.neverNull.contains("cwid"));
}

// Looks for fragments in the whole generated script instead of comparing all of it, so unrelated
// tables can change without touching this test.
TEST(ServerSchema, TranslatesTheFilesConstructs) {
    const std::string sql = db::server::serverSchemaSql(db::shippedSchemaSql());
    // The index columns carry the same NULLS FIRST that translated ORDER BY terms get, since
    // PostgreSQL can read rows in order from an index only when the NULLS placement agrees. rkdid
    // goes without it in both places, being a key that is never NULL. The trigger's error code
    // begins with 23, the SQL class for integrity violations.
    for (const char* expected :
         {"CREATE EXTENSION IF NOT EXISTS citext;\nCREATE DOMAIN datetime AS text;",
          "identity citext NOT NULL DEFAULT (replace(gen_random_uuid()::text, '-', ''))", "password text,",
          "usern citext PRIMARY KEY", "pytime datetime,", "zhye double precision DEFAULT 0,",
          "failures bigint NOT NULL", "status citext NOT NULL DEFAULT '未审核'",
          "CREATE UNIQUE INDEX employee_login_unique ON employee ((CAST(rtrim(usern) AS citext)) NULLS "
          "FIRST);",
          "CREATE INDEX ys_open ON ys (wldw NULLS FIRST, sumfee NULLS FIRST, status NULLS FIRST) WHERE "
          "status "
          "<> '完成';",
          "CREATE INDEX rkd_list ON rkd (dateon NULLS FIRST, rkdid, bh NULLS FIRST,",
          "CREATE UNIQUE INDEX cgdd_bh ON cgdd (bh NULLS FIRST);",
          "IF exists (select 1 from kctz where bh = NEW.bh and kctzid <> NEW.kctzid) THEN\n"
          "        RAISE EXCEPTION USING ERRCODE = '23T01', MESSAGE = '库存调整单编号重复';",
          "CREATE OR REPLACE TRIGGER kctz_number_taken_on_change BEFORE UPDATE OF bh ON kctz FOR EACH ROW "
          "EXECUTE FUNCTION kctz_number_taken_on_change();"})
        EXPECT_NE(sql.find(expected), std::string::npos) << expected;
    // Words of SQLite's that must not survive translation. The search is case-sensitive, so only
    // the upper-case spelling counts, and it begins after the script's first line.
    for (const char* absent :
         {"COLLATE", "AUTOINCREMENT", "REAL", "INTEGER", "randomblob", "RAISE(ABORT", "--"})
        EXPECT_EQ(sql.find(absent, sql.find('\n')), std::string::npos) << absent;
}

// A schema construct without a known translation must stop the whole translation, and the message
// must name the line so that the author of the schema can find it.
TEST(ServerSchema, RefusesWhatItDoesNotKnowNamingTheLine) {
    const std::pair<const char*, const char*> unknown[] = {
        {"CREATE TABLE t (a VARCHAR(10));", "line 1"},
        {"-- a\n\nCREATE TABLE t (\n    a TEXT COLLATE RTRIM\n);", "line 4"},
        {"CREATE TABLE t (\n  id INTEGER PRIMARY KEY\n);", "line 2"},
        {"CREATE TABLE t (a TEXT UNIQUE);", "line 1"},
        {"CREATE TABLE t (a TEXT DEFAULT (datetime('now')));", "line 1"},
        {"CREATE TABLE t (a TEXT, PRIMARY KEY (a));", "line 1"},
        {"CREATE TABLE user (a TEXT);", "line 1"},
        {"CREATE TABLE t (a TEXT)", "line 1"},
        {"CREATE VIEW v AS SELECT 1;", "line 1"},
        {"CREATE TABLE t (a TEXT);\nCREATE INDEX i ON t (substr(a, 1, 2));", "line 2"},
        {"CREATE TABLE t (a TEXT);\nCREATE INDEX i ON t (b);", "line 2"},
        {"CREATE TABLE t (a TEXT);\nCREATE INDEX i ON t (a) WHERE a LIKE 'x%';", "line 2"},
        {"CREATE INDEX i ON t (a);", "line 1"},
        {"CREATE TABLE t (a TEXT);\nCREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END;", "line 2"},
        {"CREATE TABLE t (a TEXT);\nCREATE TRIGGER g BEFORE INSERT ON t WHEN NEW.a = 1\nBEGIN UPDATE t SET a "
         "= 1; END;",
         "line 3"},
    };
    // A try block is used instead of EXPECT_THROW because the message has to be examined, not just
    // the exception's type.
    for (const auto& [schema, line] : unknown) {
        try {
            db::server::serverSchemaSql(schema);
            // Reached only when the schema was accepted, which is itself the failure.
            ADD_FAILURE() << "taken: " << schema;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(line), std::string::npos) << schema << "\n"
                                                                               << error.what();
        }
    }
}

// A schema small enough to follow by hand. aID is the key of a but also a plain column of b, so it
// appears in keys and not in neverNull; bID is a key and nothing else, so it is in both. The text
// key of c is not generated and appears in neither.
TEST(ServerSchema, KeyColumnsAreTheTablesIdentityKeys) {
    const auto keys =
        db::server::keyColumnsOf("CREATE TABLE a (aID INTEGER PRIMARY KEY AUTOINCREMENT, x TEXT);\n"
                                 "CREATE TABLE b (bID INTEGER PRIMARY KEY AUTOINCREMENT, aID INTEGER);\n"
                                 "CREATE TABLE c (name TEXT PRIMARY KEY COLLATE NOCASE);");
    EXPECT_EQ(keys.keys, (std::map<std::string, std::string, std::less<>>{{"a", "aid"}, {"b", "bid"}}));
    EXPECT_EQ(keys.neverNull, (std::set<std::string, std::less<>>{"bid"}));
    // The table is looked up without regard to case, yet written as the statement had it: B finds
    // the key of b and stays B.
    EXPECT_EQ(serverStatement("INSERT INTO B (aID) VALUES (?)", keys),
              "INSERT INTO B (aID) VALUES ($1) RETURNING bid");
    // The same two names in use: aID may be NULL in b and gets NULLS FIRST, while bID needs
    // nothing.
    EXPECT_EQ(serverStatement("SELECT * FROM b ORDER BY aID, bID", keys),
              "SELECT * FROM b ORDER BY aID NULLS FIRST, bID");
}

// ---------------------------------------------------------------- the functions' results

// The file's results of the cases the server's functions are held to: the
// table is the file's, and so must stay.
class ServerFunctionResults : public test::TestDatabase {};

// Runs the shared cases on the file's engine. If a case fails here, the table no longer states
// what the file gives, and holding the server's functions to it would make the two differ.
TEST_F(ServerFunctionResults, AreTheFilesOwn) {
    const auto opened = connect();
    // The connection is used through opened, which therefore has to outlive the commands and
    // record sets made in the loop.
    db::Connection& file = *opened;
    for (const auto& c : ServerFunctionCases) {
        // Each case is a bare expression; SELECT in front makes it a query of one row and one
        // column.
        db::Command command(file, std::string("SELECT ") + c.expression);
        auto rs = command.open();
        ASSERT_FALSE(rs.eof()) << c.expression;
        // NULL becomes an empty optional, so it cannot be mistaken for an empty string. Everything
        // else is read as text, so the way a number is written out is compared as well.
        const std::optional<std::string> got = rs.isNull(0) ? std::nullopt : std::optional(rs.text(0));
        // A null pointer in the table stands for an SQL NULL result and is tested first, because a
        // std::string cannot be built from it.
        EXPECT_EQ(got, c.expected ? std::optional<std::string>(c.expected) : std::nullopt) << c.expression;
    }
}

// The counterpart for expressions that must fail: the error's number has to agree with the table,
// not merely the fact of failing.
TEST_F(ServerFunctionResults, FailuresAreTheFilesOwn) {
    const auto opened = connect();
    db::Connection& file = *opened;
    for (const auto& c : ServerFunctionFailures) {
        try {
            // Both the making of the command and its opening are inside the try, so the case holds
            // whether the error comes while the statement is prepared or while it runs.
            db::Command command(file, std::string("SELECT ") + c.expression);
            command.open();
            ADD_FAILURE() << "no failure: " << c.expression;
        } catch (const db::DbError& error) {
            // The expression and the engine's message are added because the two numbers alone
            // would not tell which case went wrong.
            EXPECT_EQ(error.number(), c.sqliteCode) << c.expression << ": " << error.what();
        }
    }
}

} // namespace
} // namespace tavik
