// The logs that grow by the day (rota, leave, training, recharges) fill their
// windows row by row: each row reader hands the same rows, in the same order
// and the same texts, as the record reader the lists were filled from, its
// columns in the order the list shows them.

#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <functional>
#include <string>
#include <vector>

namespace tavik {
namespace {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

Rows readRows(const std::function<bool(const eTavecDBCall::RowSink&)>& read) {
    Rows rows;
    EXPECT_TRUE(read([&](eTavecDBCall::RowTexts texts) { rows.emplace_back(texts.begin(), texts.end()); }));
    return rows;
}

// Each record of a reader as the texts its list shows, the ID first.
template <class R> Rows recordRows(const Records<R>& records, std::function<Row(const R&)> texts) {
    Rows rows;
    for (const R& record : *records)
        rows.push_back(texts(record));
    return rows;
}

class LogRowsTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        // Dates at midnight and not, numbers whole and not, blanks to trim,
        // NULLs, a wildcard in a card number, and IDs out of their insertion
        // order (the lists go by ID).
        exec("INSERT INTO pb (pbID, rshop, mc, employee, dateon, bh) VALUES "
             "(7, '总店', ' 早班 ', '张三', '2010-05-28 00:00:00', 'PB7'), "
             "(3, NULL, '晚班', '李四', '2010-05-29 18:30:05', 'PB3')");
        exec("INSERT INTO qjtb (QJTBID, rshop, mc, employee, employee1, dateon, bh, lx, descri, bh1) VALUES "
             "(5, '总店', '早班', '张三', '李四', '2010-05-28 00:00:00', 'QJ5', '请假', ' 病假 ', 'PB7'), "
             "(2, '分店', NULL, '王五', '赵六', '2010-06-01 08:00:00', 'QJ2', '调班', NULL, 'PB3')");
        exec("INSERT INTO sjgm (sjgmID, BH, MC, KH, SJ, DJ, Price, SL, DateOn, Employee, Descri) VALUES "
             "(9, 'SKD9', '张三', 'C001', '李教练', 100, 150, 1.5, '2010-05-27 00:00:00', '前台甲', ' 首购 "
             "'), "
             "(4, 'SKD4', '李四', 'C0%1', '王教练', 80.25, 80.25, 1, '2010-05-28 09:05:03', NULL, NULL)");
        exec("INSERT INTO sjxf (sjxfID, BH, MC, KH, SJ, SL, DateOn, Employee, Descri) VALUES "
             "(8, 'XF8', '张三', 'C001', '李教练', 0.5, '2010-05-27 00:00:00', '前台甲', '晨练'), "
             "(6, 'XF6', '李四', 'C0%1', '王教练', 2, '2010-05-28 21:00:00', NULL, NULL)");
        exec("INSERT INTO czjl (czjlID, JE, DateOn, Employee, CusBH, CusName, Descri, BH) VALUES "
             "(11, 100.5, '2010-05-27 09:05:03', '前台甲', 'C001', '张三', ' 首充 ', 'CZ11'), "
             "(10, 30, '2010-05-28 00:00:00', NULL, 'C0%1', '李四', NULL, 'CZ10'), "
             "(12, 0.1, '2010-05-29 00:00:00', '前台乙', 'A9', '王五', '', 'CZ12')");
    }
};

TEST_F(LogRowsTest, EachLogReadRowByRowShowsWhatItsRecordsShow) {
    eTavecDBCall dbc;
    const auto rota = [](const PB& p) { return Row{p.ID, p.BH, p.Rshop, p.DateOn, p.MC, p.Employee}; };
    const auto leave = [](const QJTB& r) {
        return Row{r.ID, r.BH, r.Rshop, r.DateOn, r.MC, r.Employee, r.Employee1, r.LX, r.Descri};
    };
    const auto purchase = [](const SJGM& r) {
        return Row{r.ID, r.BH, r.DateOn, r.KH, r.MC, r.SJ, r.DJ, r.SL, r.Price, r.Employee, r.Descri};
    };
    const auto consumption = [](const SJXF& r) {
        return Row{r.ID, r.BH, r.DateOn, r.KH, r.MC, r.SJ, r.SL, r.Employee, r.Descri};
    };
    const auto recharge = [](const HYCZ& r) {
        return Row{r.ID, r.CusBH, r.CusName, r.JE, r.DateOn, r.Employee, r.Descri};
    };
    using Sink = const eTavecDBCall::RowSink&;
    const struct {
        const char* log;
        Rows rows;
        Rows records;
        std::size_t count;
    } cases[] = {
        {"rota", readRows([&](Sink row) { return dbc.PBRows(row); }), recordRows<PB>(dbc.PBSerach(), rota),
         2},
        {"leave", readRows([&](Sink row) { return dbc.QJTBZRows(row); }),
         recordRows<QJTB>(dbc.QJTBZSerach(), leave), 2},
        {"purchases", readRows([&](Sink row) { return dbc.ShowSJGMRows(row); }),
         recordRows<SJGM>(dbc.ShowSJGM(), purchase), 2},
        {"one card's purchases", readRows([&](Sink row) { return dbc.ShowSJGMByBHRows("C0%1", row); }),
         recordRows<SJGM>(dbc.ShowSJGMByBH("C0%1"), purchase), 1},
        {"consumptions", readRows([&](Sink row) { return dbc.ShowSJXFRows(row); }),
         recordRows<SJXF>(dbc.ShowSJXF(), consumption), 2},
        {"one card's consumptions", readRows([&](Sink row) { return dbc.ShowSJXFByBHRows(" C001 ", row); }),
         recordRows<SJXF>(dbc.ShowSJXFByBH(" C001 "), consumption), 1},
        {"recharges", readRows([&](Sink row) { return dbc.ShowCZJLRows(row); }),
         recordRows<HYCZ>(dbc.ShowCZJL(), recharge), 3},
        {"recharges of card numbers containing a text",
         readRows([&](Sink row) { return dbc.ShowCZJLBHRows("0%", row); }),
         recordRows<HYCZ>(dbc.ShowCZJLBH("0%"), recharge), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rows.size(), c.count) << c.log;
        EXPECT_EQ(c.rows, c.records) << c.log;
    }

    // The texts themselves, as the lists show them.
    EXPECT_EQ(cases[0].rows[0], (Row{"3", "PB3", "", "2010-5-29 18:30:05", "晚班", "李四"}));
    EXPECT_EQ(cases[0].rows[1], (Row{"7", "PB7", "总店", "2010-5-28", "早班", "张三"}));
    EXPECT_EQ(cases[1].rows[1],
              (Row{"5", "QJ5", "总店", "2010-5-28", "早班", "张三", "李四", "请假", "病假"}));
    EXPECT_EQ(cases[2].rows[0], (Row{"4", "SKD4", "2010-5-28 9:05:03", "C0%1", "李四", "王教练", "80.25", "1",
                                     "80.25", "", ""}));
    EXPECT_EQ(cases[5].rows[0],
              (Row{"8", "XF8", "2010-5-27", "C001", "张三", "李教练", "0.5", "前台甲", "晨练"}));
    EXPECT_EQ(cases[6].rows[0], (Row{"10", "C0%1", "李四", "30", "2010-5-28", "", ""}));
    EXPECT_EQ(cases[7].rows[0][0], "10") << "the wildcard is taken literally";

    useMissingDatabase();
    eTavecDBCall unconnected;
    EXPECT_FALSE(unconnected.PBRows([](eTavecDBCall::RowTexts) { ADD_FAILURE(); }));
    EXPECT_FALSE(unconnected.ShowCZJLBHRows("1", [](eTavecDBCall::RowTexts) { ADD_FAILURE(); }));
}

} // namespace
} // namespace tavik
