#include "ui/PickLists.h"

#include "ui/Controls.h"
#include "ui/Library.h"
#include "ui/Texts.h"

#include <QComboBox>

namespace tavik::ui {

QStringList staffNames() {
    QStringList names;
    auto dbc = newFacade();
    if (auto staff = dbc->ShowEmployee())
        for (const auto& employee : *staff)
            names << q(employee.EmployeeName);
    return names;
}

QStringList outletNames() {
    QStringList names;
    auto dbc = newFacade();
    if (auto outlets = dbc->RShopSearch())
        for (const auto& outlet : *outlets)
            names << q(outlet.RShopName);
    return names;
}

void fillStaff(QComboBox* combo) {
    setComboItems(combo, staffNames());
}

} // namespace tavik::ui
