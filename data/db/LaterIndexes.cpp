#include "db/LaterIndexes.h"

#include "db/ShippedSchema.h"

#include <string_view>

namespace tavik::db {

namespace {

// The indexes added after the first files were made, by name.
constexpr std::string_view LaterIndexNames[] = {"ys_open"};

// The schema's statement creating that index, as CREATE INDEX IF NOT EXISTS.
std::string createStatement(std::string_view schema, std::string_view name) {
    const std::string head = "CREATE INDEX " + std::string(name) + " ";
    const auto start = schema.find(head);
    const auto end = schema.find(';', start);
    if (start == std::string_view::npos || end == std::string_view::npos)
        return {};
    return "CREATE INDEX IF NOT EXISTS " + std::string(schema.substr(start + 13, end + 1 - start - 13));
}

} // namespace

const std::vector<std::string>& laterIndexes() {
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> found;
        for (const auto name : LaterIndexNames)
            if (auto sql = createStatement(shippedSchemaSql(), name); !sql.empty())
                found.push_back(std::move(sql));
        return found;
    }();
    return statements;
}

void addLaterIndexes(Connection& connection, std::chrono::milliseconds wait) noexcept {
    for (const auto& sql : laterIndexes())
        connection.runWithin(sql, wait);
}

} // namespace tavik::db
