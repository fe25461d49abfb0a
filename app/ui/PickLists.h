#pragma once

#include <QStringList>

class QComboBox;

namespace tavik::ui {

// Names of the staff, in the order the library returns them (handlers, 经办人).
QStringList staffNames();
// Names of the service outlets.
QStringList outletNames();

// Replaces a combo box's list with the staff names, keeping what it shows.
void fillStaff(QComboBox* combo);

} // namespace tavik::ui
