#include "db/Command.h"

#include "core/DateText.h"
#include "core/Text.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/Step.h"

#include <sqlite3.h>

#include <cctype>
#include <stdexcept>

namespace tavik::db {

Command::Command(Unprepared, const Connection& connection, std::string operation) noexcept
    : connection_(&connection), operation_(std::move(operation)) {}

Command::Command(const Connection& connection, std::string_view sql, std::string operation)
    : Command(Unprepared{}, connection, std::move(operation)) {
    prepare(sql, 0);
}

Command Command::cached(const Connection& connection, std::string_view sql, std::string operation) {
    if (connection.openCallerQueries() > 0)
        throw std::logic_error("a library statement may not run while a caller's statement is open");
    Command command(Unprepared{}, connection, std::move(operation));
    command.kept_ = connection.statements().lend(sql);
    if (!command.kept_) { // that text is running already (a reader inside a reader)
        command.prepare(sql, 0);
        return command;
    }
    if (command.kept_->statement) {
        command.stmt_ = command.kept_->statement;
        command.single_ = command.kept_->single;
        return command;
    }
    command.prepare(sql, SQLITE_PREPARE_PERSISTENT); // on failure the destructor drops the entry
    command.kept_->statement = command.stmt_;
    command.kept_->single = command.single_;
    return command;
}

void Command::prepare(std::string_view sql, unsigned flags) {
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(connection_->handle(), sql.data(), static_cast<int>(sql.size()), flags, &stmt_,
                           &tail) != SQLITE_OK)
        fail();
    if (!stmt_)
        throw DbError(operation_, LibraryError::BadQuery, "语句为空");
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p) {
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') {
            single_ = false;
            break;
        }
    }
}

Command::~Command() {
    if (kept_)
        connection_->statements().giveBack(kept_);
    else
        sqlite3_finalize(stmt_);
}

Command::Command(Command&& other) noexcept
    : connection_(other.connection_), stmt_(other.stmt_), kept_(other.kept_),
      operation_(std::move(other.operation_)), single_(other.single_) {
    other.stmt_ = nullptr;
    other.kept_ = nullptr;
}

namespace {
// Whether the engine's text says a table or column of the schema is missing
// ("no such table: main.czjl"), not one of the engine's own ("sqlite_stat1").
bool namesMissingSchemaPart(std::string_view engineText) {
    for (const std::string_view missing : {"no such table: ", "no such column: "}) {
        if (!engineText.starts_with(missing))
            continue;
        std::string_view name = engineText.substr(missing.size());
        if (name.starts_with("main."))
            name.remove_prefix(5);
        return !name.starts_with("sqlite_");
    }
    return false;
}
} // namespace

void Command::fail() const {
    sqlite3* db = connection_->handle();
    const int code = sqlite3_extended_errcode(db);
    const std::string engineText = sqlite3_errmsg(db);
    // The library's statements name the schema's tables and columns, which
    // every file a desk serves holds (requireClubTables): one missing is the
    // file changed under the connection (a copy caught half done), said in
    // the words a fresh opening would use. A caller's statement may misname
    // one, and the engine's own tables (statistics, high-water marks) come
    // with their first use: the library asks for them knowing that.
    if (code == SQLITE_ERROR && connection_->openCallerQueries() == 0 && namesMissingSchemaPart(engineText)) {
        connection_->doubtSchema();
        throw DbError(operation_, LibraryError::NotClubDatabase,
                      describeFileFault(FileFault::NotClubDatabase, connection_->path()),
                      engineMessage(code, engineText));
    }
    // A page that reads as damaged, or a read cut short, from a file that
    // changed since the connection last looked at it: the file is being
    // copied over under the statement, not damaged. The next action opens
    // it afresh as content no commit put there.
    const int primary = code & 0xFF;
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code == SQLITE_IOERR_SHORT_READ) &&
        connection_->threadKept() && connection_->known().stamp &&
        connection_->fileStamp() != connection_->known().stamp) {
        connection_->doubtFile();
        throw DbError(operation_, LibraryError::DatabaseInDoubt,
                      describeFileFault(FileFault::InDoubt, connection_->path()),
                      copyNotWhole("数据库文件在本次操作进行中被改写"));
    }
    throw engineError(operation_, code, engineText);
}

Command& Command::bind(const Params& params) {
    const int markers = sqlite3_bind_parameter_count(stmt_);
    if (markers != static_cast<int>(params.size()))
        throw DbError(operation_, LibraryError::BadArgument,
                      "参数个数不符: 语句需要 " + std::to_string(markers) + " 个, 给了 " +
                          std::to_string(params.size()) + " 个");
    for (std::size_t i = 0; i < params.size(); ++i)
        bind(static_cast<int>(i) + 1, params[i]);
    return *this;
}

Command& Command::bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    if (const auto* i = std::get_if<std::int64_t>(&value))
        rc = sqlite3_bind_int64(stmt_, index, *i);
    else if (const auto* d = std::get_if<double>(&value))
        rc = sqlite3_bind_double(stmt_, index, *d);
    else if (const auto* s = std::get_if<std::string>(&value))
        rc = sqlite3_bind_text(stmt_, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else if (const auto* marked = std::get_if<MarkedDate>(&value)) {
        const auto date = parseDateTime(marked->text);
        if (!date)
            throw DbError(operation_, LibraryError::BadDate,
                          "日期格式错误: \"" + headOf(marked->text) + "\"");
        const std::string stored = date->stored();
        rc =
            sqlite3_bind_text(stmt_, index, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
    } else
        rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK)
        fail();
    return *this;
}

std::int64_t Command::execute() {
    int rc;
    while ((rc = step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt_);
        fail();
    }
    sqlite3_reset(stmt_);
    return sqlite3_changes64(connection_->handle());
}

RecordSet Command::open() {
    return RecordSet(*this);
}

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

bool Command::isReadOnly() const {
    return sqlite3_stmt_readonly(stmt_) != 0;
}

} // namespace tavik::db
