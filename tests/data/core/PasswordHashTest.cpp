// The cost of new password hashes: the shipped cost in the library, the least
// cost in the test programs, and the unmatchable hash at the cost of the rest.

#include "core/PasswordHash.h"
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "support/HashCost.h"
#include "support/PasswordCost.h"
#include "support/TestDatabase.h"

#include <functional>
#include <utility>
#include <vector>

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

using test::costOf;

TEST_F(PasswordHashTest, TheLibraryHashesAtTheShippedCostAndOnlyTheTestsLowerIt) {
    {
        test::ShippedPasswordCost shipped;
        const std::string stored = setAndRead("s3cret");
        EXPECT_EQ(costOf(stored), test::ShippedHashCost);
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

// A hash takes some tenths of a second at the shipped cost: a read of the
// stored hash left open through it (on the file), or a unit holding the
// club's turn through it (on either engine), keeps every other desk's write
// from committing all that time. At the moment of each check another desk's
// unit commits at once.
TEST_F(PasswordHashTest, NoPasswordIsHashedWhileTheReadOfItsHashIsOpen) {
    setAndRead("right");
    exec("INSERT INTO jf (CustomerNumber) VALUES ('A1')");
    eTavecDBCall().ModifyMM("A1", "pw");
    const auto otherDeskOpened = connect();
    db::Connection& otherDesk = *otherDeskOpened;
    db::Connection::setBusyTimeout(std::chrono::milliseconds(200));
    int checks = 0, commitsKeptWaiting = 0;
    test::WhilePasswordsAreChecked meanwhile([&] {
        ++checks;
        try {
            otherDesk.beginUnitInTurn();
            otherDesk.exec("UPDATE jf SET JF = JF + 1");
            otherDesk.commitUnit();
        } catch (const db::DbError&) {
            ++commitsKeptWaiting;
            if (otherDesk.inTransaction())
                otherDesk.exec("ROLLBACK");
        }
    });
    const std::vector<std::pair<const char*, std::function<bool()>>> checked = {
        {"an operator's login", [] { return mPower().TestPwd("admin", "right"); }},
        {"a card's password checked", [] { return !eTavecDBCall().CheckCardPassword("A1", "pw").empty(); }},
        {"a card's password verified", [] { return eTavecDBCall().VerifyCardPassword("A1", "pw"); }},
    };
    for (const auto& [what, check] : checked) {
        SCOPED_TRACE(what);
        checks = commitsKeptWaiting = 0;
        EXPECT_TRUE(check());
        EXPECT_EQ(checks, 1);
        EXPECT_EQ(commitsKeptWaiting, 0);
    }
}

} // namespace
} // namespace tavik
