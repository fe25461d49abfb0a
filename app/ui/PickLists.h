#pragma once

#include <QStringList>

class QComboBox;

namespace tavik::ui {

// Names of the staff, in the order the library returns them (handlers, 经办人).
QStringList staffNames();
// Names of the service outlets.
QStringList outletNames();

// Names of the warehouses, in the order the library returns them.
QStringList warehouseNames();

// The product catalogue's two cascades, by name: the product types and the
// names of one type; the brands and the series (models) of one brand. A type
// or brand is found by its name (the last one of that name, should two
// share it); an unknown one has no names or series.
QStringList productTypes();
QStringList productNames(const QString& type);
QStringList brands();
QStringList seriesOf(const QString& brand);

// Replaces a combo box's list with the staff names, keeping what it shows.
void fillStaff(QComboBox* combo);

} // namespace tavik::ui
