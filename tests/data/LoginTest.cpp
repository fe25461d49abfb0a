#include "core/PasswordHash.h"
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "support/TestDatabase.h"

namespace tavik {
namespace {

class LoginTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        mPower::SetInitialPassword("739");
    }
    void TearDown() override {
        mPower::SetInitialPassword("");
        TestDatabase::TearDown();
    }
    void setPassword(const std::string& user, const std::string& password) {
        eTavecDBCall dbc;
        dbc.ExecuteSql("SELECT * FROM employee WHERE UserN = ?", {user});
        dbc.SqlResultRs().setField("Password", password);
        dbc.SqlResultRs().update();
    }
    // The login window pads what was typed to ten characters.
    static std::string padded(std::string text) {
        if (text.size() < 10)
            text.append(10 - text.size(), ' ');
        return text;
    }
};

TEST_F(LoginTest, SeededAdministratorLogsInWithTheInitialPasswordUntilItSetsOne) {
    mPower power;
    EXPECT_TRUE(power.TestPwd(padded("admin"), padded("739")));
    EXPECT_TRUE(power.TestPwd("ADMIN", "739")); // names ignore case
    EXPECT_FALSE(power.TestPwd("admin", "7390"));

    setPassword("admin", "new-pass");
    EXPECT_TRUE(power.TestPwd(padded("admin"), padded("new-pass")));
    EXPECT_FALSE(power.TestPwd("admin", "739"));
    EXPECT_FALSE(power.TestPwd("admin", "NEW-PASS")); // passwords keep their case
}

TEST_F(LoginTest, HostileOrEmptyInputIsSimplyAWrongLogin) {
    exec("INSERT INTO employee (EmployeeName, UserN, Powers) VALUES ('x', 'o''brien', ',3,')");
    setPassword("o'brien", "p'w--%");
    mPower power;
    EXPECT_TRUE(power.TestPwd("o'brien", "p'w--%"));
    for (const auto& [user, password] :
         std::vector<std::pair<std::string, std::string>>{{"admin' --", "anything"},
                                                          {"admin", "' OR '1'='1"},
                                                          {"%", "739"},
                                                          {"admin", ""},
                                                          {"admin", "          "},
                                                          {"", ""},
                                                          {"nobody", "739"}})
        EXPECT_FALSE(power.TestPwd(user, password)) << user << " / " << password;
    EXPECT_EQ(count("SELECT count(*) FROM employee"), 2);
}

TEST_F(LoginTest, WithoutAnInitialPasswordSettingUnsetPasswordsNeverMatch) {
    mPower::SetInitialPassword("");
    EXPECT_FALSE(mPower().TestPwd("admin", "739"));
    EXPECT_FALSE(mPower().TestPwd("admin", ""));
}

TEST_F(LoginTest, PermissionListGrantsExactlyItsIds) {
    exec("INSERT INTO employee (EmployeeName, UserN, Powers) VALUES ('a', 'clerk', ',1,,10,'), "
         "('b', 'nolist', NULL)");
    mPower power;
    EXPECT_FALSE(power.TestPower(0)); // nothing before a list is loaded
    power.GetPowerS("clerk");
    EXPECT_TRUE(power.TestPower(1));
    EXPECT_TRUE(power.TestPower(10));
    EXPECT_FALSE(power.TestPower(0));
    EXPECT_FALSE(power.TestPower(11));

    power.GetPowerS("admin");
    for (int id = 0; id <= 165; ++id)
        EXPECT_TRUE(power.TestPower(id)) << id;

    power.GetPowerS("nolist"); // a NULL list grants nothing
    EXPECT_FALSE(power.TestPower(1));
    power.GetPowerS("clerk");
    power.GetPowerS("nobody");
    EXPECT_FALSE(power.TestPower(1));
}

TEST_F(LoginTest, WithoutADatabaseLoginFailsAndThePermissionListStays) {
    mPower power;
    power.GetPowerS("admin");
    useMissingDatabase();
    EXPECT_FALSE(power.TestPwd("admin", "739"));
    EXPECT_THROW(power.GetPowerS("admin"), db::DbError);
    EXPECT_TRUE(power.TestPower(5));
    EXPECT_EQ(messages().size(), 4u); // two boxes per facade object
}

TEST_F(LoginTest, ShowPasswordTellsWhetherTheOperatorExistsButNotThePassword) {
    setPassword("admin", "secret");
    eTavecDBCall dbc;
    auto found = dbc.ShowPassword("admin  ");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().Password, "");
    EXPECT_TRUE(dbc.ShowPassword("nobody")->empty());
    EXPECT_TRUE(dbc.VerifyOperatorPassword("admin", "secret"));
}

} // namespace
} // namespace tavik
