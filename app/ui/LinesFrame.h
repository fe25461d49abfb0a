#pragma once

// The lines of a document as its windows show them: a captioned frame holding
// the line toolbar (when the window has one), the line list and below it
// "金额总计", the total and "元".

#include "ui/Amounts.h"
#include "ui/ReportList.h"

#include <QString>

#include <vector>

class QGroupBox;
class QLabel;
class QWidget;

namespace tavik::ui {

struct LinesFrame {
    QGroupBox* frame = nullptr;
    ReportList* list = nullptr;
    QLabel* total = nullptr; // "Label5": "0.00" until lines are first shown

    // Lays the frame out around a list (and a toolbar, when given) the window
    // made; the caption "金额总计" is named `totalCaptionName`, "元" "Label6".
    void build(QWidget* owner, const QString& caption, ReportList* lines, QWidget* toolbar = nullptr,
               const QString& totalCaptionName = QStringLiteral("Label4"));
    // Shows these rows and the total of their amounts in `amountColumn`
    // (columnTotal: every row added exactly, rounded once).
    void show(std::vector<ListRow> rows, int amountColumn);
    // Shows the total of the rows the list holds.
    void showTotal(int amountColumn);
};

} // namespace tavik::ui
