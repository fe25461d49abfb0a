#pragma once

// The staff-side operations that check before they write, or write more than
// one row: each runs in one unit of work (all or nothing) and tells the
// window how it ended. No widgets here.

#include "facade/eTavecDBCall.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavik::ui::staff {

// A person's identity-card number as a staff record stores it: 15 figures,
// or 18 whose last may be the check letter X, typed "X" or "x" and stored
// "X" (about one number in eleven ends so). None for anything else: another
// length, a letter elsewhere, a blank, a sign or a full-width figure.
std::optional<std::string> identityCardNumber(std::string_view typed);

// Deleting a staff member or a coach. A row that is also an operator's login
// goes only when the operator deleting it may edit operators.
enum class Deletion { Deleted, Gone, OperatorKept };
Deletion deleteEmployee(Id employee, bool mayDeleteOperators);

// A rota entry as its dialogs hand it over.
struct RotaEntry {
    std::string outlet, shift, employee, date, number;
};
// Rota numbers stay unique: a leave record finds its entry by that number.
enum class RotaSave { Saved, NumberTaken, Gone };
RotaSave addRotaEntry(const RotaEntry& entry);
RotaSave modifyRotaEntry(Id entryId, const RotaEntry& entry);

// A handover of one rota entry to another employee, for leave or a swap.
struct HandOver {
    Id entryId = 0;
    std::string outlet, shift, formerEmployee, newEmployee, date, number, type, remark, rotaNumber;
};
enum class HandOverSave { Saved, EntryGone, NumberTaken };
// Stores the leave record and gives the entry (found by its ID) the new
// employee. A record number another record carries is refused (NumberTaken).
HandOverSave recordHandOver(const HandOver& handOver);

// A change of a leave record: its shift, date, employees, type and remark.
struct HandOverChange {
    Id recordId = 0;
    std::string shift, date, formerEmployee, newEmployee, type, remark, rotaNumber;
};
enum class HandOverChangeSave { Saved, RecordGone, EntryNotSingle };
// Rewrites the record and gives the one rota entry of its rota number the new
// employee; when no entry, or more than one, carries that number nothing changes.
HandOverChangeSave changeHandOver(const HandOverChange& change);

// Records stored under the number typed for them, checked in the same unit
// of work: NumberTaken, with nothing written, when a record of the kind
// carries that number already.
enum class NumberedSave { Saved, NumberTaken };

// A member's appointment with a coach, as its dialog hands it over (start
// and end as appointments store them: "2010-5-27 9:5").
struct Appointment {
    std::string number, type, card, coach, start, end, remark, handler;
};
NumberedSave addAppointment(const Appointment& appointment);

// A private-training purchase, or a consumption (which has no price or amount).
struct TrainingRecord {
    std::string number, memberName, card, coach, price, amount, hours, date, handler, remark;
};
NumberedSave addTrainingPurchase(const TrainingRecord& purchase);
NumberedSave addTrainingUse(const TrainingRecord& use);

} // namespace tavik::ui::staff
