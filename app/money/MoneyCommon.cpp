/*
 * Lays out captioned fields and keeps a list whose rows can be ticked. Ticks live in each row's
 * check state and its key in the item's user data, so queries read the items directly. While rows
 * are added, cleared or switched, filling_ holds back the tick handler.
 */
#include "money/MoneyCommon.h"

#include "core/NumberText.h"
#include "ui/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace tavik::ui {

// The pair takes two columns: with column 0 the field lands in 1, so the next pair starts at 2.
QLabel* addField(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, grid->parentWidget());
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
    return label;
}

CheckList::CheckList(QWidget* parent, const QString& objectName, const QStringList& headers) : QTreeWidget(parent) {
    setObjectName(objectName);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setHeaderLabels(headers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // itemChanged also fires for text and data changes, hence the column and filling_ tests.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0 && !filling_ && tick_)
            tick_();
    });
}

void CheckList::setCheckable(bool on) {
    checkable_ = on;
    filling_ = true;
    for (int i = 0; i < count(); ++i) {
        if (on)
            topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        else
            topLevelItem(i)->setData(0, Qt::CheckStateRole, QVariant());
    }
    filling_ = false;
}

void CheckList::clearRows() {
    filling_ = true;
    clear();
    filling_ = false;
}

void CheckList::addRow(const QString& key, const QStringList& texts) {
    filling_ = true;
    auto* item = new QTreeWidgetItem(texts);
    item->setData(0, Qt::UserRole, key);
    if (checkable_)
        item->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(item);
    if (count() == 1)
        setCurrentItem(item);
    filling_ = false;
}

// Row must lie within 0 to count() - 1, since topLevelItem returns null outside it.
QString CheckList::key(int row) const { return topLevelItem(row)->data(0, Qt::UserRole).toString(); }
QString CheckList::text(int row, int column) const { return topLevelItem(row)->text(column); }
bool CheckList::isChecked(int row) const { return checkable_ && topLevelItem(row)->checkState(0) == Qt::Checked; }
// filling_ stays unset here, so a changed tick reaches the handler.
void CheckList::setChecked(int row, bool on) {
    if (checkable_)
        topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> CheckList::checkedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            rows.push_back(i);
    return rows;
}

// The current item can be deselected, which gives -1 just as an empty list does.
int CheckList::selectedRow() const {
    const auto* item = currentItem();
    return item && item->isSelected() ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

} // namespace tavik::ui
