#include "core/Clock.h"
#include "core/PasswordHash.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "support/Desks.h"
#include "support/PasswordCost.h"
#include "support/TestDatabase.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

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
    // The fixed clock moved on (or back) by this many seconds.
    static DateTime later(std::int64_t seconds) {
        const auto& t = FixedNow;
        const std::int64_t total = t.dayNumber() * 86400 + t.hour * 3600 + t.minute * 60 + t.second + seconds;
        DateTime moved = DateTime::fromDayNumber(total / 86400);
        moved.hour = static_cast<int>(total % 86400 / 3600);
        moved.minute = static_cast<int>(total % 3600 / 60);
        moved.second = static_cast<int>(total % 60);
        return moved;
    }
    static void at(std::int64_t seconds) { Clock::setFixed(later(seconds)); }
    std::int64_t adminFailures() {
        return count("SELECT ifnull(sum(Failures), 0) FROM login_failure WHERE UserN = 'admin'");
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

// A desk whose clock ran a day fast made one typo wait 86,400 s on every desk;
// a year fast, the right password was refused for a year. The end of summer
// time sets a desk's clock an hour back, and did the same for that hour.
TEST_F(LoginTest, ADeskWhoseClockIsAheadNeverLocksANameLongerThanItsWait) {
    setPassword("admin", "right");
    for (const std::int64_t ahead : {3600, 86400, 365 * 86400}) {
        SCOPED_TRACE(ahead);
        exec("DELETE FROM login_failure");
        const auto wrongTriesAhead = [&](int tries) {
            db::releaseThreadConnection();
            return test::runDesks(1, [&](int) {
                at(ahead);
                for (int i = 0; i < tries; ++i)
                    mPower().TestPwd("admin", "wrong");
                return 0;
            });
        };
        at(0);
        wrongTriesAhead(1);
        EXPECT_EQ(mPower().LoginWait("admin"), 0) << "one typo costs no wait";
        EXPECT_TRUE(mPower().TestPwd("admin", "right"));

        wrongTriesAhead(5);
        EXPECT_EQ(mPower().LoginWait("admin"), 60) << "five cost the first wait, from now";
        EXPECT_FALSE(mPower().TestPwd("admin", "right"));
        at(59);
        EXPECT_EQ(mPower().LoginWait("admin"), 1);
        at(60);
        EXPECT_TRUE(mPower().TestPwd("admin", "right"));
        EXPECT_EQ(adminFailures(), 0);
    }
}

// Eight desks trying one name at once got twelve checked guesses where one
// desk gets five, and again after every wait.
TEST_F(LoginTest, DesksTryingANameAtOnceGetNoMoreGuessesThanOneDesk) {
    setPassword("admin", "right");
    constexpr int Desks = 8;
    test::DeskBarrier together(Desks);
    test::SlowPasswordChecks asAtTheShippedCost(std::chrono::milliseconds(50));
    db::releaseThreadConnection();
    // The desks try at once at the start and as each wait is over: a minute
    // after the fifth guess, two after the sixth, four after the seventh.
    const auto checked = test::runDesks(Desks, [&](int) {
        const int before = test::passwordChecks();
        for (const int time : {0, 60, 180, 420}) {
            at(time);
            together.arriveAndWait();
            mPower().TestPwd("admin", "wrong");
            together.arriveAndWait(); // every desk is done before any moves its clock on
        }
        return test::passwordChecks() - before;
    });
    int guesses = 0;
    for (const int desk : checked) {
        ASSERT_NE(desk, 255) << "a desk failed";
        guesses += desk;
    }
    EXPECT_EQ(guesses, 8) << "five, then one after each wait";
    EXPECT_EQ(adminFailures(), 8) << "and each is counted";
    at(420 + 479);
    EXPECT_EQ(mPower().LoginWait("admin"), 1);
    at(420 + 480);
    EXPECT_TRUE(mPower().TestPwd("admin", "right"));
    EXPECT_EQ(adminFailures(), 0);
}

// The hash no password matches was made on first use: the first try of an
// unknown name after a start cost a hash more than a known name's, and told
// which names exist. Every try, the first after a start included (a test
// program started afresh for one try of one name), makes no hash and checks
// one, whatever the name.
constexpr const char* FirstTryName = "TAVIK_TEST_FIRST_TRY";

TEST_F(LoginTest, EveryTryChecksOneHashAndMakesNoneWhateverTheName) {
    setPassword("admin", "right");
    exec("INSERT INTO employee (EmployeeName, UserN) VALUES ('c', 'fresh')"); // on the initial password
    exec("INSERT INTO employee (EmployeeName, UserN, Password) VALUES ('d', 'plain', 'abc')"); // no hash
    // What one try costs: the hashes it made and the hashes it checked.
    const auto work = [](const char* name) {
        const int made = test::newHashCostsAsked(), checked = test::passwordChecks();
        EXPECT_FALSE(mPower().TestPwd(name, "wrong"));
        return std::pair(test::newHashCostsAsked() - made, test::passwordChecks() - checked);
    };
    if (const char* name = std::getenv(FirstTryName)) {
        const auto [made, checked] = work(name);
        TearDown();
        std::_Exit(made * 10 + checked);
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const auto firstTryAfterAStart = [&](const char* name) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv(FirstTryName, name, 1);
            for (const char* run : {"GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"})
                unsetenv(run); // the one test, and no report written over the parent's
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), static_cast<char*>(nullptr));
            std::_Exit(255);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return std::pair(-1, -1);
        return std::pair(WEXITSTATUS(status) / 10, WEXITSTATUS(status) % 10);
    };
    for (const char* name : {"admin", "nobody", "fresh", "plain"}) {
        EXPECT_EQ(firstTryAfterAStart(name), std::pair(0, 1)) << name << ", the first try";
        EXPECT_EQ(work(name), std::pair(0, 1)) << name;
    }
}

TEST_F(LoginTest, AnUnknownNameWaitsAsAKnownOneDoes) {
    mPower power;
    for (int i = 0; i < 5; ++i)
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
