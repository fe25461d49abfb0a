#pragma once

#include "db/Statement.h"

#include <string>
#include <vector>

struct sqlite3_stmt;

namespace tavik::db {

class FileConnection;

// A statement of a SQLite file, as the file's connection prepared it.
class FileStatement final : public Statement {
public:
    // Takes the prepared statement over; `single` when the text held no more.
    FileStatement(sqlite3_stmt* statement, bool single);
    ~FileStatement() override;
    FileStatement(const FileStatement&) = delete;
    FileStatement& operator=(const FileStatement&) = delete;

    sqlite3_stmt* handle() const { return stmt_; }

    bool single() const override { return single_; }
    bool readOnly() const override;
    int parameterCount() const override;
    bool bindNull(int index) override;
    bool bindInteger(int index, std::int64_t value) override;
    bool bindReal(int index, double value) override;
    bool bindText(int index, std::string_view text) override;
    // The bytes as a blob (a copy of a club puts back what an older file held).
    bool bindBlob(int index, std::string_view bytes);
    Step step() override;
    void reset() override;
    void clear() override;
    std::int64_t changes() const override;
    int columnCount() const override;
    std::string_view columnName(int column) const override;
    bool isDateColumn(int column) const override;
    NumberColumn numberColumn(int column) const override;
    std::string_view columnTable(int column) const override;
    std::string_view columnOrigin(int column) const override;
    Cell cell(int column) const override;
    std::string rawText(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;

private:
    sqlite3_stmt* stmt_;
    bool single_;
};

// Whether a column's declared type (NULL for an expression) is a date type.
bool isDateType(const char* declaredType);

} // namespace tavik::db
