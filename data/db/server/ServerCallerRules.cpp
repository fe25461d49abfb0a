#include "db/server/ServerCallerRules.h"

#include "core/Text.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/server/Dialect.h"
#include "db/server/ServerConnection.h"
#include "db/server/ServerSchema.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>

namespace tavik::db {

namespace {

using server::SqlToken;

// Words of the statement's syntax a parenthesis may follow: no call.
constexpr std::array<std::string_view, 42> SyntaxBeforeParenthesis = {
    "all",          "and",   "any",    "array",     "as",     "between", "by",        "case", "cast",
    "distinct",     "else",  "escape", "except",    "exists", "filter",  "from",      "glob", "group",
    "having",       "ilike", "in",     "intersect", "is",     "join",    "lateral",   "like", "limit",
    "materialized", "not",   "offset", "on",        "or",     "over",    "recursive", "row",  "select",
    "some",         "then",  "union",  "using",     "values", "when"};

// The functions the server's dialect writes for the file's (Dialect.h).
constexpr std::array<std::string_view, 6> DialectFunctions = {"tavik_amount", "tavik_date", "tavik_datetime",
                                                              "tavik_digits", "tavik_fen",  "tavik_time"};

// Words that change what a query does: no SELECT of a caller's writes or locks.
constexpr std::array<std::string_view, 6> WritingWords = {"delete", "insert", "into",
                                                          "merge",  "share",  "update"};

template <std::size_t N> bool among(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool allowedOnServer(const std::string& name) {
    return isAllowedFunction(name) || among(DialectFunctions, name);
}

// A name as the server reads it: a word folded to lower case, a quoted name as written.
std::string nameOf(const SqlToken& token) {
    return token.kind == SqlToken::Kind::Quoted ? server::unquotedName(token) : toLowerAscii(token.text);
}

bool isName(const SqlToken& token) {
    return token.kind == SqlToken::Kind::Word || token.kind == SqlToken::Kind::Quoted;
}

bool isCatalogueName(const std::string& name) {
    return name.starts_with("pg_") || name == "information_schema" ||
           (name.starts_with("reg") && name.size() > 3 &&
            among(std::array<std::string_view, 11>{"regclass", "regcollation", "regconfig", "regdictionary",
                                                   "regnamespace", "regoper", "regoperator", "regproc",
                                                   "regprocedure", "regrole", "regtype"},
                  name));
}

// Text the file's tokens and the server's would cut differently: refused,
// so that the checks below read the statement as the server does.
std::string unevenSpelling(const std::vector<SqlToken>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.kind != SqlToken::Kind::String && t.kind != SqlToken::Kind::Quoted &&
            t.kind != SqlToken::Kind::Comment && t.text.find('$') != std::string_view::npos)
            return "$";
        if (t.kind == SqlToken::Kind::Word && i + 1 < tokens.size() && (t.is("E") || t.is("U"))) {
            const SqlToken& next = tokens[i + 1];
            if (next.kind == SqlToken::Kind::String || next.text.starts_with("&"))
                return std::string(t.text) + std::string(next.text.substr(0, 1));
        }
    }
    return {};
}

} // namespace

ServerCallerRules::ServerCallerRules(const Connection& connection, std::vector<std::string> tables,
                                     std::string operation, std::chrono::milliseconds time)
    : connection_(asServer(connection)), tables_(std::move(tables)), operation_(std::move(operation)) {
    const bool savepoint = connection_.inTransaction();
    // Sent with the statement as it is prepared, and ended as it runs
    // (ServerConnection::CallerRound). The plan EXPLAIN shows is then the
    // plan that runs (refusal()).
    ServerConnection::CallerRound round;
    if (savepoint)
        round.opening = {"SAVEPOINT tavik_caller", "SET TRANSACTION READ ONLY"};
    else
        round.opening = {"BEGIN TRANSACTION READ ONLY"};
    round.opening.insert(
        round.opening.end(),
        {"SET LOCAL statement_timeout = " + std::to_string(std::max<std::int64_t>(1, time.count())),
         "SET LOCAL plan_cache_mode = force_generic_plan", "SET LOCAL standard_conforming_strings = on"});
    round.closing = savepoint ? std::vector<std::string>{"ROLLBACK TO SAVEPOINT tavik_caller",
                                                         "RELEASE SAVEPOINT tavik_caller"}
                              : std::vector<std::string>{"ROLLBACK"};
    connection_.beginCallerRound(std::move(round));
}

ServerCallerRules::~ServerCallerRules() {
    // Not ended by the statement's run (it never ran, or failed): ended here.
    const auto* round = connection_.callerRound();
    std::string closing;
    if (round && round->opened && !round->closed)
        for (const std::string& sql : round->closing)
            closing += sql + ";";
    connection_.endCallerRound();
    if (!closing.empty() && !connection_.lost())
        PQclear(connection_.execAnswered(closing));
}

bool ServerCallerRules::timedOut(const DbError& error) const {
    return error.details().find("57014") != std::string::npos;
}

std::string ServerCallerRules::text(std::string_view sql) {
    const auto refuse = [&](const std::string& why) {
        throw DbError(operation_, LibraryError::BadQuery, why);
    };
    std::vector<SqlToken> tokens;
    std::string translated;
    try {
        tokens = server::sqlTokens(sql);
        if (const auto spelling = unevenSpelling(tokens); !spelling.empty())
            refuse("查询不能使用写法 " + spelling);
        translated = server::serverStatement(sql, server::shippedKeyColumns());
    } catch (const DbError&) {
        throw;
    } catch (const std::exception&) {
        return std::string(sql); // fails as the server prepares it
    }

    std::vector<SqlToken> t;
    for (const auto& token : server::sqlTokens(translated))
        if (token.significant())
            t.push_back(token);
    // Each parenthesis's match.
    std::vector<std::size_t> match(t.size(), t.size()), open;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].is("(")) {
            open.push_back(i);
        } else if (t[i].is(")") && !open.empty()) {
            match[open.back()] = i;
            open.pop_back();
        }
    }
    const auto at = [&](std::size_t i, std::string_view spelling) {
        return i < t.size() && t[i].is(spelling);
    };
    if (!t.empty() && !at(0, "SELECT") && !at(0, "WITH") && !at(0, "VALUES") && !at(0, "("))
        refuse("只能执行查询语句"); // a command the server has and the file has not (ATTACH) alike
    outsideTable_ = tableOutside(t, match);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (at(i, ";") && i + 1 < t.size())
            refuse("只能执行一条查询语句");
        if (!isName(t[i]))
            continue;
        const std::string name = nameOf(t[i]);
        const bool call = at(i + 1, "(");
        if (t[i].kind == SqlToken::Kind::Word && among(WritingWords, name))
            refuse("只能执行查询语句");
        if (call) {
            const bool syntax = t[i].kind == SqlToken::Kind::Word && among(SyntaxBeforeParenthesis, name);
            // A column list: of an alias or a type (AS x(…)), or of a WITH
            // clause's name (x(…) AS (…)).
            const std::size_t as = match[i + 1] + 1;
            const bool columns =
                (i > 0 && at(i - 1, "AS")) ||
                (at(as, "AS") && (at(as + 1, "(") || (at(as + 1, "MATERIALIZED") && at(as + 2, "(")) ||
                                  (at(as + 1, "NOT") && at(as + 2, "MATERIALIZED") && at(as + 3, "("))));
            if (!syntax && !columns && (!allowedOnServer(name) || (i > 0 && at(i - 1, "."))))
                refuse("查询不能使用函数 " + std::string(t[i].text));
        }
        if (isCatalogueName(name))
            refuse("查询不能读取系统表");
        if (at(i + 1, ".") && connection_.isSchema(name))
            refuse("查询不能读取表 " + (i + 2 < t.size() ? nameOf(t[i + 2]) : name));
    }
    return secretsHidden(sql);
}

// The caller's statement with a WITH clause before it for each named table
// that holds a secret and that it mentions, reading the secret as NULL.
std::string ServerCallerRules::secretsHidden(std::string_view sql) const {
    const auto tokens = server::sqlTokens(sql);
    std::string clauses;
    for (const auto& table : tables_) {
        const auto columns = connection_.columnsOf(table);
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const std::string& c) { return isSecretColumn(table, c); }) ||
            std::none_of(tokens.begin(), tokens.end(),
                         [&](const SqlToken& t) { return isName(t) && toLowerAscii(nameOf(t)) == table; }))
            continue;
        std::string list;
        for (const auto& column : columns)
            list += (list.empty() ? "" : ", ") + (isSecretColumn(table, column)
                                                      ? "CAST(NULL AS TEXT) AS \"" + column + "\""
                                                      : "\"" + column + "\"");
        clauses += (clauses.empty() ? "" : ", ") + table + " AS NOT MATERIALIZED (SELECT " + list +
                   " FROM \"" + connection_.clubSchema() + "\"." + table + ")";
    }
    if (clauses.empty())
        return std::string(sql);
    // Into the caller's own WITH clause, if it has one.
    std::size_t first = 0;
    while (first < tokens.size() && !tokens[first].significant())
        ++first;
    if (first < tokens.size() && tokens[first].is("WITH")) {
        std::size_t after = first + 1;
        while (after < tokens.size() && !tokens[after].significant())
            ++after;
        if (after < tokens.size() && tokens[after].is("RECURSIVE"))
            ++after;
        else
            after = first + 1;
        const auto offset = static_cast<std::size_t>(tokens[after - 1].text.data() +
                                                     tokens[after - 1].text.size() - sql.data());
        return std::string(sql.substr(0, offset)) + " " + clauses + ", " + std::string(sql.substr(offset));
    }
    return "WITH " + clauses + " " + std::string(sql);
}

// The first table of the club's outside the query's own that a FROM list or
// a JOIN names (not a WITH clause's name). Read from the text alone, it
// words only a statement the server could not prepare (refusal()): a
// prepared one is judged by its plan.
std::string ServerCallerRules::tableOutside(const std::vector<SqlToken>& t,
                                            const std::vector<std::size_t>& match) const {
    const auto at = [&](std::size_t i, std::string_view spelling) {
        return i < t.size() && t[i].is(spelling);
    };
    std::vector<int> depth(t.size(), 0);
    std::vector<std::string> withNames;
    for (std::size_t i = 0, open = 0; i < t.size(); ++i) {
        if (t[i].is(")") && open > 0)
            --open;
        depth[i] = static_cast<int>(open);
        if (t[i].is("("))
            ++open;
        if (isName(t[i]) && ((at(i + 1, "AS") && at(i + 2, "(")) ||
                             (at(i + 1, "(") && match[i + 1] < t.size() && at(match[i + 1] + 1, "AS"))))
            withNames.push_back(nameOf(t[i]));
    }
    const auto outside = [&](std::size_t i) {
        if (i >= t.size() || !isName(t[i]) || at(i + 1, "(") || at(i + 1, "."))
            return std::string();
        const std::string name = nameOf(t[i]);
        const bool own = std::find(tables_.begin(), tables_.end(), name) != tables_.end() ||
                         std::find(withNames.begin(), withNames.end(), name) != withNames.end();
        return own || connection_.columnsOf(name).empty() ? std::string() : name;
    };
    constexpr std::array<std::string_view, 11> ListEnds = {"where",  "group",  "having",   "order",
                                                           "limit",  "offset", "union",    "except",
                                                           "window", "fetch",  "intersect"};
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("FROM") && !t[i].is("JOIN"))
            continue;
        if (auto name = outside(i + 1); !name.empty())
            return name;
        for (std::size_t k = i + 1; t[i].is("FROM") && k < t.size() && depth[k] >= depth[i]; ++k) {
            if (depth[k] != depth[i])
                continue;
            if (t[k].kind == SqlToken::Kind::Word && among(ListEnds, toLowerAscii(t[k].text)))
                break;
            if (t[k].is(","))
                if (auto name = outside(k + 1); !name.empty())
                    return name;
        }
    }
    return {};
}

std::string ServerCallerRules::refusal(const Command* prepared) {
    if (!prepared) // as the file's engine refuses such a table before it finds another fault
        return outsideTable_.empty() ? std::string() : "查询不能读取表 " + outsideTable_;
    // Read as the statement was prepared (ServerConnection::CallerRound).
    const auto* round = connection_.callerRound();
    if (!round || !round->plan)
        return "只能执行一条查询语句"; // not the caller's one statement
    const PGresult* answer = round->plan.get();
    std::string plan;
    for (int row = 0; row < PQntuples(answer); ++row)
        plan += PQgetvalue(answer, row, 0);
    // Every table a node of the plan reads, and its schema.
    const auto valueAfter = [&](std::string_view key, std::size_t from, std::size_t& end) {
        const auto at = plan.find(key, from);
        if (at == std::string::npos)
            return std::string();
        const auto start = at + key.size();
        end = plan.find('"', start);
        return plan.substr(start, end - start);
    };
    for (std::size_t at = 0;;) {
        std::size_t end = 0;
        const std::string table = valueAfter("\"Relation Name\": \"", at, end);
        if (table.empty())
            return {};
        const std::string schema = valueAfter("\"Schema\": \"", end, at);
        if (schema == "pg_catalog" || schema == "information_schema")
            return "查询不能读取系统表";
        if (schema != connection_.clubSchema() ||
            std::find(tables_.begin(), tables_.end(), table) == tables_.end())
            return "查询不能读取表 " + table;
    }
}

} // namespace tavik::db
