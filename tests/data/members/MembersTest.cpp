/*
 * Tests how members are added, changed, removed, listed and searched through the eTavecDBCall
 * facade, using MemberValues to supply the column values. Most tests write members, look up their
 * IDs by card number, and compare what the readers return with the input or with raw SQL. Rows
 * that AddCus cannot produce, such as those with a chosen ID or a NULL name, are inserted
 * directly. The last tests cover an unreadable member table and a missing database, which the
 * facade reports differently.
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

class MembersTest : public test::TestDatabase {
protected:
    // Looks the ID up by card number with a facade of its own. The member must exist, because
    // back() needs at least one record.
    Id idOf(const std::string& number) {
        eTavecDBCall dbc;
        return std::stoll(dbc.CusIDSerachByCusNumber(number)->back().ID);
    }
};

// Builds a member whose filler values all differ, so that two columns swapped on the way in or out
// show up as a mismatch.
MemberValues fullMember() {
    MemberValues m("A001", "张三");
    int n = 0;
    // The map runs in key order and filled columns are skipped, so the fillers start as
    // Birthdate1, CType2 and DWMC3.
    for (auto& [column, value] : m.values)
        if (value.empty())
            value = column + std::to_string(++n);
    // Fillers such as Birthdate1 are no dates, so the date columns get real values. Each uses
    // another accepted form: slashes, a time without seconds, and Chinese date characters.
    m.set("RHSJ", "2010/5/3")
        .set("JSSJ", "2011-5-2 18:30")
        .set("Birthdate", "1980年2月29日")
        .set("Price", "12.5");
    return m;
}

TEST_F(MembersTest, AddedMemberReadsBackEveryColumnItWrote) {
    eTavecDBCall dbc;
    const MemberValues m = fullMember();
    ASSERT_EQ(m.add(dbc), 1);
    auto found = dbc.ShowCusByID(idOf("A001"));
    // The result may hold no list at all, which is different from an empty list, so this is
    // checked before looking inside.
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    const Cus& c = found->front();
    EXPECT_EQ(c.CustomerNumber, "A001");
    // Some properties are spelled differently from their columns, such as Email for EAMIL, so
    // these pairs are compared one by one.
    EXPECT_EQ(c.Email, m["EAMIL"]);
    EXPECT_EQ(c.Sex, m["sex"]);
    EXPECT_EQ(c.Address, m["address"]);
    EXPECT_EQ(c.CS, m["cs"]);
    EXPECT_EQ(c.SYCS, m["sycs"]);
    EXPECT_EQ(c.HJGE, m["HJGE"]);
    EXPECT_EQ(c.Phone3, m["Phone3"]);
    EXPECT_EQ(c.Price, "12.5");
    // dates are stored in one form and shown without leading zeros
    EXPECT_EQ(c.RHSJ, "2010-5-3");
    // A time of day is kept and gains its seconds, while a date at midnight is shown without a
    // time.
    EXPECT_EQ(c.JSSJ, "2011-5-2 18:30:00");
    EXPECT_EQ(c.Birthdate, "1980-2-29");
    EXPECT_EQ(scalar("SELECT RHSJ FROM cus"), "2010-05-03 00:00:00");
    // the 33 properties and nothing else: LXR is never written
    EXPECT_EQ(filledProperties(c).size(), 33u);
    EXPECT_EQ(c.LXR, "");
}

TEST_F(MembersTest, EmptyTextsStayEmptyTextAndEmptyDatesStoreNothing) {
    eTavecDBCall dbc;
    ASSERT_EQ(MemberValues("A1", "李四").add(dbc), 1);
    // Texts passed as empty are stored as '', while a column that AddCus does not take stays NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cus WHERE Licence = '' AND EAMIL = '' AND LXR IS NULL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cus WHERE RHSJ IS NULL AND Birthdate IS NULL"), 1);
    const Cus c = dbc.ShowCusByID(idOf("A1"))->front();
    EXPECT_EQ(c.Price, "0"); // a fee of 0 reads back as a bare 0
    EXPECT_EQ(c.Email, "");
    EXPECT_EQ(c.RHSJ, "");
}

TEST_F(MembersTest, ModCusRewritesEveryColumnOfThatMemberOnly) {
    eTavecDBCall dbc;
    fullMember().add(dbc);
    // Gives the card a row in jf, which the checks below use to see that changing or removing the
    // member leaves it alone.
    dbc.AddJFNumber("A001");
    MemberValues("B002", "王五").add(dbc);
    const Id id = idOf("A001");

    // saving the edit window unchanged keeps every value, the e-mail included
    const Cus before = dbc.ShowCusByID(id)->front();
    MemberValues same = fullMember();
    // Feeds the dates back as they are displayed, such as 2010-5-3, so the display form must also
    // be valid input.
    same.set("RHSJ", before.RHSJ).set("JSSJ", before.JSSJ).set("Birthdate", before.Birthdate);
    EXPECT_EQ(same.modify(dbc, id), 1);
    const Cus after = dbc.ShowCusByID(id)->front();
    EXPECT_EQ(after.Email, before.Email);
    EXPECT_EQ(after.JSSJ, before.JSSJ);

    // a new card number moves the member row only
    EXPECT_EQ(MemberValues("A009", "张三丰").set("RHSJ", "").modify(dbc, id), 1);
    EXPECT_EQ(dbc.ShowCusByID(id)->front().CustomerNumber, "A009");
    EXPECT_EQ(dbc.ShowCusByID(id)->front().RHSJ, "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jf WHERE CustomerNumber = 'A001'"), 1);
    EXPECT_EQ(dbc.ShowCustomersEnpByNumber("B002")->front().CustomerName, "王五");

    EXPECT_EQ(MemberValues("X", "X").modify(dbc, 99999), 0);
    EXPECT_TRUE(dbc.ShowCusByID(99999)->empty());
    EXPECT_EQ(dbc.RemoveCustomer(99999), 0);
    EXPECT_EQ(dbc.RemoveCustomer(id), 1);
    EXPECT_TRUE(dbc.ShowCusByID(id)->empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jf"), 1); // removing the member leaves its account to DeleteJF
}

TEST_F(MembersTest, IdsAboveSixteenBitsAreReached) {
    // The ID is larger than 32 bits can hold, so it must stay a 64-bit number on the way in and
    // out. It is inserted directly because AddCus takes no ID.
    exec("INSERT INTO cus (cusID, CustomerNumber, CustomerName) VALUES (5000000000, 'BIG', '大号')");
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.ShowCusByID(5000000000)->front().ID, "5000000000");
    EXPECT_EQ(MemberValues("BIG", "改名").modify(dbc, 5000000000), 1);
    EXPECT_EQ(dbc.RemoveCustomer(5000000000), 1);
}

TEST_F(MembersTest, BadDatesAndFeesAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* column;
        const char* value;
        int error;
    };
    // The values include a well-formed date that does not exist, numbers followed by other text,
    // and an empty fee.
    const Case cases[] = {
        {"RHSJ", "2010-2-30", db::LibraryError::BadDate},
        {"JSSJ", "明天", db::LibraryError::BadDate},
        {"Birthdate", "1' OR '1'='1", db::LibraryError::BadDate},
        {"Price", "", db::LibraryError::BadNumber},
        {"Price", "12元", db::LibraryError::BadNumber},
        {"Price", "0); DELETE FROM cus; --", db::LibraryError::BadNumber},
    };
    eTavecDBCall dbc;
    // This member is the target of the refused changes, and its unchanged name at the end shows
    // that none of them was written.
    MemberValues("KEEP", "留下").add(dbc);
    const Id id = idOf("KEEP");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value);
        // The bad value sits in an otherwise valid member, so it alone can cause the error. Adding
        // and modifying must refuse it alike.
        const MemberValues bad = MemberValues("BAD", "坏").set(c.column, c.value);
        EXPECT_EQ(errorNumber([&] { bad.add(dbc); }), c.error);
        EXPECT_EQ(errorNumber([&] { bad.modify(dbc, id); }), c.error);
    }
    // Still one row: none of the refused adds left a member behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cus"), 1);
    EXPECT_EQ(dbc.ShowCusByID(id)->front().CustomerName, "留下");
}

TEST_F(MembersTest, CardNumbersAreStoredTrimmedMatchedWholeAndNeverShared) {
    eTavecDBCall dbc;
    MemberValues("O'1 --", "甲").add(dbc);
    // The blanks around the number are dropped on writing, as the next line checks in the table
    // itself.
    MemberValues(" A1 ", "乙").add(dbc);
    EXPECT_EQ(scalar("SELECT CustomerNumber FROM cus WHERE CustomerName = '乙'"), "A1");

    // Case and blanks around the number are no part of it: every spelling of A1 is taken.
    for (const char* again : {"A1", "a1", "A1  "}) {
        SCOPED_TRACE(again);
        // Caught by hand instead of through errorNumber, because the message is checked as well as
        // the number.
        try {
            MemberValues(again, "丙").add(dbc);
            ADD_FAILURE() << "a second member of one card";
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), SQLITE_CONSTRAINT_UNIQUE);
            EXPECT_EQ(error.description(), "会员卡号重复");
        }
    }
    const Id first = std::stoll(std::string(dbc.CusIDSerachByCusNumber("O'1 --")->front().ID));
    // Changing a member's number is held to the same rule: a1 counts as A1, which belongs to
    // another member.
    EXPECT_EQ(errorNumber([&] { MemberValues("a1", "甲").modify(dbc, first); }), SQLITE_CONSTRAINT_UNIQUE);

    EXPECT_EQ(dbc.CusIDSerachByCusNumber("A1")->size(), 1u);
    EXPECT_EQ(filledProperties(dbc.CusIDSerachByCusNumber("A1")->front()), Names{"ID"});
    EXPECT_EQ(dbc.CusIDSerachByCusNumber("A1 ")->size(), 1u); // looked up as stored
    EXPECT_TRUE(dbc.CusIDSerachByCusNumber("A")->empty());    // not a part of the number
    EXPECT_TRUE(dbc.CusIDSerachByCusNumber("' OR ''='")->empty());
    EXPECT_EQ(dbc.ShowCustomersEnpByNumber("A1")->front().CustomerName, "乙");
    EXPECT_EQ(dbc.ShowCustomerBH("甲")->size(), 1u);
    // Only the first two members exist, so no refused add got through.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cus"), 2);
}

// Each reader fills exactly its own properties: windows rely on the others
// staying empty.
TEST_F(MembersTest, EachReaderFillsExactlyItsProperties) {
    // Every column named here gets a value, so a property missing from a result means the reader
    // does not fill it. Direct SQL is needed because AddCus does not take LXR, SerialNumber or
    // VehicleName.
    exec("INSERT INTO cus (CustomerNumber, CustomerName, Licence, QYDM, address, Phone, Phone1, Phone2, "
         "RHSJ, JSSJ, "
         "Birthdate, CType, Status, SSFB, Price, FKFS, DWMC, ZW, LXFS, XQAH, XWFW, EAMIL, QQ, Employee, "
         "Phone3, Descri, "
         "sex, HJGE, LYQD, YSSJ, cs, sycs, LXR, SerialNumber, VehicleName) VALUES ('C1', '赵六', 'l', 'q', "
         "'a', 'p', "
         "'p1', 'p2', '2010-01-02 00:00:00', '2011-01-02 00:00:00', '1990-03-04 00:00:00', '金卡', '使用', "
         "'总店', 10, "
         "'现金', 'd', 'z', 'x', 'xq', 'xw', 'e@x', 'qq', '钱七', 'p3', 'de', '男', '钱七', 'ly', '12', '5', "
         "'4', "
         "'联系人', 'sn', 'vn')");
    // The set shared by the first four readers in the table. The others spell out their own.
    const Names list = {"ID",       "CustomerNumber", "CustomerName", "LXR",  "Phone", "Address",
                        "Employee", "CType",          "SSFB",         "RHSJ", "Status"};
    struct Case {
        const char* reader;
        std::function<Records<Cus>(eTavecDBCall&)> call;
        Names expected;
    };
    // The arguments are chosen so that each reader finds the one row: a part of the text for type,
    // status and key, and the whole value for outlet and card number.
    const Case cases[] = {
        {"ShowCus", [](eTavecDBCall& d) { return d.ShowCus(); }, list},
        {"ByProvince", [](eTavecDBCall& d) { return d.ShowCustomersEnpByProvince("总店"); }, list},
        {"ByType", [](eTavecDBCall& d) { return d.ShowCustomersEnpByType("金"); }, list},
        {"ByStatus", [](eTavecDBCall& d) { return d.ShowCustomersEnpByStatus("使"); }, list},
        {"EnpSK",
         [](eTavecDBCall& d) { return d.ShowCustomersEnpSK(); },
         {"ID", "CustomerNumber", "CustomerName", "LXR", "Phone", "Address", "CType", "SSFB", "Status"}},
        {"Enp",
         [](eTavecDBCall& d) { return d.ShowCustomersEnp(); },
         {"ID", "CustomerNumber", "CustomerName", "Phone", "Address", "CType", "JSSJ", "Birthdate", "SSFB",
          "Status"}},
        {"ByNumber",
         [](eTavecDBCall& d) { return d.ShowCustomersEnpByNumber("C1"); },
         {"ID", "CustomerNumber", "CustomerName", "HJGE", "LXR", "Phone", "Address", "Employee", "CType",
          "SSFB", "SYCS", "RHSJ", "Status"}},
        {"ByKey",
         [](eTavecDBCall& d) { return d.ShowCustomersEnpByKey("赵"); },
         {"ID", "CustomerNumber", "CustomerName", "HJGE", "LXR", "Phone", "Address", "Employee", "CType",
          "SSFB", "Status"}},
        {"FWByNumber",
         [](eTavecDBCall& d) { return d.ShowCustomersFWByNumber("C1"); },
         {"CustomerName", "LXR", "Phone", "CType", "JSSJ", "SSFB", "RHSJ", "Status"}},
        {"CustomerBH", [](eTavecDBCall& d) { return d.ShowCustomerBH("赵六"); }, {"ID"}},
    };
    eTavecDBCall dbc;
    for (const auto& c : cases) {
        // Names the reader in any failure message, since all cases share the same checks.
        SCOPED_TRACE(c.reader);
        auto records = c.call(dbc);
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 1u);
        EXPECT_EQ(filledProperties(records->front()), c.expected);
    }
    // The sets above show only that a property is filled, so a few values are compared here too.
    const Cus m = dbc.ShowCustomersEnpByNumber("C1")->front();
    EXPECT_EQ(m.LXR, "联系人");
    EXPECT_EQ(m.RHSJ, "2010-1-2");
    EXPECT_EQ(m.SYCS, "4");
}

TEST_F(MembersTest, ListsSortCardNumbersAsTextAndJoiningDatesWithEmptyFirst) {
    eTavecDBCall dbc;
    MemberValues("3", "c").set("RHSJ", "2010-1-1").add(dbc);
    MemberValues("20", "b").add(dbc);
    MemberValues("100", "a").set("RHSJ", "2009-12-31").add(dbc);
    auto numbers = [](const Records<Cus>& r) {
        std::vector<std::string> out;
        for (const auto& c : *r)
            out.push_back(c.CustomerNumber);
        return out;
    };
    // As text, 100 comes before 20 and 20 before 3. A numeric sort would give the reverse.
    const std::vector<std::string> byNumber = {"100", "20", "3"};
    EXPECT_EQ(numbers(dbc.ShowCustomersEnp()), byNumber);
    EXPECT_EQ(numbers(dbc.ShowCustomersEnpSK()), byNumber);
    // ShowCus sorts by joining date: 20 has none and comes first, then 100 from 2009, then 3 from
    // 2010.
    EXPECT_EQ(numbers(dbc.ShowCus()), (std::vector<std::string>{"20", "100", "3"}));
}

// The main list of a million members is read row by row: the same rows, in
// the same order and the same display form, as the member list's records.
TEST_F(MembersTest, TheMemberListReadRowByRowShowsWhatItsRecordsShow) {
    eTavecDBCall dbc;
    MemberValues("3", "c").set("RHSJ", "2010-1-1").set("Phone", " 5550001 ").add(dbc);
    MemberValues("20", "b").add(dbc);
    MemberValues("100", "a").set("RHSJ", "2009-12-31 9:05").set("SSFB", "总店").add(dbc);
    std::vector<std::vector<std::string>> rows;
    // Each row is copied into strings of its own, so it can be compared after the callback has
    // returned.
    ASSERT_TRUE(dbc.ShowCusRows(
        [&](eTavecDBCall::RowTexts texts) { rows.emplace_back(texts.begin(), texts.end()); }));
    const auto records = dbc.ShowCus();
    ASSERT_EQ(rows.size(), records->size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Cus& m = (*records)[i];
        // The row texts come in this fixed order, which the index checks below depend on: 4 is the
        // joining date and 7 the phone.
        EXPECT_EQ(rows[i], (std::vector<std::string>{m.ID, m.CustomerNumber, m.CType, m.CustomerName, m.RHSJ,
                                                     m.Status, m.Employee, m.Phone, m.Address, m.SSFB}));
    }
    // Row 0 is member 20, which has no joining date, so row 1 is member 100 and row 2 is member 3.
    // The time gains seconds but no leading zero, and the phone loses its blanks.
    EXPECT_EQ(rows[1][4], "2009-12-31 9:05:00");
    EXPECT_EQ(rows[2][7], "5550001");

    // One member's row, and how many the list shows after it: without a
    // joining date, and sharing one with a later member, alike.
    MemberValues("4", "d").set("RHSJ", "2010-1-1").add(dbc);
    // The callback appends, so the earlier rows have to go before the list is read again.
    rows.clear();
    dbc.ShowCusRows([&](eTavecDBCall::RowTexts texts) { rows.emplace_back(texts.begin(), texts.end()); });
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> one;
        // Passes one member's row to the callback and returns how many rows follow it in the list.
        // With four rows, the first gives 3 and the last gives 0.
        const auto after = dbc.ShowCusRow(std::stoll(rows[i][0]), [&](eTavecDBCall::RowTexts texts) {
            one.assign(texts.begin(), texts.end());
        });
        EXPECT_EQ(one, rows[i]);
        EXPECT_EQ(after, static_cast<std::int64_t>(rows.size() - 1 - i)) << rows[i][1];
    }
    // An unknown ID gives no value, which is distinct from 0 for the last row, and the callback
    // must not run at all.
    EXPECT_EQ(dbc.ShowCusRow(9999, [](eTavecDBCall::RowTexts) { ADD_FAILURE(); }), std::nullopt);

    useMissingDatabase();
    // A new facade is built after the switch, so that it starts out without a database.
    eTavecDBCall unconnected;
    EXPECT_FALSE(unconnected.ShowCusRows([](eTavecDBCall::RowTexts) {}));
    EXPECT_EQ(unconnected.ShowCusRow(1, [](eTavecDBCall::RowTexts) {}), std::nullopt);
}

TEST_F(MembersTest, PartialSearchesTakeWildcardsLiterally) {
    eTavecDBCall dbc;
    // The two names and the two types differ only where a wildcard would blur them: "0%" and "_A"
    // would each match both members if they were not taken literally.
    MemberValues("1", "100%纯").set("CType", "金卡_A").set("Status", "使用").add(dbc);
    MemberValues("2", "1000纯").set("CType", "金卡BA").set("Status", "暂停").add(dbc);
    // A NULL name contains no text, not even the empty one, so this third member is missing from
    // the search for "" below.
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('3', NULL)");

    EXPECT_EQ(dbc.ShowCustomersEnpByKey("0%")->size(), 1u);
    EXPECT_EQ(dbc.ShowCustomersEnpByKey("00")->size(), 2u);
    EXPECT_EQ(dbc.ShowCustomersEnpByKey("")->size(), 2u); // every member with a name
    EXPECT_EQ(dbc.ShowCustomersEnpByKey("' OR 1=1 --")->size(), 0u);
    EXPECT_EQ(dbc.ShowCustomersEnpByType("_A")->size(), 1u);
    EXPECT_EQ(dbc.ShowCustomersEnpByType("金卡")->size(), 2u);
    EXPECT_EQ(dbc.ShowCustomersEnpByStatus("暂")->front().CustomerNumber, "2");
    // The empty outlet equals the '' stored for the two added members, but not the NULL of the
    // third.
    EXPECT_EQ(dbc.ShowCustomersEnpByProvince("")->size(), 2u); // the outlet is matched whole
    EXPECT_TRUE(dbc.ShowCustomersEnpByProvince("%")->empty());
}

// A member table that cannot be read (one of another shape: a file without
// it is no database of this system and is not opened at all).
TEST_F(MembersTest, PickListsSurviveAnUnreadableTableOtherReadersReportIt) {
    damageTable("cus");
    eTavecDBCall dbc;
    // This reader answers with a list that is present but empty, so its caller cannot tell a
    // damaged table from one without members.
    auto lists = dbc.ShowCustomersEnp();
    ASSERT_TRUE(lists);
    EXPECT_TRUE(lists->empty());
    // Only the fact that a DbError is thrown is checked, not which number it carries.
    EXPECT_NE(errorNumber([&] { dbc.ShowCus(); }), 0);
    EXPECT_NE(errorNumber([&] { dbc.ShowCustomersEnpByNumber("1"); }), 0);
}

TEST_F(MembersTest, WithoutADatabaseNothingIsReadOrWritten) {
    useMissingDatabase();
    eTavecDBCall dbc;
    // Without a database, these readers return no list at all, in contrast to the empty list for
    // an unreadable table.
    EXPECT_FALSE(dbc.ShowCustomersEnp().has_value());
    EXPECT_FALSE(dbc.ShowCus().has_value());
    EXPECT_FALSE(dbc.ShowCustomersZHByNumber("1").has_value());
    EXPECT_FALSE(dbc.VerifyCardPassword("1", "x"));
    // The values are valid, so the zeros mean that no row was written for lack of a database. None
    // of these calls throws.
    EXPECT_EQ(MemberValues("1", "x").add(dbc), 0);
    EXPECT_EQ(dbc.ModifyMM("1", "x"), 0);
    EXPECT_EQ(dbc.ChZ("1", "5"), 0);
    EXPECT_EQ(dbc.AddCZJL("5", "2010-5-27", "a", "1", "x", ""), 0);
}

} // namespace
} // namespace tavik
