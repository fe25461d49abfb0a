#include "registry/ClassFactory.h"

#include "core/Text.h"
#include "registry/TypeLibrary.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

namespace tavik::registry {

NotRegistered::NotRegistered(const std::string& className)
    : std::runtime_error("无法创建部件：" + className +
                         " 未注册，请先运行 build/tools/tavik-register 注册部件，或用 ./run.sh 启动程序") {}

namespace {

// The user's home folder: $HOME, else the one the user database gives.
std::optional<std::filesystem::path> homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home);
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

} // namespace

std::string registryPath() {
    if (const char* path = std::getenv("TAVIK_REGISTRY"); path && *path)
        return path;
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (auto home = homeFolder())
        base = *home / ".config";
    else
        return {}; // no folder of the user's own: nothing is registered, and registering fails
    return (base / "TavikDll" / "registry").string();
}

namespace {

std::mutex registryMutex;

// The class ids the registry holds, read once per process (and again only
// when the registry's path changes); registering and unregistering here
// keep it up to date.
struct RegisteredIds {
    std::string path;
    std::set<std::string> ids;
    bool loaded = false;
};
RegisteredIds registered;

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

void remember(const std::string& path, const std::vector<std::string>& lines) {
    registered.path = path;
    registered.ids.clear();
    for (const auto& line : lines)
        registered.ids.insert(firstField(line));
    registered.loaded = true;
}

// Writes the registry through a new file of a name no one could have chosen
// first, in the registry's own folder, put in place by renaming: a link
// planted under a predictable name can never make this write elsewhere.
bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    if (path.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string temporary = path + ".XXXXXX";
    const int file = ::mkstemp(temporary.data());
    if (file < 0)
        return false;
    std::string text;
    for (const auto& line : lines)
        text += line + '\n';
    bool written = ::fchmod(file, 0644) == 0;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(file, text.data() + done, text.size() - done);
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    written = ::fsync(file) == 0 && written;
    written = ::close(file) == 0 && written;
    if (written)
        std::filesystem::rename(temporary, path, error);
    if (!written || error) {
        std::remove(temporary.c_str());
        return false;
    }
    remember(path, lines);
    return true;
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
    if (path.empty())
        return false;
    if (!std::filesystem::exists(path)) {
        remember(path, {});
        return true;
    }
    return writeLines(path, foreignLines(path));
}

bool isRegistered(std::string_view classId) {
    std::lock_guard lock(registryMutex);
    const std::string path = registryPath();
    if (!registered.loaded || registered.path != path)
        remember(path, path.empty() ? std::vector<std::string>() : readLines(path));
    return registered.ids.contains(toLowerAscii(classId));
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
