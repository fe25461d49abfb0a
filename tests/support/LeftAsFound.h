#pragma once

// What a test may change for itself but must put back before the next test
// runs: the environment, and what else a test program names (the window
// tests: Qt's settings folders, the component registry). A test program run
// whole in one process would otherwise hand one test's leftovers to the
// next, which ctest -- one test a process -- never shows.

#include <functional>
#include <string>

namespace tavik::test {

// Compares, around every test of the program, the environment and what
// `more` describes: a test that leaves either changed is named, with what
// it changed, on the standard error. Called in main() before the tests run.
void checkEachTestLeavesAsFound(std::function<std::string()> more = {});

// How many tests left something changed: main() fails when any did.
int testsLeavingChanges();

} // namespace tavik::test
