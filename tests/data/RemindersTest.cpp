/*
 * Checks the reminders eTavecDBCall gives: cards about to end, birthdays to come, open charges and
 * the stored settings. Rows go in by raw SQL with dates set around the fixed clock, so the limits
 * can be tested to the day. The plan test goes below the facade: openChargesPlan traces the
 * thread's own connection while the facade runs its query, then has SQLite explain the captured
 * text on that connection.
 */
#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace tavik {
namespace {

// The clock stands at 2010-05-27 09:05:03.
class RemindersTest : public test::TestDatabase {
protected:
    // A null date becomes SQL NULL. The other arguments go into the statement as they stand, so
    // they must hold no quote.
    void member(const std::string& number, const char* endDate, const char* birthdate) {
        exec("INSERT INTO cus (CustomerNumber, CustomerName, Phone, JSSJ, Birthdate) VALUES ('" + number +
             "', '会员" + number + "', '139', " + (endDate ? "'" + std::string(endDate) + "'" : "NULL") +
             ", " + (birthdate ? "'" + std::string(birthdate) + "'" : "NULL") + ")");
    }
    template <class R> static std::vector<std::string> numbers(const Records<R>& records) {
        std::vector<std::string> out;
        for (const auto& r : *records)
            out.push_back(r.CustomerNumber);
        // Sorted so that the tests compare which members came back, not their order.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(RemindersTest, CardsEndingFromTodayWithinTheLeadDays) {
    member("A", "2010-05-26 00:00:00", nullptr); // ended yesterday
    member("B", "2010-05-27 00:00:00", nullptr); // today, earlier than now
    member("C", "2010-06-16 00:00:00", nullptr); // today + 20
    member("D", "2010-06-17 00:00:00", nullptr); // today + 21
    member("E", nullptr, nullptr);
    member("F", "2010-05-27 23:59:59", nullptr); // today, later than now
    eTavecDBCall dbc;
    // Counted from midnight today, not from now, so B is in; 27 May + 20 days is 16 June 00:00:00,
    // which takes C and leaves D.
    EXPECT_EQ(numbers(dbc.ShowDQ(20)), (std::vector<std::string>{"B", "C", "F"}));
    // With 0 days the upper limit is today's midnight too: B lies on it, F at 23:59:59 is past it.
    EXPECT_EQ(numbers(dbc.ShowDQ(0)), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(dbc.ShowDQ(-1)->empty());

    const Cus card = dbc.ShowDQ(20)->front();
    EXPECT_EQ(card.JSSJ, "2010-5-27");
    EXPECT_EQ(card.CustomerName, "会员B");
    EXPECT_EQ(card.Phone, "139");
    EXPECT_EQ(card.ID, ""); // this reader leaves the ID empty
}

TEST_F(RemindersTest, BirthdaysFromTodayWithinThisMonthOnly) {
    member("A", nullptr, "1980-05-26 00:00:00"); // yesterday
    member("B", nullptr, "1980-05-27 00:00:00"); // today
    member("C", nullptr, "1999-05-31 00:00:00"); // last day of the month
    member("D", nullptr, "1980-06-01 00:00:00"); // next month
    member("E", nullptr, "2000-02-29 00:00:00"); // leap day, another month
    eTavecDBCall dbc;
    // The year of birth does not count. Twenty days would reach into June, but the month's end
    // cuts the range, so D on 1 June is out.
    EXPECT_EQ(numbers(dbc.ShowSR(20)), (std::vector<std::string>{"B", "C"}));
    // Today is the first of the days counted, so 1 gives today alone and 0 gives none, whereas
    // ShowDQ(0) still finds a card ending today.
    EXPECT_EQ(numbers(dbc.ShowSR(1)), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(dbc.ShowSR(0)->empty());
    const Cus birthday = dbc.ShowSR(1)->front();
    EXPECT_EQ(birthday.Birthdate, "1980-5-27");
    EXPECT_FALSE(birthday.ID.empty());
}

TEST_F(RemindersTest, OpenChargesOfMembersOnly) {
    member("M1", nullptr, nullptr);
    // Only YS1 qualifies: YS2 is finished, YS3 has a NULL status, and no member has YS4's number
    // 1001.
    exec("INSERT INTO ys (status, wldw, BH, Descri, YF, zkl, sl, SumFee, Employee, DateOn, Descri1) VALUES "
         "('未完成', 'M1', 'YS1', '私教课', 200, 0.9, 2, 360, '李教练', '2010-05-20 10:00:00', '备注'),"
         "('完成',   'M1', 'YS2', '饮料',   5,   1,   1, 5,   '李教练', '2010-05-20 10:00:00', NULL),"
         "(NULL,     'M1', 'YS3', '毛巾',   5,   1,   1, 5,   '李教练', '2010-05-20 10:00:00', NULL),"
         "('未完成', '1001', 'YS4', '门票', 30,  1,   1, 30,  '李教练', '2010-05-20 10:00:00', NULL)");
    eTavecDBCall dbc;
    auto open = dbc.ShowSKJLByAll();
    ASSERT_EQ(open->size(), 1u);
    const YS& line = open->front();
    EXPECT_EQ(line.BH, "YS1");
    EXPECT_EQ(line.CustomerNumber, "M1");
    EXPECT_EQ(line.CustomerName, "会员M1");
    EXPECT_EQ(line.YF, "200");
    EXPECT_EQ(line.ZKL, "0.9");
    EXPECT_EQ(line.SumFee, "360");
    EXPECT_EQ(line.DateOn, "2010-5-20 10:00:00");
    EXPECT_EQ(line.Descri1, "备注");

    // A file made before card numbers were unique may hold two members of one card.
    exec("DROP INDEX cus_card_unique");
    // Charges are matched to members by card number, so one open charge and two members of card M1
    // give two rows.
    member("M1", nullptr, nullptr);
    EXPECT_EQ(dbc.ShowSKJLByAll()->size(), 2u);
}

// The SQLite plan of the statement ShowSKJLByAll runs on this thread's
// connection, one line per step.
std::string openChargesPlan(const std::string& path) {
    const auto connection = db::threadConnection(path);
    std::string sql;
    // The callback captures nothing, as a C function pointer requires, and reaches sql through the
    // context pointer. It keeps the last statement that mentions FROM ys.
    sqlite3_trace_v2(
        db::asFile(*connection).handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            const std::string text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            if (text.find("FROM ys") != std::string::npos)
                *static_cast<std::string*>(context) = text;
            return 0;
        },
        &sql);
    eTavecDBCall().ShowSKJLByAll();
    // Tracing stops before the explain, whose own text also contains FROM ys, and before sql,
    // which the callback writes to, goes out of scope.
    sqlite3_trace_v2(db::asFile(*connection).handle(), 0, nullptr, nullptr);
    std::string plan;
    db::Command explain(*connection, "EXPLAIN QUERY PLAN " + sql);
    for (auto rs = explain.open(); !rs.eof(); rs.moveNext())
        plan += rs.text(3) + "\n";
    return plan;
}

// Without the planner's statistics SQLite reads every charge line to find
// the few open ones; a file gets them when it is first opened or restored.
TEST_F(RemindersTest, OpenChargesReadOnlyTheOpenLinesOfANewOrRestoredFile) {
    // One charge in 100 is open: 4000 / 100 = 40, shared by M1 and M101 (i = 100 gives 1 + 100 %
    // 200 = 101). Emptying sqlite_stat1 leaves the file without statistics.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
         "INSERT INTO cus (CustomerNumber, CustomerName) SELECT 'M' || i, '会员' || i FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
         "INSERT INTO ys (wldw, SumFee, status) SELECT 'M' || (1 + i % 200), 10, "
         "CASE WHEN i % 100 = 0 THEN '未完成' ELSE '完成' END FROM n;"
         "DELETE FROM sqlite_stat1");
    const auto readsOpenLines = [](const std::string& plan) {
        return plan.find("SCAN ys USING INDEX ys_open") != std::string::npos;
    };
    // Makes the next call open the file anew, which is when the missing statistics are made.
    db::releaseThreadConnection();
    EXPECT_TRUE(readsOpenLines(openChargesPlan(path()))) << openChargesPlan(path());
    EXPECT_EQ(eTavecDBCall().ShowSKJLByAll()->size(), 40u);

    // A backup made before any statistics, restored.
    const std::string backup = path() + ".backup";
    db::backupDatabase(path(), backup);
    {
        db::FileConnection file(backup);
        file.exec("DELETE FROM sqlite_stat1");
    }
    db::restoreDatabase(backup, path());
    EXPECT_TRUE(readsOpenLines(openChargesPlan(path()))) << openChargesPlan(path());
    EXPECT_EQ(eTavecDBCall().ShowSKJLByAll()->size(), 40u);
}

TEST_F(RemindersTest, ReminderSettingsComeWithTheDatabase) {
    eTavecDBCall dbc;
    auto settings = dbc.QXSerach();
    ASSERT_EQ(settings->size(), 1u);
    EXPECT_FALSE(settings->front().QX.empty());
    // Without the row the reader gives an empty set, not a missing value.
    exec("DELETE FROM tx");
    EXPECT_TRUE(dbc.QXSerach()->empty());
}

} // namespace
} // namespace tavik
