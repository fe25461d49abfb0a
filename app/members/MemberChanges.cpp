#include "members/MemberChanges.h"

#include "core/Text.h"
#include "db/DbError.h"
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

MemberChangeOutcome changeMember(Id member, const std::vector<std::string>& v) {
    if (v.size() != 32)
        throw db::DbError("修改会员", db::LibraryError::BadArgument, "会员资料不完整");
    db::UnitOfWork work;
    auto dbc = newFacade();
    const auto stored = storedCard(*dbc, member);
    if (!stored)
        return MemberChangeOutcome::NoMember;
    const bool moved = !equalsIgnoreCase(v[0], *stored);
    if (moved && cardTaken(v[0]))
        return MemberChangeOutcome::CardTaken;
    if (dbc->ModCus(member, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                    v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25],
                    v[26], v[27], v[28], v[29], v[30], v[31]) == 0)
        return MemberChangeOutcome::NoMember;
    if (moved) {
        dbc->HKJ(*stored, v[0]);
        dbc->HKYS(*stored, v[0]);
    }
    work.commit();
    return MemberChangeOutcome::Changed;
}

MemberRemovalOutcome removeMember(Id member) {
    db::UnitOfWork work;
    auto dbc = newFacade();
    const auto card = storedCard(*dbc, member);
    if (!card || dbc->RemoveCustomer(member) == 0)
        return MemberRemovalOutcome::NoMember;
    dbc->DeleteYS(*card);
    dbc->DeleteJF(*card);
    work.commit();
    return MemberRemovalOutcome::Removed;
}

} // namespace tavik::ui::members
