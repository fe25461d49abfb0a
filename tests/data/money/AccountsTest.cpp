/*
 * Exercises the zw account calls of eTavecDBCall: adding, updating, deleting, the lookups and the
 * balance write. Amounts go in as text and come back as normalised text ("0.00" reads "0"), so
 * expectations compare strings. A new database already holds one account, which is why sizes are
 * one above the rows a test adds. A malformed amount throws a DbError, whose number errorNumber
 * returns, while a missing row gives a count of 0.
 */
#include "MoneyFixture.h"

namespace tavik {
namespace {

using AccountsTest = test::MoneyTest;
using test::errorNumber;

TEST_F(AccountsTest, NewDatabaseComesWithTheCashAccount) {
    eTavecDBCall dbc;
    auto accounts = dbc.ZWSearch();
    ASSERT_EQ(accounts->size(), 1u);
    EXPECT_EQ(accounts->front().ZH, "现金");
    EXPECT_EQ(accounts->front().YE, "0");
}

TEST_F(AccountsTest, AccountMaintenanceRoundTrip) {
    eTavecDBCall dbc;
    // Pasted into SQL, the quote would end the literal and the rest would run as a statement;
    // reading the name back unchanged shows it was stored as text.
    const std::string name = "工行'; DROP TABLE zw; --";
    ASSERT_EQ(dbc.AddZW(name, "6222-01", "0.00", "  基本户  "), 1);
    const ZW added = dbc.ZWSearch()->back();
    EXPECT_EQ(added.MC, name);
    EXPECT_EQ(added.ZH, "6222-01");
    EXPECT_EQ(added.YE, "0");
    EXPECT_EQ(added.Descri, "基本户");
    const Id id = std::stoll(added.ID);

    ASSERT_EQ(dbc.UpdateZW(id, "建行", "6227-02", "-107.5", ""), 1);
    const ZW changed = dbc.ZWSearchByID(id)->front();
    EXPECT_EQ(changed.MC, "建行");
    EXPECT_EQ(changed.YE, "-107.5");
    EXPECT_EQ(changed.Descri, "");

    EXPECT_EQ(errorNumber([&] { dbc.AddZW("x", "1", "", ""); }), db::BadNumber);
    EXPECT_EQ(errorNumber([&] { dbc.UpdateZW(id, "x", "1", "12元", ""); }), db::BadNumber);
    // The refused update must not have stored its name "x" either.
    EXPECT_EQ(dbc.ZWSearchByID(id)->front().MC, "建行");

    EXPECT_EQ(dbc.UpdateZW(id + 100, "x", "1", "1", ""), 0);
    EXPECT_TRUE(dbc.ZWSearchByID(id + 100)->empty());
    EXPECT_EQ(dbc.DeleteZW(id), 1);
    EXPECT_EQ(dbc.DeleteZW(id), 0);
    EXPECT_EQ(dbc.ZWSearch()->size(), 1u);
}

TEST_F(AccountsTest, LookupsFillOnlyTheirPropertiesAndNullsReadEmpty) {
    eTavecDBCall dbc;
    dbc.AddZW("银行", "B-1", "100", "一号");
    dbc.AddZW("银行", "B-2", "200", "二号");
    exec("INSERT INTO zw (MC, zh, ye, Descri) VALUES ('空', 'N', NULL, NULL)");

    auto numbers = dbc.ZHSearch("银行");
    ASSERT_EQ(numbers->size(), 2u);
    EXPECT_EQ((*numbers)[0].ZH, "B-1");
    EXPECT_EQ((*numbers)[1].ZH, "B-2");
    EXPECT_EQ((*numbers)[1].YE, "200");
    EXPECT_TRUE((*numbers)[1].MC.empty());
    EXPECT_TRUE((*numbers)[1].Descri.empty());
    EXPECT_TRUE(dbc.ZHSearch("银")->empty());

    auto all = dbc.ZHShow();
    // The built-in account, two from AddZW and one inserted by SQL, so index 1 is the B-1 account.
    ASSERT_EQ(all->size(), 4u);
    EXPECT_EQ((*all)[1].MC, "银行");
    EXPECT_TRUE((*all)[1].YE.empty());

    const ZW empty = dbc.YESearch("N")->front();
    EXPECT_EQ(empty.YE, "");
    EXPECT_FALSE(empty.ID.empty());
    EXPECT_TRUE(empty.ZH.empty());
    EXPECT_EQ(dbc.ZWSearch()->back().Descri, "");
}

TEST_F(AccountsTest, BalanceWriteSetsTheAccountTheCallerReadAndSaysWhenThereIsNone) {
    eTavecDBCall dbc;
    dbc.AddZW("旧收银台", "C-1", "50", "");
    dbc.AddZW("新收银台", "C-1", "70", "");
    auto both = dbc.YESearch("C-1");
    ASSERT_EQ(both->size(), 2u);
    EXPECT_EQ(both->back().YE, "70");

    // Two accounts share C-1; the write lands on the second, the one back() read above.
    EXPECT_EQ(dbc.FuKFromZW("C-1", "90"), 1);
    both = dbc.YESearch("C-1");
    EXPECT_EQ((*both)[0].YE, "50"); // the other account keeps its own balance
    EXPECT_EQ((*both)[1].YE, "90");

    EXPECT_EQ(dbc.FuKFromZW("C-9", "1"), 0);
    EXPECT_EQ(dbc.FuKFromZW("C-1' OR '1'='1", "1"), 0);
    EXPECT_EQ(errorNumber([&] { dbc.FuKFromZW("C-1", "90; DELETE FROM zw"); }), db::BadNumber);
    EXPECT_EQ(count("SELECT count(*) FROM zw WHERE ye = 1"), 0);
}

} // namespace
} // namespace tavik
