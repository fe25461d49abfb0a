// The checkout's settlement as a business function, without windows.

#include "money/Settlement.h"
#include "MoneyWindowTest.h"
#include "db/DbError.h"

namespace tavik::test {
namespace {

using namespace tavik::ui;
using money::SettlementRefusal;

class SettlementTest : public MoneyWindowTest {
protected:
    void SetUp() override {
        MoneyWindowTest::SetUp();
        openLine("A01", "P01", "矿泉水", "9");
        openLine("A01", "", "私教课", "30");
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.ModifyMM("A01", "1234"), 1);
    }
    // The two open lines of A01 as the checkout lists them, ticked.
    money::Settlement twoLines(bool inCash) {
        money::Settlement s;
        s.card = "A01";
        s.memberName = "王五";
        s.receipt = "SKD9";
        s.handler = "李四";
        s.operatorName = "收银员";
        s.paidAt = "2012-3-15 10:00:00";
        s.account = "现金";
        s.warehouse = "一号库";
        s.inCash = inCash;
        s.tendered = inCash ? *Money::parse("50") : Money();
        s.password = "1234";
        s.points = 39;
        const Id product = std::stoll(scalar("SELECT YSID FROM ys WHERE BH = 'P01'"));
        const Id service = std::stoll(scalar("SELECT YSID FROM ys WHERE BH = ''"));
        s.lines = {{product, "P01", 2, "4.5", *Money::parse("9")},
                   {service, "", 1, "30", *Money::parse("30")}};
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
    };
    const Case cases[] = {
        {"cash short by a fen", [](money::Settlement& s) { s.tendered = *Money::parse("38.99"); },
         SettlementRefusal::CashShort},
        {"cash handed over below zero", [](money::Settlement& s) { s.tendered = *Money::parse("-5"); },
         SettlementRefusal::CashShort},
        {"no card account", [](money::Settlement& s) { s.card = "Z99"; }, SettlementRefusal::NoCardAccount},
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
        {"card balance short",
         [](money::Settlement& s) {
             s.inCash = false;
             s.lines[1].amount = *Money::parse("91.01");
         },
         SettlementRefusal::BalanceShort},
    };
    for (const Case& c : cases) {
        money::Settlement s = twoLines(true);
        c.change(s);
        EXPECT_EQ(money::settle(s), c.refusal) << c.what;
        EXPECT_EQ(written(), before) << c.what;
    }
}

TEST_F(SettlementTest, CashIssuesProductsAndTheCardPaysFromItsBalance) {
    ASSERT_EQ(money::settle(twoLines(true)), SettlementRefusal::None);
    EXPECT_EQ(scalar("SELECT sl || '|' || JSumFee || '|' || ck || '|' || bj FROM dqkc WHERE bj IS NOT NULL"),
              "-2.0|-9.0|一号库|SKD9");
    EXPECT_EQ(scalar("SELECT sk || '|' || zl || '|' || SKFS || '|' || JLJF || '|' || Employee FROM skjl"),
              "50.0|11.0|现金方式|39|收银员");
    EXPECT_EQ(scalar("SELECT ZHYE || '/' || JF FROM jf"), "100.0/39.0");
    EXPECT_EQ(scalar("SELECT group_concat(status || FK || YSBH) FROM ys"), "完成9.0SKD9,完成30.0SKD9");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "39.0");

    // From the card: no stock issue, the balance pays; an equal balance is enough.
    openLine("A01", "P01", "矿泉水", "61");
    money::Settlement card = twoLines(false);
    card.receipt = "SKD10";
    card.lines = {{std::stoll(scalar("SELECT max(YSID) FROM ys")), "P01", 1, "61", *Money::parse("61")}};
    card.points = 0;
    exec("UPDATE jf SET ZHYE = 61");
    ASSERT_EQ(money::settle(card), SettlementRefusal::None);
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf"), "0.0");
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj = 'SKD10'"), 0);
    EXPECT_EQ(scalar("SELECT sk || '|' || zl || '|' || SKFS FROM skjl WHERE BH = 'SKD10'"),
              "0.0|0.0|帐户付款");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "100.0");
}

TEST_F(SettlementTest, ALineDeletedMeanwhileFailsTheWholeSettlement) {
    money::Settlement s = twoLines(true);
    exec("DELETE FROM ys WHERE BH = ''");
    EXPECT_THROW(money::settle(s), db::DbError);
    EXPECT_EQ(count("SELECT count(*) FROM skjl"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj IS NOT NULL"), 0);
    EXPECT_EQ(scalar("SELECT ZHYE || '/' || JF FROM jf"), "100.0/0.0");
}

} // namespace
} // namespace tavik::test
