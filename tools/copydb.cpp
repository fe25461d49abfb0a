// Copies a whole club into an empty database, of either engine.
//
//   tavik-copydb SOURCE TARGET   each a file or a PostgreSQL connection (a
//                                postgresql:// URI or key=value words); the
//                                target a file not there yet, or a database
//                                on a server holding no tables
//
// Says what it copied, a line per table with its rows.

#include "db/ClubCopy.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/server/ServerConnection.h"

#include <chrono>
#include <iomanip>
#include <iostream>
#include <vector>

namespace {
constexpr const char* Usage = "usage: tavik-copydb SOURCE TARGET\n";

std::string named(const std::string& location) {
    return tavik::db::namesServer(location) ? tavik::db::shownLocation(location) : location;
}
} // namespace

int main(int argc, char** argv) {
    using namespace tavik;
    if (argc != 3 || std::string_view(argv[1]).starts_with("-") ||
        std::string_view(argv[2]).starts_with("-")) {
        std::cerr << Usage;
        return argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") ? 0
                                                                                                         : 2;
    }
    const std::string source = argv[1], target = argv[2];
    try {
        const auto started = std::chrono::steady_clock::now();
        // Said once the copy is whole: a copy refused leaves nothing copied.
        std::vector<db::TableCopied> tables;
        db::copyClub(source, target, [&](const db::TableCopied& table) { tables.push_back(table); });
        std::int64_t total = 0;
        for (const auto& table : tables) {
            std::cout << std::left << std::setw(24) << table.table << " " << table.rows << "\n";
            total += table.rows;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::cout << "copied " << total << " rows from " << named(source) << " to " << named(target) << " in "
                  << std::fixed << std::setprecision(1) << took.count() << " s\n";
        return 0;
    } catch (const db::DbError& error) {
        std::cerr << "tavik-copydb: " << error.description()
                  << (error.details().empty() ? "" : "\n" + error.details()) << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "tavik-copydb: " << error.what() << "\n";
        return 1;
    }
}
