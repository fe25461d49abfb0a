/*
 * Carries out the front desk's writes: ticket sales, locker rentals and returns, activities,
 * sign-ups and number ranges. Except in addActivity and hasSignUps, an operation opens a
 * db::UnitOfWork before its first library call and ends with commit(); a return or exception
 * before that leaves nothing written. Rows a window picked earlier are read again inside the unit,
 * and a row count other than 1 from a key step is reported as an outcome instead of being
 * committed. Amounts and dates reach the facade as text.
 */
#include "frontdesk/FrontDeskSequences.h"

#include "core/Clock.h"
#include "db/UnitOfWork.h"
#include "ui/DocumentNumbers.h"
#include "ui/Library.h"
#include "ui/Texts.h"

namespace tavik::frontdesk {

using ui::amountText;
using ui::newFacade;
using ui::q;
using ui::s;

namespace {
const std::string Open = "未完成";
// Compared exactly with the stored status, so it has to stay the same text as the first entry of
// Statuses in HandTagsAndLockers.cpp; otherwise newly added lockers could not be rented.
const std::string FreeLocker = "空闲";

std::string money(Money amount) {
    return s(amountText(amount));
}
std::string now() {
    return s(ui::dateText(Clock::now()));
}
} // namespace

// The due amount is taken as given, not recomputed from price and count. Three tickets at 20 with
// due 60 and 100 received give a change of 40; if the clerk lowers due to 55, the change is 45 and
// the charge line carries 55.
void sellTickets(const TicketSale& sale) {
    const std::string ticket = s(sale.firstTicket), count = std::to_string(sale.count);
    const std::string due = money(sale.due), seller = s(sale.operatorName), remark = s(sale.remark);
    db::UnitOfWork work;
    const QString charge = ui::newChargeNumber(work);
    auto dbc = newFacade();
    dbc->AddSKSP(ticket, count, due, remark);
    // A run is recorded by its first ticket number only; the count goes into the sale row and the
    // charge line.
    dbc->AddSKJL(seller, now(), money(sale.received), money(sale.change()), "现金方式", ticket, ticket,
                 ticket, "0");
    // Written as "完成" rather than Open because the cash has already been taken.
    dbc->AddYS4(s(charge), ticket, s(WalkInCustomer), due, due, now(), now(), seller, "完成", remark, "现金",
                money(sale.unitPrice), count);
    work.commit();
}

RentalOutcome rentLocker(const LockerRental& rental) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    bool free = false;
    // The ID alone is not enough: a locker renumbered since it was picked fails the number
    // comparison and counts as not free. No result leaves `free` false.
    if (auto lockers = dbc->ShowCWByID(rental.lockerId))
        for (const auto& locker : *lockers)
            free = q(locker.BH) == rental.lockerNumber && std::string_view(locker.Status) == FreeLocker;
    if (!free)
        return RentalOutcome::LockerNotFree;
    const std::string number = s(rental.lockerNumber), card = s(rental.card), total = money(rental.total());
    dbc->AddCWGZY(card, s(rental.memberName), number, s(rental.start), s(rental.end), s(rental.category),
                  total, s(rental.remark), money(rental.rent), money(rental.deposit), s(rental.handler),
                  rental.lockerId);
    // The rental row has been added by now, so returning without commit() is what keeps it from
    // staying behind when the locker could not be marked.
    if (dbc->ModifyCW2(number, rental.lockerId) != 1)
        return RentalOutcome::LockerNotFree;
    // Rent 100 and deposit 50 make one open line of 150. It carries the rental's start, where
    // returnLocker passes the current time.
    dbc->AddYS2(s(ui::newChargeNumber(work)), number, card, total, s(rental.start), s(rental.handler), Open,
                "储物柜租用", "1", "1", "1", "0");
    work.commit();
    return RentalOutcome::Rented;
}

ReturnOutcome returnLocker(const LockerReturn& giveBack) {
    const std::string number = s(giveBack.lockerNumber);
    db::UnitOfWork work;
    auto dbc = newFacade();
    // The locker is found through the rental, so it is freed before the rental goes.
    dbc->ModifyCW3(number, giveBack.rentalId);
    // Decides whether this return counts: if another desk removed the rental first, leaving
    // without commit() also undoes the freeing above, so a locker rented out again is not
    // released.
    if (dbc->DeleteCWGZY(number, giveBack.rentalId) != 1)
        return ReturnOutcome::AlreadyReturned;
    // The sign turns the charge into a refund: 50 to give back is stored as -50.
    dbc->AddYS2(s(ui::newChargeNumber(work)), number, s(giveBack.card), money(-giveBack.refund), now(),
                s(giveBack.handler), Open, "储物柜退还", "1", "1", "1", "0");
    work.commit();
    return ReturnOutcome::Returned;
}

ActivitySave addActivity(const ActivityDetails& a) {
    // The number check and the write are handed over together, so there is no unit or commit()
    // here. A false result is read as a taken number; other failures have to come as exceptions.
    const bool stored = ui::storeUnderNewNumber(ui::numbers::Activity, a.number, [&] {
        newFacade()->AddHYHD(s(a.name), s(a.start), s(a.end), s(a.number), s(a.planned), s(a.status),
                             s(a.handler), money(a.fee), s(a.description), s(a.remark));
    });
    return stored ? ActivitySave::Saved : ActivitySave::NumberTaken;
}

ActivitySave modifyActivity(Id activityId, const ActivityDetails& a) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    const auto stored = dbc->ShowHYHDByID(activityId);
    if (!stored || stored->empty())
        return ActivitySave::Gone;
    // Its own number is no clash; any other is checked as a new one.
    const bool renumbered = q(stored->front().BH).compare(a.number.trimmed(), Qt::CaseInsensitive) != 0;
    // Stored "A12" against typed " a12 " is not a renumbering, so the check is skipped; it would
    // otherwise find the activity's own row and refuse the save.
    if (renumbered && ui::numberTaken(ui::numbers::Activity, a.number, work))
        return ActivitySave::NumberTaken;
    if (dbc->ModifyHYHD(activityId, s(a.name), s(a.start), s(a.end), s(a.handler), money(a.fee), s(a.planned),
                        s(a.status), s(a.description), s(a.remark), s(a.number)) != 1)
        return ActivitySave::Gone;
    work.commit();
    return ActivitySave::Saved;
}

SignUpOutcome signUp(const SignUp& signUp) {
    const std::string fee = money(signUp.fee), number = s(signUp.activityNumber), card = s(signUp.card);
    db::UnitOfWork work;
    auto dbc = newFacade();
    // Checked inside the unit: an activity removed at another desk meanwhile
    // keeps neither a sign-up nor an open fee line.
    bool activityThere = false;
    // A sign-up carries the activity's number, not its ID, so the whole list is searched for that
    // number, ignoring case.
    if (auto activities = dbc->ShowHYHD())
        for (const auto& activity : *activities)
            activityThere =
                activityThere || q(activity.BH).compare(signUp.activityNumber, Qt::CaseInsensitive) == 0;
    if (!activityThere)
        return SignUpOutcome::ActivityGone;
    dbc->AddBM(card, s(signUp.time), number, s(signUp.handler), fee, s(signUp.remark));
    // A free activity gets its sign-up row only, and no charge number is drawn for it.
    if (signUp.fee != Money())
        dbc->AddYS3(s(ui::newChargeNumber(work)), number, card, fee, now(), s(signUp.handler), Open,
                    s(signUp.activityName), fee, "1");
    work.commit();
    return SignUpOutcome::SignedUp;
}

SignUpRemoval removeSignUp(const ListedSignUp& listed) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    // The list may be older than another desk's change: only the sign-up
    // it showed, as it showed it, goes.
    const auto stored = dbc->ShowBMByID(listed.id);
    if (!stored || stored->empty())
        return SignUpRemoval::ChangedOrGone;
    const CusRecord& signUp = stored->front();
    const QString activityNumber = q(signUp.BH);
    // A stored price that cannot be read counts as 0, so it matches only a listed fee of 0 and no
    // charge line is looked for.
    const Money fee = ui::amountOf(signUp.Price.view()).value_or(Money());
    // The order matters: RemoveBM stands last, so it runs only once card, number and fee all
    // agree. A fee listed as 50 but now stored as 60 stops before anything is removed.
    if (q(signUp.CustomerNumber).compare(listed.card, Qt::CaseInsensitive) != 0 ||
        activityNumber.compare(listed.activityNumber, Qt::CaseInsensitive) != 0 || fee != listed.fee ||
        dbc->RemoveBM(listed.id) != 1)
        return SignUpRemoval::ChangedOrGone;
    if (fee != Money())
        if (auto open = dbc->ShowSKByMC(signUp.CustomerNumber.str()))
            for (const auto& line : *open)
                if (q(line.BH).compare(activityNumber, Qt::CaseInsensitive) == 0 &&
                    ui::amountOf(line.SumFee.view()) == fee) {
                    // One sign-up takes back one line: with two equal lines of 50 for the same
                    // card and activity, the second stays. Finding no line is no error, and the
                    // removal is still committed.
                    dbc->RemoveYS(std::stoll(line.ID.str()));
                    break;
                }
    work.commit();
    return SignUpRemoval::Removed;
}

// Goes from the ID to the stored number, since sign-ups are looked up by number. An unknown ID
// also gives false, so removeActivity checks that the activity exists first.
bool hasSignUps(Id activityId) {
    auto dbc = newFacade();
    if (auto found = dbc->ShowHYHDByID(activityId))
        for (const auto& activity : *found)
            if (auto signUps = dbc->ShowCustomerBM(activity.BH); signUps && !signUps->empty())
                return true;
    return false;
}

ActivityRemoval removeActivity(Id activityId) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    // The status as stored, not as a list showed it earlier.
    const auto stored = dbc->ShowHYHDByID(activityId);
    if (!stored || stored->empty())
        return ActivityRemoval::Gone;
    // Every status but these two blocks the removal, an empty one included.
    if (const QString status = q(stored->front().Status);
        status != QStringLiteral("取消") && status != QStringLiteral("完成"))
        return ActivityRemoval::NotFinished;
    // Called while `work` is still open, so that the answer and the removal belong to one unit.
    if (hasSignUps(activityId))
        return ActivityRemoval::HasSignUps;
    if (dbc->RemoveHYHD(activityId) != 1)
        return ActivityRemoval::Gone;
    work.commit();
    return ActivityRemoval::Removed;
}

int addNumberRange(NumberKind kind, int first, int last, const QString& outlet, const QString& status) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    const Rows added = kind == NumberKind::HandTag ? dbc->AddSPRange(first, last, s(outlet), s(status))
                                                   : dbc->AddCWRange(first, last, s(outlet), s(status));
    work.commit();
    // The cast has room for what the add dialog sends: its bounds run from -32768 to 32767, at
    // most 65536 numbers.
    return static_cast<int>(added);
}

} // namespace tavik::frontdesk
