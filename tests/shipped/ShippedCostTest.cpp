// The cost of password hashes as the program gets it. The other test programs
// hash cheaply through a function only they define; this one defines none
// (it is built without tavik_test_support), as the program does not.

#include "core/PasswordHash.h"
#include "support/HashCost.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik {
namespace {

using test::costOf;
using test::ShippedHashCost;

TEST(ShippedCostTest, NewHashesAndTheUnmatchableHashTakeTheShippedCost) {
    const std::string hash = hashPassword("s3cret");
    EXPECT_EQ(costOf(hash), ShippedHashCost);
    EXPECT_TRUE(verifyPassword("s3cret", hash));
    EXPECT_EQ(costOf(unmatchablePasswordHash()), ShippedHashCost);
    EXPECT_FALSE(verifyPassword("s3cret", unmatchablePasswordHash()));
}

} // namespace
} // namespace tavik
