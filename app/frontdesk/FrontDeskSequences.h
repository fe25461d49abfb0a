#pragma once

// The front desk's operations that write more than one row: each runs in one
// unit of work, so either every row is written or none is, and takes the
// charge number it stores inside it (ui/DocumentNumbers.h). They take values
// the windows have checked and know no widgets; a library failure throws.

#include "core/Money.h"
#include "facade/eTavecDBCall.h"

#include <QString>

namespace tavik::frontdesk {

// The card number that walk-in sales are charged to.
inline const QString WalkInCustomer = QStringLiteral("1001");

// A walk-in sale of `count` tickets from `firstTicket` on, at `unitPrice`
// each, paid in cash: `due` is the amount the window shows as due (the
// price of one ticket; a run's 应收, which the clerk may change), and the
// change is worked out from it.
struct TicketSale {
    QString firstTicket;
    int count = 1;
    Money unitPrice;
    Money due;
    Money received;
    QString remark;
    QString operatorName;

    Money change() const { return received - due; }
};
// The sale row, the payment record and a settled charge line for the walk-in
// customer (its unit price the ticket's, its quantity the count).
void sellTickets(const TicketSale& sale);

// A locker rented to a member: the locker row picked (its number and ID), the
// rental period (dates as the pickers give them) and its amounts.
struct LockerRental {
    QString card, memberName;
    QString lockerNumber;
    Id lockerId = 0;
    QString start, end;
    QString category;
    Money rent, deposit;
    QString remark, handler;

    Money total() const { return rent + deposit; }
};
enum class RentalOutcome { Rented, LockerNotFree };
// The rental row, the locker marked "使用" and an open charge line for rent
// plus deposit. A locker that is no longer free (or no longer exists under
// that number) writes nothing.
RentalOutcome rentLocker(const LockerRental& rental);

// The return of one rental (by its ID), refunding `refund`.
struct LockerReturn {
    Id rentalId = 0;
    QString lockerNumber;
    QString card;
    QString handler; // the rental's handler
    Money refund;
};
enum class ReturnOutcome { Returned, AlreadyReturned };
// Frees that rental's locker, removes the rental and writes the refund as an
// open negative charge line. A rental already gone writes nothing.
ReturnOutcome returnLocker(const LockerReturn& giveBack);

// A member activity as its add and modify windows hand it over: the dates as
// the pickers give them, the fee checked.
struct ActivityDetails {
    QString number, name, description;
    QString start, end, planned;
    QString handler, status, remark;
    Money fee;
};
enum class ActivitySave { Saved, NumberTaken, Gone };
// Stores a new activity under its typed number, refused (NumberTaken) when
// a stored activity carries that number: asked in the same unit of work, so
// two desks never both store it.
ActivitySave addActivity(const ActivityDetails& activity);
// Changes a stored activity (by its ID). A number changed to one another
// activity carries is refused (NumberTaken); Gone when the activity was
// removed meanwhile.
ActivitySave modifyActivity(Id activityId, const ActivityDetails& activity);

// One member's sign-up for an activity.
struct SignUp {
    QString card;
    QString time; // the sign-up time as the window makes it
    QString activityNumber, activityName;
    QString handler;
    Money fee;
    QString remark;
};
enum class SignUpOutcome { SignedUp, ActivityGone };
// The sign-up and, when the fee is not 0, the member's open charge line for
// it. An activity that no longer carries the number (removed or renumbered
// at another desk meanwhile) writes nothing.
SignUpOutcome signUp(const SignUp& signUp);
// A sign-up as a list showed it: its ID and what its removal takes back by.
struct ListedSignUp {
    Id id = 0;
    QString card;
    QString activityNumber;
    Money fee;
};
enum class SignUpRemoval { Removed, ChangedOrGone };
// Removes the sign-up a list showed and the open charge line its fee made:
// the first open line of its card, activity number and fee. The stored
// sign-up is read inside the unit: when it is gone, or no longer records the
// card, activity number (both ignoring case, as the file compares them) and
// fee the list showed, nothing is written (ChangedOrGone). A charge already
// settled stays.
SignUpRemoval removeSignUp(const ListedSignUp& listed);
// Whether the activity (by its ID) has sign-ups.
bool hasSignUps(Id activityId);
// Removes a finished or cancelled ("完成", "取消") activity that has no
// sign-ups, both read in the same unit of work: an activity another desk set
// back to planned, or signed a member up for, meanwhile stays. Returns
// whether the activity went.
enum class ActivityRemoval { Removed, NotFinished, HasSignUps, Gone };
ActivityRemoval removeActivity(Id activityId);

// Hand tags or lockers numbered first to last (counting up) for one outlet,
// all with `status`. Returns how many were added (none when first > last).
enum class NumberKind { HandTag, Locker };
int addNumberRange(NumberKind kind, int first, int last, const QString& outlet, const QString& status);

} // namespace tavik::frontdesk
