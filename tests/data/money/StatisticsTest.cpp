/*
 * Runs the income, expense and print-staging calls of eTavecDBCall against a small fixed set of
 * receipts. The fixture fills cus and ys, each test passes SQL with bound values to ShowSRWN or
 * ShowZCWN, and the result columns come back as text in YS or YF records. The tests pin down how
 * dates and sums are read, which columns land in which field, and which statements are refused
 * before they touch the data. The expected figures depend on the fixture's seven rows, so changing
 * one of them shifts sums in several tests.
 */
#include "MoneyFixture.h"

namespace tavik {
namespace {

// Holds two members and seven receipts. Five receipts are settled and belong to a member. SKD6 is
// unpaid with NULL in FK and FKSJ, and SKD7 is settled but its party 1001 is no member, so a join
// with cus drops it.
class StatisticsTest : public test::MoneyTest {
protected:
    void SetUp() override {
        MoneyTest::SetUp();
        addMember("A01", "王五");
        addMember("B02", "赵'六");
        // The dates sit on edges: SKD1 and SKD2 are the first and last second of 29 February 2012,
        // SKD4 is the first second after it, and SKD5 falls in February of another year, so a
        // grouping by month alone would mix it in.
        exec("INSERT INTO ys (YSBH, BH, wldw, SumFee, FK, FKSJ, Employee, status, Descri, ZH) VALUES "
             "('SKD1', 'P1', 'A01', 20, 20, '2012-02-29 00:00:00', '甲', '完成', '毛巾', '现金'),"
             "('SKD2', 'P2', 'A01', 5, 5, '2012-02-29 23:59:59', '乙', '完成', '饮料', '银行'),"
             "('SKD3', 'P3', 'A01', 50, 50, '2012-02-01 08:00:00', '甲', '完成', '饮料', '现金'),"
             "('SKD4', 'P4', 'B02', 300, 300, '2012-03-01 00:00:00', '甲', '完成', '私教', '现金'),"
             "('SKD5', 'P5', 'B02', 1000, 1000, '2011-02-28 12:00:00', '乙', '完成', '年卡', '现金'),"
             "('SKD6', 'P6', 'A01', 7, NULL, NULL, '乙', '未完成', '未付', NULL),"
             "('SKD7', 'T1', '1001', 30, 30, '2012-02-29 10:00:00', 'admin', '完成', '散客售票', '现金')");
    }

    // The inner join and the status test leave SKD1 to SKD5. The text ends in a space, so callers
    // can append further conditions or a GROUP BY directly.
    static constexpr const char* Joined =
        " from [ys],[cus] where ys.wldw=cus.customernumber and ys.status='完成' ";

    // (FKSJ, FK) of each record: a grouping's key and sum.
    static std::vector<std::pair<std::string, std::string>> groups(const Records<YSRecord>& records) {
        // The records are dereferenced without a null check, so a caller must pass a result that
        // exists; an empty one gives an empty list.
        std::vector<std::pair<std::string, std::string>> result;
        for (const YS& r : *records)
            result.emplace_back(r.FKSJ, r.FK);
        return result;
    }
    using Groups = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(StatisticsTest, FilteredListTakesBoundDayBoundsOfALeapDay) {
    eTavecDBCall dbc;
    // Both bounds are inclusive, so SKD1 at 00:00:00 and SKD2 at 23:59:59 are found, while SKD4
    // one second later is not. db::date takes unpadded text, and also the form with slashes
    // between # signs.
    auto rows =
        dbc.ShowSRWN("select ysid, ysbh, bh, wldw, CustomerName, fk, fksj, zh, ys.employee, ys.Descri "
                     "from [ys],[cus] where ys.wldw=cus.customernumber and ys.status=? "
                     "and fksj >= ? and fksj <= ? and ys.Descri like ? escape '\\' order by fksj",
                     {"完成", db::date("2012-2-29 0:00:00"), db::date("#2012/2/29 23:59:59#"), "%"});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    const YS& first = (*rows)[0];
    EXPECT_FALSE(first.ID.empty());
    EXPECT_EQ(first.YSBH, "SKD1");
    EXPECT_EQ(first.BH, "P1");
    EXPECT_EQ(first.WLDW, "A01");
    EXPECT_EQ(first.CustomerName, "王五");
    EXPECT_EQ(first.FK, "20");
    // A time of midnight is dropped from the text, while the second row below keeps its 23:59:59.
    EXPECT_EQ(first.FKSJ, "2012-2-29");
    EXPECT_EQ(first.ZH, "现金");
    EXPECT_EQ(first.Employee, "甲");
    EXPECT_EQ(first.Descri, "毛巾");
    // The query did not select these two columns, so their fields stay empty although the table
    // has values for them.
    EXPECT_TRUE(first.SumFee.empty());
    EXPECT_TRUE(first.Status.empty());
    EXPECT_EQ((*rows)[1].FKSJ, "2012-2-29 23:59:59");

    // Quotes and dashes in a filter value are only text.
    EXPECT_TRUE(
        dbc.ShowSRWN(std::string("select ysid") + Joined + "and ys.employee = ?", {"甲' or '1'='1 --"})
            ->empty());
}

TEST_F(StatisticsTest, GroupingsByDayMonthAndYearReadStoredDatesAndAYearAlone) {
    eTavecDBCall dbc;
    // The alias da fills FKSJ and we fills FK, which is where groups() reads them. For February
    // 2012 day 29 gives 20 + 5 = 25 and day 1 gives 50; the order is by sum, so 29 comes first.
    auto byDay = dbc.ShowSRWN(std::string("select DATEPART('d', fksj) as da,sum(fk) as we") + Joined +
                                  "and DATEPART('yyyy', fksj)=DATEPART('yyyy', ?) "
                                  "and DATEPART('m', fksj)=DATEPART('m', ?) "
                                  "group by(DATEPART('d', fksj)) order by sum(fk)",
                              {"2012-2-29 9:05:03", "2012-2-29 9:05:03"});
    EXPECT_EQ(groups(byDay), (Groups{{"29", "25"}, {"1", "50"}}));
    EXPECT_TRUE(byDay->front().ID.empty());

    // One statement serves three calls that differ in the bound year. For 2012 month 2 sums to 20
    // + 5 + 50 = 75 and month 3 to 300; for 2011 there is just SKD5 with 1000.
    const std::string byMonth = std::string("select DATEPART('m', fksj) as da,sum(fk) as we") + Joined +
                                "and DATEPART('yyyy', fksj)=DATEPART('yyyy', ?) "
                                "group by(DATEPART('m', fksj)) order by sum(fk)";
    // A bare year is accepted as text here and as an integer in the next call, without a month or
    // day.
    EXPECT_EQ(groups(dbc.ShowSRWN(byMonth, {"2012"})), (Groups{{"2", "75"}, {"3", "300"}}));
    EXPECT_EQ(groups(dbc.ShowSRWN(byMonth, {std::int64_t{2011}})), (Groups{{"2", "1000"}}));
    // Text that cannot be read as a date matches no row and raises no error, unlike the unknown
    // interval name 'q' below, which throws.
    EXPECT_TRUE(dbc.ShowSRWN(byMonth, {"二〇一二"})->empty());

    auto byYear = dbc.ShowSRWN(std::string("select DATEPART('yyyy', fksj) as da,sum(fk) as we") + Joined +
                                   " group by(DATEPART('yyyy', fksj)) order by sum(fk)",
                               {});
    // 20 + 5 + 50 + 300 = 375 for 2012. The 30 of SKD7 is left out by the join.
    EXPECT_EQ(groups(byYear), (Groups{{"2012", "375"}, {"2011", "1000"}}));

    EXPECT_THROW(dbc.ShowSRWN(std::string("select DATEPART('q', fksj) as da") + Joined, {}), db::DbError);
}

TEST_F(StatisticsTest, ColumnMapLetsLaterColumnsWinAndLeavesTheRestEmpty) {
    eTavecDBCall dbc;
    auto byAccount =
        dbc.ShowSRWN(std::string("select zh,sum(fk) as we") + Joined + " group by(zh) order by sum(fk)", {});
    ASSERT_EQ(byAccount->size(), 2u);
    EXPECT_EQ((*byAccount)[0].ZH, "银行");
    EXPECT_EQ((*byAccount)[0].FK, "5");
    EXPECT_EQ((*byAccount)[1].ZH, "现金");
    // 20 + 50 + 300 + 1000 = 1370, the cash receipts of members; the bank has just the 5 of SKD2.
    EXPECT_EQ((*byAccount)[1].FK, "1370");
    EXPECT_TRUE((*byAccount)[1].FKSJ.empty());
    EXPECT_TRUE((*byAccount)[1].ID.empty());

    // FK and WE share one field, as do fksj and Da, and the column further right overwrites the
    // earlier one: 20 is replaced by 20 * 2 = 40, and the date by x. Column names match in either
    // case.
    auto both = dbc.ShowSRWN("select FK, FK * 2 as WE, fksj, 'x' as Da from ys where ysbh = ?", {"SKD1"});
    EXPECT_EQ(both->front().FK, "40");
    EXPECT_EQ(both->front().FKSJ, "x");
    auto nullLater = dbc.ShowSRWN("select FK, NULL as we, fksj, NULL as da from ys where ysbh = ?", {"SKD1"});
    EXPECT_EQ(nullLater->front().FK, "20"); // a null later column leaves the earlier value
    EXPECT_EQ(nullLater->front().FKSJ, "2012-2-29");

    auto unpaid = dbc.ShowSRWN("select ysid, fk, fksj from ys where status <> '完成'", {});
    ASSERT_EQ(unpaid->size(), 1u);
    EXPECT_FALSE(unpaid->front().ID.empty());
    EXPECT_TRUE(unpaid->front().FK.empty());
    EXPECT_TRUE(unpaid->front().FKSJ.empty());

    // A column with no matching field still yields one record per row, so the seven receipts give
    // seven records with empty fields.
    auto unmapped = dbc.ShowSRWN("select 1 as one from ys", {});
    ASSERT_EQ(unmapped->size(), 7u);
    EXPECT_TRUE(unmapped->front().ID.empty());
    EXPECT_TRUE(dbc.ShowSRWN("select * from ys where 1 = 0", {})->empty());

    auto everything = dbc.ShowSRWN(std::string("select *") + Joined + "and ysbh = 'SKD4'", {});
    ASSERT_EQ(everything->size(), 1u);
    EXPECT_EQ(everything->front().CustomerName, "赵'六");
    EXPECT_EQ(everything->front().Employee, "甲");
    EXPECT_EQ(everything->front().FKSJ, "2012-3-1");
}

// Refused by the library's rules, in the same words on both engines, even
// where the engine could not have run the query anyway (the server finds a
// UNION's mismatched types before the table it reads).
TEST_F(StatisticsTest, AnythingButOneSelectOfItsOwnTablesIsRefused) {
    eTavecDBCall dbc;
    const std::string oneQuery = "只能执行一条查询语句", queryOnly = "只能执行查询语句";
    // Each query is paired with the exact message expected. A second statement is reported as such
    // even when it is a DELETE, and a forbidden table is named whether it stands in a UNION, a
    // subquery or the main FROM.
    const std::pair<std::string, std::string> income[] = {
        {"select * from ys; delete from ys", oneQuery},
        {"select * from ys; select * from cus", oneQuery},
        {"update ys set fk = 0", queryOnly},
        {"delete from ys", queryOnly},
        {"select ysid, ysbh from ys union select EmployeeID, UserN from employee", "查询不能读取表 employee"},
        {"select ysid from ys union all select Password from employee", "查询不能读取表 employee"},
        {"select * from ys where ysid in (select jfID from jf)", "查询不能读取表 jf"},
        {"select * from zw", "查询不能读取表 zw"},
        {test::onServer() ? "select relname from pg_class"
                          : "select name from sqlite_master", // the engine's own
         "查询不能读取系统表"},
        {"attach database 'x.db' as x", queryOnly},
        {"pragma table_info(ys)", queryOnly},
    };
    for (const auto& [query, said] : income) {
        SCOPED_TRACE(query);
        try {
            dbc.ShowSRWN(query, {});
            // Reached when the call returns normally, so a query that slips through fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << "not refused";
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), db::BadQuery);
            EXPECT_EQ(error.description(), said);
        }
    }
    // The expense call has its own list of tables: ys, which ShowSRWN may read, is refused here.
    EXPECT_EQ(test::errorNumber([&] { dbc.ShowZCWN("select * from ys", {}); }), db::BadQuery);
    EXPECT_EQ(test::errorNumber([&] { dbc.ShowZCWN("select * from yf; drop table yf", {}); }), db::BadQuery);
    // Six of the seven receipts have an amount, SKD6 being the exception. The same count after the
    // refused statements shows that neither the delete nor the update took effect.
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE fk IS NOT NULL"), 6);
}

TEST_F(StatisticsTest, ExpenseQueryReadsPaidPayables) {
    exec("INSERT INTO yf (BH, WLDW, SumFee, YF, DateOn, Status, FK, FKSJ, ZH, YFBH, Employee, Descri) VALUES "
         "('G1', '器材''公司', 100, 0, '2012-02-01 00:00:00', '完成', 100, '2012-02-29 23:59:59', '现金', "
         "'FKD1', "
         "'会计', '付清'),"
         "('G2', '水电', 50, 0, '2012-02-01 00:00:00', '未完成', NULL, NULL, NULL, NULL, NULL, NULL)");
    eTavecDBCall dbc;
    // Both bounds are strict, and G1 at 23:59:59 on the 29th lies between the two midnights. G2
    // fails the status test and has no payment date.
    auto paid = dbc.ShowZCWN("select * from yf where Status = ? and FKSJ > ? and FKSJ < ?",
                             {"完成", db::date("2012-2-29"), db::date("2012-3-1")});
    ASSERT_EQ(paid->size(), 1u);
    const YF& row = paid->front();
    EXPECT_FALSE(row.ID.empty());
    EXPECT_EQ(row.YFBH, "FKD1");
    EXPECT_EQ(row.BH, "G1");
    EXPECT_EQ(row.WLDW, "器材'公司");
    EXPECT_EQ(row.FK, "100");
    EXPECT_EQ(row.ZH, "现金");
    EXPECT_EQ(row.Employee, "会计");
    EXPECT_EQ(row.FKSJ, "2012-2-29 23:59:59");
    EXPECT_EQ(row.Descri, "付清");
    // The query selects every column and this row stores 100 in SumFee, yet the expense reader
    // leaves SumFee and Status unfilled.
    EXPECT_TRUE(row.SumFee.empty());
    EXPECT_TRUE(row.Status.empty());
}

TEST_F(StatisticsTest, PrintStagingHoldsTheRowsOfTheLastPrint) {
    eTavecDBCall dbc;
    // The delete returns the number of rows removed, so an empty table gives 0.
    EXPECT_EQ(dbc.DeleteLSYS(), 0);
    EXPECT_EQ(dbc.AddLSYS("SKD1", "P1", "赵'六", "20", "甲", "现金", "-- 备注'", "2012-2-29 23:59:59"), 1);
    EXPECT_EQ(dbc.AddLSYS("SKD2", "P2", "王五", "-5", "乙", "银行", "", ""), 1);
    EXPECT_EQ(row("SELECT WLDW, Descri, FKSJ FROM lsys WHERE YSBH = 'SKD1'"),
              "赵'六|-- 备注'|2012-02-29 23:59:59");
    // An empty date is stored as NULL, and the amount text -5 compares equal to a number.
    EXPECT_EQ(count("SELECT count(*) FROM lsys WHERE FKSJ IS NULL AND SumFee = -5"), 1);
    EXPECT_EQ(test::errorNumber([&] { dbc.AddLSYS("S", "", "", "二十", "", "", "", ""); }), db::BadNumber);
    // Two rows, not three: the row with the unreadable amount was refused before anything was
    // stored. The single row removed from lsyf below shows the same for an unreadable date.
    EXPECT_EQ(dbc.DeleteLSYS(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM lsys"), 0);

    EXPECT_EQ(dbc.AddLSYF("FKD1", "G1", "器材公司", "100", "会计", "现金", "付清", "2012-2-29"), 1);
    EXPECT_EQ(
        test::errorNumber([&] { dbc.AddLSYF("FKD1", "G1", "器材公司", "100", "会计", "现金", "", "月底"); }),
        db::BadDate);
    EXPECT_EQ(dbc.DeleteLSYF(), 1);
}

} // namespace
} // namespace tavik
