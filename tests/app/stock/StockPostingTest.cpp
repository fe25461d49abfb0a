// The warehouse's business sequences without windows: audits and undos of
// the four documents, refused and failed postings, deletes and the
// adjustment header stored with its first line.

#include "StockFixture.h"

#include "db/DbError.h"
#include "stock/StockPosting.h"

namespace tavik::test {
namespace {

using namespace tavik::ui::stock;

class StockPostingTest : public StockTest {
protected:
    Id receipt(const std::string& number, const std::string& source, const std::string& warehouse = "主仓") {
        eTavecDBCall().AddRKD(number, source, "2010-5-27", "张三", "", "采购入库", warehouse);
        return idOf("rkd", "rkdID", number);
    }
    Id issue(const std::string& number, const std::string& source, const std::string& type,
             const std::string& warehouse = "主仓") {
        eTavecDBCall().AddCKD(number, source, "2010-5-27", "张三", "", type, warehouse);
        return idOf("ckd", "ckdID", number);
    }
    Id transfer(const std::string& number, const std::vector<Line>& lines, const std::string& from = "主仓",
                const std::string& to = "分仓") {
        eTavecDBCall dbc;
        dbc.ZKD(number, from, to, "2010-5-27", "张三", "");
        for (const auto& l : lines)
            dbc.AddZKNR(l.product.type, l.product.name, l.product.brand, l.product.model, l.quantity, l.price,
                        l.amount, number);
        return idOf("zkd", "zkdID", number);
    }
    Id adjustment(const std::string& number, const std::string& category, const std::vector<Line>& lines,
                  const std::string& warehouse = "主仓") {
        eTavecDBCall dbc;
        dbc.KCTZ(number, category, warehouse, "2010-5-27", "张三", "");
        for (const auto& l : lines)
            dbc.AddTZNR(l.product.type, l.product.name, l.product.brand, l.product.model, l.quantity, l.price,
                        l.amount, "", "无", number);
        return idOf("kctz", "kctzID", number);
    }
};

TEST_F(StockPostingTest, ReceiptAuditBooksThePurchaseOrderAndItsUndoTakesExactlyThatBack) {
    purchaseOrder("CGD1", {{treadmill, "2", "1500.1", "3000.2"}, {dumbbell, "2.5", "0.1", "0.25"}});
    const Id id = receipt("RKD1", "CGD1");

    EXPECT_EQ(postReceipt(id, Posting::Audit), Outcome::Done);
    EXPECT_EQ(status("rkd", "RKD1"), "已审核");
    EXPECT_EQ(status("cgdd", "CGD1"), "已完成");
    EXPECT_EQ(quantity(treadmill, "主仓"), "2.0");
    EXPECT_EQ(value(treadmill, "主仓"), "3000.2");
    EXPECT_EQ(quantity(dumbbell, "主仓"), "2.5");
    // A product booked for the first time has no code and 0 for its alert lines and price.
    EXPECT_EQ(
        scalar("SELECT coalesce(bh, '') || '/' || djj || '/' || gjj || '/' || xsjg || '/' || JHJ FROM dqkc "
               "WHERE MC = '跑步机'"),
        "/0.0/0.0/0.0/1500.1");

    // A second audit, and an audit of the completed order's next receipt, book nothing.
    EXPECT_EQ(postReceipt(id, Posting::Audit), Outcome::WrongState);
    EXPECT_EQ(postReceipt(receipt("RKD2", "CGD1"), Posting::Audit), Outcome::SourceNotReady);
    EXPECT_EQ(status("rkd", "RKD2"), "未审核");
    EXPECT_EQ(ledgerRows(), 2);

    EXPECT_EQ(postReceipt(id, Posting::Undo), Outcome::Done);
    EXPECT_EQ(status("rkd", "RKD1"), "未审核");
    EXPECT_EQ(status("cgdd", "CGD1"), "已审核");
    EXPECT_EQ(quantity(treadmill, "主仓"), "0.0");
    EXPECT_EQ(value(treadmill, "主仓"), "0.0");
    EXPECT_EQ(value(dumbbell, "主仓"), "0.0");
    EXPECT_EQ(scalar("SELECT JHJ || '/' || djj FROM dqkc WHERE MC = '跑步机' AND sl < 0"), "-1500.1/0.0");
    EXPECT_EQ(postReceipt(id, Posting::Undo), Outcome::WrongState);
    EXPECT_EQ(ledgerRows(), 4);
}

TEST_F(StockPostingTest, ReceiptFromARetailReturnCompletesAndReopensTheReturn) {
    retailReturn("LSD1", {{treadmill, "1", "2000", "2000"}}, "分仓");
    const Id id = receipt("RKD1", "LSD1", "分仓");
    EXPECT_EQ(postReceipt(id, Posting::Audit), Outcome::Done);
    EXPECT_EQ(status("lsthd", "LSD1"), "已完成");
    EXPECT_EQ(quantity(treadmill, "分仓"), "1.0");
    EXPECT_EQ(postReceipt(id, Posting::Undo), Outcome::Done);
    EXPECT_EQ(status("lsthd", "LSD1"), "已审核");
    EXPECT_EQ(quantity(treadmill, "分仓"), "0.0");
}

TEST_F(StockPostingTest, AFailedPostingLeavesNothingAndCanBeRunAgain) {
    purchaseOrder("CGD1", {{treadmill, "2", "100", "200"}, {dumbbell, "1", "10", "10"}});
    exec("UPDATE ddnr SET JHSL = 'x' WHERE MC = '哑铃'"); // a line the ledger cannot take
    const Id id = receipt("RKD1", "CGD1");
    EXPECT_THROW(postReceipt(id, Posting::Audit), db::DbError);
    EXPECT_EQ(ledgerRows(), 0);
    EXPECT_EQ(status("rkd", "RKD1"), "未审核");
    EXPECT_EQ(status("cgdd", "CGD1"), "已审核");

    exec("UPDATE ddnr SET JHSL = 1 WHERE MC = '哑铃'");
    EXPECT_EQ(postReceipt(id, Posting::Audit), Outcome::Done);
    EXPECT_EQ(ledgerRows(), 2);
}

TEST_F(StockPostingTest, ReceiptOfAnUnknownSourceKindIsRefused) {
    const Id id = receipt("RKD1", "X-1");
    EXPECT_EQ(postReceipt(id, Posting::Audit), Outcome::SourceNotReady);
    EXPECT_EQ(status("rkd", "RKD1"), "未审核");
    EXPECT_EQ(postReceipt(999, Posting::Audit), Outcome::NotFound);
}

TEST_F(StockPostingTest, IssueTakesTheSourceLinesOutOfTheIssuesWarehouse) {
    purchaseReturn("CGTHD1", {{treadmill, "3", "100", "300"}});
    retailOrder("LSD9", {{dumbbell, "4", "25", "100"}}, "分仓");
    const Id toSupplier = issue("CKD1", "CGTHD1", "退货出库");
    const Id sold = issue("CKD2", "LSD9", "零售出库", ""); // names no warehouse: the order's

    EXPECT_EQ(postIssue(toSupplier, Posting::Audit), Outcome::Done);
    EXPECT_EQ(quantity(treadmill, "主仓"), "-3.0") << "issuing more than is held is allowed";
    EXPECT_EQ(scalar("SELECT JHJ || '/' || JSumFee FROM dqkc WHERE MC = '跑步机'"), "100.0/-300.0");
    EXPECT_EQ(status("cgth", "CGTHD1"), "已完成");
    EXPECT_EQ(status("ckd", "CKD1"), "已审核");
    EXPECT_EQ(postIssue(sold, Posting::Audit), Outcome::Done);
    EXPECT_EQ(quantity(dumbbell, "分仓"), "-4.0");
    EXPECT_EQ(status("lsdd", "LSD9"), "已完成");

    EXPECT_EQ(postIssue(toSupplier, Posting::Undo), Outcome::Done);
    EXPECT_EQ(postIssue(sold, Posting::Undo), Outcome::Done);
    EXPECT_EQ(quantity(treadmill, "主仓"), "0.0");
    EXPECT_EQ(value(dumbbell, "分仓"), "0.0");
    EXPECT_EQ(status("cgth", "CGTHD1"), "已审核");
    EXPECT_EQ(status("lsdd", "LSD9"), "已审核");

    // A type that names no kind of source cannot be audited.
    EXPECT_EQ(postIssue(issue("CKD3", "CGTHD1", "其他"), Posting::Audit), Outcome::SourceNotReady);
}

TEST_F(StockPostingTest, TransferMovesEachLineOutOfOneWarehouseIntoTheOther) {
    purchaseOrder("CGD1", {{treadmill, "10", "100", "1000"}});
    ASSERT_EQ(postReceipt(receipt("RKD1", "CGD1"), Posting::Audit), Outcome::Done);
    exec("UPDATE dqkc SET bh = 'P-1', xsjg = 1800");
    const Id id = transfer("ZKD1", {{treadmill, "4", "100", "400"}, {dumbbell, "1", "0", "0"}});

    EXPECT_EQ(postTransfer(id, Posting::Audit), Outcome::Done);
    EXPECT_EQ(status("zkd", "ZKD1"), "已审核");
    EXPECT_EQ(quantity(treadmill, "主仓"), "6.0");
    EXPECT_EQ(quantity(treadmill, "分仓"), "4.0");
    EXPECT_EQ(value(treadmill, "分仓"), "400.0");
    EXPECT_EQ(quantity(dumbbell, "分仓"), "1.0");
    EXPECT_EQ(ledgerRows(), 5);
    // Both rows carry the product's code and price.
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE MC = '跑步机' AND bh = 'P-1' AND xsjg = 1800"), 3);
    EXPECT_EQ(scalar("SELECT djj || '/' || xsjg FROM dqkc WHERE MC = '哑铃' AND ck = '分仓'"), "0.0/0.0");

    EXPECT_EQ(postTransfer(id, Posting::Undo), Outcome::Done);
    EXPECT_EQ(quantity(treadmill, "主仓"), "10.0");
    EXPECT_EQ(quantity(treadmill, "分仓"), "0.0");
    EXPECT_EQ(value(dumbbell, "主仓"), "0.0");
}

TEST_F(StockPostingTest, AdjustmentSignFollowsItsStoredCategory) {
    const Id gain = adjustment("KCTZD1", "盘盈盘亏", {{treadmill, "3", "0.1", "0.3"}});
    const Id loss = adjustment("KCTZD2", "坏件销毁", {{treadmill, "1", "0.1", "0.1"}});
    EXPECT_EQ(postAdjustment(gain, Posting::Audit), Outcome::Done);
    EXPECT_EQ(postAdjustment(loss, Posting::Audit), Outcome::Done);
    EXPECT_EQ(quantity(treadmill, "主仓"), "2.0");
    EXPECT_EQ(value(treadmill, "主仓"), "0.2");
    EXPECT_EQ(scalar("SELECT JHJ FROM dqkc ORDER BY dqKCID DESC LIMIT 1"), "-0.1")
        << "a write-off negates all three";
    EXPECT_EQ(postAdjustment(loss, Posting::Undo), Outcome::Done);
    EXPECT_EQ(postAdjustment(gain, Posting::Undo), Outcome::Done);
    EXPECT_EQ(quantity(treadmill, "主仓"), "0.0");
    EXPECT_EQ(value(treadmill, "主仓"), "0.0");
    EXPECT_EQ(status("kctz", "KCTZD1"), "未审核");
}

TEST_F(StockPostingTest, AuditedDocumentsAreNeitherChangedNorDeleted) {
    const Id id = transfer("ZKD1", {{treadmill, "1", "0", "0"}});
    transfer("ZKD2", {{dumbbell, "1", "0", "0"}});
    ASSERT_EQ(postTransfer(id, Posting::Audit), Outcome::Done);
    EXPECT_EQ(deleteDocument(Document::Transfer, id), Outcome::Audited);
    bool changed = false;
    EXPECT_EQ(
        changeUnaudited(Document::Transfer, id, [&](eTavecDBCall&, const std::string&) { changed = true; }),
        Outcome::Audited);
    EXPECT_FALSE(changed);
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr WHERE bh = 'ZKD1'"), 1);

    ASSERT_EQ(postTransfer(id, Posting::Undo), Outcome::Done);
    EXPECT_EQ(deleteDocument(Document::Transfer, id), Outcome::Done);
    EXPECT_EQ(count("SELECT count(*) FROM zkd"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr"), 1) << "the other transfer keeps its lines";
    EXPECT_EQ(deleteDocument(Document::Transfer, id), Outcome::NotFound);
}

TEST_F(StockPostingTest, AnAdjustmentLineStoresItsHeaderWithItOrNothing) {
    const AdjustmentLine line{"健身器材", "哑铃", "舒华", "10kg", "2", "5", "10", "", "无"};
    const AdjustmentHeader header{"坏件销毁", "主仓", "2010-5-27", "张三", "破损"};
    EXPECT_EQ(addAdjustmentLine("KCTZD1", line, &header), 1);
    EXPECT_EQ(addAdjustmentLine("KCTZD1", line, nullptr), 1);
    EXPECT_EQ(count("SELECT count(*) FROM kctz"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM tznr WHERE bh = 'KCTZD1'"), 2);
    // A header whose number is taken stores neither.
    EXPECT_THROW(addAdjustmentLine("KCTZD1", line, &header), db::DbError);
    EXPECT_EQ(count("SELECT count(*) FROM tznr"), 2);
}

} // namespace
} // namespace tavik::test
