#include "MoneyFixture.h"

#include "core/DecimalSum.h"

#include <map>

namespace tavik {
namespace {

// A sum as the library hands it: its figure and the lines it left out.
using Sum = std::pair<std::string, std::string>;
Sum unread(std::string figure, int lines) {
    return {std::move(figure), std::to_string(lines)};
}

// The sums the library makes for the lists of sums (receivables, payables)
// and the grouped statistics: every row exactly, rounded once; a line whose
// amount is no number, empty or NULL counted apart (unread_lines), never as
// 0, and the group's other lines added all the same.
class TotalsTest : public test::MoneyTest {
protected:
    // One group for each case: its amounts as SQL literals, and its sum.
    struct Group {
        std::string key;
        std::vector<std::string> amounts;
        Sum sum;
    };
    static std::vector<Group> groups() {
        return {
            {"A01", {"0.005", "0.005"}, unread("0.01", 0)},
            {"B02", {"2.675"}, unread("2.68", 0)},
            {"C03", {"-2.675"}, unread("-2.68", 0)},
            {"D04", {"1.005"}, unread("1.01", 0)},
            {"E05", {"123456789.5"}, unread("123456789.5", 0)},
            {"F06", {"1e15", "123456789.5", "1.005"}, unread("1000000123456790.51", 0)},
            {"G07", {"123456789.5", "0.005", "-123456789.5"}, unread("0.01", 0)},
            {"H08", {"'12.3元'", "1"}, unread("1", 1)},
            {"I09", {"NULL"}, unread("0", 1)},
            {"J10", {"NULL", "5", "''", "'  '", "'12.3元'", "2.5"}, unread("7.5", 4)},
            {"K11", {"151520340", "165640335"}, unread("317160675", 0)},
            // A blob is the text its bytes spell: "7", "1.005"; "7元" is none.
            {"L12", {"X'37'", "X'312E303035'", "X'37E58583'", "X''"}, unread("8.01", 2)},
        };
    }
};

// Each row's sum and the lines it left out, by its card or party.
std::map<std::string, Sum> rowsOf(const std::function<bool(const eTavecDBCall::RowSink&)>& read) {
    std::map<std::string, Sum> out;
    read([&](eTavecDBCall::RowTexts row) {
        out[std::string(row[0])] = {std::string(row[1]), std::string(row[2])};
    });
    return out;
}

TEST_F(TotalsTest, ReceivablesAddEachCardsLinesExactly) {
    std::string lines;
    for (const Group& g : groups()) {
        addMember(g.key, "会员" + g.key);
        for (const std::string& amount : g.amounts)
            lines +=
                "INSERT INTO ys (wldw, SumFee, status) VALUES ('" + g.key + "', " + amount + ", '未完成');";
    }
    storeAsAnOlderFile(lines);
    eTavecDBCall dbc;
    const auto listed = rowsOf([&](const eTavecDBCall::RowSink& row) { return dbc.ShowYSRows(row); });
    ASSERT_EQ(listed.size(), groups().size());
    for (const Group& g : groups())
        EXPECT_EQ(listed.at(g.key), g.sum) << g.key;
}

TEST_F(TotalsTest, PayablesAddEachPartysAmountsLessWhatWasPaidExactly) {
    std::string lines;
    for (const Group& g : groups())
        for (const std::string& amount : g.amounts)
            lines += "INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('" + g.key + "', " + amount +
                     ", 0, '未完成');";
    // What was paid is taken away exactly; a row whose paid amount cannot
    // be read is one line left out, the others counted.
    storeAsAnOlderFile(lines +
                       "INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('M13', 100, 0.005, '未完成'), "
                       "('M13', 0, 0.005, '未完成'), ('N14', 100, '付了一半', '未完成'), "
                       "('N14', 30, NULL, '未完成'), ('N14', 20, X'35', '未完成')");
    eTavecDBCall dbc;
    const auto listed = rowsOf([&](const eTavecDBCall::RowSink& row) { return dbc.ShowYFRows(row); });
    for (const Group& g : groups())
        EXPECT_EQ(listed.at(g.key), g.sum) << g.key;
    EXPECT_EQ(listed.at("M13"), unread("99.99", 0));
    EXPECT_EQ(listed.at("N14"), unread("15", 2));
    EXPECT_EQ(dbc.ShowYF()->back().YE, "15");
}

// The grouped statistics run the window's own statement: exact_sum,
// unrounded_sum and unread_lines are among the functions it may use. Each
// handler's settled lines, summed by `function`, with the lines left out
// (handed where a line's ID would be).
std::map<std::string, Sum> sumsByHandler(const std::string& function) {
    eTavecDBCall dbc;
    const auto records = dbc.ShowSRWN("SELECT ys.employee, " + function +
                                          "(fk) AS we, unread_lines(fk) AS un FROM ys, cus "
                                          "WHERE ys.wldw = cus.customernumber AND ys.status = ? "
                                          "GROUP BY ys.employee ORDER BY ys.employee",
                                      {std::string("完成")});
    std::map<std::string, Sum> listed;
    if (records)
        for (const YS& r : *records)
            listed[r.Employee] = {r.FK, r.ID};
    return listed;
}

TEST_F(TotalsTest, GroupedStatisticsAddEachGroupExactly) {
    addMember("A01", "王五");
    std::string lines;
    for (const Group& g : groups())
        for (const std::string& amount : g.amounts)
            lines += "INSERT INTO ys (wldw, FK, FKSJ, Employee, status) VALUES ('A01', " + amount +
                     ", '2012-02-29 10:00:00', '" + g.key + "', '完成');";
    storeAsAnOlderFile(lines);
    const auto listed = sumsByHandler("exact_sum");
    for (const Group& g : groups())
        EXPECT_EQ(listed.at(g.key), g.sum) << g.key;

    // A total over groups adds their exact sums (unrounded_sum) and rounds once.
    const std::map<std::string, Sum> unrounded = {
        {"A01", unread("0.01", 0)}, {"D04", unread("1.005", 0)}, {"F06", unread("1000000123456790.505", 0)},
        {"H08", unread("1", 1)},    {"I09", unread("0", 1)},     {"L12", unread("8.005", 2)}};
    const auto exact = sumsByHandler("unrounded_sum");
    for (const auto& [key, sum] : unrounded)
        EXPECT_EQ(exact.at(key), sum) << key;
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
