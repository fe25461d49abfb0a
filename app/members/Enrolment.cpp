#include "members/Enrolment.h"

#include "core/Clock.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "ui/DocumentNumbers.h"
#include "ui/Library.h"
#include "ui/Texts.h"

namespace tavik::ui::members {

namespace {
// A statement refused by a UNIQUE index (or any constraint): the engine's
// primary result code 19 in the low byte of the library's error number.
bool refusedByConstraint(const db::DbError& error) {
    return (error.number() & 0xff) == 19;
}
} // namespace

bool cardTaken(const std::string& card) {
    auto dbc = newFacade();
    auto members = dbc->CusIDSerachByCusNumber(card);
    if (members && !members->empty())
        return true;
    auto accounts = dbc->ShowCustomersZHByNumber(card);
    return accounts && !accounts->empty();
}

EnrolmentOutcome enrol(const Enrolment& e) {
    const std::string& card = e.member.card;
    db::UnitOfWork work;
    // Checked inside the unit: no other desk can store the number between
    // this check and the insert.
    if (cardTaken(card))
        return EnrolmentOutcome::CardTaken;
    auto dbc = newFacade();
    try {
        withMemberValues(e.member, [&](const auto&... values) { return dbc->AddCus(values...); });
        dbc->AddJFNumber(card);
    } catch (const db::DbError& error) {
        if (refusedByConstraint(error))
            return EnrolmentOutcome::CardTaken;
        throw;
    }
    if (e.fee != Money()) {
        const QString line = newChargeNumber(work);
        const QString item = documentNumber(numbers::EnrolmentFee);
        dbc->AddYS1(s(line), s(item), card, e.fee.text(), Clock::now().stored(), e.handler, "未完成",
                    "入会费");
    }
    work.commit();
    return EnrolmentOutcome::Enrolled;
}

} // namespace tavik::ui::members
