#pragma once

// Enrolment of a new member: the member row, its card account and the joining
// fee, written together or not at all.

#include "core/Money.h"
#include "members/MemberDetails.h"

#include <string>

namespace tavik::ui::members {

struct Enrolment {
    MemberDetails member;
    // The joining fee; a fee of 0 charges nothing.
    Money fee;
    // Who is charged as handler of the fee's charge line (the consultant).
    std::string handler;
};

enum class EnrolmentOutcome { Enrolled, CardTaken };

// Whether a member or a card account already holds the card number (case and
// trailing blanks aside, as the lookups compare).
bool cardTaken(const std::string& card);

// Enrols in one unit of work. A card number already held (found by the check
// inside the unit, or refused by the database's unique index) is CardTaken
// and writes nothing. Otherwise it writes the member, its card account and,
// for a fee other than 0, the open charge line "入会费" whose numbers (SKD…,
// RHF…) no charge line holds yet. Any other failure throws; nothing is
// written then.
EnrolmentOutcome enrol(const Enrolment& enrolment);

} // namespace tavik::ui::members
