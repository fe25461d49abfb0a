/*
 * Holds one process-wide location, unguarded by a lock, and weighs it against the environment
 * afresh at each call.
 */
#include "db/DatabaseLocation.h"

#include <cstdlib>

namespace tavik::db {

namespace {
std::string configured;
} // namespace

void setConfiguredLocation(std::string location) {
    configured = std::move(location);
}

std::string databasePath() {
    const char* fromEnvironment = std::getenv("TAVIK_DB");
    // A variable set to "" counts as unset.
    if (fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return configured.empty() ? DefaultDatabasePath : configured;
}

} // namespace tavik::db
