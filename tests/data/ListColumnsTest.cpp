// The lists that grow with the club (members, retail orders, the rota, leave,
// attendance, training and recharge logs, and the main window's lists read
// row by row) read only the columns they show, never every column of their
// table: a row of a list of a million carries no more than the list needs.

#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <functional>
#include <string>

namespace tavik {
namespace {

// Puts one row in each table behind the lists, then gives each of those tables a generated column
// that raises an error when it is computed. The test runs the list readers of eTavecDBCall one
// after another on this data and expects one row from each. rowsOf counts rows for both kinds of
// reader, those that return records and those that hand each row to a sink. A reader that selects
// too much ends in a DbError, which is reported under the list's name. The planted values and the
// arguments of the calls belong together, so a change to either can break the count.
class ListColumnsTest : public test::TestDatabase {
protected:
    // The failing column at the end is VIRTUAL, so SQLite computes it when a statement reads it,
    // not when it is added. Its argument is written as -9223372036854775807 - 1 because SQLite
    // takes 9223372036854775808 for a floating-point number, whose abs would not overflow.
    void SetUp() override {
        TestDatabase::SetUp();
        // The member answers several reads: the category read asks for 金 and has to find 金卡, and
        // the logs below carry the same card number, C1.
        exec("INSERT INTO cus (cusID, CustomerNumber, CustomerName, RHSJ, CType, Status, SSFB) "
             "VALUES (1, 'C1', '张三', '2010-05-27 00:00:00', '金卡', '使用', '总店')");
        // One order serves three kinds of list: all orders, the audited ones, and those of the
        // customer 张三, so both its status and its name matter.
        exec("INSERT INTO lsdd (lsddID, BH, MC, CK, DateOn, Status) "
             "VALUES (1, 'LS1', '张三', '总库', '2010-05-27 00:00:00', '已审核')");
        exec("INSERT INTO pb (pbID, rshop, mc, employee, dateon, bh) "
             "VALUES (1, '总店', '早班', '李四', '2010-05-27 00:00:00', 'PB1')");
        exec("INSERT INTO qjtb (QJTBID, rshop, mc, employee, employee1, dateon, bh, lx, bh1) "
             "VALUES (1, '总店', '早班', '李四', '王五', '2010-05-27 00:00:00', 'QJ1', '请假', 'PB1')");
        exec("INSERT INTO cq (CQID, rshop, employee, bh, dateon) VALUES (1, '总店', '李四', 'E1', "
             "'2010-05-27 00:00:00')");
        exec("INSERT INTO sjgm (sjgmID, BH, MC, KH, SJ, DJ, Price, SL, DateOn) "
             "VALUES (1, 'SKD1', '张三', 'C1', '王教练', 100, 100, 1, '2010-05-27 00:00:00')");
        exec("INSERT INTO sjxf (sjxfID, BH, MC, KH, SJ, SL, DateOn) "
             "VALUES (1, 'XFD1', '张三', 'C1', '王教练', 1, '2010-05-27 00:00:00')");
        // The recharge list is asked for "C", which is only a part of this card number.
        exec("INSERT INTO czjl (czjlID, JE, DateOn, CusBH, CusName, BH) "
             "VALUES (1, 100, '2010-05-27 00:00:00', 'C1', '张三', 'SKD1')");
        exec("INSERT INTO sp (spID, BH, Rshop, status) VALUES (1, '1', '总店', '空闲')");
        exec("INSERT INTO CW (CWID, BH, Rshop, status) VALUES (1, '1', '总店', '空闲')");
        exec("INSERT INTO Dealer (DealerID, DealerName) VALUES (1, '供应商')");
        exec("INSERT INTO fwnr (FWNRID, lx, mc, price) VALUES (1, '团课', '瑜伽', 50)");
        exec("INSERT INTO xlxm (XLXMID, mc, bh) VALUES (1, '跑步', 'XM1')");
        exec("INSERT INTO hyhd (HYHDID, MC, BH) VALUES (1, '年会', 'HD1')");
        for (const char* table : {"cgdd", "cgth", "lsthd"})
            exec(std::string("INSERT INTO ") + table + " (BH, MC) VALUES ('D1', '供应商')");
        // Rows already in employee would add to the count, and the staff list must give exactly
        // one row.
        exec("DELETE FROM employee");
        // This one employee has to turn up in both the staff list and the coaches list, as each of
        // them expects one row.
        exec("INSERT INTO employee (EmployeeID, EmployeeName, BZ) VALUES (1, '王教练', '')");
        exec("INSERT INTO ys (YSID, wldw, SumFee, status) VALUES (1, 'C1', 10, '未完成')");
        exec("INSERT INTO yf (YFID, WLDW, SumFee, YF, Status) VALUES (1, '供应商', 10, 0, '未完成')");
        // Emptied for the same reason as employee: the stock list must show the planted row alone.
        exec("DELETE FROM dqkc");
        exec("INSERT INTO dqkc (dqKCID, bh, lxmc, MC, sl, JSumFee, ck) VALUES (1, 'P1', '饮料', '水', 1, 2, "
             "'总库')");
        // A column that no list shows and that fails whenever it is read (its
        // value overflows): a list that selects every column stops on it.
        for (const char* table :
             {"cus",  "lsdd", "pb",   "qjtb",     "cq", "sjgm", "sjxf", "czjl", "sp",   "CW",   "Dealer",
              "fwnr", "xlxm", "hyhd", "employee", "ys", "yf",   "dqkc", "cgdd", "cgth", "lsthd"})
            exec(std::string("ALTER TABLE ") + table +
                 " ADD COLUMN unshown AS (abs(-9223372036854775807 - 1)) VIRTUAL");
    }
};

// A null result counts as 0 rows, so a reader that returns no records fails the comparison with 1
// instead of crashing the test.
template <class R> std::size_t rowsOf(const Records<R>& records) {
    return records ? records->size() : 0;
}

// Takes the lambdas that wrap a row reader; they cannot match the template above, whose R is
// deduced from a Records. The reader's bool is dropped, since a read that hands over nothing
// already shows as 0 rows.
std::size_t rowsOf(const std::function<bool(const eTavecDBCall::RowSink&)>& read) {
    std::size_t rows = 0;
    read([&](eTavecDBCall::RowTexts) { ++rows; });
    return rows;
}

TEST_F(ListColumnsTest, LargeListsReadNoColumnTheyDoNotShow) {
    using Sink = const eTavecDBCall::RowSink&;
    // Each read is kept as a function and not as a result, so that it runs inside the try block
    // below, where its error can be tied to its list.
    const struct {
        const char* list;
        std::function<std::size_t(eTavecDBCall&)> read;
    } lists[] = {
        {"members", [](eTavecDBCall& d) { return rowsOf(d.ShowCus()); }},
        {"members row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.ShowCusRows(r); }); }},
        {"member pick list", [](eTavecDBCall& d) { return rowsOf(d.ShowCustomersEnp()); }},
        {"member pick list SK", [](eTavecDBCall& d) { return rowsOf(d.ShowCustomersEnpSK()); }},
        {"members of a category", [](eTavecDBCall& d) { return rowsOf(d.ShowCustomersEnpByType("金")); }},
        {"retail orders", [](eTavecDBCall& d) { return rowsOf(d.ShowLSD()); }},
        {"retail orders row by row",
         [](eTavecDBCall& d) {
             // The member pointers name the columns the caller wants shown, so here the reader is
             // held to the ones the list asks for.
             return rowsOf([&](Sink r) { return d.ShowLSDRows({&LSDD::BH, &LSDD::MC}, r); });
         }},
        {"audited retail orders", [](eTavecDBCall& d) { return rowsOf(d.ShowLSD1()); }},
        {"a customer's retail orders", [](eTavecDBCall& d) { return rowsOf(d.ShowLSDByMC("张三")); }},
        {"rota", [](eTavecDBCall& d) { return rowsOf(d.PBSerach()); }},
        {"leave", [](eTavecDBCall& d) { return rowsOf(d.QJTBZSerach()); }},
        {"attendance", [](eTavecDBCall& d) { return rowsOf(d.CQSerach()); }},
        {"attendance row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.CQSerachRows({&CQ::BH}, r); }); }},
        {"training purchases", [](eTavecDBCall& d) { return rowsOf(d.ShowSJGMByBH("C1")); }},
        {"training consumptions", [](eTavecDBCall& d) { return rowsOf(d.ShowSJXF()); }},
        {"recharges", [](eTavecDBCall& d) { return rowsOf(d.ShowCZJLBH("C")); }},
        {"hand tags row by row",
         [](eTavecDBCall& d) {
             return rowsOf([&](Sink r) { return d.ShowSPRows({&SP::BH, &SP::Status}, r); });
         }},
        {"lockers row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.ShowCWRows({&CW::Rshop}, r); }); }},
        {"suppliers row by row",
         [](eTavecDBCall& d) {
             return rowsOf([&](Sink r) {
                 return d.ShowDealerRows({&Dealer::DealerName, &Dealer::Phone}, r);
             });
         }},
        {"service items row by row",
         [](eTavecDBCall& d) {
             return rowsOf([&](Sink r) { return d.ShowFWRows({&FWNR::MC, &FWNR::Price}, r); });
         }},
        {"exercises row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.XLXMSerachRows({&XLXM::MC}, r); }); }},
        {"activities row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.ShowHYHDRows({&HYHD::MC}, r); }); }},
        {"staff row by row",
         [](eTavecDBCall& d) {
             return rowsOf([&](Sink r) { return d.ShowEmployeeRows({&Employee::EmployeeName}, r); });
         }},
        {"coaches row by row",
         [](eTavecDBCall& d) {
             return rowsOf([&](Sink r) { return d.ShowWXGRows({&Employee::EmployeeName}, r); });
         }},
        {"receivables row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.ShowYSRows(r); }); }},
        {"payables row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.ShowYFRows(r); }); }},
        {"purchase orders row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.ShowCGRows({&CGDD::BH}, r); }); }},
        {"purchase returns row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.ShowTH1Rows({&CGTH::BH}, r); }); }},
        {"retail returns row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.ShowLSTHDRows({&LSTHD::BH}, r); }); }},
        {"current stock row by row",
         [](eTavecDBCall& d) { return rowsOf([&](Sink r) { return d.ShowDQKCRows(r); }); }},
    };
    eTavecDBCall dbc;
    for (const auto& l : lists) {
        try {
            // The count of 1 keeps the check honest: a list that found no row would never compute
            // the failing column, and would pass whatever it selected.
            EXPECT_EQ(l.read(dbc), 1u) << l.list;
        } catch (const db::DbError& error) {
            // Caught for each list separately, so one list that fails does not hide the result of
            // those after it.
            ADD_FAILURE() << l.list << " read a column it does not show: " << error.what();
        }
    }
}

} // namespace
} // namespace tavik
