#include "registry/ClassFactory.h"

#include "core/Text.h"
#include "registry/TypeLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace tavik::registry {

NotRegistered::NotRegistered(const std::string& className)
    : std::runtime_error("无法创建部件：" + className + " 未注册") {}

std::string registryPath() {
    if (const char* path = std::getenv("TAVIK_REGISTRY"); path && *path)
        return path;
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = "/tmp";
    return (base / "TavikDll" / "registry").string();
}

namespace {

std::mutex registryMutex;

// The registry file: one line per registered class,
//   {class id} <TAB> class name <TAB> interface id <TAB> library file
// plus one "typelib" line for the library itself. Lines of other libraries stay.
std::string libraryFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&registryPath), &info) && info.dli_fname)
        return std::filesystem::absolute(info.dli_fname).string();
    return "TavikDll";
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::set<std::string> ourIds() {
    std::set<std::string> ids{toLowerAscii(LibraryId)};
    for (const auto& c : typeLibrary())
        ids.insert(toLowerAscii(c.classId));
    return ids;
}

std::string firstField(const std::string& line) {
    return toLowerAscii(line.substr(0, line.find('\t')));
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out)
            return false;
        for (const auto& line : lines)
            out << line << '\n';
        if (!out)
            return false;
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// Others' lines, without this library's.
std::vector<std::string> foreignLines(const std::string& path) {
    const auto ours = ourIds();
    std::vector<std::string> kept;
    for (auto& line : readLines(path))
        if (!ours.contains(firstField(line)))
            kept.push_back(std::move(line));
    return kept;
}

} // namespace

bool DllRegisterServer() {
    std::lock_guard lock(registryMutex);
    const std::string path = registryPath();
    auto lines = foreignLines(path);
    const std::string file = libraryFile();
    lines.push_back(std::string(LibraryId) + "\ttypelib " + std::string(LibraryName) + " " +
                    std::string(LibraryVersion) + "\t\t" + file);
    for (const auto& c : typeLibrary())
        lines.push_back(c.classId + "\t" + c.name + "\t" + c.interfaceId + "\t" + file);
    return writeLines(path, lines);
}

bool DllUnregisterServer() {
    std::lock_guard lock(registryMutex);
    const std::string path = registryPath();
    if (!std::filesystem::exists(path))
        return true;
    return writeLines(path, foreignLines(path));
}

bool isRegistered(std::string_view classId) {
    std::lock_guard lock(registryMutex);
    const std::string wanted = toLowerAscii(classId);
    for (const auto& line : readLines(registryPath()))
        if (firstField(line) == wanted)
            return true;
    return false;
}

namespace detail {
void requireRegistered(std::string_view classId, std::string_view className) {
    if (!isRegistered(classId))
        throw NotRegistered(std::string(className));
}
} // namespace detail

Object createObject(std::string_view classId) {
    const ClassDescription* type = findClass(classId);
    if (!type || !equalsIgnoreCase(type->classId, classId))
        throw std::invalid_argument("没有这个类标识: " + std::string(classId));
    detail::requireRegistered(type->classId, type->name);
    return {type->construct(), type};
}

} // namespace tavik::registry
