// What the transfer and adjustment windows share: their lines, the line
// toolbar and the row of buttons at their foot.

#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/ExcelExport.h"
#include "ui/Form.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace tavik::ui::stock {

LinesWindow::LinesWindow(QWidget* parent, Document kind, const QString& caption, std::optional<Id> id,
                         const QString& exportTitle)
    : Dialog(parent, caption), id_(id), kind_(kind), exportTitle_(exportTitle),
      headerStored_(id.has_value()) {}

QWidget* LinesWindow::linesFrame(const QString& caption) {
    lines_ = makeLineList(this);
    QToolBar* toolbar =
        makeToolbar(this, QStringLiteral("Toolbar13"),
                    {Button::Add, Button::View, Button::Modify, Button::Export, Button::Delete},
                    [this](Button button) { lineToolbar(button); });
    return stock::linesFrame(this, caption, toolbar, lines_, &total_);
}

QLayout* LinesWindow::buttonRow(const std::function<void()>& ok) {
    QHBoxLayout* row = okLeaveRow(this, ok, &ok_);
    insertBeforeLeave(row, printButton(this, QStringLiteral("Command3")));
    return row;
}

QString LinesWindow::number() const {
    return number_->text();
}

std::optional<Id> LinesWindow::selectedLine() const {
    return lines_->selectedId();
}

void LinesWindow::showLines() {
    guarded(this, [this] { total_->setText(amountText(fillLines())); });
}

LinesOwner LinesWindow::owner() const {
    return {kind_, id_, s(number()), headerStored_};
}

void LinesWindow::headerStored() {
    headerStored_ = true;
    for (QWidget* box : headerBoxes_)
        box->setEnabled(false);
}

void LinesWindow::refuseLines(QWidget* parent, Outcome outcome) {
    if (outcome == Outcome::NumberTaken)
        return infoBox(parent, kind_ == Document::Transfer ? QStringLiteral("转库单编号重复")
                                                           : QStringLiteral("库存调整单编号重复"));
    showOutcome(parent, outcome);
}

std::optional<Rows> LinesWindow::writeLine(QWidget* dialog, const std::function<Rows()>& write) {
    Rows written = 0;
    Outcome outcome = Outcome::Done;
    if (!guarded(dialog, [&] { outcome = changeLines(owner(), [&](eTavecDBCall&) { written = write(); }); }))
        return std::nullopt;
    if (outcome != Outcome::Done) {
        refuseLines(dialog, outcome);
        return std::nullopt;
    }
    return written;
}

void LinesWindow::lineToolbar(Button button) {
    if (!headerFilled())
        return;
    // The lines of an audited document stay as they were posted.
    if (button == Button::Add || button == Button::Modify || button == Button::Delete) {
        Outcome outcome = Outcome::Done;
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
        spec.title = exportTitle_;
        spec.columnTitles = {
            QStringLiteral("产品类型"), QStringLiteral("产品名称"), QStringLiteral("品牌"),
            QStringLiteral("系列"),     QStringLiteral("颜色"),     QStringLiteral("计划数量"),
            QStringLiteral("计划单价"), QStringLiteral("计划金额"), QStringLiteral("备注")};
        return exportListToExcel(this, *lines_, spec);
    }
    case Button::Delete: {
        const auto line = selectedLine();
        if (!line)
            return showLines();
        if (confirmDelete(this) && writeLine(this, [&] {
                deleteLine(*line);
                return Rows(1);
            }))
            showLines();
        return;
    }
    default:
        return; // 查看 does nothing
    }
}

} // namespace tavik::ui::stock
