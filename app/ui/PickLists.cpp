#include "ui/PickLists.h"

#include "ui/Library.h"
#include "ui/Texts.h"

#include <QComboBox>

namespace tavik::ui {

namespace {
void replaceItems(QComboBox* combo, const QStringList& items) {
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable())
        combo->setEditText(typed);
}
} // namespace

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

void fillStaff(QComboBox* combo) { replaceItems(combo, staffNames()); }
void fillOutlets(QComboBox* combo) { replaceItems(combo, outletNames()); }

} // namespace tavik::ui
