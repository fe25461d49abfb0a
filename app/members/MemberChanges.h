#pragma once

// Changes to an enrolled member that reach beyond its row: a changed card
// number takes the card account and the charge lines with it, and a deleted
// member takes them away. Each is one unit of work.

#include "members/MemberDetails.h"
#include "ui/Texts.h"

namespace tavik::ui::members {

enum class MemberChangeOutcome {
    Changed,
    CardTaken, // the new card number is held by another member or a card account
    NoMember,  // no member has the ID (any more)
};

// Rewrites the member's row with `details`. The card number stored now is
// read inside the unit: when the new one differs from it (ASCII case aside),
// it must be free, and the card account and the charge lines of the stored
// number move to the new one. A refusal or a failure (thrown) writes nothing.
MemberChangeOutcome changeMember(Id member, const MemberDetails& details);

enum class MemberRemovalOutcome { Removed, NoMember };

// Deletes the member, then the charge lines and the card account of the card
// number stored with it (read inside the unit, not taken from a list that
// another desk may have outdated). A failure throws; nothing is deleted then.
MemberRemovalOutcome removeMember(Id member);

} // namespace tavik::ui::members
