#include "ui/ReportList.h"

#include "ui/Texts.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace tavik::ui {

int ReportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const ListRow& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::CheckStateRole && checkable_ && index.column() == 0)
        return row.checked ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    return index.column() < row.texts.size() ? row.texts[index.column()] : QString();
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (checkable_ && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ReportListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !checkable_ || !index.isValid() || index.column() != 0)
        return false;
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

void ReportListModel::setCheckable(bool on) {
    beginResetModel();
    checkable_ = on;
    for (auto& row : rows_)
        row.checked = false;
    endResetModel();
}

void ReportListModel::setChecked(int row, bool on) {
    if (!checkable_ || row < 0 || row >= rowCount())
        return;
    ListRow& target = rows_[static_cast<std::size_t>(row)];
    if (target.checked == on)
        return;
    target.checked = on;
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    if (onTick)
        onTick();
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size())
        return headers_[section];
    return {};
}

void ReportListModel::setHeaders(const QStringList& headers) {
    beginResetModel();
    headers_ = headers;
    endResetModel();
}

void ReportListModel::beginFill() {
    beginResetModel();
    rows_.clear();
    filling_ = true;
}

void ReportListModel::append(ListRow row) {
    rows_.push_back(std::move(row));
}

void ReportListModel::endFill(int sortColumn) {
    if (sortColumn >= 0)
        sortRows(sortColumn);
    filling_ = false;
    endResetModel();
}

void ReportListModel::appendOne(ListRow row, int sortColumn) {
    if (filling_) {
        append(std::move(row));
        return;
    }
    beginResetModel();
    rows_.push_back(std::move(row));
    if (sortColumn >= 0)
        sortRows(sortColumn);
    endResetModel();
}

void ReportListModel::resort(int column) {
    beginResetModel();
    sortRows(column);
    endResetModel();
}

void ReportListModel::sortRows(int column) {
    std::stable_sort(rows_.begin(), rows_.end(), [column](const ListRow& a, const ListRow& b) {
        const QString& x = column < a.texts.size() ? a.texts[column] : QString();
        const QString& y = column < b.texts.size() ? b.texts[column] : QString();
        return QString::compare(x, y, Qt::CaseInsensitive) < 0;
    });
}

QList<ListColumn> columnsOf(const QStringList& titles) {
    QList<ListColumn> columns;
    for (const QString& title : titles)
        columns.push_back({title});
    return columns;
}

ReportList::ReportList(QWidget* parent, const QString& objectName) : QTreeView(parent) {
    setObjectName(objectName);
    setModel(&model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (sortOnClick_)
            sortBy(section);
    });
}

void ReportList::setColumns(const QList<ListColumn>& columns) {
    QStringList titles;
    designWidths_.clear();
    for (const auto& c : columns) {
        titles << c.title;
        designWidths_ << pixels(c.widthTwips);
    }
    model_.setHeaders(titles);
    fitColumns();
}

void ReportList::fitColumns() {
    // Sizing reads the rows near the view (the header's precision), so it
    // stays cheap on a list of a million rows.
    for (int i = 0; i < designWidths_.size(); ++i)
        setColumnWidth(i, std::max(designWidths_[i], neededWidth(i)));
    // The window holding the list may grow to show the wider columns.
    updateGeometry();
}

int ReportList::neededWidth(int column) const {
    return std::max(sizeHintForColumn(column), header()->sectionSizeHint(column));
}

QSize ReportList::sizeHint() const {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < header()->count(); ++i)
        width += header()->sectionSize(i);
    constexpr int Widest = 1200;
    return {std::min(width, Widest), QTreeView::sizeHint().height()};
}

std::vector<int> ReportList::checkedRows() const {
    std::vector<int> ticked;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            ticked.push_back(i);
    return ticked;
}

std::optional<std::int64_t> ReportList::selectedId() const {
    return idAt(selectedRow());
}

std::optional<std::int64_t> ReportList::idAt(int r) const {
    return r < 0 || r >= count() ? std::nullopt : idOf(row(r).key);
}

void ReportList::sortBy(int column) {
    if (column < 0)
        return;
    const QString key = selectedKey();
    const int selected = selectedRow();
    sortColumn_ = column;
    model_.resort(column);
    if (selected < 0)
        return;
    for (int i = 0; i < count(); ++i)
        if (row(i).key == key) {
            selectRow(i);
            return;
        }
}

void ReportList::beginFill() {
    model_.beginFill();
}

void ReportList::addRow(const QString& key, const QStringList& texts) {
    model_.appendOne({key, texts}, sortColumn_);
}

void ReportList::endFill() {
    model_.endFill(sortColumn_);
    fitColumns();
    if (count() > 0)
        selectRow(0);
}

void ReportList::setRows(std::vector<ListRow> rows) {
    model_.beginFill();
    for (auto& r : rows)
        model_.append(std::move(r));
    endFill();
}

void ReportList::clearRows() {
    model_.beginFill();
    model_.endFill(-1);
}

QString ReportList::text(int r, int column) const {
    const auto& texts = row(r).texts;
    return column < texts.size() ? texts[column] : QString();
}

int ReportList::selectedRow() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

QString ReportList::selectedKey() const {
    const int r = selectedRow();
    return r < 0 ? QString() : row(r).key;
}

void ReportList::selectRow(int r) {
    if (r < 0 || r >= count())
        return;
    const QModelIndex index = model_.index(r, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid())
        selectRow(hit.row());
    if (selectedRow() >= 0 && doubleClick_)
        doubleClick_();
    event->accept();
}

ReportList* makeList(QWidget* parent, const QString& objectName, const QStringList& titles) {
    auto* list = new ReportList(parent, objectName);
    list->setColumns(columnsOf(titles));
    return list;
}

} // namespace tavik::ui
