/*
 * Exercises the coaching records of eTavecDBCall against a test database: hours bought (sjgm),
 * hours used (sjxf) and appointments (sjyy). Rows go in through the Add calls and are read back
 * through the list calls, whose records supply the ID that the Remove and Delete calls need.
 * Numbers and dates travel as text both ways, so the expectations compare strings. What the lists
 * cannot show, such as a NULL status or a table left empty, is checked with raw SQL through count.
 */
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

namespace tavik {
namespace {

class TrainingTest : public test::TestDatabase {};

TEST_F(TrainingTest, PurchasesStoreTheNumbersGivenAndListByWholeCardNumber) {
    eTavecDBCall dbc;
    // A card without rows gives an empty list, which is not the same as no list.
    EXPECT_TRUE(dbc.ShowSJGMByBH("C001")->empty());
    // The amount is what the window worked out; the library never multiplies.
    EXPECT_EQ(dbc.AddSJGM("SKD201052795", "张三", "C001", "李教练", "100", "0", "5", "2010-5-27", "前台甲",
                          "  首购  "),
              1);
    // 100 times 1.5 is 150 here, but the row above kept 0 for 5 hours at 100, so the amount cannot
    // have been computed from the other two.
    EXPECT_EQ(
        dbc.AddSJGM("SKD201052795", "张三", "C001", "李教练", "100", "150", "1.5", "2010/5/28", "前台甲", ""),
        1);
    // C0011 begins with C001: a search by prefix would put this row in the C001 list and make it
    // three long.
    EXPECT_EQ(
        dbc.AddSJGM("SKD201052796", "李四", "C0011", "王教练", "80", "80", "1", "2010-5-28", "前台乙", ""),
        1);

    auto mine = dbc.ShowSJGMByBH("C001");
    ASSERT_EQ(mine->size(), 2u); // same number twice: both kept
    // This refers into the list held by mine, so its ID can still be read after the row itself has
    // been removed below.
    const SJGM& first = (*mine)[0];
    EXPECT_EQ(first.BH, "SKD201052795");
    EXPECT_EQ(first.MC, "张三");
    EXPECT_EQ(first.SJ, "李教练");
    EXPECT_EQ(first.DJ, "100");
    EXPECT_EQ(first.Price, "0");
    EXPECT_EQ(first.SL, "5");
    EXPECT_EQ(first.DateOn, "2010-5-27");
    EXPECT_EQ(first.Employee, "前台甲");
    // The blanks given around this text are gone when it is read back.
    EXPECT_EQ(first.Descri, "首购");
    EXPECT_EQ((*mine)[1].SL, "1.5");
    EXPECT_EQ((*mine)[1].Price, "150");
    EXPECT_TRUE(dbc.ShowSJGMByBH("C00")->empty());
    EXPECT_EQ(dbc.ShowSJGM()->size(), 3u);

    // Removal goes by ID, not by the number both rows share: one row goes, a repeat finds none,
    // and the second purchase of C001 stays.
    EXPECT_EQ(dbc.RemoveSJGM(first.ID), 1);
    EXPECT_EQ(dbc.RemoveSJGM(first.ID), 0);
    EXPECT_EQ(dbc.ShowSJGMByBH("C001")->size(), 1u);
}

TEST_F(TrainingTest, PurchaseAndConsumptionRefuseAmountsHoursAndDatesThatAreNot) {
    eTavecDBCall dbc;
    struct Case {
        const char *price, *amount, *hours, *day;
        int error;
    };
    // Each case spoils one field and keeps the others valid, so the error number can only come
    // from that field. 2010 is no leap year, which makes 2010-02-29 a well-formed date that does
    // not exist.
    for (const Case& c : {Case{"", "0", "1", "2010-5-27", db::LibraryError::BadNumber},
                          Case{"100", "abc", "1", "2010-5-27", db::LibraryError::BadNumber},
                          Case{"100", "100", "1小时", "2010-5-27", db::LibraryError::BadNumber},
                          Case{"100", "100", "1", "2010-02-29", db::LibraryError::BadDate},
                          Case{"100", "100", "1", "", db::LibraryError::BadDate}}) {
        try {
            dbc.AddSJGM("SKD1", "张三", "C001", "李", c.price, c.amount, c.hours, c.day, "甲", "");
            // Reached only when the call did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "purchase stored " << c.price << "/" << c.amount << "/" << c.hours << "/"
                          << c.day;
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), c.error);
        }
    }
    // A consumption carries no price or amount, so only the hours and the day can be refused.
    struct Use {
        const char *hours, *day;
        int error;
    };
    for (const Use& u :
         {Use{"", "2010-5-27", db::LibraryError::BadNumber},
          Use{"两", "2010-5-27", db::LibraryError::BadNumber}, Use{"1", "27/5", db::LibraryError::BadDate}}) {
        try {
            dbc.AddSJXF("XFD1", "张三", "C001", "李", u.hours, u.day, "甲", "");
            ADD_FAILURE() << "consumption stored " << u.hours << "/" << u.day;
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), u.error);
        }
    }
    // A refusal has to come before anything is written: neither table may hold a row from the
    // calls above.
    EXPECT_EQ(count("SELECT count(*) FROM sjgm"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM sjxf"), 0);
}

TEST_F(TrainingTest, ConsumptionsAreKeptApartFromPurchases) {
    eTavecDBCall dbc;
    dbc.AddSJGM("SKD1", "张三", "C001", "李教练", "100", "200", "2", "2010-5-1", "甲", "");
    // Ten hours used against two bought: stored, nothing checks a balance.
    EXPECT_EQ(dbc.AddSJXF("XFD1", "张三", "C001", "王教练", "10", "2010-5-27", "乙", "超时"), 1);
    // C009 never bought anything and its half hour is still accepted.
    EXPECT_EQ(dbc.AddSJXF("XFD2", "无购买", "C009", "王教练", "0.5", "2010-5-27", "乙", ""), 1);

    auto used = dbc.ShowSJXFByBH("C001");
    ASSERT_EQ(used->size(), 1u);
    EXPECT_EQ(used->front().SL, "10");
    EXPECT_EQ(used->front().SJ, "王教练");
    EXPECT_EQ(used->front().DateOn, "2010-5-27");
    EXPECT_EQ(dbc.ShowSJXF()->size(), 2u);

    // Removing the purchase leaves the consumption, and the other way round.
    EXPECT_EQ(dbc.RemoveSJGM(dbc.ShowSJGM()->front().ID), 1);
    EXPECT_EQ(dbc.ShowSJXFByBH("C001")->size(), 1u);
    // The ID was read before the purchase was removed and still names the same consumption.
    EXPECT_EQ(dbc.RemoveSJXF(used->front().ID), 1);
    EXPECT_TRUE(dbc.ShowSJXFByBH("C001")->empty());
}

TEST_F(TrainingTest, OpenAppointmentsAreListedByCoachByCardAndInFull) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.SJYYSerach()->empty());
    dbc.AddSJYY("2010-5-28 9:5", "减脂", "YYD20105289", "C001", "2010-5-28 10:5", "李教练", "", "前台甲");
    // Same coach and same times as the row before: an overlap is stored like any other
    // appointment.
    dbc.AddSJYY("2010-5-28 9:5", "增肌", "YYD201052810", "C002", "2010-5-28 10:5", "李教练", "重叠也收",
                "前台甲");
    dbc.AddSJYY("2010-5-29 14:0", "", "YYD201052911", "C001", "2010-5-29 15:0", "王教练", "", "前台乙");
    // AddSJYY leaves the status NULL, and that is what marks an appointment as open for the three
    // list calls.
    EXPECT_EQ(count("SELECT count(*) FROM sjyy WHERE status IS NULL"), 3);

    auto coach = dbc.SJYYSerachLS("李教练");
    ASSERT_EQ(coach->size(), 2u);
    const SJYY& first = coach->front();
    // Appointment times come back as they were written, "9:5" without padding or seconds.
    EXPECT_EQ(first.SJ, "2010-5-28 9:5");
    EXPECT_EQ(first.SJ1, "2010-5-28 10:5");
    EXPECT_EQ(first.BH1, "C001");
    EXPECT_EQ(first.LX, "减脂");
    EXPECT_EQ(first.Employee, "前台甲");
    EXPECT_EQ(dbc.SJYYSerachBH("C001")->size(), 2u);
    EXPECT_TRUE(dbc.SJYYSerachLS("李")->empty());

    // A closed appointment is listed nowhere.
    exec("UPDATE sjyy SET status = '完成' WHERE BH = 'YYD20105289'");
    // Closing one of three leaves two in full, one for the coach and, for C001, the appointment of
    // the next day.
    EXPECT_EQ(dbc.SJYYSerach()->size(), 2u);
    EXPECT_EQ(dbc.SJYYSerachLS("李教练")->size(), 1u);
    EXPECT_EQ(dbc.SJYYSerachBH("C001")->size(), 1u);

    // This is the appointment closed above: it is no longer listed, yet its ID still deletes it.
    EXPECT_EQ(dbc.DeleteSJYY(first.ID), 1);
    EXPECT_EQ(dbc.DeleteSJYY(first.ID), 0);
    EXPECT_EQ(count("SELECT count(*) FROM sjyy"), 2);
}

} // namespace
} // namespace tavik
