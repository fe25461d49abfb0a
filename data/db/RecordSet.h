#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::db {

class Command;
class Statement;

// Forward-only rows of a running statement. The command must outlive it.
//   for (auto rs = cmd.open(); !rs.eof(); rs.moveNext()) ...
class RecordSet {
public:
    explicit RecordSet(Command& command);

    bool eof() const { return eof_; }
    void moveNext();
    // The rows from the current one to the end, where the engine knows them
    // before they are stepped.
    std::optional<std::size_t> rowsAhead() const;

    int columnCount() const;
    std::string_view columnName(int column) const;
    // The column of that name (ASCII case ignored), or -1.
    int columnIndex(std::string_view name) const;

    bool isNull(int column) const;
    // The value as the library shows it: text trimmed of blanks, numbers in
    // their plain form, the values of date columns in display form; empty
    // for NULL.
    std::string text(int column) const;
    // The same without copying where it can: a view of the row's own text, or
    // of `scratch` (its first bytes) when the value had to be converted.
    // Valid until the next call or move.
    std::string_view textView(int column, std::string& scratch) const;
    // The value exactly as stored (no trimming or date conversion).
    std::string rawText(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;

private:
    Command* command_;
    Statement* stmt_;
    bool eof_ = false;
    std::vector<char> dateColumns_; // declared a date: a table's DATETIME column, also through a sub-select
};

} // namespace tavik::db
