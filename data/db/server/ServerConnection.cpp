#include "db/server/ServerConnection.h"

#include "core/NumberText.h"
#include "core/Text.h"
#include "db/DbError.h"
#include "db/server/Dialect.h"
#include "db/server/KeptValues.h"
#include "db/server/ServerSchema.h"
#include "db/server/ServerSession.h"
#include "db/server/ServerShape.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace tavik::db {

namespace {

constexpr const char* OpenOperation = "打开数据库";
constexpr const char* ConnectFailed = ServerUnreachable;

// The types a result column may have that the library reads as numbers.
constexpr unsigned BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, Float4Oid = 700,
                   Float8Oid = 701, NumericOid = 1700;

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
Result own(PGresult* result) {
    return Result(result, &PQclear);
}

bool succeeded(const PGresult* result) {
    const auto status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// A statement's values as libpq takes them: NULL for none.
std::vector<const char*> valuePointers(const std::vector<std::optional<std::string>>& values) {
    std::vector<const char*> pointers(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        pointers[i] = values[i] ? values[i]->c_str() : nullptr;
    return pointers;
}

// The answers of a round trip cut down to the one that failed.
std::vector<ServerConnection::Answer> failureAlone(ServerConnection::Answer& failed) {
    std::vector<ServerConnection::Answer> failure;
    failure.push_back(std::move(failed));
    return failure;
}

// libpq's message without its trailing newline.
std::string messageOf(const char* text) {
    std::string message = text ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

// What a server error means, as the library's numbers for it: the file
// engine's result codes for the kinds both engines share (a key taken, a
// lock waited for too long, a value out of range), so that every caller and
// every message reads one failure one way.
int numberOf(std::string_view state) {
    if (state == "23505")
        return SQLITE_CONSTRAINT_UNIQUE;
    if (state == "23502")
        return SQLITE_CONSTRAINT_NOTNULL;
    if (state == "23514")
        return SQLITE_CONSTRAINT_CHECK;
    if (state == "23503")
        return SQLITE_CONSTRAINT_FOREIGNKEY;
    if (state == "55P03" || state == "40001" || state == "40P01" || state == "57014")
        return SQLITE_BUSY;
    if (state == "53100")
        return SQLITE_FULL;
    if (state == "22003")
        return SQLITE_RANGE;
    if (state == "22T02") // balance_moved: beyond the largest amount
        return SQLITE_RANGE;
    if (state == "22T01" || state == "22P02") // balance_moved: a balance that is no amount
        return SQLITE_MISMATCH;
    if (state == "23T01") // a trigger of the schema refused the change
        return SQLITE_CONSTRAINT_TRIGGER;
    if (state == "25006" || state == "42501")
        return SQLITE_READONLY;
    if (state == "54000")
        return SQLITE_TOOBIG;
    if (state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return LibraryError::ServerLost;
    return SQLITE_ERROR;
}

// The engine's text for a failed result, in the words the file engine uses
// where the library reads them (the key that was taken).
std::string engineTextOf(const PGresult* result) {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state && std::string_view(state) == "23505") {
        // A key over one column is named by its table and column, one over
        // an expression by its index, as the file's engine names them.
        const char* table = PQresultErrorField(result, PG_DIAG_TABLE_NAME);
        const char* constraint = PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME);
        const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
        const std::string_view key = detail ? std::string_view(detail) : std::string_view();
        if (table && key.starts_with("Key (")) {
            const auto end = key.find(")=");
            const std::string_view column = key.substr(5, end == std::string_view::npos ? 0 : end - 5);
            if (!column.empty() &&
                column.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos)
                return "UNIQUE constraint failed: " + std::string(table) + "." + std::string(column);
        }
        return "UNIQUE constraint failed: index '" + std::string(constraint ? constraint : "") + "'";
    }
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    return messageOf(primary ? primary : PQresultErrorMessage(result));
}

std::atomic<std::int64_t> abandonedUnitWaitMs{
    std::chrono::milliseconds(ServerConnection::AbandonedUnitWait).count()};
std::mutex commitHookMutex;
ServerConnection::CommitSentHook commitSentHook;

// A real as the file's engine writes one as text (15 significant digits,
// ".0" on a whole number), so that a stored figure reads alike on both.
std::string realAsStored(double value) {
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string out = text;
    const auto exponent = out.find('e');
    if (out.find('.') == std::string::npos)
        out.insert(exponent == std::string::npos ? out.size() : exponent, ".0");
    return out;
}

// The session's settings, each set by the session itself.
std::string sessionOptions() {
    const auto answer = std::to_string(std::chrono::milliseconds(ServerConnection::ServerAnswerWait).count());
    const auto abandoned = std::to_string(ServerConnection::abandonedUnitWait().count());
    // A statement waits for another desk's lock as long as on the file.
    const auto lockWait = std::to_string(Connection::busyTimeout().count());
    return "-c DateStyle=ISO,YMD -c IntervalStyle=iso_8601 -c TimeZone=UTC -c extra_float_digits=1"
           " -c lock_timeout=" +
           lockWait + " -c idle_in_transaction_session_timeout=" + abandoned +
           " -c tcp_keepalives_idle=5 -c tcp_keepalives_interval=2 -c tcp_keepalives_count=3" +
           " -c tcp_user_timeout=" + answer;
}

// A statement of the library as the server takes it.
struct ServerText {
    std::string text;
    int parameters = 0;         // the $n markers it holds
    bool readOnly = false;      // a query that changes nothing
    bool returnsNewKey = false; // an INSERT that returns the key of the row it adds
};

// The library's statement (the file's dialect) in the server's
// (server/Dialect.h), with what the session needs to know of it.
ServerText serverText(std::string_view sql, const std::string& operation) {
    ServerText out;
    try {
        out.text = server::serverStatement(sql, server::shippedKeyColumns());
    } catch (const std::exception& error) {
        throw DbError(operation, LibraryError::BadQuery, "语句在服务器上无法执行", error.what());
    }
    for (const auto& token : server::sqlTokens(out.text)) {
        if (token.kind == server::SqlToken::Kind::Marker && token.text.size() > 1 && token.text[0] == '$') {
            int number = 0;
            std::from_chars(token.text.data() + 1, token.text.data() + token.text.size(), number);
            out.parameters = std::max(out.parameters, number);
        } else if (token.kind == server::SqlToken::Kind::Word && token.is("RETURNING")) {
            out.returnsNewKey = true;
        }
    }
    for (const auto& token : server::sqlTokens(out.text))
        if (token.significant()) {
            out.readOnly = token.is("SELECT") || token.is("WITH") || token.is("VALUES");
            break;
        }
    return out;
}

// One prepared statement of the session: kept on the server under a name
// (a library statement used again and again), or sent with its values each
// time (a statement made up on the spot). Its rows come whole with the
// answer and are read from there.
class ServerStatement final : public Statement {
public:
    ServerStatement(const ServerConnection& connection, ServerText text, std::string name)
        : connection_(connection), text_(std::move(text)), name_(std::move(name)),
          values_(static_cast<std::size_t>(text_.parameters)) {}

    ~ServerStatement() override { connection_.letGo(name_); }

    // The result's columns, when the server gave them as it prepared.
    void describedAs(std::shared_ptr<PGresult> described) { described_ = std::move(described); }

    bool single() const override { return true; } // the server refuses more than one
    bool readOnly() const override { return text_.readOnly; }
    int parameterCount() const override { return text_.parameters; }

    bool bindNull(int index) override { return set(index, std::nullopt); }
    bool bindInteger(int index, std::int64_t value) override {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return set(index, std::string(digits, end));
    }
    bool bindReal(int index, double value) override { return set(index, formatNumber(value)); }
    bool bindText(int index, std::string_view text) override { return set(index, std::string(text)); }

    Step step() override {
        if (!result_) {
            if (!run())
                return Step::Failed;
            row_ = 0;
        } else {
            ++row_;
        }
        return row_ < PQntuples(result_.get()) ? Step::Row : Step::Done;
    }
    void reset() override {
        result_.reset();
        row_ = -1;
    }
    void clear() override {
        reset();
        for (auto& value : values_)
            value.reset();
    }
    std::int64_t changes() const override { return changes_; }
    bool sendWithNext() override {
        return !name_.empty() && connection_.holdWrite({name_, values_, text_.returnsNewKey});
    }
    std::optional<std::size_t> rowsAhead() const override {
        if (!result_ || row_ < 0)
            return std::nullopt;
        return static_cast<std::size_t>(std::max(PQntuples(result_.get()) - row_, 0));
    }

    int columnCount() const override {
        if (!described_)
            describe();
        return PQnfields(described_.get());
    }
    std::string_view columnName(int column) const override {
        if (!described_)
            describe();
        const char* name = PQfname(described_.get(), column);
        return name ? std::string_view(name) : std::string_view();
    }
    bool isDateColumn(int column) const override {
        const auto* origin = originOf(column);
        return origin && origin->date;
    }
    NumberColumn numberColumn(int column) const override {
        if (!originOf(column))
            return NumberColumn::No;
        switch (columnType(PQftype(described_.get(), column))) {
        case ColumnType::Whole:
            return NumberColumn::Whole;
        case ColumnType::Real:
        case ColumnType::Numeric:
            return NumberColumn::Decimal;
        default:
            return NumberColumn::No;
        }
    }
    std::string_view columnTable(int column) const override {
        const auto* origin = originOf(column);
        return origin ? std::string_view(origin->table) : std::string_view();
    }
    std::string_view columnOrigin(int column) const override {
        const auto* origin = originOf(column);
        return origin ? std::string_view(origin->column) : std::string_view();
    }

    Cell cell(int column) const override {
        if (!kept_.empty())
            if (const auto found = kept_.find({row_, column}); found != kept_.end())
                return {Cell::Kind::Text, 0, 0, found->second.bytes, found->second.blob};
        // A NULL has length 0: only an empty value is asked whether it is one.
        if (column < 0 || static_cast<std::size_t>(column) >= types_.size())
            return {};
        PGresult* result = result_.get();
        const int length = PQgetlength(result, row_, column);
        if (length == 0 && PQgetisnull(result, row_, column))
            return {};
        const std::string_view text(PQgetvalue(result, row_, column), static_cast<std::size_t>(length));
        // A whole number keeps the server's digits, which read as the
        // number's own text (RecordSet::textView).
        switch (types_[static_cast<std::size_t>(column)]) {
        case ColumnType::Whole: {
            std::int64_t number = 0;
            std::from_chars(text.data(), text.data() + text.size(), number);
            return {Cell::Kind::Integer, number, 0, text};
        }
        case ColumnType::Truth:
            return {Cell::Kind::Integer, text == "t" ? 1 : 0, 0, {}};
        case ColumnType::Real:
            return {Cell::Kind::Real, 0, realOf(text), {}};
        case ColumnType::Numeric: {
            // A whole numeric reads as an integer, as the file's sum of
            // integers does; any other as a real.
            std::int64_t number = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error == std::errc() && end == text.data() + text.size())
                return {Cell::Kind::Integer, number, 0, text};
            return {Cell::Kind::Real, 0, realOf(text), {}};
        }
        case ColumnType::Text:
            break;
        }
        return {Cell::Kind::Text, 0, 0, text};
    }
    std::string rawText(int column) const override {
        const Cell value = cell(column);
        switch (value.kind) {
        case Cell::Kind::Null:
            return {};
        case Cell::Kind::Real:
            return realAsStored(value.real);
        case Cell::Kind::Text:
            return std::string(value.text);
        default:
            return std::string(PQgetvalue(result_.get(), row_, column),
                               static_cast<std::size_t>(PQgetlength(result_.get(), row_, column)));
        }
    }
    std::int64_t integer(int column) const override {
        const Cell value = cell(column);
        switch (value.kind) {
        case Cell::Kind::Integer:
            return value.integer;
        case Cell::Kind::Real:
            return static_cast<std::int64_t>(value.real);
        case Cell::Kind::Text:
            return static_cast<std::int64_t>(realOf(trimBlanks(value.text)));
        default:
            return 0;
        }
    }
    double real(int column) const override {
        const Cell value = cell(column);
        switch (value.kind) {
        case Cell::Kind::Integer:
            return static_cast<double>(value.integer);
        case Cell::Kind::Real:
            return value.real;
        case Cell::Kind::Text:
            return realOf(trimBlanks(value.text));
        default:
            return 0;
        }
    }

private:
    // How a result column's text reads, by the type the server gave it.
    enum class ColumnType : unsigned char { Whole, Truth, Real, Numeric, Text };
    static ColumnType columnType(Oid type) {
        switch (type) {
        case Int2Oid:
        case Int4Oid:
        case Int8Oid:
        case OidOid:
            return ColumnType::Whole;
        case BoolOid:
            return ColumnType::Truth;
        case Float4Oid:
        case Float8Oid:
            return ColumnType::Real;
        case NumericOid:
            return ColumnType::Numeric;
        default:
            return ColumnType::Text;
        }
    }

    static double realOf(std::string_view text) {
        double number = 0;
        std::from_chars(text.data(), text.data() + text.size(), number);
        return number;
    }

    // Every value goes as text, read by the type the server gave its
    // marker when the statement was prepared.
    bool set(int index, std::optional<std::string> value) {
        if (index < 1 || index > static_cast<int>(values_.size())) {
            connection_.noteMarkerOutOfRange();
            return false;
        }
        values_[static_cast<std::size_t>(index - 1)] = std::move(value);
        return true;
    }

    bool run() {
        const std::vector<const char*> values = valuePointers(values_);
        const auto send = [&] {
            return PQsendQueryPrepared(connection_.handle(), name_.c_str(), static_cast<int>(values.size()),
                                       values.data(), nullptr, nullptr, 0) == 1;
        };
        PGresult* answer = nullptr;
        auto* round = connection_.callerRound();
        if (round && round->opened && !round->closed && round->statement == name_) {
            // A caller's query: its transaction ends in the round trip
            // that brings its rows.
            auto answers = connection_.inOneRoundTrip(1 + round->closing.size(), [&] {
                return send() && std::ranges::all_of(round->closing, [this](const std::string& sql) {
                           return PQsendQueryParams(connection_.handle(), sql.c_str(), 0, nullptr, nullptr,
                                                    nullptr, nullptr, 0) == 1;
                       });
            });
            round->closed = answers.size() == 1 + round->closing.size() &&
                            std::all_of(answers.begin() + 1, answers.end(),
                                        [](const auto& closed) { return succeeded(closed.get()); });
            answer = answers.empty() ? nullptr : answers.front().release();
        } else if (connection_.beginPending()) {
            answer = connection_.answerAfterBegin(send);
        } else if (connection_.holdsWrites()) {
            answer = connection_.answerAfterHeld(send);
        } else {
            answer = connection_.answerOf(send());
        }
        if (!answer || !succeeded(answer)) {
            connection_.noteFailure(answer);
            return false;
        }
        result_.reset(answer, &PQclear);
        described_ = result_;
        kept_.clear();
        if (connection_.keepsValues() && !readKept())
            return false;
        const char* changed = PQcmdTuples(answer);
        changes_ = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
        if (text_.returnsNewKey && PQntuples(answer) > 0) {
            connection_.noteInsertedId(
                std::strtoll(PQgetvalue(answer, PQntuples(answer) - 1, 0), nullptr, 10));
            result_.reset(PQmakeEmptyPGresult(nullptr, PGRES_COMMAND_OK), &PQclear); // no rows for the caller
        }
        types_.resize(static_cast<std::size_t>(PQnfields(result_.get())));
        for (std::size_t c = 0; c < types_.size(); ++c)
            types_[c] = columnType(PQftype(result_.get(), static_cast<int>(c)));
        return true;
    }

    // A value kept as an older file held it reads as the file reads it
    // where the result carries its row's key: the kept values of the rows
    // read, asked for in one statement.
    bool readKept() {
        const int columns = PQnfields(result_.get()), rows = PQntuples(result_.get());
        std::vector<std::pair<int, int>> pairs; // a kept column, and its table's key
        std::vector<std::string> tables;
        for (int i = 0; i < columns && rows > 0; ++i) {
            const auto* origin = originOf(i);
            if (!origin || !origin->kept)
                continue;
            for (int j = 0; j < columns; ++j)
                if (const auto* key = originOf(j); key && key->rowKey && key->table == origin->table) {
                    pairs.emplace_back(i, j);
                    if (std::ranges::find(tables, origin->table) == tables.end())
                        tables.push_back(origin->table);
                    break;
                }
        }
        if (pairs.empty())
            return true;
        std::vector<std::int64_t> ids;
        for (const auto& [value, key] : pairs)
            for (int row = 0; row < rows; ++row)
                if (!PQgetisnull(result_.get(), row, key))
                    ids.push_back(std::strtoll(PQgetvalue(result_.get(), row, key), nullptr, 10));
        std::ranges::sort(ids);
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        if (ids.empty())
            return true;
        server::KeptValues found;
        try {
            found = server::keptValues(connection_, tables, ids, "读取数据");
        } catch (const DbError&) {
            return false; // the session keeps the failure for the caller to name
        }
        if (found.empty())
            return true;
        for (const auto& [value, key] : pairs) {
            const auto* origin = originOf(value);
            for (int row = 0; row < rows; ++row) {
                if (PQgetisnull(result_.get(), row, key))
                    continue;
                const auto kept =
                    found.find({origin->table, origin->column,
                                std::strtoll(PQgetvalue(result_.get(), row, key), nullptr, 10)});
                if (kept != found.end())
                    kept_[{row, value}] = kept->second;
            }
        }
        return true;
    }

    // The result's columns before a run (an editable list's): asked of the
    // server once.
    void describe() const {
        described_.reset(
            connection_.answerOf(PQsendDescribePrepared(connection_.handle(), name_.c_str()) == 1), &PQclear);
    }

    const ServerConnection::ColumnOrigin* originOf(int column) const {
        if (!described_)
            describe();
        const Oid table = PQftable(described_.get(), column);
        return table == InvalidOid ? nullptr
                                   : connection_.originOf(table, PQftablecol(described_.get(), column));
    }

    const ServerConnection& connection_;
    ServerText text_;
    std::string name_; // empty: not kept on the server
    std::vector<std::optional<std::string>> values_;
    std::shared_ptr<PGresult> result_;
    mutable std::shared_ptr<PGresult> described_;
    int row_ = -1;
    std::int64_t changes_ = 0;
    std::map<std::pair<int, int>, server::KeptValue> kept_; // by row and column
    std::vector<ColumnType> types_;                         // of result_'s columns
};

// The caller's transaction opened, its statement prepared and described,
// and the plan of it the rules read (ServerCallerRules), in one round trip.
std::unique_ptr<Statement> prepareCallersStatement(const ServerConnection& connection, ServerText text,
                                                   std::string name, const std::string& operation) {
    using Answer = ServerConnection::Answer;
    ServerConnection::CallerRound& round = *connection.callerRound();
    PGconn* conn = connection.handle();
    std::string explain = "EXPLAIN (VERBOSE, FORMAT JSON) EXECUTE " + name;
    for (int i = 0; i < text.parameters; ++i)
        explain += i == 0 ? "(NULL" : ", NULL";
    if (text.parameters > 0)
        explain += ")";
    const auto sendPlain = [conn](const std::string& sql) {
        return PQsendQueryParams(conn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    };
    auto answers = connection.inOneRoundTrip(round.opening.size() + 3, [&] {
        return std::ranges::all_of(round.opening, sendPlain) &&
               PQsendPrepare(conn, name.c_str(), text.text.c_str(), 0, nullptr) == 1 &&
               PQsendDescribePrepared(conn, name.c_str()) == 1 && sendPlain(explain);
    });
    // The transaction is the caller's to end once its first statement ran.
    round.opened = !answers.empty() && succeeded(answers.front().get());
    const auto failed =
        std::ranges::find_if(answers, [](const Answer& answer) { return !succeeded(answer.get()); });
    if (answers.size() < round.opening.size() + 3 || failed != answers.end()) {
        connection.noteFailure(failed != answers.end() ? failed->release() : nullptr);
        connection.failStatement(operation);
    }
    round.statement = name;
    round.plan.reset(answers.back().release(), &PQclear);
    auto statement = std::make_unique<ServerStatement>(connection, std::move(text), std::move(name));
    statement->describedAs(std::shared_ptr<PGresult>(answers[round.opening.size() + 1].release(), &PQclear));
    return statement;
}

} // namespace

std::string shownLocation(const std::string& location) {
    PQconninfoOption* options = PQconninfoParse(location.c_str(), nullptr);
    if (!options)
        return "（无法读取的连接）";
    std::string shown;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (!option->val || !*option->val || std::string_view(option->keyword) == "password")
            continue;
        shown += (shown.empty() ? "" : " ") + std::string(option->keyword) + "=" + option->val;
    }
    PQconninfoFree(options);
    return shown;
}

std::string databaseNameOf(const std::string& location) {
    std::string dbname, user;
    if (PQconninfoOption* options = PQconninfoParse(location.c_str(), nullptr)) {
        for (PQconninfoOption* option = options; option->keyword; ++option) {
            if (!option->val || !*option->val)
                continue;
            if (std::string_view(option->keyword) == "dbname")
                dbname = option->val;
            else if (std::string_view(option->keyword) == "user")
                user = option->val;
        }
        PQconninfoFree(options);
    }
    return !dbname.empty() ? dbname : !user.empty() ? user : "tavik";
}

ServerConnection::ServerConnection(const std::string& location, Mode mode)
    : Connection(shownLocation(location)), location_(location) {
    const std::string options = sessionOptions();
    const std::string timeout = std::to_string(ServerAnswerWait.count());
    const char* keywords[] = {
        "dbname",          "connect_timeout",     "client_encoding",  "application_name", "keepalives",
        "keepalives_idle", "keepalives_interval", "keepalives_count", "options",          nullptr};
    const char* values[] = {location.c_str(), timeout.c_str(), "UTF8", "Tavik", "1", "5", "2", "3",
                            options.c_str(),  nullptr};
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const std::string why = conn_ ? messageOf(PQerrorMessage(conn_)) : "内存不足";
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError(OpenOperation, LibraryError::ServerLost, ConnectFailed, why);
    }
    try {
        const char* hot = PQparameterStatus(conn_, "in_hot_standby");
        const char* readOnlyDefault = PQparameterStatus(conn_, "default_transaction_read_only");
        if ((hot && std::string_view(hot) == "on") ||
            (mode == Mode::ReadWrite && readOnlyDefault && std::string_view(readOnlyDefault) == "on"))
            throw DbError(OpenOperation, SQLITE_READONLY,
                          "远程数据库服务器只能读不能写（备用服务器），不能在此登录", path());
        readOnly_ = mode == Mode::ReadOnly;
        if (readOnly_)
            exec("SET default_transaction_read_only = on");
        readCatalogue();
        // A club made by an earlier program is brought forward before this
        // desk serves it; one made by a later program is served as it is.
        if (!readOnly_ && server::isOlderClub(*this)) {
            server::bringClubForward(*this);
            readCatalogue();
        }
    } catch (...) {
        PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

ServerConnection::~ServerConnection() {
    dropStatements();
    PQfinish(conn_);
}

const ServerConnection& asServer(const Connection& connection) {
    return static_cast<const ServerConnection&>(connection);
}

// The club's tables and columns: where a result column comes from, which
// are dates and which are keys, read once as the session opens.
void ServerConnection::readCatalogue() const {
    auto answer =
        own(execAnswered("SELECT c.oid, a.attnum, c.relname, a.attname, t.typname = 'datetime', "
                         "a.attidentity <> '', EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgrelid = c.oid "
                         "AND g.tgname = 'tavik_kept_' || a.attname) FROM pg_class c "
                         "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                         "JOIN pg_type t ON t.oid = a.atttypid "
                         "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r'"));
    if (!succeeded(answer.get())) {
        noteFailure(answer.release());
        failStatement(OpenOperation);
    }
    columns_.clear();
    rowKeys_.clear();
    schemas_.clear();
    keepsValues_ = false;
    for (int row = 0; row < PQntuples(answer.get()); ++row) {
        ColumnOrigin origin{PQgetvalue(answer.get(), row, 2), PQgetvalue(answer.get(), row, 3),
                            *PQgetvalue(answer.get(), row, 4) == 't',
                            *PQgetvalue(answer.get(), row, 5) == 't',
                            *PQgetvalue(answer.get(), row, 6) == 't'};
        keepsValues_ = keepsValues_ || origin.kept;
        const auto table = static_cast<unsigned>(std::strtoul(PQgetvalue(answer.get(), row, 0), nullptr, 10));
        const int number = std::atoi(PQgetvalue(answer.get(), row, 1));
        if (origin.rowKey)
            rowKeys_[origin.table] = origin.column;
        columns_.emplace(std::make_pair(table, number), std::move(origin));
    }
    const bool shapeRecorded = !columnsOf(std::string(server::ShapeTable)).empty();
    auto citext =
        own(execAnswered("SELECT coalesce(to_regtype('citext')::oid, 0), current_schema(), "
                         "(SELECT string_agg(nspname, ' ') FROM pg_namespace), " +
                         (shapeRecorded ? "(SELECT max(shape) FROM " + std::string(server::ShapeTable) + ")"
                                        : std::string("NULL"))));
    clubShape_.reset();
    if (succeeded(citext.get()) && PQntuples(citext.get()) == 1) {
        if (shapeRecorded)
            clubShape_ = PQgetisnull(citext.get(), 0, 3)
                             ? 0
                             : std::strtoll(PQgetvalue(citext.get(), 0, 3), nullptr, 10);
        citextOid_ = static_cast<unsigned>(std::strtoul(PQgetvalue(citext.get(), 0, 0), nullptr, 10));
        clubSchema_ = PQgetvalue(citext.get(), 0, 1);
        const std::string names = PQgetvalue(citext.get(), 0, 2);
        for (std::size_t at = 0; at < names.size();) {
            const auto end = std::min(names.find(' ', at), names.size());
            schemas_.push_back(names.substr(at, end - at));
            at = end + 1;
        }
    }
}

bool ServerConnection::isSchema(const std::string& name) const {
    return std::find(schemas_.begin(), schemas_.end(), name) != schemas_.end();
}

std::vector<std::string> ServerConnection::columnsOf(const std::string& table) const {
    std::vector<std::string> columns; // the map holds them in each table's order
    for (const auto& [key, origin] : columns_)
        if (origin.table == table)
            columns.push_back(origin.column);
    return columns;
}

const ServerConnection::ColumnOrigin* ServerConnection::originOf(unsigned tableOid, int columnNumber) const {
    auto found = columns_.find({tableOid, columnNumber});
    if (found == columns_.end() && !otherTables_.contains(tableOid)) {
        // The club's tables put in place anew, or a table not the club's
        // (the server's own): read once to tell.
        readCatalogue();
        found = columns_.find({tableOid, columnNumber});
        if (found == columns_.end())
            otherTables_.insert(tableOid);
    }
    return found == columns_.end() ? nullptr : &found->second;
}

bool ServerConnection::isRowKey(const std::string& table, const std::string& column) const {
    const auto found = rowKeys_.find(toLowerAscii(table));
    return found != rowKeys_.end() && found->second == toLowerAscii(column);
}

bool ServerConnection::lost() const {
    return !conn_ || PQstatus(conn_) != CONNECTION_OK;
}

void ServerConnection::noteFailure(pg_result* failed) const {
    markerOutOfRange_ = false;
    failure_.reset(failed, [](pg_result* result) { PQclear(result); });
}

// Every statement is prepared on the server as it is made, so that one the
// server cannot take fails there, as on the file; a statement not kept is
// let go of with others later (letGo), in one round trip.
void ServerConnection::noteMarkerOutOfRange() const {
    failure_.reset();
    markerOutOfRange_ = true;
}

std::unique_ptr<Statement> ServerConnection::prepare(std::string_view sql, bool,
                                                     const std::string& operation) const {
    ServerText text = serverText(sql, operation);
    text.text =
        server::columnsSpelledOut(text.text, [this](const std::string& table) { return columnsOf(table); });
    std::string name = nextStatementName();
    if (callerRound_ && !callerRound_->opened) {
        beginNowIfPending();
        sendHeldNow(operation);
        return prepareCallersStatement(*this, std::move(text), std::move(name), operation);
    }
    auto prepared = own(answerOf(PQsendPrepare(conn_, name.c_str(), text.text.c_str(), 0, nullptr) == 1));
    if (!prepared || !succeeded(prepared.get())) {
        noteFailure(prepared.release());
        failStatement(operation);
    }
    return std::make_unique<ServerStatement>(*this, std::move(text), std::move(name));
}

std::vector<ServerConnection::Answer>
ServerConnection::inOneRoundTrip(std::size_t queries, const std::function<bool()>& send) const {
    std::vector<Answer> answers;
    if (PQenterPipelineMode(conn_) != 1)
        return answers;
    const bool sent = send() && PQpipelineSync(conn_) == 1;
    while (sent && answers.size() < queries && !lost()) {
        PGresult* answer = answerOf(true);
        if (!answer)
            break;
        answers.emplace_back(answer, &PQclear);
    }
    if (sent && !lost())
        PQclear(answerOf(true)); // the sync point
    PQexitPipelineMode(conn_);
    return answers;
}

void ServerConnection::letGo(const std::string& name) const {
    constexpr std::size_t Together = 32;
    if (lost())
        return;
    unused_ += "DEALLOCATE " + name + ";";
    if (++unusedCount_ < Together || beginPending_ || !held_.empty() ||
        PQtransactionStatus(conn_) == PQTRANS_INERROR)
        return;
    PQclear(execAnswered(unused_));
    unused_.clear();
    unusedCount_ = 0;
}

DbError ServerConnection::statementError(const std::string& operation) const {
    if (markerOutOfRange_) // as the file's engine says it
        return engineError(operation, SQLITE_RANGE, "column index out of range");
    const PGresult* failed = failure_.get();
    const char* state = failed ? PQresultErrorField(failed, PG_DIAG_SQLSTATE) : nullptr;
    if (!state || lost()) {
        const std::string why = messageOf(PQerrorMessage(conn_));
        return toldOncePerOutage(DbError(operation, LibraryError::ServerLost, ConnectFailed, why));
    }
    const std::string engineText = engineTextOf(failed);
    const int number = numberOf(state);
    // The description is the file's for the kinds both share; but the
    // file's words for a write refused name its folder, and the server's
    // what decides there: the server, or the role the desks log in as.
    const std::string description = number == SQLITE_READONLY
                                        ? "远程数据库不允许写入，请联系管理员检查数据库服务器及登录角色的权限"
                                        : describeServerError(number, engineText);
    return DbError(operation, number, description, serverMessage(engineText, state));
}

void ServerConnection::exec(const std::string& sql) {
    beginNowIfPending();
    sendHeldNow("执行语句");
    auto answer = own(execAnswered(sql));
    if (!answer || !succeeded(answer.get())) {
        noteFailure(answer.release());
        failStatement("执行语句");
    }
}

bool ServerConnection::inTransaction() const {
    return beginPending_ || (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE &&
                             PQtransactionStatus(conn_) != PQTRANS_UNKNOWN);
}

namespace {
// A unit's beginning after its BEGIN, kept on the server as the session's
// first unit sends it: how long the unit waits for the club's lock (set
// first: the subquery's row comes before the lock is asked), the lock, and
// the transaction's number (asked after a commit whose answer was lost).
// One statement planned once, not a SET and a query parsed every unit.
constexpr const char* BeginningName = "tavik_unit_beginning";
const std::string& beginningSql() {
    static const std::string sql = "SELECT pg_advisory_xact_lock(" +
                                   std::to_string(ServerConnection::ClubLock) +
                                   "), pg_current_xact_id()::text"
                                   " FROM (SELECT set_config('lock_timeout', $1, true)) AS waiting";
    return sql;
}
} // namespace

std::vector<ServerConnection::Answer> ServerConnection::beginWith(std::size_t queries,
                                                                  const std::function<bool()>& send) const {
    beginPending_ = false;
    unitNumber_.clear();
    const bool preparing = !beginningKept_;
    const std::size_t parts = preparing ? 3 : 2;
    const std::string wait = std::to_string(Connection::busyTimeout().count());
    const char* values[] = {wait.c_str()};
    auto answers = inOneRoundTrip(parts + queries, [&] {
        return PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
               (!preparing || PQsendPrepare(conn_, BeginningName, beginningSql().c_str(), 1, nullptr) == 1) &&
               PQsendQueryPrepared(conn_, BeginningName, 1, values, nullptr, nullptr, 0) == 1 && send();
    });
    if (preparing && answers.size() > 1 && succeeded(answers[1].get()))
        beginningKept_ = true;
    for (std::size_t i = 0; i < parts; ++i) {
        if (i >= answers.size())
            return {};
        if (!succeeded(answers[i].get()))
            return failureAlone(answers[i]);
    }
    unitNumber_ = PQgetvalue(answers[parts - 1].get(), 0, 1);
    answers.erase(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(parts));
    return answers;
}

void ServerConnection::beginAtOnce() const {
    auto answers = beginWith(0, [] { return true; });
    if (!unitNumber_.empty())
        return;
    noteFailure(answers.empty() ? nullptr : answers.front().release());
    failStatement("执行语句");
}

void ServerConnection::beginUnitInTurn() {
    beginAtOnce();
}

void ServerConnection::beginUnitWithFirstStatement() {
    // A session idle since its last answer has nothing to read unless the
    // server said something unasked, which ending the session is; that
    // session is tried by a beginning of its own, which tells it lost.
    pollfd ready{PQsocket(conn_), POLLIN, 0};
    if (lost() || ::poll(&ready, 1, 0) != 0) {
        if (!lost())
            PQconsumeInput(conn_);
        beginUnitInTurn();
        return;
    }
    unitNumber_.clear();
    beginPending_ = true;
}

void ServerConnection::beginNowIfPending() const {
    if (beginPending_)
        beginAtOnce();
}

pg_result* ServerConnection::answerAfterBegin(const std::function<bool()>& send) const {
    auto answers = beginWith(1, send);
    return answers.empty() ? nullptr : answers.front().release();
}

bool ServerConnection::holdWrite(HeldWrite write) const {
    if (beginPending_ || unitNumber_.empty() || callerRound_ || lost())
        return false;
    held_.push_back(std::move(write));
    return true;
}

std::vector<ServerConnection::Answer> ServerConnection::afterHeld(std::size_t queries,
                                                                  const std::function<bool()>& send) const {
    const std::vector<HeldWrite> writes = std::exchange(held_, {});
    auto answers = inOneRoundTrip(writes.size() + queries, [&] {
        for (const auto& write : writes) {
            const std::vector<const char*> values = valuePointers(write.values);
            if (PQsendQueryPrepared(conn_, write.statement.c_str(), static_cast<int>(values.size()),
                                    values.data(), nullptr, nullptr, 0) != 1)
                return false;
        }
        return send();
    });
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (i >= answers.size())
            return {};
        PGresult* answer = answers[i].get();
        if (!succeeded(answer))
            return failureAlone(answers[i]);
        if (writes[i].returnsNewKey && PQntuples(answer) > 0)
            noteInsertedId(std::strtoll(PQgetvalue(answer, PQntuples(answer) - 1, 0), nullptr, 10));
    }
    answers.erase(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(writes.size()));
    return answers;
}

pg_result* ServerConnection::answerAfterHeld(const std::function<bool()>& send) const {
    auto answers = afterHeld(1, send);
    return answers.empty() ? nullptr : answers.front().release();
}

void ServerConnection::sendHeldNow(const std::string& operation) const {
    if (held_.empty())
        return;
    auto answers = afterHeld(0, [] { return true; });
    if (!answers.empty() || lost()) {
        noteFailure(answers.empty() ? nullptr : answers.front().release());
        failStatement(operation);
    }
}

void ServerConnection::rollbackUnit() {
    held_.clear();       // never sent
    if (beginPending_) { // nothing of the unit reached the server
        beginPending_ = false;
        return;
    }
    unitNumber_.clear();
    Connection::rollbackUnit();
}

std::chrono::milliseconds ServerConnection::abandonedUnitWait() {
    return std::chrono::milliseconds(abandonedUnitWaitMs.load());
}

void ServerConnection::setAbandonedUnitWait(std::chrono::milliseconds wait) {
    abandonedUnitWaitMs.store(wait.count());
}

void ServerConnection::setCommitSentHook(CommitSentHook hook) {
    std::lock_guard lock(commitHookMutex);
    commitSentHook = std::move(hook);
}

namespace {
// How long a new call to a silent server is given to be answered: libpq's
// least connect_timeout.
constexpr std::chrono::seconds ProbeWait{2};

// A session of its own to `location`, given up at `deadline`; none when
// the server cannot be reached by then.
std::unique_ptr<PGconn, decltype(&PQfinish)> reachBy(const std::string& location,
                                                     std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
    const std::string timeout = std::to_string(std::max<std::int64_t>(left.count(), ProbeWait.count()));
    const char* keywords[] = {"dbname", "connect_timeout", "application_name", nullptr};
    const char* values[] = {location.c_str(), timeout.c_str(), "Tavik", nullptr};
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdbParams(keywords, values, 1), &PQfinish);
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
        conn.reset();
    return conn;
}
} // namespace

bool ServerConnection::serverAnswers() const {
    const std::string timeout = std::to_string(ProbeWait.count());
    const char* keywords[] = {"dbname", "connect_timeout", nullptr};
    const char* values[] = {location_.c_str(), timeout.c_str(), nullptr};
    const PGPing ping = PQpingParams(keywords, values, 1);
    return ping == PQPING_OK || ping == PQPING_REJECT;
}

pg_result* ServerConnection::answerOf(bool sent) const {
    if (!sent)
        return nullptr;
    // Silent for this long, the server is called anew: the call's own wait
    // still ends within ServerAnswerWait.
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(ServerAnswerWait - ProbeWait) -
                       std::chrono::milliseconds(500);
    auto heardAt = std::chrono::steady_clock::now();
    while (PQisBusy(conn_)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            heardAt + quiet - std::chrono::steady_clock::now());
        pollfd ready{PQsocket(conn_), POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (polled > 0) {
            if (!PQconsumeInput(conn_))
                break;
            continue;
        }
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0 && serverAnswers()) { // busy at a long statement or waiting for a lock
            heardAt = std::chrono::steady_clock::now();
            continue;
        }
        // Stopped, frozen or out of reach: the session is given up, as
        // libpq gives up one whose server closed it.
        wentSilent_ = true;
        ::shutdown(PQsocket(conn_), SHUT_RDWR);
        PQconsumeInput(conn_);
        break;
    }
    PGresult* last = nullptr;
    while (PGresult* next = PQgetResult(conn_)) {
        if (last)
            PQclear(last);
        last = next;
        if (lost())
            break;
    }
    return last;
}

pg_result* ServerConnection::execAnswered(const std::string& sql) const {
    return answerOf(PQsendQuery(conn_, sql.c_str()) == 1);
}

namespace {
constexpr const char* CommitOperation = "保存";

// What the server says of a transaction, asked in a session of its own,
// until `deadline`; none when it cannot be asked by then.
std::optional<std::string> askedStatus(const std::string& location, const std::string& number,
                                       std::chrono::steady_clock::time_point deadline) {
    do {
        if (const auto asking = reachBy(location, deadline)) {
            const std::string sql = "SELECT coalesce(pg_xact_status('" + number + "'::xid8), 'unknown')";
            auto answer = own(PQexec(asking.get(), sql.c_str()));
            if (answer && PQresultStatus(answer.get()) == PGRES_TUPLES_OK) {
                const std::string status = PQgetvalue(answer.get(), 0, 0);
                if (status != "in progress") // the lost session's commit is not over yet
                    return status;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}
} // namespace

void ServerConnection::commitUnit() {
    if (beginPending_) { // a unit that sent nothing has nothing to save
        beginPending_ = false;
        return;
    }
    sendHeldNow(CommitOperation);
    // The commit and the asking after it together wait on a lost server at
    // most ServerAnswerWait and the least time a call to it takes.
    const auto deadline = std::chrono::steady_clock::now() + ServerAnswerWait;
    const bool sent = PQsendQuery(conn_, "COMMIT") == 1;
    if (sent) {
        CommitSentHook hook;
        {
            std::lock_guard lock(commitHookMutex);
            hook = commitSentHook;
        }
        if (hook)
            hook(*this);
    }
    auto answer = own(answerOf(sent));
    if (answer && PQresultStatus(answer.get()) == PGRES_COMMAND_OK && !lost()) {
        unitNumber_.clear();
        return;
    }
    if (!lost() || unitNumber_.empty()) {
        noteFailure(answer.release());
        failStatement(CommitOperation);
    }
    const std::string why = messageOf(PQerrorMessage(conn_));
    const auto status = askedStatus(location_, unitNumber_, deadline);
    unitNumber_.clear();
    if (status == "committed")
        return; // saved: the answer alone was lost
    if (status == "aborted")
        throw DbError(CommitOperation, LibraryError::ServerLost,
                      "与远程数据库的连接中断，本次操作没有保存，请重新操作", why);
    throw DbError(
        CommitOperation, LibraryError::ServerLost,
        "与远程数据库的连接中断，无法确认本次操作是否已保存，请在服务器恢复后查看后再决定是否重新操作", why);
}

bool ServerConnection::runWithin(const std::string& sql, std::chrono::milliseconds wait) noexcept {
    if (inTransaction())
        return false;
    const std::string limited = "SET lock_timeout = " + std::to_string(wait.count()) + "; " + sql +
                                "; SET lock_timeout = " + std::to_string(busyTimeout().count());
    auto answer = own(execAnswered(limited));
    return answer && succeeded(answer.get());
}

} // namespace tavik::db
