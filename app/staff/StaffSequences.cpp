/*
 * Checks staff data and writes it in units of work. The functions that open a unit themselves
 * follow one pattern: check, write, and commit last, so an early return leaves nothing stored. A
 * count of zero from a modify or delete call is how they learn that the expected row was not
 * there. Appointments and training records instead pass their insert as a callback to
 * storeUnderNewNumber, which reports whether it was stored.
 */
#include "staff/StaffSequences.h"

#include "db/UnitOfWork.h"
#include "ui/DocumentNumbers.h"
#include "ui/Library.h"

#include <algorithm>

namespace tavik::ui::staff {

// Lengths are counted in bytes, and only the characters '0' to '9' pass as figures. The check
// letter is accepted by its form; its value is not calculated.
std::optional<std::string> identityCardNumber(std::string_view typed) {
    const auto figures = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (typed.size() == 15 && figures(typed))
        return std::string(typed);
    if (typed.size() != 18 || !figures(typed.substr(0, 17)))
        return std::nullopt;
    std::string number(typed);
    // Raised to a capital before the last test, which therefore needs to allow only 'X' besides a
    // figure.
    if (number.back() == 'x')
        number.back() = 'X';
    if (number.back() != 'X' && !figures(number.substr(17)))
        return std::nullopt;
    return number;
}

Deletion deleteEmployee(Id employee, bool mayDeleteOperators) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    // Tested before the delete and within the same unit of work.
    if (!mayDeleteOperators && dbc->EmployeeIsOperator(employee))
        return Deletion::OperatorKept;
    if (dbc->DeleteEmployee(employee) == 0)
        return Deletion::Gone;
    work.commit();
    return Deletion::Deleted;
}

namespace {
// Whether an entry other than `self` carries the number.
bool numberHeldByAnother(eTavecDBCall& dbc, const std::string& number, std::optional<Id> self) {
    // An empty number is never taken, so several entries may go without one.
    if (number.empty())
        return false;
    // While entry 7 is being modified, a holder with ID "7" is the entry itself and is passed
    // over, but a holder "9" makes the number taken. For a new entry there is no self, and any
    // holder counts.
    if (auto holders = dbc.PBSerachByBH(number))
        for (const PB& holder : *holders)
            if (!self || std::to_string(*self) != std::string_view(holder.ID))
                return true;
    return false;
}
} // namespace

RotaSave addRotaEntry(const RotaEntry& entry) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    if (numberHeldByAnother(*dbc, entry.number, std::nullopt))
        return RotaSave::NumberTaken;
    dbc->AddPB(entry.outlet, entry.shift, entry.employee, entry.date, entry.number);
    work.commit();
    return RotaSave::Saved;
}

RotaSave modifyRotaEntry(Id entryId, const RotaEntry& entry) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    if (numberHeldByAnother(*dbc, entry.number, entryId))
        return RotaSave::NumberTaken;
    if (dbc->ModifyPB(std::to_string(entryId), entry.outlet, entry.shift, entry.date, entry.employee,
                      entry.number) == 0)
        return RotaSave::Gone;
    work.commit();
    return RotaSave::Saved;
}

HandOverSave recordHandOver(const HandOver& h) {
    db::UnitOfWork work;
    // The check is given this unit of work, so it and the writes below belong together.
    if (numberTaken(numbers::HandOver, QString::fromStdString(h.number), work))
        return HandOverSave::NumberTaken;
    auto dbc = newFacade();
    dbc->AddQJTB(h.outlet, h.shift, h.formerEmployee, h.newEmployee, h.date, h.number, h.type, h.remark,
                 h.rotaNumber);
    // The leave record is already inserted here; returning without a commit withdraws it too when
    // the entry is gone.
    if (dbc->ModifyPB(std::to_string(h.entryId), h.outlet, h.shift, h.date, h.newEmployee, h.rotaNumber) == 0)
        return HandOverSave::EntryGone;
    work.commit();
    return HandOverSave::Saved;
}

HandOverChangeSave changeHandOver(const HandOverChange& c) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    if (dbc->ModifyQJTB(std::to_string(c.recordId), c.shift, c.date, c.formerEmployee, c.newEmployee, c.type,
                        c.remark) == 0)
        return HandOverChangeSave::RecordGone;
    // The change carries no entry ID, so the entry is reached by its rota number. On zero, the
    // rewrite of the record above is dropped as well.
    if (dbc->ModifyPB1(c.rotaNumber, c.newEmployee) == 0)
        return HandOverChangeSave::EntryNotSingle;
    work.commit();
    return HandOverChangeSave::Saved;
}

namespace {
NumberedSave storedAs(bool stored) {
    return stored ? NumberedSave::Saved : NumberedSave::NumberTaken;
}
} // namespace

NumberedSave addAppointment(const Appointment& a) {
    // The number goes in twice, once to be checked and once inside the insert; both must be the
    // same one.
    return storedAs(storeUnderNewNumber(numbers::Appointment, QString::fromStdString(a.number), [&] {
        newFacade()->AddSJYY(a.start, a.type, a.number, a.card, a.end, a.coach, a.remark, a.handler);
    }));
}

NumberedSave addTrainingPurchase(const TrainingRecord& r) {
    return storedAs(storeUnderNewNumber(numbers::TrainingPurchase, QString::fromStdString(r.number), [&] {
        newFacade()->AddSJGM(r.number, r.memberName, r.card, r.coach, r.price, r.amount, r.hours, r.date,
                             r.handler, r.remark);
    }));
}

NumberedSave addTrainingUse(const TrainingRecord& r) {
    return storedAs(storeUnderNewNumber(numbers::TrainingUse, QString::fromStdString(r.number), [&] {
        newFacade()->AddSJXF(r.number, r.memberName, r.card, r.coach, r.hours, r.date, r.handler, r.remark);
    }));
}

} // namespace tavik::ui::staff
