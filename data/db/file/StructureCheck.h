#pragma once

#include "db/file/FileConnection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavik::db {

// What a check of every page of a file found against its structure.
struct StructureFindings {
    // Pages that do not fit together, in the operator's language; nothing
    // when they do.
    std::optional<std::string> fault;
    // Tables holding an ID above the highest their file says it handed out
    // (sqlite_sequence), with that ID: SQLite takes such a file (a new row
    // gets an ID above both), but a row removed from its end would have its
    // ID handed out again, so the mark is raised (LastingIds.h:
    // raiseLowIdMarks) before the content is served.
    std::vector<std::pair<std::string, std::int64_t>> lowIdMarks;
};

// Checks every page of the file `connection` has open, in one read
// transaction (its own, unless one is open): SQLite's quick check (every
// tree's pages and cells, the free list, each page used once; it stops at
// its first finding) and, on a second connection beside it reading the same
// moment, each table's rows counted against each of its indexes' entries
// (but a partial one's), which the quick check does not compare, and its
// highest ID against the highest handed out. A copy paused halfway holds
// pages of two versions of the file, whose trees, free list and tables
// against their indexes no longer fit together where they changed between
// the two. Reads the whole file: only for content in doubt. Throws DbError
// for a lock held past the busy timeout.
StructureFindings checkStructure(const FileConnection& connection);

} // namespace tavik::db
