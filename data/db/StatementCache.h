#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tavik::db {

// The library's own statements of one connection, kept prepared by their SQL
// text so that an everyday action does not parse its statement again. Only
// fixed library statements belong here, never a caller's text: the rules of
// CallerQuery apply when SQLite prepares a statement, so a caller's statement
// must be prepared under them each time.
//
// A statement is lent to one command at a time; a second command wanting the
// same text while the first runs (a reader inside a reader) gets one of its
// own, which is not kept. When more than `Capacity` statements are kept, the
// one unused longest is finalized.
class StatementCache {
public:
    static constexpr std::size_t Capacity = 300;

    struct Entry {
        sqlite3_stmt* statement = nullptr;
        bool single = true; // the text held one statement only
        bool lent = false;
        std::uint64_t lastUse = 0;
    };

    explicit StatementCache(sqlite3* db) : db_(db) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The kept entry for `sql`, lent to the caller, or null when that text is
    // lent already. A new entry has no statement yet: the caller prepares it
    // (sqlite3_prepare_v3 with SQLITE_PREPARE_PERSISTENT) and fills it in.
    Entry* lend(std::string_view sql);
    // Takes a lent statement back, reset and with its values cleared; an
    // entry left without a statement (its preparing failed) is dropped.
    void giveBack(Entry* entry);
    // Finalizes every statement not lent.
    void clear();

    std::size_t size() const { return entries_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    void evictOldest();

    sqlite3* db_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    std::uint64_t uses_ = 0;
};

} // namespace tavik::db
