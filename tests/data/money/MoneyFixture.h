#pragma once

#include "db/Command.h"
#include "db/DbError.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <string>

namespace tavik::test {

// A database with a few members and their card accounts, for the money tests.
class MoneyTest : public TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        // The card-account table belongs to the member area; the settlement
        // needs only these columns of it.
        exec("CREATE TABLE IF NOT EXISTS jf (jfID INTEGER PRIMARY KEY, CustomerNumber TEXT COLLATE NOCASE, "
             "ZHYE REAL DEFAULT 0, JF REAL DEFAULT 0)");
    }

    // A member and its card account.
    void addMember(const std::string& card, const std::string& name, double balance = 0, double points = 0) {
        const auto connectionOpened = connect();
        db::Connection& connection = *connectionOpened;
        db::Command(connection, "INSERT INTO cus (CustomerNumber, CustomerName) VALUES (?, ?)")
            .bind({card, name})
            .execute();
        db::Command(connection, "INSERT INTO jf (CustomerNumber, ZHYE, JF) VALUES (?, ?, ?)")
            .bind({card, balance, points})
            .execute();
    }

    // An open product line of `card` worth `amount`, made now.
    static void addOpenLine(eTavecDBCall& dbc, const std::string& card, const std::string& item,
                            const std::string& amount) {
        ASSERT_EQ(dbc.AddYS2("SKD201052790503", "P01", card, amount, "2010-5-27 9:05:03", "李四", "未完成",
                             item, "1", "1", "", amount),
                  1);
    }

    Id lastLine() { return std::stoll(scalar("SELECT max(YSID) FROM ys")); }
};

// The number of the DbError `f` throws, or 0 when it throws none.
template <class F> int errorNumber(F&& f) {
    try {
        f();
    } catch (const db::DbError& error) {
        return error.number();
    }
    return 0;
}

} // namespace tavik::test
