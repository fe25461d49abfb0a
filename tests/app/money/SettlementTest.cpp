// The checkout's settlement as a business function, without windows.

#include "money/Settlement.h"
#include "MoneyWindowTest.h"
#include "db/DbError.h"
#include "support/CountedStatements.h"
#include "support/Desks.h"

#include <map>

namespace tavik::test {
namespace {

using namespace tavik::ui;
using money::SettlementRefusal;

class SettlementTest : public MoneyWindowTest {
protected:
    void SetUp() override {
        MoneyWindowTest::SetUp();
        openLine("A01", "P01", "矿泉水", "9", "2", "4.5");
        openLine("A01", "", "私教课", "30");
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.ModifyMM("A01", "1234"), 1);
    }
    // The two open lines of A01 as the checkout lists them, ticked.
    money::Settlement twoLines(bool inCash) {
        money::Settlement s = settlementOfA01(inCash);
        s.points = 39;
        const Id product = std::stoll(scalar("SELECT YSID FROM ys WHERE BH = 'P01'"));
        const Id service = std::stoll(scalar("SELECT YSID FROM ys WHERE BH = ''"));
        s.lines = {{product, "P01", 2, "4.5", "9"}, {service, "", 1, "30", "30"}};
        return s;
    }
    std::string written() {
        return scalar("SELECT (SELECT count(*) FROM skjl) || '|' || (SELECT count(*) FROM dqkc) || '|' || "
                      "(SELECT group_concat(status) FROM ys) || '|' || (SELECT ZHYE || '/' || JF FROM jf "
                      "WHERE CustomerNumber = 'A01') || '|' || (SELECT group_concat(ye) FROM zw)");
    }
};

TEST_F(SettlementTest, ARefusalWritesNothing) {
    const std::string before = written();
    struct Case {
        const char* what;
        std::function<void(money::Settlement&)> change;
        SettlementRefusal refusal;
        std::string meanwhile = {}; // what another desk did meanwhile
        std::string undo = {};      // and its undo, for the next case
    };
    const auto byCard = [](money::Settlement& s) { s.inCash = false; };
    const Case cases[] = {
        {"cash short by a fen", [](money::Settlement& s) { s.tendered = *Money::parse("38.99"); },
         SettlementRefusal::CashShort},
        {"cash handed over below zero", [](money::Settlement& s) { s.tendered = *Money::parse("-5"); },
         SettlementRefusal::CashShort},
        {"no card account",
         {},
         SettlementRefusal::NoCardAccount,
         "UPDATE jf SET CustomerNumber = 'Z99'",
         "UPDATE jf SET CustomerNumber = 'A01'"},
        {"no such money account", [](money::Settlement& s) { s.account = "银行"; },
         SettlementRefusal::NoSuchAccount},
        {"a product in cash without a warehouse", [](money::Settlement& s) { s.warehouse.clear(); },
         SettlementRefusal::NoWarehouse},
        {"wrong card password",
         [](money::Settlement& s) {
             s.inCash = false;
             s.password = "9999";
         },
         SettlementRefusal::WrongPassword},
        {"card balance short", byCard, SettlementRefusal::BalanceShort, "UPDATE jf SET ZHYE = 38.99",
         "UPDATE jf SET ZHYE = 100"},
        // A ticked line that is no longer open at the amount ticked.
        {"a line settled at another desk", byCard, SettlementRefusal::LinesChanged,
         "UPDATE ys SET status = '完成' WHERE BH = ''", "UPDATE ys SET status = '未完成' WHERE BH = ''"},
        {"a line reopened at another amount", byCard, SettlementRefusal::LinesChanged,
         "UPDATE ys SET SumFee = 31 WHERE BH = ''", "UPDATE ys SET SumFee = 30 WHERE BH = ''"},
        {"a line of another card", byCard, SettlementRefusal::LinesChanged,
         "UPDATE ys SET wldw = 'B02' WHERE BH = ''", "UPDATE ys SET wldw = 'A01' WHERE BH = ''"},
        // Changed at the amount ticked: in cash the stale product, quantity or
        // price would leave the warehouse.
        {"a line changed to another product",
         {},
         SettlementRefusal::LinesChanged,
         "UPDATE ys SET BH = 'P02' WHERE BH = 'P01'",
         "UPDATE ys SET BH = 'P01' WHERE BH = 'P02'"},
        {"a line changed to another quantity",
         {},
         SettlementRefusal::LinesChanged,
         "UPDATE ys SET sl = 3 WHERE BH = 'P01'",
         "UPDATE ys SET sl = 2 WHERE BH = 'P01'"},
        {"a line changed to another unit price",
         {},
         SettlementRefusal::LinesChanged,
         "UPDATE ys SET YF = 3 WHERE BH = 'P01'",
         "UPDATE ys SET YF = 4.5 WHERE BH = 'P01'"},
        {"a line removed",
         {},
         SettlementRefusal::LinesChanged,
         "CREATE TABLE removed AS SELECT * FROM ys WHERE BH = ''; DELETE FROM ys WHERE BH = ''",
         "INSERT INTO ys SELECT * FROM removed; DROP TABLE removed"},
    };
    for (const Case& c : cases) {
        money::Settlement s = twoLines(true);
        if (c.change)
            c.change(s);
        if (!c.meanwhile.empty())
            exec(c.meanwhile);
        EXPECT_EQ(money::settle(s).refusal, c.refusal) << c.what;
        if (!c.undo.empty())
            exec(c.undo);
        EXPECT_EQ(written(), before) << c.what;
    }
}

TEST_F(SettlementTest, CashIssuesProductsAndTheCardPaysFromItsBalance) {
    const auto cash = money::settle(twoLines(true));
    ASSERT_EQ(cash.refusal, SettlementRefusal::None);
    EXPECT_EQ(cash.receipt, "SKD20123151000");
    EXPECT_EQ(scalar("SELECT sl || '|' || JSumFee || '|' || ck || '|' || bj FROM dqkc WHERE bj IS NOT NULL"),
              "-2.0|-9.0|一号库|SKD20123151000");
    EXPECT_EQ(
        scalar(
            "SELECT sk || '|' || zl || '|' || SKFS || '|' || JLJF || '|' || Employee || '|' || BH FROM skjl"),
        "50.0|11.0|现金方式|39|收银员|SKD20123151000");
    EXPECT_EQ(scalar("SELECT ZHYE || '/' || JF FROM jf"), "100.0/39.0");
    EXPECT_EQ(scalar("SELECT group_concat(status || FK || YSBH) FROM ys"),
              "完成9.0SKD20123151000,完成30.0SKD20123151000");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "39.0");

    // From the card: no stock issue, the balance pays; an equal balance is enough.
    openLine("A01", "P01", "矿泉水", "61");
    money::Settlement card = twoLines(false);
    card.lines = {{std::stoll(scalar("SELECT max(YSID) FROM ys")), "P01", 1, "61", "61"}};
    card.points = 0;
    exec("UPDATE jf SET ZHYE = 61");
    const auto fromCard = money::settle(card);
    ASSERT_EQ(fromCard.refusal, SettlementRefusal::None);
    EXPECT_EQ(fromCard.receipt, "SKD20123151001") << "the clock has not moved: the next second";
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf"), "0.0");
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = 'SKD20123151001'"), 0);
    EXPECT_EQ(scalar("SELECT sk || '|' || zl || '|' || SKFS FROM skjl WHERE BH = 'SKD20123151001'"),
              "0.0|0.0|帐户付款");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "100.0");
}

// A receipt of a member's every open line sends a statement per batch of
// lines, not one per line: a few hundred lines are settled, their products
// looked up and issued in a handful, each line paid its own share and each
// product's ledger row carrying that product's retail price.
TEST_F(SettlementTest, AReceiptOfManyLinesSettlesThemInAFewStatements) {
    exec("DELETE FROM ys; UPDATE dqkc SET fac = '厂', jxtype = '瓶';"
         "INSERT INTO dqkc (lxmc, MC, fac, jxtype, bh, sl, JSumFee, xsjg, LSJ, ck) VALUES "
         "('饮料', '果汁', '厂', '瓶', 'P02', 10, 30, 5, 7, '一号库'), "
         "('饮料', '咖啡', '厂', '瓶', 'P03', 10, 30, 5, 8, '一号库');"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 260) "
         "INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri, zkl, sl, YF) "
         "SELECT 'SKD1', CASE WHEN i <= 110 THEN 'P0' || (1 + i % 3) WHEN i <= 115 THEN 'P99' ELSE '' END, "
         "'A01', 2.5, '2012-03-15 09:00:00', '李四', '未完成', '项目' || i, 1, 1, 2.5 FROM n");
    money::Settlement s = settlementOfA01(true);
    s.tendered = *Money::parse("700");
    const auto open = eTavecDBCall().ShowSKByMC("A01");
    for (const auto& line : *open)
        s.lines.push_back({std::stoll(line.ID.str()), line.BH.str(), 1, line.YF.str(), line.SumFee.str()});
    ASSERT_EQ(s.lines.size(), 260u);

    // On the file, SQLite's trace counts the statements that settle, look up and issue.
    CountedStatements statements(path(), {"UPDATE ys SET YSBH", "INSERT INTO dqkc", "SELECT lxmc, MC, fac"});
    const auto settled = money::settle(s);
    statements.stop();
    ASSERT_EQ(settled.refusal, SettlementRefusal::None);

    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE status = '完成' AND FK = 2.5 AND YSBH = '" +
                    settled.receipt + "'"),
              260);
    EXPECT_EQ(
        scalar("SELECT group_concat(t, ',') FROM (SELECT bh || ':' || count(*) || ':' || min(LSJ) || ':' || "
               "max(LSJ) || ':' || sum(sl) || ':' || sum(JSumFee) AS t FROM dqkc WHERE bj = '" +
               settled.receipt + "' GROUP BY bh ORDER BY bh) AS issued"),
        "P01:36:6.0:6.0:-36.0:-90.0,P02:37:7.0:7.0:-37.0:-92.5,P03:37:8.0:8.0:-37.0:-92.5");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "650.0");
    if (statements.counting()) {
        EXPECT_EQ(statements.stop(),
                  (std::map<std::string, int>{
                      {"UPDATE ys SET YSBH", 2}, {"INSERT INTO dqkc", 2}, {"SELECT lxmc, MC, fac", 1}}));
    }
}

// The card password is hashed before the settlement's unit of work, which
// holds every desk's write lock; the unit only confirms that the card still
// stores the password checked, and never looks at the password typed.
TEST_F(SettlementTest, TheCardPasswordIsCheckedBeforeTheUnitAndOnlyConfirmedInIt) {
    money::Settlement s = twoLines(false);
    const std::string before = written();
    const std::string checked = money::checkCardPassword(s);
    ASSERT_FALSE(checked.empty());
    {
        // Another desk sets the same password again between the check and
        // the unit: a hash of the password typed would still match it.
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.ModifyMM("A01", "1234"), 1);
    }
    EXPECT_EQ(money::settle(s, checked).refusal, SettlementRefusal::PasswordChanged);
    EXPECT_EQ(written(), before);

    const std::string again = money::checkCardPassword(s);
    s.password = "not the card's";
    EXPECT_EQ(money::settle(s, again).refusal, SettlementRefusal::None);
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf WHERE CustomerNumber = 'A01'"), "61.0");
}

// The receipt number is taken as the settlement writes: never one that a
// charge line (open or settled, of any card) or a receipt record carries, so
// a member's checkout records list only that member's lines.
TEST_F(SettlementTest, AReceiptNumberIsNeverShared) {
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('B02', '赵六')");
    exec("INSERT INTO skjl (CusBH, BH) VALUES ('1001', 'SKD20123151000')");
    exec("INSERT INTO ys (YSBH, wldw, SumFee, status, Descri) VALUES ('SKD20123151001', 'B02', 5, '未完成', "
         "'毛巾')");
    const auto settled = money::settle(twoLines(true));
    ASSERT_EQ(settled.refusal, SettlementRefusal::None);
    EXPECT_EQ(settled.receipt, "SKD20123151002");
    eTavecDBCall dbc;
    const auto records = dbc.ShowSKKH("A01");
    std::string items;
    for (const auto& record : *records)
        items += record.Descri.str() + ",";
    EXPECT_EQ(items, "矿泉水,私教课,");
}

// Two desks, each a process of its own, settle the same card-paid line at
// the same moment from lists that both still show it: it is settled once.
TEST_F(SettlementTest, TwoDesksSettlingOneLineSettleItOnce) {
    constexpr int Lines = 3;
    const money::Settlement fromCard = twoLines(false);
    exec("DELETE FROM ys; UPDATE jf SET ZHYE = 1000");
    std::vector<money::Settlement> settlements;
    for (int i = 0; i < Lines; ++i) {
        openLine("A01", "", "私教课", "30");
        money::Settlement s = fromCard;
        s.points = 30;
        s.lines = {{std::stoll(scalar("SELECT max(YSID) FROM ys")), "", 1, "30", "30"}};
        settlements.push_back(s);
    }
    DeskBarrier together(2);
    const auto statuses = runDesks(2, [&](int) {
        int settled = 0;
        bool otherRefusal = false;
        for (const money::Settlement& s : settlements) {
            together.arriveAndWait();
            const auto outcome = money::settle(s).refusal;
            settled += outcome == SettlementRefusal::None ? 1 : 0;
            otherRefusal = otherRefusal ||
                           (outcome != SettlementRefusal::None && outcome != SettlementRefusal::LinesChanged);
        }
        return otherRefusal ? 100 : settled;
    });
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0] + statuses[1], Lines) << statuses[0] << " and " << statuses[1];
    EXPECT_EQ(count("SELECT count(*) FROM skjl"), Lines) << "one receipt record per line";
    EXPECT_EQ(scalar("SELECT ZHYE || '/' || JF FROM jf"), "910.0/90.0") << "1000 down 30 per line, once";
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "90.0");
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE status = '完成' AND YSBH IN (SELECT BH FROM skjl)"),
              Lines);
    EXPECT_EQ(count("SELECT count(DISTINCT BH) FROM skjl"), Lines);
}

// Two desks settle different lines, each of its own card, at the same
// moment of the same second: each receipt gets a number of its own, so each
// member's checkout records list that member's lines only.
TEST_F(SettlementTest, TwoDesksSettlingDifferentLinesShareNoReceiptNumber) {
    constexpr int Rounds = 10;
    const money::Settlement inCash = twoLines(true);
    exec("DELETE FROM ys; INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('B02', '赵六');"
         "INSERT INTO jf (CustomerNumber, ZHYE, JF) VALUES ('B02', 0, 0)");
    std::vector<money::Settlement> settlements[2];
    for (int round = 0; round < Rounds; ++round)
        for (const char* card : {"A01", "B02"}) {
            openLine(card, "", "私教课", "30");
            money::Settlement s = inCash;
            s.card = card;
            s.lines = {{std::stoll(scalar("SELECT max(YSID) FROM ys")), "", 1, "30", "30"}};
            settlements[card[0] == 'B'].push_back(s);
        }
    DeskBarrier together(2);
    const auto statuses = runDesks(2, [&](int desk) {
        int settled = 0;
        for (const money::Settlement& s : settlements[desk]) {
            together.arriveAndWait();
            settled += money::settle(s).refusal == SettlementRefusal::None ? 1 : 0;
        }
        return settled;
    });
    EXPECT_EQ(statuses, (std::vector<int>{Rounds, Rounds}));
    EXPECT_EQ(count("SELECT count(DISTINCT BH) FROM skjl"), 2 * Rounds);
    EXPECT_EQ(count("SELECT count(*) FROM ys JOIN skjl ON ys.YSBH = skjl.BH WHERE ys.wldw <> skjl.CusBH"), 0);
}

} // namespace
} // namespace tavik::test
