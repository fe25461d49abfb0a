#pragma once

// How many statements a piece of work sends, as SQLite's trace sees them on
// the file: for each kind (the start of a statement's text), how many began.
// On the server nothing is counted.

#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavik::test {

class StatementCount {
public:
    // Counts, while it lives or until stop(), the statements the thread's
    // connection to the file at `path` begins whose text starts with one of
    // `kinds`.
    StatementCount(const std::string& path, std::vector<std::string> kinds) : kinds_(std::move(kinds)) {
        if (onServer())
            return;
        connection_ = db::threadConnection(path);
        for (const std::string& kind : kinds_)
            counts_[kind] = 0;
        sqlite3_trace_v2(db::asFile(*connection_).handle(), SQLITE_TRACE_STMT, &StatementCount::traced, this);
    }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;
    ~StatementCount() { stop(); }

    void stop() {
        if (connection_)
            sqlite3_trace_v2(db::asFile(*connection_).handle(), 0, nullptr, nullptr);
    }
    // Whether statements are counted (on the file).
    bool counting() const { return connection_ != nullptr; }
    // Each kind's count, every kind present.
    const std::map<std::string, int>& counts() const { return counts_; }

private:
    static int traced(unsigned, void* self, void* statement, void*) {
        auto& count = *static_cast<StatementCount*>(self);
        const std::string text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        for (const std::string& kind : count.kinds_)
            if (text.starts_with(kind))
                ++count.counts_[kind];
        return 0;
    }

    std::vector<std::string> kinds_;
    std::map<std::string, int> counts_;
    db::ConnectionPtr connection_;
};

} // namespace tavik::test
