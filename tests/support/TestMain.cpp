// The main() of the test programs without windows: the tests run in a home
// of their own (ScratchHome.h), each leaving the environment as it found it
// (LeftAsFound.h).

#include "support/LeftAsFound.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    // The engine the tests run on (support/TestDatabase.h): the file unless
    // the run names the server.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--tavik-engine=server")
            setenv("TAVIK_TEST_ENGINE", "server", 1);
    tavik::test::useScratchHome();
    ::testing::InitGoogleTest(&argc, argv);
    tavik::test::checkEachTestLeavesAsFound();
    const int failed = RUN_ALL_TESTS();
    return failed != 0 || tavik::test::testsLeavingChanges() > 0 ? 1 : 0;
}
