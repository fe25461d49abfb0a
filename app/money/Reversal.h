#pragma once

// The income statistics' "反结算": one settled charge line reopened, and the
// stock it issued at the checkout taken back, together or not at all.

#include "ui/Texts.h"

namespace tavik::ui::money {

enum class ReversalOutcome {
    Reversed,
    NotSettled, // the line is open already (reversed meanwhile) or gone
};

// Reverses in one unit of work. The line must still be settled when the unit
// starts, so a second reversal (by this desk or another) never takes back a
// further stock row of the same receipt. Reopening keeps what the settlement
// wrote to the card, the receipt log and the money account. A refusal or a
// failure (thrown) writes nothing.
ReversalOutcome reverseSettlement(Id line);

} // namespace tavik::ui::money
