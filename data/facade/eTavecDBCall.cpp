/*
 * Runs the shared machinery under the facade's members: it takes and releases the connection,
 * executes fixed statements, and turns typed text into values a statement can bind. Writers go
 * through write or writeRows, readers through readStatement, either directly or by way of eachRow.
 * All of these answer 0 or false without touching the database when the constructor could not
 * connect. The value functions at the end throw DbError on input they refuse; a member that calls
 * them while building its parameter list therefore fails before its statement is prepared.
 */
#include "facade/eTavecDBCall.h"

#include "core/MessageHook.h"
#include "core/Money.h"
#include "core/Text.h"
#include "facade/FacadeFrame.h"

#include <cmath>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tavik {

// A std::exception raised while connecting is shown and not passed on, so the caller still gets an
// object and must ask isConnected(). connectOK_ stays false unless ErrConnect() reports no error.
eTavecDBCall::eTavecDBCall() {
    try {
        connectDB_.ConnectDB();
        if (!connectDB_.ErrConnect())
            connectOK_ = true;
        else if (connectDB_.FailureTold())
            showLibraryMessage("数据库连接不成功");
    } catch (const std::exception& error) {
        connectOK_ = false;
        showLibraryMessage(std::string("对象初始化出错，\r错误类型： ") + error.what());
    }
}

eTavecDBCall::~eTavecDBCall() {
    // The record set was opened on this connection, so it is closed before the connection is let
    // go.
    sqlResultRs_.close();
    connectDB_.DBConnClose();
}

void eTavecDBCall::ExecuteSql(const std::string& SqlStr, const db::Params& params) {
    // Closed ahead of the connection check, so that an unconnected or failed call can't leave the
    // previous query's rows looking like its answer.
    sqlResultRs_.close();
    if (!connectOK_)
        return;
    // A file found in doubt says so, as every member does; only the query's
    // own failures are swallowed.
    const db::ConnectionPtr connection = connectDB_.current();
    try {
        // Its callers edit operators; no other table is theirs to read.
        sqlResultRs_.open(connection, SqlStr, params, {"employee"});
    } catch (const std::exception&) {
        sqlResultRs_.close();
    }
}

namespace {
// The cached command of one writing statement with its text values trimmed
// and bound; a text holding more than one is refused.
db::Command writing(const db::Connection& connection, std::string_view sql, const db::Params& params,
                    std::string_view operation) {
    auto command = db::Command::cached(connection, sql, std::string(operation));
    if (!command.isSingleStatement())
        throw db::DbError(std::string(operation), db::LibraryError::BadQuery, "只能执行一条语句");
    command.bind(frame::trimmedText(params));
    return command;
}
} // namespace

Rows eTavecDBCall::write(std::string_view sql, const db::Params& params, std::string_view operation) {
    if (!connectOK_)
        return 0;
    return writing(connection(), sql, params, operation).execute();
}

Rows eTavecDBCall::writeRows(std::string_view sql, const db::Params& params, Rows rows,
                             std::string_view operation) {
    if (!connectOK_)
        return 0;
    // The database's count is not read here, so the number returned is the one the caller passed
    // in.
    writing(connection(), sql, params, operation).executeUnread();
    return rows;
}

bool eTavecDBCall::eachRow(std::string_view sql, const db::Params& params, const RowSink& row,
                           std::string_view operation) {
    return readStatement(sql, params, operation, [&](db::RecordSet& rs) {
        // Each column has its own scratch string for textView, so the texts of one row can't
        // overwrite each other. Both vectors are reused for the next row, which is why a sink must
        // copy whatever it keeps.
        const int columns = rs.columnCount();
        std::vector<std::string_view> texts(static_cast<std::size_t>(columns));
        std::vector<std::string> scratch(static_cast<std::size_t>(columns));
        for (; !rs.eof(); rs.moveNext()) {
            for (int c = 0; c < columns; ++c)
                texts[c] = rs.textView(c, scratch[c]);
            row(texts);
        }
    });
}

bool eTavecDBCall::readStatement(std::string_view sql, const db::Params& params, std::string_view operation,
                                 const std::function<void(db::RecordSet&)>& read) {
    if (!connectOK_)
        return false;
    auto command = db::Command::cached(connection(), sql, std::string(operation));
    command.bind(frame::trimmedText(params));
    auto rs = command.open();
    // Runs while the command and its record set are still alive; `read` must not keep a reference
    // to either. A result with no rows still returns true.
    read(rs);
    return true;
}

namespace frame {

void preferHugePages(const void* data, std::size_t bytes) noexcept {
#ifdef __linux__
    constexpr std::uintptr_t HugePage = std::uintptr_t{1} << 21;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start is rounded up and the end down, so only whole 2 MiB pages inside the block are
    // advised. With start 0x300000 and 0x500000 bytes, first is 0x400000 and last 0x800000. A
    // block holding no whole page gives last <= first and is skipped.
    const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(HugePage - 1);
    if (data && last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first,
                  MADV_HUGEPAGE); // a hint: a refusal changes nothing
#else
    (void)data;
    (void)bytes;
#endif
}

db::Params trimmedText(const db::Params& params) {
    db::Params trimmed = params;
    // Works on the copy, so the caller's values stay as they were. Only strings are looked at, and
    // one is rewritten only if trimming shortened it.
    for (auto& value : trimmed)
        if (auto* text = std::get_if<std::string>(&value))
            if (const auto t = trimBlanks(*text); t.size() != text->size())
                *text = std::string(t);
    return trimmed;
}

} // namespace frame

namespace {
// The value quoted as far as its head: a refusal of a value of megabytes is
// still a message of a line.
[[noreturn]] void badValue(int number, std::string_view what, std::string_view text) {
    throw db::DbError("检查输入", number, std::string(what) + "不正确: \"" + headOf(text) + "\"");
}
} // namespace

// Blank text means no date and binds NULL, for fields that may be left empty; anything else must
// parse.
db::Value dateValue(std::string_view text, std::string_view what) {
    if (trimBlanks(text).empty())
        return db::null();
    return requiredDate(text, what);
}

db::Value requiredDate(std::string_view text, std::string_view what) {
    auto date = parseDateTime(text);
    if (!date)
        badValue(db::LibraryError::BadDate, what, text);
    return date->stored();
}

db::Value numberValue(std::string_view text, std::string_view what) {
    if (trimBlanks(text).empty())
        return db::null();
    return requiredNumber(text, what);
}

db::Value requiredNumber(std::string_view text, std::string_view what) {
    auto number = parseNumber(text);
    if (!number)
        badValue(db::LibraryError::BadNumber, what, text);
    checkNumberRange(*number, what);
    return *number;
}

void checkNumberRange(double number, std::string_view what) {
    // The limit itself is refused, on both sides of zero: by the bound in the message, 9999999999
    // passes while 10000000000 and -10000000000 do not.
    if (!(std::fabs(number) < NumberLimit)) // also refuses NaN
        throw db::DbError("检查输入", db::LibraryError::BadNumber,
                          std::string(what) + "超出范围: \"" + headOf(formatNumber(number)) +
                              "\"（绝对值须小于 10000000000）");
}

std::int64_t requiredFen(std::string_view text, std::string_view what) {
    // Called for its refusals alone; the double it returns is dropped, and the fen are parsed from
    // the text itself.
    requiredNumber(text, what); // a number, within NumberLimit
    const auto amount = Money::parse(text);
    if (!amount)
        badValue(db::LibraryError::BadNumber, what, text);
    return amount->fen();
}

db::Value requiredAmount(std::string_view text, std::string_view what) {
    // Going through whole fen leaves no finer fraction in the stored figure: "12.5" becomes 1250
    // fen, then 12.5 yuan.
    return Money::fromFen(requiredFen(text, what)).yuan();
}

// Has no NULL case of its own: text that parseInteger does not accept is refused with BadArgument,
// not BadNumber.
db::Value integerValue(std::string_view text, std::string_view what) {
    auto number = parseInteger(text);
    if (!number)
        badValue(db::LibraryError::BadArgument, what, text);
    return static_cast<std::int64_t>(*number);
}

} // namespace tavik
