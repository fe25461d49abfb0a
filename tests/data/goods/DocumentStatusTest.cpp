/*
 * Checks the numbers and status changes of four kinds of document header. kinds() describes each
 * kind by its table, a function that stores one and four member pointers for its status moves, so
 * the same loops cover them all. A header starts as 未审核, goes to 已审核 and then 已完成, and undo and
 * reopen each go back one step. A move made from any other state changes nothing and reports 0
 * rows. The remaining tests cover the lists of audited documents and calls made without a
 * database.
 */
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <functional>

namespace tavik {
namespace {

using Step = Rows (eTavecDBCall::*)(Text);

// One kind of document header: how a window stores one, and its status moves.
struct DocumentKind {
    // Joined into SQL text as a table name, which cannot be bound as a value, so it has to be one
    // of the fixed names in kinds().
    const char* table;
    std::function<Rows(eTavecDBCall&, const std::string&)> add;
    // Filled by position in kinds(). All four have the same type, so two entries in the wrong
    // order would still compile.
    Step audit, undo, complete, reopen;
};

const std::vector<DocumentKind>& kinds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<DocumentKind> all{
        {"cgdd",
         [](eTavecDBCall& dbc, const std::string& bh) {
             return dbc.AddCG(bh, "供应商", "总仓", "2010-5-27", "张三", "");
         },
         &eTavecDBCall::SHENHECGD, &eTavecDBCall::SHENHECGDCX, &eTavecDBCall::WCCGD, &eTavecDBCall::CXCGD},
        {"cgth",
         [](eTavecDBCall& dbc, const std::string& bh) {
             return dbc.AddTH(bh, "供应商", "总仓", "2010-5-27", "张三", "");
         },
         &eTavecDBCall::SHENHETHD, &eTavecDBCall::SHENHETHDCX, &eTavecDBCall::WCCGTH, &eTavecDBCall::CXCGTHD},
        {"lsdd",
         [](eTavecDBCall& dbc, const std::string& bh) {
             return dbc.AddLSD(bh, "客户", "总仓", "2010-5-27", "张三", "", "现金", "", "", "");
         },
         &eTavecDBCall::SHENHELSD, &eTavecDBCall::SHENHELSDCX, &eTavecDBCall::WCLSDD, &eTavecDBCall::CXLSDD},
        {"lsthd",
         [](eTavecDBCall& dbc, const std::string& bh) {
             return dbc.AddLSTHD(bh, "客户", "总仓", "2010-5-27", "张三", "", "", "", "", "", "2010-5-28");
         },
         &eTavecDBCall::SHENHELSTHD, &eTavecDBCall::SHENHELSTHDCX, &eTavecDBCall::WCLSTHD,
         &eTavecDBCall::CXLSTHD},
    };
    return all;
}

// A text as an SQL literal, for the fixture statements the tests run directly.
std::string literal(const std::string& text) {
    // Doubles each quote inside the text: D'1 -- becomes 'D''1 --'.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

class DocumentStatusTest : public test::TestDatabase {
protected:
    // Reads the column with plain SQL, so the check does not depend on the facade calls under
    // test.
    std::string status(const DocumentKind& kind, const std::string& bh) {
        return scalar(std::string("SELECT Status FROM ") + kind.table + " WHERE BH = " + literal(bh));
    }
    void setStatus(const DocumentKind& kind, const std::string& bh, const std::string& value) {
        // Forces a state without going through the moves. The value is quoted but not escaped,
        // which suits the fixed state names passed here.
        exec(std::string("UPDATE ") + kind.table + " SET Status = '" + value + "' WHERE BH = " + literal(bh));
    }
};

TEST_F(DocumentStatusTest, NewHeadersStartUnauditedAndEachMoveLeavesOnlyItsExpectedState) {
    struct Move {
        const char* name;
        // A pointer to one of the Step fields in DocumentKind. Applying it to a kind gives the
        // member function to call, so one table of moves serves all kinds.
        Step DocumentKind::*step;
        const char* from;
        const char* to;
    };
    const Move moves[] = {
        {"audit", &DocumentKind::audit, "未审核", "已审核"},
        {"undo", &DocumentKind::undo, "已审核", "未审核"},
        {"complete", &DocumentKind::complete, "已审核", "已完成"},
        {"reopen", &DocumentKind::reopen, "已完成", "已审核"},
    };
    const char* states[] = {"未审核", "已审核", "已完成"};
    const std::string bh = "D'1 --";

    for (const auto& kind : kinds()) {
        eTavecDBCall dbc;
        ASSERT_EQ(kind.add(dbc, bh), 1) << kind.table;
        EXPECT_EQ(status(kind, bh), "未审核") << kind.table;
        for (const auto& move : moves) {
            const Step step = kind.*(move.step);
            // Tries each move from each state, 4 kinds x 4 moves x 3 states = 48 cases. The state
            // is set anew each time, so no case depends on the result of the one before.
            for (const char* start : states) {
                setStatus(kind, bh, start);
                const bool expected = std::string(start) == move.from;
                EXPECT_EQ((dbc.*step)(bh), expected ? 1 : 0)
                    << kind.table << ' ' << move.name << " from " << start;
                // The row count alone would not reveal a wrong target state. For example, audit
                // from 已完成 must report 0 and leave 已完成.
                EXPECT_EQ(status(kind, bh), expected ? move.to : start)
                    << kind.table << ' ' << move.name << " from " << start;
            }
        }
        // A document that no longer exists: nothing changes and nothing fails.
        EXPECT_EQ((dbc.*kind.audit)("不存在"), 0) << kind.table;
    }
}

TEST_F(DocumentStatusTest, AnotherDocumentsNumberIsRefusedButReturnsShareTheirOrdersNumber) {
    eTavecDBCall dbc;
    for (const auto& kind : kinds()) {
        // All four kinds accept N1 in turn, so a number has to be unique within its own table, not
        // across tables.
        ASSERT_EQ(kind.add(dbc, "N1"), 1);
        if (std::string(kind.table) == "lsthd") {
            EXPECT_EQ(kind.add(dbc, "n1"), 1); // a second return from the same retail order
            continue;
        }
        try {
            kind.add(dbc, "n1"); // numbers compare without regard to case
            ADD_FAILURE() << kind.table << " took a number already in use";
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.number(), db::LibraryError::BadArgument);
            EXPECT_NE(error.description().find("已被另一张单据使用"), std::string::npos);
        }
        EXPECT_EQ(count(std::string("SELECT count(*) FROM ") + kind.table), 1) << kind.table;
    }

    // Renumbering onto another order's number is refused as well.
    dbc.AddCG("N2", "供应商", "总仓", "2010-5-27", "张三", "");
    // N1 is still held by the order stored in the loop above, which is what the renumbering below
    // collides with.
    const Id second = std::stoll(scalar("SELECT cgddID FROM cgdd WHERE BH = 'N2'"));
    EXPECT_THROW(dbc.ModifyCG(second, "N1", "供应商", "总仓", "2010-5-27", "张三", ""), db::DbError);
    EXPECT_EQ(dbc.ModifyCG(second, "N2", "新供应商", "总仓", "2010-5-27", "张三", ""), 1); // its own number
    const Id order = std::stoll(scalar("SELECT lsddID FROM lsdd WHERE BH = 'N1'"));
    // The collision the other way round for retail orders: the older order tries to take the
    // number of a newer one.
    dbc.AddLSD("N3", "客户", "总仓", "2010-5-27", "张三", "", "", "", "", "");
    EXPECT_THROW(dbc.ModifyLSD(order, "N3", "客户", "总仓", "2010-5-27", "张三", "", "", "", "", ""),
                 db::DbError);
}

TEST_F(DocumentStatusTest, SourceListsOfferOnlyAuditedDocumentsOldestFirst) {
    eTavecDBCall dbc;
    // Stored out of date order. C3 is the oldest but is not audited, so ShowCG1 leaves it out,
    // while ShowCG lists it first.
    dbc.AddCG("C2", "乙", "总仓", "2010-5-28", "张三", "");
    dbc.AddCG("C1", "甲", "总仓", "2010-5-26 14:00", "张三", "");
    dbc.AddCG("C3", "丙", "总仓", "2010-5-20", "张三", "");
    dbc.SHENHECGD("C1");
    dbc.SHENHECGD("C2");
    auto offered = dbc.ShowCG1();
    ASSERT_EQ(offered->size(), 2u);
    EXPECT_EQ((*offered)[0].BH, "C1");
    EXPECT_EQ((*offered)[0].DateOn, "2010-5-26 14:00:00");
    EXPECT_EQ((*offered)[1].BH, "C2");
    dbc.WCCGD("C1"); // a receipt made from it was audited
    // C1 is now 已完成 and drops out of the offered list, which leaves C2.
    EXPECT_EQ(dbc.ShowCG1()->size(), 1u);
    EXPECT_EQ(dbc.ShowCG()->size(), 3u);
    EXPECT_EQ(dbc.ShowCG()->front().BH, "C3");

    // For the other three kinds S1 stays unaudited and S2 is audited, so a source list that
    // ignored the status would return two rows.
    for (const auto& kind : kinds())
        if (std::string(kind.table) != "cgdd") {
            kind.add(dbc, "S1");
            kind.add(dbc, "S2");
            (dbc.*kind.audit)("S2");
        }
    EXPECT_EQ(dbc.ShowTH()->size(), 1u);
    EXPECT_EQ(dbc.ShowTH()->front().BH, "S2");
    EXPECT_EQ(dbc.ShowTH1()->size(), 2u);
    EXPECT_EQ(dbc.ShowLSD1()->size(), 1u);
    EXPECT_EQ(dbc.ShowLSD1()->front().BH, "S2");
    auto returns = dbc.ShowLSTH2();
    ASSERT_EQ(returns->size(), 1u);
    EXPECT_EQ(returns->front().BH, "S2");
    EXPECT_EQ(returns->front().THSJ, ""); // the receipt lookups read the document columns only
    // Both returns were stored with the same return time, so it does not matter which one is last.
    EXPECT_EQ(dbc.ShowLSTHD()->back().THSJ, "2010-5-28");
}

TEST_F(DocumentStatusTest, NothingIsWrittenOrReadWithoutADatabase) {
    // Called before the facade object is created, so that the object meets the missing database
    // from the start.
    useMissingDatabase();
    eTavecDBCall dbc;
    for (const auto& kind : kinds()) {
        EXPECT_EQ(kind.add(dbc, "X"), 0) << kind.table;
        EXPECT_EQ((dbc.*kind.audit)("X"), 0) << kind.table;
    }
    // Without a database a read has no value at all, unlike a search that found nothing, which
    // gives an empty list. Callers must test for this before using ->. Writes report 0, the same
    // as when no row matched.
    EXPECT_FALSE(dbc.ShowCG().has_value());
    EXPECT_FALSE(dbc.ShowLSD1().has_value());
    EXPECT_FALSE(dbc.ShowLSTHDByWN("SELECT * FROM lsthd").has_value());
}

} // namespace
} // namespace tavik
