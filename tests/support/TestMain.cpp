// The main() of the test programs without windows: the tests run in a home
// of their own (ScratchHome.h).

#include "support/ScratchHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    tavik::test::useScratchHome();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
