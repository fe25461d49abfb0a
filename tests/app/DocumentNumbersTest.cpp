// The one maker of document numbers: which stored numbers each kind gives
// way to, and the next second it takes instead.

#include "UiTest.h"

#include "core/Clock.h"
#include "db/UnitOfWork.h"
#include "goods/GoodsSequences.h"
#include "staff/StaffSequences.h"
#include "ui/DocumentNumbers.h"

#include <functional>
#include <string>
#include <vector>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// These tests pin how document numbers are built from the program clock and checked against the
// database. Raw SQL seeds a number in a chosen table column, then the number maker or a save
// function runs and its answer is compared with a fixed text or a row count. The clock and the
// tables are shared state, so the loops empty the tables they fill before the next case, and a
// test needing another moment sets the clock first. The first test covers which columns count, the
// second covers numbers typed by hand, and the third covers the step to a later second.
class DocumentNumbersTest : public UiTest {};

// The maker's number as text a failure prints.
std::string made(const NumberKind& kind) {
    // Asking reserves nothing: the same number comes back on each call until a row carrying it is
    // stored, so the tests can ask repeatedly.
    return documentNumber(kind).toStdString();
}

// Both names are pasted into the SQL as identifiers.
struct Column {
    const char* table;
    const char* column;
};
struct Kind {
    const NumberKind* kind;
    const char* now;  // the number at 2010-05-27 09:05:03
    const char* next; // the one a second later
    // Each of these columns must be enough by itself to make the number taken.
    std::vector<Column> counting;
    // A column where the same number must not matter. It may sit in a counting table, as ys.YSBH
    // does for the enrolment fee, which counts ys.BH.
    Column notCounting;
};

TEST_F(DocumentNumbersTest, EachKindGivesWayToTheNumbersItsDocumentsCarry) {
    // Date and time parts are joined without leading zeros, in two layouts. With the hour,
    // 2010-5-27 9:05:03 gives 2010 5 27 9 5 3, as in SKD2010527953. Without it, only minute and
    // second follow the date, 2010 5 27 5 3, as in HDD201052753. Charges and training purchases
    // share the prefix SKD but differ in layout.
    const std::vector<Kind> kinds = {
        {&numbers::Charge,
         "SKD2010527953",
         "SKD2010527954",
         {{"ys", "YSBH"}, {"skjl", "BH"}},
         {"sjgm", "BH"}},
        {&numbers::EnrolmentFee, "RHF2010527953", "RHF2010527954", {{"ys", "BH"}}, {"ys", "YSBH"}},
        {&numbers::PaymentVoucher, "FKD2010527953", "FKD2010527954", {{"yf", "YFBH"}}, {"yf", "BH"}},
        {&numbers::Activity, "HDD201052753", "HDD201052754", {{"hyhd", "BH"}}, {"ys", "BH"}},
        {&numbers::PurchaseOrder,
         "CGD201052753",
         "CGD201052754",
         {{"cgdd", "BH"}, {"ddnr", "bh"}},
         {"cgth", "BH"}},
        {&numbers::PurchaseReturn,
         "CGTHD201052753",
         "CGTHD201052754",
         {{"cgth", "BH"}, {"thnr", "BH"}},
         {"cgdd", "BH"}},
        {&numbers::StockReceipt, "RKD201052753", "RKD201052754", {{"rkd", "BH"}}, {"ckd", "BH"}},
        {&numbers::StockIssue, "CKD201052753", "CKD201052754", {{"ckd", "BH"}}, {"rkd", "ddbh"}},
        {&numbers::Transfer,
         "ZKD201052753",
         "ZKD201052754",
         {{"zkd", "BH"}, {"zkdnr", "bh"}},
         {"tznr", "bh"}},
        {&numbers::Adjustment,
         "KCTZD201052753",
         "KCTZD201052754",
         {{"kctz", "BH"}, {"tznr", "bh"}},
         {"zkdnr", "bh"}},
        {&numbers::Rota, "PB2010527953", "PB2010527954", {{"pb", "bh"}, {"qjtb", "bh1"}}, {"qjtb", "bh"}},
        {&numbers::HandOver, "QJTB2010527953", "QJTB2010527954", {{"qjtb", "bh"}}, {"qjtb", "bh1"}},
        {&numbers::Appointment, "YYD201052753", "YYD201052754", {{"sjyy", "BH"}}, {"sjyy", "bh1"}},
        {&numbers::TrainingPurchase, "SKD201052753", "SKD201052754", {{"sjgm", "BH"}}, {"ys", "YSBH"}},
        {&numbers::TrainingUse, "XFD201052753", "XFD201052754", {{"sjxf", "BH"}}, {"sjgm", "BH"}},
    };
    // Sets this one column and leaves the others unset, so a row can affect the result through no
    // other number column.
    const auto store = [this](const Column& c, const QString& number) {
        exec(std::string("INSERT INTO ") + c.table + " (" + c.column + ") VALUES ('" + number.toStdString() +
             "')");
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.now);
        EXPECT_EQ(made(*k.kind), k.now);
        // This row stays in place while the counting columns are tried below.
        store(k.notCounting, QString::fromLatin1(k.now));
        EXPECT_EQ(made(*k.kind), k.now) << k.notCounting.table << '.' << k.notCounting.column;
        // Each column of the kind counts on its own, whatever the case.
        for (const Column& c : k.counting) {
            // Stored in lower case while the maker builds capitals, so a case-sensitive lookup
            // would miss it and return the number unchanged.
            store(c, QString::fromLatin1(k.now).toLower());
            EXPECT_EQ(made(*k.kind), k.next) << c.table << '.' << c.column;
            // Frees the number so the next column is tested alone. The condition spares the row
            // stored for notCounting when it is in the same table, since its value here is NULL.
            exec(std::string("DELETE FROM ") + c.table + " WHERE " + c.column + " IS NOT NULL");
        }
        exec(std::string("DELETE FROM ") + k.notCounting.table);
    }
    // The charge maker, taken inside its unit of work, is the same kind.
    exec("INSERT INTO ys (YSBH) VALUES ('SKD2010527953'); INSERT INTO skjl (BH) VALUES ('SKD2010527954')");
    // The two columns are searched together: second 53 is taken in ys and 54 in skjl, so the first
    // free number ends in 55.
    db::UnitOfWork work;
    EXPECT_EQ(newChargeNumber(work).toStdString(), "SKD2010527955");
}

// A number typed for a new record is checked in the unit of work that stores
// it, against every column its kind counts: taken (whatever the case), the
// record is refused and nothing is written; carried only by a record of
// another kind, it is stored.
TEST_F(DocumentNumbersTest, ARecordTypedUnderANumberItsKindCarriesIsRefused) {
    struct Store {
        const char* what;
        // Reduces the different result enums to one answer: true only for Saved, false for every
        // other outcome.
        std::function<bool(const std::string& number)> saved;
        const char* table; // where the record goes
        std::vector<Column> counting;
        Column notCounting;
    };
    // Everything but the number stays constant, so a refused and an accepted save differ only in
    // the number and what is stored.
    const auto header = [](const std::string& number) {
        return goods::DocumentHeader{.number = number,
                                     .supplier = "供货商",
                                     .warehouse = "一号库",
                                     .date = "2010-5-27",
                                     .handler = "张三",
                                     .remark = ""};
    };
    const auto training = [](const std::string& number) {
        return staff::TrainingRecord{.number = number,
                                     .memberName = "王五",
                                     .card = "A01",
                                     .coach = "李四",
                                     .price = "100",
                                     .amount = "100",
                                     .hours = "1",
                                     .date = "2010-5-27",
                                     .handler = "张三",
                                     .remark = ""};
    };
    const std::vector<Store> stores = {
        {"purchase order",
         [&](const std::string& n) { return goods::addOrderHeader(header(n)) == goods::HeaderSave::Saved; },
         "cgdd",
         {{"cgdd", "BH"}, {"ddnr", "bh"}},
         {"cgth", "BH"}},
        {"purchase return",
         [&](const std::string& n) { return goods::addReturnHeader(header(n)) == goods::HeaderSave::Saved; },
         "cgth",
         {{"cgth", "BH"}, {"thnr", "BH"}},
         {"cgdd", "BH"}},
        {"appointment",
         [](const std::string& n) {
             return staff::addAppointment({.number = n,
                                           .type = "私教",
                                           .card = "A01",
                                           .coach = "李四",
                                           .start = "2010-5-27 9:0",
                                           .end = "2010-5-27 10:0",
                                           .remark = "",
                                           .handler = "张三"}) == staff::NumberedSave::Saved;
         },
         "sjyy",
         {{"sjyy", "BH"}},
         {"sjgm", "BH"}},
        {"training purchase",
         [&](const std::string& n) {
             // Purchases and uses take the same record but go to sjgm and sjxf, and each must
             // ignore numbers found in the other's table.
             return staff::addTrainingPurchase(training(n)) == staff::NumberedSave::Saved;
         },
         "sjgm",
         {{"sjgm", "BH"}},
         {"sjxf", "BH"}},
        {"training use",
         [&](const std::string& n) {
             return staff::addTrainingUse(training(n)) == staff::NumberedSave::Saved;
         },
         "sjxf",
         {{"sjxf", "BH"}},
         {"sjgm", "BH"}},
    };
    const auto rows = [this](const char* table) {
        return count(std::string("SELECT count(*) FROM ") + table);
    };
    for (const Store& store : stores) {
        SCOPED_TRACE(store.what);
        for (const Column& c : store.counting) {
            exec(std::string("INSERT INTO ") + c.table + " (" + c.column + ") VALUES ('no7')");
            // Counted after seeding, because the seeded row may be in the record's own table: for
            // a purchase order it is 1 when seeding cgdd and 0 when seeding ddnr.
            const auto before = rows(store.table);
            EXPECT_FALSE(store.saved("NO7")) << c.table << '.' << c.column;
            EXPECT_EQ(rows(store.table), before);
            exec(std::string("DELETE FROM ") + c.table);
        }
        exec(std::string("INSERT INTO ") + store.notCounting.table + " (" + store.notCounting.column +
             ") VALUES ('NO8')");
        // Also shows that the record's other fields are acceptable, so the refusals above come
        // from the number.
        EXPECT_TRUE(store.saved("NO8"));
        EXPECT_EQ(count(std::string("SELECT count(*) FROM ") + store.table + " WHERE BH = 'NO8'"), 1);
        // Both tables must be emptied: the NO8 left in cgth by the purchase order case would make
        // the purchase return case, which counts cgth.BH, refuse its own NO8.
        exec(std::string("DELETE FROM ") + store.table + "; DELETE FROM " + store.notCounting.table);
    }
}

// A taken number gives way to the next second, across the minute, the hour
// and the day; a number only shown is never looked up.
TEST_F(DocumentNumbersTest, ATakenNumberGivesWayToTheNextSecond) {
    // Seconds 58 and 59 are both stored as taken, so the maker has to step twice, reaching
    // 2011-1-1 0:00:00. That reads 2011 1 1 0 0 without the hour and 2011 1 1 0 0 0 with it.
    Clock::setFixed(DateTime{2010, 12, 31, 23, 59, 58});
    exec("INSERT INTO rkd (BH) VALUES ('RKD201012315958'), ('RKD201012315959');"
         " INSERT INTO pb (bh) VALUES ('PB20101231235958'), ('PB20101231235959')");
    EXPECT_EQ(made(numbers::StockReceipt), "RKD20111100");
    EXPECT_EQ(made(numbers::Rota), "PB201111000");

    Clock::setFixed(DateTime{2010, 5, 27, 9, 59, 59});
    exec(
        "INSERT INTO zkdnr (bh) VALUES ('ZKD20105275959'); INSERT INTO ys (YSBH) VALUES ('SKD201052795959')");
    // One second past 9:59:59 is 10:00:00, and this layout has no hour, so only the zero minute
    // and second follow the date.
    EXPECT_EQ(made(numbers::Transfer), "ZKD201052700");
    // The same text is stored in ys.YSBH, which would move a charge number on, yet the receipt's
    // number comes back unchanged.
    EXPECT_EQ(made(numbers::RechargeReceipt), "SKD201052795959");
}

} // namespace
} // namespace tavik::test
