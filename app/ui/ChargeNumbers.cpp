/*
 * Makes charge numbers through documentNumber, whose callback calls a number taken if either "ys"
 * or "skjl" reports it.
 */
#include "ui/ChargeNumbers.h"

#include "ui/Library.h"
#include "ui/Texts.h"

namespace tavik::ui {

QString newChargeNumber(const db::UnitOfWork&) {
    auto dbc = newFacade();
    return documentNumber(QStringLiteral("SKD"), true, [&dbc](const QString& number) {
        const std::string text = s(number);
        return dbc->DocumentNumberTaken("ys", text) || dbc->DocumentNumberTaken("skjl", text);
    });
}

} // namespace tavik::ui
