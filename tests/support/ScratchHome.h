#pragma once

// A test program's own home. What the tests run keeps things under the
// user's home -- Qt's file dialog its last folders and where it was
// (QtProject.conf), the program its settings, the library its component
// registry, the desktop's libraries their caches -- and a test must leave
// the home of whoever runs it as it was. So every test program, run by
// ctest or by hand, first makes a fresh folder the home of its process and
// of every process it starts.

#include <filesystem>
#include <string>

namespace tavik::test {

// Makes a fresh folder (under the temporary folder) the process's home:
// $HOME and the XDG folders under it ($XDG_CONFIG_HOME, $XDG_DATA_HOME,
// $XDG_CACHE_HOME, $XDG_STATE_HOME), which Qt and the library follow. The
// program's own variables that may name the user's files ($TAVIK_DB,
// $TAVIK_REGISTRY, $TAVIK_PRINT_DIR) are dropped: a test names its own.
// Called first thing in main(), before any Qt object reads them. The folder
// goes when the program ends (not when a child process of a test does).
// A program that cannot make one ends at once rather than run in the
// user's home. A test program started by another (a test running its own
// binary again) keeps the home of the one that started it.
void useScratchHome();

// That folder.
const std::filesystem::path& scratchHome();

// The home the program was started with ($HOME, else the user database's),
// which no test may write into; empty in a program that kept the home of
// the test program that started it.
const std::filesystem::path& startingHome();

// The user's home as the user database gives it.
std::filesystem::path usersHome();

// What is wrong with the home the tests run in: empty when it is the
// folder useScratchHome made, holding neither the starting nor the user's
// home (it may lie inside one, where the temporary folder does).
std::string homeFault();

// Whether `path` is `folder` or inside it (both made absolute and normal).
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

} // namespace tavik::test
