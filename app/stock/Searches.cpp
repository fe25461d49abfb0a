// The searches of stock receipts (frmRKDSe), stock issues (frmCKDSe) and
// stock adjustments (frmDQKCTZSe): each filled field must equal its column,
// a ticked date box bounds the document date by whole days, and the result
// fills the main window's list. They stay open for further searches.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/SearchQuery.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace tavik::ui::stock {

namespace {

// The date box and its two pickers in a frame.
QCheckBox* dateRange(Dialog* window, FormGrid& grid, const QString& caption, QDateEdit** from,
                     QDateEdit** to) {
    // The check box is returned and the pickers come back through from and to, so the caller holds
    // all three for its search. Qt's parent chain owns them: the check box and frame belong to the
    // window, the pickers and labels to the frame.
    auto* box = new QCheckBox(caption, window);
    box->setObjectName(QStringLiteral("Check1"));
    auto* frame = new QGroupBox(window);
    auto* row = new QHBoxLayout(frame);
    *from = makeDatePicker(frame, QStringLiteral("DTPicker1"));
    *to = makeDatePicker(frame, QStringLiteral("DTPicker2"));
    row->addWidget(new QLabel(QStringLiteral("大于"), frame));
    row->addWidget(*from);
    row->addWidget(new QLabel(QStringLiteral("小于"), frame));
    row->addWidget(*to);
    grid.addWide(box);
    grid.addWide(frame);
    return box;
}

} // namespace

// One form serves both documents. The object names differ with the kind: Text2 is the source
// number in the receipts' window but the note number in the issues'.
NoteSearchWindow::NoteSearchWindow(QWidget* parent, Document kind)
    : Dialog(parent, QStringLiteral("查询")), kind_(kind) {
    const bool receipts = kind == Document::Receipt;
    setObjectName(receipts ? QStringLiteral("frmRKDSe") : QStringLiteral("frmCKDSe"));
    const QString noun = receipts ? QStringLiteral("入库") : QStringLiteral("出库");
    FormGrid grid(this, 2);
    number_ = grid.add(noun + QStringLiteral("单编号"),
                       makeEdit(this, receipts ? QStringLiteral("Text1") : QStringLiteral("Text2"), {}, 30));
    // Only receipts get this box; search tests the pointer to see whether there is a source number
    // to ask for.
    if (receipts)
        source_ = grid.add(QStringLiteral("订单编号"), makeEdit(this, QStringLiteral("Text2"), {}, 30));
    type_ = grid.add(noun + QStringLiteral("类型"), makeCombo(this, QStringLiteral("Combo2")));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1")));
    status_ = grid.add(QStringLiteral("状态"), makeCombo(this, QStringLiteral("Combo3")));
    byDate_ = dateRange(this, grid, receipts ? QStringLiteral("入库时间") : QStringLiteral("制订时间"),
                        &from_, &to_);
    grid.addWide(okLeaveRow(this, [this] { search(); }));
    setLayout(grid.layout());
    guarded(this, [this] { fillStaff(handler_); });
}

// Collects the conditions in a SearchQuery, adds the order, and hands statement and values to the
// filler of the matching list.
void NoteSearchWindow::search() {
    const bool receipts = kind_ == Document::Receipt;
    SearchQuery query(receipts ? "SELECT * FROM rkd" : "SELECT * FROM ckd");
    // With the box unticked the pickers' dates are ignored, and notes of any date are found.
    if (byDate_->isChecked())
        query.wholeDays("DateOn", from_->date(), to_->date());
    if (source_)
        query.equal("ddbh", source_->text());
    // Blank boxes are passed on as well, with no test here, since equal takes only filled fields
    // as conditions.
    query.equal("BH", number_->text());
    query.equal("Employee", handler_->currentText());
    query.equal("lx", type_->currentText());
    query.equal("Status", status_->currentText());
    // The order has to be appended after the last condition, as query.text() ends with the
    // conditions. A receipt search ends in ORDER BY rkdID, an issue search in ORDER BY ckdID.
    const std::string sql = query.text() + (receipts ? " ORDER BY rkdID" : " ORDER BY ckdID");
    ListFrame* frame =
        MainWindow::openFrameOfList(receipts ? QStringLiteral("lstRKD") : QStringLiteral("lstCKD"));
    // Without a frame there is no list to take the rows, so the search ends before anything is
    // read.
    if (!frame)
        return;
    guarded(this, [&] {
        // The branch must match the table chosen above, because each filler reads its own record
        // type.
        if (receipts)
            fillReceipts(*frame, sql, query.values());
        else
            fillIssues(*frame, sql, query.values());
    });
}

AdjustmentSearchWindow::AdjustmentSearchWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("查询"), NoCloseBox) {
    setObjectName(QStringLiteral("frmDQKCTZSe"));
    FormGrid grid(this, 2);
    number_ = grid.add(QStringLiteral("调整单编号"), makeEdit(this, QStringLiteral("Text5"), {}, 30));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1")));
    category_ = grid.add(QStringLiteral("调整类别"), makeCombo(this, QStringLiteral("Combo2")));
    byDate_ = dateRange(this, grid, QStringLiteral("调整时间"), &from_, &to_);
    // Ticked from the start, unlike in the note searches: a search made right after opening is
    // bounded by the pickers' dates until the clerk unticks the box.
    byDate_->setChecked(true);
    grid.addWide(okLeaveRow(this, [this] { search(); }));
    setLayout(grid.layout());
    guarded(this, [this] { fillStaff(handler_); });
}

// Works like the note search on the table kctz, where the date column is TZSJ and the category is
// held in LX.
void AdjustmentSearchWindow::search() {
    SearchQuery query("SELECT * FROM kctz");
    if (byDate_->isChecked())
        query.wholeDays("TZSJ", from_->date(), to_->date());
    query.equal("BH", number_->text());
    query.equal("Employee", handler_->currentText());
    query.equal("LX", category_->currentText());
    ListFrame* frame = MainWindow::openFrameOfList(QStringLiteral("lstKCTZ"));
    if (!frame)
        return;
    // Text and values come from the same query object, so conditions and values stay matched; the
    // order is added to the text alone.
    guarded(this, [&] { fillAdjustments(*frame, query.text() + " ORDER BY kctzID", query.values()); });
}

} // namespace tavik::ui::stock
