// Whether a document number is stored already: every numbered column the
// library knows, on a real file.

#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tavik {
namespace {

class DocumentNumbersTest : public test::TestDatabase {
protected:
    void store(const std::string& table, const std::string& column, const std::string& number) {
        const auto connectionOpened = connect();
        db::Connection& connection = *connectionOpened;
        db::Command(connection, "INSERT INTO " + table + " (" + column + ") VALUES (?)")
            .bind({number})
            .execute();
    }
    void forget(const std::string& table, const std::string& column, const std::string& number) {
        const auto connectionOpened = connect();
        db::Connection& connection = *connectionOpened;
        db::Command(connection, "DELETE FROM " + table + " WHERE " + column + " = ?")
            .bind({number})
            .execute();
    }
};

struct Column {
    const char* name; // as a caller names it
    const char* table;
    const char* column;
};
const std::vector<Column> columns = {
    {"ys", "ys", "YSBH"},     {"ys.BH", "ys", "BH"},       {"skjl", "skjl", "BH"},   {"yf", "yf", "YFBH"},
    {"hyhd", "hyhd", "BH"},   {"cgdd", "cgdd", "BH"},      {"ddnr", "ddnr", "bh"},   {"cgth", "cgth", "BH"},
    {"thnr", "thnr", "BH"},   {"lsdd", "lsdd", "BH"},      {"lsthd", "lsthd", "BH"}, {"pb", "pb", "bh"},
    {"qjtb", "qjtb", "bh"},   {"qjtb.BH1", "qjtb", "bh1"}, {"sjgm", "sjgm", "BH"},   {"sjxf", "sjxf", "BH"},
    {"sjyy", "sjyy", "BH"},   {"rkd", "rkd", "BH"},        {"ckd", "ckd", "BH"},     {"zkd", "zkd", "BH"},
    {"zkdnr", "zkdnr", "bh"}, {"kctz", "kctz", "BH"},      {"tznr", "tznr", "bh"},
};

// A number stored in one column is taken there, in any case and with blanks
// around it, and nowhere else; a quote in the number is part of the value.
TEST_F(DocumentNumbersTest, ANumberIsTakenInTheColumnThatHoldsItOnly) {
    const std::string number = "No'1--";
    eTavecDBCall dbc;
    for (const Column& holder : columns) {
        SCOPED_TRACE(holder.name);
        EXPECT_FALSE(dbc.DocumentNumberTaken(holder.name, number));
        store(holder.table, holder.column, number);
        for (const Column& other : columns)
            EXPECT_EQ(dbc.DocumentNumberTaken(other.name, number), &other == &holder) << other.name;
        EXPECT_TRUE(dbc.DocumentNumberTaken(holder.name, "NO'1--"));
        EXPECT_TRUE(dbc.DocumentNumberTaken(holder.name, " no'1-- "));
        EXPECT_FALSE(dbc.DocumentNumberTaken(holder.name, "No'2--"));
        EXPECT_FALSE(dbc.DocumentNumberTaken(holder.name, "' OR '1'='1"));
        EXPECT_FALSE(dbc.DocumentNumberTaken(holder.name, "No'1"));
        forget(holder.table, holder.column, number);
    }
}

// Several columns: taken when any of them holds the number. Every name is
// one of the library's: a list with any other is refused, whatever the rest
// would have found.
TEST_F(DocumentNumbersTest, AListIsTakenWhenAnyOfItsColumnsHoldsTheNumber) {
    store("ddnr", "bh", "CGD201052753");
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.DocumentNumberTaken("cgdd,ddnr", "CGD201052753"));
    EXPECT_TRUE(dbc.DocumentNumberTaken(" CGDD , DDNR ", "cgd201052753"));
    EXPECT_TRUE(dbc.DocumentNumberTaken("ddnr,cgdd", "CGD201052753"));
    EXPECT_FALSE(dbc.DocumentNumberTaken("cgdd,cgth,thnr", "CGD201052753"));
    for (const char* names : {"ddnr,employee", "employee,ddnr", "ddnr,", ",ddnr", "", " ", "ddnr;cgdd",
                              "ddnr where 1=1 --", "ddnr.bh", "ys.YSBH", "employee.Password"})
        EXPECT_THROW(dbc.DocumentNumberTaken(names, "CGD201052753"), db::DbError) << names;
}

// A number is looked up as a unit takes it, holding every desk's write lock:
// each look-up seeks its column's index, never reading the whole table (the
// charge lines alone may be a million rows).
TEST_F(DocumentNumbersTest, EveryLookUpSeeksAnIndex) {
    const auto connection = db::threadConnection(path());
    std::string looked;
    sqlite3_trace_v2(
        db::asFile(*connection).handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            *static_cast<std::string*>(context) = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            return 0;
        },
        &looked);
    eTavecDBCall dbc;
    for (const Column& column : columns) {
        looked.clear();
        dbc.DocumentNumberTaken(column.name, "N1");
        std::string plan;
        db::Command explain(*connection, "EXPLAIN QUERY PLAN " + looked);
        for (auto rs = explain.open(); !rs.eof(); rs.moveNext())
            plan += rs.text(3) + "\n";
        EXPECT_NE(plan.find("USING"), std::string::npos) << column.name << ": " << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << column.name << ": " << plan;
    }
    sqlite3_trace_v2(db::asFile(*connection).handle(), 0, nullptr, nullptr);
}

} // namespace
} // namespace tavik
