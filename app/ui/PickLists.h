#pragma once

#include <QStringList>

class QComboBox;

namespace tavik::ui {

// Names of the staff, in the order the library returns them (handlers, 经办人).
QStringList staffNames();
// Names of the service outlets.
QStringList outletNames();

// Replace a combo box's list with them, keeping what is typed in it.
void fillStaff(QComboBox* combo);
void fillOutlets(QComboBox* combo);

} // namespace tavik::ui
