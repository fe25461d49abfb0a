// The cost of new password hashes: the shipped cost in the library, the least
// cost in the test programs, and the unmatchable hash at the cost of the rest.

#include "core/PasswordHash.h"
#include "facade/eTavecDBCall.h"
#include "support/PasswordCost.h"
#include "support/TestDatabase.h"

namespace tavik {
namespace {

class PasswordHashTest : public test::TestDatabase {
protected:
    // An operator's password as the program sets it, and the value stored.
    std::string setAndRead(const std::string& password) {
        eTavecDBCall dbc;
        dbc.ExecuteSql("SELECT * FROM employee WHERE UserN = 'admin'");
        dbc.SqlResultRs().setField("Password", password);
        dbc.SqlResultRs().update();
        return scalar("SELECT Password FROM employee WHERE UserN = 'admin'");
    }
};

// What a hash says of how it was made: "$argon2id$v=19$m=65536,t=2,p=1$".
// The salt and the hash are the last two fields.
std::string costOf(const std::string& hash) {
    const std::size_t hashField = hash.rfind('$');
    if (hashField == std::string::npos || hashField == 0)
        return hash;
    return hash.substr(0, hash.rfind('$', hashField - 1) + 1);
}

TEST_F(PasswordHashTest, TheLibraryHashesAtTheShippedCostAndOnlyTheTestsLowerIt) {
    {
        test::ShippedPasswordCost shipped;
        const std::string stored = setAndRead("s3cret");
        EXPECT_EQ(costOf(stored), "$argon2id$v=19$m=65536,t=2,p=1$"); // 64 MiB, two passes
        EXPECT_TRUE(verifyPassword("s3cret", stored));
    }
    const std::string cheap = setAndRead("s3cret");
    EXPECT_EQ(costOf(cheap), "$argon2id$v=19$m=8,t=1,p=1$") << "the tests' own hashes are cheap";
    EXPECT_TRUE(verifyPassword("s3cret", cheap));
    EXPECT_FALSE(verifyPassword("s3cre", cheap));
}

// A check against a value that is not read as a hash of the same cost fails
// at once, and so tells a name without a hash from one with a hash.
TEST_F(PasswordHashTest, TheUnmatchableHashHasTheFormAndCostOfANewOneAndMatchesNothing) {
    const std::string& unmatchable = unmatchablePasswordHash();
    EXPECT_TRUE(isPasswordHash(unmatchable));
    EXPECT_EQ(costOf(unmatchable), costOf(hashPassword("x")));
    for (const char* password : {"", " ", "x", "739", "\x01", "AAAAAAAAAAAAAAAAAAAAAA"})
        EXPECT_FALSE(verifyPassword(password, unmatchable)) << password;
}

} // namespace
} // namespace tavik
