#pragma once

#include "db/Statement.h"
#include "db/file/FileConnection.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tavik::db {

// Rows read on one thread and stored into a file on another: the reading
// (a server's COPY, another file's SELECT) and SQLite's building of the
// rows and their indexes each take a core, instead of taking turns. The
// rows go over in blocks through a short queue, and into the table by one
// INSERT ... SELECT from a table function fed from that queue, so SQLite
// opens the table and its indexes once instead of once a row.

using RowSink = std::function<void(std::span<const Cell>)>;
// Reads rows, handing each to the sink (its values valid during the call).
using RowReader = std::function<void(const RowSink&)>;

// Lets `file` store fed rows while it lives (a table function of its own on
// the connection, which ends with it).
class RowFeeding {
public:
    explicit RowFeeding(FileConnection& file);
    ~RowFeeding();
    RowFeeding(const RowFeeding&) = delete;
    RowFeeding& operator=(const RowFeeding&) = delete;

    // Stores into `table` (`columns`, as the schema spells them) every row
    // `read` gives, `read` running on a thread of its own meanwhile; the
    // rows stored. A failure of the reading is thrown as it was thrown
    // (after the storing stopped); a failure of the storing stops the
    // reading (its sink throws) and is thrown as a DbError naming
    // `operation`. Either way the reading thread has ended by then.
    std::int64_t store(const std::string& table, const std::vector<std::string>& columns,
                       const RowReader& read, const std::string& operation);

    struct Shared;

private:
    FileConnection& file_;
    Shared* shared_;
};

} // namespace tavik::db
