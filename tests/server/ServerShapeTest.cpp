// Desks of another program version on a club's server: a club made by an
// earlier program is brought forward once, however many desks start at that
// moment, while a desk of that earlier program already running keeps
// serving; a club of a later program is served as it is. Each desk a
// process of its own.

#include "db/server/ServerShape.h"
#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/Desks.h"
#include "support/Killing.h"
#include "support/Recharges.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace tavik {
namespace {

using db::server::ShapeNumber;

class ServerShapeTest : public test::RechargeDatabase {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::onServer()) << "run with --tavik-engine=server";
        RechargeDatabase::SetUp();
        exec("INSERT INTO hyhd (MC, BH, Descri) VALUES ('晨跑', 'H1', '每天早上')");
    }
    void TearDown() override {
        db::server::setOwnShapeNumber(std::nullopt);
        RechargeDatabase::TearDown();
    }

    // The first value `sql` answers, straight from the server: no desk's
    // opening meets the club on the way.
    std::string raw(const std::string& sql) {
        std::unique_ptr<PGconn, decltype(&PQfinish)> session(PQconnectdb(path().c_str()), &PQfinish);
        std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(session.get(), sql.c_str()), &PQclear);
        const auto status = PQresultStatus(result.get());
        EXPECT_TRUE(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            << sql << ": " << PQerrorMessage(session.get());
        return status == PGRES_TUPLES_OK && PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
    }

    // The club as the program of the shape before this one made it: without
    // a later table, a column, an index and a function.
    void makeOlder() {
        raw("DROP TABLE login_failure; ALTER TABLE hyhd DROP COLUMN descri; DROP INDEX ys_open; "
            "DROP FUNCTION instr(text, text); UPDATE server_shape SET shape = shape - 1, fingerprint = "
            "'older'");
    }
    // What the club holds of what makeOlder() took away, by name.
    std::string laterHeld() {
        return raw(
            "SELECT concat_ws(' ', to_regclass('login_failure'), to_regclass('ys_open'), "
            "(SELECT attname FROM pg_attribute WHERE attrelid = 'hyhd'::regclass AND attname = 'descri' "
            "AND NOT attisdropped), to_regprocedure('instr(text, text)'))");
    }
    std::string shapes() {
        return raw("SELECT string_agg(shape || ' ' || fingerprint, ', ' ORDER BY shape, reached_at) FROM "
                   "server_shape");
    }
};

// What a desk does: the activities' list (every column of a table that
// gains one) and a recharge.
bool serves(const std::string& handler) {
    eTavecDBCall dbc;
    const auto activities = dbc.ShowHYHD();
    return activities && activities->size() == 1 && (*activities)[0].MC.str() == "晨跑" &&
           test::recharge("C1", "1", handler);
}

// Flags the test and a desk process share.
struct Shared {
    std::atomic<bool> ready{false}, stop{false};
};

// Four desks start together on a club of the shape before; a desk of that
// earlier program serves from before they start until after: the club is
// brought forward once, every desk serves, and the earlier desk's statements
// (the list kept prepared since before the column came) keep serving.
TEST_F(ServerShapeTest, AnOlderClubIsBroughtForwardOnceByDesksStartingTogetherWhileAnEarlierDeskServes) {
    makeOlder();
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared;
    const pid_t earlier = test::startChild([&] {
        db::server::setOwnShapeNumber(ShapeNumber - 1); // a desk of the earlier program
        if (!serves("旧"))
            throw std::runtime_error("the earlier desk did not serve its own club");
        shared->ready = true;
        while (!shared->stop)
            if (!serves("旧"))
                throw std::runtime_error(
                    "the earlier desk stopped serving while the club was brought forward");
        if (!serves("旧"))
            throw std::runtime_error("the earlier desk stopped serving after the club was brought forward");
    });
    while (!shared->ready && waitpid(earlier, nullptr, WNOHANG) == 0)
        sched_yield();

    test::DeskBarrier together(4);
    const auto statuses = test::runDesks(4, [&](int) {
        together.arriveAndWait();
        if (!serves("新"))
            return 1;
        // What the club lacked, as this program uses it.
        const auto connection = db::threadConnection(path());
        db::Command read(*connection, "SELECT (SELECT count(*) FROM login_failure) + instr('ab', 'b') + "
                                      "(SELECT count(*) FROM hyhd WHERE Descri IS NULL)");
        return read.open().integer(0) == 3 ? 0 : 2;
    });
    shared->stop = true;
    const int earlierStatus = test::statusOf(earlier);
    munmap(memory, sizeof(Shared));

    EXPECT_EQ(statuses, std::vector<int>(4, 0));
    EXPECT_TRUE(WIFEXITED(earlierStatus) && WEXITSTATUS(earlierStatus) == 0) << earlierStatus;
    EXPECT_EQ(shapes(), std::to_string(ShapeNumber - 1) + " older, " + std::to_string(ShapeNumber) + " " +
                            std::string(db::server::ShapeFingerprint))
        << "brought forward once";
    EXPECT_EQ(laterHeld(), "login_failure ys_open descri instr(text,text)");
    EXPECT_EQ(count("SELECT count(*) FROM czjl WHERE Employee = '新'"), 4);
}

// A later key that an older club's rows break (two activities of one
// number) is left out, as on a file: the rest is brought forward, the shape
// recorded, and the desk serves, the units checking the key themselves.
TEST_F(ServerShapeTest, AnOlderClubWhoseRowsBreakALaterKeyIsBroughtForwardWithoutThatIndex) {
    makeOlder();
    raw("DROP INDEX hyhd_number; INSERT INTO hyhd (MC, BH) VALUES ('夜跑', 'H1')");
    eTavecDBCall dbc;
    const auto activities = dbc.ShowHYHD();
    ASSERT_TRUE(activities.has_value());
    EXPECT_EQ(activities->size(), 2u);
    EXPECT_TRUE(test::recharge("C1", "1", "新"));
    EXPECT_EQ(laterHeld(), "login_failure ys_open descri instr(text,text)");
    EXPECT_EQ(raw("SELECT to_regclass('hyhd_number')"), "");
    EXPECT_EQ(shapes(), std::to_string(ShapeNumber - 1) + " older, " + std::to_string(ShapeNumber) + " " +
                            std::string(db::server::ShapeFingerprint));
}

// A club of a later program (a shape this one does not know, with a table
// and column this one lacks, an index and a function it changed) is served
// as it is: nothing brought back, nothing dropped, no shape recorded.
TEST_F(ServerShapeTest, ALaterClubIsServedAndLeftAsItIs) {
    raw("ALTER TABLE hyhd ADD COLUMN later_note text; CREATE TABLE later_table (x bigint); DROP INDEX "
        "ys_open; "
        "CREATE OR REPLACE FUNCTION instr(a text, b text) RETURNS integer LANGUAGE sql AS 'SELECT 42'; "
        "UPDATE server_shape SET shape = shape + 1, fingerprint = 'later'");
    EXPECT_TRUE(serves("甲"));
    EXPECT_EQ(shapes(), std::to_string(ShapeNumber + 1) + " later");
    EXPECT_EQ(
        raw("SELECT concat_ws(' ', to_regclass('later_table'), to_regclass('ys_open'), instr('a', 'b'), "
            "(SELECT attname FROM pg_attribute WHERE attrelid = 'hyhd'::regclass AND "
            "attname = 'later_note'))"),
        "later_table 42 later_note");
    EXPECT_EQ(count("SELECT count(*) FROM czjl WHERE Employee = '甲'"), 1);
}

} // namespace
} // namespace tavik
