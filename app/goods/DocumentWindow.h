#pragma once

// What the windows of purchase orders and purchase returns share: the header
// boxes above the line frame, the line list refilled by the document number,
// the export and delete of a line, and the entry windows' one-time store of
// the header. What the two kinds differ in is a DocumentSpec.

#include "goods/GoodsCommon.h"
#include "ui/DocumentNumbers.h"

#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;

namespace tavik::ui {

namespace goods {

struct DocumentSpec {
    QString numberCaption, warehouseCaption, linesCaption;
    QString numberMessage, warehouseMessage; // an empty number or warehouse
    QString exportTitle;
    Refresh refresher = Refresh::None; // the main window's list of the kind
    QList<ListColumn> lineColumns;
    int exportedColumns; // the line columns an export writes
    int amountColumn;    // the line column the total adds
    DocumentKind kind;
    std::function<std::vector<ListRow>(eTavecDBCall&, const std::string& number)> readLines;
    std::function<Rows(eTavecDBCall&, Id line)> removeLine;
    // Stores a new document's header alone, its number checked (GoodsSequences.h).
    HeaderSave (*addHeader)(const DocumentHeader&);
};
const DocumentSpec& purchaseOrders();
const DocumentSpec& purchaseReturns();

} // namespace goods

class DocumentWindow : public Dialog {
public:
    // What the line toolbars do.
    bool headerAccepted();
    std::optional<Id> selectedLine() const { return lines_.list->selectedId(); }
    void exportLines();
    // Deletes the selected line after the question; then (also without a
    // selected line) refills the lines.
    void deleteLine();

protected:
    DocumentWindow(QWidget* parent, const QString& caption, const goods::DocumentSpec& spec);

    // Lays out the header boxes and the line frame with its toolbar buttons,
    // which call lineToolbar.
    void build(bool withStatus, bool pickHandler, const Buttons& toolbar,
               const QString& totalCaptionName = QStringLiteral("Label4"));
    virtual void lineToolbar(Button button) = 0;
    // Shows a stored document's header and lines.
    void load(Id document);

    void showLines(const QString& number);
    // Adds "审核" and "撤销" of the stored document to a row of buttons.
    void addStatusButtons(QHBoxLayout* row, Id document, const QString& auditName, const QString& undoName);

    const goods::DocumentSpec& spec_;
    goods::HeaderBoxes header_;
    LinesFrame lines_;
};

// The entry window of a new document: the header is stored once, by "确定"
// or with the first line, whichever comes first.
class DocumentEntry : public DocumentWindow {
protected:
    DocumentEntry(QWidget* parent, const QString& caption, const goods::DocumentSpec& spec,
                  const NumberKind& numbering, const Buttons& toolbar);

    std::optional<goods::DocumentHeader> headerToStore() const;
    // The header is stored: its number is kept from then on.
    virtual void markHeaderStored();

private:
    void ok();
    QPushButton* ok_ = nullptr;
    bool headerStored_ = false;
};

} // namespace tavik::ui
