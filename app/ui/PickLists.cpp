#include "ui/PickLists.h"

#include "core/NumberText.h"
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

QStringList warehouseNames() {
    QStringList names;
    auto dbc = newFacade();
    if (auto warehouses = dbc->CKSearch())
        for (const auto& warehouse : *warehouses)
            names << q(warehouse.MC);
    return names;
}

namespace {
template <class R> QStringList namesOf(const Records<R>& records) {
    return textsOf(records, &R::MC);
}

// The ID of the last record a by-name lookup found.
template <class R> std::optional<Id> lastId(const Records<R>& records) {
    std::optional<Id> id;
    if (records)
        for (const auto& r : *records)
            if (auto found = parseInteger(r.ID.view()))
                id = *found;
    return id;
}
} // namespace

QStringList productTypes() {
    return namesOf(newFacade()->ShowCPLX());
}

QStringList productNames(const QString& type) {
    auto dbc = newFacade();
    if (auto id = lastId(dbc->ShowCPLXID(s(type))))
        return namesOf(dbc->ShowCPMC(*id));
    return {};
}

QStringList brands() {
    return namesOf(newFacade()->ShowFac());
}

QStringList seriesOf(const QString& brand) {
    auto dbc = newFacade();
    if (auto id = lastId(dbc->ShowFacID(s(brand))))
        return namesOf(dbc->ShowJX(*id));
    return {};
}

void fillStaff(QComboBox* combo) {
    setComboItems(combo, staffNames());
}

} // namespace tavik::ui
