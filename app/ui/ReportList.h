#pragma once

#include "records/Records.h"
#include "ui/HugeBlocks.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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

// A column of a list filled from records (ReportList::fillRecords): a
// property, shown as the reader read it, or a text made from the record (the
// points a member has left), made as its row is stored.
template <class R> class RecordColumn {
public:
    RecordColumn(RecordText R::*property) : property_(property) {}
    template <class Make>
    requires std::is_invocable_r_v<std::string, const Make&, const R&> RecordColumn(Make make)
        : make_(std::move(make)) {}

    // The column's text of a record; a made text is kept in `made` until the
    // next call.
    std::string_view text(const R& record, std::string& made) const {
        if (property_)
            return (record.*property_).view();
        made = make_(record);
        return made;
    }

private:
    RecordText R::*property_ = nullptr;
    std::function<std::string(const R&)> make_;
};

// The rows of a list, kept compact: a list may hold a million members, so
// each row is one run of UTF-8 in huge blocks (HugeBlocks.h) (its key, then its texts, each with its
// length before it, and its tick), and texts become QStrings only when the
// view paints or a caller asks.
class ReportListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The view asks these of every row as it lays a fill out: answered from
    // the row count and the headers, without the base class's round of
    // virtual calls.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Whether rows carry a check box in their first column.
    void setCheckable(bool on);
    bool checkable() const { return checkable_; }
    void setChecked(int row, bool on);
    bool isChecked(int row) const;
    // Runs whenever a row's tick changes, by a click or by code.
    std::function<void()> onTick;

    void setHeaders(const QStringList& headers);
    const QStringList& headers() const { return headers_; }
    void beginFill();
    void append(const ListRow& row);
    // A row whose key and texts are UTF-8 already (as the library reads them).
    void append(std::string_view key, std::span<const std::string_view> texts);
    // A record's row: its key is RecordKeyHead and the record's ID.
    static constexpr std::string_view RecordKeyHead = "e";
    void appendRecord(std::string_view id, std::span<const std::string_view> texts);
    void endFill(int sortColumn);
    void appendOne(const ListRow& row, int sortColumn);
    // Puts a row's new texts in place (its key stays), or inserts a row at a place.
    void replace(int row, const QStringList& texts);
    void insert(int at, const ListRow& row);
    void remove(int row);
    void sortRows(int column);
    void resort(int column);
    bool isFilling() const { return filling_; }

    int count() const { return static_cast<int>(rows_.size()); }
    QString key(int row) const;
    QString text(int row, int column) const;
    // A cell's text as stored, in UTF-8 (valid until the row changes or the list fills again).
    std::string_view utf8(int row, int column) const;
    ListRow row(int row) const;
    // The row holding a key, or -1.
    int find(const QString& key) const;
    // Where a row of these texts goes in a list sorted by a column: after
    // the rows whose text there does not sort after its own.
    int sortedPlace(const QStringList& texts, int column) const;

private:
    // One row: its length, its tick, then the key and each text as a length
    // and its bytes; in rowBytes_, which a fill empties (a row changed or
    // removed leaves its old bytes there until then).
    using StoredRow = char*;
    // A key in two parts, stored as one text ("e" and a record's ID).
    struct RowKey {
        std::string_view head, tail;
    };
    StoredRow store(RowKey key, std::span<const std::string_view> texts, bool checked);
    StoredRow store(const ListRow& row);
    // The UTF-8 of field `field` (0 the key, 1 the first text); empty past the last.
    std::string_view field(int row, int field) const;

    // Where each row is stored, in display order: in a HugeArray while fills
    // add rows (growing copies nothing), moved to a vector by the first change
    // of another kind (a row put in place or removed, the rows sorted).
    class RowIndex {
    public:
        std::size_t size() const { return moved_ ? list_.size() : filled_.size(); }
        StoredRow& operator[](std::size_t i) { return moved_ ? list_[i] : filled_[i]; }
        StoredRow operator[](std::size_t i) const { return moved_ ? list_[i] : filled_[i]; }
        void push_back(StoredRow row);
        void insert(std::size_t at, StoredRow row);
        void erase(std::size_t at);
        void assign(std::vector<StoredRow> rows);
        void clear();
        void releaseUnused() { filled_.releaseUnused(); }

    private:
        void move();
        HugeArray<StoredRow> filled_;
        std::vector<StoredRow> list_;
        bool moved_ = false;
    };

    QStringList headers_;
    HugeBlocks rowBytes_;
    RowIndex rows_;
    bool filling_ = false;
    bool checkable_ = false;
};

// A list in report view, one row per record. A click on a column header sorts
// the rows ascending by that column's text, and keeps sorting every later fill
// by it. After a fill the first row is selected and every column is at least
// as wide as its title and the texts of a sample of its rows (widthSample;
// every row of a list of up to 1,000), and never narrower than the width it
// was designed at. Rows can carry check boxes (setCheckable).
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
    // A copy of the rows in display order (for small lists: a big one is
    // read row by row).
    std::vector<ListRow> rows() const;
    // A row as the library reads it, its key and texts in UTF-8.
    void addRow(std::string_view key, std::span<const std::string_view> texts);
    // A record's row: its key "e" and the record's ID, and its texts, all as
    // the library reads them (record properties convert to string views):
    // nothing becomes a QString until the list shows it.
    void addRecordRow(std::string_view id, std::initializer_list<std::string_view> texts);
    void addRecordRow(std::string_view id, std::span<const std::string_view> texts);
    // A whole fill from one of the library's row readers, which hand each
    // row's texts with the record ID first (eTavecDBCall::RowSink): `read`
    // is called with a sink adding those rows (recordRows) and returns what
    // the reader returned. A read that throws leaves the list empty.
    template <class Read> auto fillRecordRows(Read read) {
        beginFill();
        try {
            auto result = read(recordRows());
            endFill();
            return result;
        } catch (...) {
            abandonFill();
            throw;
        }
    }
    // The sink of those fills: adds a row keyed "e" and its first text (the
    // record ID), with the texts after it.
    auto recordRows() {
        return [this](std::span<const std::string_view> row) {
            if (!row.empty())
                addRecordRow(row.front(), row.subspan(1));
        };
    }
    // A whole fill from a reader's records (none: an empty list): one row
    // per record, keyed "e" and its ID, its texts the columns `shown`, as
    // UTF-8 straight from the records: no QString is made for a row.
    template <class R>
    void fillRecords(const Records<R>& records,
                     std::initializer_list<std::type_identity_t<RecordColumn<R>>> shown) {
        fillRecordColumns(records, std::span(shown.begin(), shown.size()));
    }
    // The same with properties only (a list of them that a row reader also takes).
    template <class R>
    void fillRecords(const Records<R>& records, std::initializer_list<RecordText R::*> shown) {
        const std::vector<RecordColumn<R>> columns(shown.begin(), shown.end());
        fillRecordColumns(records, std::span(columns));
    }
    // Ends a fill that could not finish: the list is left empty.
    void abandonFill();

    // After an add or a change of one record: its row gets the new texts
    // where it stands, or a new row goes where `place` says (in a sorted
    // list, where the sort puts it). The selection moves to the row.
    void putRow(const QString& key, const QStringList& texts, int place);
    // Removes the row of a key, if the list holds one.
    void removeRow(const QString& key);

    int count() const { return model_.count(); }
    ListRow row(int index) const { return model_.row(index); }
    QString key(int row) const { return model_.key(row); }
    QString text(int row, int column) const { return model_.text(row, column); }
    // A cell by its column's name. A list whose cells are read names its
    // columns once, beside their titles: an enum of its columns in their
    // order, the first 0 (docs/DESIGN.md, section 15).
    template <class Column>
    requires std::is_enum_v<Column> QString text(int row, Column column)
    const { return model_.text(row, static_cast<int>(column)); }
    // The row holding a key, or -1.
    int find(const QString& key) const { return model_.find(key); }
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
    bool isChecked(int row) const { return model_.isChecked(row); }
    void setChecked(int row, bool on) { model_.setChecked(row, on); }
    // The rows ticked, in display order.
    std::vector<int> checkedRows() const;
    // Runs whenever a row's tick changes (by a click or by code).
    void setTickHandler(std::function<void()> handler) { model_.onTick = std::move(handler); }

    // The width a column needs to show its title and the texts of the rows
    // widthSample() picks.
    int neededWidth(int column) const;
    // The rows whose texts set the columns' widths: every row of a list of up
    // to WidthSampleRows rows; of a longer one, the first WidthSampleRows / 2
    // and as many spread evenly over the rest (a text wider than all of them
    // scrolls its column).
    static constexpr int WidthSampleRows = 1000;
    std::vector<int> widthSample() const;
    // As wide as its columns were designed and their titles: wider texts
    // scroll, the window holding the list keeps its size.
    QSize sizeHint() const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    template <class R>
    void fillRecordColumns(const Records<R>& records, std::span<const RecordColumn<R>> shown) {
        beginFill();
        if (records) {
            std::vector<std::string_view> texts(shown.size());
            std::vector<std::string> made(shown.size());
            for (const R& record : *records) {
                for (std::size_t i = 0; i < shown.size(); ++i)
                    texts[i] = shown[i].text(record, made[i]);
                addRecordRow(record.ID.view(), texts);
            }
        }
        endFill();
    }
    void fitColumns();
    // The widest of the sampled rows' cells in a column, as the view draws it.
    int contentWidth(int column, const std::vector<int>& sample) const;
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
