#include "MoneyFixture.h"

#include "core/Money.h"
#include "db/UnitOfWork.h"

#include <functional>

namespace tavik {
namespace {

using CheckoutTest = test::MoneyTest;
using test::errorNumber;

TEST_F(CheckoutTest, CardSettlementIsRelativeAndChangesOnlyTheCardItNames) {
    addMember("A01", "王五", 500, 10);
    addMember("B02", "赵六", 80, 0);
    exec("INSERT INTO jf (CustomerNumber, ZHYE, JF) VALUES ('C03', NULL, NULL)");
    eTavecDBCall dbc;
    auto card = [&](const std::string& number) {
        return row("SELECT ZHYE, JF FROM jf WHERE CustomerNumber = '" + number + "'");
    };

    EXPECT_EQ(dbc.ZHJS("A01", "0", "0"), 1); // cash, no points
    EXPECT_EQ(card("A01"), "500.0|10.0");
    EXPECT_EQ(dbc.ZHJS("A01", "0", "5"), 1); // cash with points
    EXPECT_EQ(card("A01"), "500.0|15.0");
    EXPECT_EQ(dbc.ZHJS("B02", "100", "3"), 1); // the balance may fall below 0
    EXPECT_EQ(card("B02"), "-20.0|3.0");
    // A negative amount is bound as a number: it raises this card only.
    EXPECT_EQ(dbc.ZHJS("B02", "-50", "0"), 1);
    EXPECT_EQ(card("B02"), "30.0|3.0");
    EXPECT_EQ(card("A01"), "500.0|15.0");
    // A card account that never got a balance has none to pay from; its
    // points count from 0.
    EXPECT_EQ(dbc.ZHJS("C03", "0", "2"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jf WHERE CustomerNumber = 'C03' AND ZHYE IS NULL"), 1);
    EXPECT_EQ(scalar("SELECT JF FROM jf WHERE CustomerNumber = 'C03'"), "2.0");

    EXPECT_EQ(dbc.ZHJS("A01' OR '1'='1", "1", "1"), 0);
    EXPECT_EQ(dbc.ZHJS("Z99", "1", "1"), 0);
    EXPECT_EQ(errorNumber([&] { dbc.ZHJS("A01", "-- 1", "1"); }), db::BadNumber);
    EXPECT_EQ(errorNumber([&] { dbc.ZHJS("A01", "1", "五"); }), db::BadNumber);
    EXPECT_EQ(card("A01"), "500.0|15.0");
    EXPECT_EQ(card("B02"), "30.0|3.0");
}

// A balance is read, moved and stored by the one rule of amounts: the
// decimal its stored text spells, rounded once to the fen, less or plus the
// amount. SQL's round(ZHYE - x, 2) left about a third of half-fen balances
// a fen off (100.005 paying 100.01 left -0.01).
TEST_F(CheckoutTest, ABalanceMovesByTheOneRuleOfAmounts) {
    addMember("A01", "王五");
    eTavecDBCall dbc;
    const Id cash = std::stoll(std::string(dbc.ZHSearch("现金")->front().ID));
    int pairs = 0;
    const auto fixture = connect(); // one session for the thousand balances a server is given
    for (int whole = 0; whole < 40; ++whole)
        for (const char* half : {".005", ".015", ".285", ".675", ".995"})
            for (const char* debit : {"0.01", "0.02", "1.01", "100.01", "17.09"}) {
                const std::string balance = std::to_string(whole) + half;
                const Money expected = *Money::parse(balance) - *Money::parse(debit);
                fixture->exec("UPDATE jf SET ZHYE = " + balance + "; UPDATE zw SET ye = " + balance);
                ASSERT_EQ(dbc.ZHJS("A01", debit, "0"), 1);
                ASSERT_EQ(dbc.CreditZW(cash, (-*Money::parse(debit)).text()), 1);
                ASSERT_EQ(dbc.ShowCustomersZHByNumber("A01")->front().ZHYE, expected.text())
                    << balance << " - " << debit;
                ASSERT_EQ(dbc.ZWSearchByID(cash)->front().YE, expected.text()) << balance << " - " << debit;
                fixture->exec("UPDATE jf SET ZHYE = " + balance);
                ASSERT_EQ(dbc.ChZ("A01", (-*Money::parse(debit)).text()), 1);
                ASSERT_EQ(dbc.ShowCustomersZHByNumber("A01")->front().ZHYE, expected.text())
                    << balance << " - " << debit;
                ++pairs;
            }
    EXPECT_EQ(pairs, 1000);

    // A balance that is no amount, or none, never has money moved over it.
    const struct {
        const char* stored;
        const char* shown;
    } unreadable[] = {{"'12.3元'", "12.3元"}, {"''", "（空）"}, {"NULL", "（空）"}, {"X'35E58583'", "5元"}};
    for (const auto& u : unreadable) {
        storeAsAnOlderFile(std::string("UPDATE jf SET ZHYE = ") + u.stored +
                           ", JF = 0; UPDATE zw SET ye = " + u.stored);
        eTavecDBCall desk; // on the club as it is now
        // Read with their IDs, as the library reads a record: a server reads
        // the value as the file held it.
        const auto stored = [&] {
            return row("SELECT jfID, ZHYE, JF FROM jf") + "|" + row("SELECT zwID, ye FROM zw ORDER BY zwID");
        };
        const std::string before = stored();
        const auto refusal = [](const std::function<void()>& move) {
            try {
                move();
            } catch (const db::DbError& error) {
                return error.description();
            }
            return std::string("moved");
        };
        EXPECT_EQ(refusal([&] { desk.ZHJS("A01", "1", "3"); }),
                  std::string("会员卡 A01 的余额无法读取：") + u.shown + "，没有结算");
        EXPECT_EQ(refusal([&] { desk.ChZ("A01", "5"); }),
                  std::string("会员卡 A01 的余额无法读取：") + u.shown + "，没有充值");
        EXPECT_EQ(refusal([&] { desk.CreditZW(cash, "5"); }),
                  std::string("帐户 现金 的余额无法读取：") + u.shown + "，金额没有记入");
        EXPECT_EQ(stored(), before) << u.stored;
        // Paying in cash moves no balance: the points are earned all the same.
        EXPECT_EQ(desk.ZHJS("A01", "0", "3"), 1);
        EXPECT_EQ(scalar("SELECT JF FROM jf"), "3.0");
    }
}

TEST_F(CheckoutTest, CheckoutRecordsAreListedOncePerLineTheySettled) {
    addMember("A01", "王'五");
    eTavecDBCall dbc;
    addOpenLine(dbc, "A01", "毛巾", "20");
    const Id towel = lastLine();
    addOpenLine(dbc, "A01", "饮料", "5");
    const Id drink = lastLine();
    addOpenLine(dbc, "A01", "未结", "7");

    ASSERT_EQ(dbc.AddSKJL("admin", "2010-5-27 10:00:00", "100", "75", "现金方式", "A01", "王'五",
                          "SKD2010527100000", "2"),
              1);
    dbc.ShouK(towel, "SKD2010527100000", "收银员", "2010-5-27 10:00:00", "20", "现金", "完成", "");
    dbc.ShouK(drink, "SKD2010527100000", "收银员", "2010-5-27 10:00:00", "5", "现金", "完成", "");
    dbc.FJS(drink); // a reopened line still belongs to the receipt
    // A walk-in sale's record carries the ticket number everywhere and matches no line.
    dbc.AddSKJL("admin", "2010-5-27 11:00:00", "30", "0", "现金方式", "T0001", "T0001", "T0001", "0");
    dbc.AddYS4("SKD2010527110000", "T0001", "1001", "30", "30", "2010-5-27 11:00", "2010-5-27 11:00", "admin",
               "完成", "散客售票", "现金", "30", "1");
    // Another member's line under the same number (older checkouts took it
    // from the clock when their windows opened) is not A01's.
    addMember("B02", "赵六");
    addOpenLine(dbc, "B02", "私教课", "30");
    dbc.ShouK(lastLine(), "SKD2010527100000", "收银员", "2010-5-27 10:00:00", "30", "现金", "完成", "");

    auto records = dbc.ShowSKKH("A01");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    for (const SKJL& r : *records) {
        EXPECT_EQ(r.BH, "SKD2010527100000"); // the record's number, not the line's item code
        EXPECT_EQ(r.DateOn, "2010-5-27 10:00:00");
        EXPECT_EQ(r.CusBH, "A01");
        EXPECT_EQ(r.CusName, "王'五");
        EXPECT_EQ(r.SK, "100");
        EXPECT_EQ(r.ZL, "75");
        EXPECT_EQ(r.SKFS, "现金方式");
        EXPECT_TRUE(r.Employee.empty());
        EXPECT_TRUE(r.JLJF.empty());
    }
    EXPECT_EQ((*records)[0].Descri, "毛巾");
    EXPECT_EQ((*records)[1].Descri, "饮料");
    EXPECT_TRUE(dbc.ShowSKKH("T0001")->empty());
    EXPECT_EQ(scalar("SELECT JLJF FROM skjl WHERE CusBH = 'T0001'"), "0");

    EXPECT_EQ(
        errorNumber([&] { dbc.AddSKJL("admin", "2010-5-27", "一百", "0", "帐户付款", "A01", "", "S", "0"); }),
        db::BadNumber);
    EXPECT_EQ(
        errorNumber([&] { dbc.AddSKJL("admin", "#2010-13-1#", "1", "0", "帐户付款", "A01", "", "S", "0"); }),
        db::BadDate);
}

// The checkout window's sequence, all or nothing.
void checkout(eTavecDBCall& dbc, Id line, const std::string& amount) {
    dbc.ZHJS("A01", amount, "3");
    dbc.AddSKJL("admin", "2010-5-27 9:05:03", amount, "0", "帐户付款", "A01", "王五", "SKD1", "3");
    dbc.ShouK(line, "SKD1", "收银员", "2010-5-27 9:05:03", amount, "现金", "完成", "");
    const std::string balance = dbc.YESearch("现金")->back().YE;
    dbc.FuKFromZW("现金", std::to_string(std::stod(balance) + std::stod(amount)));
}

TEST_F(CheckoutTest, ACheckoutInAUnitOfWorkIsKeptWholeOrNotAtAll) {
    addMember("A01", "王五", 500, 0);
    {
        eTavecDBCall dbc;
        addOpenLine(dbc, "A01", "毛巾", "20");
    }
    const Id line = lastLine();
    {
        db::UnitOfWork work;
        eTavecDBCall dbc;
        checkout(dbc, line, "20");
        // Refused midway: nothing of this checkout may stay.
        EXPECT_EQ(errorNumber([&] { dbc.ShouK(line, "SKD1", "E", "2010-5-27", "二十", "现金", "完成", ""); }),
                  db::BadNumber);
    }
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf"), "500.0");
    EXPECT_EQ(count("SELECT count(*) FROM skjl"), 0);
    EXPECT_EQ(scalar("SELECT status FROM ys"), "未完成");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "0.0");
    {
        db::UnitOfWork work;
        eTavecDBCall dbc;
        checkout(dbc, line, "20");
        work.commit();
    }
    EXPECT_EQ(row("SELECT ZHYE, JF FROM jf"), "480.0|3.0");
    EXPECT_EQ(count("SELECT count(*) FROM skjl WHERE SKFS = '帐户付款' AND zl = 0"), 1);
    EXPECT_EQ(scalar("SELECT status FROM ys"), "完成");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zh = '现金'"), "20.0");
}

// A card payment's password is checked before its unit of work and confirmed
// inside it by a stamp: the stamp stands for the stored hash it matched and
// gives the hash away no more than the password.
TEST_F(CheckoutTest, ACardPasswordStampConfirmsOnlyTheStoredPasswordItWasMadeFrom) {
    addMember("A01", "王五");
    addMember("B02", "赵六");
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.CheckCardPassword("B02", "407958"), "") << "no password set";
    ASSERT_EQ(dbc.ModifyMM("A01", "pw"), 1);
    ASSERT_EQ(dbc.ModifyMM("B02", "pw"), 1);
    const std::string stamp = dbc.CheckCardPassword("A01", "pw");
    const std::string stored = scalar("SELECT MM FROM jf WHERE CustomerNumber = 'A01'");
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find(stored.substr(stored.rfind('$') + 1)), std::string::npos) << "no part of the hash";
    EXPECT_EQ(dbc.CheckCardPassword("A01", "wrong"), "");
    EXPECT_EQ(dbc.CheckCardPassword("Z99", "pw"), "");

    EXPECT_TRUE(dbc.CardPasswordUnchanged("A01", stamp));
    EXPECT_FALSE(dbc.CardPasswordUnchanged("B02", stamp)) << "the same password of another card";
    EXPECT_FALSE(dbc.CardPasswordUnchanged("A01", ""));
    ASSERT_EQ(dbc.ModifyMM("A01", "pw"), 1);
    EXPECT_FALSE(dbc.CardPasswordUnchanged("A01", stamp)) << "set again, a new hash";
}

} // namespace
} // namespace tavik
