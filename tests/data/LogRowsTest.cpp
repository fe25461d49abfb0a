// The logs that grow by the day (rota, leave, training, recharges), the
// windows' pick lists, the member picker's lookups and the statistics queries
// fill their lists row by row: each row reader hands the same rows, in the
// same order and the same texts, as the record reader beside it, its columns
// in the order the list shows them; and a statistics query keeps the rules
// of a caller's query.

#include "db/CallerQuery.h"
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <functional>
#include <string>
#include <vector>

namespace tavik {
namespace {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;
using Sink = const eTavecDBCall::RowSink&;

// Copies each row's texts into strings of its own, so the rows can be compared after the read has
// ended, however long the texts handed to the sink stay valid. The reader must return true; a
// false is recorded as a failure, but the rows gathered so far are still returned.
Rows readRows(const std::function<bool(const eTavecDBCall::RowSink&)>& read) {
    Rows rows;
    EXPECT_TRUE(read([&](eTavecDBCall::RowTexts texts) { rows.emplace_back(texts.begin(), texts.end()); }));
    return rows;
}

// Each record of a reader as the texts its list shows, the ID first.
template <class R> Rows recordRows(const Records<R>& records, std::function<Row(const R&)> texts) {
    // The records must not be null, as they are dereferenced at once. Callers name R themselves,
    // as in recordRows<PB>, because it cannot be deduced from a lambda passed for a std::function.
    Rows rows;
    for (const R& record : *records)
        rows.push_back(texts(record));
    return rows;
}

// Holds a few rows for each of the five logs. The card number C0%1 is chosen to sit beside C001:
// used as a LIKE pattern it would match both, so a search that forgets to treat the % literally
// gives one row too many.
class LogRowsTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        // Dates at midnight and not, numbers whole and not, blanks to trim,
        // NULLs, a wildcard in a card number, and IDs out of their insertion
        // order (the lists go by ID).
        exec("INSERT INTO pb (pbID, rshop, mc, employee, dateon, bh) VALUES "
             "(7, '总店', ' 早班 ', '张三', '2010-05-28 00:00:00', 'PB7'), "
             "(3, NULL, '晚班', '李四', '2010-05-29 18:30:05', 'PB3')");
        exec("INSERT INTO qjtb (QJTBID, rshop, mc, employee, employee1, dateon, bh, lx, descri, bh1) VALUES "
             "(5, '总店', '早班', '张三', '李四', '2010-05-28 00:00:00', 'QJ5', '请假', ' 病假 ', 'PB7'), "
             "(2, '分店', NULL, '王五', '赵六', '2010-06-01 08:00:00', 'QJ2', '调班', NULL, 'PB3')");
        exec("INSERT INTO sjgm (sjgmID, BH, MC, KH, SJ, DJ, Price, SL, DateOn, Employee, Descri) VALUES "
             "(9, 'SKD9', '张三', 'C001', '李教练', 100, 150, 1.5, '2010-05-27 00:00:00', '前台甲', ' 首购 "
             "'), "
             "(4, 'SKD4', '李四', 'C0%1', '王教练', 80.25, 80.25, 1, '2010-05-28 09:05:03', NULL, NULL)");
        // C001 is later looked up as " C001 " with blanks around it, and must still find XF8
        // alone.
        exec("INSERT INTO sjxf (sjxfID, BH, MC, KH, SJ, SL, DateOn, Employee, Descri) VALUES "
             "(8, 'XF8', '张三', 'C001', '李教练', 0.5, '2010-05-27 00:00:00', '前台甲', '晨练'), "
             "(6, 'XF6', '李四', 'C0%1', '王教练', 2, '2010-05-28 21:00:00', NULL, NULL)");
        // For the search "0%", only C0%1 holds that text. C001 has a 0 but no % after it, and
        // would match only if the % were a wildcard; A9 matches in neither case.
        exec("INSERT INTO czjl (czjlID, JE, DateOn, Employee, CusBH, CusName, Descri, BH) VALUES "
             "(11, 100.5, '2010-05-27 09:05:03', '前台甲', 'C001', '张三', ' 首充 ', 'CZ11'), "
             "(10, 30, '2010-05-28 00:00:00', NULL, 'C0%1', '李四', NULL, 'CZ10'), "
             "(12, 0.1, '2010-05-29 00:00:00', '前台乙', 'A9', '王五', '', 'CZ12')");
    }
};

// Reads each log twice, by its row reader and by its record reader, and compares the results text
// by text. Two readers that share a mistake would still agree, so some rows are also compared with
// texts written out by hand.
TEST_F(LogRowsTest, EachLogReadRowByRowShowsWhatItsRecordsShow) {
    eTavecDBCall dbc;
    // These lambdas fix the order of the columns, ID first. When a list's columns are rearranged,
    // its lambda and the expected texts below must follow.
    const auto rota = [](const PB& p) { return Row{p.ID, p.BH, p.Rshop, p.DateOn, p.MC, p.Employee}; };
    const auto leave = [](const QJTB& r) {
        return Row{r.ID, r.BH, r.Rshop, r.DateOn, r.MC, r.Employee, r.Employee1, r.LX, r.Descri};
    };
    const auto purchase = [](const SJGM& r) {
        // DJ, SL and Price stand in this order in the list, while the table's insert above names
        // Price before SL.
        return Row{r.ID, r.BH, r.DateOn, r.KH, r.MC, r.SJ, r.DJ, r.SL, r.Price, r.Employee, r.Descri};
    };
    const auto consumption = [](const SJXF& r) {
        return Row{r.ID, r.BH, r.DateOn, r.KH, r.MC, r.SJ, r.SL, r.Employee, r.Descri};
    };
    const auto recharge = [](const HYCZ& r) {
        // The recharge's own BH, such as CZ11, is left out because the row reader does not hand it
        // over either.
        return Row{r.ID, r.CusBH, r.CusName, r.JE, r.DateOn, r.Employee, r.Descri};
    };
    // Both reads of a case run while this array is being filled, before any comparison. The checks
    // further down pick cases by index, so a new case belongs at the end or those indexes must
    // move.
    const struct {
        const char* log;
        Rows rows;
        Rows records;
        std::size_t count;
    } cases[] = {
        {"rota", readRows([&](Sink row) { return dbc.PBRows(row); }), recordRows<PB>(dbc.PBSerach(), rota),
         2},
        {"leave", readRows([&](Sink row) { return dbc.QJTBZRows(row); }),
         recordRows<QJTB>(dbc.QJTBZSerach(), leave), 2},
        {"purchases", readRows([&](Sink row) { return dbc.ShowSJGMRows(row); }),
         recordRows<SJGM>(dbc.ShowSJGM(), purchase), 2},
        {"one card's purchases", readRows([&](Sink row) { return dbc.ShowSJGMByBHRows("C0%1", row); }),
         recordRows<SJGM>(dbc.ShowSJGMByBH("C0%1"), purchase), 1},
        {"consumptions", readRows([&](Sink row) { return dbc.ShowSJXFRows(row); }),
         recordRows<SJXF>(dbc.ShowSJXF(), consumption), 2},
        {"one card's consumptions", readRows([&](Sink row) { return dbc.ShowSJXFByBHRows(" C001 ", row); }),
         recordRows<SJXF>(dbc.ShowSJXFByBH(" C001 "), consumption), 1},
        {"recharges", readRows([&](Sink row) { return dbc.ShowCZJLRows(row); }),
         recordRows<HYCZ>(dbc.ShowCZJL(), recharge), 3},
        {"recharges of card numbers containing a text",
         readRows([&](Sink row) { return dbc.ShowCZJLBHRows("0%", row); }),
         recordRows<HYCZ>(dbc.ShowCZJLBH("0%"), recharge), 1},
    };
    for (const auto& c : cases) {
        // Without the count, two readers that both returned nothing would compare equal and the
        // case would pass.
        EXPECT_EQ(c.rows.size(), c.count) << c.log;
        EXPECT_EQ(c.rows, c.records) << c.log;
    }

    // The texts themselves, as the lists show them.
    EXPECT_EQ(cases[0].rows[0], (Row{"3", "PB3", "", "2010-5-29 18:30:05", "晚班", "李四"}));
    // ID 7 was inserted first but comes second. The midnight time is dropped from its date, and
    // the blanks around 早班 are gone.
    EXPECT_EQ(cases[0].rows[1], (Row{"7", "PB7", "总店", "2010-5-28", "早班", "张三"}));
    EXPECT_EQ(cases[1].rows[1],
              (Row{"5", "QJ5", "总店", "2010-5-28", "早班", "张三", "李四", "请假", "病假"}));
    // 2010-05-28 09:05:03 loses the leading zeros of month and hour but keeps those of the
    // minutes. The quantity 1 shows no decimals, and the two NULLs at the end become empty texts.
    EXPECT_EQ(cases[2].rows[0], (Row{"4", "SKD4", "2010-5-28 9:05:03", "C0%1", "李四", "王教练", "80.25", "1",
                                     "80.25", "", ""}));
    EXPECT_EQ(cases[5].rows[0],
              (Row{"8", "XF8", "2010-5-27", "C001", "张三", "李教练", "0.5", "前台甲", "晨练"}));
    EXPECT_EQ(cases[6].rows[0], (Row{"10", "C0%1", "李四", "30", "2010-5-28", "", ""}));
    // ID 10 would come first even if C001's recharge, ID 11, were let in as well; it is the count
    // of 1 above that rules this out.
    EXPECT_EQ(cases[7].rows[0][0], "10") << "the wildcard is taken literally";

    // The facade below is created after the switch, so it meets a database that is not there. Its
    // readers must report that by returning false, without throwing and without handing over a
    // row.
    useMissingDatabase();
    eTavecDBCall unconnected;
    EXPECT_FALSE(unconnected.PBRows([](eTavecDBCall::RowTexts) { ADD_FAILURE(); }));
    EXPECT_FALSE(unconnected.ShowCZJLBHRows("1", [](eTavecDBCall::RowTexts) { ADD_FAILURE(); }));
}

// Holds rows for the pick lists, the member lookups and the income and expense statistics. The
// names with blanks, the NULL names and the unsettled receivable each have a check that depends on
// them.
class SearchRowsTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        // Blanks to trim, NULLs, a wildcard in a name, and IDs out of their
        // insertion order (the lists go by ID).
        exec("DELETE FROM employee WHERE UserN <> 'admin'");
        // The outlet list is compared with exactly two rows, so outlets already there have to go.
        exec("DELETE FROM rshop");
        // With the admin row kept by the delete above, these make the four rows the staff list
        // expects. Admin sorts before ID 40, which is why 40 is looked for at index 1.
        exec("INSERT INTO employee (EmployeeID, EmployeeName, UserN, Powers, address) VALUES "
             "(90, ' 张三 ', 'u90', '', '人民路'), (40, NULL, 'u40', '', NULL), (70, '李%四', 'u70', '', "
             "'x')");
        exec("INSERT INTO rshop (RShopID, RShopName, address) VALUES (9, '总店', '人民路'), (4, ' 分店 ', "
             "NULL)");
        exec("INSERT INTO Dealer (DealerID, DealerName, address) VALUES (8, '供应商甲', '工业路'), (3, NULL, "
             "'x'), (5, '供应商乙 ', NULL)");
        // 张三 is also the beginning of 张三丰, so a search for that name must give both members. A
        // search for "%" must give only 李%四, where a wildcard would give all four.
        exec("INSERT INTO cus (cusID, CustomerNumber, CustomerName, Phone) VALUES "
             "(7, 'C001', '张三', '1390'), (3, 'C0%1', '李%四', NULL), (5, 'C002', ' 王五 ', '1391'), "
             "(6, 'C003', '张三丰', '1392')");
        // wldw holds a member's card number, through which the statistics reach the name in cus.
        // YSID 13 is not settled: its 99 must stay out of the list and out of the sums.
        exec("INSERT INTO ys (YSID, YSBH, BH, wldw, FK, FKSJ, ZH, Employee, Descri, status) VALUES "
             "(11, 'SK11', 'B1', 'C001', 100.5, '2010-05-27 09:05:03', '现金', '甲', ' 会费 ', '完成'), "
             "(10, 'SK10', 'B2', 'C002', 30, '2010-05-28 00:00:00', NULL, NULL, NULL, '完成'), "
             "(12, 'SK12', 'B3', 'C002', 0.1, '2010-05-28 10:00:00', '现金', '乙', '私教', '完成'), "
             "(13, 'SK13', 'B4', 'C002', 99, NULL, NULL, NULL, NULL, '未完成')");
        exec("INSERT INTO yf (YFID, YFBH, BH, WLDW, FK, FKSJ, ZH, Employee, Descri, Status) VALUES "
             "(6, 'FK6', 'B6', '供应商甲', 12.25, '2010-05-27 09:05:03', '现金', '甲', '货款', '完成'), "
             "(2, 'FK2', NULL, ' 供应商乙 ', 8, '2010-05-28 00:00:00', NULL, NULL, NULL, '完成')");
    }
};

TEST_F(SearchRowsTest, EachReadRowByRowHandsWhatItsRecordsHold) {
    eTavecDBCall dbc;
    const auto member = [](const Cus& c) { return Row{c.ID, c.CustomerNumber, c.CustomerName}; };
    // The order here must match the member pointers passed to ShowSRWNRows below. The ID comes
    // first in every row although it is not among those pointers.
    const auto income = [](const YS& r) {
        return Row{r.ID, r.YSBH, r.BH, r.CustomerName, r.FK, r.Descri, r.ZH, r.Employee, r.FKSJ};
    };
    const auto expense = [](const YF& r) {
        return Row{r.ID, r.YFBH, r.BH, r.WLDW, r.FK, r.ZH, r.Employee, r.FKSJ, r.Descri};
    };
    const std::string incomeSql =
        "SELECT ysid, ysbh, bh, wldw, CustomerName, fk, fksj, zh, ys.employee, "
        "ys.Descri FROM ys, cus WHERE ys.wldw = cus.customernumber AND ys.status = ? "
        "ORDER BY fksj";
    // A grouping's sum ("we") and date part ("da") fill the amount and the date.
    const std::string groupedSql = "SELECT DATEPART('d', fksj) AS da, round(sum(fk), 2) AS we FROM ys, cus "
                                   "WHERE ys.wldw = cus.customernumber AND ys.status = ? "
                                   "GROUP BY DATEPART('d', fksj) ORDER BY sum(fk)";
    const std::string expenseSql = "SELECT * FROM yf WHERE yf.status = ? ORDER BY YFBH";
    // Fills the single ? in each of the three statements. It drops YSID 13, which leaves three
    // income rows.
    const db::Params settled{std::string("完成")};
    const struct {
        const char* read;
        Rows rows;
        Rows records;
        std::size_t count;
    } cases[] = {
        {"staff", readRows([&](Sink row) { return dbc.StaffNameRows(row); }),
         recordRows<Employee>(dbc.ShowEmployee(),
                              [](const Employee& e) {
                                  return Row{e.ID, e.EmployeeName};
                              }),
         4},
        {"outlets", readRows([&](Sink row) { return dbc.OutletNameRows(row); }),
         recordRows<Rshop>(dbc.RShopSearch(),
                           [](const Rshop& r) {
                               return Row{r.ID, r.RShopName};
                           }),
         2},
        {"suppliers", readRows([&](Sink row) { return dbc.SupplierNameRows(row); }),
         recordRows<Dealer>(dbc.ShowDealer(),
                            [](const Dealer& d) {
                                return Row{d.ID, d.DealerName};
                            }),
         3},
        {"members by name", readRows([&](Sink row) { return dbc.ShowCustomersEnpByKeyRows("张三", row); }),
         recordRows<Cus>(dbc.ShowCustomersEnpByKey("张三"), member), 2},
        {"members by a name holding a wildcard",
         readRows([&](Sink row) { return dbc.ShowCustomersEnpByKeyRows("%", row); }),
         recordRows<Cus>(dbc.ShowCustomersEnpByKey("%"), member), 1},
        {"members by card number",
         readRows([&](Sink row) { return dbc.ShowCustomersEnpByNumberRows(" C001 ", row); }),
         recordRows<Cus>(dbc.ShowCustomersEnpByNumber(" C001 "), member), 1},
        {"income", readRows([&](Sink row) {
             return dbc.ShowSRWNRows(incomeSql, settled,
                                     {&YS::YSBH, &YS::BH, &YS::CustomerName, &YS::FK, &YS::Descri, &YS::ZH,
                                      &YS::Employee, &YS::FKSJ},
                                     row);
         }),
         recordRows<YS>(dbc.ShowSRWN(incomeSql, settled), income), 3},
        {"income grouped by day", readRows([&](Sink row) {
             // Only the date part and the sum are asked for, in the order of the texts compared
             // below.
             return dbc.ShowSRWNRows(groupedSql, settled, {&YS::FKSJ, &YS::FK}, row);
         }),
         recordRows<YS>(dbc.ShowSRWN(groupedSql, settled),
                        [](const YS& r) {
                            return Row{r.ID, r.FKSJ, r.FK};
                        }),
         2},
        {"expense", readRows([&](Sink row) {
             return dbc.ShowZCWNRows(
                 expenseSql, settled,
                 {&YF::YFBH, &YF::BH, &YF::WLDW, &YF::FK, &YF::ZH, &YF::Employee, &YF::FKSJ, &YF::Descri},
                 row);
         }),
         recordRows<YF>(dbc.ShowZCWN(expenseSql, settled), expense), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rows.size(), c.count) << c.read;
        EXPECT_EQ(c.rows, c.records) << c.read;
    }

    // The texts themselves, as the lists show them.
    EXPECT_EQ(cases[0].rows[1], (Row{"40", ""}));
    EXPECT_EQ(cases[0].rows[3], (Row{"90", "张三"}));
    EXPECT_EQ(cases[1].rows[0], (Row{"4", "分店"}));
    EXPECT_EQ(cases[3].rows, (Rows{{"6", "C003", "张三丰"}, {"7", "C001", "张三"}}));
    EXPECT_EQ(cases[4].rows, (Rows{{"3", "C0%1", "李%四"}}));
    // The statement's own ORDER BY fksj decides here, not the ID: ID 11 was paid on the 27th and
    // so precedes ID 10, paid on the 28th. The name 张三 comes from cus, by way of card C001.
    EXPECT_EQ(cases[6].rows[0],
              (Row{"11", "SK11", "B1", "张三", "100.5", "会费", "现金", "甲", "2010-5-27 9:05:03"}));
    // The 28th has 30 + 0.1 = 30.1 and the 27th has 100.5, so ordering by the sum puts the 28th
    // first. The ID is empty because the grouped statement selects none.
    EXPECT_EQ(cases[7].rows, (Rows{{"", "28", "30.1"}, {"", "27", "100.5"}}));
    // Ordered by YFBH, FK2 comes before FK6, so index 1 holds ID 6.
    EXPECT_EQ(cases[8].rows[1],
              (Row{"6", "FK6", "B6", "供应商甲", "12.25", "现金", "甲", "2010-5-27 9:05:03", "货款"}));

    useMissingDatabase();
    eTavecDBCall unconnected;
    EXPECT_FALSE(unconnected.StaffNameRows([](eTavecDBCall::RowTexts) { ADD_FAILURE(); }));
    EXPECT_FALSE(unconnected.ShowSRWNRows(incomeSql, settled, {&YS::FK},
                                          [](eTavecDBCall::RowTexts) { ADD_FAILURE(); }));
}

// A statistics query read row by row runs under the rules of a caller's
// query as its record reader does: only its side's tables, and no more rows
// than the limit.
TEST_F(SearchRowsTest, AStatisticsQueryReadRowByRowKeepsTheCallersRules) {
    eTavecDBCall dbc;
    // Runs a statement that must be refused and returns the error's number. A statement that runs
    // to its end is recorded as a failure, together with the number of rows it handed over.
    const auto refused = [&](const std::string& sql, bool income) {
        int rows = 0;
        const auto count = [&](eTavecDBCall::RowTexts) { ++rows; };
        try {
            if (income)
                dbc.ShowSRWNRows(sql, {}, {&YS::FK}, count);
            else
                dbc.ShowZCWNRows(sql, {}, {&YF::FK}, count);
        } catch (const db::DbError& error) {
            return error.number();
        }
        ADD_FAILURE() << "ran: " << sql << " (" << rows << " rows)";
        return 0;
    };
    // The alias FK makes the password look like a column the list knows, so the refusal has to
    // come from the table that is read.
    EXPECT_EQ(refused("SELECT Password AS FK FROM employee", true), db::LibraryError::BadQuery);
    // The income reader accepts this same table further down; it is refused here because the
    // expense side may not read ys.
    EXPECT_EQ(refused("SELECT FK FROM ys", false), db::LibraryError::BadQuery);
    EXPECT_EQ(refused("DELETE FROM ys", true), db::LibraryError::BadQuery);
    // ys holds four rows, so a cap of two is passed by a statement that is otherwise allowed.
    db::CallerQuery::setLimits({std::chrono::seconds(10), 2});
    EXPECT_EQ(refused("SELECT FK FROM ys", true), db::LibraryError::QueryTooLarge);
    // The limits are set on the class, not on dbc, and stay until they are set again. With the cap
    // of two still in force, the four-row read that follows would be stopped.
    db::CallerQuery::setLimits(db::CallerQuery::DefaultLimits);
    EXPECT_EQ(readRows([&](Sink row) {
                  return dbc.ShowSRWNRows("SELECT YSID, FK FROM ys", {}, {&YS::FK}, row);
              }).size(),
              4u);
}

// Every search window's row reader runs the window's statement under the
// rules of a caller's query, as its record reader does: past the row cap,
// or the time limit, it stops with the message that says which, and it
// reads no table but its own.
TEST_F(SearchRowsTest, EverySearchReadRowByRowKeepsTheCallersRules) {
    using Read = std::function<bool(eTavecDBCall&, const std::string&, Sink)>;
    // Gives the nine readers one common shape, so that each rule's statement can be run through
    // all of them. The member pointer in each is only there to complete the call, as the test
    // looks at the error and not at the texts.
    const struct {
        const char* search;
        Read read;
    } searches[] = {
        {"attendance", [](eTavecDBCall& d, const std::string& sql,
                          Sink row) { return d.CQSerachByWNRows(sql, {}, {&CQ::BH}, row); }},
        {"purchase orders", [](eTavecDBCall& d, const std::string& sql,
                               Sink row) { return d.ShowCGByWNRows(sql, {}, {&CGDD::BH}, row); }},
        {"purchase returns", [](eTavecDBCall& d, const std::string& sql,
                                Sink row) { return d.ShowTHByWNRows(sql, {}, {&CGTH::BH}, row); }},
        {"retail returns", [](eTavecDBCall& d, const std::string& sql,
                              Sink row) { return d.ShowLSTHDByWNRows(sql, {}, {&LSTHD::BH}, row); }},
        {"stock receipts", [](eTavecDBCall& d, const std::string& sql,
                              Sink row) { return d.ShowRKDByWNRows(sql, {}, {&RKDRecord::BH}, row); }},
        {"stock issues", [](eTavecDBCall& d, const std::string& sql,
                            Sink row) { return d.ShowCKDByWNRows(sql, {}, {&CKDRecord::BH}, row); }},
        {"stock adjustments", [](eTavecDBCall& d, const std::string& sql,
                                 Sink row) { return d.ShowKCTZByWNRows(sql, {}, {&KCTZRecord::BH}, row); }},
        {"points", [](eTavecDBCall& d, const std::string& sql,
                      Sink row) { return d.ShowJFByWNRows(sql, {}, {&Cus::CustomerNumber}, row); }},
        {"current stock", [](eTavecDBCall& d, const std::string& sql,
                             Sink row) { return d.ShowDQKCByWNRows(sql, {}, {&DQKCRecord::BH}, row); }},
    };
    // Three rows, and three million steps of work for one row.
    const std::string threeRows =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3) SELECT x FROM n";
    // The count comes back as a single row, so the row cap cannot stop this statement, only the
    // time limit. Like the three-row statement it reads nothing but its own n, so no search
    // refuses it for its tables.
    const std::string longWork = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                 "WHERE x < 3000000) SELECT count(*) FROM n";
    const struct {
        const char* rule;
        db::CallerQuery::Limits limits;
        // A reference, which for the last rule is bound to a temporary string made from the
        // literal. Aggregate initialisation keeps that string alive as long as the array; giving
        // the struct a constructor would end this.
        const std::string& sql;
        db::LibraryError error;
        // The figures in the messages come from the limits beside them: a cap of 2 gives 2 行, and
        // 50 milliseconds give 0.05 秒.
        std::string message;
    } rules[] = {
        {"the row cap",
         {std::chrono::seconds(10), 2},
         threeRows,
         db::LibraryError::QueryTooLarge,
         "查询结果超过 2 行，已停止。请缩小查询范围。"},
        {"the time limit",
         {std::chrono::milliseconds(50), 200'000},
         longWork,
         db::LibraryError::QueryTooLarge,
         "查询运行超过 0.05 秒，已停止。请缩小查询范围。"},
        {"its own tables", db::CallerQuery::DefaultLimits, "SELECT EmployeeName FROM employee",
         db::LibraryError::BadQuery, "查询不能读取表 employee"},
    };
    eTavecDBCall dbc;
    for (const auto& search : searches)
        for (const auto& rule : rules) {
            SCOPED_TRACE(std::string(search.search) + ", " + rule.rule);
            db::CallerQuery::setLimits(rule.limits);
            int rows = 0;
            try {
                search.read(dbc, rule.sql, [&](eTavecDBCall::RowTexts) { ++rows; });
                ADD_FAILURE() << "ran to its end (" << rows << " rows)";
            } catch (const db::DbError& error) {
                // The row cap and the time limit share one error number, so only the message tells
                // which of them stopped the query.
                EXPECT_EQ(error.number(), rule.error);
                EXPECT_EQ(error.description(), rule.message);
            }
            // Placed after the catch so that it also runs when the read throws, as it is expected
            // to. Otherwise the last rule's limits would stay in force for whatever runs next in
            // this process.
            db::CallerQuery::setLimits(db::CallerQuery::DefaultLimits);
        }
}

} // namespace
} // namespace tavik
