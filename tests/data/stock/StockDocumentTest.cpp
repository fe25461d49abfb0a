/*
 * Drives five kinds of stock document (receipt, issue, transfer and two adjustments) through
 * audit, undo and removal, and checks the ledger and current stock after each step. Each entry of
 * a table of callbacks says how one kind is added, marked, booked and removed, so two
 * parameterized tests serve them all. A unit of work holds the mark and the ledger rows together,
 * and leaving it without a commit must discard both. A separate fixture covers receipts whose
 * lines come from a purchase order, where the order's own status change is a third part of the
 * same unit.
 */
#include "StockFixture.h"

#include "core/NumberText.h"

#include <algorithm>
#include <functional>
#include <map>

namespace tavik {
namespace {

using test::dumbbell;
using test::Product;
using test::treadmill;

// One line of a document as the audit books it.
struct Line {
    Product product;
    // Numbers stay decimal text from document to ledger, so no rounding enters here.
    std::string quantity, price, amount;
};

// Flips the sign on the text itself: "3" becomes "-3" and "-3" becomes "3", so negating twice
// gives back the same characters. It expects a number: "0" would become "-0" and an empty string
// "-".
std::string negated(const std::string& number) {
    return number.starts_with('-') ? number.substr(1) : "-" + number;
}

// One kind of stock document, driven the way its windows drive it: the audit
// marks the document first and books the ledger only when the mark took, all
// in one unit of work.
struct Kind {
    // Also becomes the suffix of the generated test name, so it must be unique in the table.
    const char* name;
    std::function<void(eTavecDBCall&, const std::string& number)> add;
    // The result is compared with 1: any other count means the document was not in the expected
    // state, and nothing may be booked.
    std::function<Rows(eTavecDBCall&, const std::string& number, bool undo)> mark;
    // The callbacks below ignore the number and read the first document listed, so a test may hold
    // only one document of its kind at a time.
    std::function<std::string(eTavecDBCall&, const std::string& number)> status;
    std::function<void(eTavecDBCall&, const std::string& number)> remove;
    // Books the document's lines: sign +1 for the audit, -1 for its undo.
    std::function<void(const std::string& number, int sign)> bookLines;
    // Quantities expected from an opening stock of 10; "" means the stock list has no line for
    // that warehouse.
    std::map<std::string, std::string> treadmillAfterAudit; // warehouse -> quantity
};

// Appends one ledger row, copying the code and the three price fields from the product's newest
// row. It uses a facade object of its own, yet the row must belong to the caller's unit of work:
// the midway-failure test expects it gone after the rollback.
void bookLine(const Line& line, const std::string& warehouse, int sign) {
    eTavecDBCall dbc;
    // The first record is read even for a product with no ledger rows, such as the dumbbell at its
    // first booking.
    const DQKCRecord known =
        dbc.ShowDQKCStatus(line.product.type, line.product.name, line.product.brand, line.product.model)
            ->front();
    // The sign applies to quantity, price and amount alike. Undoing an issue line of "-3", "0.1",
    // "-0.3" therefore books "3", "-0.1", "0.3".
    auto s = [&](const std::string& v) { return sign > 0 ? v : negated(v); };
    dbc.AddDQKC(line.product.type, line.product.name, line.product.brand, line.product.model,
                s(line.quantity), s(line.price), s(line.amount), warehouse, known.BH, known.DJJ, known.GJJ,
                known.XSJG);
}

// Receipts and issues take their lines from the source document.
const std::vector<Line> sourceLines = {{treadmill, "3", "0.1", "0.3"}, {dumbbell, "7", "0.7", "4.9"}};

Id idOf(const std::string& text) {
    return std::stoll(text);
}

// Both categories of adjustment; the audit gives the lines their sign by the category.
Kind adjustment(const char* name, std::string category, std::string quantity,
                std::map<std::string, std::string> expected) {
    // The lambdas that use the parameters capture them by value, because they run long after this
    // function has returned.
    return {
        name,
        [=](eTavecDBCall& d, const std::string& n) {
            // The amount follows from the quantity: "2" at 0.1 gives 0.2.
            d.AddTZNR(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, quantity, "0.1",
                      formatNumber(std::stod(quantity) * 0.1), "", "无", n);
            d.KCTZ(n, category, "主仓", "2010-5-27", "张三", "");
        },
        [](eTavecDBCall& d, const std::string& n, bool undo) {
            return undo ? d.SHENHETZDCX(n) : d.SHENHETZD(n);
        },
        [](eTavecDBCall& d, const std::string&) { return d.ShowKCTZ()->front().Status; },
        [](eTavecDBCall& d, const std::string& n) {
            // The header is deleted by its row ID, the lines by the document number, so both calls
            // are needed to remove the document.
            d.DeleteTZD(std::stoll(d.ShowKCTZ()->front().ID));
            d.DeleteTZNRByBH(n);
        },
        [](const std::string& n, int sign) {
            eTavecDBCall d;
            const auto header = d.ShowKCTZ()->front();
            // Quantities are stored positive in both categories. A write-off of 1 is booked as -1
            // by the audit (10 to 9), and as +1 by the undo, where the two minus signs cancel.
            const int direction = header.LX == "坏件销毁" ? -1 : 1;
            const auto lines = d.ShowTZNRByBH(n);
            for (const auto& l : *lines)
                bookLine({{l.LX, l.MC, l.PP, l.XL}, l.JHSL, l.JHDJ, l.JHSumFee}, header.CK, sign * direction);
        },
        std::move(expected)};
}

const Kind kinds[] = {
    {"receipt",
     [](eTavecDBCall& d, const std::string& n) {
         // Only the header is added here. Its lines come from sourceLines, and this test does not
         // add the order it names.
         d.AddRKD(n, "CGDD2010527", "2010-5-27", "张三", "", "采购入库", "主仓");
     },
     [](eTavecDBCall& d, const std::string& n, bool undo) {
         return undo ? d.SHENHERKDCX(n) : d.SHENHERKD(n);
     },
     [](eTavecDBCall& d, const std::string&) { return d.ShowRKD()->front().Status; },
     [](eTavecDBCall& d, const std::string&) { d.RemoveRKD(idOf(d.ShowRKD()->front().ID)); },
     [](const std::string&, int sign) {
         for (const auto& l : sourceLines)
             bookLine(l, "主仓", sign);
     },
     {{"主仓", "13"}, {"分仓", ""}}},
    {"issue",
     [](eTavecDBCall& d, const std::string& n) {
         d.AddCKD(n, "CGTH2010527", "2010-5-27", "张三", "", "退货出库", "主仓");
     },
     [](eTavecDBCall& d, const std::string& n, bool undo) {
         return undo ? d.SHENHECKDCX(n) : d.SHENHECKD(n);
     },
     [](eTavecDBCall& d, const std::string&) { return d.ShowCKD()->front().Status; },
     [](eTavecDBCall& d, const std::string&) { d.RemoveCKD(idOf(d.ShowCKD()->front().ID)); },
     [](const std::string&, int sign) {
         // An issue takes goods out, so quantity and amount are negated before the audit's sign is
         // applied, while the price stays positive: the treadmill goes from 10 to 7.
         for (const auto& l : sourceLines)
             bookLine({l.product, negated(l.quantity), l.price, negated(l.amount)}, "主仓", sign);
     },
     {{"主仓", "7"}, {"分仓", ""}}},
    {"transfer",
     [](eTavecDBCall& d, const std::string& n) {
         d.AddZKNR(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "4", "0.1", "0.4", n);
         d.ZKD(n, "主仓", "分仓", "2010-5-27", "张三", "");
     },
     [](eTavecDBCall& d, const std::string& n, bool undo) {
         return undo ? d.SHENHEZKDCX(n) : d.SHENHEZKD(n);
     },
     [](eTavecDBCall& d, const std::string&) { return d.ShowZKD()->front().Status; },
     [](eTavecDBCall& d, const std::string& n) {
         d.DeleteZKD(idOf(d.ShowZKD()->front().ID));
         d.DeleteZKDNRByBH(n);
     },
     [](const std::string& n, int sign) {
         // Each line makes two rows, one out of the CKC warehouse and one into CKR. A transfer of
         // 4 leaves 10 - 4 = 6 in the first and 4 in the second, and the undo reverses both.
         eTavecDBCall d;
         const auto header = d.ShowZKD()->front();
         const auto lines = d.ShowZKNR(n);
         for (const auto& l : *lines) {
             const Product p{l.LXMC, l.MC, l.FAC, l.JXType};
             bookLine({p, negated(l.SL), l.JHJ, negated(l.JSumFee)}, header.CKC, sign);
             bookLine({p, l.SL, l.JHJ, l.JSumFee}, header.CKR, sign);
         }
     },
     {{"主仓", "6"}, {"分仓", "4"}}},
    adjustment("stocktaking", "盘盈盘亏", "2", {{"主仓", "12"}, {"分仓", ""}}),
    adjustment("writeoff", "坏件销毁", "1", {{"主仓", "9"}, {"分仓", ""}}),
};

class StockDocumentTest : public test::StockFixture, public ::testing::WithParamInterface<Kind> {
protected:
    // What the audit window does: true when the document was in the expected
    // state and its movements were booked.
    static bool audit(const Kind& kind, const std::string& number, bool undo) {
        // Opened before the mark, so that the early return below, or an exception while booking,
        // discards whatever was written.
        db::UnitOfWork work;
        eTavecDBCall dbc;
        if (kind.mark(dbc, number, undo) != 1)
            return false;
        kind.bookLines(number, undo ? -1 : 1);
        work.commit();
        return true;
    }
};

TEST_P(StockDocumentTest, AuditAndUndoMoveStockOnceAndNetToZero) {
    const Kind& kind = GetParam();
    book(treadmill, "主仓", "10", "0.1", "1");
    const auto before = stockOf(treadmill, "主仓");
    const std::string number = "DOC2010527";
    {
        eTavecDBCall dbc;
        kind.add(dbc, number);
        EXPECT_EQ(kind.status(dbc, number), "未审核");
    }

    ASSERT_TRUE(audit(kind, number, false));
    for (const auto& [warehouse, quantity] : kind.treadmillAfterAudit)
        EXPECT_EQ(quantityOf(treadmill, warehouse), quantity) << warehouse;
    // Counts the rows of all products, so a repeated booking of the dumbbell, whose stock is not
    // checked here, would show too.
    const auto ledgerRows = count("SELECT count(*) FROM dqkc");

    EXPECT_FALSE(audit(kind, number, false)); // a second audit books nothing
    EXPECT_EQ(count("SELECT count(*) FROM dqkc"), ledgerRows);
    {
        eTavecDBCall dbc;
        EXPECT_EQ(kind.status(dbc, number), "已审核");
    }

    ASSERT_TRUE(audit(kind, number, true));
    const auto after = stockOf(treadmill, "主仓");
    EXPECT_EQ(after.quantity, before.quantity);
    // Compared as text, so a stray digit left by adding and subtracting amounts such as 0.3 would
    // fail.
    EXPECT_EQ(after.value, before.value); // to the fen
    const auto other = stockOf(treadmill, "分仓");
    // Kinds that never touch the second warehouse leave no line there; an undone transfer may
    // leave one at zero. Both are accepted.
    EXPECT_TRUE(other.quantity.empty() || (other.quantity == "0" && other.value == "0"));
    EXPECT_FALSE(audit(kind, number, true)); // nor does a second undo
    {
        eTavecDBCall dbc;
        EXPECT_EQ(kind.status(dbc, number), "未审核");
        kind.remove(dbc, number);
    }
    EXPECT_FALSE(audit(kind, number, false)); // a document that no longer exists
    EXPECT_EQ(stockOf(treadmill, "主仓").quantity, before.quantity);
}

TEST_P(StockDocumentTest, AStatusChangeThatFailsMidwayLeavesNoMovements) {
    const Kind& kind = GetParam();
    {
        eTavecDBCall dbc;
        kind.add(dbc, "DOC1");
    }
    try {
        // The throw destroys the unit before the handler is entered, so the checks after the block
        // see the state after the rollback. No opening stock is booked in this test, which is why
        // the ledger must be wholly empty.
        db::UnitOfWork work;
        eTavecDBCall dbc;
        ASSERT_EQ(kind.mark(dbc, "DOC1", false), 1);
        kind.bookLines("DOC1", 1);
        throw std::runtime_error("the window fails before it commits");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count("SELECT count(*) FROM dqkc"), 0);
    eTavecDBCall dbc;
    EXPECT_EQ(kind.status(dbc, "DOC1"), "未审核");
}

// A receipt made from a purchase order books the order's lines and completes
// the order; a second receipt of the same order cannot book them again.
class ReceiptFromOrderTest : public test::StockFixture {
protected:
    // Follows the order mark, book, order status, and commits only if both status changes took.
    // The receipt must exist, because the search result is used directly.
    static bool auditReceipt(const std::string& receipt, bool undo) {
        db::UnitOfWork work;
        eTavecDBCall dbc;
        const auto list = dbc.ShowRKD();
        const auto listed = std::ranges::find_if(*list, [&](const RKDRecord& r) { return r.BH == receipt; });
        // The list serves to find the row ID by number; the record read by that ID supplies the
        // order number and the warehouse.
        const RKDRecord full = dbc.ShowRKDByID(std::stoll(listed->ID))->front();
        if ((undo ? dbc.SHENHERKDCX(receipt) : dbc.SHENHERKD(receipt)) != 1)
            return false;
        const auto lines = dbc.ShowDDNR(full.DDBH);
        for (const auto& l : *lines)
            bookLine({{l.LX, l.MC, l.PP, l.XL}, l.JHSL, l.JHDJ, l.JHSumFee}, full.CK, undo ? -1 : 1);
        // For RKD2 the mark takes and 3 more treadmills are booked before this step finds the
        // order already complete; returning without a commit takes all of that back.
        if ((undo ? dbc.CXCGD(full.DDBH) : dbc.WCCGD(full.DDBH)) != 1)
            return false; // the order is not where this step expects it: keep nothing
        work.commit();
        return true;
    }
};

TEST_F(ReceiptFromOrderTest, OrderGoodsAreBookedOnceAndTheOrderFollowsTheReceipt) {
    {
        eTavecDBCall dbc;
        dbc.AddCG("CGDD1", "供应商", "主仓", "2010-5-20", "张三", "");
        dbc.AddDDNR(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "3", "1200.5", "3601.5",
                    "3", "1200.5", "3601.5", "", "无", "CGDD1");
        // The order is audited first, which is also the status the receipt's undo must return it
        // to.
        ASSERT_EQ(dbc.SHENHECGD("CGDD1"), 1);
        dbc.AddRKD("RKD1", "CGDD1", "2010-5-27", "张三", "", "采购入库", "主仓");
        dbc.AddRKD("RKD2", "CGDD1", "2010-5-27", "李四", "", "采购入库", "主仓");
    }
    const auto orderStatus = [] {
        eTavecDBCall dbc;
        return dbc.ShowCG()->front().Status;
    };

    ASSERT_TRUE(auditReceipt("RKD1", false));
    EXPECT_EQ(stockOf(treadmill, "主仓").value, "3601.5");
    EXPECT_EQ(orderStatus(), "已完成");

    EXPECT_FALSE(auditReceipt("RKD2", false)); // the order is complete already
    EXPECT_EQ(stockOf(treadmill, "主仓").quantity, "3");
    // Shows that RKD2's own mark was rolled back along with its lines.
    EXPECT_EQ(count("SELECT count(*) FROM rkd WHERE Status = '已审核'"), 1);

    ASSERT_TRUE(auditReceipt("RKD1", true));
    // "0" rather than "": the product keeps its stock line after the undo.
    EXPECT_EQ(stockOf(treadmill, "主仓").quantity, "0");
    EXPECT_EQ(stockOf(treadmill, "主仓").value, "0");
    EXPECT_EQ(orderStatus(), "已审核");
}

INSTANTIATE_TEST_SUITE_P(Documents, StockDocumentTest, ::testing::ValuesIn(kinds), [](const auto& param) {
    std::string name = param.param.name;
    // GoogleTest allows only letters, digits and underscores in these names, so a hyphen in a
    // kind's name has to go.
    std::erase(name, '-');
    return name;
});

} // namespace
} // namespace tavik
