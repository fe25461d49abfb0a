/*
 * Checks two calls that change money and stock records: CreditZW, which adds an amount to one
 * account row, and DeleteDQKCOfLine, which removes the stock row belonging to one receipt line.
 * Both return the number of rows changed, and the tests set up near-identical rows to show that
 * the neighbours stay as they were.
 */
#include "MoneyFixture.h"

namespace tavik {
namespace {

using WindowSupportTest = test::MoneyTest;
using test::errorNumber;

TEST_F(WindowSupportTest, CreditMovesOneAccountRelativelyAndRefusesNonNumbers) {
    eTavecDBCall dbc;
    ASSERT_EQ(dbc.AddZW("银行", "6222", "100", ""), 1);
    ASSERT_EQ(dbc.AddZW("银行二", "6222", "7", ""), 1);
    // Two accounts share the number 6222, so the row is picked by its key; the smallest is the one
    // added first.
    const Id first = std::stoll(scalar("SELECT min(zwID) FROM zw WHERE zh = '6222'"));
    EXPECT_EQ(dbc.CreditZW(first, "42.5"), 1);
    EXPECT_EQ(dbc.CreditZW(first, "-2.5"), 1);
    // 100 + 42.5 - 2.5 = 140, and the second account keeps its 7.
    EXPECT_EQ(scalar("SELECT group_concat(ye, '|') FROM (SELECT ye FROM zw WHERE zh = '6222' ORDER BY zwID)"),
              "140.0|7.0");
    // No account has this key, which gives 0 rows and no error.
    EXPECT_EQ(dbc.CreditZW(first + 100, "3"), 0);
    EXPECT_EQ(errorNumber([&] { dbc.CreditZW(first, "1 or 1=1"); }),
              static_cast<int>(db::LibraryError::BadNumber));
}

TEST_F(WindowSupportTest, ReversalTakesBackOnlyTheLedgerRowOfItsLine) {
    addMember("A01", "王五");
    eTavecDBCall dbc;
    // Adds a line and settles it under receipt SKD9, then returns its key. lastLine() must be read
    // before anything else adds a line.
    auto line = [&](const char* code, const char* qty, const char* amount) {
        EXPECT_EQ(
            dbc.AddYS2("SKD1", code, "A01", amount, "2012-1-1", "李四", "未完成", "货", "1", qty, "", "10"),
            1);
        const Id id = lastLine();
        EXPECT_EQ(dbc.ShouK(id, "SKD9", "李四", "2012-1-2", amount, "现金", "完成", ""), 1);
        return id;
    };
    const Id water = line("P1", "2", "20");
    const Id water2 = line("P1", "2", "20");
    const Id towel = line("P2", "1", "10");
    const Id service = line("", "1", "10");
    // Three stock rows for SKD9, two of them identical, matching the three lines that have a
    // product code. The row added after the loop has the same product under SKD8.
    for (auto [code, qty, amount] : {std::tuple{"P1", "-2", "-20"}, {"P1", "-2", "-20"}, {"P2", "-1", "-10"}})
        ASSERT_EQ(dbc.AddDQKC1("饮料", "水", "", "", qty, "10", amount, "一号库", code, "", "", "10", "SKD9"),
                  1);
    ASSERT_EQ(dbc.AddDQKC1("饮料", "水", "", "", "-2", "10", "-20", "一号库", "P1", "", "", "10", "SKD8"), 1);

    EXPECT_EQ(dbc.DeleteDQKCOfLine(water), 1);
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = 'SKD9' AND bh = 'P1'"), 1)
        << "the twin line keeps its row";
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = 'SKD9' AND bh = 'P2'"), 1);
    EXPECT_EQ(dbc.DeleteDQKCOfLine(water2), 1);
    EXPECT_EQ(dbc.DeleteDQKCOfLine(water2), 0) << "nothing left for it";
    EXPECT_EQ(dbc.DeleteDQKCOfLine(service), 0) << "a service line issued nothing";
    // Four rows less the two P1 rows of SKD9 leaves P2 of SKD9 and P1 of SKD8.
    EXPECT_EQ(count("SELECT count(*) FROM dqkc"), 2) << "the other receipt and the other product stay";
    EXPECT_EQ(dbc.DeleteDQKCOfLine(towel), 1);
}

} // namespace
} // namespace tavik
