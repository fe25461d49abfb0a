#include "MoneyFixture.h"

#include "core/DecimalSum.h"

#include <map>

namespace tavik {
namespace {

// The sums the library makes for the lists of sums (receivables, payables)
// and the grouped statistics: every row exactly, rounded once; a value that
// is no number said, never counted.
class TotalsTest : public test::MoneyTest {
protected:
    // One group for each case: its amounts as SQL literals, and its sum.
    struct Group {
        std::string key;
        std::vector<std::string> amounts;
        std::string sum;
    };
    static std::vector<Group> groups() {
        return {
            {"A01", {"0.005", "0.005"}, "0.01"},
            {"B02", {"2.675"}, "2.68"},
            {"C03", {"-2.675"}, "-2.68"},
            {"D04", {"1.005"}, "1.01"},
            {"E05", {"123456789.5"}, "123456789.5"},
            {"F06", {"1e15", "123456789.5", "1.005"}, "1000000123456790.51"},
            {"G07", {"123456789.5", "0.005", "-123456789.5"}, "0.01"},
            {"H08", {"'12.3元'", "1"}, "无法读取：12.3元"},
            {"I09", {"NULL"}, ""},
            {"J10", {"NULL", "5", "''"}, "5"},
            {"K11", {"151520340", "165640335"}, "317160675"},
        };
    }
};

std::map<std::string, std::string> rowsOf(const std::function<bool(const eTavecDBCall::RowSink&)>& read) {
    std::map<std::string, std::string> out;
    read([&](eTavecDBCall::RowTexts row) { out[std::string(row[0])] = std::string(row[1]); });
    return out;
}

TEST_F(TotalsTest, ReceivablesAddEachCardsLinesExactly) {
    for (const Group& g : groups()) {
        addMember(g.key, "会员" + g.key);
        for (const std::string& amount : g.amounts)
            exec("INSERT INTO ys (wldw, SumFee, status) VALUES ('" + g.key + "', " + amount + ", '未完成')");
    }
    eTavecDBCall dbc;
    const auto listed = rowsOf([&](const eTavecDBCall::RowSink& row) { return dbc.ShowYSRows(row); });
    ASSERT_EQ(listed.size(), groups().size());
    for (const Group& g : groups())
        EXPECT_EQ(listed.at(g.key), g.sum) << g.key;
}

TEST_F(TotalsTest, PayablesAddEachPartysAmountsLessWhatWasPaidExactly) {
    for (const Group& g : groups())
        for (const std::string& amount : g.amounts)
            exec("INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('" + g.key + "', " + amount +
                 ", 0, '未完成')");
    // What was paid is taken away exactly; a paid amount that is no number is said.
    exec("INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('L12', 100, 0.005, '未完成'), "
         "('L12', 0, 0.005, '未完成'), ('M13', 100, '付了一半', '未完成')");
    eTavecDBCall dbc;
    const auto listed = rowsOf([&](const eTavecDBCall::RowSink& row) { return dbc.ShowYFRows(row); });
    for (const Group& g : groups())
        EXPECT_EQ(listed.at(g.key), g.sum) << g.key;
    EXPECT_EQ(listed.at("L12"), "99.99");
    EXPECT_EQ(listed.at("M13"), "无法读取：付了一半");
    EXPECT_EQ(dbc.ShowYF()->back().YE, "无法读取：付了一半");
}

// The grouped statistics run the window's own statement: exact_sum is one
// of the functions it may use.
TEST_F(TotalsTest, GroupedStatisticsAddEachGroupExactly) {
    addMember("A01", "王五");
    for (const Group& g : groups())
        for (const std::string& amount : g.amounts)
            exec("INSERT INTO ys (wldw, FK, FKSJ, Employee, status) VALUES ('A01', " + amount +
                 ", '2012-02-29 10:00:00', '" + g.key + "', '完成')");
    eTavecDBCall dbc;
    const auto records = dbc.ShowSRWN("SELECT ys.employee, exact_sum(fk) AS we FROM ys, cus "
                                      "WHERE ys.wldw = cus.customernumber AND ys.status = ? "
                                      "GROUP BY ys.employee ORDER BY sum(fk), ys.employee",
                                      {std::string("完成")});
    ASSERT_TRUE(records);
    std::map<std::string, std::string> listed;
    for (const YS& r : *records)
        listed[r.Employee] = r.FK;
    for (const Group& g : groups())
        EXPECT_EQ(listed.at(g.key), g.sum) << g.key;
}

// lstYS's total: the rows the library lists, each added to the total so far
// and the total rounded to a whole number, halves to the even one; no row
// is too large for it.
TEST_F(TotalsTest, ReceivablesTotalRoundsToWholeYuanAfterEveryRow) {
    const struct {
        std::vector<std::string> cards; // each card's one open line
        std::string total;
    } cases[] = {
        {{"0.5", "1.5"}, "2"},
        {{"2.5"}, "2"},
        {{"0.5", "0.5", "0.5"}, "0"},
        {{"1e15", "123456789.5", "0.5"}, "1000000123456790"},
        {{"2147483647", "2147483647"}, "4294967294"},
    };
    for (const auto& c : cases) {
        exec("DELETE FROM ys; DELETE FROM cus; DELETE FROM jf");
        for (std::size_t i = 0; i < c.cards.size(); ++i) {
            const std::string card = "C" + std::to_string(i);
            addMember(card, "会员");
            exec("INSERT INTO ys (wldw, SumFee, status) VALUES ('" + card + "', " + c.cards[i] +
                 ", '未完成')");
        }
        DecimalSum total;
        eTavecDBCall dbc;
        dbc.ShowYSRows([&](eTavecDBCall::RowTexts row) {
            total.add(row[1]);
            total.roundWholeToEven();
        });
        EXPECT_EQ(total.text(0), c.total) << c.cards.front();
    }
}

} // namespace
} // namespace tavik
