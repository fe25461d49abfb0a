/*
 * Prepares, binds and runs one SQL statement on a connection. A command either owns its statement
 * in own_ or borrows a cache entry in kept_; stmt_ points at whichever applies, and the other
 * methods work through it. Values are bound first, then execute(), executeUnread() or open() runs
 * the statement. The destructor returns a borrowed entry to the connection's cache, so the
 * connection must outlive the command.
 */
#include "db/Command.h"

#include "core/DateText.h"
#include "core/Text.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include <stdexcept>

namespace tavik::db {

Command::Command(Unprepared, const Connection& connection, std::string operation) noexcept
    : connection_(&connection), operation_(std::move(operation)) {}

Command::Command(const Connection& connection, std::string_view sql, std::string operation)
    : Command(Unprepared{}, connection, std::move(operation)) {
    prepare(sql, false);
}

Command Command::cached(const Connection& connection, std::string_view sql, std::string operation) {
    // Tested before anything is borrowed, so a refusal leaves the cache untouched.
    if (connection.openCallerQueries() > 0)
        throw std::logic_error("a library statement may not run while a caller's statement is open");
    Command command(Unprepared{}, connection, std::move(operation));
    command.kept_ = connection.statements().lend(sql);
    if (!command.kept_) { // that text is running already (a reader inside a reader)
        command.prepare(sql, false);
        return command;
    }
    if (!command.kept_->statement) {
        command.prepare(sql, true); // on failure the destructor drops the entry
        // Ownership passes to the entry, so the statement outlives this command and the next
        // cached() call with the same text can skip preparing.
        command.kept_->statement = std::move(command.own_);
    }
    // Needed for a reused entry, which never went through prepare(): without this stmt_ would stay
    // null.
    command.stmt_ = command.kept_->statement.get();
    command.single_ = command.stmt_->single();
    return command;
}

void Command::prepare(std::string_view sql, bool kept) {
    own_ = connection_->prepare(sql, kept, operation_);
    stmt_ = own_.get();
    single_ = stmt_->single();
}

Command::~Command() {
    if (kept_)
        connection_->statements().giveBack(kept_);
}

Command::Command(Command&& other) noexcept
    : connection_(other.connection_), stmt_(other.stmt_), own_(std::move(other.own_)), kept_(other.kept_),
      operation_(std::move(other.operation_)), single_(other.single_) {
    other.stmt_ = nullptr;
    // Without this both destructors would give the same entry back.
    other.kept_ = nullptr;
}

void Command::fail() const {
    connection_->failStatement(operation_);
}

Command& Command::bind(const Params& params) {
    const int markers = stmt_->parameterCount();
    // Counts are compared before any value is bound: two markers with three values throw with
    // nothing changed.
    if (markers != static_cast<int>(params.size()))
        throw DbError(operation_, LibraryError::BadArgument,
                      "参数个数不符: 语句需要 " + std::to_string(markers) + " 个, 给了 " +
                          std::to_string(params.size()) + " 个");
    for (std::size_t i = 0; i < params.size(); ++i)
        bind(static_cast<int>(i) + 1, params[i]);
    return *this;
}

Command& Command::bind(int index, const Value& value) {
    bool bound = true;
    if (const auto* i = std::get_if<std::int64_t>(&value))
        bound = stmt_->bindInteger(index, *i);
    else if (const auto* d = std::get_if<double>(&value))
        bound = stmt_->bindReal(index, *d);
    else if (const auto* s = std::get_if<std::string>(&value))
        bound = stmt_->bindText(index, *s);
    else if (const auto* marked = std::get_if<MarkedDate>(&value)) {
        const auto date = parseDateTime(marked->text);
        if (!date)
            throw DbError(operation_, LibraryError::BadDate,
                          "日期格式错误: \"" + headOf(marked->text) + "\"");
        // The text bound is the parsed date's stored() form, not the caller's spelling.
        bound = stmt_->bindText(index, date->stored());
    } else
        bound = stmt_->bindNull(index);
    if (!bound)
        fail();
    return *this;
}

std::int64_t Command::execute() {
    Statement::Step step;
    while ((step = stmt_->step()) == Statement::Step::Row) {
    }
    // Reset precedes the failure test, so a statement that failed is reset too before fail()
    // throws.
    stmt_->reset();
    if (step == Statement::Step::Failed)
        fail();
    return stmt_->changes();
}

void Command::executeUnread() {
    // False means the statement was not put off, so it runs here and its failure is thrown at
    // once.
    if (!stmt_->sendWithNext())
        execute();
}

RecordSet Command::open() {
    return RecordSet(*this);
}

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // The extra quote goes in ahead of the original: a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

bool Command::isReadOnly() const {
    return stmt_->readOnly();
}

} // namespace tavik::db
