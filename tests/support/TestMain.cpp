// The main() of the test programs without windows: the tests run in a home
// of their own (ScratchHome.h), each leaving the environment as it found it
// (LeftAsFound.h).

#include "support/LeftAsFound.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    tavik::test::useScratchHome();
    ::testing::InitGoogleTest(&argc, argv);
    tavik::test::checkEachTestLeavesAsFound();
    const int failed = RUN_ALL_TESTS();
    return failed != 0 || tavik::test::testsLeavingChanges() > 0 ? 1 : 0;
}
