// The windows transfers and adjustments share: the header boxes, the entry
// and modify window with its lines, and the audit. What tells the two
// documents apart is their LinesForm (Transfers.cpp, Adjustments.cpp).

#include "main/MainWindow.h"
#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/ExcelExport.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace tavik::ui::stock {

// --- header boxes ---

void LinesHeaderBoxes::build(Dialog* window, const LinesForm& form, FormGrid& grid, Use use) {
    number = grid.add(q(form.captions.number), makeEdit(window, QStringLiteral("Text2"), {}, 30));
    // status stays unset in the other cases, so whoever uses it has to test it first, as show()
    // and values() do. The skip fills its place in the two-column grid, so the boxes after it keep
    // their columns.
    if (use == Use::Audit || (use == Use::Modify && form.has(LinesWay::StatusInModify)))
        status = grid.add(QStringLiteral("状态"), makeShown(window, QStringLiteral("Text1")));
    else
        grid.skip();
    // The audit shows what is stored: its boxes list nothing.
    first = grid.add(q(form.captions.first), makeCombo(window, QStringLiteral("Combo2"),
                                                       use == Use::Audit ? QStringList{} : form.firstItems));
    second = grid.add(q(form.captions.second), makeCombo(window, QStringLiteral("Combo3")));
    // The entry window's handler is picked from the staff; the others take a
    // typed name too.
    auto addHandler = [&] {
        handler = grid.add(QStringLiteral("经办人"),
                           makeCombo(window, QStringLiteral("Combo1"), {}, {}, use != Use::Entry));
    };
    // Exactly one of the two tests around the date adds the handler. The box is created at that
    // point, so Qt's default tab order follows the order on screen.
    if (form.has(LinesWay::HandlerBeforeDate))
        addHandler();
    date = grid.add(QStringLiteral("制订时间"), makeDatePicker(window, QStringLiteral("DTPicker1")));
    if (!form.has(LinesWay::HandlerBeforeDate))
        addHandler();
    remark = grid.add(QStringLiteral("备注"), makeEdit(window, QStringLiteral("Text8"), {}, 100));
}

void LinesHeaderBoxes::fillLists(const LinesForm& form) {
    // Read once for both boxes. A form with its own firstItems keeps those in the first box and
    // uses the warehouses for the second alone.
    const QStringList warehouses = warehouseNames();
    if (form.firstItems.isEmpty())
        setComboItems(first, warehouses);
    setComboItems(second, warehouses);
    setComboItems(handler, staffNames());
}

// Used for stored documents. The texts are set as edit text, not picked from the lists, so a
// warehouse or handler that is no longer listed still shows; this needs editable combo boxes, as
// setEditText does nothing on others.
void LinesHeaderBoxes::show(const LinesHeader& header) {
    number->setText(header.number);
    if (status)
        status->setText(header.status);
    first->setEditText(header.first);
    second->setEditText(header.second);
    handler->setEditText(header.handler);
    setPicker(date, header.date);
    remark->setText(header.remark);
}

// The values are given by position: the date comes before the handler here, whichever order the
// form shows them in. The status is empty when the window has no box for it.
LinesHeader LinesHeaderBoxes::values() const {
    return {number->text(),
            first->currentText(),
            second->currentText(),
            pickerText(date),
            handler->currentText(),
            remark->text(),
            status ? status->text() : QString()};
}

// The boxes to lock once a header is stored or is being audited. The status is not among them, and
// neither is it sent when a header is stored.
std::vector<QWidget*> LinesHeaderBoxes::editable() const {
    return {number, first, second, handler, date, remark};
}

// --- entry and modify window ---

LinesWindow::LinesWindow(QWidget* parent, const LinesForm& form, std::optional<Id> id)
    : Dialog(parent, id ? QStringLiteral("修改") : q(form.captions.window)), form_(form), id_(id),
      headerStored_(id.has_value()) {
    // An id means a stored document is being changed, and headerStored_ then starts as true;
    // without one the window enters a new document and both stored flags are still to be set.
    setObjectName(id ? q(form.names.modify) : q(form.names.entry));
    holdEntries();
    FormGrid grid(this, 2);
    boxes_.build(this, form, grid, id ? LinesHeaderBoxes::Use::Modify : LinesHeaderBoxes::Use::Entry);
    ReportList* list = makeLineList(this);
    QToolBar* toolbar =
        makeToolbar(this, QStringLiteral("Toolbar13"),
                    {Button::Add, Button::View, Button::Modify, Button::Export, Button::Delete},
                    [this](Button button) { lineToolbar(button); });
    lines_.build(this, q(form.captions.lines), list, toolbar);
    if (form.names.linesFrame)
        lines_.frame->setObjectName(q(form.names.linesFrame));
    grid.addWide(lines_.frame);
    // The button is kept in ok_ because save() disables it once a new document is done.
    QHBoxLayout* buttons = okLeaveRow(
        this, [this] { save(); }, &ok_);
    insertBeforeLeave(buttons, printButton(this, QStringLiteral("Command3")));
    grid.addWide(buttons);
    setLayout(grid.layout());

    // The lists are filled before load() runs, so the stored texts are the last to be put in the
    // boxes.
    if (!id_ || form.has(LinesWay::ListsInModify))
        guarded(this, [this] { boxes_.fillLists(form_); });
    if (id_) {
        // The number is the document's, and its lines carry it: it stays.
        boxes_.number->setEnabled(false);
        // load() has to come before showLines(), which finds the lines by the number in the box.
        guarded(this, [this] { load(); });
        showLines();
    } else {
        lines_.list->setDoubleClickHandler([this] { openLine(selectedLine()); });
        // A proposal: the box stays open to change until the first line or the header is stored
        // under it.
        guarded(this, [this] { boxes_.number->setText(documentNumber(form_.numbers)); });
        // The number is the window's; the clerk starts with the box after it.
        boxes_.first->setFocus();
    }
}

void LinesWindow::load() {
    // A document that is gone leaves the boxes as they were built.
    if (const auto stored = form_.readHeader(*id_))
        boxes_.show(*stored);
}

// The box is the one place the number is held, and lines are stored and read by it. That is why it
// is locked as soon as something is stored under it.
QString LinesWindow::number() const {
    return boxes_.number->text();
}

std::optional<Id> LinesWindow::selectedLine() const {
    return lines_.list->selectedId();
}

void LinesWindow::showLines() {
    // The form fills the list and returns the sum in one step, so the total shown belongs to the
    // lines shown.
    guarded(this, [this] { lines_.total->setText(amountText(form_.showLines(lines_.list, number()))); });
}

// The window's state at this moment, made anew for each check or write. The two flags let a new
// document's own header and lines be told from those of another document with the same number.
LinesOwner LinesWindow::owner() const {
    return {form_.kind, id_, s(number()), headerStored_, linesStored_};
}

// Gives a header when the form stores it with the first line and 确定 has not stored it yet.
// LineDialog passes it on with the new line and then reports through lineAdded() whether it went
// along.
std::optional<LinesHeader> LinesWindow::pendingHeader() const {
    if (!form_.has(LinesWay::HeaderWithFirstLine) || headerStored_)
        return std::nullopt;
    return header();
}

void LinesWindow::lineAdded(bool withHeader) {
    // The line is now stored under this number; a changed number would part the window from its
    // line.
    boxes_.number->setEnabled(false);
    linesStored_ = true;
    if (withHeader)
        headerStored();
}

// Reached from save() and from lineAdded(), whichever stores the header first. The boxes are
// locked because save() skips a stored header, so later typing in them would be lost.
void LinesWindow::headerStored() {
    headerStored_ = true;
    entriesStored();
    for (QWidget* box : boxes_.editable())
        box->setEnabled(false);
}

bool LinesWindow::headerFilled(bool withNumber) {
    // The number is checked on its own first; when it is empty, && stops there and the other boxes
    // bring up no second message.
    return (!withNumber ||
            allFilled(this, {{boxes_.number, q(form_.captions.number) + QStringLiteral("不能为空")}})) &&
           allFilled(this, {{boxes_.first, q(form_.captions.first) + QStringLiteral("不能为空")},
                            {boxes_.second, q(form_.captions.second) + QStringLiteral("不能为空")},
                            {boxes_.handler, QStringLiteral("经办人不能为空")}});
}

void LinesWindow::save() {
    // A stored document is changed and done with here; all that follows is for a new one.
    if (id_) {
        // The number cannot change here, so it is not checked.
        if (!headerFilled(false))
            return;
        return saveChange(this, form_.kind, *id_,
                          [this](eTavecDBCall& dbc) { form_.changeHeader(dbc, *id_, header()); });
    }
    if (!headerFilled(true))
        return;
    // A header already stored with the first line is not stored again.
    if (!headerStored_) {
        // Taken before the write, so the checks and the stored header work from one reading of the
        // boxes.
        const LinesHeader h = header();
        Outcome outcome = Outcome::Done;
        if (!guarded(this, [&] {
                // The texts go by position: the date stands before the handler. A throw ends the
                // saving with headerStored_ still false, so 确定 can be pressed again.
                outcome = storeHeader(owner(), [&](eTavecDBCall& dbc) {
                    (dbc.*form_.storeHeader)(s(h.number), s(h.first), s(h.second), s(h.date), s(h.handler),
                                             s(h.remark));
                });
            }))
            return;
        // A new document's number is all that can be refused here.
        if (outcome != Outcome::Done)
            return refuse(this, numberTakenMessage(), boxes_.number);
        // Marked only after the store has succeeded; marking it earlier would make the next try
        // skip the header.
        headerStored();
    }
    // Also reached when the first line brought the header along: 确定 then has just the list to
    // refresh, and is disabled after that.
    MainWindow::refreshIfOpen(refresherOf(form_.kind));
    ok_->setEnabled(false);
}

void LinesWindow::openLine(std::optional<Id> line) {
    // The window's object name tells its use apart: in a modify window a 1 is added, so a form's
    // name abc becomes abc1.
    QString name = line ? q(form_.names.changeLine) : q(form_.names.addLine);
    if (id_)
        name += u'1';
    // Nothing is left to do after exec(): the dialog itself calls writeLine(), lineAdded() and
    // showLines() on this window.
    LineDialog dialog(*this, name, line);
    dialog.exec();
}

QString LinesWindow::numberTakenMessage() const {
    return q(form_.captions.number) + QStringLiteral("重复");
}

void LinesWindow::refuseLines(QWidget* parent, Outcome outcome) {
    // This outcome is worded here because its text starts with the form's own caption for the
    // number.
    if (outcome == Outcome::NumberTaken)
        return infoBox(parent, numberTakenMessage());
    showOutcome(parent, outcome);
}

// An empty result means that the write failed or was refused and the user has been told. A result
// of 0 means it ran and touched no row, which the caller has to report.
std::optional<Rows> LinesWindow::writeLine(QWidget* dialog, const std::function<Rows()>& write) {
    Rows written = 0;
    Outcome outcome = Outcome::Done;
    // Two ways to fail: a throw makes guarded false, while a refusal comes back as an outcome,
    // with written still 0.
    if (!guarded(dialog, [&] { outcome = changeLines(owner(), [&](eTavecDBCall&) { written = write(); }); }))
        return std::nullopt;
    if (outcome != Outcome::Done) {
        refuseLines(dialog, outcome);
        return std::nullopt;
    }
    return written;
}

void LinesWindow::lineToolbar(Button button) {
    // A new document needs a full header before any button works, as its lines are stored at once
    // under its number. A modify window asks for this only when its form says so.
    if ((!id_ || form_.has(LinesWay::ChecksHeaderInModify)) && !headerFilled(true))
        return;
    // The lines of an audited document stay as they were posted.
    if (button == Button::Add || button == Button::Modify || button == Button::Delete) {
        Outcome outcome = Outcome::Done;
        // Checked here so that no dialog opens in vain. writeLine() checks again, since the
        // document may be audited while the dialog is open.
        if (!guarded(this, [&] { outcome = linesOpen(owner()); }))
            return;
        if (outcome != Outcome::Done)
            return refuseLines(this, outcome);
    }
    switch (button) {
    case Button::Add:
        return openLine(std::nullopt);
    case Button::Modify:
        if (const auto line = selectedLine())
            openLine(line);
        return;
    case Button::Export: {
        ExportSpec spec;
        spec.title = q(form_.captions.exportTitle);
        spec.columnTitles = {
            QStringLiteral("产品类型"), QStringLiteral("产品名称"), QStringLiteral("品牌"),
            QStringLiteral("系列"),     QStringLiteral("颜色"),     QStringLiteral("计划数量"),
            QStringLiteral("计划单价"), QStringLiteral("计划金额"), QStringLiteral("备注")};
        return exportListToExcel(this, *lines_.list, spec);
    }
    case Button::Delete: {
        const auto line = selectedLine();
        // With nothing selected there is nothing to delete; the lines are just read again.
        if (!line)
            return showLines();
        // The order matters: the deletion runs only once the user has confirmed, and its refusal
        // has been shown by the time this returns.
        if (!confirmDelete(this) || !writeLine(this, [&] {
                (*newFacade().*form_.deleteLine)(*line);
                // Any number would do: the caller looks at whether there is a result, not at its
                // value.
                return Rows(1);
            }))
            return;
        // The list has to be read again before its count is tested below, or the deleted line
        // would still be counted.
        showLines();
        // A new document without its header holds its number by its lines
        // only: with the last one gone the number is free again, to be
        // checked anew.
        if (!id_ && !headerStored_ && lines_.list->count() == 0) {
            // Cleared together with unlocking the box; otherwise owner() would go on claiming
            // lines under whatever number is typed next.
            linesStored_ = false;
            boxes_.number->setEnabled(true);
        }
        return;
    }
    default:
        return; // 查看 does nothing
    }
}

void enterDocument(QWidget* parent, const LinesForm& form) {
    LinesWindow window(parent, form);
    window.exec();
}

void modifyDocument(QWidget* parent, const LinesForm& form, Id id) {
    // Tested before the window is built, so an audited document is not opened for change.
    if (refusedAsAudited(parent, form.kind, id))
        return;
    LinesWindow window(parent, form, id);
    window.exec();
}

// --- audit ---

LinesAuditWindow::LinesAuditWindow(QWidget* parent, const LinesForm& form, Id id)
    : Dialog(parent, QStringLiteral("审核")) {
    setObjectName(q(form.names.audit));
    FormGrid grid(this, 2);
    LinesHeaderBoxes boxes;
    // Use::Audit creates the status box in every form, and the callback below relies on it.
    boxes.build(this, form, grid, LinesHeaderBoxes::Use::Audit);
    // What is audited is what is stored: nothing typed here counts.
    for (QWidget* box : boxes.editable())
        box->setEnabled(false);
    LinesFrame lines;
    lines.build(this, q(form.captions.lines), makeLineList(this));
    grid.addWide(lines.frame);
    // The callback copies the status pointer because boxes is a local that is gone when the button
    // is pressed; the widget itself belongs to the window and lives on.
    grid.addWide(auditRow(this, form.kind, id, q(form.names.auditButton), q(form.names.undoButton), &audit_,
                          &undo_,
                          [status = boxes.status](const QString& stored) { status->setText(stored); }));
    setLayout(grid.layout());
    guarded(this, [&] {
        // When the document is gone, the boxes stay empty and the buttons stay as auditRow made
        // them.
        const auto stored = form.readHeader(id);
        if (!stored)
            return;
        boxes.show(*stored);
        // Sets the two buttons by the status just read, so it needs both pointers filled by
        // auditRow above.
        offerByStatus(stored->status, audit_, undo_);
        lines.total->setText(amountText(form.showLines(lines.list, stored->number)));
    });
}

void auditDocument(QWidget* parent, const LinesForm& form, Id id) {
    LinesAuditWindow window(parent, form, id);
    window.exec();
}

} // namespace tavik::ui::stock
