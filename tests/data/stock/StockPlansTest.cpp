#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace tavik {
namespace {

// How the stock statements read a file of some size: the document lists in
// their index's order (no sort of the whole list, which grows faster than
// the list), and a product's newest ledger row by one seek (not a read of
// every row of that product, once for each line of an audit or undo).
class StockPlansTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        // 3,000 documents of each kind over 200 days, entered out of date
        // order, many on one day: ties fall back on the ID.
        const std::string documents =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) ";
        const std::string day = "datetime('2009-01-01', '+' || ((i * 7919) % 200) || ' days')";
        exec(documents +
             "INSERT INTO rkd (BH, ddbh, DateOn, Employee, Descri, lx, ck) SELECT 'RKD' || i, 'C' || i, " +
             day + ", '甲', '备注' || i, '采购入库', '总库' FROM n;" + documents +
             "INSERT INTO ckd (BH, ddbh, DateOn, Employee, Descri, lx, ck) SELECT 'CKD' || i, 'L' || i, " +
             day + ", '甲', '备注' || i, '零售出库', '总库' FROM n;" + documents +
             "INSERT INTO zkd (BH, ckc, CKr, dateon, Employee, Descri) SELECT 'ZKD' || i, '总库', '分库', " +
             day + ", '甲', '备注' || i FROM n;" + documents +
             "INSERT INTO kctz (BH, LX, CK, TZSJ, Employee, Descri) SELECT 'TZ' || i, '盘盈盘亏', '总库', " +
             day + ", '甲', '备注' || i FROM n;");
        // A ledger of 20,000 rows, half of them one product's; its newest
        // row carries the code 'NEW'. One document's audit booked 50 rows.
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
             "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, bj) "
             "SELECT '器械', CASE WHEN i % 2 = 0 THEN '哑铃' ELSE '产品' || (i % 300) END, '品牌', '型号', "
             "1, 10, "
             "1000, '总库', 'B' || i, CASE WHEN i > 19900 AND i % 2 = 0 THEN '入库单:RKD1' END FROM n;"
             "UPDATE dqkc SET bh = 'NEW' WHERE dqKCID = 20000");
    }

    // Each statement `action` runs on this thread's connection, with the
    // plan SQLite gives it.
    struct Run {
        std::string sql, plan;
    };
    std::vector<Run> runs(const std::function<void(eTavecDBCall&)>& action) {
        eTavecDBCall dbc; // first: the trace goes on the connection it holds
        const auto connection = db::threadConnection(path());
        std::vector<std::string> statements;
        sqlite3_trace_v2(
            db::asFile(*connection).handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void* statement, void*) {
                const std::string text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
                static_cast<std::vector<std::string>*>(context)->push_back(text);
                return 0;
            },
            &statements);
        action(dbc);
        sqlite3_trace_v2(db::asFile(*connection).handle(), 0, nullptr, nullptr);
        std::vector<Run> found;
        for (const auto& sql : statements) {
            if (sql.starts_with("BEGIN") || sql.starts_with("COMMIT") || sql.starts_with("ROLLBACK"))
                continue;
            std::string plan;
            db::Command explain(*connection, "EXPLAIN QUERY PLAN " + sql);
            for (auto rs = explain.open(); !rs.eof(); rs.moveNext())
                plan += rs.text(3) + "\n";
            found.push_back({sql, plan});
        }
        return found;
    }
    // The plan of the one statement of `action` that reads `table`.
    std::string planReading(const std::string& table, const std::function<void(eTavecDBCall&)>& action) {
        std::string plans;
        int reading = 0;
        for (const auto& run : runs(action))
            if (run.sql.find("FROM " + table + " ") != std::string::npos) {
                plans += run.plan;
                ++reading;
            }
        EXPECT_EQ(reading, 1) << "statements reading " << table;
        return plans;
    }

    // The list's IDs in the order the facade gives them, and in the order the
    // same ORDER BY gives by sorting the table itself.
    template <class R> static std::vector<std::string> ids(const Records<R>& records) {
        std::vector<std::string> out;
        for (const auto& r : *records)
            out.push_back(r.ID);
        return out;
    }
    std::vector<std::string> sorted(const std::string& table, const std::string& key,
                                    const std::string& order) {
        std::vector<std::string> out;
        db::Command sort(*db::threadConnection(path()),
                         "SELECT " + key + " FROM " + table + " NOT INDEXED ORDER BY " + order);
        for (auto rs = sort.open(); !rs.eof(); rs.moveNext())
            out.push_back(rs.rawText(0));
        return out;
    }

    void expectListsReadInIndexOrderAndLedgerLookupsSeek() {
        const struct {
            std::string table, index, key, order;
            std::function<std::vector<std::string>(eTavecDBCall&)> list;
        } lists[] = {
            {"rkd", "rkd_list", "rkdID", "DateOn DESC, rkdID DESC",
             [](eTavecDBCall& d) { return ids(d.ShowRKD()); }},
            {"ckd", "ckd_list", "ckdID", "DateOn DESC, ckdID DESC",
             [](eTavecDBCall& d) { return ids(d.ShowCKD()); }},
            {"zkd", "zkd_list", "zkdID", "dateon DESC, zkdID DESC",
             [](eTavecDBCall& d) { return ids(d.ShowZKD()); }},
            {"kctz", "kctz_list", "kctzID", "TZSJ, kctzID",
             [](eTavecDBCall& d) { return ids(d.ShowKCTZ()); }},
        };
        for (const auto& l : lists) {
            std::vector<std::string> listed;
            EXPECT_EQ(planReading(l.table, [&](eTavecDBCall& d) { listed = l.list(d); }),
                      "SCAN " + l.table + " USING COVERING INDEX " + l.index + "\n");
            EXPECT_EQ(listed.size(), 3000u);
            EXPECT_EQ(listed, sorted(l.table, l.key, l.order)) << l.table << ": same rows, same order";
        }

        std::string code;
        const std::string newest = planReading("dqkc", [&](eTavecDBCall& d) {
            code = d.ShowDQKCStatus("器械", "哑铃", "品牌", "型号")->front().BH;
        });
        EXPECT_EQ(newest, "SEARCH dqkc USING INDEX dqkc_product (lxmc=? AND MC=? AND fac=? AND jxtype=?)\n");
        EXPECT_EQ(code, "NEW");

        // An audit's rows copy their product's newest row: seeks, no scan.
        std::string audit;
        const std::string mark = "入库单:RKD2";
        for (const auto& run : runs([&](eTavecDBCall& d) {
                 d.AddDQKCOfLines({{"器械", "哑铃", "品牌", "型号", "1", "10", "10", "总库"},
                                   {"器械", "产品7", "品牌", "型号", "1", "10", "10", "总库"}},
                                  &mark);
             }))
            if (run.sql.starts_with("INSERT INTO dqkc"))
                audit += run.plan;
        EXPECT_EQ(audit.find("SCAN dqkc"), std::string::npos) << audit;
        EXPECT_NE(audit.find("SEARCH dqkc USING INDEX dqkc_product (lxmc=? AND MC=? AND fac=? AND jxtype=?)"),
                  std::string::npos)
            << audit;
        EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = '入库单:RKD2' AND bh IN ('NEW', 'B19807')"), 2)
            << "each row carries its product's newest code";

        // The undo looks up each booked row's product: one seek each.
        std::string undo;
        for (const auto& run : runs([](eTavecDBCall& d) { d.ReverseDQKCOfDocument("入库单:RKD1", 1); }))
            if (run.sql.starts_with("INSERT INTO dqkc"))
                undo += run.plan;
        EXPECT_NE(undo.find("CORRELATED SCALAR SUBQUERY"), std::string::npos) << undo;
        EXPECT_NE(undo.find("SEARCH dqkc USING COVERING INDEX dqkc_product (lxmc=? AND MC=? AND fac=? AND "
                            "jxtype=?)"),
                  std::string::npos)
            << undo;
        EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = '撤销:入库单:RKD1' AND bh = 'NEW'"), 50)
            << "each reversal carries its product's newest code";
    }
};

TEST_F(StockPlansTest, ListsReadInIndexOrderAndLedgerLookupsSeekInANewFile) {
    db::releaseThreadConnection(); // opened afresh, the file gains its statistics
    expectListsReadInIndexOrderAndLedgerLookupsSeek();
}

// A file made before these indexes, with its date indexes and the
// statistics its sessions left for them, gets them when opened. A session's
// analysis is bounded and may count an index at half its rows (as on the
// benchmark's files): were the date index kept, the planner would read each
// list through it, a row lookup for each document, not the new index alone.
TEST_F(StockPlansTest, ListsReadInIndexOrderAndLedgerLookupsSeekInAnOlderFileOnceOpened) {
    exec("DROP INDEX rkd_list; DROP INDEX ckd_list; DROP INDEX zkd_list; DROP INDEX kctz_list; "
         "DROP INDEX dqkc_product; CREATE INDEX rkd_date ON rkd (DateOn); CREATE INDEX ckd_date ON ckd "
         "(DateOn); "
         "CREATE INDEX zkd_date ON zkd (dateon); CREATE INDEX kctz_date ON kctz (TZSJ); ANALYZE; "
         "UPDATE sqlite_stat1 SET stat = '1500 1' WHERE idx LIKE '%\\_date' ESCAPE '\\'");
    db::releaseThreadConnection();
    expectListsReadInIndexOrderAndLedgerLookupsSeek();
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE name LIKE '%\\_date' ESCAPE '\\'"), 0);
}

} // namespace
} // namespace tavik
