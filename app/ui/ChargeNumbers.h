#pragma once

// The numbers charge lines and receipts carry: "SKD" and the clock to the
// second (SKD201277953). Every area that writes a charge line or settles one
// takes its number here.

#include <QString>

namespace tavik::db {
class UnitOfWork;
}

namespace tavik::ui {

// A charge number no charge line and no receipt record carries yet (a taken
// one gives way to the next second). It is taken inside the unit of work
// that stores it, so no other desk can store the same number meanwhile.
QString newChargeNumber(const db::UnitOfWork& storingIt);

} // namespace tavik::ui
