#include "core/Clock.h"
#include "core/PasswordHash.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "support/Desks.h"
#include "support/FullDisk.h"
#include "support/PasswordCost.h"
#include "support/RestrictedFile.h"
#include "support/TestDatabase.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavik {
namespace {

class LoginTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        deskClock = 0;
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
    // The desk's clock set to this many seconds after the fixed time, no time passing.
    static void setClock(std::int64_t seconds) {
        deskClock = seconds;
        Clock::setFixed(later(seconds));
    }
    // Time passes until the desk's clock shows this (the time the process
    // has seen pass moves on with it); a time before it only sets the clock.
    static void at(std::int64_t seconds) {
        if (seconds > deskClock)
            Clock::advanceElapsed(std::chrono::seconds(seconds - deskClock));
        setClock(seconds);
    }
    static inline std::int64_t deskClock = 0; // each desk process has its own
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

// The waits are read to the second: while one is held, only the desk's clock
// and the time a test moves on move them, not a second boundary crossed
// between a try and the look at its wait.
struct HeldElapsed {
    HeldElapsed() { Clock::holdElapsed(true); }
    ~HeldElapsed() { Clock::holdElapsed(false); }
    HeldElapsed(const HeldElapsed&) = delete;
    HeldElapsed& operator=(const HeldElapsed&) = delete;
};

// The right password once worked after 40 wrong ones.
TEST_F(LoginTest, AfterFiveWrongPasswordsANameWaitsLongerEachTimeOnEveryDeskUntilTheRightOne) {
    const HeldElapsed held;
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
        setClock(0);
        const auto wrongTriesAhead = [&](int tries) {
            db::releaseThreadConnection();
            return test::runDesks(1, [&](int) {
                setClock(ahead);
                for (int i = 0; i < tries; ++i)
                    mPower().TestPwd("admin", "wrong");
                return 0;
            });
        };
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
    // Desks that all looked at the wait before any counted its try would all
    // be let through: the look and the count are one unit of work, and a
    // moment between them widened here still lets only one desk in at a time.
    test::SlowLoginCounts widenedLook(std::chrono::milliseconds(20));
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

// A file that cannot be written cannot keep the count: whoever may read it
// holds its hashes and can try them at any speed without the login, so the
// throttle would guard nothing there, and the operators log in (uncounted)
// to look into an archive, whatever later table the file lacks: one made
// before the throttle's table refused every try, the right one included,
// with the engine's "no such table: login_failure". An older file gains the
// table when it can be written.
TEST_F(LoginTest, AFileThatCannotBeWrittenLetsItsOperatorsInUncountedWhateverLaterTableItLacks) {
    for (const bool madeBeforeTheThrottle : {false, true}) {
        SCOPED_TRACE(madeBeforeTheThrottle ? "made before the throttle's table" : "with a name waiting");
        const std::string counts = "SELECT group_concat(UserN || Failures) FROM login_failure";
        std::string before;
        if (madeBeforeTheThrottle) {
            exec("DROP TABLE login_failure");
        } else {
            for (int i = 0; i < 5; ++i)
                mPower().TestPwd("admin", "wrong");
            ASSERT_EQ(mPower().LoginWait("admin"), 60);
            before = scalar(counts);
        }
        {
            test::RestrictedFile readOnly(path(), 0444);
            mPower power;
            for (int i = 0; i < 6; ++i)
                EXPECT_FALSE(power.TestPwd("admin", "wrong"));
            EXPECT_EQ(power.LoginWait("admin"), 0);
            EXPECT_TRUE(power.TestPwd("admin", "739"));
        }
        if (!madeBeforeTheThrottle) {
            EXPECT_EQ(scalar(counts), before) << "nothing counted";
        }
    }
    db::releaseThreadConnection();
    EXPECT_FALSE(mPower().TestPwd("admin", "wrong"));
    EXPECT_EQ(count("SELECT count(*) FROM login_failure"), 1) << "given the table when opened";
}

// Another desk, a process of its own, holds the database as `hold` leaves
// it (its unit begun, or a read it has not finished) while `action` runs here.
void whileAnotherDeskHolds(const std::string& database, const std::function<void(db::Connection&)>& hold,
                           const std::function<void()>& action) {
    db::releaseThreadConnection();
    test::DeskBarrier holding(2);
    const pid_t desk = fork();
    if (desk == 0) {
        int status = 1;
        std::unique_ptr<db::Connection> connection;
        try {
            connection = db::openConnection(database);
            hold(*connection);
            status = 0;
        } catch (...) {
        }
        holding.arriveAndWait(); // holding it
        holding.arriveAndWait(); // until the test is done
        std::_Exit(status);
    }
    holding.arriveAndWait();
    action();
    holding.arriveAndWait();
    int status = -1;
    waitpid(desk, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other desk held the database";
}

// A try whose count could not be stored was checked all the same: the right
// password of a waiting name was let in while another desk held the file past
// the busy timeout, and a full disk let a name try 1,464 times a minute; a
// file that can be written in a folder that takes no journal counted as
// read-only and let every try in uncounted. Such a try is refused unchecked,
// and the operator told why. The file's own failures (a read holding off its
// writes, its pages, its folder, its disk) have their counterpart on the
// server where one exists: the server's role that may not write.
TEST_F(LoginTest, ATryThatCannotBeCountedIsRefusedUncheckedSayingWhy) {
    db::Connection::setBusyTimeout(std::chrono::milliseconds(300));
    const std::string longName(20'000, 'n'); // its count needs pages the file has not got
    exec("INSERT INTO employee (EmployeeName, UserN) VALUES ('n', '" + longName + "')");
    const std::string busy = "数据库正被其他工作站长时间占用，请稍后再试";
    enum class On { Both, File, Server };
    struct Case {
        const char* what;
        On on;
        std::string name;
        std::function<void(const std::function<void()>&)> meanwhile;
        std::string said;
        std::vector<std::string> detailsHold =
            {}; // what the details must hold, for whoever supports the club
    };
    const std::vector<Case> cases = {
        {"another desk's unit is under way", On::Both, "admin",
         [&](const auto& login) {
             whileAnotherDeskHolds(
                 path(), [](db::Connection& desk) { desk.beginUnitInTurn(); }, login);
         },
         busy},
        {"another desk has not finished a read", On::File, "admin",
         [&](const auto& login) {
             whileAnotherDeskHolds(
                 path(), [](db::Connection& desk) { desk.exec("BEGIN; SELECT count(*) FROM employee"); },
                 login);
         },
         busy},
        {"the disk is full", On::File, longName,
         [&](const auto& login) {
             db::threadConnection(path())->exec("PRAGMA max_page_count = " + scalar("PRAGMA page_count"));
             login();
             db::releaseThreadConnection();
         },
         "数据库所在的磁盘已满，请清理出磁盘空间后再试"},
        {"the folder takes no journal", On::File, "admin",
         [&](const auto& login) {
             test::RestrictedFile folder(std::filesystem::path(path()).parent_path().string(), 0555);
             login();
         },
         "数据库文件不能写入，请联系管理员检查数据库文件及其文件夹的权限"},
        {"the disk refuses to write", On::File, "admin",
         [&](const auto& login) {
             // Every write of this process to a file refused, as a failing
             // disk refuses it: no file may grow past 0 bytes (EFBIG).
             const test::FileSizeLimit none(0);
             login();
         },
         "读写数据库文件出错，请联系管理员检查磁盘"},
        {"the desks' role may not write the club's tables",
         On::Server,
         "admin",
         [&](const auto& login) {
             const std::string tables = "ALL TABLES IN SCHEMA " + scalar("SELECT current_schema()");
             exec("REVOKE INSERT, UPDATE, DELETE ON " + tables + " FROM CURRENT_USER");
             login();
             exec("GRANT INSERT, UPDATE, DELETE ON " + tables + " TO CURRENT_USER");
         },
         "远程数据库不允许写入，请联系管理员检查数据库服务器及登录角色的权限",
         {"permission denied for table ", "（PostgreSQL 42501）"}},
    };
    for (const Case& c : cases) {
        if (c.on != On::Both && (c.on == On::Server) != test::onServer())
            continue;
        SCOPED_TRACE(c.what);
        const int checks = test::passwordChecks();
        std::string said, details;
        c.meanwhile([&] {
            try {
                said = mPower().TestPwd(c.name, "739") ? "(let in)" : "(refused as wrong)";
            } catch (const db::DbError& error) {
                said = error.description();
                details = error.details();
            }
        });
        EXPECT_EQ(said, c.said);
        for (const auto& part : c.detailsHold)
            EXPECT_NE(details.find(part), std::string::npos) << details;
        EXPECT_EQ(test::passwordChecks(), checks) << "no password was checked";
        EXPECT_EQ(count("SELECT count(*) FROM login_failure"), 0);
    }
}

// Desks whose clocks disagreed erased each other's counts: a desk two days
// ahead dropped every row as a day old, and a desk behind took a time stored
// ahead of it back to its own, which the other desk then dropped. A name
// waiting on one desk got five fresh guesses after each try from the other.
// No clock erases or rewinds a count now: each desk measures a wait with its
// own clock alone. A desk ahead of the time stored cannot tell the wait has
// passed from its clock running ahead: it gets one guess, which is counted.
TEST_F(LoginTest, DesksWhoseClocksDisagreeEraseNoCountAndWaitNoLonger) {
    setPassword("admin", "right");
    constexpr std::int64_t Day = 86400, Year = 365 * Day;
    // Desk 1's clock ahead of desk 0's, and the guesses desk 1 then gets at
    // the name desk 0 made wait.
    for (const auto& [ahead, guessesAhead] :
         {std::pair{Year, 1}, std::pair{-Year, 0}, std::pair{2 * Day, 1}}) {
        SCOPED_TRACE(ahead);
        exec("DELETE FROM login_failure");
        db::releaseThreadConnection();
        test::DeskBarrier together(2);
        const int slower = ahead > 0 ? 0 : 1;
        // Each desk gives the guesses it got, or 100 and the step where a
        // wait was not as designed.
        const auto statuses = test::runDesks(2, [&](int desk) {
            const std::int64_t offset = desk == 0 ? 0 : ahead;
            int failedStep = 0;
            const auto expectWait = [&](std::int64_t time, std::int64_t wait, int step) {
                at(offset + time);
                if (mPower().LoginWait("admin") != wait && failedStep == 0)
                    failedStep = step;
            };
            const int before = test::passwordChecks();
            setClock(offset);
            if (desk == 0)
                for (int i = 0; i < 5; ++i)
                    mPower().TestPwd("admin", "wrong");
            together.arriveAndWait();
            for (int turn = 0; turn < 20; ++turn) { // the desks take turns, desk 1 first
                if (turn % 2 != desk)
                    mPower().TestPwd("admin", "wrong");
                together.arriveAndWait();
            }
            // When the wait of the count is over, the slower desk tries; both
            // desks then wait the whole next wait from that try.
            const std::int64_t wait = guessesAhead == 0 ? 60 : 120;
            at(offset + wait);
            if (desk == slower)
                mPower().TestPwd("admin", "wrong");
            together.arriveAndWait();
            const int guesses = test::passwordChecks() - before;
            expectWait(wait, 2 * wait, 1);
            expectWait(3 * wait - 1, 1, 2);
            expectWait(3 * wait, 0, 3);
            together.arriveAndWait();
            if (desk == 0 && !mPower().TestPwd("admin", "right") && failedStep == 0)
                failedStep = 4;
            return failedStep != 0 ? 100 + failedStep : guesses;
        });
        EXPECT_EQ(statuses, (std::vector<int>{5 + (slower == 0), guessesAhead + (slower == 1)}));
        EXPECT_EQ(adminFailures(), 0);
    }
}

// Rows a day old were dropped by whichever desk tried, and so, by a desk whose
// clock ran ahead, all of them; then a desk dropped the rows it had watched
// for a day by its clock, so one set a day on (no time passing) erased them:
// five fresh guesses a jump. A count is forgotten only by a desk that has
// itself watched it unchanged while a day passed.
TEST_F(LoginTest, ACountIsForgottenOnlyByADeskThatWatchedItUnchangedWhileADayPassed) {
    constexpr std::int64_t Day = 86400;
    const HeldElapsed held;
    db::releaseThreadConnection();
    test::runDesks(1, [&](int) { // a desk since closed
        for (int i = 0; i < 4; ++i)
            mPower().TestPwd("admin", "wrong");
        return 0;
    });
    setClock(2 * Day);
    EXPECT_FALSE(mPower().TestPwd("admin", "wrong"));
    EXPECT_EQ(mPower().LoginWait("admin"), 60) << "the fifth wrong try in a row";
    setClock(3 * Day);
    EXPECT_FALSE(mPower().TestPwd("admin", "wrong"));
    EXPECT_EQ(adminFailures(), 5) << "the clock set a day on forgets nothing";

    Clock::advanceElapsed(std::chrono::hours(23));
    EXPECT_FALSE(mPower().TestPwd("admin", "wrong"));
    EXPECT_EQ(adminFailures(), 6) << "kept for 23 hours";
    Clock::advanceElapsed(std::chrono::hours(24));
    EXPECT_FALSE(mPower().TestPwd("admin", "wrong"));
    EXPECT_EQ(adminFailures(), 1) << "forgotten by the desk that watched it unchanged a day";
}

// A desk measured the wait of a count it had stored itself by its clock: each
// time the clock was set on by the wait (no time passing) it got one more
// checked guess, four for four days, six for six moves of twenty minutes. The
// wait it saw begin runs on the time it has seen pass.
TEST_F(LoginTest, ADeskWhoseClockIsSetOnAgainAndAgainGetsNoMoreGuesses) {
    constexpr std::int64_t Day = 86400, Minute = 60;
    const HeldElapsed held;
    for (const auto& [move, moves] : {std::pair<std::int64_t, int>{Day, 4}, {20 * Minute, 6}}) {
        SCOPED_TRACE(move);
        exec("DELETE FROM login_failure");
        const int checks = test::passwordChecks();
        for (int i = 0; i < 5; ++i)
            mPower().TestPwd("admin", "wrong");
        for (int n = 0; n < moves; ++n) {
            setClock(deskClock + move);
            for (int i = 0; i < 5; ++i)
                mPower().TestPwd("admin", "wrong");
        }
        EXPECT_EQ(test::passwordChecks() - checks, 5) << "none for the clock set on";
        EXPECT_EQ(mPower().LoginWait("admin"), 60);
        at(deskClock + 59);
        EXPECT_EQ(mPower().LoginWait("admin"), 1);
        at(deskClock + 1);
        for (int i = 0; i < 5; ++i)
            mPower().TestPwd("admin", "wrong");
        EXPECT_EQ(test::passwordChecks() - checks, 6) << "one once the wait has passed";
        EXPECT_EQ(adminFailures(), 6);
    }
}

// A desk whose clock was set back measured a wait it had seen from the time
// before: set back a year, it refused the name for 31,536,060 s. A wait runs
// from when the desk saw it at the latest, never longer than designed.
TEST_F(LoginTest, ADeskWhoseClockIsSetBackWaitsNoLongerThanDesigned) {
    const HeldElapsed held; // the tries' own running time never shows in a wait
    setPassword("admin", "right");
    for (const std::int64_t back : {3600, 365 * 86400}) {
        SCOPED_TRACE(back);
        setClock(0);
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(mPower().TestPwd("admin", "wrong"));
        EXPECT_EQ(mPower().LoginWait("admin"), 60);
        setClock(-back);
        EXPECT_EQ(mPower().LoginWait("admin"), 60);
        at(-back + 59);
        EXPECT_FALSE(mPower().TestPwd("admin", "right"));
        at(-back + 60);
        EXPECT_TRUE(mPower().TestPwd("admin", "right"));
    }
}

} // namespace
} // namespace tavik
