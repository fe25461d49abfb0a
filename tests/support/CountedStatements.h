#pragma once

// How many statements a piece of work sends: on the file, SQLite's trace
// counts the statements this thread's connection runs whose text starts
// with one of the given kinds. On the server nothing is counted.

#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace tavik::test {

class CountedStatements {
public:
    CountedStatements(const std::string& path, std::vector<std::string> kinds)
        : kinds_(std::move(kinds)), connection_(onServer() ? nullptr : db::threadConnection(path)) {
        if (connection_)
            sqlite3_trace_v2(handle(), SQLITE_TRACE_STMT, &CountedStatements::traced, this);
    }
    ~CountedStatements() { stop(); }
    CountedStatements(const CountedStatements&) = delete;
    CountedStatements& operator=(const CountedStatements&) = delete;

    // Whether statements are counted (on the file).
    bool counting() const { return connection_ != nullptr; }
    // Stops counting: the statements of each kind run so far.
    const std::map<std::string, int>& stop() {
        if (connection_ && tracing_) {
            sqlite3_trace_v2(handle(), 0, nullptr, nullptr);
            tracing_ = false;
        }
        return counts_;
    }

private:
    sqlite3* handle() const { return db::asFile(*connection_).handle(); }
    static int traced(unsigned, void* context, void* statement, void*) {
        auto* self = static_cast<CountedStatements*>(context);
        const std::string text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        for (const auto& kind : self->kinds_)
            if (text.starts_with(kind))
                ++self->counts_[kind];
        return 0;
    }

    std::vector<std::string> kinds_;
    db::ConnectionPtr connection_;
    bool tracing_ = true;
    std::map<std::string, int> counts_;
};

} // namespace tavik::test
