#include "ui/PickLists.h"

#include "ui/Library.h"
#include "ui/Texts.h"

#include <QComboBox>

namespace tavik::ui {

namespace {
// The staff reader belongs to the staff area; until it is in the library the
// names come straight from the staff table.
template <class Facade>
QStringList readStaff(Facade& dbc) {
    QStringList names;
    if constexpr (requires { dbc.ShowEmployee(); }) {
        if (auto staff = dbc.ShowEmployee())
            for (const auto& employee : *staff)
                names << q(employee.EmployeeName);
    } else {
        dbc.ExecuteSql("SELECT EmployeeID, EmployeeName FROM employee "
                       "WHERE EmployeeName IS NOT NULL AND EmployeeName <> '' ORDER BY EmployeeID");
        auto& rs = dbc.SqlResultRs();
        if (rs.isOpen())
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                names << q(rs.field("EmployeeName"));
    }
    return names;
}

void replaceItems(QComboBox* combo, const QStringList& items) {
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable())
        combo->setEditText(typed);
}
} // namespace

QStringList staffNames() {
    auto dbc = newFacade();
    return readStaff(*dbc);
}

QStringList outletNames() {
    QStringList names;
    auto dbc = newFacade();
    if (auto outlets = dbc->RShopSearch())
        for (const auto& outlet : *outlets)
            names << q(outlet.RShopName);
    return names;
}

void fillStaff(QComboBox* combo) { replaceItems(combo, staffNames()); }
void fillOutlets(QComboBox* combo) { replaceItems(combo, outletNames()); }

} // namespace tavik::ui
