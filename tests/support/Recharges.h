#pragma once

// A desk's recharge, as the recharge window makes it, and what the desk was
// answered: for tests of desks sharing a file.

#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "facade/eTavecDBCall.h"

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

} // namespace tavik::test
