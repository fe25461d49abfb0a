#pragma once

// What the purchasing and retail windows share: the header boxes of purchase
// orders and returns, the frame of a document's lines with its toolbar and
// total, the main window's document lists, the pick list of suppliers, and
// what a status button tells the operator.

#include "facade/eTavecDBCall.h"
#include "goods/GoodsSequences.h"
#include "main/ListFrame.h"
#include "ui/Dialog.h"
#include "ui/Form.h"
#include "ui/LinesFrame.h"
#include "ui/ReportList.h"
#include "ui/Texts.h"

#include <functional>
#include <vector>

class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace tavik::ui {

class MainWindow;

namespace goods {

// The header boxes of a purchase order or return: the number "Text2", the
// supplier "Combo2", the warehouse "Combo3", the handler "Combo1", the date
// "DTPicker1", the status "Text1" (windows of a stored document only) and the
// remark "Text8".
struct HeaderBoxes {
    QLineEdit* number = nullptr;
    QComboBox* supplier = nullptr;
    QComboBox* warehouse = nullptr;
    QComboBox* handler = nullptr;
    QDateEdit* date = nullptr;
    QLineEdit* status = nullptr;
    QLineEdit* remark = nullptr;

    // Lays the boxes out. `pickHandler`: the handler is picked from its list
    // only (the entry windows); otherwise every box takes free text.
    void build(QWidget* owner, FormGrid& grid, const QString& numberCaption, const QString& warehouseCaption,
               bool withStatus, bool pickHandler);
    // Offers the suppliers, warehouses and staff, keeping what the boxes show.
    void fillLists();
    // Shows a stored header (a purchase order's or a purchase return's).
    template <class R> void show(const R& header) {
        showValues(q(header.BH), q(header.MC), q(header.CK), q(header.Employee), q(header.DateOn),
                   q(header.Status), q(header.Descri));
    }
    DocumentHeader values() const;
    // The checks before a header is stored or a line toolbar button acts: the
    // first empty box of number, supplier, warehouse and handler shows its
    // message and takes the focus. A box of blanks is not empty.
    bool accepted(QWidget* window, const QString& numberMessage, const QString& warehouseMessage) const;
    // Boxes that show the stored document and take no typing.
    void setReadOnly();

private:
    void showValues(const QString& number, const QString& supplier, const QString& warehouse,
                    const QString& handler, const QString& date, const QString& status,
                    const QString& remark);
};

// The frame "Frame13" of a document's lines: its toolbar "Toolbar13" (when
// it has buttons) and the list "lstCGNR" with these columns.
void buildLines(LinesFrame& lines, QWidget* owner, const QString& caption, const QList<ListColumn>& columns,
                const Buttons& toolbarButtons = {}, std::function<void(Button)> clicked = {},
                const QString& totalCaptionName = QStringLiteral("Label4"));

// The line columns of purchase orders, purchase returns and retail orders,
// and a line record's texts in them.
QList<ListColumn> orderLineColumns();
QStringList orderLineTexts(const DDNRRecord& line);
QList<ListColumn> returnLineColumns();
QStringList returnLineTexts(const THNRRecord& line);
QList<ListColumn> retailLineColumns();
QStringList retailLineTexts(const LSNRRecord& line);
// The column of the amount that the line total adds.
inline constexpr int OrderAmountColumn = 7;
inline constexpr int ReturnAmountColumn = 6;
inline constexpr int RetailAmountColumn = 7;

// One row per record, keyed "e" and the record's ID.
template <class R, class Texts> std::vector<ListRow> rowsOf(const Records<R>& records, Texts texts) {
    std::vector<ListRow> rows;
    if (records)
        for (const auto& r : *records)
            rows.push_back({toKey(q(r.ID)), texts(r)});
    return rows;
}

// The columns of the main window's purchase-order and purchase-return lists
// (the same) and of its retail-return list, which their refreshers read row
// by row and their searches from records.
template <class R>
inline const std::initializer_list<RecordText R::*> DocumentColumns = {
    &R::BH, &R::MC, &R::CK, &R::DateOn, &R::Status, &R::Employee, &R::Descri};
inline const std::initializer_list<RecordText LSTHDRecord::*> RetailReturnColumns = {
    &LSTHD::BH,   &LSTHD::FPBH,   &LSTHD::MC,   &LSTHD::Address, &LSTHD::Phone,    &LSTHD::CK,
    &LSTHD::SKFS, &LSTHD::DateOn, &LSTHD::THSJ, &LSTHD::Status,  &LSTHD::Employee, &LSTHD::Descri};

// The delete button of a main-window list: without a selected row its
// message (and the list refreshed); else the delete question, then `remove`
// on the row's ID (false: the record was gone already) and the list refreshed.
void deleteSelected(MainWindow& main, ListFrame& frame, Refresh refresher, const QString& emptyMessage,
                    const std::function<bool(Id)>& remove);

// The toolbar of the supplier and outlet lists: "新增"; "查看" and "修改",
// both the dialog of the selected record ("内容为空" without one); "导出";
// "打印" (no report exists: "内容为空" without a record, else nothing);
// "删除" (`emptyDelete` without a record).
struct RecordListSpec {
    Refresh refresher = Refresh::None;
    QString exportTitle, emptyDelete;
    QStringList exportTitles;
    std::function<void(QWidget* parent, std::optional<Id> record)> open;
    std::function<Rows(Id record)> remove;
};
void recordListToolbar(MainWindow& main, ListFrame& frame, Button button, const RecordListSpec& spec);

// The toolbar of the purchase-order, purchase-return and retail-return
// lists: "新增"; "查询"; "查看" and "修改" (`open` with View or Modify);
// "导出"; "审核" and "撤销" (`open` with Audit: one window offers both);
// "删除" ("内容为空" without a row). 查看, 修改, 审核 and 撤销 do nothing
// without a selected row; no window the toolbar opens refreshes the list when
// it closes (those that change a document do it themselves).
enum class DocumentAction { View, Modify, Audit };
struct DocumentListSpec {
    Refresh refresher = Refresh::None;
    QString exportTitle;
    QString firstExportTitle = {}; // heads the workbook's first column in place of the list's, when given
    std::function<void(MainWindow&main)> add, search;
    std::function<void(MainWindow& main, Id document, DocumentAction action)> open;
    std::function<bool(Id)> remove; // false: the document was gone already
};
void documentListToolbar(MainWindow& main, ListFrame& frame, Button button, const DocumentListSpec& spec);

// Tells the operator what a status button found; true when the status moved.
bool statusMoved(QWidget* window, const StatusOutcome& outcome, bool audit);
// Adds "审核" and "撤销" of a stored document to a row of buttons. A click
// decides on the stored document; the status box shows the stored status
// after it and a refusal is told; after a move the main list `refresher` is
// refreshed and the button disabled. Returns the two buttons.
std::pair<QPushButton*, QPushButton*> addStatusButtons(QWidget* window, QHBoxLayout* row, DocumentKind kind,
                                                       Id document, QLineEdit* statusBox, Refresh refresher,
                                                       const QString& auditName, const QString& undoName);
// The end of a dialog that stores one record: tells when it was gone
// (nothing `changed`), refreshes the main list and closes the dialog.
void closeAfterSave(Dialog* dialog, Rows changed, const QString& goneMessage, Refresh refresher);

} // namespace goods
} // namespace tavik::ui
