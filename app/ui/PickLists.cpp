#include "ui/PickLists.h"

#include "core/NumberText.h"
#include "ui/Controls.h"
#include "ui/Library.h"
#include "ui/TextListModel.h"
#include "ui/Texts.h"

#include <QComboBox>

#include <functional>
#include <memory>

namespace tavik::ui {

namespace {
// The names a row reader hands (each row: an ID, then the name).
using NameReader = std::function<bool(const eTavecDBCall::RowSink&)>;

bool readStaffNames(const eTavecDBCall::RowSink& row) {
    return newFacade()->StaffNameRows(row);
}
bool readOutletNames(const eTavecDBCall::RowSink& row) {
    return newFacade()->OutletNameRows(row);
}
bool readSupplierNames(const eTavecDBCall::RowSink& row) {
    return newFacade()->SupplierNameRows(row);
}

QStringList namesFrom(const NameReader& read) {
    QStringList names;
    read([&names](eTavecDBCall::RowTexts row) {
        if (row.size() > 1)
            names << q(row[1]);
    });
    return names;
}
} // namespace

QStringList staffNames() {
    return namesFrom(readStaffNames);
}

QStringList outletNames() {
    return namesFrom(readOutletNames);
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

namespace {
void fillPickList(QComboBox* combo, const NameReader& read) {
    // A list of its own, made whole before the box takes it (the box gives
    // up the one it had): the box shows its entries as they were until then.
    auto names = std::make_unique<TextListModel>(combo);
    names->beginFill();
    read([&names](eTavecDBCall::RowTexts row) {
        if (row.size() > 1)
            names->append(row[1]);
    });
    names->endFill();
    setComboList(combo, names.release());
}
} // namespace

void fillStaff(QComboBox* combo) {
    fillPickList(combo, readStaffNames);
}

void fillOutlets(QComboBox* combo) {
    fillPickList(combo, readOutletNames);
}

void fillSuppliers(QComboBox* combo) {
    fillPickList(combo, readSupplierNames);
}

} // namespace tavik::ui
