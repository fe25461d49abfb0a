/*
 * Lends prepared statements by SQL text and takes them back for the next command, `lent` marking
 * the entries that must stay in place and `lastUse` ranking the others for eviction.
 */
#include "db/StatementCache.h"

namespace tavik::db {

StatementCache::Entry* StatementCache::lend(std::string_view sql) {
    auto found = entries_.find(sql);
    if (found == entries_.end()) {
        if (entries_.size() >= Capacity)
            evictOldest();
        found = entries_.emplace(std::string(sql), Entry{}).first;
    } else if (found->second.lent) {
        return nullptr;
    }
    Entry& entry = found->second;
    entry.lent = true;
    entry.lastUse = ++uses_;
    // The pointer outlives later inserts: an unordered_map does not move its elements on a rehash,
    // and eviction and clear() pass over lent entries.
    return &entry;
}

void StatementCache::giveBack(Entry* entry) {
    entry->lent = false;
    if (entry->statement) {
        entry->statement->clear();
        return;
    }
    for (auto i = entries_.begin(); i != entries_.end(); ++i)
        if (&i->second == entry) {
            entries_.erase(i);
            return;
        }
}

void StatementCache::clear() {
    for (auto i = entries_.begin(); i != entries_.end();) {
        if (i->second.lent) {
            ++i;
            continue;
        }
        i = entries_.erase(i);
    }
}

void StatementCache::evictOldest() {
    auto oldest = entries_.end();
    for (auto i = entries_.begin(); i != entries_.end(); ++i)
        if (!i->second.lent && (oldest == entries_.end() || i->second.lastUse < oldest->second.lastUse))
            oldest = i;
    // With every entry lent nothing is dropped, and lend() still inserts, so the map can grow past
    // Capacity.
    if (oldest == entries_.end())
        return;
    entries_.erase(oldest);
}

} // namespace tavik::db
