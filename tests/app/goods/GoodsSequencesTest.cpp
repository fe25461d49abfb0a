/*
 * Drives the functions that store, delete and change the status of goods documents directly
 * against the test database, with no window in between. The tests seed rows, call these functions
 * and read the tables back, since a refused call must leave nothing behind. Refusal takes several
 * forms: a thrown DbError for a line the database rejects, false for a number or mark already
 * taken, and a StatusChange value for a document in the wrong state.
 */
#include "UiTest.h"

#include "db/DbError.h"
#include "goods/GoodsSequences.h"
#include "support/StatementCount.h"

#include <map>

namespace tavik::test {
namespace {

using namespace tavik::ui::goods;

class GoodsSequencesTest : public UiTest {
protected:
    // The amount stays 6 whatever quantity is passed, as these tests count lines and do not check
    // figures.
    static OrderLine orderLine(const char* quantity) {
        return {.type = "饮料",
                .name = "矿泉水",
                .brand = "",
                .series = "",
                .colour = "无",
                .plannedQuantity = quantity,
                .plannedPrice = "2",
                .plannedAmount = "6",
                .actualQuantity = "0",
                .actualPrice = "0",
                .actualAmount = "0",
                .remark = ""};
    }
    static ReturnLine returnLine() {
        return {.type = "饮料",
                .name = "矿泉水",
                .brand = "",
                .series = "",
                .quantity = "1",
                .price = "2",
                .amount = "2"};
    }
    // The quote in the remark makes each stored header carry text that would break SQL built
    // without escaping.
    static DocumentHeader header(const char* number) {
        return {.number = number,
                .supplier = "远方商贸",
                .warehouse = "一号库",
                .date = "2010-5-27",
                .handler = "张三",
                .remark = "it's"};
    }
    // A return against retail order LS1.
    static RetailReturn retailReturnOfLS1() {
        return {.number = "LS1",
                .customer = "王先生",
                .warehouse = "一号库",
                .date = "2010-5-20",
                .handler = "张三",
                .reason = "",
                .payment = "",
                .invoice = "",
                .phone = "",
                .address = "",
                .returnDate = "2010-5-27"};
    }
    // Reads orders/order lines/returns/return lines, so 1/2/0/0 is one order with two lines.
    std::string stored() {
        return scalar("SELECT (SELECT count(*) FROM cgdd) || '/' || (SELECT count(*) FROM ddnr) || '/' || "
                      "(SELECT count(*) FROM cgth) || '/' || (SELECT count(*) FROM thnr)");
    }
};

TEST_F(GoodsSequencesTest, AFirstLineAndItsHeaderAreStoredTogetherOrNotAtAll) {
    EXPECT_THROW(addOrderLine("CG1", orderLine("-1"), header("CG1")), db::DbError);
    EXPECT_EQ(stored(), "0/0/0/0") << "a refused line takes its header with it";
    // The header goes with the first line only; later lines pass nullopt and join the document
    // already stored.
    addOrderLine("CG1", orderLine("3"), header("CG1"));
    addOrderLine("CG1", orderLine("4"), std::nullopt);
    EXPECT_EQ(stored(), "1/2/0/0");

    exec("INSERT INTO cgth (BH, DateOn) VALUES ('TH1', '2010-05-01 00:00:00')");
    // The number th1 differs from TH1 only in case and still counts as the same one.
    EXPECT_FALSE(addReturnLine("TH1", returnLine(), header("th1")));
    EXPECT_EQ(stored(), "1/2/1/0") << "a number another return has refuses the line as well";
    // Lines left under a number no stored return has would join a new one.
    exec("INSERT INTO thnr (BH) VALUES ('TH3')");
    // TH3 has a stray line but no header, so the number is refused; the last count is that stray
    // line alone.
    EXPECT_FALSE(addReturnLine("TH3", returnLine(), header("TH3")));
    EXPECT_EQ(stored(), "1/2/1/1");
    EXPECT_TRUE(addReturnLine("TH2", returnLine(), header("TH2")));
    EXPECT_EQ(stored(), "1/2/2/2");
}

TEST_F(GoodsSequencesTest, ADeleteTakesTheLinesOfTheStoredNumberOnly) {
    addOrderLine("CG1", orderLine("1"), header("CG1"));
    addOrderLine("CG2", orderLine("1"), header("CG2"));
    // The delete takes the row id, while the lines hang on the number, so CG2's line must outlive
    // CG1.
    const Id first = std::stoll(scalar("SELECT cgddID FROM cgdd WHERE BH = 'CG1'"));
    EXPECT_TRUE(deletePurchaseOrder(first));
    EXPECT_EQ(scalar("SELECT group_concat(bh) FROM ddnr"), "CG2");
    EXPECT_FALSE(deletePurchaseOrder(first)) << "gone already";
    EXPECT_EQ(stored(), "1/1/0/0");

    addReturnLine("TH1", returnLine(), header("TH1"));
    EXPECT_TRUE(deletePurchaseReturn(std::stoll(scalar("SELECT cgthID FROM cgth"))));
    EXPECT_EQ(stored(), "1/1/0/0");
}

TEST_F(GoodsSequencesTest, StatusButtonsMoveOnlyFromTheStateTheyExpect) {
    struct Case {
        const char* status;
        bool audit;
        StatusChange change;
        const char* after;
    };
    // Audit moves 未审核 to 已审核 and undo moves it back; from the wrong state nothing changes, and 已完成
    // blocks both ways.
    const Case cases[] = {
        {"未审核", true, StatusChange::Done, "已审核"},
        {"已审核", false, StatusChange::Done, "未审核"},
        {"已审核", true, StatusChange::NotInState, "已审核"},
        {"未审核", false, StatusChange::NotInState, "未审核"},
        {"已完成", true, StatusChange::Completed, "已完成"},
        {"已完成", false, StatusChange::Completed, "已完成"},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM cgdd");
        exec(std::string(
                 "INSERT INTO cgdd (cgddID, BH, DateOn, Status) VALUES (7, 'CG7', '2010-05-01 00:00:00', '") +
             c.status + "')");
        const StatusOutcome outcome = changeStatus(DocumentKind::PurchaseOrder, 7, c.audit);
        EXPECT_EQ(outcome.change, c.change) << c.status << c.audit;
        EXPECT_EQ(outcome.status, c.after) << c.status << c.audit;
        EXPECT_EQ(scalar("SELECT Status FROM cgdd"), c.after) << c.status << c.audit;
    }
    EXPECT_EQ(changeStatus(DocumentKind::PurchaseReturn, 1, true).change, StatusChange::Missing);

    // Two returns of one retail order move together; the order is audited by its number.
    exec(
        "INSERT INTO lsthd (lsthdID, BH, DateOn, Status) VALUES (1, 'LS1', '2010-05-01 00:00:00', '未审核'), "
        "(2, 'LS1', '2010-05-02 00:00:00', '未审核')");
    exec("INSERT INTO lsdd (BH, DateOn, Status) VALUES ('LS1', '2010-05-01 00:00:00', '已完成')");
    // Given id 2 alone, the change reaches id 1 too because both carry LS1.
    EXPECT_EQ(changeStatus(DocumentKind::RetailReturn, 2, true).change, StatusChange::Done);
    EXPECT_EQ(scalar("SELECT group_concat(Status) FROM lsthd"), "已审核,已审核");
    EXPECT_EQ(auditRetailOrder("LS1").change, StatusChange::Completed);
    EXPECT_EQ(auditRetailOrder("LS9").change, StatusChange::Missing);
}

TEST_F(GoodsSequencesTest, ARetailReturnIsStoredWithAllItsMarksOrNotAtAll) {
    exec("INSERT INTO lsnr (lsNRID, mc, bh) VALUES (1, '矿泉水', 'LS1'), (2, '果汁', 'LS1')");
    exec("UPDATE lsnr SET th = 'th' WHERE lsNRID = 2");
    const RetailReturn header = retailReturnOfLS1();
    EXPECT_FALSE(storeRetailReturn(header, {1, 2}));
    EXPECT_EQ(count("SELECT count(*) FROM lsthd"), 0);
    EXPECT_EQ(scalar("SELECT ifnull(th, '-') FROM lsnr WHERE lsNRID = 1"), "-");
    EXPECT_TRUE(storeRetailReturn(header, {1}));
    EXPECT_EQ(count("SELECT count(*) FROM lsthd WHERE BH = 'LS1'"), 1);
    EXPECT_EQ(scalar("SELECT th FROM lsnr WHERE lsNRID = 1"), "th");
}

// A return of hundreds of lines marks them a batch to a statement, not one
// per line. A line of a later batch returned by another return meanwhile
// still takes the whole return back; a line ticked twice is one line.
TEST_F(GoodsSequencesTest, AReturnOfManyLinesMarksThemInAFewStatements) {
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
         "INSERT INTO lsnr (lsNRID, mc, bh) SELECT i, '矿泉水', CASE WHEN i <= 650 THEN 'LS1' ELSE 'LS2' END "
         "FROM n");
    const RetailReturn header = retailReturnOfLS1();
    std::vector<Id> lines;
    for (Id id = 1; id <= 650; ++id)
        lines.push_back(id);
    // Now 651 ids stand for 650 lines: a check of ids against rows marked would refuse this return
    // unless duplicates are dropped first.
    lines.push_back(3);

    exec("UPDATE lsnr SET th = 'th' WHERE lsNRID = 600");
    EXPECT_FALSE(storeRetailReturn(header, lines));
    EXPECT_EQ(count("SELECT count(*) FROM lsthd"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM lsnr WHERE th IS NOT NULL"), 1);

    exec("UPDATE lsnr SET th = NULL");
    // Counting starts after the two updates above, whose text begins the same and would be counted
    // too.
    StatementCount statements(path(), {"UPDATE lsnr SET th"});
    EXPECT_TRUE(storeRetailReturn(header, lines));
    statements.stop();
    EXPECT_EQ(count("SELECT count(*) FROM lsthd WHERE BH = 'LS1'"), 1);
    EXPECT_EQ(
        scalar("SELECT group_concat(t, ',') FROM (SELECT bh || ':' || ifnull(th, '-') || ':' || count(*) "
               "AS t FROM lsnr GROUP BY bh, th ORDER BY bh) AS marks"),
        "LS1:th:650,LS2:-:50");
    // Checked only where counting works; 2 statements for 650 lines means a batch can hold at
    // least 325.
    if (statements.counting()) {
        EXPECT_EQ(statements.counts(), (std::map<std::string, int>{{"UPDATE lsnr SET th", 2}}));
    }
}

} // namespace
} // namespace tavik::test
