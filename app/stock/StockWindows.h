#pragma once

// The warehouse windows: stock receipts and issues with their source
// lookups, audits and searches, the current-stock query and editor,
// transfers and stock adjustments with their line dialogs and audits.

#include "facade/eTavecDBCall.h"
#include "stock/StockCommon.h"
#include "ui/Dialog.h"

#include <functional>
#include <optional>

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
    QLineEdit *number_, *source_, *warehouse_, *remark_;
    QComboBox* handler_;
    TextCombo* type_;
    QDateEdit* date_;
    ReportList* lines_;
    QLabel* total_;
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
    QLineEdit *number_, *source_ = nullptr;
    QComboBox *type_, *handler_, *status_;
    QCheckBox* byDate_;
    QDateEdit *from_, *to_;
};

// --- Current stock ------------------------------------------------------

// The current-stock query (frmDQKCSe); its result fills the main window's list.
class StockQueryWindow : public Dialog {
public:
    explicit StockQueryWindow(QWidget* parent);

private:
    void query();
    QLineEdit* code_;
    QComboBox *warehouse_, *type_, *name_, *brand_, *series_;
    QCheckBox *belowLow_, *aboveHigh_;
};

// A product's code, selling price and alert lines (frmDQKCUpdate), for the
// row selected in the current-stock list.
class StockEditor : public Dialog {
public:
    explicit StockEditor(QWidget* parent);

private:
    void save();
    QLineEdit *code_, *type_, *name_, *brand_, *series_, *quantity_, *average_, *value_, *price_, *low_,
        *high_;
};

// --- Transfers and adjustments ------------------------------------------

// A transfer or adjustment window with the lines that the line dialogs
// store at once under its number: the line toolbar (新增, 查看, 修改, 导出,
// 删除), the line list and its total. In an entry window every line button
// wants the header filled in first.
class LinesWindow : public Dialog {
public:
    QString number() const;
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
    // An entry window's header is stored (by 确定 or with the first line):
    // its boxes are locked, like its number, so that what they show is what
    // is stored; the modify window changes it.
    void headerStored();

protected:
    LinesWindow(QWidget* parent, Document kind, const QString& caption, std::optional<Id> id,
                const QString& exportTitle);
    // The boxes of the header, which headerStored locks.
    void setHeaderBoxes(std::initializer_list<QWidget*> boxes) { headerBoxes_ = boxes; }
    bool isHeaderStored() const { return headerStored_; }
    // The frame of the lines, with its toolbar, list and total.
    QWidget* linesFrame(const QString& caption);
    // "确定", "打印" (never enabled) and "离开".
    QLayout* buttonRow(const std::function<void()>& ok);

    virtual bool headerFilled() = 0;
    virtual Money fillLines() = 0;
    virtual void openLine(std::optional<Id> line) = 0;
    virtual void deleteLine(Id line) = 0;

    std::optional<Id> id_;
    QLineEdit* number_ = nullptr;
    ReportList* lines_ = nullptr;
    QLabel* total_ = nullptr;
    QPushButton* ok_ = nullptr;

private:
    void lineToolbar(Button button);
    // Says why the lines may not change.
    void refuseLines(QWidget* parent, Outcome outcome);
    Document kind_;
    QString exportTitle_;
    std::vector<QWidget*> headerBoxes_;
    bool headerStored_;
};

// A new transfer (frmZKD) or a stored one to change (frmZKDUpdate). Only 确定
// stores the header; the number is locked once a line holds it, the whole
// header once it is stored.
class TransferWindow : public LinesWindow {
public:
    explicit TransferWindow(QWidget* parent, std::optional<Id> id = std::nullopt);

    QString outWarehouse() const;
    // A line was stored under the number, which is then the transfer's for good.
    void lineStored();

private:
    bool headerFilled() override;
    Money fillLines() override;
    void openLine(std::optional<Id> line) override;
    void deleteLine(Id line) override;
    void load();
    void save();

    QLineEdit* remark_;
    QComboBox *from_, *to_, *handler_;
    QDateEdit* date_;
};

// A new adjustment (frmDQKCTZ) or a stored one to change (frmDQKCTZUpdate).
// The entry window stores its header once: by 确定 or with the first line,
// whichever comes first; its header boxes are locked from then on.
class AdjustmentWindow : public LinesWindow {
public:
    explicit AdjustmentWindow(QWidget* parent, std::optional<Id> id = std::nullopt);

    QString warehouse() const;
    // The header still to be stored with the first line (entry window only).
    std::optional<AdjustmentHeader> pendingHeader() const;

private:
    bool headerFilled() override;
    // The header checks (number, category, warehouse, handler).
    bool checked();
    Money fillLines() override;
    void openLine(std::optional<Id> line) override;
    void deleteLine(Id line) override;
    void load();
    void save();

    QLineEdit *remark_, *status_ = nullptr;
    QComboBox *category_, *warehouse_, *handler_;
    QDateEdit* date_;
};

// The product boxes of the line dialogs: type then name, brand then series,
// each picked from the catalogue or typed.
struct ProductBoxes {
    TextCombo *type, *name, *brand, *series;
    void build(QWidget* owner, FormGrid& grid);
    void clear();
    void show(const RecordText& typeText, const RecordText& nameText, const RecordText& brandText,
              const RecordText& seriesText);
    // The checks on saving: a type and a name.
    bool named(QWidget* window) const;
};

// A transfer line: added (frmZKNRAdd, frmZKNRAdd1) or changed (frmZKNRUpdate,
// frmZKNRUpdate1) in the window that owns it.
class TransferLineDialog : public Dialog {
public:
    TransferLineDialog(TransferWindow& owner, const QString& objectName, std::optional<Id> line);

private:
    void lookUp(const QString& code);
    void recompute(QLineEdit* changed);
    void save();

    TransferWindow& owner_;
    std::optional<Id> line_;
    QLineEdit *code_, *stock_, *quantity_, *price_, *amount_;
    ProductBoxes product_{};
};

// An adjustment line: added (frmDQKCTZNR, frmDQKCTZNR1) or changed
// (frmDQKCTZNRUpdate, frmDQKCTZNRUpdate1) in the window that owns it.
class AdjustmentLineDialog : public Dialog {
public:
    AdjustmentLineDialog(AdjustmentWindow& owner, const QString& objectName, std::optional<Id> line);

private:
    void lookUp(const QString& code);
    void recompute();
    void save();

    AdjustmentWindow& owner_;
    std::optional<Id> line_;
    QLineEdit *code_, *stock_, *price_, *quantity_, *amount_, *remark_;
    QComboBox* colour_;
    ProductBoxes product_{};
};

// The audit of a transfer (frmZKDSH) and its undo.
class TransferAuditWindow : public Dialog {
public:
    TransferAuditWindow(QWidget* parent, Id id);

private:
    QPushButton *audit_ = nullptr, *undo_ = nullptr;
};

// The audit of an adjustment (frmDQKCSH) and its undo.
class AdjustmentAuditWindow : public Dialog {
public:
    AdjustmentAuditWindow(QWidget* parent, Id id);

private:
    QPushButton *audit_ = nullptr, *undo_ = nullptr;
};

// The search of adjustments (frmDQKCTZSe); its result fills the main window's list.
class AdjustmentSearchWindow : public Dialog {
public:
    explicit AdjustmentSearchWindow(QWidget* parent);

private:
    void search();
    QLineEdit* number_;
    QComboBox *handler_, *category_;
    QCheckBox* byDate_;
    QDateEdit *from_, *to_;
};

// --- The main window's stock lists ----------------------------------------

// Fill a list frame with documents or stock groups; the refreshes and the
// searches share them.
void fillReceipts(ListFrame& frame, const Records<RKDRecord>& receipts);
void fillIssues(ListFrame& frame, const Records<CKDRecord>& issues);
void fillAdjustments(ListFrame& frame, const Records<KCTZRecord>& adjustments);
void fillStock(ListFrame& frame, const Records<DQKCRecord>& groups);

} // namespace stock
} // namespace tavik::ui
