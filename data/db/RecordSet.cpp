/*
 * Steps through a command's statement row by row and converts its cells to the text the library
 * shows. The constructor takes the first step, so a new set already stands on its first row or is
 * at the end. Display conversion happens in textView(), and text() copies its result; rawText(),
 * integer() and real() go straight to the statement. They read the statement's current row, so a
 * view must be used or copied before moveNext().
 */
#include "db/RecordSet.h"

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/Text.h"
#include "db/Command.h"
#include "db/file/Step.h"

#include <sqlite3.h>

#include <charconv>
#include <span>

namespace tavik::db {

// The first row is asked for before the columns: a server's answer brings
// both.
RecordSet::RecordSet(Command& command) : command_(&command), stmt_(&command.statement()) {
    moveNext();
    const int n = stmt_->columnCount();
    dateColumns_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        dateColumns_[i] = stmt_->isDateColumn(i);
}

void RecordSet::moveNext() {
    if (eof_)
        return;
    const auto step = stmt_->step();
    if (step == Statement::Step::Row)
        return;
    // The end is recorded before the failure is raised, so the set never steps this statement
    // again. The reset comes as soon as the rows run out, without waiting for the command to go
    // away.
    eof_ = true;
    stmt_->reset();
    if (step == Statement::Step::Failed)
        command_->fail();
}

std::optional<std::size_t> RecordSet::rowsAhead() const {
    // After the end the statement has been reset, so it is not asked.
    if (eof_)
        return 0;
    return stmt_->rowsAhead();
}

int RecordSet::columnCount() const {
    return stmt_->columnCount();
}

std::string_view RecordSet::columnName(int column) const {
    return stmt_->columnName(column);
}

int RecordSet::columnIndex(std::string_view name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (equalsIgnoreCase(columnName(i), name))
            return i;
    return -1;
}

bool RecordSet::isNull(int column) const {
    return stmt_->cell(column).kind == Cell::Kind::Null;
}

std::string RecordSet::text(int column) const {
    std::string scratch;
    // The copy is needed because the view may point into the local scratch.
    return std::string(textView(column, scratch));
}

namespace {
// Room for an integer's digits (a sign and 19 digits) or a date's display form
// at the start of `scratch`: written there without resizing the text each time.
char* shortRoom(std::string& scratch) {
    constexpr std::size_t Room = 24;
    static_assert(Room >= StoredDateLength);
    // The text only grows, so its size says nothing about the value's length: callers must use the
    // returned view, not scratch itself.
    if (scratch.size() < Room)
        scratch.resize(Room);
    return scratch.data();
}
} // namespace

std::string_view RecordSet::textView(int column, std::string& scratch) const {
    const Cell value = stmt_->cell(column);
    switch (value.kind) {
    case Cell::Kind::Null:
        return {};
    case Cell::Kind::Integer: {
        if (!value.text.empty()) // the number's digits as the engine gave them
            return value.text;
        char* digits = shortRoom(scratch);
        // The bound repeats Room from shortRoom() and must not exceed it. The longest value,
        // -9223372036854775808, takes 20 characters.
        const auto end = std::to_chars(digits, digits + 24, value.integer).ptr;
        return {digits, static_cast<std::size_t>(end - digits)};
    }
    case Cell::Kind::Real:
        scratch = formatNumber(value.real);
        return scratch;
    default: {
        const std::string_view text = value.text;
        if (dateColumns_[static_cast<std::size_t>(column)]) {
            char* display = shortRoom(scratch);
            // A length of 0 means the text is not a stored date; it then falls through to plain
            // trimming.
            if (const std::size_t length =
                    displayStoredDate(text, std::span<char, StoredDateLength>(display, StoredDateLength)))
                return {display, length};
        }
        // Most texts have no blank at either end.
        if (text.empty() || (text.front() != ' ' && text.back() != ' '))
            return text;
        return trimBlanks(text);
    }
    }
}

// EditableRecordSet::open() keeps its rows in this form and converts them only when a field is
// read.
std::string RecordSet::rawText(int column) const {
    return stmt_->rawText(column);
}

std::int64_t RecordSet::integer(int column) const {
    return stmt_->integer(column);
}

double RecordSet::real(int column) const {
    return stmt_->real(column);
}

} // namespace tavik::db
