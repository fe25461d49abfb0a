// The library's tests keep to the home their program made
// (support/ScratchHome.h): the component registry above all, which the
// library keeps under the user's home.

#include "registry/ClassFactory.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavik::test {
namespace {

TEST(HomeTest, TheRegistryKeepsToTheTestsOwnHome) {
    EXPECT_EQ(homeFault(), "");
    ASSERT_EQ(std::getenv("TAVIK_REGISTRY"), nullptr);
    EXPECT_EQ(registry::registryPath(), (scratchHome() / ".config" / "TavikDll" / "registry").string());
}

} // namespace
} // namespace tavik::test
