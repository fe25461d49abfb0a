#pragma once

#include "main/Navigation.h"
#include "ui/ReportList.h"
#include "ui/Texts.h"

#include <QGroupBox>

#include <type_traits>

class QAction;
class QToolBar;

namespace tavik::ui {

class MainWindow;

// One business list of the main window: a captioned frame holding a toolbar
// over a list in report view. The frame's area fills it and answers its
// buttons (see Registry.h).
class ListFrame : public QGroupBox {
public:
    ListFrame(MainWindow& main, const FrameSpec& spec, QWidget* parent);

    const FrameSpec& spec() const { return spec_; }
    ReportList* list() const { return list_; }
    QToolBar* toolbar() const { return toolbar_; }
    // The toolbar's button at a position (from 1), or none.
    QAction* button(int position) const;
    int buttonCount() const { return static_cast<int>(buttons_.size()); }

    // A refresh: empties the count panel and the list, then (after the rows
    // are added) writes "总数：" and the row count.
    void beginRefresh();
    void endRefresh();
    // A whole refresh from a reader's records (none: the database is not
    // open, an empty list): one row per record, keyed "e" and its ID, its
    // texts the columns `shown` (ReportList::fillRecords): no QString is
    // made for a row.
    template <class R>
    void fillColumns(const Records<R>& records,
                     std::initializer_list<std::type_identity_t<RecordColumn<R>>> shown) {
        refreshed([&] { list_->fillRecords(records, shown); });
    }
    template <class R>
    void fillColumns(const Records<R>& records, std::initializer_list<RecordText R::*> shown) {
        refreshed([&] { list_->fillRecords(records, shown); });
    }
    // A whole refresh from one of the library's row readers
    // (ReportList::fillRecordRows: the record ID, then the texts in the
    // list's column order): no record and no QString is made for a row.
    template <class Read> auto fillRows(Read read) {
        return refreshed([&] { return list_->fillRecordRows(std::move(read)); });
    }
    // Whether a refresh has filled the list since the frame was made.
    bool filled() const { return filled_; }
    // One record's row after an add or a change (ReportList::putRow) or its
    // removal, with the count written anew: a list of a million rows is not
    // read again for one.
    void putRow(const QString& key, const QStringList& texts, int place);
    void removeRow(const QString& key);
    // Writes another text into the count panel (the sums of the money lists).
    void setCountText(const QString& text);

private:
    MainWindow& main_;
    const FrameSpec& spec_;
    QToolBar* toolbar_ = nullptr;
    ReportList* list_ = nullptr;
    std::vector<QAction*> buttons_;
    bool filled_ = false;
    void writeCount();
    // A whole refresh by `fill`: the count emptied, then written; a fill that
    // throws leaves it empty.
    template <class Fill> auto refreshed(Fill fill) {
        setCountText(QString());
        if constexpr (std::is_void_v<std::invoke_result_t<Fill>>) {
            fill();
            filled_ = true;
            writeCount();
        } else {
            auto result = fill();
            filled_ = true;
            writeCount();
            return result;
        }
    }
};

} // namespace tavik::ui
