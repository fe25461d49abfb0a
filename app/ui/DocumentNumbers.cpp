#include "ui/DocumentNumbers.h"

#include "core/Clock.h"
#include "db/UnitOfWork.h"
#include "ui/Library.h"

#include <string>

namespace tavik::ui {

namespace {
QString numberAt(const NumberKind& kind, const DateTime& t) {
    QString text = QString::fromLatin1(kind.prefix) + QString::number(t.year) + QString::number(t.month) +
                   QString::number(t.day);
    if (kind.parts == NumberTime::HourMinuteSecond)
        text += QString::number(t.hour);
    return text + QString::number(t.minute) + QString::number(t.second);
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
