/*
 * Checks card accounts, which are stored apart from members and tied to them by card number:
 * balance, points, password and the replacement of a card. The member() helper creates both rows,
 * the tests then call the facade, and results are read back through it or with plain SQL where the
 * stored form matters. Amounts must be plain numbers, and passwords are stored hashed and can only
 * be verified. Replacing a card takes separate calls for the log entry, the member, the account
 * and the rows in ys. Two tests drop the unique indexes to allow several rows under one number.
 */
#include "MemberFixture.h"

#include <functional>
#include <sqlite3.h>

namespace tavik {
namespace {

using test::errorNumber;
using test::filledProperties;
using test::MemberValues;
using Names = std::set<std::string>;

class CardAccountsTest : public test::TestDatabase {
protected:
    // A member with a card account, and the account's balance set directly.
    void member(const std::string& number, const std::string& name, const std::string& ctype = "金卡") {
        eTavecDBCall dbc;
        // Two separate writes, one for the member row and one for the account under the same
        // number. Tests that need one without the other make that call themselves.
        MemberValues(number, name).set("CType", ctype).set("SSFB", "总店").add(dbc);
        dbc.AddJFNumber(number);
    }
    std::string balance(const std::string& number) {
        eTavecDBCall dbc;
        // Takes the first row without a check, so the card must already have an account.
        return dbc.ShowCustomersZHByNumber(number)->front().ZHYE;
    }
};

TEST_F(CardAccountsTest, NewAccountStartsEmptyWithoutPassword) {
    member("A1", "甲");
    eTavecDBCall dbc;
    auto account = dbc.ShowCustomersZHByNumber("A1");
    ASSERT_EQ(account->size(), 1u);
    EXPECT_EQ(account->front().ZHYE, "0");
    EXPECT_EQ(account->front().JF, "0");
    // MM reads as this marker while no card password has been set, and as empty text once there is
    // one.
    EXPECT_EQ(account->front().MM, "407958");
    EXPECT_EQ(filledProperties(account->front()), (Names{"ZHYE", "JF", "MM"}));
    // Plain SQL shows the columns as real numbers, 0.0, where the facade returns "0".
    EXPECT_EQ(row("SELECT JF1, JF2, SumFee FROM jf", "/"), "0.0/0.0/0.0");
    EXPECT_TRUE(dbc.ShowCustomersZHByNumber("B9")->empty());
}

TEST_F(CardAccountsTest, CardPasswordIsStoredHashedAndOnlyVerified) {
    member("A1", "甲");
    member("A2", "乙");
    eTavecDBCall dbc;
    EXPECT_FALSE(dbc.VerifyCardPassword("A1", "407958")); // the marker is no password
    EXPECT_EQ(dbc.ModifyMM("A1", "8'8 --"), 1);
    EXPECT_EQ(dbc.ModifyMM("NOPE", "1"), 0);

    const std::string stored = scalar("SELECT MM FROM jf WHERE CustomerNumber = 'A1'");
    // The typed password must not appear in the column, which instead holds a hash beginning with
    // the Argon2 prefix.
    EXPECT_EQ(stored.find("8'8"), std::string::npos);
    EXPECT_TRUE(stored.starts_with("$argon2"));
    EXPECT_EQ(dbc.ShowCustomersZHByNumber("A1")->front().MM, ""); // set, and not shown
    EXPECT_EQ(dbc.ShowCustomersZHByNumber("A2")->front().MM, "407958");

    EXPECT_TRUE(dbc.VerifyCardPassword("A1", "8'8 --"));
    EXPECT_TRUE(
        dbc.VerifyCardPassword("a1", "8'8 --  ")); // card numbers ignore case, passwords trailing blanks
    // Trailing blanks are ignored, but the rest counts in full: without its final -- the password
    // is wrong.
    EXPECT_FALSE(dbc.VerifyCardPassword("A1", "8'8"));
    EXPECT_FALSE(dbc.VerifyCardPassword("A2", "8'8 --"));
    // A card without an account fails verification even with an empty password, and raises no
    // error.
    EXPECT_FALSE(dbc.VerifyCardPassword("NOPE", ""));

    // typing the marker itself as a password sets a password
    dbc.ModifyMM("A2", "407958");
    // The field changes from the marker to empty, so a password that equals the marker can still
    // be told apart from no password.
    EXPECT_EQ(dbc.ShowCustomersZHByNumber("A2")->front().MM, "");
    EXPECT_TRUE(dbc.VerifyCardPassword("A2", "407958"));
}

TEST_F(CardAccountsTest, RechargesAddUpInsideTheStatement) {
    member("A1", "甲");
    member("A2", "乙");
    eTavecDBCall dbc;
    // Changes the balance behind the facade, so ChZ has to add to what the row holds at that
    // moment. The steps below go 100 + 50 = 150, then + 50 + 0.5 = 200.5, then - 30 = 170.5.
    exec("UPDATE jf SET ZHYE = 100 WHERE CustomerNumber = 'A1'");
    EXPECT_EQ(dbc.ChZ("A1", "50"), 1);
    EXPECT_EQ(balance("A1"), "150");
    EXPECT_EQ(dbc.ChZ("A1", "50"), 1);
    // Blanks around an amount are ignored.
    EXPECT_EQ(dbc.ChZ("A1", " 0.5 "), 1);
    EXPECT_EQ(balance("A1"), "200.5");
    EXPECT_EQ(dbc.ChZ("A1", "-30"), 1); // a correction lowers this card only
    EXPECT_EQ(balance("A1"), "170.5");
    EXPECT_EQ(balance("A2"), "0");
    EXPECT_EQ(dbc.ChZ("NOPE", "50"), 0); // the window can refuse to report success
}

TEST_F(CardAccountsTest, PointSettersSetAbsoluteValuesAndReportRows) {
    member("A1", "甲");
    eTavecDBCall dbc;
    // Starts from values other than zero so that adding would show. JLJF with 7 must give 7 and
    // not 10, and XFJF with 0 must give 0 and not 40.
    exec("UPDATE jf SET JF = 40, JF1 = 3");
    struct Case {
        const char* writer;
        // Wraps each setter in one signature, since ModifyJF takes two amounts and the others take
        // one.
        std::function<Rows(eTavecDBCall&, const std::string&)> call;
        const char* column;
        const char* stored;
    };
    const Case cases[] = {
        {"JLJF", [](eTavecDBCall& d, const std::string& n) { return d.JLJF(n, "7"); }, "JF1", "7.0"},
        {"XFJF", [](eTavecDBCall& d, const std::string& n) { return d.XFJF(n, "0"); }, "JF", "0.0"},
        {"ModifyJF", [](eTavecDBCall& d, const std::string& n) { return d.ModifyJF(n, "88.5", "12"); },
         "SumFee", "88.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        EXPECT_EQ(c.call(dbc, "A1"), 1);
        EXPECT_EQ(c.call(dbc, "NOPE"), 0);
        // Needs no WHERE, as the test has a single account.
        EXPECT_EQ(scalar(std::string("SELECT ") + c.column + " FROM jf"), c.stored);
    }
    // The table checks the first amount of ModifyJF, which goes to SumFee. The second goes to JF
    // and is checked here; ModifyJF has to stay the last case, because XFJF writes the same
    // column.
    EXPECT_EQ(dbc.ShowCustomersZHByNumber("A1")->front().JF, "12");
}

TEST_F(CardAccountsTest, AmountsThatAreNotNumbersAreRefused) {
    member("A1", "甲");
    // Includes forms that a lenient parser would accept in whole or in part: an exponent,
    // hexadecimal, a thousands separator, and a number followed by other text. A minus sign is not
    // among them, since ChZ accepts it for corrections.
    const char* const bad[] = {"", "abc", "5; DELETE FROM jf", "1e3", "5 --", "0x10", "1,000"};
    eTavecDBCall dbc;
    for (const char* amount : bad) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(errorNumber([&] { dbc.ChZ("A1", amount); }), db::LibraryError::BadNumber);
        EXPECT_EQ(errorNumber([&] { dbc.JLJF("A1", amount); }), db::LibraryError::BadNumber);
        EXPECT_EQ(errorNumber([&] { dbc.XFJF("A1", amount); }), db::LibraryError::BadNumber);
        EXPECT_EQ(errorNumber([&] { dbc.ModifyJF("A1", amount, "1"); }), db::LibraryError::BadNumber);
    }
    // After all the refused calls the four columns still hold their starting zeros, so nothing was
    // written before the check.
    EXPECT_EQ(row("SELECT ZHYE, JF, JF1, SumFee FROM jf", "/"), "0.0/0.0/0.0/0.0");
}

TEST_F(CardAccountsTest, PointsListsJoinMembersAndAccounts) {
    member("A1", "甲");
    member("A2", "乙", "银卡");
    member("A3", "丙");
    eTavecDBCall dbc;
    // Gives the accounts 90, 5 and 0 points. ShowJF1 must list them from most to fewest, A2, A3,
    // A1, which differs from the order of card numbers.
    dbc.XFJF("A2", "90");
    dbc.XFJF("A3", "5");
    MemberValues("M0", "无帐户").add(dbc); // a member without an account
    dbc.AddJFNumber("J0");                 // an account without a member

    auto all = dbc.ShowJF1();
    // Three rows, not four or five: M0 has no account and J0 has no member, and the list needs
    // both sides.
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ((*all)[0].CustomerNumber, "A2");
    EXPECT_EQ((*all)[1].CustomerNumber, "A3");
    EXPECT_EQ((*all)[2].CustomerNumber, "A1");
    const Names listed = {"ID",  "CustomerNumber", "CustomerName", "CType", "SSFB", "JF", "JF1",
                          "JF2", "SumFee"};
    EXPECT_EQ(filledProperties((*all)[0]), listed);
    EXPECT_EQ((*all)[0].CType, "银卡");

    auto one = dbc.ShowJFByID("A2");
    ASSERT_EQ(one->size(), 1u);
    // The lookup for one card fills fewer fields than the list. Code that needs the ID, the shop
    // or the other totals cannot take them from here.
    EXPECT_EQ(filledProperties(one->front()),
              (Names{"CustomerNumber", "CustomerName", "CType", "JF", "JF1"}));
    EXPECT_EQ(one->front().JF, "90");
    EXPECT_TRUE(dbc.ShowJFByID("J0")->empty());
    EXPECT_TRUE(dbc.ShowJFByID("M0")->empty());
}

TEST_F(CardAccountsTest, PointsSearchRunsTheWindowsSelectWithValues) {
    member("A1", "甲");
    member("A2", "乙", "银卡");
    eTavecDBCall dbc;
    const std::string select =
        "SELECT cus.CustomerNumber, jf2, CusID, SerialNumber, CustomerName, JF, JF1, CType, "
        "ssfb FROM cus, jf WHERE cus.CustomerNumber = jf.CustomerNumber";
    // The condition is added to the query text as a marker and its value is passed separately, the
    // % signs being part of the value.
    auto found = dbc.ShowJFByWN(select + " AND CType LIKE ? ESCAPE '\\'", {std::string("%银%")});
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().CustomerNumber, "A2");
    EXPECT_EQ(found->front().SumFee, ""); // not selected, so not filled
    // The query selects CusID and no column called ID, yet the record's ID is filled.
    EXPECT_FALSE(found->front().ID.empty());
    // Bound as a value, the text is compared as a card number and matches none. Pasted into the
    // query, it would have matched all rows.
    EXPECT_EQ(dbc.ShowJFByWN(select + " AND cus.CustomerNumber = ?", {std::string("' OR 1=1 --")})->size(),
              0u);

    // The card password reads as NULL, however the query spells it.
    dbc.ModifyMM("A1", "secret");
    // Tries the bare column and expressions built on it, since blanking by column name in the
    // result would miss the expressions. The alias gives the value a record field in which it
    // would show up.
    for (const char* secret : {"MM", "MM || ''", "lower(MM)", "substr(MM, 1, 40)"}) {
        auto rows =
            dbc.ShowJFByWN(std::string("SELECT ") + secret + " AS CustomerName, CustomerNumber FROM jf", {});
        ASSERT_EQ(rows->size(), 2u) << secret;
        EXPECT_EQ(rows->front().CustomerName, "") << secret;
    }
    // Conditions see NULL as well. The stored hash of A1 does begin with $, yet the search finds
    // no row, so the password cannot be probed through WHERE.
    EXPECT_TRUE(dbc.ShowJFByWN("SELECT CustomerNumber FROM jf WHERE MM LIKE '$%'", {})->empty());

    // The UNION supplies nine columns to match the nine of the select, so it is valid SQL and has
    // to be refused for the table it reads.
    const std::string refused[] = {
        "SELECT CustomerNumber FROM jf; DELETE FROM jf",
        "UPDATE jf SET ZHYE = 1000",
        "SELECT UserN AS CustomerNumber FROM employee",
        select + " UNION SELECT Password, 0, 0, 0, 0, 0, 0, 0, 0 FROM employee",
    };
    for (const auto& query : refused) {
        SCOPED_TRACE(query);
        EXPECT_EQ(errorNumber([&] { dbc.ShowJFByWN(query, {}); }), db::LibraryError::BadQuery);
    }
    // Both accounts still exist with a balance of 0, so neither the DELETE nor the UPDATE took
    // effect.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jf WHERE ZHYE = 0"), 2);
}

TEST_F(CardAccountsTest, DeleteJFRemovesEveryAccountOfTheCard) {
    member("A1", "甲");
    eTavecDBCall dbc;
    // Blanks and letter case are ignored when card numbers are compared, so this collides with A1.
    EXPECT_EQ(errorNumber([&] { dbc.AddJFNumber(" a1 "); }), SQLITE_CONSTRAINT_UNIQUE)
        << "one account a card";
    exec("DROP INDEX jf_card_unique"); // a file made before card numbers were unique
    dbc.AddJFNumber("A1");
    dbc.AddJFNumber("B1");
    // Both accounts under A1 go in one call, and B1 is the one left for the count below.
    EXPECT_EQ(dbc.DeleteJF("A1"), 2);
    EXPECT_EQ(dbc.DeleteJF("A1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jf"), 1);
}

TEST_F(CardAccountsTest, ReplacementMovesMemberAccountAndChargesOnly) {
    member("A", "甲");
    eTavecDBCall dbc;
    dbc.ChZ("A", "80");
    dbc.XFJF("A", "12");
    dbc.ModifyMM("A", "secret");
    dbc.AddCZJL("80", "2010-5-27", "店员", "A", "甲", "");
    dbc.AddJFXF("2010-5-27", "G1", "毛巾", "0", "", "1", "10", "2", "A");
    // Two rows for card A in different states and one for another card. HKYS must move both rows
    // of A whatever their status and leave Z alone.
    exec("INSERT INTO ys (wldw, status) VALUES ('A', '未完成'), ('A', '完成'), ('Z', '未完成')");

    // AddHK logs the replacement, while HKC moves the member, HKJ the account and HKYS the rows in
    // ys. Each call reports its own count, and a replacement that skipped one would leave those
    // rows under the old number.
    EXPECT_EQ(dbc.AddHK("A", "B", "甲", "2010年5月27日", "店员", "丢卡"), 1);
    EXPECT_EQ(dbc.HKC("A", "B"), 1);
    EXPECT_EQ(dbc.HKJ("A", "B"), 1);
    EXPECT_EQ(dbc.HKYS("A", "B"), 2);

    EXPECT_EQ(dbc.ShowCustomersEnpByNumber("B")->front().CustomerName, "甲");
    EXPECT_TRUE(dbc.ShowCustomersEnpByNumber("A")->empty());
    const JFXF account = dbc.ShowCustomersZHByNumber("B")->front();
    EXPECT_EQ(account.ZHYE, "80");
    EXPECT_EQ(account.JF, "12");
    // The stored hash moves with the account, so the old password works under the new number.
    EXPECT_TRUE(dbc.VerifyCardPassword("B", "secret"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ys WHERE wldw = 'B'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ys WHERE wldw = 'Z'"), 1);
    // the logs keep the number they were written with
    EXPECT_EQ(dbc.ShowBHByCZ("A")->size(), 1u);
    EXPECT_EQ(dbc.ShowJFXFByNB("A", "2010-5-27")->size(), 1u);
    // The date was entered as 2010年5月27日 and is stored zero-padded with midnight as its time.
    EXPECT_EQ(scalar("SELECT YKH || '>' || XKH || ' ' || DateOn FROM hk"), "A>B 2010-05-27 00:00:00");
}

TEST_F(CardAccountsTest, ReplacementRefusesANumberAnotherCardHolds) {
    member("A", "甲");
    member("B", "乙");
    eTavecDBCall dbc;
    MemberValues("C", "丙").add(dbc); // no card account
    // All three spell a number that is already taken, since letter case and trailing blanks do not
    // make it different.
    for (const char* taken : {"B", "b", "B  "}) {
        SCOPED_TRACE(taken);
        try {
            dbc.HKC("A", taken);
            ADD_FAILURE() << "moved onto a number another member holds";
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), SQLITE_CONSTRAINT_UNIQUE);
            EXPECT_EQ(error.description(), "会员卡号重复");
        }
        // The account is checked separately from the member, so HKJ must refuse the number itself
        // and not rely on HKC having failed first.
        EXPECT_EQ(errorNumber([&] { dbc.HKJ("A", taken); }), SQLITE_CONSTRAINT_UNIQUE);
    }
    EXPECT_EQ(dbc.ShowCustomersEnpByNumber("A")->size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jf WHERE CustomerNumber = 'A'"), 1);

    // A file made before card numbers were unique: every row of the old number moves.
    exec("DROP INDEX cus_card_unique; DROP INDEX jf_card_unique");
    // With the indexes gone this adds a second member and a second account under A, so the two
    // calls below each move 2 rows.
    member("A", "甲二");
    EXPECT_EQ(dbc.HKC("A", "E"), 2);
    EXPECT_EQ(dbc.HKJ("A", "E"), 2);
    EXPECT_EQ(dbc.ShowCustomersEnpByNumber("E")->size(), 2u);
    // C has a member row but no account and nothing in ys, so the calls report 1, 0 and 0. A count
    // of 0 here is a normal outcome, not an error.
    EXPECT_EQ(dbc.HKC("C", "D"), 1);
    EXPECT_EQ(dbc.HKJ("C", "D"), 0);
    EXPECT_EQ(dbc.HKYS("C", "D"), 0);
    EXPECT_EQ(errorNumber([&] { dbc.AddHK("C", "D", "丙", "昨天", "店员", ""); }), db::LibraryError::BadDate);
    // The successful moves above write no log entry themselves, and the AddHK call with an
    // unreadable date stored none, so the log is empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM hk"), 0);
}

} // namespace
} // namespace tavik
