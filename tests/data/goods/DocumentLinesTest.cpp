/*
 * Stores and reads the lines of purchase orders, purchase returns and retail orders, along with
 * their headers. A line belongs to its document through the number text, not the header's ID, so
 * it can exist before the header and stay after the header is deleted. Further tests check that
 * bad numbers and dates are refused before anything is stored. The last one runs whole SELECT
 * texts through the search calls, with values bound separately and access limited to one table.
 */
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

namespace tavik {
namespace {

class DocumentLinesTest : public test::TestDatabase {};

TEST_F(DocumentLinesTest, PurchaseOrderLinesKeepTheirNumbersAndFollowTheirOrderNumber) {
    eTavecDBCall dbc;
    // The first line of a new order is stored before its header.
    EXPECT_EQ(dbc.AddDDNR("饮料", "水", "农夫", "500ml", "10", "1.5", "15", "0", "0.00", "0.00", "冰'--",
                          "无", "CG1"),
              1);
    EXPECT_EQ(dbc.AddCG("CG1", "供应商", "总仓", "2010/5/27 9:05", "张三", ""), 1);
    dbc.AddDDNR("器材", "哑铃", "力健", "5kg", "2", "99.9", "199.8", "2", "99.9", "199.8", "", "黑", "CG1");
    // CG9 has no header in this test. Its line gives the water line below a second order to move
    // to.
    dbc.AddDDNR("器材", "杠铃", "力健", "20kg", "1", "300", "300", "0", "0", "0", "", "", "CG9");

    auto lines = dbc.ShowDDNR("CG1");
    ASSERT_EQ(lines->size(), 2u);
    // Refers into `lines`, which is not refreshed by the later calls, so water.ID stays usable
    // after the line is modified.
    const DDNR& water = (*lines)[0];
    EXPECT_EQ(water.JHSL, "10");
    EXPECT_EQ(water.JHDJ, "1.5");
    EXPECT_EQ(water.JHSumFee, "15");
    // Stored from "0.00" and read back as "0": amounts are kept as numbers, so the original
    // spelling is lost.
    EXPECT_EQ(water.sJSumFee, "0");
    EXPECT_EQ(water.Descri, "冰'--");
    EXPECT_EQ(water.Color, "无");
    EXPECT_EQ((*lines)[1].sJSumFee, "199.8");

    const Id line = std::stoll(water.ID);
    // Rewrites the whole line, including its order number. Moving from CG1 to CG9 takes the first
    // order from 2 lines to 1 and the second from 1 to 2.
    EXPECT_EQ(dbc.ModifyDDNR(line, "饮料", "水", "农夫", "500ml", "12", "1.5", "18", "12", "1.5", "18", "",
                             "无", "CG9"),
              1);
    EXPECT_EQ(dbc.ShowDDNRByID(line)->front().JHSL, "12");
    EXPECT_EQ(dbc.ShowDDNR("CG1")->size(), 1u); // the line moved to the other order
    EXPECT_EQ(dbc.ShowDDNR("CG9")->size(), 2u);

    const CGDD header = dbc.ShowCG()->front();
    // Entered as 2010/5/27 9:05. It reads back with dashes and seconds, but without leading zeros.
    EXPECT_EQ(header.DateOn, "2010-5-27 9:05:00");
    EXPECT_EQ(header.Status, "未审核");
    EXPECT_EQ(dbc.DeleteCGD(std::stoll(header.ID)), 1);
    EXPECT_EQ(dbc.ShowDDNR("CG1")->size(), 1u); // header first, lines by number after
    // CG1 has one line left, the dumbbells. The water line now sits under CG9 and goes by its own
    // ID next, which leaves the barbell line there.
    EXPECT_EQ(dbc.DeleteDDNRByBH("CG1"), 1);
    EXPECT_EQ(dbc.DeleteDDNR(line), 1);
    EXPECT_EQ(dbc.ShowDDNR("CG9")->size(), 1u);
}

TEST_F(DocumentLinesTest, PurchaseReturnLinesReadBackAsNumbers) {
    eTavecDBCall dbc;
    dbc.AddTH("TH1", "供应商", "总仓", "2010-5-27", "张三", "坏了");
    // The document number stands between quantity and price here, while AddDDNR takes it last. All
    // arguments are given as text, so a mix-up would still compile.
    dbc.AddTHNR("器材", "哑铃", "力健", "5kg", "2", "TH1", "99.9", "199.8");
    dbc.AddTHNR("器材", "杠铃", "力健", "20kg", "1", "TH1", "300", "300");
    auto lines = dbc.ShowTHNR("TH1");
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].JHSumFee, "199.8");
    EXPECT_EQ((*lines)[0].BH, ""); // the caller knows the number it asked for
    EXPECT_EQ(dbc.DeleteTHNR(std::stoll((*lines)[0].ID)), 1);
    EXPECT_EQ(dbc.ShowTHNR("TH1")->size(), 1u);

    // This return is not audited, so it is read with ShowTH1; ShowTH lists audited returns.
    const CGTH header = dbc.ShowTH1()->front();
    EXPECT_EQ(dbc.ShowTHByID(std::stoll(header.ID))->front().Descri, "坏了");
    auto source = dbc.ShowCKByBH1("TH1");
    ASSERT_EQ(source->size(), 1u);
    EXPECT_EQ(source->front().CK, "总仓");
    EXPECT_EQ(source->front().Status, ""); // the lookup gives the warehouse, not the document
    // TH is the beginning of TH1, which shows that the lookup compares whole numbers.
    EXPECT_TRUE(dbc.ShowCKByBH1("TH")->empty());
    EXPECT_EQ(dbc.DeleteTHD(std::stoll(header.ID)), 1);
    EXPECT_EQ(dbc.DeleteTHDNR("TH1"), 1);
    EXPECT_TRUE(dbc.ShowTHNR("TH1")->empty());
}

// Quantities, prices and amounts must be numbers of zero or more in every
// kind of line; a refused line stores nothing.
TEST_F(DocumentLinesTest, BadQuantitiesAndPricesAreRefusedInEveryLine) {
    // Includes 1e3, which many number parsers accept but these calls must refuse, and digits
    // followed by other text, which a parser that stops early would take as 1 or 2.
    const std::vector<std::string> bad{"", "  ", "-1", "abc", "1e3", "1 or 1=1", "2'--"};
    eTavecDBCall dbc;
    for (const auto& value : bad) {
        SCOPED_TRACE("\"" + value + "\"");
        // One argument at a time is bad and the rest are valid, so a refusal can only come from
        // that argument.
        EXPECT_THROW(dbc.AddDDNR("a", "b", "c", "d", value, "1", "1", "0", "0", "0", "", "", "CG1"),
                     db::DbError);
        EXPECT_THROW(dbc.AddDDNR("a", "b", "c", "d", "1", "1", "1", "0", value, "0", "", "", "CG1"),
                     db::DbError);
        EXPECT_THROW(dbc.AddTHNR("a", "b", "c", "d", "1", "TH1", value, "1"), db::DbError);
        EXPECT_THROW(dbc.AddLSNR("a", "b", "c", "d", "1", "1", value, "", "LS1", ""), db::DbError);
        EXPECT_THROW(dbc.AddLSNR("a", "b", "c", "d", value, "1", "1", "", "LS1", ""), db::DbError);
    }
    // Caught by hand because EXPECT_THROW does not show the error itself. The message must name
    // the offending field, here the returned quantity.
    try {
        dbc.AddTHNR("a", "b", "c", "d", "-2", "TH1", "1", "1");
        ADD_FAILURE() << "a negative quantity was stored";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), db::LibraryError::BadNumber);
        EXPECT_NE(error.description().find("退货数量"), std::string::npos);
    }
    // Counts cannot be negative, so a sum of 0 proves that all three tables are empty.
    EXPECT_EQ(count("SELECT (SELECT count(*) FROM ddnr) + (SELECT count(*) FROM thnr) + "
                    "(SELECT count(*) FROM lsnr)"),
              0);
    EXPECT_EQ(dbc.AddDDNR("a", "b", "c", "d", " 0 ", "0", "0", "0", "0", "0", "", "", "CG1"),
              1); // zero is fine
    EXPECT_THROW(dbc.AddCG("CG1", "供应商", "总仓", "去年", "张三", ""), db::DbError);
    // The document date is valid and the last argument, the return time, has month 13, so that
    // field must be checked as well.
    EXPECT_THROW(dbc.AddLSTHD("LS1", "客户", "总仓", "2010-5-27", "张三", "", "", "", "", "", "2010-13-1"),
                 db::DbError);
}

// Window-built searches carry their values as bound markers and may read only
// their own table.
TEST_F(DocumentLinesTest, WindowQueriesBindTheirValuesAndReadOnlyTheirTable) {
    eTavecDBCall dbc;
    dbc.AddCG("CG1", "O'Brien", "总仓", "2010-5-27", "张三", "");
    dbc.AddCG("CG2", "力健", "总仓", "2010-6-1", "张三", "");
    dbc.AddTH("TH1", "O'Brien", "总仓", "2010-5-27", "张三", "");
    dbc.AddLSD("LS1", "客户", "总仓", "2010-5-27", "张三", "", "", "", "", "");
    // An empty return time is accepted, unlike the malformed one refused in the test above.
    dbc.AddLSTHD("LS1", "客户", "总仓", "2010-5-27", "张三", "", "", "", "", "", "");

    // The bounds are zero-padded and carry a time because dates are compared as stored text. CG1
    // was entered without a time, which counts as midnight and so equals the lower bound, and
    // BETWEEN includes its bounds.
    auto found = dbc.ShowCGByWN(
        "SELECT * FROM cgdd WHERE cgddID >= 1 AND MC = ? AND DateOn BETWEEN ? AND ?",
        {std::string("O'Brien"), std::string("2010-05-27 00:00:00"), std::string("2010-05-27 23:59:59")});
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().BH, "CG1");
    EXPECT_EQ(dbc.ShowTHByWN("SELECT * FROM cgth WHERE MC = ?", {std::string("O'Brien")})->size(), 1u);
    auto numbers = dbc.ShowLSDByWN("SELECT BH FROM lsdd");
    ASSERT_EQ(numbers->size(), 1u);
    EXPECT_EQ(numbers->front().BH, "LS1");
    EXPECT_EQ(numbers->front().ID, ""); // columns not selected stay empty
    EXPECT_EQ(
        dbc.ShowLSTHDByWN("SELECT * FROM lsthd WHERE BH LIKE ? ESCAPE '\\'", {std::string("LS%")})->size(),
        1u);

    // Each pair names the table whose search call is used and a query that call must refuse:
    // writes, a second statement, another table reached directly, by join or by subquery, and text
    // that is not SQL.
    const std::vector<std::pair<std::string, std::string>> refused{
        {"cgdd", "DELETE FROM cgdd"},
        {"cgdd", "SELECT * FROM cgdd; DELETE FROM cgdd"},
        {"cgdd", "SELECT * FROM cgth"},
        {"cgdd", "SELECT cgdd.* FROM cgdd JOIN employee ON 1"},
        {"lsdd", "UPDATE lsdd SET Status = '已审核'"},
        {"lsthd", "SELECT * FROM lsthd WHERE BH IN (SELECT Password FROM employee)"},
        {"cgth", "not sql at all"},
    };
    for (const auto& [table, query] : refused) {
        SCOPED_TRACE(query);
        if (table == "cgdd")
            EXPECT_THROW(dbc.ShowCGByWN(query), db::DbError);
        else if (table == "cgth")
            EXPECT_THROW(dbc.ShowTHByWN(query), db::DbError);
        else if (table == "lsdd")
            EXPECT_THROW(dbc.ShowLSDByWN(query), db::DbError);
        else
            EXPECT_THROW(dbc.ShowLSTHDByWN(query), db::DbError);
    }
    // Throwing is not enough: the rows and the status must also be unchanged, so the refused
    // statements had no effect.
    EXPECT_EQ(count("SELECT count(*) FROM cgdd"), 2);
    EXPECT_EQ(scalar("SELECT Status FROM lsdd"), "未审核");
}

} // namespace
} // namespace tavik
