/*
 * Checks how exercises, body measurements and training plans are stored, read, changed and deleted
 * through eTavecDBCall. Each test adds rows, takes a record ID from a read, then uses that ID to
 * change or delete the row and reads again to see the effect. Plain SQL through scalar and count
 * shows columns and row counts the facade calls do not return. The writers report the number of
 * rows they touched, and a refused date arrives as a DbError.
 */
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

namespace tavik {
namespace {

class FitnessTest : public test::TestDatabase {};

TEST_F(FitnessTest, ExercisesAreStoredChangedAndRemoved) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.XLXMSerach()->empty());
    // The name goes in with a trailing blank and must come back without it, while the quote at the
    // end of the description has to survive.
    EXPECT_EQ(dbc.AddXLXM("深蹲 ", "XL01", "SD", "背挺直，膝不过脚尖'"), 1);
    EXPECT_EQ(dbc.AddXLXM("", "", "", ""), 1); // an empty form is stored as empty texts
    auto all = dbc.XLXMSerach();
    ASSERT_EQ(all->size(), 2u);
    const XLXM squat = all->front();
    EXPECT_EQ(squat.MC, "深蹲");
    EXPECT_EQ(squat.ZJM, "SD");
    EXPECT_EQ(squat.Descri, "背挺直，膝不过脚尖'");

    EXPECT_EQ(dbc.ModifyXLXM(squat.ID, "箭步蹲", "XL02", "JBD", "交替"), 1);
    const XLXM changed = dbc.XLXMSerach1(squat.ID)->front();
    EXPECT_EQ(changed.MC, "箭步蹲");
    EXPECT_EQ(changed.BH, "XL02");
    // An ID that no row has is not an error: the call reports 0 rows changed.
    EXPECT_EQ(dbc.ModifyXLXM("999", "", "", "", ""), 0);
    EXPECT_EQ(dbc.RemoveXLXM(squat.ID), 1);
    EXPECT_TRUE(dbc.XLXMSerach1(squat.ID)->empty());
}

TEST_F(FitnessTest, MeasurementsBelongToACardAndKeepItWhenChanged) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.ShowJKZS("C001")->empty());
    EXPECT_EQ(dbc.AddJSZS("C001", "2010-5-1", "175", "70.5", "120/80", "晨测", "72", "38", "80", "95", "30",
                          "40", "12"),
              1);
    // A second measurement for the same card and day is a new row, so C001 has two afterwards.
    EXPECT_EQ(dbc.AddJSZS("C001", "2010-5-1", "", "", "", "", "", "", "", "", "", "", ""), 1);
    EXPECT_EQ(dbc.AddJSZS("C002", "2010-5-2", "160", "", "", "", "", "", "", "", "", "", ""), 1);

    auto rows = dbc.ShowJKZS("C001");
    ASSERT_EQ(rows->size(), 2u);
    const JSSZ m = rows->front();
    EXPECT_EQ(m.DateOn, "2010-5-1");
    EXPECT_EQ(m.SG, "175");
    EXPECT_EQ(m.TG, "70.5");
    EXPECT_EQ(m.XY, "120/80");
    EXPECT_EQ(m.XL, "72");
    EXPECT_EQ(m.YWTZ, "40");
    EXPECT_EQ(m.TQQ, "12");
    EXPECT_EQ(m.Descri, "晨测");

    // ModifyJSSZ takes no card number, which is why the card is read back with plain SQL below.
    // The date is given with slashes and must come back with dashes, 2010/5/3 as 2010-5-3.
    EXPECT_EQ(
        dbc.ModifyJSSZ(m.ID, "2010/5/3", "176", "69", "118/79", "", "70", "38", "79", "94", "35", "42", "13"),
        1);
    const JSSZ changed = dbc.ShowJKZSByID(m.ID)->front();
    EXPECT_EQ(changed.DateOn, "2010-5-3");
    EXPECT_EQ(changed.TG, "69");
    EXPECT_EQ(changed.Descri, "");
    EXPECT_EQ(scalar("SELECT bh FROM jssz WHERE JSSZID = " + m.ID), "C001");

    // A refused date must stop the whole update: the height offered here is 1, yet the row still
    // reads 176 afterwards.
    EXPECT_THROW(dbc.ModifyJSSZ(m.ID, "", "1", "", "", "", "", "", "", "", "", "", ""), db::DbError);
    EXPECT_THROW(dbc.AddJSZS("C001", "2010-5-99", "", "", "", "", "", "", "", "", "", "", ""), db::DbError);
    EXPECT_EQ(dbc.ShowJKZSByID(m.ID)->front().SG, "176");

    EXPECT_EQ(dbc.DeleteJSZS(m.ID), 1);
    EXPECT_EQ(dbc.DeleteJSZS(m.ID), 0);
    EXPECT_EQ(dbc.ShowJKZS("C001")->size(), 1u);
}

TEST_F(FitnessTest, PlansBelongToACardAndBothDatesMustBeDates) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.ShowJSJH("C001")->empty());
    // An end before the start is stored like any other.
    EXPECT_EQ(dbc.AddJSJH("C001", "2010-6-1", "2010-5-1", "减脂计划", "深蹲 3 组；箭步蹲'", "  "), 1);
    const JSJH plan = dbc.ShowJSJH("C001")->front();
    EXPECT_EQ(plan.DateOn, "2010-6-1");
    EXPECT_EQ(plan.DateOff, "2010-5-1");
    EXPECT_EQ(plan.NR, "深蹲 3 组；箭步蹲'");
    EXPECT_EQ(plan.Descri, "");
    // Part of a card number finds nothing, so c00 does not reach the plans of C001.
    EXPECT_TRUE(dbc.ShowJSJH("c00")->empty());

    EXPECT_EQ(dbc.ModifyJSJH(plan.ID, "2010-5-1", "2010-6-30", "增肌计划", "卧推", "每周三次"), 1);
    const JSJH changed = dbc.ShowJSJHByID(plan.ID)->front();
    EXPECT_EQ(changed.DateOff, "2010-6-30");
    EXPECT_EQ(changed.MC, "增肌计划");
    EXPECT_EQ(scalar("SELECT bh FROM jsjh"), "C001");

    // June has 30 days, so 2010-6-31 is refused like an empty text or a word. Add gets the bad
    // text as its end date and Modify as its start date, which covers both positions.
    for (const char* bad : {"", "2010-6-31", "下周"}) {
        EXPECT_THROW(dbc.AddJSJH("C001", "2010-5-1", bad, "", "", ""), db::DbError) << bad;
        EXPECT_THROW(dbc.ModifyJSJH(plan.ID, bad, "2010-6-1", "", "", ""), db::DbError) << bad;
    }
    EXPECT_EQ(count("SELECT count(*) FROM jsjh"), 1);
    EXPECT_EQ(dbc.DeleteJSJH(plan.ID), 1);
    EXPECT_TRUE(dbc.ShowJSJHByID(plan.ID)->empty());
}

} // namespace
} // namespace tavik
