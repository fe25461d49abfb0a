#pragma once

#include "db/Statement.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tavik::db {

// The library's own statements of one connection, kept prepared by their SQL
// text so that an everyday action does not parse its statement again. Only
// fixed library statements belong here, never a caller's text: the rules of
// CallerQuery apply when the engine prepares a statement, so a caller's
// statement must be prepared under them each time.
//
// A statement is lent to one command at a time; a second command wanting the
// same text while the first runs (a reader inside a reader) gets one of its
// own, which is not kept. When more than `Capacity` statements are kept, the
// one unused longest is dropped.
class StatementCache {
public:
    static constexpr std::size_t Capacity = 300;

    struct Entry {
        std::unique_ptr<Statement> statement;
        bool lent = false;
        std::uint64_t lastUse = 0;
    };

    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The kept entry for `sql`, lent to the caller, or null when that text is
    // lent already. A new entry has no statement yet: the caller prepares it
    // (Connection::prepare, kept) and fills it in.
    Entry* lend(std::string_view sql);
    // Takes a lent statement back, reset and with its values cleared; an
    // entry left without a statement (its preparing failed) is dropped.
    void giveBack(Entry* entry);
    // Drops every statement not lent.
    void clear();

    std::size_t size() const { return entries_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    void evictOldest();

    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    std::uint64_t uses_ = 0;
};

} // namespace tavik::db
