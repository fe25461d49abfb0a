/*
 * Gives the process a fresh temporary folder as its home and can later check that this still
 * holds. useScratchHome() has to run first: it fills the variables the other functions read,
 * exports the folder through the environment, which started programs inherit, and registers its
 * removal at exit. homeFault() then compares that state with $HOME and with the homes that must
 * stay untouched, using isWithin() for the folders.
 */
#include "support/ScratchHome.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavik::test {

namespace {
// Names the home of a test program to the test programs it starts.
constexpr const char* InheritedHome = "TAVIK_TEST_HOME";

// Empty until useScratchHome() has settled on a folder, which is how a second call and homeFault()
// tell that state.
std::filesystem::path scratch;
std::filesystem::path starting;
pid_t maker = 0;

// Only the process that made the folder removes it: a child of a test that
// ends through exit() must leave it to its parent.
void removeScratchHome() {
    // A forked child inherits both the exit handler and the value of maker, but has another
    // process ID, so it returns here.
    if (::getpid() != maker)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}
} // namespace

std::filesystem::path usersHome() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    // The strings of `entry` live in this buffer; the returned path copies pw_dir before the
    // buffer goes.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

void useScratchHome() {
    if (!scratch.empty())
        return;
    const char* home = std::getenv("HOME");
    // A test program that a test started (the test binary run again as
    // another desk) keeps that program's home, which ends with it.
    if (const char* inherited = std::getenv(InheritedHome); inherited && home && *inherited &&
                                                            std::string_view(inherited) == home &&
                                                            std::filesystem::is_directory(inherited)) {
        // `starting` stays empty here and no removal is registered, since the folder belongs to
        // the program that made it.
        scratch = inherited;
        return;
    }
    // Has to be read before $HOME is overwritten below.
    starting = home && *home ? std::filesystem::path(home) : usersHome();
    std::error_code error;
    // mkdtemp() writes the name it chose over the X's, so `pattern` then holds the real folder.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "tavik-home-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data())) {
        std::perror("no home folder of the tests' own");
        std::_Exit(2);
    }
    scratch = pattern;
    maker = ::getpid();
    ::setenv(InheritedHome, scratch.c_str(), 1);
    std::atexit(removeScratchHome);
    const auto point = [](const char* variable, const std::filesystem::path& folder) {
        ::setenv(variable, folder.c_str(), 1);
    };
    point("HOME", scratch);
    point("XDG_CONFIG_HOME", scratch / ".config");
    point("XDG_DATA_HOME", scratch / ".local" / "share");
    point("XDG_CACHE_HOME", scratch / ".cache");
    point("XDG_STATE_HOME", scratch / ".local" / "state");
    for (const char* variable : {"TAVIK_DB", "TAVIK_REGISTRY", "TAVIK_PRINT_DIR"})
        ::unsetenv(variable);
}

const std::filesystem::path& scratchHome() {
    return scratch;
}

const std::filesystem::path& startingHome() {
    return starting;
}

std::string homeFault() {
    if (scratch.empty())
        return "the program made no home of its own";
    const char* home = std::getenv("HOME");
    if (!home || scratch != home)
        return "$HOME is " + std::string(home ? home : "unset") + ", not " + scratch.string();
    for (const std::filesystem::path& theirs : {starting, usersHome()})
        if (!theirs.empty() && isWithin(theirs, scratch))
            return scratch.string() + " is not apart from " + theirs.string();
    return {};
}

bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto normal = [](const std::filesystem::path& p) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(p)).lexically_normal();
    };
    // For the folder /tmp/h, the path /tmp/h/.config gives ".config" and /tmp/h itself gives ".",
    // both within; /tmp/x gives "../x", which is not.
    const std::filesystem::path below = normal(path).lexically_relative(normal(folder));
    return !below.empty() && *below.begin() != "..";
}

} // namespace tavik::test
