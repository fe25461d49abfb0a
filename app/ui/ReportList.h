#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavik::ui {

// One row of a list: its key ("e" and the record's ID) and its column texts.
struct ListRow {
    QString key;
    QStringList texts;
    bool checked = false; // its tick, in a list with check boxes
};

struct ListColumn {
    QString title;
    int widthTwips = 1440;
};

class ReportListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Whether rows carry a check box in their first column.
    void setCheckable(bool on);
    bool checkable() const { return checkable_; }
    void setChecked(int row, bool on);
    // Runs whenever a row's tick changes, by a click or by code.
    std::function<void()> onTick;

    void setHeaders(const QStringList& headers);
    const QStringList& headers() const { return headers_; }
    void beginFill();
    void append(ListRow row);
    void endFill(int sortColumn);
    void appendOne(ListRow row, int sortColumn);
    void sortRows(int column);
    void resort(int column);
    const std::vector<ListRow>& rows() const { return rows_; }
    bool isFilling() const { return filling_; }

private:
    QStringList headers_;
    std::vector<ListRow> rows_;
    bool filling_ = false;
    bool checkable_ = false;
};

// A list in report view, one row per record. A click on a column header sorts
// the rows ascending by that column's text, and keeps sorting every later fill
// by it. After a fill the first row is selected and every column is at least
// as wide as its title and the texts it holds (and never narrower than the
// width it was designed at). Rows can carry check boxes (setCheckable).
class ReportList : public QTreeView {
public:
    explicit ReportList(QWidget* parent = nullptr, const QString& objectName = {});

    void setColumns(const QList<ListColumn>& columns);
    QStringList columnTitles() const { return model_.headers(); }
    // Whether a header click sorts this list.
    void setSortOnHeaderClick(bool on) { sortOnClick_ = on; }
    // The column sorted by (-1: the rows stay in the order they were added).
    int sortColumn() const { return sortColumn_; }
    void sortBy(int column);

    // A fill: clear, add the rows, end (sorts, selects the first row).
    void beginFill();
    void addRow(const QString& key, const QStringList& texts);
    void endFill();
    // Fills in one go.
    void setRows(std::vector<ListRow> rows);
    void clearRows();
    bool isFilling() const { return model_.isFilling(); }
    // The rows in display order.
    const std::vector<ListRow>& rows() const { return model_.rows(); }

    int count() const { return static_cast<int>(model_.rows().size()); }
    const ListRow& row(int index) const { return model_.rows()[static_cast<std::size_t>(index)]; }
    QString text(int row, int column) const;
    int selectedRow() const;
    QString selectedKey() const;
    // The record ID of the selected row (its key without the "e"), or none.
    std::optional<std::int64_t> selectedId() const;
    // The record ID of a row, or none.
    std::optional<std::int64_t> idAt(int row) const;
    void selectRow(int row);

    // Runs on a double-click while a row is selected (wherever in the list).
    void setDoubleClickHandler(std::function<void()> handler) { doubleClick_ = std::move(handler); }

    // Check boxes in the first column; switching them on or off clears every tick.
    void setCheckable(bool on) { model_.setCheckable(on); }
    bool checkable() const { return model_.checkable(); }
    bool isChecked(int row) const { return checkable() && this->row(row).checked; }
    void setChecked(int row, bool on) { model_.setChecked(row, on); }
    // The rows ticked, in display order.
    std::vector<int> checkedRows() const;
    // Runs whenever a row's tick changes (by a click or by code).
    void setTickHandler(std::function<void()> handler) { model_.onTick = std::move(handler); }

    // The width a column needs to show its title and the texts it holds.
    int neededWidth(int column) const;
    // As wide as its columns (within reason), so a window shows them whole.
    QSize sizeHint() const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void fitColumns();
    ReportListModel model_;
    QList<int> designWidths_;
    bool sortOnClick_ = false;
    int sortColumn_ = -1;
    std::function<void()> doubleClick_;
};

// Columns of the width a list is designed with, one per title.
QList<ListColumn> columnsOf(const QStringList& titles);
// A list with these column titles (each at least the usual width).
ReportList* makeList(QWidget* parent, const QString& objectName, const QStringList& titles);

// Twips as the program lays windows out (15 to a pixel at the usual 96 dpi).
inline int pixels(int twips) {
    return twips / 15;
}

} // namespace tavik::ui
