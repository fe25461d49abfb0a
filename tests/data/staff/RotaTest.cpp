/*
 * Checks shifts, rota entries, leave records and attendance through eTavecDBCall. The first three
 * are tied together by copied text, not by ID: a rota entry holds the shift's name, and a leave
 * record holds the entry's number in BH1, which ModifyPB1 uses to find the entry to hand over. The
 * rota helpers read IDs and employees with plain SQL, so a hand-over is checked in the table
 * itself. The attendance tests start from three entries made in SetUp and pass whole queries with
 * bound values to CQSerachByWN, expecting writes and reads of other tables to be refused.
 */
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

namespace tavik {
namespace {

class RotaTest : public test::TestDatabase {
protected:
    std::string addRota(const std::string& employee, const std::string& number,
                        const std::string& day = "2010-5-27") {
        eTavecDBCall dbc;
        EXPECT_EQ(dbc.AddPB("总店", "早班", employee, day, number), 1);
        // The highest pbID is taken to be the entry just added, so it has to be read before
        // another one goes in.
        return scalar("SELECT max(pbID) FROM pb");
    }
    std::string employeeOf(const std::string& pbId) {
        return scalar("SELECT employee FROM pb WHERE pbID = " + pbId);
    }
};

TEST_F(RotaTest, ShiftsKeepTimesAndToleranceCountsAsTyped) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.BCSZSerach()->empty());
    // The shift's name stands between its two times in the argument list. All the arguments are
    // texts, so a swapped pair would still compile.
    EXPECT_EQ(dbc.AddBCSZ("8:5", "早班", "17:30", "15", "15", "60", "  含午休  "), 1);
    const BCSZ shift = dbc.BCSZSerach()->front();
    // A shift time is kept as typed: 8:5 is not padded to 08:05.
    EXPECT_EQ(shift.SJ, "8:5");
    EXPECT_EQ(shift.SJ1, "17:30");
    EXPECT_EQ(shift.CD, "15");
    EXPECT_EQ(shift.ZT, "15");
    EXPECT_EQ(shift.KG, "60");
    EXPECT_EQ(shift.Descri, "含午休");
    EXPECT_EQ(shift.MC, "早班");

    EXPECT_EQ(dbc.ModifyBCSZ(shift.ID, "9:0", "晚班'--", "18:0", "10", "10", "", ""), 1);
    const BCSZ changed = dbc.BCSZSerachByID(shift.ID)->front();
    EXPECT_EQ(changed.MC, "晚班'--");
    EXPECT_EQ(changed.KG, "");
    EXPECT_EQ(scalar("SELECT typeof(kg) FROM bcsz"), "text"); // empty text, not NULL

    EXPECT_EQ(dbc.DeleteBCSZ(shift.ID), 1);
    EXPECT_EQ(dbc.DeleteBCSZ(shift.ID), 0);
    EXPECT_TRUE(dbc.BCSZSerachByID(shift.ID)->empty());
}

TEST_F(RotaTest, RotaEntriesAreReachedByIdAndKeepNamesAsText) {
    const std::string id = addRota("张三", "PB2010527958");
    eTavecDBCall dbc;
    const PB entry = dbc.PBSerachByID(id)->front();
    EXPECT_EQ(entry.Rshop, "总店");
    EXPECT_EQ(entry.MC, "早班");
    EXPECT_EQ(entry.Employee, "张三");
    EXPECT_EQ(entry.DateOn, "2010-5-27");
    EXPECT_EQ(entry.BH, "PB2010527958");

    // ModifyPB takes the date before the employee, while AddPB takes the employee first. Mixing
    // them up would put a name where a date is required.
    EXPECT_EQ(dbc.ModifyPB(id, "分店", "晚班", "2010/5/28", "李四", ""), 1);
    const PB changed = dbc.PBSerach()->front();
    EXPECT_EQ(changed.DateOn, "2010-5-28");
    EXPECT_EQ(changed.Employee, "李四");
    EXPECT_EQ(changed.BH, "");
    // The date is valid here, so the result of 0 comes from the unknown ID and not from a refused
    // date.
    EXPECT_EQ(dbc.ModifyPB("999", "", "", "2010-1-1", "", ""), 0);

    // Renaming the shift leaves the entry with the old name.
    dbc.AddBCSZ("8:0", "晚班", "17:0", "15", "15", "60", "");
    dbc.ModifyBCSZ(dbc.BCSZSerach()->front().ID, "8:0", "夜班", "17:0", "15", "15", "60", "");
    EXPECT_EQ(dbc.PBSerach()->front().MC, "晚班");
}

TEST_F(RotaTest, RotaAndLeaveDatesMustBeDates) {
    const std::string id = addRota("张三", "PB1");
    eTavecDBCall dbc;
    for (const char* bad : {"", "2010-13-1", "明天", "#2010-5-27"}) {
        // The same bad text goes to the three writers that take a rota or leave date. The leading
        // # in the last one shows that a date with extra characters around it is refused too.
        EXPECT_THROW(dbc.AddPB("总店", "早班", "甲", bad, "PB9"), db::DbError) << bad;
        EXPECT_THROW(dbc.ModifyPB(id, "总店", "早班", bad, "甲", "PB1"), db::DbError) << bad;
        EXPECT_THROW(dbc.AddQJTB("总店", "早班", "甲", "乙", bad, "QJTB1", "请假", "", "PB1"), db::DbError)
            << bad;
    }
    // Only the entry from addRota may be left, still with its first employee, which shows that no
    // refused call wrote part of its row.
    EXPECT_EQ(count("SELECT count(*) FROM pb"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM qjtb"), 0);
    EXPECT_EQ(employeeOf(id), "张三");
}

// A leave or swap record hands its rota entry to the new employee; changing the
// record hands the entry found by its rota number, which must name one entry.
TEST_F(RotaTest, LeaveRecordHandsOverItsOwnRotaEntryOnly) {
    const std::string mine = addRota("张三", "PB1");
    const std::string other = addRota("王五", "PB2");
    {
        // The leave record and the change of employee belong together, so both writes are made
        // inside one unit of work and committed after the second. The block ends the unit before
        // the reads below.
        db::UnitOfWork work;
        eTavecDBCall dbc;
        EXPECT_EQ(dbc.AddQJTB("总店", "早班", "张三", "李四", "2010-5-27", "QJTB1", "调班", "", "PB1"), 1);
        EXPECT_EQ(dbc.ModifyPB(mine, "总店", "早班", "2010-5-27", "李四", "PB1"), 1);
        work.commit();
    }
    EXPECT_EQ(employeeOf(mine), "李四");

    eTavecDBCall dbc;
    const QJTB record = dbc.QJTBZSerach()->front();
    EXPECT_EQ(record.BH1, "PB1");
    EXPECT_EQ(record.Employee, "张三");
    EXPECT_EQ(record.Employee1, "李四");
    EXPECT_EQ(record.DateOn, "2010-5-27");

    // ModifyQJTB takes neither the outlet nor the two document numbers, so a changed record keeps
    // its link to the rota entry.
    EXPECT_EQ(dbc.ModifyQJTB(record.ID, "晚班", "2010-5-28", "张三", "赵六", "请假", "病假"), 1);
    // The entry is found through the number the record carries, PB1, and passes from 李四 to 赵六. The
    // entry numbered PB2 must keep 王五.
    EXPECT_EQ(dbc.ModifyPB1(record.BH1, "赵六"), 1);
    const QJTB changed = dbc.QJTBSerachByID(record.ID)->front();
    EXPECT_EQ(changed.MC, "晚班");
    EXPECT_EQ(changed.LX, "请假");
    EXPECT_EQ(changed.Rshop, "总店"); // outlet, record and rota numbers stay
    EXPECT_EQ(changed.BH, "QJTB1");
    EXPECT_EQ(changed.BH1, "PB1");
    EXPECT_EQ(employeeOf(mine), "赵六");
    EXPECT_EQ(employeeOf(other), "王五");

    // Deleting the record leaves the rota entry with whoever took it.
    EXPECT_EQ(dbc.DeleteQJTB(record.ID), 1);
    EXPECT_TRUE(dbc.QJTBZSerach()->empty());
    EXPECT_EQ(employeeOf(mine), "赵六");
}

TEST_F(RotaTest, StoredDocumentNumbersAreFoundByTable) {
    const std::string id = addRota("张三", "PB2010527958");
    eTavecDBCall dbc;
    auto carrying = dbc.PBSerachByBH("pb2010527958");
    ASSERT_EQ(carrying->size(), 1u) << "numbers compare without regard to case";
    EXPECT_EQ(carrying->front().ID, id);
    EXPECT_TRUE(dbc.PBSerachByBH("PB1")->empty());

    EXPECT_TRUE(dbc.DocumentNumberTaken("pb", "PB2010527958"));
    // A number counts as taken only within the table asked about, so the same text may be free in
    // another one.
    EXPECT_FALSE(dbc.DocumentNumberTaken("qjtb", "PB2010527958"));
    dbc.AddQJTB("总店", "早班", "张三", "李四", "2010-5-27", "QJTB1'--", "调班", "", "PB2010527958");
    EXPECT_TRUE(dbc.DocumentNumberTaken("qjtb", "QJTB1'--"));
    exec("INSERT INTO sjgm (BH) VALUES ('SKD1'); INSERT INTO sjxf (BH) VALUES ('XFD1');"
         " INSERT INTO sjyy (BH) VALUES ('YYD1')");
    EXPECT_TRUE(dbc.DocumentNumberTaken("sjgm", "SKD1"));
    EXPECT_TRUE(dbc.DocumentNumberTaken("sjxf", "XFD1"));
    EXPECT_TRUE(dbc.DocumentNumberTaken("sjyy", "YYD1"));
    EXPECT_FALSE(dbc.DocumentNumberTaken("sjyy", "SKD1"));
    // The stock documents, and the lines that may hold a number before its header.
    exec("INSERT INTO zkdnr (bh) VALUES ('ZKD1'); INSERT INTO rkd (BH) VALUES ('RKD1')");
    EXPECT_TRUE(dbc.DocumentNumberTaken("zkdnr", "zkd1"));
    EXPECT_FALSE(dbc.DocumentNumberTaken("zkd", "ZKD1"));
    EXPECT_TRUE(dbc.DocumentNumberTaken("rkd", "RKD1"));
    // The table name is accepted only from a fixed choice. Even employee, which exists, is
    // refused, and so is a name with SQL added to it.
    for (const char* table : {"employee", "pb where 1=1 --", ""})
        EXPECT_THROW(dbc.DocumentNumberTaken(table, "PB2010527958"), db::DbError) << table;
}

TEST_F(RotaTest, HandingOverARotaNumberThatSeveralEntriesShareChangesNone) {
    const std::string first = addRota("张三", "PB1");
    // The second entry has its own day but repeats the number PB1, so the number no longer tells
    // which entry is meant.
    const std::string second = addRota("王五", "PB1", "2010-5-28");
    eTavecDBCall dbc;
    // With two entries to choose from, the call changes neither and returns 0, the same result as
    // for an unknown number.
    EXPECT_EQ(dbc.ModifyPB1("PB1", "李四"), 0);
    EXPECT_EQ(employeeOf(first), "张三");
    EXPECT_EQ(employeeOf(second), "王五");
    EXPECT_EQ(dbc.ModifyPB1("无此编号", "李四"), 0);
    // The quotes are compared as part of the number. If they reached the SQL as syntax, the
    // condition would match every entry.
    EXPECT_EQ(dbc.ModifyPB1("' OR '1'='1", "李四"), 0);

    // Once the duplicate is gone the number names one entry again.
    EXPECT_EQ(dbc.DeletePB(second), 1);
    EXPECT_EQ(dbc.ModifyPB1("pb1", "李四"), 1); // numbers compare without regard to case
    EXPECT_EQ(employeeOf(first), "李四");
}

class AttendanceTest : public test::TestDatabase {
protected:
    // The base SetUp has to run first, because the entries below are written to the database it
    // prepares.
    void SetUp() override {
        TestDatabase::SetUp();
        eTavecDBCall dbc;
        dbc.AddCQ("总店", "张三", "", "是", "", "", "A-01", "2010-5-3");
        dbc.AddCQ("总店", "李四", "是", "", "", "", "A-02", "2010-5-20 8:30");
        dbc.AddCQ("分店", "张三", "", "", "", "是", "A-01", "2010-5-27");
    }
};

TEST_F(AttendanceTest, EntriesAreListedWithTheirDayAndFlags) {
    eTavecDBCall dbc;
    auto rows = dbc.CQSerach();
    ASSERT_EQ(rows->size(), 3u);
    const CQ& first = (*rows)[0];
    EXPECT_EQ(first.Rshop, "总店");
    EXPECT_EQ(first.Employee, "张三");
    EXPECT_EQ(first.BH, "A-01");
    EXPECT_EQ(first.DateOn, "2010-5-3");
    EXPECT_EQ(first.CD, "是");
    EXPECT_EQ(first.QJ, "");
    // A time of day is kept and shown with seconds, 8:30 as 8:30:00, while an entry made with a
    // bare date reads back without a time.
    EXPECT_EQ((*rows)[1].DateOn, "2010-5-20 8:30:00");

    EXPECT_THROW(dbc.AddCQ("总店", "王五", "", "是", "", "", "A-03", "2010-5-32"), db::DbError);
    // DeleteCQ takes the ID as a number, unlike the rota calls, so the text in the record is
    // converted first.
    EXPECT_EQ(dbc.DeleteCQ(std::stoll(first.ID)), 1);
    EXPECT_EQ(dbc.DeleteCQ(std::stoll(first.ID)), 0);
    EXPECT_EQ(dbc.CQSerach()->size(), 2u);
}

TEST_F(AttendanceTest, SearchWindowQueryRunsWithBoundValues) {
    // The condition cqid>=1 holds for all three entries. It gives the query a WHERE clause to
    // which further conditions can be added with "and".
    const std::string base = "select * from cq where cqid>=1";
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.CQSerachByWN(base, {})->size(), 3u);

    // 张三 has entries on 3 and 27 May and 李四 has one on 20 May. The range up to the end of 20 May
    // drops the entry of the 27th and the name drops 李四, which leaves the 3rd.
    auto ranged = dbc.CQSerachByWN(
        base + " and dateon >= ? and dateon <= ? and employee = ?",
        {std::string("2010-05-01 00:00:00"), std::string("2010-05-20 23:59:59"), std::string("张三")});
    ASSERT_EQ(ranged->size(), 1u);
    EXPECT_EQ(ranged->front().DateOn, "2010-5-3");

    // A typed value cannot widen the query.
    EXPECT_TRUE(dbc.CQSerachByWN(base + " and rshop = ?", {std::string("x' OR '1'='1")})->empty());

    // Columns the query leaves out stay empty.
    auto partial = dbc.CQSerachByWN("select CQID, employee from cq where rshop = ?", {std::string("分店")});
    ASSERT_EQ(partial->size(), 1u);
    EXPECT_EQ(partial->front().Employee, "张三");
    EXPECT_FALSE(partial->front().ID.empty());
    EXPECT_EQ(partial->front().DateOn, "");
}

TEST_F(AttendanceTest, SearchWindowQueryMayOnlyReadAttendance) {
    eTavecDBCall dbc;
    // The list covers a plain write, a write behind a valid read, a password renamed to a field of
    // the attendance record, a second table inside a subquery, another table, and the schema
    // table.
    for (const char* query : {
             "delete from cq",
             "select * from cq; delete from cq",
             "select employee as Employee, Password as BH from employee",
             "select * from cq where employee in (select EmployeeName from employee)",
             "select * from pb",
             "select * from sqlite_master",
             "update cq set kg = '是'",
         }) {
        // A query that runs without throwing is recorded as a failure with its text, and the loop
        // goes on to the next one.
        try {
            dbc.CQSerachByWN(query, {});
            ADD_FAILURE() << "ran: " << query;
        } catch (const db::DbError&) {
        }
    }
    // SetUp made three entries and set kg on one of them. Both counts must be unchanged, so
    // neither a delete nor the update took effect.
    EXPECT_EQ(count("SELECT count(*) FROM cq"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM cq WHERE kg = '是'"), 1);
}

} // namespace
} // namespace tavik
