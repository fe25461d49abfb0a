#include "ui/DocumentNumbers.h"

#include "core/Clock.h"
#include "db/UnitOfWork.h"
#include "ui/Library.h"

#include <charconv>
#include <string>

namespace tavik::ui {

namespace {
// The prefix, then the time's parts unpadded: written as one Latin-1 text,
// as each unit that hands out a number makes one or more.
QString numberAt(const NumberKind& kind, const DateTime& t) {
    std::string text = kind.prefix;
    const auto put = [&text](int value) {
        char digits[12];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    put(t.year);
    put(t.month);
    put(t.day);
    if (kind.parts == NumberTime::HourMinuteSecond)
        put(t.hour);
    put(t.minute);
    put(t.second);
    return QString::fromLatin1(text);
}

DateTime nextSecond(DateTime t) {
    if (++t.second < 60)
        return t;
    t.second = 0;
    if (++t.minute < 60)
        return t;
    t.minute = 0;
    if (++t.hour < 24)
        return t;
    DateTime next = t.addDays(1);
    next.hour = 0;
    return next;
}
} // namespace

QString documentNumber(const NumberKind& kind) {
    DateTime t = Clock::now();
    QString number = numberAt(kind, t);
    if (*kind.takenIn == '\0')
        return number;
    auto dbc = newFacade();
    // Bounded: a day of seconds is more than any desk uses.
    for (int tries = 0; tries < 86400 && dbc->DocumentNumberTaken(kind.takenIn, number.toStdString());
         ++tries) {
        t = nextSecond(t);
        number = numberAt(kind, t);
    }
    return number;
}

bool numberTaken(const NumberKind& kind, const QString& number, const db::UnitOfWork&) {
    return *kind.takenIn != '\0' && newFacade()->DocumentNumberTaken(kind.takenIn, number.toStdString());
}

bool storeUnderNewNumber(const NumberKind& kind, const QString& number, const std::function<void()>& store) {
    db::UnitOfWork work;
    if (numberTaken(kind, number, work))
        return false;
    store();
    work.commit();
    return true;
}

QString newChargeNumber(const db::UnitOfWork&) {
    return documentNumber(numbers::Charge);
}

} // namespace tavik::ui
