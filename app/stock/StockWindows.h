#pragma once

// The warehouse windows: stock receipts and issues with their source
// lookups, audits and searches, the current-stock query and editor,
// transfers and stock adjustments with their line dialogs and audits.

#include "facade/eTavecDBCall.h"
#include "stock/StockCommon.h"
#include "ui/Dialog.h"
#include "ui/DocumentNumbers.h"
#include "ui/LinesFrame.h"

#include <QFlags>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavik::ui {

class FormGrid;
class ListFrame;
class ReportList;
class TextCombo;

namespace stock {

// A source document picked in a lookup: its number, kind and warehouse.
struct SourcePick {
    QString number;
    Source kind;
    QString warehouse;
};
using PickHandler = std::function<void(const SourcePick&)>;

// --- Stock receipts and issues -------------------------------------------

// A new stock receipt or issue (frmRKDAdd, frmCKDAdd), or a stored one to
// change (frmRKDUpdate, frmCKDUpdate). Its lines are its source's, shown only.
class NoteWindow : public Dialog {
public:
    NoteWindow(QWidget* parent, Document kind, std::optional<Id> id = std::nullopt);
    // The lookup's pick: its number, kind (an issue's type), lines and warehouse.
    void takeSource(const SourcePick& pick);

private:
    bool isReceipt() const { return kind_ == Document::Receipt; }
    // A receipt's source by its number's first letter, an issue's by its type.
    std::optional<Source> sourceKind() const;
    void load();
    void sourceChanged();
    void showLines();
    void showLinesOf(std::optional<Source> kind);
    void showSourceWarehouse();
    void save();

    Document kind_;
    std::optional<Id> id_;
    QLineEdit *number_ = nullptr, *source_ = nullptr, *warehouse_ = nullptr, *remark_ = nullptr;
    QComboBox* handler_ = nullptr;
    TextCombo* type_ = nullptr;
    QDateEdit* date_ = nullptr;
    LinesFrame lines_;
    QPushButton* ok_ = nullptr;
};

// The audited documents a receipt (purchase orders, retail returns: frmDDCZ,
// frmDDCZ1) or an issue (purchase returns, retail orders: frnTHCZ, frnTHCZ1)
// is made from. A click shows a document's lines, a double-click hands it to
// the window beneath; the lookup stays open for another pick.
class SourceLookup : public Dialog {
public:
    SourceLookup(QWidget* parent, Document kind, const QString& objectName, PickHandler pick);
};

// The audit of a stock receipt (frmRKDSH) or issue (frmCKDSH) and its undo.
class NoteAuditWindow : public Dialog {
public:
    NoteAuditWindow(QWidget* parent, Document kind, Id id);

private:
    QPushButton *audit_ = nullptr, *undo_ = nullptr;
};

// The search of receipts (frmRKDSe) or issues (frmCKDSe); its result fills
// the main window's list.
class NoteSearchWindow : public Dialog {
public:
    NoteSearchWindow(QWidget* parent, Document kind);

private:
    void search();
    Document kind_;
    QLineEdit *number_ = nullptr, *source_ = nullptr;
    QComboBox *type_ = nullptr, *handler_ = nullptr, *status_ = nullptr;
    QCheckBox* byDate_ = nullptr;
    QDateEdit *from_ = nullptr, *to_ = nullptr;
};

// --- Current stock ------------------------------------------------------

// The current-stock query (frmDQKCSe); its result fills the main window's list.
class StockQueryWindow : public Dialog {
public:
    explicit StockQueryWindow(QWidget* parent);

private:
    void query();
    QLineEdit* code_ = nullptr;
    QComboBox *warehouse_ = nullptr, *type_ = nullptr, *name_ = nullptr, *brand_ = nullptr,
              *series_ = nullptr;
    QCheckBox *belowLow_ = nullptr, *aboveHigh_ = nullptr;
};

// A product's code, selling price and alert lines (frmDQKCUpdate), for the
// row selected in the current-stock list.
class StockEditor : public Dialog {
public:
    explicit StockEditor(QWidget* parent);

private:
    void save();
    QLineEdit *code_ = nullptr, *type_ = nullptr, *name_ = nullptr, *brand_ = nullptr, *series_ = nullptr,
              *quantity_ = nullptr, *average_ = nullptr, *value_ = nullptr, *price_ = nullptr,
              *low_ = nullptr, *high_ = nullptr;
};

// --- Transfers and adjustments ------------------------------------------

// A transfer's or an adjustment's header as its windows show and store it.
// `first` and `second` are the boxes Combo2 and Combo3: a transfer's out-
// and in-warehouse, an adjustment's category and warehouse.
struct LinesHeader {
    QString number, first, second, date, handler, remark, status;
};

// One line of a transfer or an adjustment as its line dialog shows it (a
// transfer's has no remark and a fixed colour).
struct StockLine {
    QString type, name, brand, series, quantity, price, amount, remark, colour;
};

// Where the windows of transfers and adjustments go their own ways.
enum class LinesWay : unsigned {
    HandlerBeforeDate = 1,     // the header's handler box stands before its date
    StatusInModify = 2,        // the modify window shows the status
    ListsInModify = 4,         // the modify window lists warehouses and staff
    ChecksHeaderInModify = 8,  // the modify window's line buttons want the header filled
    HeaderWithFirstLine = 16,  // the entry window's first line stores the header too
    AddInModifyRefreshes = 32, // a line added in the modify window refreshes the main list
    PricedLines = 64,          // a line shows its colour, average price, amount and remark
};
Q_DECLARE_FLAGS(LinesWays, LinesWay)

// What tells transfers and adjustments apart in the windows they share: the
// entry and modify window (LinesWindow), its line dialogs (LineDialog) and
// the audit (LinesAuditWindow). Everything else, the line list, toolbar,
// total, checks and messages, the windows have in common.
struct LinesForm {
    Document kind;
    NumberKind numbers;
    // Object names: the windows, the line dialogs of the entry window (the
    // modify window's add "1"), the audit's 审核 and 撤销, and the lines'
    // frame (none when null).
    struct Names {
        const char *entry, *modify, *audit, *addLine, *changeLine, *auditButton, *undoButton, *linesFrame;
    } names;
    // Captions: the entry window's, the header boxes' (the checks say each
    // "…不能为空", a taken number "…重复"), the lines' frame, the line export,
    // the add dialogs' (the entry window's and the modify window's) and the
    // line's quantity.
    struct Captions {
        const char *window, *number, *first, *second, *lines, *exportTitle, *addLine, *addLineInModify,
            *quantity;
    } captions;
    // Combo2's own list (an adjustment's categories); when empty Combo2 lists
    // the warehouses, as Combo3 always does.
    QStringList firstItems;
    // The box whose warehouse a line's code is looked up in.
    QString LinesHeader::*stockWarehouse;
    LinesWays ways;

    // A line's colour where the dialog has no colour box (a transfer's).
    const char* fixedColour;

    // The facade: the stored header (none when gone), storing a new one,
    // changing a stored one, the lines shown (their total returned), a line
    // read, added (with the header still to be stored, if any), changed and
    // deleted.
    std::optional<LinesHeader> (*readHeader)(Id id);
    Rows (eTavecDBCall::*storeHeader)(Text number, Text first, Text second, Text date, Text handler,
                                      Text remark);
    void (*changeHeader)(eTavecDBCall& dbc, Id id, const LinesHeader& header);
    ListTotal (*showLines)(ReportList* list, const QString& number);
    std::optional<StockLine> (*readLine)(Id line);
    Rows (*addLine)(const std::string& number, const StockLine& line, const LinesHeader* header);
    Rows (eTavecDBCall::*changeLine)(Id line, Text type, Text name, Text brand, Text series, Text quantity,
                                     Text price, Text amount, Text remark, Text colour, Text number);
    Rows (eTavecDBCall::*deleteLine)(Id line);

    bool has(LinesWay way) const { return ways.testFlag(way); }
};
const LinesForm& transferForm();
const LinesForm& adjustmentForm();

// The header boxes of a transfer or an adjustment: Text2 (number), Text1
// (status, where shown), Combo2, Combo3, Combo1 (handler), DTPicker1 and
// Text8 (remark).
struct LinesHeaderBoxes {
    enum class Use { Entry, Modify, Audit };
    QLineEdit *number = nullptr, *status = nullptr, *remark = nullptr;
    QComboBox *first = nullptr, *second = nullptr, *handler = nullptr;
    QDateEdit* date = nullptr;

    void build(Dialog* window, const LinesForm& form, FormGrid& grid, Use use);
    // Fills the pick lists: Combo2 (unless it has its own), Combo3 and Combo1.
    void fillLists(const LinesForm& form);
    void show(const LinesHeader& header);
    LinesHeader values() const;
    // The boxes a stored header locks (all but the status).
    std::vector<QWidget*> editable() const;
};

// A new transfer (frmZKD) or adjustment (frmDQKCTZ), or a stored one to
// change (frmZKDUpdate, frmDQKCTZUpdate), with the lines that the line
// dialogs store at once under its number: the line toolbar (新增, 查看, 修改,
// 导出, 删除), the line list and its total. A transfer's header is stored by
// 确定 only, an adjustment's by 确定 or with the first line, whichever comes
// first; the entry window locks its header boxes once it is stored.
class LinesWindow : public Dialog {
public:
    LinesWindow(QWidget* parent, const LinesForm& form, std::optional<Id> id = std::nullopt);

    const LinesForm& form() const { return form_; }
    bool isModifyWindow() const { return id_.has_value(); }
    QString number() const;
    LinesHeader header() const { return boxes_.values(); }
    std::optional<Id> selectedLine() const;
    void showLines();
    // The document whose lines this window writes.
    LinesOwner owner() const;
    // Writes a line of this document from a line dialog, in an entry window
    // as in a modify window, only while its lines may change (linesOpen),
    // checked in the same unit of work: another desk may audit the document
    // while the window is open. Otherwise the dialog says why. Returns the
    // rows written, or nothing when the write was refused or failed (the
    // failure shown).
    std::optional<Rows> writeLine(QWidget* dialog, const std::function<Rows()>& write);
    // The header still to be stored with the first line (an entry window's,
    // where the form stores it so, until it is stored).
    std::optional<LinesHeader> pendingHeader() const;
    // A new line was stored under the number, which is then the document's
    // for good; `withHeader`: the header was stored with it.
    void lineAdded(bool withHeader);

private:
    // The header checks, the number's first (unless left out).
    bool headerFilled(bool withNumber);
    void headerStored();
    void load();
    void save();
    void openLine(std::optional<Id> line);
    void lineToolbar(Button button);
    // Says why the lines may not change.
    void refuseLines(QWidget* parent, Outcome outcome);
    // What a taken number is told by ("转库单编号重复").
    QString numberTakenMessage() const;

    const LinesForm& form_;
    std::optional<Id> id_;
    LinesHeaderBoxes boxes_;
    LinesFrame lines_;
    QPushButton* ok_ = nullptr;
    bool headerStored_;
    // Lines stored under the number of a new document whose header is still
    // to come: the number is the window's by them.
    bool linesStored_ = false;
};

// The document list's 新增, 修改 (refused while the document is audited) and
// 审核 / 撤销: each opens its window as a modal dialog.
void enterDocument(QWidget* parent, const LinesForm& form);
void modifyDocument(QWidget* parent, const LinesForm& form, Id id);
void auditDocument(QWidget* parent, const LinesForm& form, Id id);

// The entry and modify windows of each document.
class TransferWindow : public LinesWindow {
public:
    explicit TransferWindow(QWidget* parent, std::optional<Id> id = std::nullopt)
        : LinesWindow(parent, transferForm(), id) {}
};
class AdjustmentWindow : public LinesWindow {
public:
    explicit AdjustmentWindow(QWidget* parent, std::optional<Id> id = std::nullopt)
        : LinesWindow(parent, adjustmentForm(), id) {}
};

// The product boxes of the line dialogs: type then name, brand then series,
// each picked from the catalogue or typed.
struct ProductBoxes {
    TextCombo *type = nullptr, *name = nullptr, *brand = nullptr, *series = nullptr;
    void build(QWidget* owner, FormGrid& grid);
    void clear();
    void show(const RecordText& typeText, const RecordText& nameText, const RecordText& brandText,
              const RecordText& seriesText);
    void show(const QString& typeText, const QString& nameText, const QString& brandText,
              const QString& seriesText);
    // The checks on saving: a type and a name.
    bool named(QWidget* window) const;
};

// A line of a transfer or an adjustment: added (frmZKNRAdd, frmDQKCTZNR;
// frmZKNRAdd1, frmDQKCTZNR1 in the modify window) or changed (frmZKNRUpdate,
// frmDQKCTZNRUpdate; frmZKNRUpdate1, frmDQKCTZNRUpdate1) in the window that
// owns it, which stores it at once.
class LineDialog : public Dialog {
public:
    LineDialog(LinesWindow& owner, const QString& objectName, std::optional<Id> line);

private:
    void load();
    void lookUp(const QString& code);
    void recompute(QLineEdit* changed);
    // The amount: the quantity times the unit price.
    void showAmount();
    void save();

    LinesWindow& owner_;
    const LinesForm& form_;
    std::optional<Id> line_;
    QLineEdit *code_ = nullptr, *stock_ = nullptr, *quantity_ = nullptr, *price_ = nullptr,
              *amount_ = nullptr, *remark_ = nullptr;
    QComboBox* colour_ = nullptr;
    ProductBoxes product_{};
};

// The audit of a transfer (frmZKDSH) or an adjustment (frmDQKCSH) and its undo.
class LinesAuditWindow : public Dialog {
public:
    LinesAuditWindow(QWidget* parent, const LinesForm& form, Id id);

private:
    QPushButton *audit_ = nullptr, *undo_ = nullptr;
};

// The search of adjustments (frmDQKCTZSe); its result fills the main window's list.
class AdjustmentSearchWindow : public Dialog {
public:
    explicit AdjustmentSearchWindow(QWidget* parent);

private:
    void search();
    QLineEdit* number_ = nullptr;
    QComboBox *handler_ = nullptr, *category_ = nullptr;
    QCheckBox* byDate_ = nullptr;
    QDateEdit *from_ = nullptr, *to_ = nullptr;
};

// --- The main window's stock lists ----------------------------------------

// Fill a list frame with the documents a search's statement (and the values
// of its markers) finds, read row by row, or with stock groups: `read` hands
// each group's texts in the list's column order (code, type, name, brand,
// series, quantity, selling price, value, warehouse, low and high alert
// lines), as ShowDQKCRows does, and how many ledger rows its value left out
// (unread_lines), which the value's cell says.
void fillReceipts(ListFrame& frame, const std::string& sql, const db::Params& values);
void fillIssues(ListFrame& frame, const std::string& sql, const db::Params& values);
void fillAdjustments(ListFrame& frame, const std::string& sql, const db::Params& values);
inline constexpr std::size_t StockColumns = 11;
using StockGroupSink = std::function<void(eTavecDBCall::RowTexts group, std::string_view unread)>;
using StockRows = std::function<bool(const StockGroupSink&)>;
void fillStock(ListFrame& frame, const StockRows& read);

} // namespace stock
} // namespace tavik::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(tavik::ui::stock::LinesWays)
