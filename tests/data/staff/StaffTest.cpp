/*
 * Checks staff, coaches, operators and positions through eTavecDBCall, and how the facade treats
 * bad IDs and a missing database. Staff, coaches and operators share the employee table: a work
 * group in BZ makes a row a coach, and a login name in UserN makes it an operator. The database
 * starts with one operator row, admin, which is why row counts and name lists include it. Helpers
 * add a row and return its ID for later calls, while plain SQL sets or reads the columns that the
 * facade does not expose.
 */
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <functional>

namespace tavik {
namespace {

class StaffTest : public test::TestDatabase {
protected:
    // Adds a staff row and returns its ID as the windows hand it back.
    std::string addStaff(const std::string& name, const std::string& position = "前台") {
        eTavecDBCall dbc;
        EXPECT_EQ(dbc.AddEmployee(name, "住址", "110101199001011234", "A-01", "13800000000", "女", "30",
                                  "2009-3-1", "本科", "", position, "总店"),
                  1);
        // The highest EmployeeID is taken to be the row just added, so it is read before anything
        // else is inserted.
        return scalar("SELECT max(EmployeeID) FROM employee");
    }
    std::string addCoach(const std::string& name, const std::string& group) {
        eTavecDBCall dbc;
        // AddWXG takes the same values as AddEmployee plus the work group at the end. That last
        // value is what makes the row a coach.
        EXPECT_EQ(dbc.AddWXG(name, "", "", "", "", "男", "28", "2008-1-1", "大专", "", "教练", "总店", group),
                  1);
        return scalar("SELECT max(EmployeeID) FROM employee");
    }
    // Keeps the order of the rows, so comparing the result with a list checks the order as well as
    // the content. The rows are dereferenced without a test, so they must hold a value.
    static std::vector<std::string> names(const Records<Employee>& rows) {
        std::vector<std::string> out;
        for (const auto& r : *rows)
            out.push_back(r.EmployeeName);
        return out;
    }
};

TEST_F(StaffTest, StaffRowRoundTripsWithHostileTextAndCanonicalHireDate) {
    const std::string name = "O'Neil -- 50%_张";
    const std::string id = addStaff(name);
    // The hire date typed as 2009-3-1 is stored padded and with a time, and the reader turns it
    // back into the short form.
    EXPECT_EQ(scalar("SELECT PyTime FROM employee WHERE EmployeeID = " + id), "2009-03-01 00:00:00");

    eTavecDBCall dbc;
    auto rows = dbc.ShowEmployeeByID(std::stoll(id));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    const Employee& e = rows->front();
    EXPECT_EQ(e.ID, id);
    EXPECT_EQ(e.EmployeeName, name);
    EXPECT_EQ(e.PyTime, "2009-3-1");
    EXPECT_EQ(e.License, "110101199001011234");
    EXPECT_EQ(e.EType, "前台");
    EXPECT_EQ(e.Posi, "总店");
    EXPECT_EQ(e.Status, ""); // only the modify dialogs write a state
    EXPECT_EQ(e.BZ, "");
    // BZ reads as an empty text above although the column is NULL. The difference matters because
    // an empty work group still makes a coach, while NULL does not.
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE BZ IS NULL AND EmployeeID = " + id), 1);
}

TEST_F(StaffTest, NoReaderHandsOutPasswordHashOrPermissions) {
    exec("UPDATE employee SET Password = '$argon2id$v=19$secret' WHERE UserN = 'admin'");
    const std::string coach = addCoach("李教练", "A组");
    // The coach gets a login and a hash too, so ShowWXG, which does not list admin, also has a row
    // with something to hold back.
    exec("UPDATE employee SET UserN = 'li', Password = '$argon2id$v=19$coach', Powers = ',1,' WHERE "
         "EmployeeID = " +
         coach);

    eTavecDBCall dbc;
    // These four readers return staff rows by different routes: all staff, coaches only, by name
    // and by ID. An empty name matches everyone.
    std::vector<Records<Employee>> results = {dbc.ShowEmployee(), dbc.ShowWXG(), dbc.ShowEmployeeByName(""),
                                              dbc.ShowEmployeeByID(std::stoll(coach))};
    for (const auto& rows : results) {
        ASSERT_TRUE(rows);
        // An empty result would let the loop below pass without checking a single row.
        ASSERT_FALSE(rows->empty());
        for (const auto& e : *rows)
            EXPECT_EQ(e.Password, "") << e.EmployeeName;
    }
}

TEST_F(StaffTest, OperatorOnlyRowIsListedWithEmptyStaffColumns) {
    eTavecDBCall dbc;
    auto all = dbc.ShowEmployee();
    ASSERT_EQ(all->size(), 1u);
    const Employee& admin = all->front();
    EXPECT_EQ(admin.EmployeeName, "admin");
    EXPECT_EQ(admin.PMiaoShu, "系统管理员");
    EXPECT_EQ(admin.Sex, "");
    EXPECT_EQ(admin.PyTime, "");

    // Reading by name does not fail on the NULL staff columns of that row.
    auto byName = dbc.ShowEmployeeByName("adm");
    ASSERT_TRUE(byName);
    EXPECT_EQ(names(byName), std::vector<std::string>{"admin"});
}

TEST_F(StaffTest, NameSearchTakesWildcardsLiterally) {
    addStaff("王%五");
    addStaff("王五");
    addStaff("a_b");
    addStaff("axb");
    eTavecDBCall dbc;
    // As a wildcard, % would match all five rows including admin. Taken literally, it matches only
    // the name that contains it.
    EXPECT_EQ(names(dbc.ShowEmployeeByName("%")), std::vector<std::string>{"王%五"});
    EXPECT_EQ(names(dbc.ShowEmployeeByName("_")), std::vector<std::string>{"a_b"});
    EXPECT_EQ(names(dbc.ShowEmployeeByName("王")), (std::vector<std::string>{"王%五", "王五"}));
    EXPECT_EQ(dbc.ShowEmployeeByName("")->size(), 5u); // with admin
    EXPECT_TRUE(dbc.ShowEmployeeByName("' OR '1'='1")->empty());
}

TEST_F(StaffTest, ACoachIsARowWithAWorkGroupEvenAnEmptyOne) {
    // The group is given as an empty text, so BZ is set but blank, and the row must still be
    // listed as a coach.
    addCoach("空组教练", "");
    addStaff("叫教练的职员", "教练"); // position alone does not make a coach
    eTavecDBCall dbc;
    EXPECT_EQ(names(dbc.ShowWXG()), std::vector<std::string>{"空组教练"});
    // Coaches are staff too, so they fill every handler pick list.
    EXPECT_EQ(names(dbc.ShowEmployee()), (std::vector<std::string>{"admin", "空组教练", "叫教练的职员"}));
}

TEST_F(StaffTest, StaffAndCoachUpdatesKeepEachOthersColumn) {
    const std::string coach = addCoach("赵教练", "B组");
    const std::string staff = addStaff("钱职员");
    eTavecDBCall dbc;

    // The staff update writes the position and keeps the work group.
    EXPECT_EQ(dbc.ModifyEmployee(coach, "赵教练", "", "", "", "", "29", "男", "2008/1/2", "本科", "", "私教",
                                 "待命", "分店"),
              1);
    Employee c = dbc.ShowEmployeeByID(std::stoll(coach))->front();
    EXPECT_EQ(c.BZ, "B组");
    EXPECT_EQ(c.EType, "私教");
    EXPECT_EQ(c.Status, "待命");
    EXPECT_EQ(c.PyTime, "2008-1-2");

    // The coach update writes the work group, keeps the position, and so turns
    // a staff row into a coach.
    EXPECT_EQ(dbc.ModifyEmployee1(staff, "钱教练", "", "", "", "", "31", "女", "2009-3-1", "大专", "", "C组",
                                  "休息", "总店"),
              1);
    Employee s = dbc.ShowEmployeeByID(std::stoll(staff))->front();
    EXPECT_EQ(s.BZ, "C组");
    EXPECT_EQ(s.EType, "前台");
    // Both rows now have a work group. 钱教练 was added as staff and is listed as a coach only
    // because ModifyEmployee1 wrote BZ.
    EXPECT_EQ(names(dbc.ShowWXG()), (std::vector<std::string>{"赵教练", "钱教练"}));
}

TEST_F(StaffTest, UpdatesOfUnknownRowsReportNothingChanged) {
    eTavecDBCall dbc;
    // The hire date is empty and nothing is thrown, so a blank date is accepted here, unlike on
    // the rota. The 0 comes from the unknown ID.
    EXPECT_EQ(dbc.ModifyEmployee("999", "x", "", "", "", "", "", "", "", "", "", "", "", ""), 0);
    // -1 is a whole number, so it passes the ID check and simply finds no row.
    EXPECT_EQ(dbc.ModifyEmployee1("-1", "x", "", "", "", "", "", "", "", "", "", "", "", ""), 0);
    EXPECT_EQ(dbc.DeleteEmployee(999), 0);
    EXPECT_TRUE(dbc.ShowEmployeeByID(-1)->empty());
}

TEST_F(StaffTest, BadHireDateIsRefusedAndNothingIsWritten) {
    const std::string id = addStaff("孙");
    eTavecDBCall dbc;
    // The error is caught by hand because its number matters: it must say that the date was bad,
    // not just that the call failed.
    try {
        dbc.AddEmployee("周", "", "", "", "", "", "", "2010-2-30", "", "", "", "");
        FAIL() << "an impossible date was stored";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), db::LibraryError::BadDate);
    }
    EXPECT_THROW(dbc.ModifyEmployee(id, "孙", "", "", "", "", "", "", "not a date", "", "", "", "", ""),
                 db::DbError);
    // The two rows are admin and 孙. 周 must not be among them, and 孙 keeps the first hire date
    // after the refused update.
    EXPECT_EQ(count("SELECT count(*) FROM employee"), 2);
    EXPECT_EQ(dbc.ShowEmployeeByID(std::stoll(id))->front().PyTime, "2009-3-1");
}

TEST_F(StaffTest, LongValuesAreKeptWhole) {
    // The name is 300 characters long and is compared in full, so cutting it at any length would
    // show.
    const std::string longName(300, 'x');
    addStaff(longName);
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.ShowEmployeeByName("xxx")->front().EmployeeName, longName);
}

TEST_F(StaffTest, DeletingAnOperatorRowEndsItsLogin) {
    // The initial password is set through a static member and outlives this test, so it is cleared
    // again at the end. It is set before the facade object is made and the login is tried.
    eTavecDBCall::SetInitialOperatorPassword("739");
    eTavecDBCall dbc;
    // The login has to work first, otherwise the refusal after the delete would prove nothing.
    ASSERT_TRUE(dbc.VerifyOperatorPassword("admin", "739"));
    EXPECT_EQ(dbc.DeleteEmployee(std::stoll(scalar("SELECT EmployeeID FROM employee WHERE UserN = 'admin'"))),
              1);
    EXPECT_FALSE(dbc.VerifyOperatorPassword("admin", "739"));
    eTavecDBCall::SetInitialOperatorPassword("");
}

TEST_F(StaffTest, AnOperatorIsARowWithALoginName) {
    const std::string staff = addStaff("张三");
    const std::string blank = addStaff("李四");
    exec("UPDATE employee SET UserN = '  ' WHERE EmployeeID = " + blank);
    eTavecDBCall dbc;
    // Four cases: admin has a login name, 张三 was never given one, 李四 has one made of blanks only,
    // and 999 is no row at all. Only the first counts as an operator.
    EXPECT_TRUE(
        dbc.EmployeeIsOperator(std::stoll(scalar("SELECT EmployeeID FROM employee WHERE UserN = 'admin'"))));
    EXPECT_FALSE(dbc.EmployeeIsOperator(std::stoll(staff)));
    EXPECT_FALSE(dbc.EmployeeIsOperator(std::stoll(blank))) << "a blank login name logs nobody in";
    EXPECT_FALSE(dbc.EmployeeIsOperator(999));
}

TEST_F(StaffTest, PositionsAreNamesThatMayRepeatAndAreDeletedByName) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.ShowGW()->empty());
    dbc.AddGW("Reception");
    dbc.AddGW("Reception");
    dbc.AddGW("经理'; --");
    auto positions = dbc.ShowGW();
    ASSERT_EQ(positions->size(), 3u);
    EXPECT_EQ((*positions)[2].MC, "经理'; --");
    // The delete goes by name, so it removes both equal rows and returns 2. Of the three positions
    // only the one with the quote is left.
    EXPECT_EQ(dbc.DeleteGW("RECEPTION"), 2); // names compare without regard to case
    EXPECT_EQ(dbc.DeleteGW("无此岗位"), 0);
    EXPECT_EQ(dbc.ShowGW()->size(), 1u);
}

// Every member that takes a record ID as text reads it as a whole number and
// refuses anything else before it touches the database.
TEST_F(StaffTest, IdTextsThatAreNotWholeNumbersAreRefused) {
    // One rota row is put in so that an ID text run as SQL would have something to delete. It also
    // serves the valid lookup at the end.
    exec("INSERT INTO pb (rshop, mc, employee, dateon, bh) VALUES ('总店', '早班', '甲', '2010-05-27 "
         "00:00:00', 'PB1')");
    eTavecDBCall dbc;
    // Pairs each member's name, for the failure message, with a call that passes on the ID under
    // test. Where a date is required the other arguments hold a valid one, so that only the ID can
    // be the reason for a refusal. A new member that takes its ID as text needs a line here.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> members = {
        {"ModifyEmployee",
         [&](auto& id) { dbc.ModifyEmployee(id, "", "", "", "", "", "", "", "", "", "", "", "", ""); }},
        {"ModifyEmployee1",
         [&](auto& id) { dbc.ModifyEmployee1(id, "", "", "", "", "", "", "", "", "", "", "", "", ""); }},
        {"RemoveXLXM", [&](auto& id) { dbc.RemoveXLXM(id); }},
        {"XLXMSerach1", [&](auto& id) { dbc.XLXMSerach1(id); }},
        {"ModifyXLXM", [&](auto& id) { dbc.ModifyXLXM(id, "", "", "", ""); }},
        {"KCSerach1", [&](auto& id) { dbc.KCSerach1(id); }},
        {"ModifyKC", [&](auto& id) { dbc.ModifyKC(id, "", "", "", "", "", ""); }},
        {"RemoveKC", [&](auto& id) { dbc.RemoveKC(id); }},
        {"RemoveKS", [&](auto& id) { dbc.RemoveKS(id); }},
        {"RemoveJS", [&](auto& id) { dbc.RemoveJS(id); }},
        {"RemoveKSF", [&](auto& id) { dbc.RemoveKSF(id); }},
        {"RemoveSJGM", [&](auto& id) { dbc.RemoveSJGM(id); }},
        {"RemoveSJXF", [&](auto& id) { dbc.RemoveSJXF(id); }},
        {"ShowJKZSByID", [&](auto& id) { dbc.ShowJKZSByID(id); }},
        {"DeleteJSZS", [&](auto& id) { dbc.DeleteJSZS(id); }},
        {"ModifyJSSZ",
         [&](auto& id) { dbc.ModifyJSSZ(id, "2010-1-1", "", "", "", "", "", "", "", "", "", "", ""); }},
        {"ShowJSJHByID", [&](auto& id) { dbc.ShowJSJHByID(id); }},
        {"DeleteJSJH", [&](auto& id) { dbc.DeleteJSJH(id); }},
        {"ModifyJSJH", [&](auto& id) { dbc.ModifyJSJH(id, "2010-1-1", "2010-2-1", "", "", ""); }},
        {"PKSerachByID", [&](auto& id) { dbc.PKSerachByID(id); }},
        {"DeletePK", [&](auto& id) { dbc.DeletePK(id); }},
        {"DeleteYY", [&](auto& id) { dbc.DeleteYY(id); }},
        {"YYSerachByID", [&](auto& id) { dbc.YYSerachByID(id); }},
        {"DeleteSJYY", [&](auto& id) { dbc.DeleteSJYY(id); }},
        {"BCSZSerachByID", [&](auto& id) { dbc.BCSZSerachByID(id); }},
        {"DeleteBCSZ", [&](auto& id) { dbc.DeleteBCSZ(id); }},
        {"ModifyBCSZ", [&](auto& id) { dbc.ModifyBCSZ(id, "", "", "", "", "", "", ""); }},
        {"PBSerachByID", [&](auto& id) { dbc.PBSerachByID(id); }},
        {"DeletePB", [&](auto& id) { dbc.DeletePB(id); }},
        {"ModifyPB", [&](auto& id) { dbc.ModifyPB(id, "", "", "2010-1-1", "", ""); }},
        {"QJTBSerachByID", [&](auto& id) { dbc.QJTBSerachByID(id); }},
        {"DeleteQJTB", [&](auto& id) { dbc.DeleteQJTB(id); }},
        {"ModifyQJTB", [&](auto& id) { dbc.ModifyQJTB(id, "", "2010-1-1", "", "", "", ""); }},
    };
    // Several of these begin with a valid number. A conversion that stops at the first odd
    // character would read "1 or 1=1" and "1.5" as 1 and go on to work on that row.
    for (const char* bad : {"1 or 1=1", "", "1;DELETE FROM pb", "1.5", "pbID"}) {
        for (const auto& [name, call] : members) {
            try {
                call(bad);
                ADD_FAILURE() << name << " took \"" << bad << "\"";
            } catch (const db::DbError& error) {
                // The number must be BadArgument. A BadDate or an error from the database would
                // mean that the ID was not checked first.
                EXPECT_EQ(error.number(), db::LibraryError::BadArgument) << name << " \"" << bad << "\"";
            }
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM pb"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM employee"), 1);
    EXPECT_EQ(dbc.PBSerachByID(" 1 ")->size(), 1u); // blanks around a number are fine
}

TEST_F(StaffTest, WithoutADatabaseReadersReturnNothingAndWritersChangeNothing) {
    // Points the test at a database that is not there, before the facade object is made.
    useMissingDatabase();
    eTavecDBCall dbc;
    // No value at all is different from an empty list. Elsewhere a search without matches returns
    // a value whose list is empty, so callers must test for a value before they dereference the
    // result.
    EXPECT_FALSE(dbc.ShowEmployee().has_value());
    EXPECT_FALSE(dbc.ShowWXG().has_value());
    EXPECT_FALSE(dbc.XQSSerach().has_value());
    EXPECT_FALSE(dbc.CQSerachByWN("SELECT * FROM cq", {}).has_value());
    EXPECT_FALSE(dbc.PKSerachSJ("2010-5-27").has_value());
    // Writers return 0, the same as when no row matches, and the two yes-or-no questions below
    // answer false. Neither throws, so the result alone does not tell a missing database from a
    // missing row.
    EXPECT_EQ(dbc.AddGW("x"), 0);
    EXPECT_EQ(dbc.ModifyPB1("PB1", "甲"), 0);
    EXPECT_EQ(dbc.DeleteEmployee(1), 0);
    EXPECT_FALSE(dbc.EmployeeIsOperator(1));
    EXPECT_FALSE(dbc.DocumentNumberTaken("pb", "PB1"));
    EXPECT_FALSE(dbc.PBSerachByBH("PB1").has_value());
}

} // namespace
} // namespace tavik
