/*
 * Rewrites SQLite statements as PostgreSQL ones, token by token and without a full parse.
 * serverStatement cuts the text into tokens, drops blanks and comments, splits at semicolons
 * outside parentheses and hands each statement to a Statement, which notes replacements and
 * additions beside the tokens and joins them at the end. A construct known to have no equal on the
 * server throws std::invalid_argument instead of being passed on. columnsSpelledOut works
 * separately, on text already in the server's form. Tokens are views, so the text they were cut
 * from must outlive them.
 */
#include "db/server/Dialect.h"

#include "core/Text.h"
#include "db/Affinity.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <stdexcept>

namespace tavik::db::server {

// ---------------------------------------------------------------- tokens

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// SQLite takes every byte of a UTF-8 character beyond ASCII as part of a name.
bool startsWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
// Digits and $ continue a word but do not begin one: a$1 is one word, while $1 at the start of a
// token is a marker.
bool continuesWord(char c) {
    return startsWord(c) || isDigit(c) || c == '$';
}
// Past the quote opened at `at` (a doubled quote inside is one).
std::size_t afterQuote(std::string_view sql, std::size_t at, char close) {
    // For 'it''s' opened at 0, the quote at 3 is followed by another at 4, so both are passed and
    // the one at 6 closes: the result is 7. Brackets know no doubling, so the first ] ends them.
    // Text that runs out first throws.
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != close)
            continue;
        if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    throw std::runtime_error("SQL text ends inside a quote opened at byte " + std::to_string(at));
}

// Expects a digit at `i`, or a point with a digit after it. Hexadecimal is read first and alone,
// since it has neither fraction nor exponent.
std::size_t afterNumber(std::string_view sql, std::size_t i) {
    if (sql[i] == '0' && i + 1 < sql.size() && (sql[i + 1] == 'x' || sql[i + 1] == 'X')) {
        i += 2;
        while (i < sql.size() && std::isxdigit(static_cast<unsigned char>(sql[i])))
            ++i;
        return i;
    }
    while (i < sql.size() && isDigit(sql[i]))
        ++i;
    if (i < sql.size() && sql[i] == '.') {
        ++i;
        while (i < sql.size() && isDigit(sql[i]))
            ++i;
    }
    if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < sql.size() && (sql[j] == '+' || sql[j] == '-'))
            ++j;
        // The exponent belongs to the number only when a digit follows: 1.5e-3 is one token, but
        // in 2e+x the number ends after the 2 and e begins a word.
        if (j < sql.size() && isDigit(sql[j])) {
            i = j;
            while (i < sql.size() && isDigit(sql[i]))
                ++i;
        }
    }
    return i;
}

// A pair not listed here is cut into two symbols. They are written side by side again unless a
// blank stood between them, so ->> survives as -> and >.
constexpr std::string_view TwoCharacterSymbols[] = {
    "||", "<=", ">=", "<>", "!=", "==", "<<", ">>", "->", "::"};

} // namespace

// Quoted names and strings match nothing, so a column "order" or a text 'select' is never taken
// for a keyword.
bool SqlToken::is(std::string_view spelling) const {
    return (kind == Kind::Word || kind == Kind::Symbol) && equalsIgnoreCase(text, spelling);
}

// Each byte goes into exactly one token, blanks and comments included, so the texts joined in
// order give back `sql`; columnsSpelledOut relies on this. Each branch moves on by at least one
// byte, which ends the loop.
std::vector<SqlToken> sqlTokens(std::string_view sql) {
    std::vector<SqlToken> tokens;
    tokens.reserve(sql.size() / 4 + 1);
    std::size_t i = 0;
    while (i < sql.size()) {
        const std::size_t start = i;
        const char c = sql[i];
        SqlToken::Kind kind = SqlToken::Kind::Symbol;
        if (isBlank(c)) {
            kind = SqlToken::Kind::Blank;
            while (i < sql.size() && isBlank(sql[i]))
                ++i;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            kind = SqlToken::Kind::Comment;
            // The line break stays outside the comment and becomes a blank token of its own.
            const auto end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            kind = SqlToken::Kind::Comment;
            const auto end = sql.find("*/", i + 2);
            if (end == std::string_view::npos)
                throw std::runtime_error("SQL text ends inside a comment opened at byte " +
                                         std::to_string(start));
            i = end + 2;
        } else if (c == '\'') {
            kind = SqlToken::Kind::String;
            i = afterQuote(sql, i, '\'');
        } else if ((c == 'x' || c == 'X') && i + 1 < sql.size() && sql[i + 1] == '\'') {
            // Tested before words: otherwise the x of x'0A' would become a word and the digits an
            // ordinary string.
            kind = SqlToken::Kind::String;
            i = afterQuote(sql, i + 1, '\'');
        } else if (c == '"' || c == '`' || c == '[') {
            kind = SqlToken::Kind::Quoted;
            i = afterQuote(sql, i, c == '[' ? ']' : c);
        } else if (isDigit(c) || (c == '.' && i + 1 < sql.size() && isDigit(sql[i + 1]))) {
            // A point begins a number only before a digit; in t.id it is a symbol between two
            // words.
            kind = SqlToken::Kind::Number;
            i = afterNumber(sql, i);
        } else if (startsWord(c)) {
            kind = SqlToken::Kind::Word;
            while (i < sql.size() && continuesWord(sql[i]))
                ++i;
        } else if (c == '?') {
            kind = SqlToken::Kind::Marker;
            ++i;
            while (i < sql.size() && isDigit(sql[i]))
                ++i;
        } else if ((c == ':' || c == '@' || c == '$') && i + 1 < sql.size() && continuesWord(sql[i + 1])) {
            kind = SqlToken::Kind::Marker;
            ++i;
            while (i < sql.size() && continuesWord(sql[i]))
                ++i;
        } else {
            i += 1;
            for (std::string_view two : TwoCharacterSymbols)
                if (sql.substr(start, 2) == two) {
                    i = start + 2;
                    break;
                }
        }
        tokens.push_back({kind, sql.substr(start, i - start)});
    }
    return tokens;
}

// Needs a token with both its quotes, as sqlTokens makes them. The last character tells the kind:
// "a""b" gives a"b, while the inside of [a] is taken as it stands.
std::string unquotedName(const SqlToken& quoted) {
    const std::string_view inner = quoted.text.substr(1, quoted.text.size() - 2);
    const char close = quoted.text.back();
    std::string name;
    name.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        name += inner[i];
        if (close != ']' && inner[i] == close && i + 1 < inner.size() && inner[i + 1] == close)
            ++i;
    }
    return name;
}

// ---------------------------------------------------------------- statements

namespace {

// PostgreSQL's reserved words (and those it reserves as names of types and
// functions), each between blanks: a name spelled so keeps its quotes.
constexpr std::string_view ReservedWords =
    " all analyse analyze and any array as asc asymmetric authorization binary both case cast"
    " check collate collation column concurrently constraint create cross current_catalog"
    " current_date current_role current_schema current_time current_timestamp current_user"
    " default deferrable desc distinct do else end except false fetch for foreign freeze from"
    " full grant group having ilike in initially inner intersect into is isnull join lateral"
    " leading left like limit localtime localtimestamp natural not notnull null offset on only"
    " or order outer overlaps placing primary references returning right select session_user"
    " similar some symmetric table tablesample then to trailing true union unique user using"
    " variadic verbose when where window with ";

// A name as the server's schema spells it: folded, quoted only where
// PostgreSQL would not read it back as written.
std::string serverName(std::string_view name) {
    // PostgreSQL folds unquoted names to lower case, so a quoted name is folded too and meets its
    // unquoted spelling: "Name" becomes name. "Order" becomes "order" and keeps its quotes as a
    // reserved word, as do names that start with a digit or hold a blank or a letter beyond ASCII.
    std::string folded = toLowerAscii(name);
    bool plain = !folded.empty() && !isDigit(folded[0]) && !reservedOnServer(folded);
    for (char c : folded)
        plain = plain && ((c >= 'a' && c <= 'z') || isDigit(c) || c == '_');
    if (plain)
        return folded;
    std::string quoted = "\"";
    for (char c : folded) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

// Words before a parenthesis that are no function's name.
constexpr std::string_view NotFunctions[] = {
    "and",     "or",     "not",       "in",    "exists", "where",  "on",       "when", "then",     "else",
    "select",  "from",   "by",        "as",    "values", "using",  "is",       "like", "ilike",    "glob",
    "between", "case",   "returning", "join",  "having", "set",    "distinct", "all",  "any",      "into",
    "union",   "except", "intersect", "limit", "offset", "filter", "over",     "with", "recursive"};

// Works by exclusion: a word not in the list counts as a function's name, known or not.
// operandStart needs this to tell lower(x), where the word belongs to the operand, from IN (x),
// where it does not.
bool functionName(const SqlToken& token) {
    if (token.kind != SqlToken::Kind::Word)
        return false;
    const std::string folded = toLowerAscii(token.text);
    return std::find(std::begin(NotFunctions), std::end(NotFunctions), folded) == std::end(NotFunctions);
}

// Words that end the terms of an ORDER BY at its own depth.
constexpr std::string_view AfterOrderBy[] = {"limit",  "offset",    "rows",   "range",     "groups", "union",
                                             "except", "intersect", "window", "returning", "for"};

// Words that begin a clause of a statement.
constexpr std::string_view ClauseWords[] = {"select", "from",      "where",  "group",  "having",
                                            "order",  "limit",     "offset", "window", "values",
                                            "set",    "returning", "union",  "except", "intersect"};

// Words after a subquery in FROM that are no alias of it.
constexpr std::string_view NoAlias[] = {
    "where", "group", "order", "limit", "join",   "inner",     "left",   "right",  "cross",  "natural",
    "full",  "on",    "using", "union", "except", "intersect", "having", "window", "offset", "returning"};

bool among(const SqlToken& token, std::span<const std::string_view> words) {
    if (token.kind != SqlToken::Kind::Word)
        return false;
    for (std::string_view word : words)
        if (token.is(word))
            return true;
    return false;
}

// The type a CAST gives the value, by SQLite's rules of affinity.
std::string castType(std::string_view typeName) {
    switch (affinityOf(typeName)) {
    case Affinity::Integer:
        return "bigint";
    case Affinity::Text:
        return "text";
    case Affinity::Blob:
        return "bytea";
    case Affinity::Real:
        return "double precision";
    case Affinity::Numeric:
        break;
    }
    return "numeric";
}

// A blob literal X'0A' as PostgreSQL writes bytes (its X'…' is a bit string).
std::string blobLiteral(std::string_view text) {
    // X'0A' is five characters long: skipping two and taking 5 - 3 = 2 leaves 0A, written as
    // '\x0a'::bytea.
    return "'\\x" + toLowerAscii(text.substr(2, text.size() - 3)) + "'::bytea";
}

// One statement's significant tokens and what the translation writes for
// them: a token's own text or another, and text before and after it.
class Statement {
public:
    // The vectors run parallel, one place for each token. Their sizes come from t_, not from the
    // parameter, which has been moved from by then. `keys` is kept by reference and must outlive
    // the object.
    Statement(std::vector<SqlToken> tokens, std::vector<bool> spaced, const KeyColumns& keys)
        : t_(std::move(tokens)), spaced_(std::move(spaced)), keys_(keys), replace_(t_.size()),
          before_(t_.size()), after_(t_.size()), depth_(t_.size(), 0), match_(t_.size(), npos) {}

    std::string translated() {
        // The order counts: the later steps read depth_ and match_, and the tokens are then
        // visited left to right so that bare markers are numbered as they appear.
        matchParentheses();
        statementForm();
        for (std::size_t i = 0; i < t_.size(); ++i)
            token(i);
        std::string out;
        for (std::size_t i = 0; i < t_.size(); ++i) {
            std::string text =
                before_[i] + (replace_[i] ? *replace_[i] : std::string(t_[i].text)) + after_[i];
            // A blank is written only where the source had a blank or comment, and not before a
            // dropped token or text that brings its own. So INSERT OR IGNORE INTO t starts as
            // INSERT INTO t, with single blanks.
            if (i > 0 && spaced_[i] && !text.empty() && text[0] != ' ')
                out += ' ';
            out += text;
        }
        return out + tail_;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    bool at(std::size_t i, std::string_view spelling) const { return i < t_.size() && t_[i].is(spelling); }

    // Both parentheses get the depth of what surrounds them: in f(a, b) the name and the
    // parentheses are at 0, the arguments and the comma at 1. One without a partner keeps npos in
    // match_, which callers test before using it.
    void matchParentheses() {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < t_.size(); ++i) {
            depth_[i] = open.size();
            if (at(i, "(")) {
                open.push_back(i);
            } else if (at(i, ")") && !open.empty()) {
                match_[i] = open.back();
                match_[open.back()] = i;
                open.pop_back();
                depth_[i] = open.size();
            }
        }
    }

    // The commas between a call's arguments.
    std::vector<std::size_t> commasWithin(std::size_t open) const {
        // Needs a matched `open`. Commas of nested calls lie deeper and are passed over:
        // round(max(a, b), 1) yields only the one before the 1.
        std::vector<std::size_t> commas;
        for (std::size_t i = open + 1; i < match_[open]; ++i)
            if (at(i, ",") && depth_[i] == depth_[open] + 1)
                commas.push_back(i);
        return commas;
    }

    // Where the operand ending at token `last` starts: a name (qualified or
    // not), a literal, a marker, a parenthesis or a call.
    std::size_t operandStart(std::size_t last) const {
        // From the last token back: t.name starts at t, lower(t.name) at lower, and (a || b) at
        // its parenthesis. Operators are not crossed, so a || b ending at b starts at b.
        std::size_t start = last;
        if (at(last, ")") && match_[last] != npos) {
            start = match_[last];
            if (start > 0 && functionName(t_[start - 1]))
                --start;
            else
                return start;
        }
        while (start >= 2 && at(start - 1, ".") &&
               (t_[start - 2].kind == SqlToken::Kind::Word || t_[start - 2].kind == SqlToken::Kind::Quoted))
            start -= 2;
        return start;
    }

    // What the statement is: INSERT gets its conflict clause and the new
    // IDs; a transaction its plain BEGIN.
    void statementForm() {
        if (t_.empty())
            return;
        if (at(0, "CREATE") || (at(0, "ALTER") && at(1, "TABLE")))
            throw std::invalid_argument(
                "the server's schema is made from ServerSchema.h, not by statements: " + whole());
        if (at(0, "REPLACE"))
            throw std::invalid_argument("REPLACE INTO has no twin on the server: " + whole());
        if (at(0, "BEGIN") && (at(1, "IMMEDIATE") || at(1, "EXCLUSIVE") || at(1, "DEFERRED")))
            replace_[1] = "";
        if (at(0, "UPDATE") && at(1, "OR")) {
            if (!at(2, "ABORT"))
                throw std::invalid_argument("UPDATE OR … has no twin on the server: " + whole());
            // ABORT is what SQLite does anyway, so dropping the two words changes nothing; the
            // other conflict rules are refused above.
            replace_[1] = replace_[2] = "";
        }
        if (!at(0, "INSERT"))
            return;
        std::size_t i = 1;
        bool ignore = false;
        if (at(1, "OR")) {
            if (at(2, "IGNORE"))
                ignore = true;
            else if (!at(2, "ABORT"))
                throw std::invalid_argument("INSERT OR " + std::string(t_[2].text) +
                                            " has no twin on the server: " + whole());
            replace_[1] = replace_[2] = "";
            i = 3;
        }
        if (!at(i, "INTO") || i + 1 >= t_.size())
            return;
        std::size_t name = i + 1;
        // In main.t the table is the word after the point.
        if (at(name + 1, "."))
            name += 2;
        const std::string table = toLowerAscii(
            t_[name].kind == SqlToken::Kind::Quoted ? unquotedName(t_[name]) : std::string(t_[name].text));
        bool returning = false, conflict = false;
        for (std::size_t j = name; j < t_.size(); ++j) {
            // Only clauses at depth 0 are the INSERT's own; the same words inside parentheses
            // belong to something nested.
            returning = returning || (depth_[j] == 0 && at(j, "RETURNING"));
            conflict = conflict || (depth_[j] == 0 && at(j, "ON") && at(j + 1, "CONFLICT"));
        }
        std::string tail;
        // IGNORE becomes a clause at the statement's end, which could not stand after a RETURNING
        // or beside another ON CONFLICT.
        if (ignore) {
            if (conflict || returning)
                throw std::invalid_argument("INSERT OR IGNORE with a clause of its own: " + whole());
            tail += " ON CONFLICT DO NOTHING";
        }
        // RETURNING must come after ON CONFLICT. With the key id listed for t, INSERT OR IGNORE
        // INTO t(a) VALUES (?) becomes INSERT INTO t(a) VALUES ($1) ON CONFLICT DO NOTHING
        // RETURNING id. A statement with its own RETURNING keeps that one. The table is looked up
        // in lower case.
        if (const auto key = keys_.keys.find(table); key != keys_.keys.end() && !returning)
            tail += " RETURNING " + key->second;
        tail_ = tail;
    }

    // For error messages: the tokens with one blank between them, without the source's comments.
    std::string whole() const {
        std::string text;
        for (const SqlToken& token : t_)
            text.append(text.empty() ? "" : " ").append(token.text);
        return text;
    }

    void token(std::size_t i) {
        const SqlToken& tok = t_[i];
        switch (tok.kind) {
        case SqlToken::Kind::Marker:
            marker(i);
            return;
        case SqlToken::Kind::Quoted:
            replace_[i] = serverName(unquotedName(tok));
            return;
        case SqlToken::Kind::String:
            if (tok.text[0] == 'x' || tok.text[0] == 'X')
                replace_[i] = blobLiteral(tok.text);
            return;
        case SqlToken::Kind::Number:
            // Written in decimal: 0x1F becomes 31. Digits beyond 64 bits make std::stoull throw
            // std::out_of_range.
            if (tok.text.size() > 2 && (tok.text[1] == 'x' || tok.text[1] == 'X'))
                replace_[i] = std::to_string(std::stoull(std::string(tok.text.substr(2)), nullptr, 16));
            return;
        case SqlToken::Kind::Symbol:
            if (tok.is("=="))
                replace_[i] = "=";
            else if (tok.is(")"))
                subqueryAlias(i);
            return;
        case SqlToken::Kind::Word:
            word(i);
            return;
        default:
            return;
        }
    }

    void marker(std::size_t i) {
        const std::string_view text = t_[i].text;
        if (text[0] != '?')
            throw std::invalid_argument("named parameter " + std::string(text) +
                                        " has no twin on the server");
        // A bare ? takes the number after the largest so far, as in SQLite: ?, ?5, ? become $1,
        // $5, $6. The count belongs to this Statement, so each statement of a text starts again at
        // $1.
        const unsigned number = text.size() == 1 ? ++largestMarker_ : std::stoul(std::string(text.substr(1)));
        largestMarker_ = std::max(largestMarker_, number);
        replace_[i] = "$" + std::to_string(number);
    }

    // A subquery in FROM takes an alias on the server, whether used or not.
    void subqueryAlias(std::size_t close) {
        const std::size_t open = match_[close];
        if (open == npos || open == 0 ||
            !(at(open + 1, "SELECT") || at(open + 1, "VALUES") || at(open + 1, "WITH")))
            return;
        // A subquery elsewhere, as in IN (SELECT …) or among the selected columns, is a value and
        // takes no alias. A comma alone does not tell the two apart, so inFrom looks further back.
        if (!at(open - 1, "FROM") && !at(open - 1, "JOIN") && !(at(open - 1, ",") && inFrom(open)))
            return;
        const std::size_t next = close + 1;
        const bool aliased =
            next < t_.size() && (at(next, "AS") || t_[next].kind == SqlToken::Kind::Quoted ||
                                 (t_[next].kind == SqlToken::Kind::Word && !among(t_[next], NoAlias)));
        // The closing parenthesis's place makes the name unique within the statement: in SELECT *
        // FROM (SELECT 1) it is token 6, which gives AS tavik_6.
        if (!aliased)
            after_[close] += " AS tavik_" + std::to_string(close);
    }

    // Whether a token is in a FROM clause (its nearest clause word at its
    // depth is FROM).
    bool inFrom(std::size_t i) const {
        // Walks back, passing over deeper tokens. From the parenthesis in FROM a, (SELECT 1) it
        // meets FROM; in SELECT a, (SELECT 1) it meets SELECT and answers false. Reaching a
        // shallower token means the enclosing parenthesis was left without finding a clause word.
        for (std::size_t j = i; j-- > 0;) {
            if (depth_[j] < depth_[i])
                return false;
            if (depth_[j] == depth_[i] && among(t_[j], ClauseWords))
                return at(j, "FROM");
        }
        return false;
    }

    void word(std::size_t i) {
        const SqlToken& tok = t_[i];
        const bool call = at(i + 1, "(") && !(i > 0 && at(i - 1, "."));
        if (tok.is("LIKE")) {
            // SQLite's LIKE ignores the case of ASCII letters by default, PostgreSQL's does not.
            replace_[i] = "ILIKE";
        } else if (tok.is("IS")) {
            // SQLite's IS compares any two values and holds NULL equal to NULL; PostgreSQL's takes
            // only the words tested below. So a IS ? becomes a IS NOT DISTINCT FROM $1, and a IS
            // NOT ? becomes a IS DISTINCT FROM $1. A statement already written with DISTINCT stays
            // as it is.
            const bool negated = at(i + 1, "NOT");
            const std::size_t what = negated ? i + 2 : i + 1;
            if (what < t_.size() && !at(what, "NULL") && !at(what, "TRUE") && !at(what, "FALSE") &&
                !at(what, "UNKNOWN") && !at(what, "DISTINCT")) {
                if (negated)
                    replace_[i + 1] = "DISTINCT FROM";
                else
                    replace_[i] = "IS NOT DISTINCT FROM";
            }
        } else if ((tok.is("rowid") || tok.is("_rowid_")) && !call) {
            // ctid is a row's physical place, which an UPDATE changes: it tells rows apart within
            // a statement but is no ID to keep.
            replace_[i] = "ctid";
        } else if (tok.is("COLLATE")) {
            collate(i);
        } else if (tok.is("CAST") && at(i + 1, "(")) {
            cast(i + 1);
        } else if (tok.is("LIMIT")) {
            limit(i);
        } else if (tok.is("ORDER") && at(i + 1, "BY")) {
            orderBy(i + 2);
        } else if (tok.is("INDEXED") && at(i + 1, "BY") && i > 0 && i + 2 < t_.size()) {
            // An index SQLite is told to use: the server's planner chooses.
            replace_[i] = replace_[i + 1] = replace_[i + 2] = "";
        } else if (tok.is("INDEXED") && i > 0 && at(i - 1, "NOT")) {
            // The NOT was visited one step earlier and is dropped here, together with INDEXED.
            replace_[i - 1] = replace_[i] = "";
        } else if (call) {
            functionCall(i);
        }
    }

    void collate(std::size_t i) {
        if (i == 0 || i + 1 >= t_.size())
            return;
        if (!at(i + 1, "NOCASE"))
            throw std::invalid_argument("collation " + std::string(t_[i + 1].text) +
                                        " has no twin on the server");
        // COLLATE binds tighter than the binary operators, so only the operand right before it is
        // wrapped: a || b COLLATE NOCASE becomes a || CAST(b AS citext). citext, a PostgreSQL
        // extension's type, compares without regard to case.
        const std::size_t start = operandStart(i - 1);
        before_[start] = "CAST(" + before_[start];
        replace_[i] = "AS citext)";
        replace_[i + 1] = "";
    }

    void cast(std::size_t open) {
        const std::size_t close = match_[open];
        if (close == npos)
            return;
        for (std::size_t i = open + 1; i < close; ++i) {
            // Only an AS directly inside this call counts; one in a nested CAST lies deeper and is
            // handled when that CAST is visited.
            if (depth_[i] != depth_[open] + 1 || !at(i, "AS"))
                continue;
            std::string typeName;
            for (std::size_t j = i + 1; j < close; ++j) {
                // The type may span several tokens, as VARCHAR(10) does. All are dropped and the
                // one server type is written in the first one's place: CAST(x AS INTEGER) becomes
                // CAST(x AS bigint).
                typeName.append(typeName.empty() ? "" : " ").append(t_[j].text);
                replace_[j] = "";
            }
            if (i + 1 < close)
                replace_[i + 1] = castType(typeName);
            return;
        }
    }

    void limit(std::size_t i) {
        // A negative limit means none in SQLite, while PostgreSQL refuses it: LIMIT -1 OFFSET 5
        // becomes LIMIT ALL OFFSET 5. The sign and the digits are two tokens.
        if (at(i + 1, "-") && i + 2 < t_.size() && t_[i + 2].kind == SqlToken::Kind::Number) {
            replace_[i + 1] = "ALL";
            replace_[i + 2] = "";
        }
        // Stops where the enclosing parenthesis closes, so a comma after a limited subquery is not
        // mistaken for one of this LIMIT.
        for (std::size_t j = i + 1; j < t_.size() && depth_[j] >= depth_[i]; ++j)
            if (depth_[j] == depth_[i] && at(j, ","))
                throw std::invalid_argument("LIMIT a, b has no twin on the server: " + whole());
    }

    // Each term of an ORDER BY from `first` puts NULLs where SQLite does.
    void orderBy(std::size_t first) {
        const std::size_t depth = depth_[first - 1];
        std::size_t start = first;
        // Runs one place past the last token, so that the end of the statement closes the last
        // term too. Commas inside calls lie deeper and split nothing. The ORDER BY of a window
        // ends at its closing parenthesis, whose depth is smaller.
        for (std::size_t i = first; i <= t_.size(); ++i) {
            const bool end = i == t_.size() || depth_[i] < depth ||
                             (depth_[i] == depth && (at(i, ";") || among(t_[i], AfterOrderBy)));
            if (end || (depth_[i] == depth && at(i, ","))) {
                if (i > start)
                    nullsOfTerm(start, i - 1);
                start = i + 1;
            }
            if (end)
                return;
        }
    }

    void nullsOfTerm(std::size_t first, std::size_t last) {
        // A term that already places its NULLs is left as written.
        if (at(last, "FIRST") || at(last, "LAST"))
            return;
        // SQLite sorts NULL below every value, PostgreSQL above, so the default ends are opposite:
        // ORDER BY a, b DESC becomes ORDER BY a NULLS FIRST, b DESC NULLS LAST.
        const bool descending = at(last, "DESC");
        std::size_t end = descending || at(last, "ASC") ? last - 1 : last;
        if (end < first)
            return;
        // An identity key is never NULL: it keeps the server's order, which
        // its primary key's index serves.
        const SqlToken& name = t_[end];
        // The whole term must be the name: t.id qualifies, a + id does not. The table is not
        // looked at, so a name belongs in neverNull only if it holds no NULL wherever statements
        // sort by it.
        if ((name.kind == SqlToken::Kind::Word || name.kind == SqlToken::Kind::Quoted) &&
            operandStart(end) == first &&
            keys_.neverNull.contains(name.kind == SqlToken::Kind::Quoted ? toLowerAscii(unquotedName(name))
                                                                         : toLowerAscii(name.text)))
            return;
        after_[last] += descending ? " NULLS LAST" : " NULLS FIRST";
    }

    void functionCall(std::size_t i) {
        const std::string name = toLowerAscii(t_[i].text);
        const std::size_t open = i + 1, close = match_[open];
        if (close == npos)
            return;
        if (name == "date" || name == "datetime" || name == "time") {
            replace_[i] = "tavik_" + name;
            return;
        }
        const auto commas = commasWithin(open);
        if (name == "round" && commas.empty() && close > open + 1) {
            // round(x) becomes round(x, 0); a call that gives its digits is left alone. Later
            // visits to this parenthesis may add an alias after it but do not replace this text.
            replace_[close] = ", 0)";
            return;
        }
        const bool sum = name == "exact_sum" || name == "unrounded_sum", lines = name == "unread_lines";
        // Windowed, filtered and DISTINCT or ALL forms keep their names untranslated, since the
        // text written below has no place for those parts.
        if (!(sum || lines) || close == open + 1 || commas.size() > 1 || at(open + 1, "DISTINCT") ||
            at(open + 1, "ALL") || at(close + 1, "OVER") || at(close + 1, "FILTER"))
            return;
        // The file's aggregates are plain sums and counts of the amounts
        // read by the rule: on the server, PostgreSQL's own.
        if (sum) {
            // exact_sum(a, b) becomes tavik_fen(sum(coalesce(tavik_amount(a) - tavik_amount(b),
            // 0))). A NULL on either side makes the difference NULL, so the row adds 0 as a whole.
            // The sum is then NULL only for a group of no rows. The source's own opening
            // parenthesis follows the first tavik_amount.
            replace_[i] = std::string(name == "exact_sum" ? "tavik_fen" : "tavik_digits") +
                          "(sum(coalesce(tavik_amount";
            if (!commas.empty())
                argumentAfter(commas[0], ") - tavik_amount(");
            replace_[close] = "), 0)))";
        } else {
            // unread_lines(a, b) becomes count(*) FILTER (WHERE tavik_amount(a) IS NULL OR
            // tavik_amount(b) IS NULL): a row counts once even when both are unreadable.
            replace_[i] = "count(*) FILTER (WHERE tavik_amount";
            if (!commas.empty())
                argumentAfter(commas[0], ") IS NULL OR tavik_amount(");
            replace_[close] = ") IS NULL)";
        }
    }

    // The comma before a call's next argument written as `text`, the
    // argument right after it.
    void argumentAfter(std::size_t comma, std::string text) {
        replace_[comma] = std::move(text);
        if (comma + 1 < t_.size())
            spaced_[comma + 1] = false;
    }

    // Must stay declared before the vectors below: members are built in this order, and the
    // constructor takes their sizes from it.
    std::vector<SqlToken> t_;
    std::vector<bool> spaced_;
    const KeyColumns& keys_;
    // No value means the token's own text is written; an empty string means the token is dropped.
    std::vector<std::optional<std::string>> replace_;
    std::vector<std::string> before_, after_;
    std::vector<std::size_t> depth_, match_;
    std::string tail_;
    unsigned largestMarker_ = 0;
};

} // namespace

bool reservedOnServer(std::string_view folded) {
    // `folded` must be in lower case. The blanks around it keep a word from matching inside
    // another, as or would in for, and a name holding a blank is refused because "as asc" would
    // match across two entries.
    return !folded.empty() && folded.find(' ') == std::string_view::npos &&
           ReservedWords.find(" " + std::string(folded) + " ") != std::string_view::npos;
}

std::string serverStatement(std::string_view sqliteText, const KeyColumns& keys) {
    std::string out;
    out.reserve(sqliteText.size() + 32);
    std::vector<SqlToken> tokens;
    std::vector<bool> spaced;
    bool space = false;
    int depth = 0;
    const auto flush = [&] {
        // The vectors are moved into the Statement, then cleared so that they can be filled again.
        // An empty statement adds nothing, so ;; stays ;;.
        if (!tokens.empty())
            out += Statement(std::move(tokens), std::move(spaced), keys).translated();
        tokens.clear();
        spaced.clear();
    };
    for (const SqlToken& token : sqlTokens(sqliteText)) {
        if (!token.significant()) {
            space = true;
            continue;
        }
        if (token.is("("))
            ++depth;
        else if (token.is(")"))
            --depth;
        // A surplus closing parenthesis takes the depth below 0, which still lets the semicolon
        // split; the count starts afresh for the next statement.
        if (token.is(";") && depth <= 0) {
            flush();
            out += ';';
            // Puts a blank before the next statement, if one comes: BEGIN IMMEDIATE;SELECT ?
            // becomes BEGIN; SELECT $1.
            space = true;
            depth = 0;
            continue;
        }
        if (tokens.empty() && space && !out.empty())
            out += ' ';
        tokens.push_back(token);
        spaced.push_back(space);
        space = false;
    }
    flush();
    return out;
}

std::string columnsSpelledOut(std::string_view serverText,
                              const std::function<std::vector<std::string>(const std::string&)>& columnsOf) {
    const auto tokens = sqlTokens(serverText);
    std::vector<std::size_t> at; // the significant tokens' places
    // Five significant tokens settle it: SELECT, *, FROM, the table, and what follows the table.
    for (std::size_t i = 0; i < tokens.size() && at.size() < 5; ++i)
        if (tokens[i].significant())
            at.push_back(i);
    const auto word = [&](std::size_t n, std::string_view spelling) {
        return n < at.size() && tokens[at[n]].is(spelling);
    };
    if (at.size() < 4 || !word(0, "SELECT") || !word(1, "*") || !word(2, "FROM"))
        return std::string(serverText);
    const SqlToken& table = tokens[at[3]];
    if (table.kind != SqlToken::Kind::Word && table.kind != SqlToken::Kind::Quoted)
        return std::string(serverText);
    // The table alone: no alias, join, list or schema after it.
    if (at.size() > 4 &&
        !(word(4, "WHERE") || word(4, "ORDER") || word(4, "GROUP") || word(4, "LIMIT") || word(4, ";")))
        return std::string(serverText);
    // The name is passed as PostgreSQL reads it: exactly as written inside quotes, otherwise in
    // lower case. An empty answer leaves the statement unchanged.
    const auto columns =
        columnsOf(table.kind == SqlToken::Kind::Quoted ? unquotedName(table) : toLowerAscii(table.text));
    if (columns.empty())
        return std::string(serverText);
    std::string list;
    for (const auto& column : columns) {
        // Each column is quoted, reserved or not, with inner quotes doubled: id and a"b give "id",
        // "a""b".
        std::string quoted = "\"";
        for (const char c : column)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        list += (list.empty() ? "" : ", ") + quoted + '"';
    }
    std::string out;
    // Only the star is exchanged; all other tokens, blanks and comments included, are copied as
    // they were.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        out += i == at[1] ? std::string_view(list) : tokens[i].text;
    return out;
}

} // namespace tavik::db::server
