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
    const std::vector<std::string>& v = e.member;
    if (v.size() != 32)
        throw db::DbError("新增会员", db::LibraryError::BadArgument, "会员资料不完整");
    const std::string& card = v[0];
    db::UnitOfWork work;
    // Checked inside the unit: no other desk can store the number between
    // this check and the insert.
    if (cardTaken(card))
        return EnrolmentOutcome::CardTaken;
    auto dbc = newFacade();
    try {
        dbc->AddCus(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
                    v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26],
                    v[27], v[28], v[29], v[30], v[31]);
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
