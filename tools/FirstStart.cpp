#include "FirstStart.h"

#include "db/Connection.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavik::tools {

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool samePath(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
}
} // namespace

void createDatabase(const std::string& path, const Scripts& scripts) {
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    db::Connection::createFile(path, readFile(scripts.schemaFile), readFile(scripts.seedFile));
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
