/*
 * Covers the stock documents: receipts (rkd), issues (ckd), transfers (zkd) with their lines
 * (zkdnr), and adjustments (kctz) with theirs (tznr). A test adds a document, lists it, takes the
 * ID from the listed record and uses that to read, change or delete it. Lines are tied to their
 * header only by the document number as text, so either can exist without the other. The last test
 * also takes in cq and lsdd and compares two ways of reading a list, as records and row by row.
 */
#include "StockFixture.h"

#include <functional>

namespace tavik {
namespace {

using test::treadmill;

class DocumentRecordsTest : public test::StockFixture {};

// Holds a quote, a semicolon and a comment mark, which would break a statement if the text were
// pasted into it. It has to come back unchanged from the fields it is stored in.
const std::string odd = "O'Brien -- '; DROP TABLE rkd; --";

TEST_F(DocumentRecordsTest, ReceiptsAndIssuesListWithoutTheirWarehouseLatestFirst) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddRKD("RKD1", "CGDD1", "2010-5-26", odd, odd, "采购入库", "主仓"), 1);
    // The date is given with slashes, padded and without seconds. It is read back as "2010-5-27
    // 9:05:00": month and day lose their zeros and the seconds are added.
    EXPECT_EQ(dbc.AddRKD("RKD2", "LSDD1", "2010/05/27 9:05", "李四", "", "退货入库", "分仓"), 1);
    EXPECT_EQ(dbc.AddCKD("CKD1", "CGTH1", "2010-5-27", odd, odd, "退货出库", "主仓"), 1);

    auto receipts = dbc.ShowRKD();
    ASSERT_EQ(receipts->size(), 2u);
    EXPECT_EQ((*receipts)[0].BH, "RKD2");
    EXPECT_EQ((*receipts)[0].DateOn, "2010-5-27 9:05:00");
    EXPECT_EQ((*receipts)[1].Employee, odd);
    for (const auto& r : *receipts) {
        // AddRKD takes no status; a new receipt starts as 未审核. The list leaves the warehouse empty
        // and only the read by ID fills it.
        EXPECT_EQ(r.Status, "未审核");
        EXPECT_TRUE(r.CK.empty());
        EXPECT_TRUE(r.MC.empty());
    }
    // Records hold the ID as text, the calls by ID take a number. std::stoll throws on an empty
    // text, so this works only with a list that fills the ID.
    const Id first = std::stoll((*receipts)[1].ID);
    // Copied on purpose: the list returned by the call dies at the end of the statement, and a
    // reference to its front would dangle.
    const RKDRecord byId = dbc.ShowRKDByID(first)->front();
    EXPECT_EQ(byId.CK, "主仓");
    EXPECT_EQ(byId.Descri, "O'Brien -- '; DROP TABLE rkd; --");

    // The arguments are ordered differently from AddRKD: the type comes before the date here and
    // after the remark there. They are all texts, so a swap would compile. No document number is
    // passed, and the number and status stay as they were.
    EXPECT_EQ(dbc.ModifyRKD(first, "CGDD9", "采购入库", "2010-6-1", "王五", "改", "分仓"), 1);
    const RKDRecord changed = dbc.ShowRKDByID(first)->front();
    EXPECT_EQ(changed.BH, "RKD1");
    EXPECT_EQ(changed.DDBH, "CGDD9");
    EXPECT_EQ(changed.CK, "分仓");
    EXPECT_EQ(changed.Status, "未审核");
    EXPECT_EQ(dbc.ShowRKD()->front().BH, "RKD1"); // now the latest

    const CKDRecord issue = dbc.ShowCKD()->front();
    EXPECT_EQ(issue.LX, "退货出库");
    EXPECT_TRUE(issue.CK.empty());
    EXPECT_EQ(dbc.ShowCKDByID(std::stoll(issue.ID))->front().CK, "主仓");
    // The result is the number of rows removed. Once the row is gone, a repeat gives 0 and the
    // read by ID gives an empty list; neither throws.
    EXPECT_EQ(dbc.RemoveCKD(std::stoll(issue.ID)), 1);
    EXPECT_EQ(dbc.RemoveCKD(std::stoll(issue.ID)), 0);
    EXPECT_TRUE(dbc.ShowCKDByID(std::stoll(issue.ID))->empty());
    // No issue has the ID 999. A change that meets no row gives 0 rather than an error.
    EXPECT_EQ(dbc.ModifyCKD(999, "", "", "2010-5-27", "", "", ""), 0);
}

TEST_F(DocumentRecordsTest, SearchesRunTheWindowsQueryOverTheirOwnTableOnly) {
    eTavecDBCall dbc;
    dbc.AddRKD("RKD1", "CGDD1", "2010-5-26", "张三", "", "采购入库", "主仓");
    dbc.AddRKD("RKD2", "CGDD2", "2010-5-28", "李四", "", "采购入库", "主仓");
    // The bounds are written out with padding and time, so all of 28 May lies inside them: RKD2 of
    // that day is found and RKD1 of 26 May is not.
    auto found = dbc.ShowRKDByWN("select BH from rkd where rkdid>=1 and DateOn between ? and ?",
                                 {std::string("2010-05-27 00:00:00"), std::string("2010-05-28 23:59:59")});
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().BH, "RKD2");
    EXPECT_TRUE(found->front().ID.empty()); // only what the query selects
    EXPECT_TRUE(found->front().CK.empty());

    dbc.AddCKD("CKD1", "CGTH1", "2010-5-27", "张三", "", "退货出库", "主仓");
    dbc.KCTZ("KCTZD1", "盘盈盘亏", "主仓", "2010-5-27", "张三", "");
    // The table may be written in another case, here Ckd. The percent sign belongs to the value
    // and still acts as a wildcard for LIKE.
    EXPECT_EQ(
        dbc.ShowCKDByWN("select * from Ckd where Ckdid>=1 and Employee like ?", {std::string("张%")})->size(),
        1u);
    EXPECT_EQ(dbc.ShowKCTZByWN("select * from kctz where kctzid>=1 and LX = ?", {std::string("盘盈盘亏")})
                  ->front()
                  .BH,
              "KCTZD1");

    // Each search reads its own table only. Refused are another document table, an update, a
    // second statement behind a valid one, and a column of employee renamed to a field the record
    // has.
    const std::function<void()> refused[] = {
        [&] { dbc.ShowRKDByWN("select * from ckd"); },
        [&] { dbc.ShowCKDByWN("update ckd set Status = '已审核'"); },
        [&] { dbc.ShowKCTZByWN("select * from kctz; delete from kctz"); },
        [&] { dbc.ShowRKDByWN("select Password as BH from employee"); },
    };
    for (const auto& call : refused)
        EXPECT_THROW(call(), db::DbError);
    // The refused update and deletion must not have run, even in part: the issue still has its
    // first status and the adjustment is still there.
    EXPECT_EQ(count("SELECT count(*) FROM ckd WHERE Status = '未审核'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM kctz"), 1);
}

TEST_F(DocumentRecordsTest, ADocumentNumberIsNeverTakenTwice) {
    // The table name is kept beside the call so that the same steps can count the rows of
    // whichever document is being tried.
    struct Case {
        const char* table;
        std::function<Rows(eTavecDBCall&)> add;
    };
    // The four calls take their arguments in different orders, so each is wrapped to one
    // signature. All use NO1, and each first call succeeds: a number has to be unique within its
    // own table, not across documents.
    const Case cases[] = {
        {"rkd", [](auto& d) { return d.AddRKD("NO1", "C1", "2010-5-27", "", "", "采购入库", "主仓"); }},
        {"ckd", [](auto& d) { return d.AddCKD("NO1", "L1", "2010-5-27", "", "", "零售出库", "主仓"); }},
        {"zkd", [](auto& d) { return d.ZKD("NO1", "主仓", "分仓", "2010-5-27", "", ""); }},
        {"kctz", [](auto& d) { return d.KCTZ("NO1", "盘盈盘亏", "主仓", "2010-5-27", "", ""); }},
    };
    for (const auto& c : cases) {
        eTavecDBCall dbc;
        EXPECT_EQ(c.add(dbc), 1) << c.table;
        // The second call has to throw and its description has to name the duplicate number. A
        // call that returns is reported, and the row count below is checked in either case.
        try {
            c.add(dbc);
            ADD_FAILURE() << c.table << ": a second document took the number";
        } catch (const db::DbError& e) {
            EXPECT_NE(e.description().find("编号重复"), std::string::npos) << e.description();
        }
        EXPECT_EQ(count(std::string("SELECT count(*) FROM ") + c.table), 1) << c.table;
    }

    eTavecDBCall dbc;
    dbc.KCTZ("NO2", "坏件销毁", "主仓", "2010-5-27", "", "");
    // The adjustments are listed by date and, within one date, by ID. Both rows have the same
    // date, so the last one is NO2.
    const Id second = std::stoll(dbc.ShowKCTZ()->back().ID);
    // NO1 is already in kctz from the loop above. Moving to it is refused, while saving under its
    // present number works, so the duplicate check must not count the row being changed.
    EXPECT_THROW(dbc.ModifyKCTZ(second, "NO1", "坏件销毁", "主仓", "2010-5-27", "", ""), db::DbError);
    EXPECT_EQ(dbc.ModifyKCTZ(second, "NO2", "盘盈盘亏", "主仓", "2010-5-27", "", ""), 1); // its own number
}

TEST_F(DocumentRecordsTest, BadLineValuesAndDatesAreRefused) {
    const auto& p = treadmill;
    using Call = std::function<void(eTavecDBCall&, const std::string&, const std::string&)>;
    // (quantity, price): the amount follows the price
    const Call lineWriters[] = {
        [&](auto& d, auto& q, auto& v) { d.AddZKNR(p.type, p.name, p.brand, p.model, q, v, v, "ZKD1"); },
        [&](auto& d, auto& q, auto& v) {
            d.AddTZNR(p.type, p.name, p.brand, p.model, q, v, v, "", "无", "TZ1");
        },
        [&](auto& d, auto& q, auto& v) {
            d.ModifyZKNR(1, p.type, p.name, p.brand, p.model, q, v, v, "", "", "ZKD1");
        },
        [&](auto& d, auto& q, auto& v) {
            d.ModifyTZNR(1, p.type, p.name, p.brand, p.model, q, v, v, "", "", "TZ1");
        },
    };
    // One side of each pair is bad and the other is valid. Negative values are refused here
    // although the stock ledger takes negative quantities. "1 or 1=1" and "10元" begin with digits,
    // so the whole text has to be a number, not just its start.
    const std::pair<const char*, const char*> bad[] = {
        {"", "10"}, {"-1", "10"}, {"abc", "10"}, {"1 or 1=1", "10"}, {"1", ""}, {"1", "-10"}, {"1", "10元"},
    };
    eTavecDBCall dbc;
    // One good line in each table; the counts after the loop show that these are untouched and
    // that no other line like them was added.
    dbc.AddZKNR(p.type, p.name, p.brand, p.model, "1", "10", "10", "ZKD1");
    dbc.AddTZNR(p.type, p.name, p.brand, p.model, "1", "10", "10", "", "无", "TZ1");
    // Four writers times seven pairs make 28 calls, and each has to throw. The message names the
    // writer by its place in the array above.
    for (std::size_t w = 0; w < std::size(lineWriters); ++w)
        for (const auto& [quantity, price] : bad)
            EXPECT_THROW(lineWriters[w](dbc, quantity, price), db::DbError)
                << "writer " << w << " quantity '" << quantity << "' price '" << price << "'";
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr WHERE sl = 1 AND jhj = 10"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM tznr WHERE jhsl = 1 AND jhdj = 10"), 1);

    // The dates are an empty text, a word, a month and day that do not exist, and a piece of SQL.
    const std::function<void()> badDates[] = {
        [&] { dbc.AddRKD("R1", "C1", "", "", "", "", ""); },
        [&] { dbc.AddCKD("C1", "T1", "明天", "", "", "", ""); },
        [&] { dbc.ZKD("Z1", "主仓", "分仓", "2010-13-45", "", ""); },
        [&] { dbc.KCTZ("K1", "盘盈盘亏", "主仓", "'; --", "", ""); },
    };
    for (const auto& call : badDates)
        EXPECT_THROW(call(), db::DbError);
    // The four counts are added up, so a header stored by any of the refused calls makes the sum
    // differ from 0.
    EXPECT_EQ(
        count("SELECT (SELECT count(*) FROM rkd) + (SELECT count(*) FROM ckd) + (SELECT count(*) FROM zkd) + "
              "(SELECT count(*) FROM kctz)"),
        0);
}

TEST_F(DocumentRecordsTest, TransferLinesGoWithTheNumberNotTheHeader) {
    eTavecDBCall dbc;
    const auto& p = treadmill;
    // No header ZKD1 exists yet. The line is accepted all the same, because the number is stored
    // as plain text and not checked against zkd.
    EXPECT_EQ(dbc.AddZKNR(p.type, p.name, p.brand, p.model, "4", "12.5", "50", "ZKD1"),
              1); // before its header
    EXPECT_EQ(dbc.AddZKNR(odd, odd, p.brand, p.model, "1", "3", "3", "ZKD1"), 1);
    EXPECT_EQ(dbc.ZKD("ZKD1", "主仓", "分仓", "2010-5-27", "张三", odd), 1);
    const ZKDRecord header = dbc.ShowZKD()->front();
    EXPECT_EQ(header.CKC, "主仓");
    EXPECT_EQ(header.CKR, "分仓");
    EXPECT_EQ(header.Descri, odd);
    EXPECT_EQ(header.Status, "未审核");

    auto lines = dbc.ShowZKNR("ZKD1");
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].SL, "4");
    EXPECT_EQ((*lines)[0].JHJ, "12.5");
    EXPECT_EQ((*lines)[1].MC, odd);
    // The number was the search value and is not repeated in the lines.
    EXPECT_TRUE((*lines)[0].BH.empty());

    const Id line = std::stoll((*lines)[0].ID);
    // AddZKNR has no arguments for remark and colour, so both columns stay NULL until ModifyZKNR
    // sets them.
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr WHERE Descri IS NULL AND color IS NULL"), 2);
    // The remark comes before the colour in the argument list. Both are texts, so the read of the
    // color column that follows would catch a swap.
    EXPECT_EQ(
        dbc.ModifyZKNR(line, p.type, p.name, p.brand, p.model, "5", "12.5", "62.5", "备注", "红", "ZKD1"), 1);
    EXPECT_EQ(scalar("SELECT color FROM zkdnr WHERE zkdnrID = " + std::to_string(line)), "红");
    EXPECT_EQ(dbc.ShowZKNRByID(line)->front().JSumFee, "62.5");

    const Id id = std::stoll(header.ID);
    // ModifyZKD takes no document number, so the header keeps ZKD1 and its lines remain attached.
    // The two warehouses change places here.
    EXPECT_EQ(dbc.ModifyZKD(id, "分仓", "主仓", "2010-5-28", "李四", ""), 1);
    const ZKDRecord changed = dbc.ShowZKDByID(id)->front();
    EXPECT_EQ(changed.BH, "ZKD1");
    EXPECT_EQ(changed.CKC, "分仓");
    EXPECT_EQ(changed.DateOn, "2010-5-28");

    // Deleting works in three steps: the header alone, then one line by its ID, then what is left
    // under the number. The last step gives 1 because one of the two lines is already gone.
    EXPECT_EQ(dbc.DeleteZKD(id), 1);
    EXPECT_EQ(dbc.ShowZKNR("ZKD1")->size(), 2u); // the lines go separately
    EXPECT_EQ(dbc.DeleteZKDNR(line), 1);
    EXPECT_EQ(dbc.DeleteZKDNRByBH("ZKD1"), 1);
    EXPECT_TRUE(dbc.ShowZKNR("ZKD1")->empty());
}

TEST_F(DocumentRecordsTest, AdjustmentsListByDateAndARenumberedHeaderLeavesItsLines) {
    eTavecDBCall dbc;
    const auto& p = treadmill;
    // The later date is added first, so the order checked below comes from the dates and not from
    // the order of adding. Adjustments run earliest first, the reverse of receipts.
    dbc.KCTZ("KCTZD2", "坏件销毁", "主仓", "2010-5-28", "李四", "");
    dbc.KCTZ("KCTZD1", "盘盈盘亏", "分仓", "2010-5-26", "张三", odd);
    dbc.AddTZNR(p.type, p.name, p.brand, p.model, "2", "99.5", "199", odd, "无", "KCTZD1");

    auto headers = dbc.ShowKCTZ();
    ASSERT_EQ(headers->size(), 2u);
    EXPECT_EQ((*headers)[0].BH, "KCTZD1"); // earliest first
    EXPECT_EQ((*headers)[0].Descri, odd);
    EXPECT_EQ((*headers)[0].TZSJ, "2010-5-26");

    const TZNRRecord line = dbc.ShowTZNR("KCTZD1")->front();
    EXPECT_EQ(line.JHSL, "2");
    EXPECT_EQ(line.JHSumFee, "199");
    EXPECT_EQ(line.Color, "无");
    EXPECT_EQ(line.Descri, odd);
    EXPECT_TRUE(line.BH.empty());
    EXPECT_EQ(dbc.ShowTZNRByID(std::stoll(line.ID))->front().PP, p.brand);

    const Id id = std::stoll((*headers)[0].ID);
    // Unlike the changes to receipts and transfers, this one takes a document number and can
    // replace it. The lines are not carried along: KCTZD3 has none and KCTZD1 keeps its one.
    EXPECT_EQ(dbc.ModifyKCTZ(id, "KCTZD3", "盘盈盘亏", "分仓", "2010-5-26", "张三", ""), 1);
    EXPECT_TRUE(dbc.ShowTZNRByBH("KCTZD3")->empty());
    EXPECT_EQ(dbc.ShowTZNRByBH("KCTZD1")->size(), 1u);
    EXPECT_EQ(dbc.ShowKCTZByID(id)->front().Status, "未审核");

    EXPECT_EQ(dbc.DeleteTZNRByID(std::stoll(line.ID)), 1);
    // The only line was just deleted by its ID, so nothing is left under the number and the result
    // is 0.
    EXPECT_EQ(dbc.DeleteTZNRByBH("KCTZD1"), 0);
    EXPECT_EQ(dbc.DeleteTZD(id), 1);
    EXPECT_TRUE(dbc.ShowKCTZByID(id)->empty());
}

} // namespace
} // namespace tavik

namespace tavik {
namespace {

// A list read row by row hands, row for row and in the same order, the texts
// its reader puts in the records: dates in display form (midnight without its
// time), blanks trimmed, NULL empty, rows of one date by their ID.
template <class R, class Reader, class RowReader>
void expectRowsAsRecords(Reader reader, RowReader rowReader, std::initializer_list<RecordText R::*> shown) {
    eTavecDBCall dbc;
    // Both readers are passed as pointers to member functions, so one body serves every list.
    const auto records = (dbc.*reader)();
    // A failed ASSERT leaves this helper and not the test that called it, so the lists after this
    // one are still compared.
    ASSERT_TRUE(records);
    // The texts handed to the callback are copied into strings of their own, to be compared once
    // the reading is over.
    std::vector<std::vector<std::string>> rows;
    EXPECT_TRUE((dbc.*rowReader)(
        shown, [&](eTavecDBCall::RowTexts texts) { rows.emplace_back(texts.begin(), texts.end()); }));
    ASSERT_EQ(rows.size(), records->size());
    // Without this, two empty lists would agree and the comparison would prove nothing.
    ASSERT_GE(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const R& record = (*records)[i];
        // A row starts with the ID, which is not asked for, followed by the requested texts. That
        // is why it is one longer than the request and why the counter below starts at 1.
        ASSERT_EQ(rows[i].size(), shown.size() + 1);
        EXPECT_EQ(rows[i][0], record.ID.view()) << "row " << i;
        std::size_t c = 1;
        for (RecordText R::*property : shown)
            EXPECT_EQ(rows[i][c++], (record.*property).view()) << "row " << i << " text " << c - 1;
    }
}

TEST_F(DocumentRecordsTest, ListsReadRowByRowHandTheTextsOfTheirReadersRecords) {
    // Four rows each: two of one date (one at midnight in another), a NULL
    // date and a text date; blanks around texts; a missing text.
    for (const char* table : {"rkd", "ckd"})
        exec(std::string("INSERT INTO ") + table +
             " (BH, ddbh, DateOn, Employee, Descri, lx, ck, Status) VALUES "
             "('B1', ' C1 ', '2010-05-27 09:05:03', '张三 ', NULL, '采购入库', '主仓', '未审核'), "
             "('B2', NULL, '2010-05-27 09:05:03', 42, ' x ', NULL, NULL, '已审核'), "
             "('B3', 'C3', '2011-01-01 00:00:00', '', '', '', '', ''), "
             "('B4', 'C4', NULL, 'a', 'b', 'c', 'd', 'e'), "
             "('B5', 'C5', 'soon', 'a', 'b', 'c', 'd', 'e')");
    // Z1 and Z2 share a midnight, which is shown without its time; Z3 lies one second before the
    // next midnight and has to keep it.
    exec("INSERT INTO zkd (BH, ckc, CKr, dateon, Employee, Descri, Status) VALUES "
         "('Z1', '主仓 ', '分仓', '2010-05-27 00:00:00', '张三', NULL, '未审核'), "
         "('Z2', NULL, '分仓', '2010-05-27 00:00:00', 7, '  ', '已审核'), "
         "('Z3', '主仓', NULL, '2012-02-29 23:59:59', '', '', ''), "
         "('Z4', 'a', 'b', NULL, 'c', 'd', 'e')");
    exec("INSERT INTO kctz (BH, LX, CK, TZSJ, Employee, Descri, Status) VALUES "
         "('T1', '盘盈盘亏', '主仓', '2010-05-27 10:00:00', '张三', NULL, '未审核'), "
         "('T2', NULL, ' 分仓', '2010-05-27 10:00:00', 7, '  ', '已审核'), "
         "('T3', '坏件销毁', NULL, '2009-12-31 00:00:00', '', '', ''), "
         "('T4', 'a', 'b', NULL, 'c', 'd', 'e')");
    // The last row has an unpadded text where the others have a full date or NULL. Both readers
    // have to show and place it alike.
    exec("INSERT INTO cq (rshop, employee, QJ, cd, zt, kg, bh, dateon) VALUES "
         "('总店', '张三 ', '是', NULL, '', '1', 'E1', '2010-05-27 08:00:00'), "
         "(NULL, '李四', '', '是', '是', '', 'E2', '2010-05-27 00:00:00'), "
         "('分店', 3, '', '', '', '', NULL, NULL), "
         "('分店', '王五', '', '', '', '', 'E3', '2010-5-27')");
    exec(
        "INSERT INTO lsdd (BH, MC, CK, DateOn, Employee, Descri, SKFS, FPBH, Phone, Address, Status) VALUES "
        "('L1', '顾客', '主仓', '2010-05-27 09:05:03', '张三', NULL, '现金', 'F1', ' 123 ', '街', '未审核'), "
        "('L2', NULL, '主仓', '2010-05-27 09:05:03', 5, '', '', '', '', '', '已审核'), "
        "('L3', 'a', 'b', '2009-01-01 00:00:00', 'c', 'd', 'e', 'f', 'g', 'h', 'i'), "
        "('L4', 'a', 'b', NULL, 'c', 'd', 'e', 'f', 'g', 'h', 'i')");

    expectRowsAsRecords<RKDRecord>(&eTavecDBCall::ShowRKD, &eTavecDBCall::ShowRKDRows,
                                   {&RKDRecord::BH, &RKDRecord::DDBH, &RKDRecord::DateOn, &RKDRecord::LX,
                                    &RKDRecord::Status, &RKDRecord::Employee, &RKDRecord::Descri,
                                    &RKDRecord::CK});
    // Only five fields are requested, starting with the remark. The texts have to follow the order
    // of the request, not that of the table.
    expectRowsAsRecords<CKDRecord>(
        &eTavecDBCall::ShowCKD, &eTavecDBCall::ShowCKDRows,
        {&CKDRecord::Descri, &CKDRecord::BH, &CKDRecord::DateOn, &CKDRecord::DDBH, &CKDRecord::Employee});
    expectRowsAsRecords<ZKDRecord>(&eTavecDBCall::ShowZKD, &eTavecDBCall::ShowZKDRows,
                                   {&ZKDRecord::BH, &ZKDRecord::CKC, &ZKDRecord::CKR, &ZKDRecord::DateOn,
                                    &ZKDRecord::Status, &ZKDRecord::Employee, &ZKDRecord::Descri});
    expectRowsAsRecords<KCTZRecord>(&eTavecDBCall::ShowKCTZ, &eTavecDBCall::ShowKCTZRows,
                                    {&KCTZRecord::BH, &KCTZRecord::LX, &KCTZRecord::TZSJ,
                                     &KCTZRecord::Employee, &KCTZRecord::CK, &KCTZRecord::Status,
                                     &KCTZRecord::Descri});
    expectRowsAsRecords<CQRecord>(&eTavecDBCall::CQSerach, &eTavecDBCall::CQSerachRows,
                                  {&CQRecord::Rshop, &CQRecord::BH, &CQRecord::Employee, &CQRecord::DateOn,
                                   &CQRecord::CD, &CQRecord::ZT, &CQRecord::QJ, &CQRecord::KG});
    expectRowsAsRecords<LSDDRecord>(&eTavecDBCall::ShowLSD, &eTavecDBCall::ShowLSDRows,
                                    {&LSDDRecord::BH, &LSDDRecord::FPBH, &LSDDRecord::MC,
                                     &LSDDRecord::Address, &LSDDRecord::Phone, &LSDDRecord::CK,
                                     &LSDDRecord::SKFS, &LSDDRecord::DateOn, &LSDDRecord::Status,
                                     &LSDDRecord::Employee, &LSDDRecord::Descri});
}

} // namespace
} // namespace tavik
