#include "db/DatabaseLocation.h"

#include <cstdlib>

namespace tavik::db {

std::string databasePath() {
    const char* fromEnvironment = std::getenv("TAVIK_DB");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : DefaultDatabasePath;
}

} // namespace tavik::db
