// Desks on a club's server when the server or the network fails them: each
// desk a process of its own, the server stopped, frozen or ending a desk's
// session while units are under way.

#include "core/MessageHook.h"
#include "db/Command.h"
#include "db/DatabaseLocation.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "db/server/ServerConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/Desks.h"
#include "support/Killing.h"
#include "support/Recharges.h"
#include "support/TestServer.h"

#include "../../tools/LibpqTrace.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavik {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ServerDesksTest : public test::RechargeDatabase {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::onServer()) << "run with --tavik-engine=server";
        RechargeDatabase::SetUp();
    }
    void TearDown() override {
        db::ServerConnection::setAbandonedUnitWait(db::ServerConnection::AbandonedUnitWait);
        db::ServerConnection::setCommitSentHook(nullptr);
        RechargeDatabase::TearDown();
    }
    std::int64_t stored(const std::string& handler) {
        return count("SELECT count(*) FROM czjl WHERE Employee = '" + handler + "'");
    }
};

// The round trips the desk's session takes from now on, by libpq's trace.
class RoundTrips {
public:
    RoundTrips() : desk_(db::asServer(*db::threadConnection(db::databasePath())).handle()) {
        PQtrace(desk_, trace_);
        PQsetTraceFlags(desk_, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    ~RoundTrips() {
        PQuntrace(desk_);
        std::fclose(trace_);
    }
    RoundTrips(const RoundTrips&) = delete;
    RoundTrips& operator=(const RoundTrips&) = delete;
    int count() const {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string text;
        char chunk[4096];
        for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, trace_)) > 0;)
            text.append(chunk, read);
        return tools::roundTripsIn(text); // the trace goes on at its end
    }

private:
    PGconn* desk_;
    std::FILE* trace_ = std::tmpfile();
};

// The answer to a COMMIT lost on the way back, the commit itself made: the
// desk asks the server in a new session, says the unit was saved and sends
// nothing again.
TEST_F(ServerDesksTest, ACommitWhoseAnswerIsLostIsAskedAfterAndSavedOnce) {
    db::ServerConnection::setCommitSentHook([](const db::ServerConnection& session) {
        // The answer arrives and is dropped on the way, and the line is cut.
        const int socket = PQsocket(session.handle());
        pollfd ready{socket, POLLIN, 0};
        ::poll(&ready, 1, 5000);
        std::this_thread::sleep_for(50ms);
        char drop[4096];
        while (::recv(socket, drop, sizeof drop, MSG_DONTWAIT) > 0) {
        }
        ::shutdown(socket, SHUT_RDWR);
    });
    EXPECT_TRUE(test::recharge("C1", "5", "甲")); // said saved: no error
    db::ServerConnection::setCommitSentHook(nullptr);
    EXPECT_EQ(stored("甲"), 1);
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf WHERE CustomerNumber = 'C1'"), "5.0");
    EXPECT_TRUE(test::recharge("C1", "1", "乙")) << "the desk goes on in a new session";
}

// A desk frozen inside its unit (switched off with its line still up)
// holds the club's lock only until the server gives up its silent unit;
// the other desk's unit then goes through and nothing of the frozen one is
// kept.
TEST_F(ServerDesksTest, ADeskSilentInsideAUnitHoldsNothingPastTheWait) {
    db::ServerConnection::setAbandonedUnitWait(1s);
    const pid_t frozen = test::startChild([] { test::recharge("C1", "5", "冻", [] { ::raise(SIGSTOP); }); });
    int status = 0;
    ASSERT_EQ(waitpid(frozen, &status, WUNTRACED), frozen);
    ASSERT_TRUE(WIFSTOPPED(status));
    const auto start = Clock::now();
    EXPECT_TRUE(test::recharge("C1", "1", "乙"));
    EXPECT_LT(Clock::now() - start, 6s) << "waited for the silent desk's lock past its wait";
    kill(frozen, SIGKILL);
    waitpid(frozen, &status, 0);
    EXPECT_EQ(stored("冻"), 0);
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf WHERE CustomerNumber = 'C1'"), "1.0");
}

// A desk's child made by fork() never speaks in the session it inherited:
// its first library object opens one of its own, and the desk's session
// goes on serving the desk once the child is gone.
TEST_F(ServerDesksTest, AChildOfADeskOpensASessionOfItsOwn) {
    const auto backendOf = [] {
        PGconn* conn = db::asServer(*db::threadConnection(db::databasePath())).handle();
        PGresult* answer = PQexec(conn, "SELECT pg_backend_pid()");
        const std::string pid = PQresultStatus(answer) == PGRES_TUPLES_OK ? PQgetvalue(answer, 0, 0) : "";
        PQclear(answer);
        return pid;
    };
    const std::string desk = backendOf();
    ASSERT_FALSE(desk.empty());
    const pid_t child = test::startChild([&] {
        const std::string own = backendOf();
        std::_Exit(own.empty() ? 2 : own == desk ? 3 : 0);
    });
    const int status = test::statusOf(child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no session of its own; 3: the desk's session";
    EXPECT_EQ(backendOf(), desk);
    EXPECT_TRUE(test::recharge("C1", "5", "甲"));
}

// A unit's transaction and the club's lock go to the server with its first
// statement: a unit of one write is two round trips (that write, then the
// commit), and a unit that sends nothing sends no beginning either. The
// lock is the unit's from its first statement to its end.
TEST_F(ServerDesksTest, AUnitBeginsInTheRoundTripOfItsFirstStatement) {
    PGconn* other = PQconnectdb(db::databasePath().c_str());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    const auto lockHeld = [other] {
        PGresult* answer =
            PQexec(other, ("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND "
                           "database = (SELECT oid FROM pg_database WHERE datname = "
                           "current_database()) AND objid = " +
                           std::to_string(db::ServerConnection::ClubLock))
                              .c_str());
        const bool held =
            PQresultStatus(answer) == PGRES_TUPLES_OK && std::string(PQgetvalue(answer, 0, 0)) == "1";
        PQclear(answer);
        return held;
    };
    const auto unit = [&](int writes, std::vector<bool>* held = nullptr) {
        db::UnitOfWork work;
        if (held)
            held->push_back(lockHeld());
        for (int i = 0; i < writes; ++i)
            db::Command::cached(*db::UnitOfWork::current(),
                                "UPDATE jf SET ZHYE = ZHYE + 1 WHERE CustomerNumber = 'C1'", "充值")
                .execute();
        if (held)
            held->push_back(lockHeld());
        work.commit();
    };
    unit(1); // the statement prepared, as a desk's are after their first use
    {
        const RoundTrips roundTrips;
        std::vector<bool> held;
        unit(1, &held);
        EXPECT_EQ(roundTrips.count(), 2) << "the beginning with the write, then the commit";
        EXPECT_EQ(held, (std::vector<bool>{false, true}));
        unit(3);
        EXPECT_EQ(roundTrips.count(), 2 + 4);
        unit(0);
        { db::UnitOfWork rolledBack; }
        EXPECT_EQ(roundTrips.count(), 2 + 4) << "a unit that sends nothing begins nothing";
    }
    EXPECT_FALSE(db::asServer(*db::threadConnection(db::databasePath())).inTransaction());
    EXPECT_FALSE(lockHeld());
    PQfinish(other);
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf WHERE CustomerNumber = 'C1'"), "5.0");
    EXPECT_TRUE(test::recharge("C1", "5", "甲"));
}

// A write whose answer its unit does not read waits, unsent, for the unit's
// next statement and goes in that one's round trip, ahead of it. It is the
// unit's like any other: saved with its commit, gone with a unit given up;
// and its failure fails the statement it went with, so that nothing of the
// unit is kept.
TEST_F(ServerDesksTest, AWriteWhoseAnswerIsNotReadGoesWithTheUnitsNextStatement) {
    const auto logLine = [](const std::string& amount, const std::string& handler) {
        db::Command::cached(*db::UnitOfWork::current(),
                            "INSERT INTO czjl (JE, Employee, CusBH) VALUES (?, ?, 'C1')", "充值")
            .bind({amount, handler})
            .executeUnread();
    };
    const auto raise = [] {
        return db::Command::cached(*db::UnitOfWork::current(),
                                   "UPDATE jf SET ZHYE = ZHYE + 1 WHERE CustomerNumber = 'C1'", "充值")
            .execute();
    };
    {
        db::UnitOfWork work; // the statements prepared, as a desk's are after their first use
        raise();
        logLine("1", "先");
        work.commit();
    }
    {
        const RoundTrips roundTrips;
        db::UnitOfWork work;
        raise();
        logLine("1", "甲");
        EXPECT_EQ(raise(), 1);
        work.commit();
        EXPECT_EQ(roundTrips.count(), 3) << "the beginning with a raise, the line with the other, the commit";
    }
    {
        db::UnitOfWork givenUp;
        raise();
        logLine("1", "乙");
    }
    {
        db::UnitOfWork work;
        raise();
        logLine("1", "丙"); // goes on its own before the commit
        work.commit();
    }
    try {
        db::UnitOfWork work;
        raise();
        logLine("一百", "丁"); // no amount: the server refuses it
        raise();
        work.commit();
        ADD_FAILURE() << "a unit whose write failed was saved";
    } catch (const db::DbError& error) {
        EXPECT_NE(error.details().find("一百"), std::string::npos) << error.details();
    }
    EXPECT_EQ(stored("先") + stored("甲") + stored("乙") + stored("丙") + stored("丁"), 3);
    EXPECT_EQ(stored("乙") + stored("丁"), 0);
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf WHERE CustomerNumber = 'C1'"), "4.0");
    EXPECT_TRUE(test::recharge("C1", "1", "戊")) << "the desk goes on";
}

// A unit waits for another desk's hold on the club's lock as long as the
// busy time says when the unit begins, not as it said when the desk's
// session opened; then it is told so, and nothing of it is kept.
TEST_F(ServerDesksTest, AUnitWaitsForTheClubsLockAsLongAsTheBusyTimeSaysAsItBegins) {
    EXPECT_TRUE(test::recharge("C1", "5", "甲")); // the session opened, under the default busy time
    db::Connection::setBusyTimeout(300ms);
    PGconn* other = PQconnectdb(db::databasePath().c_str());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    PQclear(PQexec(
        other, ("BEGIN; SELECT pg_advisory_xact_lock(" + std::to_string(db::ServerConnection::ClubLock) + ")")
                   .c_str()));
    const auto start = Clock::now();
    try {
        test::recharge("C1", "1", "乙");
        ADD_FAILURE() << "recharged while another desk held the club's lock";
    } catch (const db::DbError& error) {
        EXPECT_TRUE(error.description().starts_with("数据库正被其他工作站长时间占用")) << error.description();
    }
    EXPECT_LT(Clock::now() - start, 5s) << "waited as long as the session's opening said";
    PQclear(PQexec(other, "ROLLBACK"));
    PQfinish(other);
    EXPECT_EQ(stored("乙"), 0);
    EXPECT_TRUE(test::recharge("C1", "1", "丙"));
}

TEST_F(ServerDesksTest, AReadOnlyServerIsRefusedAtLoginSayingSo) {
    exec("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET default_transaction_read_only = on', "
         "current_database()); END $$");
    try {
        db::openConnection(path());
        ADD_FAILURE() << "a read-only server let a desk in";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), SQLITE_READONLY);
        EXPECT_EQ(error.description(), "远程数据库服务器只能读不能写（备用服务器），不能在此登录");
    }
    eTavecDBCall dbc;
    EXPECT_FALSE(dbc.ShowCustomersZHByNumber("C1").has_value());
    ASSERT_FALSE(messages().empty());
    EXPECT_NE(messages()[0].find("只能读不能写"), std::string::npos) << messages()[0];
}

// A hot standby of the club's server -- a copy that follows it and takes no
// writes -- is refused at login, saying so. Made by pg_basebackup from the
// test's server and started on a socket of its own, as the server's user;
// stopped and removed at the end.
TEST_F(ServerDesksTest, AStandbyServerIsRefusedAtLoginSayingSo) {
    const auto server = test::requiredTestServer();
    ASSERT_FALSE(server.pgCtl.empty()) << "the test's server has no pg_ctl named (TAVIK_TEST_PG_CTL)";
    const auto optionOf = [](const std::string& conninfo, std::string_view key) {
        std::string value;
        PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr);
        for (auto* option = options; option && option->keyword; ++option)
            if (option->val && key == option->keyword)
                value = option->val;
        PQconninfoFree(options);
        return value;
    };
    const std::string bin = std::filesystem::path(server.pgCtl).parent_path().string() + "/";
    const std::string as = geteuid() == 0 ? "runuser -u postgres -- " : "";
    std::string folder = "/tmp/tavik-standby-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    struct Standby {
        std::string folder, stop;
        ~Standby() {
            std::system(stop.c_str());
            std::filesystem::remove_all(folder);
        }
    } standby{folder, as + bin + "pg_ctl stop -D " + folder + "/data -m immediate >/dev/null 2>&1"};
    const auto run = [](const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    };
    if (!as.empty()) {
        ASSERT_TRUE(run("chown postgres: " + folder));
    }
    const std::string port = optionOf(path(), "port");
    ASSERT_TRUE(run(as + bin + "pg_basebackup -D " + folder +
                    "/data -R -X stream -c fast --no-sync --no-manifest -h " + optionOf(path(), "host") +
                    " -p " + port + " -U postgres"));
    // The primary's port names the socket: the folder differs, and no TCP.
    ASSERT_TRUE(run(as + server.pgCtl + " start -w -t 30 -D " + folder + "/data -l " + folder +
                    "/server.log -o \"-h '' -k " + folder + "\""));

    const std::string onStandby = path() + " host=" + folder;
    const std::string said = "远程数据库服务器只能读不能写（备用服务器），不能在此登录";
    try {
        db::openConnection(onStandby);
        ADD_FAILURE() << "a standby let a desk in";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), SQLITE_READONLY);
        EXPECT_EQ(error.description(), said);
    }
    setenv("TAVIK_DB", onStandby.c_str(), 1);
    db::releaseThreadConnection();
    EXPECT_FALSE(eTavecDBCall().ShowCustomersZHByNumber("C1").has_value());
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_NE(messages()[0].find(said), std::string::npos) << messages()[0];
}

// The outages, each while a desk process recharges again and again.
// FrozenBetweenActions freezes the server while the desk stands between two
// actions, so that the next one begins a unit on a session the server no
// longer answers.
enum class Outage { StopImmediate, StopFast, SessionEnded, Frozen, FrozenBetweenActions };

struct DeskTally {
    std::atomic<int> done;          // units answered as done
    std::atomic<int> inDoubt;       // units answered "cannot tell whether saved"
    std::atomic<int> doneAfterBack; // units done once the server was back
    std::atomic<int> failureBoxes;  // "连接远程数据库出错" said, in the library's box or a window's
    std::atomic<int> boxes;         // every box
    std::atomic<int> otherWords;    // a unit's failure said otherwise than as the server lost
    std::atomic<std::int64_t> longest; // the longest action, in ms
    std::atomic<bool> back, stop;
    std::atomic<bool> pause, idle; // the desk held between two actions, and standing so
};

class ServerOutageTest : public ServerDesksTest, public ::testing::WithParamInterface<Outage> {
protected:
    // Runs a command of the server's (pg_ctl) as the server's user.
    void serverCommand(const std::string& arguments) {
        const auto server = test::requiredTestServer();
        const std::string command = (geteuid() == 0 ? "runuser -u postgres -- " : "") + server.pgCtl +
                                    " -D " + server.pgData + " " + arguments + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void startServer() {
        serverCommand("start -w -t 20 -l " + test::requiredTestServer().dir + "/server.log");
    }
    // The postmaster and its backends.
    static std::vector<pid_t> serverProcesses() {
        std::ifstream pidFile(test::requiredTestServer().pgData + "/postmaster.pid");
        pid_t postmaster = 0;
        pidFile >> postmaster;
        std::vector<pid_t> processes{postmaster};
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream status(entry.path() / "status");
            for (std::string line; std::getline(status, line);)
                if (line.starts_with("PPid:") && std::atoi(line.c_str() + 5) == postmaster)
                    processes.push_back(std::atoi(entry.path().filename().c_str()));
        }
        return processes;
    }
    void endDeskSessions() {
        const auto server = test::requiredTestServer();
        PGconn* admin = PQconnectdb(server.adminConninfo.c_str());
        ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
        std::string club;
        PQconninfoOption* options = PQconninfoParse(path().c_str(), nullptr);
        for (auto* option = options; option && option->keyword; ++option)
            if (option->val && std::string_view(option->keyword) == "dbname")
                club = option->val;
        PQconninfoFree(options);
        const std::string sql =
            "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = '" + club +
            "' AND pid <> pg_backend_pid()";
        PGresult* ended = PQexec(admin, sql.c_str());
        EXPECT_EQ(PQresultStatus(ended), PGRES_TUPLES_OK) << PQerrorMessage(admin);
        PQclear(ended);
        PQfinish(admin);
    }
    void causeOutage(Outage outage, DeskTally& tally) {
        switch (outage) {
        case Outage::StopImmediate:
        case Outage::StopFast:
            serverCommand(std::string("stop -w -m ") + (outage == Outage::StopFast ? "fast" : "immediate"));
            std::this_thread::sleep_for(1s);
            startServer();
            break;
        case Outage::SessionEnded:
            endDeskSessions();
            break;
        case Outage::Frozen:
        case Outage::FrozenBetweenActions: {
            if (outage == Outage::FrozenBetweenActions) {
                tally.pause = true;
                while (!tally.idle)
                    std::this_thread::sleep_for(10ms);
            }
            // Well past the desk's wait for an answer: a desk that waited
            // on the frozen server would wait past the bound held below.
            const auto processes = serverProcesses();
            for (const pid_t process : processes)
                kill(process, SIGSTOP);
            tally.pause = false;
            std::this_thread::sleep_for(db::ServerConnection::ServerAnswerWait + 6s);
            for (const pid_t process : processes)
                kill(process, SIGCONT);
            break;
        }
        }
    }
};

// Every unit answered as done is there, none in part; no action waits on
// the lost server past its promise; the desk says so once and goes on when
// the server is back.
TEST_P(ServerOutageTest, EveryUnitAnsweredDoneIsKeptAndTheDeskGoesOn) {
    auto& tally = test::sharedByDesks<DeskTally>();
    const pid_t desk = test::startChild([&tally] {
        setMessageHook([&tally](const std::string& text) {
            ++tally.boxes;
            if (text.starts_with("连接远程数据库出错"))
                ++tally.failureBoxes;
        });
        while (!tally.stop) {
            tally.idle = tally.pause.load();
            if (tally.idle) {
                std::this_thread::sleep_for(10ms);
                continue;
            }
            const bool back = tally.back;
            const auto start = Clock::now();
            try {
                if (test::recharge("C1", "5", "台")) {
                    ++tally.done;
                    if (back)
                        ++tally.doneAfterBack;
                }
                eTavecDBCall look; // the window shown again, with the balance
                look.ShowCustomersZHByNumber("C1");
            } catch (const db::DbError& error) { // the window's box
                const std::string& said = error.description();
                if (said == db::ServerUnreachable)
                    ++tally.failureBoxes;
                if (said.starts_with("与远程数据库的连接中断，无法确认"))
                    ++tally.inDoubt;
                if (said != db::ServerUnreachable && !said.starts_with("与远程数据库的连接中断，") &&
                    said != "远程数据库仍无法连接，本次操作没有进行，请在服务器恢复后再试")
                    ++tally.otherWords;
                std::this_thread::sleep_for(50ms);
            } catch (...) {
                std::this_thread::sleep_for(50ms);
            }
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            if (took.count() > tally.longest)
                tally.longest = took.count();
        }
    });
    const auto waitFor = [](const std::function<bool()>& condition) {
        for (const auto until = Clock::now() + 30s; !condition() && Clock::now() < until;)
            std::this_thread::sleep_for(10ms);
        return condition();
    };
    EXPECT_TRUE(waitFor([&] { return tally.done >= 5; }));
    causeOutage(GetParam(), tally);
    tally.back = true;
    EXPECT_TRUE(waitFor([&] { return tally.doneAfterBack >= 3; })) << "the desk did not go on";
    tally.stop = true;
    EXPECT_EQ(WEXITSTATUS(test::statusOf(desk)), 0);

    const std::int64_t kept = stored("台");
    EXPECT_GE(kept, tally.done.load()) << "a unit answered as done is missing";
    EXPECT_LE(kept, tally.done + tally.inDoubt) << "a unit answered as failed was kept";
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf WHERE CustomerNumber = 'C1'"), std::to_string(5 * kept) + ".0")
        << "a unit kept in part";
    EXPECT_LE(tally.longest, 12'000) << "an action waited on the lost server";
    EXPECT_LE(tally.failureBoxes, 1) << "said more than once";
    EXPECT_LE(tally.boxes, 2);
    EXPECT_EQ(tally.otherWords, 0);
    munmap(&tally, sizeof(DeskTally));
}

std::string outageName(const ::testing::TestParamInfo<Outage>& outage) {
    constexpr const char* names[] = {"StopImmediate", "StopFast", "SessionEnded", "Frozen",
                                     "FrozenBetweenActions"};
    return names[static_cast<int>(outage.param)];
}

INSTANTIATE_TEST_SUITE_P(Outages, ServerOutageTest,
                         ::testing::Values(Outage::StopImmediate, Outage::StopFast, Outage::SessionEnded,
                                           Outage::Frozen, Outage::FrozenBetweenActions),
                         outageName);

} // namespace
} // namespace tavik
