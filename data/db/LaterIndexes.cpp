#include "db/LaterIndexes.h"

#include "db/ShippedSchema.h"

#include <string_view>

namespace tavik::db {

namespace {

// The indexes added after the first files were made, by name: the keys
// that name one row (card numbers, login names, activity numbers), the
// open charge lines and the receipt numbers. A file whose rows already break
// a key keeps working without that index (the units of work still check the
// key); the index is tried again at the next opening.
constexpr std::string_view LaterIndexNames[] = {"cus_card_unique", "jf_card_unique", "employee_login_unique",
                                                "hyhd_number",     "ys_open",        "skjl_receipt"};
// The tables added later, made before the indexes: the failed logins of the
// login's throttle.
constexpr std::string_view LaterTableNames[] = {"login_failure"};

// The schema's statement creating that index, with IF NOT EXISTS.
std::string createStatement(std::string_view schema, std::string_view name) {
    for (const std::string_view kind : {std::string_view("CREATE TABLE "), std::string_view("CREATE INDEX "),
                                        std::string_view("CREATE UNIQUE INDEX ")}) {
        const auto start = schema.find(std::string(kind) + std::string(name) + " ");
        if (start == std::string_view::npos)
            continue;
        const auto end = schema.find(';', start);
        if (end == std::string_view::npos)
            return {};
        return std::string(kind) + "IF NOT EXISTS " +
               std::string(schema.substr(start + kind.size(), end + 1 - start - kind.size()));
    }
    return {};
}

} // namespace

const std::vector<std::string>& laterIndexes() {
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> found;
        for (const auto name : LaterTableNames)
            if (auto sql = createStatement(shippedSchemaSql(), name); !sql.empty())
                found.push_back(std::move(sql));
        for (const auto name : LaterIndexNames)
            if (auto sql = createStatement(shippedSchemaSql(), name); !sql.empty())
                found.push_back(std::move(sql));
        return found;
    }();
    return statements;
}

bool isLaterTable(std::string_view table) {
    for (const auto name : LaterTableNames)
        if (name == table)
            return true;
    return false;
}

void addLaterIndexes(Connection& connection, std::chrono::milliseconds wait) noexcept {
    for (const auto& sql : laterIndexes())
        connection.runWithin(sql, wait);
}

} // namespace tavik::db
