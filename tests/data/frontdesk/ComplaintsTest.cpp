/*
 * Checks how complaints are stored, changed, listed, searched and deleted through eTavecDBCall. A
 * complaint keeps the card number it was filed under, and the readers differ in what they add:
 * ShowTSByID gives the complaint's own columns, ShowCustomersByTS joins the member, and ShowTSByWN
 * runs a SELECT written by the caller with values bound to its placeholders. Writers report the
 * number of rows changed, and refused input surfaces as DbError.
 */
#include "FrontDeskFixture.h"

#include "core/Text.h"
#include "db/DbError.h"

namespace tavik {
namespace {

class ComplaintsTest : public test::FrontDeskTest {
protected:
    Rows addComplaint(eTavecDBCall& dbc, const std::string& card, const std::string& staff = "王教练",
                      const std::string& content = "器材坏了") {
        // The eighth argument is the person complained about, read back as TSYG; "李四" in fourth
        // place is read back as Employee. Keep the two apart when changing this call.
        return dbc.AddTS(card, content, "2010-5-27", "李四", "", "", "", staff, "2010-5-26", "");
    }
};

TEST_F(ComplaintsTest, ComplaintRoundTripKeepsItsCard) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddTS("A001", "教练迟到 50% 的课", "2010-5-27", "李四", "已道歉", "满意", "备注'1'",
                        "王教练", "2010/5/26", "同意"),
              1);
    const Id id = idOf(scalar("SELECT TSID FROM ts"));
    const TS t = dbc.ShowTSByID(id)->front();
    EXPECT_EQ(t.ID, std::to_string(id));
    EXPECT_EQ(t.CustomerNumber, "A001");
    EXPECT_EQ(t.TSNR, "教练迟到 50% 的课");
    EXPECT_EQ(t.SLSJ, "2010-5-27");
    EXPECT_EQ(t.Employee, "李四");
    EXPECT_EQ(t.CLJG, "已道歉");
    EXPECT_EQ(t.KHYJ, "满意");
    EXPECT_EQ(t.Descri, "备注'1'");
    EXPECT_EQ(t.TSYG, "王教练");
    // Given as "2010/5/26": slashes are accepted on input, and the reader hands the date back with
    // dashes.
    EXPECT_EQ(t.TSSJ, "2010-5-26");
    EXPECT_EQ(t.SPYJ, "同意");
    EXPECT_EQ(t.CustomerName + t.Phone + t.SSFB, ""); // the by-ID reader gives the complaint's own columns

    // ModifyTS has no card argument, so a complaint cannot move to another card through it.
    EXPECT_EQ(dbc.ModifyTS(id, "新内容", "2010-5-28", "赵六", "", "", "", "", "2010-5-27", ""), 1);
    const TS changed = dbc.ShowTSByID(id)->front();
    EXPECT_EQ(changed.CustomerNumber, "A001");
    // Empty arguments overwrite instead of meaning "leave as is": "已道歉" and "同意" are gone, which
    // leaves "新内容||".
    EXPECT_EQ(changed.TSNR + "|" + changed.CLJG + "|" + changed.SPYJ, "新内容||");
    // The cleared columns hold empty text, not NULL.
    EXPECT_EQ(count("SELECT count(*) FROM ts WHERE CLJG IS NULL OR KHYJ IS NULL"), 0);

    EXPECT_EQ(dbc.DeleteTs(id), 1);
    EXPECT_TRUE(dbc.ShowTSByID(id)->empty());
    EXPECT_EQ(dbc.ModifyTS(id, "x", "", "", "", "", "", "", "", ""), 0);
    EXPECT_EQ(dbc.DeleteTs(id), 0);
}

TEST_F(ComplaintsTest, ListJoinsTheMemberAndKeepsComplaintsOfUnknownCards) {
    addMember("A001", "张三", "139", "总店", "年卡", "男", "张妻");
    eTavecDBCall dbc;
    addComplaint(dbc, "A001", "王教练");
    addComplaint(dbc, "A001", "赵教练");
    addComplaint(dbc, "GONE", "钱教练");

    auto list = dbc.ShowCustomersByTS();
    ASSERT_EQ(list->size(), 3u);
    // Both complaints of A001 must carry the full member data, so the one member row is joined to
    // each of them.
    for (int i : {0, 1}) {
        const TS& t = (*list)[i];
        EXPECT_EQ(t.CustomerNumber + "|" + t.CustomerName + "|" + t.CType + "|" + t.Phone + "|" + t.LXR +
                      "|" + t.SSFB,
                  "A001|张三|年卡|139|张妻|总店");
        EXPECT_EQ(t.TSNR, ""); // the list leaves the complaint's text out
    }
    EXPECT_EQ(column(list, &TS::TSYG), (std::vector<std::string>{"王教练", "赵教练", "钱教练"}));
    // A complaint whose card has no member stays in the list with its own card number and an empty
    // name; an inner join would drop it.
    EXPECT_EQ(list->back().CustomerNumber, "GONE");
    EXPECT_EQ(list->back().CustomerName, "");
}

TEST_F(ComplaintsTest, SearchRunsTheWindowsSelectWithBoundValues) {
    addMember("A001", "张三", "139", "总店", "年卡", "男", "张妻");
    addMember("B002", "李四", "138", "分店", "次卡", "女", "");
    eTavecDBCall dbc;
    addComplaint(dbc, "A001", "王教练");
    addComplaint(dbc, "B002", "O'Hara 50%");

    // The join condition sits in WHERE, so a caller can append further conditions with AND, as the
    // search below does. The lower-case cus.ssfb still fills the SSFB property.
    const std::string list =
        "SELECT TSID, LXR, ts.CustomerNumber, CustomerName, CType, Phone, cus.ssfb, TSYG "
        "FROM cus, ts WHERE cus.CustomerNumber = ts.CustomerNumber";
    auto all = dbc.ShowTSByWN(list, {});
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ(all->front().SSFB, "总店");

    // The C++ '\\' is a single backslash in the SQL, which lets a pattern carry % or _ as literal
    // characters. The apostrophe of O'Hara travels in the bound value, so it needs no doubling.
    auto found = dbc.ShowTSByWN(list + " AND TSYG LIKE ? ESCAPE '\\'", {containsPattern("O'Hara 50%")});
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().CustomerName, "李四");

    // Without the outlet column the records leave SSFB empty.
    auto narrow = dbc.ShowTSByWN("SELECT TSID, TSYG FROM ts WHERE TSID >= ?", {Id{1}});
    ASSERT_EQ(narrow->size(), 2u);
    EXPECT_EQ(narrow->front().SSFB, "");
}

TEST_F(ComplaintsTest, SearchRefusesAnythingButOneReadOfItsTables) {
    eTavecDBCall dbc;
    addComplaint(dbc, "A001");
    // One case each for a statement that is not a SELECT and for a second statement after a valid
    // one, then two reads of a table outside the search. Those two use the alias TSYG, a column
    // name the search accepts above, so it is the table that gets them refused.
    const std::string refused[] = {
        "DELETE FROM ts",
        "SELECT TSID FROM ts; DELETE FROM ts",
        "SELECT EmployeeName AS TSYG FROM employee",
        "SELECT Password AS TSYG FROM employee",
    };
    for (const auto& query : refused)
        EXPECT_THROW(dbc.ShowTSByWN(query, {}), db::DbError) << query;
    EXPECT_EQ(count("SELECT count(*) FROM ts"), 1);
}

TEST_F(ComplaintsTest, UnreadableDatesAreRefusedAndEmptyOnesStoreNothing) {
    eTavecDBCall dbc;
    EXPECT_THROW(dbc.AddTS("A001", "x", "上周", "", "", "", "", "", "", ""), db::DbError);
    // Empty text is not treated as an unreadable date: the row is stored, and the date reads back
    // as "".
    EXPECT_EQ(dbc.AddTS("A001", "x", "", "李四", "", "", "", "", "", ""), 1);
    EXPECT_EQ(dbc.ShowTSByID(idOf(scalar("SELECT TSID FROM ts")))->front().SLSJ, "");
}

TEST_F(ComplaintsTest, WithoutADatabaseNothingIsWrittenAndNoListComesBack) {
    useMissingDatabase();
    eTavecDBCall dbc;
    EXPECT_EQ(addComplaint(dbc, "A001"), 0);
    EXPECT_EQ(dbc.DeleteTs(1), 0);
    // Readers return no value here, which callers can tell apart from a list that was read and has
    // no rows.
    EXPECT_FALSE(dbc.ShowCustomersByTS().has_value());
    EXPECT_FALSE(dbc.ShowTSByWN("SELECT TSID FROM ts", {}).has_value());
    EXPECT_FALSE(dbc.ShowCustomerBM("H1").has_value());
    EXPECT_FALSE(dbc.ShowHYHD().has_value());
}

} // namespace
} // namespace tavik
