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

// Replace a combo box's list with the staff names (handlers, 经办人), the
// outlets' or the suppliers' names, in the order the library returns them,
// keeping what the box shows and raising nothing. The names go from the
// statement's rows straight into the box's compact list (TextListModel): a
// pick list costs the reading of its rows and nothing per name beyond it. A
// read that fails leaves the box's list as it was.
void fillStaff(QComboBox* combo);
void fillOutlets(QComboBox* combo);
void fillSuppliers(QComboBox* combo);

} // namespace tavik::ui
