#pragma once

// A desk's recharge, as the recharge window makes it, and what the desk was
// answered: for tests of desks sharing a file.

#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/DatabaseCopy.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace tavik::test {

// One recharge: the log row and the balance together or not at all.
// `beforeCommit` runs after its last statement.
inline bool recharge(const std::string& card, const std::string& amount, const std::string& handler,
                     const std::function<void()>& beforeCommit = {}) {
    db::UnitOfWork work;
    eTavecDBCall dbc;
    dbc.AddCZJL(amount, "2010-5-27 9:05:03", handler, card, "甲", "");
    if (dbc.ChZ(card, amount) != 1)
        return false;
    if (beforeCommit)
        beforeCommit();
    work.commit();
    return true;
}

enum Outcome : int { NotTried, Done, Refused, Failed };

// A unit's outcome: done, refused with the sentence of a file being copied
// in (`inDoubt`), or anything else.
inline Outcome outcomeOf(const std::function<bool()>& unit, const std::string& inDoubt) {
    try {
        return unit() ? Done : Failed;
    } catch (const db::DbError& error) {
        return error.number() == db::LibraryError::DatabaseInDoubt && error.description() == inDoubt ? Refused
                                                                                                     : Failed;
    } catch (...) {
        return Failed;
    }
}

// The test's file holding card C1 with its account, for desks recharging
// it, and the files made beside it.
class RechargeDatabase : public TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C1', '甲');"
             "INSERT INTO jf (CustomerNumber) VALUES ('C1')");
    }
    std::string beside(const std::string& name) const {
        return (std::filesystem::path(path()).parent_path() / name).string();
    }
    // The club's backup of the test's file, which then gets `recharges`
    // more: the backup is behind it.
    std::string backupThenRecharge(int recharges = 1) {
        const std::string backup = beside("backup.db");
        db::backupDatabase(path(), backup);
        for (int i = 0; i < recharges; ++i)
            exec("INSERT INTO czjl (JE, Employee, CusBH) VALUES (5, '备份后', 'C1'); "
                 "UPDATE jf SET ZHYE = ZHYE + 5 WHERE CustomerNumber = 'C1'");
        return backup;
    }
    // A file the desks serve, made from the test's, which the test keeps as
    // it is: $TAVIK_DB names it, and no connection is open to it yet; the
    // desks served it before (asServed), so no desk waits for it as a copy.
    std::string servedCopy() {
        const std::string served = beside("served.db");
        std::filesystem::copy_file(path(), served, std::filesystem::copy_options::overwrite_existing);
        asServed(served);
        setenv("TAVIK_DB", served.c_str(), 1);
        db::releaseThreadConnection();
        return served;
    }
};

} // namespace tavik::test
