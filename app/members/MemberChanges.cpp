/*
 * Changes or removes a member found by ID, together with the rows that are tied to it by card
 * number. Both operations read the stored card number inside the unit of work before they touch
 * the member row, because the later calls need that number to find those rows. The commit comes
 * last, so a refusal on the way stores nothing.
 */
#include "members/MemberChanges.h"

#include "core/Text.h"
#include "db/UnitOfWork.h"
#include "members/Enrolment.h"
#include "ui/Library.h"

#include <optional>

namespace tavik::ui::members {

namespace {
// The card number stored with the member, or none when no member has the ID.
std::optional<std::string> storedCard(eTavecDBCall& dbc, Id member) {
    auto found = dbc.ShowCusByID(member);
    if (!found || found->empty())
        return std::nullopt;
    return found->back().CustomerNumber.str();
}
} // namespace

MemberChangeOutcome changeMember(Id member, const MemberDetails& details) {
    const std::string& card = details.card;
    db::UnitOfWork work;
    auto dbc = newFacade();
    const auto stored = storedCard(*dbc, member);
    if (!stored)
        return MemberChangeOutcome::NoMember;
    // Going from A001 to a001 is not a move. cardTaken ignores case and would find the member's
    // own row, refusing the change as a duplicate.
    const bool moved = !equalsIgnoreCase(card, *stored);
    if (moved && cardTaken(card))
        return MemberChangeOutcome::CardTaken;
    const Rows changed =
        withMemberValues(details, [&](const auto&... values) { return dbc->ModCus(member, values...); });
    if (changed == 0)
        return MemberChangeOutcome::NoMember;
    if (moved) {
        dbc->HKJ(*stored, card);
        dbc->HKYS(*stored, card);
    }
    work.commit();
    return MemberChangeOutcome::Changed;
}

MemberRemovalOutcome removeMember(Id member) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    // This must come before RemoveCustomer: once the member row is gone, its ID no longer leads to
    // the card number that DeleteYS and DeleteJF need.
    const auto card = storedCard(*dbc, member);
    if (!card || dbc->RemoveCustomer(member) == 0)
        return MemberRemovalOutcome::NoMember;
    dbc->DeleteYS(*card);
    dbc->DeleteJF(*card);
    work.commit();
    return MemberRemovalOutcome::Removed;
}

} // namespace tavik::ui::members
