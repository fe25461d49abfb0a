#pragma once

// What the warehouse windows share: record texts, the source documents of
// receipts and issues with their line list, the line totals, the main
// window's stock lists, document numbers and the answers to a refused change.

#include "core/Money.h"
#include "facade/eTavecDBCall.h"
#include "main/ListFrame.h"
#include "stock/StockPosting.h"
#include "ui/Amounts.h"
#include "ui/Library.h"
#include "ui/ReportList.h"
#include "ui/Texts.h"

#include <QString>

#include <functional>
#include <optional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace tavik::ui {

class Dialog;

namespace stock {

inline QString text(const RecordText& value) {
    return q(value.view());
}

// The first record a lookup by ID found, made into what the window shows;
// none when it found none.
template <class R, class Make>
auto firstAs(const Records<R>& found, Make make) -> std::optional<decltype(make(found->front()))> {
    if (!found || found->empty())
        return std::nullopt;
    return make(found->front());
}
// Reads a record by its ID with the facade member `read` and makes it into
// what the window shows with `make`; none when it is not stored.
template <auto read, auto make> auto readById(Id id) {
    return firstAs((*newFacade().*read)(id), make);
}

// The documents receipts and issues are made from.
enum class Source { PurchaseOrder, RetailReturn, PurchaseReturn, RetailOrder };

// A receipt's source by the first letter of its number: "C" a purchase
// order, "L" a retail return; none for any other.
std::optional<Source> receiptSource(const QString& number);
// An issue's source by its type: "退货出库" a purchase return, "零售出库" a
// retail order; none for any other.
std::optional<Source> issueSource(const QString& type);
inline const QString ReturnIssue = QStringLiteral("退货出库");
inline const QString RetailIssue = QStringLiteral("零售出库");

// Whether the source of that kind and number is stored and already
// completed ("已完成"), so that no receipt or issue may be made from it.
bool sourceCompleted(std::optional<Source> kind, const QString& number);

// The twelve-column list of a source document's lines ("lstCGNR").
ReportList* makeSourceLineList(QWidget* parent);
// A stored stock receipt, for the returned lines of a retail order it shows.
struct ReceiptOf {
    Id id;
    bool audited;
};
// Fills it with the lines of the source numbered `number` (none for an
// unknown kind) and returns the total of their planned amounts. A retail
// order's returned lines are those a receipt takes in: those no receipt
// holds (and, for a stored receipt, those its undone audit gave back), or
// those an audited receipt holds.
ListTotal showSourceLines(ReportList* list, std::optional<Source> kind, const QString& number,
                          std::optional<ReceiptOf> receipt = std::nullopt);

// The nine-column line list of transfers and adjustments ("lstCGNR").
ReportList* makeLineList(QWidget* parent);
// Fill it with the lines stored under a transfer's or an adjustment's
// number and return the total of their amounts.
ListTotal showTransferLines(ReportList* list, const QString& number);
ListTotal showAdjustmentLines(ReportList* list, const QString& number);

// The documents' "打印" button: shown, never enabled (they print nothing).
QPushButton* printButton(QWidget* owner, const QString& objectName);
// Puts a button into an okLeaveRow, before its "离开".
void insertBeforeLeave(QHBoxLayout* row, QPushButton* button);

// Shows why a change, delete or posting did not happen; nothing for Done.
void showOutcome(QWidget* parent, Outcome outcome, Posting posting = Posting::Audit);

// The main window's refresher of a kind's list (Refresh::RKDShow, ...).
Refresh refresherOf(Document kind);

// Whether a document is audited, which then is said: an audited document is
// neither changed nor deleted until its audit is undone.
bool refusedAsAudited(QWidget* parent, Document kind, Id id);
// A list's delete of a document (with its lines) after the question; the
// list is refreshed after it.
void removeDocument(QWidget* parent, Document kind, Id id);

// A modify window's save: runs `change` on the stored document if it is not
// audited (one unit of work), refreshes its list and closes the window; or
// says why nothing was stored and stays open.
void saveChange(Dialog* window, Document kind, Id id, const std::function<void(eTavecDBCall& dbc)>& change);

// An audit window's 审核, 撤销 and 离开. The stored status offers them
// ("未审核" audit only, "已审核" undo only, any other both, see offerByStatus);
// a click posts the document, says why it did not happen, refreshes its list
// and disables the clicked button once it happened; then `statusStored` is
// given the status the click stored, so a window showing the status keeps it
// true.
QHBoxLayout* auditRow(Dialog* window, Document kind, Id id, const QString& auditName, const QString& undoName,
                      QPushButton** audit, QPushButton** undo,
                      const std::function<void(const QString& status)>& statusStored);
void offerByStatus(const QString& status, QPushButton* audit, QPushButton* undo);

} // namespace stock
} // namespace tavik::ui
