#pragma once

#include "db/CallerQuery.h"

namespace tavik::db {

// The file's hold on a caller's statement: SQLite's authorizer refuses what
// the rules refuse and reads a secret column as NULL when it prepares the
// statement, its progress handler stops it past its time, and its length
// limit stops any value past CallerQuery::ValueLength -- each set for the
// CallerQuery's life only.
class FileCallerRules final : public CallerRules {
public:
    FileCallerRules(const Connection& connection, std::vector<std::string> tables, std::string operation,
                    std::chrono::milliseconds time);
    ~FileCallerRules() override;

    std::string text(std::string_view sql) override { return std::string(sql); }
    std::string refusal(const Command*) override { return refusal_; }
    bool timedOut(const DbError&) const override { return timedOut_; }

private:
    static int authorize(void* self, int action, const char* a, const char* b, const char* database,
                         const char* trigger);
    static int progress(void* self);
    int refuse(std::string reason);

    const Connection& connection_;
    std::vector<std::string> tables_;
    std::vector<std::string> databaseTables_;
    std::string refusal_;
    std::chrono::milliseconds time_;
    std::chrono::steady_clock::time_point started_;
    bool timedOut_ = false;
    int lengthBefore_ = 0;
};

} // namespace tavik::db
