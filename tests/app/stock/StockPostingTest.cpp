// The warehouse's business sequences without windows: audits and undos of
// the four documents, refused and failed postings, deletes and the
// adjustment header stored with its first line.

#include "StockFixture.h"

#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "stock/StockPosting.h"
#include "support/Desks.h"
#include "support/StatementCount.h"

#include <atomic>
#include <functional>
#include <map>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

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
    // The products and warehouses whose stock or value does not sum to
    // zero, as "name@warehouse:quantity/value" ("" when the ledger nets out).
    QString drift() {
        return QString::fromStdString(
            scalar("SELECT coalesce(group_concat(MC || '@' || ck || ':' || s || '/' || v, ' '), '') FROM ("
                   "SELECT MC, ck, round(sum(sl), 6) AS s, round(sum(JSumFee), 2) AS v FROM dqkc "
                   "GROUP BY lxmc, MC, fac, jxtype, ck HAVING round(sum(sl), 6) <> 0 OR round(sum(JSumFee), "
                   "2) <> 0)"));
    }
    Id lineOf(const char* table, const char* key, const std::string& number) {
        return std::stoll(
            scalar(std::string("SELECT min(") + key + ") FROM " + table + " WHERE bh = '" + number + "'"));
    }
};

// A document's lines and header may change after its audit (a purchase
// order is modified when completed; an older desk may write lines beside the
// audit): the undo takes back the rows the audit booked, not the lines as
// they stand by then.
TEST_F(StockPostingTest, TheUndoTakesBackWhatTheAuditBookedWhateverChangedBetween) {
    struct Case {
        const char* what;
        std::function<Id()> make;                 // the document, ready to audit
        std::function<Outcome(Id, Posting)> post; // its audit or undo
        std::function<void()> edit;               // what changes between
    };
    const auto receiptOf = [this](const std::string& order, const std::vector<Line>& lines) {
        purchaseOrder(order, lines);
        return receipt("RKD" + order, order);
    };
    const std::vector<Case> cases{
        {"an order line changed from 3 to 1",
         [&] {
             return receiptOf("CGD1", {{treadmill, "3", "2.5", "7.5"}});
         },
         postReceipt,
         [&] {
             eTavecDBCall().ModifyDDNR(lineOf("ddnr", "ddnrID", "CGD1"), treadmill.type, treadmill.name,
                                       treadmill.brand, treadmill.model, "1", "2.5", "2.5", "1", "2.5", "2.5",
                                       "", "黑", "CGD1");
         }},
        {"a line added to the completed order",
         [&] {
             return receiptOf("CGD2", {{treadmill, "1", "100", "100"}});
         },
         postReceipt,
         [&] {
             eTavecDBCall().AddDDNR(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model, "4", "25",
                                    "100", "4", "25", "100", "", "黑", "CGD2");
         }},
        {"the order's only line deleted",
         [&] {
             return receiptOf("CGD3", {{treadmill, "2", "10", "20"}});
         },
         postReceipt, [&] { eTavecDBCall().DeleteDDNR(lineOf("ddnr", "ddnrID", "CGD3")); }},
        {"a line added to the purchase return issued",
         [&] {
             purchaseReturn("CGTHD1", {{treadmill, "1", "100", "100"}});
             return issue("CKD1", "CGTHD1", "退货出库");
         },
         postIssue,
         [&] {
             eTavecDBCall().AddTHNR(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model, "3",
                                    "CGTHD1", "5", "15");
         }},
        {"a line added to the retail order issued",
         [&] {
             retailOrder("LSD1", {{treadmill, "1", "100", "100"}});
             return issue("CKD2", "LSD1", "零售出库");
         },
         postIssue,
         [&] {
             eTavecDBCall().AddLSNR(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model, "2", "5",
                                    "10", "", "LSD1", "");
         }},
        {"a line written beside the audited transfer",
         [&] {
             return transfer("ZKD1", {{treadmill, "1", "0", "0"}});
         },
         postTransfer,
         [&] {
             eTavecDBCall().AddZKNR(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "5",
                                    "0", "0", "ZKD1");
         }},
        {"a line written beside the audited adjustment",
         [&] {
             return adjustment("KCTZD1", "坏件销毁", {{dumbbell, "1", "4", "4"}});
         },
         postAdjustment,
         [&] {
             eTavecDBCall().AddTZNR(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "5",
                                    "4", "20", "", "无", "KCTZD1");
         }},
        {"the adjustment's category and warehouse changed",
         [&] {
             return adjustment("KCTZD2", "盘盈盘亏", {{dumbbell, "2", "3", "6"}});
         },
         postAdjustment,
         [&] {
             eTavecDBCall().ModifyKCTZ(idOf("kctz", "kctzID", "KCTZD2"), "KCTZD2", "坏件销毁", "分仓",
                                       "2010-5-27", "张三", "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM dqkc");
        const Id id = c.make();
        ASSERT_EQ(c.post(id, Posting::Audit), Outcome::Done);
        const auto booked = ledgerRows();
        c.edit();
        ASSERT_EQ(c.post(id, Posting::Undo), Outcome::Done);
        EXPECT_EQ(drift(), QStringLiteral(""));
        EXPECT_EQ(ledgerRows(), 2 * booked) << "one opposite row for each row booked";
        // The next audit books the document as it stands now, and its undo
        // takes back exactly that.
        ASSERT_EQ(c.post(id, Posting::Audit), Outcome::Done);
        const auto second = ledgerRows() - 2 * booked;
        ASSERT_EQ(c.post(id, Posting::Undo), Outcome::Done);
        EXPECT_EQ(drift(), QStringLiteral(""));
        EXPECT_EQ(ledgerRows(), 2 * booked + 2 * second);
    }
}

// A retail order returned in two returns, each taken in by its own receipt
// (the returns carry the order's number, and so do the receipts): each
// receipt books the returned lines it took in, in any order of audits and
// undos; a deleted receipt leaves its lines to the other.
TEST_F(StockPostingTest, EachReceiptOfAReturnedOrderBooksOnlyTheLinesItTookIn) {
    retailOrder("LSD1", {{treadmill, "1", "2000", "2000"}, {dumbbell, "1", "50", "50"}}, "主仓", false);
    const Id treadmillLine = lineOf("lsnr", "lsNRID", "LSD1");
    auto giveBack = [&](Id line) {
        eTavecDBCall dbc;
        dbc.AddLSTHD("LSD1", "客户", "主仓", "2010-5-21", "张三", "", "", "", "", "", "2010-5-21");
        dbc.LSTH(line);
        dbc.SHENHELSTHD("LSD1");
    };
    auto stock = [&] { return quantity(treadmill, "主仓") + "/" + quantity(dumbbell, "主仓"); };
    giveBack(treadmillLine);
    const Id first = receipt("RKD1", "LSD1");
    ASSERT_EQ(postReceipt(first, Posting::Audit), Outcome::Done);
    EXPECT_EQ(stock(), "1.0/0.0");

    giveBack(treadmillLine + 1); // the dumbbell, in a second return
    const Id second = receipt("RKD2", "LSD1");
    ASSERT_EQ(postReceipt(second, Posting::Audit), Outcome::Done);
    EXPECT_EQ(stock(), "1.0/1.0") << "the first return's treadmill is booked once";

    // Both undone, the second first; then audited again the other way round.
    ASSERT_EQ(postReceipt(second, Posting::Undo), Outcome::Done);
    EXPECT_EQ(stock(), "1.0/0.0");
    ASSERT_EQ(postReceipt(first, Posting::Undo), Outcome::Done) << "its return was reopened already";
    EXPECT_EQ(drift(), QStringLiteral(""));
    ASSERT_EQ(postReceipt(second, Posting::Audit), Outcome::Done);
    EXPECT_EQ(stock(), "0.0/1.0") << "each takes in again what it held";
    ASSERT_EQ(postReceipt(first, Posting::Audit), Outcome::Done) << "its return was completed already";
    EXPECT_EQ(stock(), "1.0/1.0");
    EXPECT_EQ(value(treadmill, "主仓"), "2000.0");

    ASSERT_EQ(postReceipt(first, Posting::Undo), Outcome::Done);
    ASSERT_EQ(postReceipt(second, Posting::Undo), Outcome::Done);
    EXPECT_EQ(drift(), QStringLiteral(""));
    EXPECT_EQ(status("lsthd", "LSD1"), "已审核");
    ASSERT_EQ(deleteDocument(Document::Receipt, second), Outcome::Done);
    ASSERT_EQ(postReceipt(first, Posting::Audit), Outcome::Done);
    EXPECT_EQ(stock(), "1.0/1.0") << "the deleted receipt's line is taken in by the other";
    EXPECT_EQ(postReceipt(receipt("RKD3", "LSD1"), Posting::Audit), Outcome::SourceNotReady);
}

// A document audited before ledger rows carried their document is taken back
// from its lines as they stand; in a ledger where every row carries its
// writer, a document with no marked row booked nothing and its undo books
// nothing, whatever its source has gained since.
TEST_F(StockPostingTest, AnUndoFindsWhatAnAuditBookedAlsoWhenItBookedNothing) {
    purchaseOrder("CGD1", {{treadmill, "2", "10", "20"}});
    const Id older = receipt("RKD1", "CGD1");
    ASSERT_EQ(postReceipt(older, Posting::Audit), Outcome::Done);
    exec("UPDATE dqkc SET bj = NULL"); // as a version before the marks booked it
    ASSERT_EQ(postReceipt(older, Posting::Undo), Outcome::Done);
    EXPECT_EQ(drift(), QStringLiteral(""));
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bj IS NULL"), 2);

    exec("DELETE FROM dqkc");
    purchaseOrder("CGD2", {});
    const Id empty = receipt("RKD2", "CGD2");
    ASSERT_EQ(postReceipt(empty, Posting::Audit), Outcome::Done);
    eTavecDBCall().AddDDNR(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model, "4", "25", "100",
                           "4", "25", "100", "", "黑", "CGD2");
    ASSERT_EQ(postReceipt(empty, Posting::Undo), Outcome::Done);
    EXPECT_EQ(ledgerRows(), 0);
}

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
    storeAsAnOlderFile("UPDATE ddnr SET JHSL = 'x' WHERE MC = '哑铃'"); // a line the ledger cannot take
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

// The audit of a document of many lines books them a batch of rows to a
// statement, with no lookup of each line's product: every row copies its
// product's code, alert lines and prices from the product's newest row as
// it stood, empty ones staying empty; a product new to the ledger, or with
// an empty name, gets no code and 0. A product's later lines in one
// statement store the same whether the engine shows them its earlier rows
// (SQLite may) or not (the server).
TEST_F(StockPostingTest, AnAuditOfManyLinesBooksThemInAFewStatements) {
    const Product barbell{"健身器材", "杠铃", "舒华", "20kg"}, unnamed{"健身器材", "", "舒华", "X"};
    {
        eTavecDBCall dbc;
        dbc.AddDQKC(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "1", "100", "100",
                    "主仓", "P-1", "2", "50", "1800");
        dbc.AddDQKC(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model, "1", "10", "10", "主仓",
                    "P-2", "", "30", "");
        dbc.AddDQKC(unnamed.type, unnamed.name, unnamed.brand, unnamed.model, "1", "5", "5", "主仓", "P-3",
                    "1", "9", "20");
    }
    exec("UPDATE dqkc SET LSJ = 2000 WHERE MC = '跑步机'; UPDATE dqkc SET LSJ = 7 WHERE MC = ''");
    const Product products[] = {treadmill, dumbbell, barbell, unnamed};
    std::vector<Line> lines;
    for (int i = 0; i < 150; ++i) // 300 rows: twelve statements
        lines.push_back({products[i % 4], std::to_string(1 + i % 7), "10", std::to_string(10 * (1 + i % 7))});
    const Id id = transfer("ZKD1", lines);
    const QString before = drift();

    // On the file, SQLite's trace counts the statements that book and look up.
    StatementCount statements(path(), {"INSERT INTO dqkc", "SELECT MC, bh"});
    const Outcome audited = postTransfer(id, Posting::Audit);
    statements.stop();
    ASSERT_EQ(audited, Outcome::Done);

    // Per product and warehouse: rows, stock, then code, alert lines, selling and retail price.
    EXPECT_EQ(
        scalar("SELECT group_concat(t, ' ') FROM (SELECT MC || '@' || ck || ':' || count(*) || ':' || "
               "sum(sl) || ':' || coalesce(bh, '-') || '/' || coalesce('' || djj, '-') || '/' || "
               "coalesce('' || gjj, '-') || '/' || coalesce('' || xsjg, '-') || '/' || "
               "coalesce('' || LSJ, '-') AS t FROM dqkc WHERE bj = '转库单:ZKD1' "
               "GROUP BY MC, ck, jxtype, bh, djj, gjj, xsjg, LSJ ORDER BY jxtype, sum(sl)) AS booked"),
        "哑铃@主仓:38:-151.0:P-2/-/30.0/-/- 哑铃@分仓:38:151.0:P-2/-/30.0/-/- "
        "杠铃@主仓:37:-150.0:/0.0/0.0/0.0/- 杠铃@分仓:37:150.0:/0.0/0.0/0.0/- "
        "跑步机@主仓:38:-148.0:P-1/2.0/50.0/1800.0/2000.0 跑步机@分仓:38:148.0:P-1/2.0/50.0/1800.0/2000.0 "
        "@主仓:37:-145.0:/0.0/0.0/0.0/7.0 @分仓:37:145.0:/0.0/0.0/0.0/7.0");
    // Each line's row into the other warehouse follows its row out.
    EXPECT_EQ(count("SELECT count(*) FROM dqkc AS a JOIN dqkc AS b ON b.dqKCID = a.dqKCID + 1 "
                    "WHERE a.bj = '转库单:ZKD1' AND a.ck = '主仓' AND b.ck = '分仓' AND b.jxtype = a.jxtype "
                    "AND b.sl = 0 - a.sl AND b.JSumFee = 0 - a.JSumFee"),
              150);
    if (statements.counting()) {
        EXPECT_EQ(statements.counts(),
                  (std::map<std::string, int>{{"INSERT INTO dqkc", 12}, {"SELECT MC, bh", 0}}));
    }

    EXPECT_EQ(postTransfer(id, Posting::Undo), Outcome::Done);
    EXPECT_EQ(drift(), before);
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

// One desk audits and undoes a transfer (then an adjustment) over and over
// while another writes lines under its number as an entry window does, whose
// header is stored: no line lands while the document is audited, and lines
// land while it is not. The auditing desk waits after each step until the
// other has tried a write (counters the desks share), so both states are met;
// the writing desk tries a few times per step, not as often as it can, so
// the document does not grow by hundreds of lines a round on a fast disk.
TEST_F(StockPostingTest, NoLineLandsOnADocumentWhileAnotherDeskHasItAudited) {
    struct Shared {
        std::atomic<int> attempts{0}, allowed{2}, written{0}, refused{0};
        std::atomic<bool> done{false};
    };
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    constexpr int Rounds = 15;
    for (const Document kind : {Document::Transfer, Document::Adjustment}) {
        const bool isTransfer = kind == Document::Transfer;
        SCOPED_TRACE(isTransfer ? "transfer" : "adjustment");
        const std::string number = isTransfer ? "ZKD7" : "KCTZD7";
        const Id id = isTransfer ? transfer(number, {{treadmill, "1", "0", "0"}})
                                 : adjustment(number, "坏件销毁", {{treadmill, "1", "4", "4"}});
        auto* shared = new (memory) Shared;
        const auto statuses = runDesks(2, [&](int desk) {
            if (desk == 0) { // the entry window
                const LinesOwner owner{kind, std::nullopt, number, true};
                while (!shared->done) {
                    if (shared->attempts >= shared->allowed) {
                        usleep(200);
                        continue;
                    }
                    const Outcome outcome = changeLines(owner, [&](eTavecDBCall& dbc) {
                        if (isTransfer)
                            dbc.AddZKNR(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "5",
                                        "0", "0", number);
                        else
                            dbc.AddTZNR(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "5",
                                        "4", "20", "", "无", number);
                    });
                    ++(outcome == Outcome::Done ? shared->written : shared->refused);
                    ++shared->attempts;
                }
                return 0;
            }
            auto lines = [&] {
                eTavecDBCall dbc;
                return isTransfer ? dbc.ShowZKNR(number)->size() : dbc.ShowTZNRByBH(number)->size();
            };
            auto post = [&](Posting posting) {
                return isTransfer ? postTransfer(id, posting) : postAdjustment(id, posting);
            };
            auto letTheOtherDeskTry = [&] {
                // Two tries after this step, and two more that may meet
                // the next one.
                const int before = shared->attempts;
                shared->allowed = before + 4;
                for (int waited = 0; shared->attempts < before + 2; ++waited) {
                    if (waited > 20000)
                        return false;
                    usleep(1000);
                }
                return true;
            };
            int failures = 0;
            for (int round = 0; round < Rounds && failures == 0; ++round) {
                std::size_t atAudit = 0, atUndo = 0;
                {
                    db::UnitOfWork work;
                    failures += post(Posting::Audit) == Outcome::Done ? 0 : 1;
                    atAudit = lines();
                    work.commit();
                }
                failures += letTheOtherDeskTry() ? 0 : 1;
                {
                    db::UnitOfWork work;
                    atUndo = lines();
                    failures += post(Posting::Undo) == Outcome::Done ? 0 : 1;
                    work.commit();
                }
                failures += atAudit == atUndo ? 0 : 100;
                failures += letTheOtherDeskTry() ? 0 : 1;
            }
            shared->done = true;
            return failures == 0 ? 0 : failures >= 100 ? 2 : 1;
        });
        EXPECT_EQ(statuses, (std::vector<int>{0, 0})) << "2: a line landed while the document was audited";
        EXPECT_GE(shared->written, Rounds);
        EXPECT_GE(shared->refused, Rounds);
        EXPECT_EQ(drift(), QStringLiteral(""));
    }
    munmap(memory, sizeof(Shared));
}

// Two entry windows at two desks store the first line of a new document
// under one typed number at once (an adjustment's with its header, a
// transfer's before its header): one desk gets the number, the other is told
// it is taken. A number that only lines carry (their document renumbered or
// never stored) is taken too: a new document would join them.
TEST_F(StockPostingTest, ANewDocumentsNumberGoesToOneDeskAndNeverJoinsLinesStoredUnderIt) {
    constexpr int Rounds = 15;
    for (const Document kind : {Document::Transfer, Document::Adjustment}) {
        const bool isTransfer = kind == Document::Transfer;
        SCOPED_TRACE(isTransfer ? "transfer" : "adjustment");
        const std::string prefix = isTransfer ? "ZKD-" : "KCTZD-", linesTable = isTransfer ? "zkdnr" : "tznr";
        exec("INSERT INTO " + linesTable + " (bh, mc) VALUES ('" + prefix + "0', '跑步机')");
        // The first line, stored as each entry window stores it.
        const auto firstLine = [&](const std::string& number, bool linesStored) {
            return changeLines({kind, std::nullopt, number, false, linesStored}, [&](eTavecDBCall& dbc) {
                if (isTransfer) {
                    dbc.AddZKNR(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model, "1", "0", "0",
                                number);
                    return;
                }
                dbc.KCTZ(number, "盘盈盘亏", "主仓", "2010-5-27", "张三", "");
                dbc.AddTZNR(dumbbell.type, dumbbell.name, dumbbell.brand, dumbbell.model, "1", "5", "5", "",
                            "无", number);
            });
        };
        DeskBarrier together(2);
        const auto statuses = runDesks(2, [&](int) {
            int stored = 0;
            for (int i = 0; i <= Rounds; ++i) {
                together.arriveAndWait();
                stored += firstLine(prefix + std::to_string(i), false) == Outcome::Done ? 1 : 0;
            }
            return stored;
        });
        ASSERT_EQ(statuses.size(), 2u);
        EXPECT_EQ(statuses[0] + statuses[1], Rounds) << "each number but the one lines carried, once";
        EXPECT_EQ(count("SELECT count(*) FROM " + linesTable), Rounds + 1);
        EXPECT_EQ(
            count("SELECT count(*) FROM (SELECT bh FROM " + linesTable + " GROUP BY bh HAVING count(*) > 1)"),
            0);
    }
    // The window that stored a transfer's first line stores its further lines
    // and then its header under the number its lines hold.
    const LinesOwner window{Document::Transfer, std::nullopt, "ZKD-1", false, true};
    EXPECT_EQ(changeLines(window, [](eTavecDBCall&) {}), Outcome::Done);
    EXPECT_EQ(
        storeHeader(window,
                    [](eTavecDBCall& dbc) { dbc.ZKD("ZKD-1", "主仓", "分仓", "2010-5-27", "张三", ""); }),
        Outcome::Done);
    EXPECT_EQ(storeHeader(window, [](eTavecDBCall&) { ADD_FAILURE() << "a second header"; }),
              Outcome::NumberTaken);
    EXPECT_EQ(count("SELECT count(*) FROM zkd"), 1);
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
