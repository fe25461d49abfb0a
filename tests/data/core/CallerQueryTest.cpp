// Statements written by callers -- window queries and the generic query --
// run under the library's rules: their own tables only, no secret, only the
// functions windows need, bounded work, and dates only where marked.

#include "db/CallerQuery.h"
#include "core/PasswordHash.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <span>
#include <thread>

namespace tavik {
namespace {

class CallerQueryTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        exec("UPDATE employee SET Password = '" + hashPassword("s3cret") +
             "' WHERE UserN = 'admin';"
             "INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C1', '甲'), ('2010.5.27', '乙'), "
             "('1.2.3', '丙');"
             "INSERT INTO jf (CustomerNumber, JF, MM) VALUES ('C1', 10, '" +
             hashPassword("card") +
             "'), ('2010.5.27', 20, '407958'), ('1.2.3', 30, '407958');"
             "INSERT INTO ys (YSBH, wldw, FK, FKSJ, status) VALUES "
             "('SKD1', 'C1', 5, '2010-05-27 09:05:03', '完成'), ('SKD2', 'C1', 7, '2010-05-28 00:00:00', "
             "'完成')");
    }

    // The refusal a query meets, "" when it is prepared.
    std::string refusal(const std::string& sql, std::vector<std::string> tables) {
        const auto connection = connect();
        db::CallerQuery query(*connection, std::move(tables), "查询");
        try {
            query.prepare(sql, {});
            return "";
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), db::LibraryError::BadQuery) << sql;
            return error.description();
        }
    }
};

TEST_F(CallerQueryTest, ReadsOnlyItsOwnTablesOfTheDatabaseAndOnlyWindowFunctions) {
    const std::vector<std::string> income{"ys", "cus"};
    for (const char* allowed :
         {"SELECT * FROM ys, cus WHERE ys.wldw = cus.CustomerNumber AND ys.BH LIKE '%' ESCAPE '\\'",
          "SELECT strftime('%Y', FKSJ) AS yea, round(sum(FK), 2), count(*) FROM ys GROUP BY yea",
          "SELECT DATEPART('m', FKSJ), ifnull(BH, ''), upper(trim(wldw)), is_number(BH) FROM ys",
          "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3) SELECT x FROM n"})
        EXPECT_EQ(refusal(allowed, income), "") << allowed;

    using Refused = std::pair<const char*, const char*>;
    const Refused refused[] = {
        {"SELECT UserN FROM employee", "查询不能读取表 employee"},
        {"SELECT BH FROM ys UNION SELECT Password FROM employee", "查询不能读取表 employee"},
        {"SELECT count(*) FROM employee", "查询不能读取表 employee"},
        {"WITH e AS (SELECT 1) SELECT count(*) FROM employee, e", "查询不能读取表 employee"},
        {"SELECT BH FROM ys WHERE YSID IN (SELECT EmployeeID FROM employee)", "查询不能读取表 employee"},
        {"SELECT length(fts3_tokenizer('simple'))", "查询不能使用函数 fts3_tokenizer"},
        {"SELECT hex(BH) FROM ys", "查询不能使用函数 hex"},
        {"SELECT length(randomblob(1000000000))", "查询不能使用函数 randomblob"},
        {"SELECT load_extension('x')", "查询不能使用函数 load_extension"},
        {"DELETE FROM ys", "只能执行查询语句"},
    };
    for (const auto& [sql, reason] : refused)
        EXPECT_EQ(refusal(sql, income), reason) << sql;
    // The engine's own catalogue and commands.
    const Refused onFile[] = {
        {"SELECT name, sql FROM sqlite_master", "查询不能读取系统表"},
        {"SELECT * FROM sqlite_schema", "查询不能读取系统表"},
        {"SELECT * FROM main.jf", "查询不能读取表 jf"},
        {"SELECT * FROM pragma_table_info('ys')", "只能执行查询语句"},
        {"ATTACH DATABASE '/tmp/x.db' AS x", "只能执行查询语句"},
        {"PRAGMA case_sensitive_like = 1", "只能执行查询语句"},
    };
    // Every way round the rules the server's SQL offers: a function however
    // spelled, those that reach another desk's session or hold a lock past
    // the query, the catalogue, another schema, a second statement, a write
    // or a lock inside a SELECT, and text the server reads otherwise than
    // the checks would.
    const Refused onServer[] = {
        {"SELECT pg_terminate_backend(1)", "查询不能使用函数 pg_terminate_backend"},
        {"SELECT pg_advisory_lock(1)", "查询不能使用函数 pg_advisory_lock"},
        {"SELECT \"pg_sleep\"(1)", "查询不能使用函数 pg_sleep"},
        {"SELECT pg_catalog.pg_sleep(1)", "查询不能读取系统表"},
        {"SELECT upper(BH), x.upper(BH) FROM ys x", "查询不能使用函数 upper"},
        {"SELECT BH, pg_sleep(1) AS materialized FROM ys", "查询不能使用函数 pg_sleep"},
        {"WITH n(x) AS (SELECT 1) SELECT set_config('a.b', 'c', false) FROM n",
         "查询不能使用函数 set_config"},
        {"SELECT txid_current()", "查询不能使用函数 txid_current"},
        {"SELECT nextval('ys_ysid_seq')", "查询不能使用函数 nextval"},
        {"SELECT * FROM pg_authid", "查询不能读取系统表"},
        {"SELECT * FROM information_schema.tables", "查询不能读取系统表"},
        {"SELECT * FROM public.jf", "查询不能读取表 jf"},
        {"SELECT BH FROM ys; SELECT 1", "只能执行一条查询语句"},
        {"WITH d AS (DELETE FROM ys RETURNING *) SELECT * FROM d", "只能执行查询语句"},
        {"SELECT * FROM ys FOR SHARE", "只能执行查询语句"},
        {"SELECT E'\\' || BH FROM ys", "查询不能使用写法 E'"},
        {"SELECT $x$, BH FROM ys", "查询不能使用写法 $"},
        {"SELECT * FROM U&\"pg\\005fauthid\"", "查询不能使用写法 U&"},
    };
    for (const auto& [sql, reason] :
         test::onServer() ? std::span<const Refused>(onServer) : std::span<const Refused>(onFile))
        EXPECT_EQ(refusal(sql, income), reason) << sql;
    // A table the plan reads, however the text hides it.
    if (test::onServer()) {
        EXPECT_EQ(refusal("SELECT * FROM \"cus\" c JOIN (SELECT * FROM jf) j USING (CustomerNumber)", income),
                  "查询不能读取表 jf");
    }

    // A table of another database is not the query's, whatever its name.
    const auto connection = connect();
    connection->exec("CREATE TEMP TABLE ys (BH TEXT)");
    db::CallerQuery query(*connection, income, "查询");
    EXPECT_THROW(query.prepare(test::onServer() ? "SELECT BH FROM pg_temp.ys" : "SELECT BH FROM temp.ys", {}),
                 db::DbError);
}

// A figure a window's query joins to text reads as on the file ("10.0",
// "5.0,7.0"), and a whole number as it is: not as the server writes a double.
TEST_F(CallerQueryTest, AFigureJoinedToTextReadsAsOnTheFile) {
    const auto connection = connect();
    db::CallerQuery query(*connection, {"ys", "jf"}, "查询");
    auto command = query.prepare(
        "SELECT (SELECT JF || '分' FROM jf WHERE CustomerNumber = 'C1'), '共' || sum(FK), group_concat(FK), "
        "group_concat(ysID, ';'), count(*) || '笔', group_concat(FK || '/' || ysID, ' ') "
        "FROM (SELECT * FROM ys ORDER BY ysID)",
        {});
    auto rs = command.open();
    ASSERT_FALSE(rs.eof());
    const std::vector<std::string> read = {rs.rawText(0), rs.rawText(1), rs.rawText(2),
                                           rs.rawText(3), rs.rawText(4), rs.rawText(5)};
    EXPECT_EQ(read, (std::vector<std::string>{"10.0分", "共12.0", "5.0,7.0", "1;2", "2笔", "5.0/1 7.0/2"}));
}

TEST_F(CallerQueryTest, SecretsReadAsNullWhateverTheExpression) {
    eTavecDBCall dbc;
    for (const char* expression :
         {"Password", "Password || ''", "lower(Password)", "substr(Password, 2)",
          "(SELECT max(Password) FROM employee)", "coalesce(Password, 'none')",
          "(WITH p AS (SELECT Password AS q FROM employee) SELECT max(q) FROM p)",
          "(WITH RECURSIVE p(q) AS (SELECT Password FROM employee) SELECT max(q) FROM p)"}) {
        dbc.ExecuteSql(std::string("SELECT EmployeeID, ") + expression + " AS leak FROM employee");
        auto& rs = dbc.SqlResultRs();
        ASSERT_TRUE(rs.isOpen()) << expression;
        ASSERT_EQ(rs.recordCount(), 1) << expression;
        EXPECT_TRUE(rs.field("leak").empty() || rs.field("leak") == "none")
            << expression << ": " << rs.field("leak");
    }
    if (test::onServer()) { // a whole row, the caller's WITH clause of the table's name
        for (const char* sql :
             {"SELECT EmployeeID, CAST(e AS TEXT) AS leak FROM employee e",
              "WITH x AS (SELECT * FROM employee) SELECT EmployeeID, x.Password AS leak FROM x"}) {
            dbc.ExecuteSql(sql);
            ASSERT_TRUE(dbc.SqlResultRs().isOpen()) << sql;
            EXPECT_EQ(dbc.SqlResultRs().field("leak").find('$'), std::string::npos) << sql;
        }
    }
    // Nor can a condition tell anything about the stored hash.
    dbc.ExecuteSql("SELECT EmployeeID FROM employee WHERE Password LIKE '$%' OR length(Password) > 0");
    EXPECT_EQ(dbc.SqlResultRs().recordCount(), 0);

    // The generic query is the operator editors': no other table, no system table.
    for (const char* other : {"SELECT * FROM cus", "SELECT MM FROM jf", "SELECT sql FROM sqlite_master"}) {
        dbc.ExecuteSql(other);
        EXPECT_FALSE(dbc.SqlResultRs().isOpen()) << other;
    }

    // The editors still change rows, a password included, which is hashed.
    dbc.ExecuteSql("SELECT EmployeeID, UserN, Password FROM employee WHERE UserN = ?",
                   {std::string("admin")});
    auto& rs = dbc.SqlResultRs();
    EXPECT_TRUE(rs.isUpdatable());
    EXPECT_TRUE(rs.isNull("Password"));
    rs.setField("Password", "new one");
    rs.update();
    EXPECT_TRUE(verifyPassword("new one", scalar("SELECT Password FROM employee WHERE UserN = 'admin'")));
}

TEST_F(CallerQueryTest, RunawayQueriesStopWithAClearErrorAndFreeTheFile) {
    db::CallerQuery::setLimits({std::chrono::milliseconds(300), 1000});
    eTavecDBCall dbc;
    const std::string endlessRows =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x AS YSID FROM n";
    const std::string endlessWork =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) AS YSID FROM n";
    // The reason a query was stopped.
    auto stopped = [&](const std::string& sql) {
        try {
            dbc.ShowSRWN(sql, {});
            ADD_FAILURE() << "ran to the end: " << sql;
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), db::LibraryError::QueryTooLarge);
            return error.description();
        }
        return std::string();
    };
    // The server hands a query's rows whole: one that never ends stops at its time.
    EXPECT_EQ(stopped(endlessRows), test::onServer() ? "查询运行超过 0.3 秒，已停止。请缩小查询范围。"
                                                     : "查询结果超过 1000 行，已停止。请缩小查询范围。");
    EXPECT_EQ(stopped("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) "
                      "SELECT x AS YSID FROM n"),
              "查询结果超过 1000 行，已停止。请缩小查询范围。");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(stopped(endlessWork), "查询运行超过 0.3 秒，已停止。请缩小查询范围。");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    dbc.ExecuteSql("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                   "SELECT x AS EmployeeID FROM n");
    EXPECT_FALSE(dbc.SqlResultRs().isOpen());

    // The stopped queries hold no lock: another desk writes at once.
    db::Connection::setBusyTimeout(std::chrono::milliseconds(100));
    EXPECT_NO_THROW(exec("UPDATE jf SET JF = 11 WHERE CustomerNumber = 'C1'"));
    // The query's transaction ends with it, stopped or not.
    const auto connection = connect();
    for (const char* sql : {"SELECT YSID FROM ys", endlessWork.c_str()}) {
        {
            db::CallerQuery query(*connection, {"ys"}, "查询");
            try {
                query.read([&] { return query.prepare(sql, {}).open().eof(); });
            } catch (const db::DbError&) {
            }
        }
        EXPECT_FALSE(connection->inTransaction()) << sql;
    }
    // And an ordinary query of the same object still runs.
    EXPECT_EQ(dbc.ShowSRWN("SELECT YSID FROM ys", {})->size(), 2u);
}

// A doubling string once ran 46 s and took 3 GB before SQLite's own 1 GB
// limit stopped it; under a 2 GB memory limit the desk died.
TEST_F(CallerQueryTest, AQueryMakingAHugeValueStopsAtOnceAndTheLimitIsOnlyTheCallers) {
    eTavecDBCall dbc;
    const auto started = std::chrono::steady_clock::now();
    try {
        dbc.ShowJFByWN("WITH RECURSIVE r(i,s) AS (SELECT 1,'x' UNION ALL SELECT i+1,s||s FROM r WHERE i<40) "
                       "SELECT max(length(s)) AS CustomerNumber FROM r",
                       {});
        ADD_FAILURE() << "ran to the end";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), db::LibraryError::QueryTooLarge);
        EXPECT_EQ(error.description(), "查询产生的值超过 1000000 字节，已停止。请缩小查询范围。");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // A value bound to a caller's query is held to the same length.
    EXPECT_THROW(dbc.ShowJFByWN("SELECT ? AS CustomerNumber", {std::string(1'000'001, 'x')}), db::DbError);
    EXPECT_EQ(dbc.ShowJFByWN("SELECT length(?) AS CustomerNumber", {std::string(1'000'000, 'x')})
                  ->front()
                  .CustomerNumber,
              "1000000");
    // The library's own statements on the same connection keep SQLite's limit.
    const std::string longRemark(2'000'000, 'x');
    EXPECT_EQ(dbc.AddHK("C1", "C9", "甲", "2010-5-27", "admin", longRemark), 1);
    EXPECT_EQ(count("SELECT length(Descri) FROM hk"), 2'000'000);
}

TEST_F(CallerQueryTest, OnlyValuesMarkedAsDatesAreReadAsDates) {
    eTavecDBCall dbc;
    const std::string byCard = "SELECT cus.CustomerNumber, CustomerName FROM cus, jf "
                               "WHERE cus.CustomerNumber = jf.CustomerNumber AND jf.CustomerNumber = ?";
    // Card numbers that look like dates are card numbers.
    for (const char* card : {"2010.5.27", "1.2.3"}) {
        auto found = dbc.ShowJFByWN(byCard, {std::string(card)});
        ASSERT_EQ(found->size(), 1u) << card;
        EXPECT_EQ(found->front().CustomerNumber, card);
    }
    // Marked dates compare with stored dates in any form an operator writes.
    const std::string day = "SELECT YSBH FROM ys WHERE FKSJ >= ? AND FKSJ <= ?";
    auto found = dbc.ShowSRWN(day, {db::date("2010.5.27"), db::date("#2010/5/27 23:59:59#")});
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().YSBH, "SKD1");
    EXPECT_TRUE(dbc.ShowSRWN(day, {std::string("2010.5.27"), std::string("2010-5-27 23:59:59")})->empty())
        << "unmarked text is compared as it is";
    try {
        dbc.ShowSRWN(day, {db::date("2010-2-30"), db::date("2010-5-27")});
        ADD_FAILURE() << "a marked value that is no date";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), db::LibraryError::BadDate);
    }
}

} // namespace
} // namespace tavik
