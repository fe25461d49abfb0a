/*
 * Makes a club database from the two scripts' text, in a file or on a server, and decides at first
 * start whether the default one is needed.
 */
#include "FirstStart.h"

#include "ReadFile.h"
#include "db/file/FileConnection.h"
#include "db/server/ServerClub.h"

#include <filesystem>

namespace tavik::tools {

namespace {
bool samePath(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // Compares spelling only, so neither file need exist: "./x/../a.db" equals "a.db", but a
    // symlink differs from its target.
    return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
}
} // namespace

void createDatabase(const std::string& path, const Scripts& scripts) {
    // Tested first: as a path, a URI would have folders made from its text.
    if (db::namesServer(path)) {
        db::createServerClub(path, readFile(scripts.schemaFile), readFile(scripts.seedFile));
        return;
    }
    const auto folder = std::filesystem::path(path).parent_path();
    // A bare "a.db" has an empty parent, so no folder to make.
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    db::FileConnection::createFile(path, readFile(scripts.schemaFile), readFile(scripts.seedFile));
}

FirstStart prepareFirstStart(const char* named, const std::string& defaultPath, const Scripts& scripts) {
    if (named && *named && !samePath(named, defaultPath))
        return std::filesystem::exists(named) ? FirstStart::Present : FirstStart::Missing;
    if (std::filesystem::exists(defaultPath))
        return FirstStart::Present;
    createDatabase(defaultPath, scripts);
    return FirstStart::Created;
}

} // namespace tavik::tools
