#include "MoneyFixture.h"

#include "core/DecimalSum.h"
#include "db/SqlFunctions.h"

#include <map>

namespace tavik {
namespace {

// What a sum says of the lines it left out.
std::string unread(int lines) {
    return "（另有 " + std::to_string(lines) + " 行金额无法读取，未计入）";
}

// The sums the library makes for the lists of sums (receivables, payables)
// and the grouped statistics: every row exactly, rounded once; a line whose
// amount is no number, empty or NULL counted in the note, never as 0, and
// the group's other lines added all the same.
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
            {"H08", {"'12.3元'", "1"}, "1" + unread(1)},
            {"I09", {"NULL"}, "0" + unread(1)},
            {"J10", {"NULL", "5", "''", "'  '", "'12.3元'", "2.5"}, "7.5" + unread(4)},
            {"K11", {"151520340", "165640335"}, "317160675"},
            // A blob is the text its bytes spell: "7", "1.005"; "7元" is none.
            {"L12", {"X'37'", "X'312E303035'", "X'37E58583'", "X''"}, "8.01" + unread(2)},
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
    // What was paid is taken away exactly; a row whose paid amount cannot
    // be read is one line left out, the others counted.
    exec("INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('M13', 100, 0.005, '未完成'), "
         "('M13', 0, 0.005, '未完成'), ('N14', 100, '付了一半', '未完成'), ('N14', 30, NULL, '未完成'), "
         "('N14', 20, X'35', '未完成')");
    eTavecDBCall dbc;
    const auto listed = rowsOf([&](const eTavecDBCall::RowSink& row) { return dbc.ShowYFRows(row); });
    for (const Group& g : groups())
        EXPECT_EQ(listed.at(g.key), g.sum) << g.key;
    EXPECT_EQ(listed.at("M13"), "99.99");
    EXPECT_EQ(listed.at("N14"), "15" + unread(2));
    EXPECT_EQ(dbc.ShowYF()->back().YE, "15" + unread(2));
}

// The grouped statistics run the window's own statement: exact_sum and
// unrounded_sum are among the functions it may use. Each handler's settled
// lines, summed by `function`.
std::map<std::string, std::string> sumsByHandler(const std::string& function) {
    eTavecDBCall dbc;
    const auto records = dbc.ShowSRWN("SELECT ys.employee, " + function +
                                          "(fk) AS we FROM ys, cus WHERE ys.wldw = cus.customernumber AND "
                                          "ys.status = ? GROUP BY ys.employee ORDER BY sum(fk), ys.employee",
                                      {std::string("完成")});
    std::map<std::string, std::string> listed;
    if (records)
        for (const YS& r : *records)
            listed[r.Employee] = r.FK;
    return listed;
}

TEST_F(TotalsTest, GroupedStatisticsAddEachGroupExactly) {
    addMember("A01", "王五");
    for (const Group& g : groups())
        for (const std::string& amount : g.amounts)
            exec("INSERT INTO ys (wldw, FK, FKSJ, Employee, status) VALUES ('A01', " + amount +
                 ", '2012-02-29 10:00:00', '" + g.key + "', '完成')");
    const auto listed = sumsByHandler("exact_sum");
    for (const Group& g : groups())
        EXPECT_EQ(listed.at(g.key), g.sum) << g.key;

    // A total over groups adds their exact sums (unrounded_sum) and rounds once.
    const std::map<std::string, std::string> unrounded = {
        {"A01", "0.01"},          {"D04", "1.005"},         {"F06", "1000000123456790.505"},
        {"H08", "1" + unread(1)}, {"I09", "0" + unread(1)}, {"L12", "8.005" + unread(2)}};
    const auto exact = sumsByHandler("unrounded_sum");
    for (const auto& [key, sum] : unrounded)
        EXPECT_EQ(exact.at(key), sum) << key;
}

// A sum's text read back: its figure and the lines its note counts; any
// other text is all figure.
TEST(SumTextTest, TheNoteIsReadOnlyInItsOwnWords) {
    const struct {
        std::string text, figure;
        std::int64_t unread;
    } cases[] = {
        {"925710" + unread(1), "925710", 1},
        {"0" + unread(4093), "0", 4093},
        {unread(2), "", 2},
        {"12.5", "12.5", 0},
        {"12.3元", "12.3元", 0},
        {"5（另有 x 行金额无法读取，未计入）", "5（另有 x 行金额无法读取，未计入）", 0},
        {"5（另有 0 行金额无法读取，未计入）", "5（另有 0 行金额无法读取，未计入）", 0},
        {"5（另有 1 行金额无法读取）", "5（另有 1 行金额无法读取）", 0},
    };
    for (const auto& c : cases) {
        const db::SumText read = db::sumTextOf(c.text);
        EXPECT_EQ(read.figure, c.figure) << c.text;
        EXPECT_EQ(read.unread, c.unread) << c.text;
    }
    EXPECT_EQ(db::unreadNote(0), "");
    EXPECT_EQ(db::unreadNote(3), unread(3));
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
