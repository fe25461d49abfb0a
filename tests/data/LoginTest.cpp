#include "core/Clock.h"
#include "core/PasswordHash.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <chrono>
#include <ctime>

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

// The right password once worked after 40 wrong ones.
TEST_F(LoginTest, AfterFiveWrongPasswordsANameWaitsLongerEachTimeOnEveryDeskUntilTheRightOne) {
    setPassword("admin", "right");
    exec("INSERT INTO employee (EmployeeName, UserN) VALUES ('b', 'clerk')");
    setPassword("clerk", "clerk-pass");
    mPower power;
    const auto at = [](int seconds) {
        auto t = test::TestDatabase::FixedNow;
        t.minute += seconds / 60;
        t.second += seconds % 60;
        Clock::setFixed(t);
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(power.TestPwd("admin", "wrong"));
    EXPECT_EQ(power.LoginWait("admin"), 0) << "four wrong tries cost nothing";
    EXPECT_FALSE(power.TestPwd(padded("ADMIN"), "wrong")); // the same name, however typed
    EXPECT_EQ(power.LoginWait("admin"), 60);
    EXPECT_FALSE(power.TestPwd("admin", "right")) << "refused while the name waits";
    EXPECT_TRUE(power.TestPwd("clerk", "clerk-pass")) << "other names log in";

    // Another desk, or the program started again, sees the same wait.
    db::releaseThreadConnection();
    at(30);
    EXPECT_EQ(mPower().LoginWait(padded("admin")), 30);
    EXPECT_FALSE(mPower().TestPwd("admin", "right"));

    // Each further wrong try doubles the wait, up to a quarter of an hour.
    at(60);
    EXPECT_FALSE(power.TestPwd("admin", "wrong"));
    EXPECT_EQ(power.LoginWait("admin"), 120);
    at(180);
    EXPECT_FALSE(power.TestPwd("admin", "wrong"));
    EXPECT_EQ(power.LoginWait("admin"), 240);
    exec("UPDATE login_failure SET Failures = 40");
    EXPECT_EQ(power.LoginWait("admin"), 900);
    at(180 + 900);
    EXPECT_TRUE(power.TestPwd("admin", "right"));
    EXPECT_EQ(count("SELECT count(*) FROM login_failure WHERE UserN = 'admin'"), 0)
        << "the count starts again";
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(power.TestPwd("admin", "wrong"));
    EXPECT_EQ(power.LoginWait("admin"), 0);
}

// A wrong password cost 257 ms for a known name and 0.04 ms for an unknown
// one: which names exist could be told by the time.
TEST_F(LoginTest, AnUnknownNameCostsWhatAKnownOneDoesAndWaitsAlike) {
    setPassword("admin", "right");
    mPower power;
    // The work a try costs is the processor time of this thread: a busy
    // machine that stalls the test stretches the clock, never this.
    const auto threadTime = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    const auto cost = [&](const std::string& name) {
        const auto started = threadTime();
        EXPECT_FALSE(power.TestPwd(name, "wrong"));
        return threadTime() - started;
    };
    // The slowest of three tries of each: a hash check is some hundred times
    // the rest, so an unknown name that skips it is far below half.
    std::chrono::nanoseconds known{}, unknown{}, initial{};
    for (int i = 0; i < 3; ++i) {
        known = std::max(known, cost("admin"));
        unknown = std::max(unknown, cost("nobody"));
    }
    exec("INSERT INTO employee (EmployeeName, UserN) VALUES ('c', 'fresh')"); // on the initial password
    for (int i = 0; i < 3; ++i)
        initial = std::max(initial, cost("fresh"));
    EXPECT_GT(unknown * 2, known);
    EXPECT_GT(initial * 2, known);
    // And an unknown name is throttled as a known one is.
    EXPECT_FALSE(power.TestPwd("nobody", "wrong"));
    EXPECT_FALSE(power.TestPwd("nobody", "wrong"));
    EXPECT_EQ(power.LoginWait("nobody"), 60);
    EXPECT_EQ(power.LoginWait("admin"), 0);
}

// A file that cannot take the throttle's table (read only) still lets the
// operators in; an older file gets the table when it is opened.
TEST_F(LoginTest, AFileWithoutTheThrottlesTableGainsItAndNeverLocksAnyoneOut) {
    exec("DROP TABLE login_failure");
    db::releaseThreadConnection();
    mPower power;
    EXPECT_FALSE(power.TestPwd("admin", "wrong"));
    EXPECT_EQ(count("SELECT count(*) FROM login_failure"), 1) << "given the table when opened";

    exec("DROP TABLE login_failure");
    EXPECT_FALSE(power.TestPwd("admin", "wrong")) << "the kept connection: no table, no error";
    EXPECT_EQ(power.LoginWait("admin"), 0);
    EXPECT_TRUE(power.TestPwd("admin", "739"));
}

} // namespace
} // namespace tavik
