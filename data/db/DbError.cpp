#include "db/DbError.h"

namespace tavik::db {

DbError::DbError(std::string operation, int number, std::string description)
    : std::runtime_error(operation + ": " + description), operation_(std::move(operation)), number_(number),
      description_(std::move(description)) {}

} // namespace tavik::db
