// What is stored is what is shown: money to the fen and never "-0", dates
// only from date columns, keys without stray blanks, and one row per key.

#include "db/DbError.h"
#include "db/EditableRecordSet.h"
#include "db/ThreadConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <functional>

namespace tavik {
namespace {

class StoredValuesTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C1', '甲'), ('C2', '乙');"
             "INSERT INTO jf (CustomerNumber) VALUES ('C1');"
             "INSERT INTO jf (CustomerNumber, ZHYE, JF) VALUES ('C2', NULL, NULL)");
    }
    std::string balance(eTavecDBCall& dbc, const std::string& card) {
        return dbc.ShowCustomersZHByNumber(card)->front().ZHYE;
    }
};

TEST_F(StoredValuesTest, BalancesAndSumsAreExactToTheFenAndNeverMinusZero) {
    eTavecDBCall dbc;
    // 0.3 - 0.1 - 0.2 in binary is a hair below zero.
    for (const char* amount : {"0.3", "-0.1", "-0.2"})
        EXPECT_EQ(dbc.ChZ("C1", amount), 1);
    EXPECT_EQ(balance(dbc, "C1"), "0");
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf WHERE CustomerNumber = 'C1'"), "0.0")
        << "stored as 0, not -2.8e-17";
    dbc.ZHJS("C1", "0.1", "0");
    dbc.ChZ("C1", "0.1");
    EXPECT_EQ(balance(dbc, "C1"), "0");

    // A card account whose balance was never set has no amount to move:
    // money never moves over it.
    try {
        dbc.ChZ("C2", "50.5");
        ADD_FAILURE() << "recharged over no balance";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.description(), "会员卡 C2 的余额无法读取：（空），没有充值");
    }
    EXPECT_EQ(balance(dbc, "C2"), "");

    // A money account's balance moved by amounts.
    const Id cash = std::stoll(std::string(dbc.ZHSearch("现金")->front().ID));
    for (const char* amount : {"0.3", "-0.1", "-0.2"})
        dbc.CreditZW(cash, amount);
    EXPECT_EQ(dbc.ZWSearchByID(cash)->front().YE, "0");
    dbc.FuKFromZW("现金", "10.005");
    EXPECT_EQ(scalar("SELECT ye FROM zw WHERE zwID = " + std::to_string(cash)), "10.01");

    // Open totals of charge lines and payables.
    exec("INSERT INTO ys (wldw, SumFee, status) VALUES ('C1', 0.3, '未完成'), ('C1', -0.1, '未完成'), "
         "('C1', -0.2, '未完成');"
         "INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('器材公司', 0.3, 0.1, '未完成'), "
         "('器材公司', 0, 0.2, '未完成')");
    EXPECT_EQ(dbc.ShowYS()->front().YE, "0");
    EXPECT_EQ(dbc.ShowYF()->front().YE, "0");
}

// A 63-digit quantity on an order line was stored, read back as 64 bytes of
// uninitialised memory, and its audit refused in a message that was no UTF-8.
TEST_F(StoredValuesTest, NumbersBeyondWhatAClubCanMeanAreRefusedAndAbsurdStoredOnesReadAsDefinedText) {
    eTavecDBCall dbc;
    const std::string huge = "1" + std::string(62, '0');
    const auto refusal = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), db::LibraryError::BadNumber);
            return error.description();
        }
        return std::string("accepted");
    };
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"计划数量",
         [&] { dbc.AddDDNR("器材", "哑铃", "牌", "系", huge, "1", "1", "0", "0", "0", "", "", "CGD1"); }},
        {"计划单价",
         [&] {
             dbc.AddDDNR("器材", "哑铃", "牌", "系", "1", "10000000000", "1", "0", "0", "0", "", "", "CGD1");
         }},
        {"充值金额", [&] { dbc.ChZ("C1", "-10000000000.5"); }},
        {"数量", [&] { dbc.AddDQKC("器材", "哑铃", "牌", "系", huge, "1", "1", "总库", "", "", "", ""); }},
        {"零售价", [&] { dbc.ModifyDQKC2("器材", "哑铃", "牌", "系", 4.6e16, "", "", "", "1"); }},
    };
    for (const auto& c : cases) {
        const std::string said = refusal(c.write);
        EXPECT_NE(said.find(std::string(c.what) + "超出范围"), std::string::npos) << said;
    }
    EXPECT_EQ(count("SELECT count(*) FROM ddnr"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM dqkc"), 0);
    EXPECT_EQ(balance(dbc, "C1"), "0");
    // The largest value a club may type still goes in.
    EXPECT_EQ(dbc.ChZ("C1", "9999999999.99"), 1);
    EXPECT_EQ(balance(dbc, "C1"), "9999999999.99");

    // Values a broken file already holds read as plain, defined text; typed
    // back (an audit books what it read) they are refused in plain words.
    storeAsAnOlderFile("INSERT INTO ddnr (bh, mc, jhsl, jhdj, jhsumfee, sjsl) VALUES ('CGD9', '哑铃', 1e62, "
                       "-1e308, 9e999, -9e999)");
    eTavecDBCall desk; // on the club as it is now
    const auto lines = desk.ShowDDNR("CGD9");
    ASSERT_EQ(lines->size(), 1u);
    const auto& line = lines->front();
    EXPECT_EQ(std::string(line.JHSL), huge);
    EXPECT_EQ(std::string(line.JHDJ), "-1" + std::string(308, '0'));
    EXPECT_EQ(std::string(line.JHSumFee), "inf");
    EXPECT_EQ(std::string(line.SJSL), "-inf");
    const std::string said = refusal(
        [&] { desk.AddDQKC("器材", "哑铃", "牌", "系", line.JHSL, "1", "1", "总库", "", "", "", ""); });
    EXPECT_EQ(said, "数量超出范围: \"" + huge.substr(0, 32) + "…\"（绝对值须小于 10000000000）");
    EXPECT_NE(refusal([&] {
                  desk.AddDQKC("器材", "哑铃", "牌", "系", "1", "1", line.JHSumFee, "总库", "", "", "", "");
              }).find("金额不正确"),
              std::string::npos);
}

TEST_F(StoredValuesTest, OnlyDateColumnsComeBackInDisplayForm) {
    eTavecDBCall dbc;
    dbc.AddTS("C1", "2010-05-27 09:05:03", "2010-5-27 9:05:03", "店员", "", "", "2010-05-27 00:00:00", "", "",
              "");
    const TS complaint = dbc.ShowTSByID(std::stoll(scalar("SELECT max(TSID) FROM ts")))->front();
    EXPECT_EQ(complaint.TSNR, "2010-05-27 09:05:03") << "a text is shown as written";
    EXPECT_EQ(complaint.SLSJ, "2010-5-27 9:05:03") << "a date column in display form";

    dbc.ExecuteSql("SELECT EmployeeID, PyTime, Descri FROM employee");
    auto& rs = dbc.SqlResultRs();
    rs.setField("PyTime", "2010-5-27");
    rs.setField("Descri", "2010-05-27 00:00:00");
    rs.update();
    dbc.ExecuteSql("SELECT EmployeeID, PyTime, Descri FROM employee");
    EXPECT_EQ(dbc.SqlResultRs().field("PyTime"), "2010-5-27");
    EXPECT_EQ(dbc.SqlResultRs().field("Descri"), "2010-05-27 00:00:00");
}

// A number column written through an editable list takes a number, or
// empty text as nothing, alike on both engines: text there would be an
// amount no sum or balance can read, which the server could not even hold.
TEST_F(StoredValuesTest, ANumberColumnOfAnEditableListTakesNumbersOnly) {
    exec("INSERT INTO city (CityName, ProvinceID) VALUES ('甲市', 3)");
    const auto read = [this](const char* sql) {
        db::EditableRecordSet rs;
        rs.open(db::threadConnection(path()), sql, {}, {"jf", "city"});
        return rs;
    };
    struct Case {
        const char* sql;
        const char* column;
        const char* typed;
        const char* stored; // what the table then holds; nullptr: refused, unchanged
    };
    const Case cases[] = {
        {"SELECT jfID, ZHYE FROM jf WHERE CustomerNumber = 'C1'", "ZHYE", "12.3元", nullptr},
        {"SELECT jfID, ZHYE FROM jf WHERE CustomerNumber = 'C1'", "ZHYE", "1e3", nullptr},
        {"SELECT jfID, ZHYE FROM jf WHERE CustomerNumber = 'C1'", "ZHYE", "10000000000", nullptr},
        {"SELECT jfID, ZHYE FROM jf WHERE CustomerNumber = 'C1'", "ZHYE", " 12.50 ", "12.5"},
        {"SELECT jfID, ZHYE FROM jf WHERE CustomerNumber = 'C1'", "ZHYE", "  ", ""},
        {"SELECT CityID, ProvinceID FROM city", "ProvinceID", "1.5", nullptr},
        {"SELECT CityID, ProvinceID FROM city", "ProvinceID", "4", "4"},
        {"SELECT CityID, CityName FROM city", "CityName", "12.3元", "12.3元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " ← " + c.typed);
        auto rs = read(c.sql);
        const std::string before = rs.field(c.column);
        try {
            rs.setField(c.column, c.typed);
            rs.update();
            EXPECT_TRUE(c.stored) << "taken";
        } catch (const db::DbError& error) {
            EXPECT_FALSE(c.stored) << error.description();
            EXPECT_EQ(error.number(), db::LibraryError::BadNumber);
            EXPECT_NE(error.description().find(c.typed), std::string::npos) << error.description();
        }
        EXPECT_EQ(read(c.sql).field(c.column), c.stored ? c.stored : before);
    }
}

TEST_F(StoredValuesTest, KeysAreStoredWithoutStrayBlanksSoTheListedKeyReachesItsRow) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddRKD(" RKD9 ", "", "2010-5-27", "店员", "", "采购入库", "总仓"), 1);
    EXPECT_EQ(scalar("SELECT BH FROM rkd"), "RKD9");
    const std::string listed = dbc.ShowRKD()->front().BH;
    EXPECT_EQ(dbc.SHENHERKD(listed), 1) << "the listed number reaches its document";

    // An operator added through the operators editor.
    dbc.ExecuteSql("SELECT * FROM employee WHERE EmployeeID IS NULL");
    auto& rs = dbc.SqlResultRs();
    rs.addNew();
    rs.setField("UserN", " zhang ");
    rs.setField("EmployeeName", "张三");
    rs.update();
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE UserN = 'zhang'"), 1);
}

TEST_F(StoredValuesTest, LoginNamesAndActivityNumbersAreUnique) {
    exec("INSERT INTO employee (EmployeeName, UserN) VALUES ('张三', 'zhang')");
    eTavecDBCall dbc;
    // A second row for one login name, however it is spelled, is refused.
    for (const char* name : {"zhang", "ZHANG", "zhang  "}) {
        dbc.ExecuteSql("SELECT * FROM employee WHERE EmployeeID IS NULL");
        auto& rs = dbc.SqlResultRs();
        rs.addNew();
        rs.setField("EmployeeName", "李四");
        rs.setField("UserN", name);
        try {
            rs.update();
            ADD_FAILURE() << "a second operator named " << name;
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), SQLITE_CONSTRAINT_UNIQUE);
            EXPECT_EQ(error.description(), "登录名重复：已有操作员使用该登录名");
        }
    }
    // An older file may hold a name with a trailing blank: it is taken too.
    exec("UPDATE employee SET UserN = 'li ' WHERE UserN = 'zhang'");
    EXPECT_THROW(exec("INSERT INTO employee (EmployeeName, UserN) VALUES ('x', 'LI')"), db::DbError);
    exec("INSERT INTO employee (EmployeeName) VALUES ('没有登录名的员工'), ('另一位')");
    EXPECT_EQ(count("SELECT count(*) FROM employee"), 4);

    EXPECT_EQ(dbc.AddHYHD("瑜伽", "2010-6-1", "2010-6-2", "HD1", "", "计划", "店员", "0", "", ""), 1);
    try {
        dbc.AddHYHD("舞蹈", "2010-6-1", "2010-6-2", "hd1 ", "", "计划", "店员", "0", "", "");
        ADD_FAILURE() << "a second activity HD1";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.description(), "活动编号重复");
    }
    EXPECT_EQ(count("SELECT count(*) FROM hyhd"), 1);
}

} // namespace
} // namespace tavik
