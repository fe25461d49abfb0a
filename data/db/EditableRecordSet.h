#pragma once

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::db {

// The rows of one single-table SELECT, held in memory and editable in place:
// AddNew / field assignments / Update insert or change a row, Delete removes
// the current one, each written to the table at once. Rows are addressed by
// the table's integer key, which the SELECT must return for edits to work.
//
// The SELECT is a caller's: it runs under the rules of CallerQuery, reading
// only `tables`. Secret columns (operator passwords, card passwords) never
// leave the library: they read as NULL (the empty text), and assigning one
// stores a salted hash of the value. Text assigned to any other column is
// stored without leading and trailing blanks, as it is read; a date column
// takes a date and a number column a number (BadDate, BadNumber otherwise),
// and either takes empty text as NULL. A write is
// refused (DatabaseInDoubt) when the file the rows were read from was
// replaced since (copied over or renamed over): they may be of its content.
class EditableRecordSet {
public:
    EditableRecordSet() = default;

    // Throws DbError when the text is not one read-only SELECT over `tables`,
    // or fails.
    void open(ConnectionPtr connection, const std::string& sql, const Params& params,
              std::vector<std::string> tables);
    void close();
    bool isOpen() const { return open_; }

    // Each of these throws DbError when the record set is not open, as a
    // closed record set does for its caller.
    std::int64_t recordCount() const;
    bool eof() const;
    void moveFirst();
    void moveNext();

    // The current row's value of a column, in display form (trimmed, numbers
    // plain, the values of date columns "yyyy-M-d"); empty when NULL. Throws for an unknown column
    // or when there is no current row.
    std::string field(std::string_view column) const;
    bool isNull(std::string_view column) const;
    void setField(std::string_view column, const std::string& value);
    void setFieldNull(std::string_view column);

    void addNew();
    void update();
    void deleteCurrent();

    bool isUpdatable() const { return keyColumn_ >= 0; }
    const std::string& table() const { return table_; }

private:
    struct Cell {
        std::optional<std::string> value; // raw stored text; none for NULL
    };
    using Row = std::vector<Cell>;

    void requireOpen() const;
    void requireRow() const;
    int column(std::string_view name) const;
    void requireUpdatable() const;
    void requireFileAsRead() const;
    void beginChange();

    ConnectionPtr connection_;
    bool open_ = false;
    std::string table_;
    std::vector<std::string> columns_;
    std::vector<bool> dates_;
    std::vector<Statement::NumberColumn> numbers_;
    std::vector<bool> secret_;
    std::vector<Row> rows_;
    int keyColumn_ = -1;
    std::int64_t position_ = 0; // 0..rows_.size(); == size means EOF

    enum class Edit { None, Change, Add };
    Edit edit_ = Edit::None;
    Row buffer_;
    std::vector<bool> dirty_;
};

} // namespace tavik::db
