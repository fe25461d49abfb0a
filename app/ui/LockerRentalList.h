#pragma once

// The list of locker rentals, as the rental windows and the reminders show it.

#include "facade/eTavecDBCall.h"
#include "ui/ReportList.h"

#include <optional>

namespace tavik::ui {

// Its columns: locker, member, phone, kind, dates, money, clerk, memo.
QList<ListColumn> lockerRentalColumns();

// Fills `list` with the rentals ending within `endingWithin` days (ShowCWZYTX),
// or with every rental when none (ShowCWZYMX), read row by row.
void fillLockerRentals(ReportList& list, std::optional<Id> endingWithin);

} // namespace tavik::ui
