#pragma once

// Document numbers: a prefix, then the year, month and day of the library's
// clock without leading zeros, then the hour, minute and second, or the
// minute and second only (SKD201052795 3 is "SKD", 2010-5-27, 9:05:03). Every
// kind of number the program makes is listed here once, with the numbered
// columns (eTavecDBCall::DocumentNumberTaken) whose stored numbers it must
// never repeat.

#include <QString>

#include <functional>

namespace tavik::db {
class UnitOfWork;
}

namespace tavik::ui {

// The clock parts a number carries after the date. A number without the hour
// comes round again at the same minute and second of every hour: the check
// against the stored numbers is what keeps it unique.
enum class NumberTime { HourMinuteSecond, MinuteSecond };

struct NumberKind {
    const char* prefix;
    NumberTime parts;
    // The numbered columns, separated by commas, where a stored number counts
    // as taken; empty for a number only shown, never stored.
    const char* takenIn;
};

namespace numbers {
// Charge lines and receipts: through newChargeNumber.
inline constexpr NumberKind Charge{"SKD", NumberTime::HourMinuteSecond, "ys,skjl"};
// The enrolment fee's item number, kept on its charge line.
inline constexpr NumberKind EnrolmentFee{"RHF", NumberTime::HourMinuteSecond, "ys.BH"};
// The recharge window's receipt number: shown, stored nowhere.
inline constexpr NumberKind RechargeReceipt{"SKD", NumberTime::HourMinuteSecond, ""};
inline constexpr NumberKind PaymentVoucher{"FKD", NumberTime::HourMinuteSecond, "yf"};
inline constexpr NumberKind Activity{"HDD", NumberTime::MinuteSecond, "hyhd"};
// Lines left under a number whose header was renumbered or never stored
// would join a new document of that number: their numbers count too.
inline constexpr NumberKind PurchaseOrder{"CGD", NumberTime::MinuteSecond, "cgdd,ddnr"};
inline constexpr NumberKind PurchaseReturn{"CGTHD", NumberTime::MinuteSecond, "cgth,thnr"};
inline constexpr NumberKind StockReceipt{"RKD", NumberTime::MinuteSecond, "rkd"};
inline constexpr NumberKind StockIssue{"CKD", NumberTime::MinuteSecond, "ckd"};
inline constexpr NumberKind Transfer{"ZKD", NumberTime::MinuteSecond, "zkd,zkdnr"};
inline constexpr NumberKind Adjustment{"KCTZD", NumberTime::MinuteSecond, "kctz,tznr"};
// A leave record finds its rota entry by number, so a number one still
// refers to is not handed to a new entry.
inline constexpr NumberKind Rota{"PB", NumberTime::HourMinuteSecond, "pb,qjtb.BH1"};
inline constexpr NumberKind HandOver{"QJTB", NumberTime::HourMinuteSecond, "qjtb"};
inline constexpr NumberKind Appointment{"YYD", NumberTime::MinuteSecond, "sjyy"};
inline constexpr NumberKind TrainingPurchase{"SKD", NumberTime::MinuteSecond, "sjgm"};
inline constexpr NumberKind TrainingUse{"XFD", NumberTime::MinuteSecond, "sjxf"};
} // namespace numbers

// A new number of that kind: the clock's, or, when that one is taken, the
// first free one of the seconds that follow.
QString documentNumber(const NumberKind& kind);

// Whether a number typed for a new document of that kind is stored already
// in any of the kind's numbered columns: the one check of a typed number.
// Asked inside the unit of work that stores the number, so no other desk can
// store it between the answer and the write.
bool numberTaken(const NumberKind& kind, const QString& number, const db::UnitOfWork& storingIt);
// Runs `store`, which writes a new record under a number typed for it, in one
// unit of work with that check: false, with nothing written, when the number
// is taken. For the areas' business functions (addActivity, addNote,
// addOrderHeader, addAppointment …): `store` is a facade write of values
// gathered before, never a window's code.
bool storeUnderNewNumber(const NumberKind& kind, const QString& number, const std::function<void()>& store);

// A charge number ("SKD…") no charge line and no receipt record carries yet.
// It is taken inside the unit of work that stores it, so no other desk can
// store the same number meanwhile.
QString newChargeNumber(const db::UnitOfWork& storingIt);

} // namespace tavik::ui
