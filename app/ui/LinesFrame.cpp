/*
 * Builds a captioned frame around a line list and shows the total of one of its columns below.
 * build must run first, because it creates the total label and stores the list that show and
 * showTotal work on. A caller that changes the list's rows directly calls showTotal afterwards.
 */
#include "ui/LinesFrame.h"

#include "ui/Amounts.h"
#include "ui/Controls.h"
#include "ui/Texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavik::ui {

void LinesFrame::build(QWidget* owner, const QString& caption, ReportList* lines, QWidget* toolbar,
                       const QString& totalCaptionName) {
    frame = new QGroupBox(caption, owner);
    list = lines;
    auto* layout = new QVBoxLayout(frame);
    if (toolbar)
        layout->addWidget(toolbar);
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* totalCaption = new QLabel(QStringLiteral("金额总计"), frame);
    totalCaption->setObjectName(totalCaptionName);
    total = makeFigure(frame, QStringLiteral("Label5"), QStringLiteral("0.00"), pixels(1200));
    auto* unit = new QLabel(QStringLiteral("元"), frame);
    unit->setObjectName(QStringLiteral("Label6"));
    row->addWidget(totalCaption);
    row->addWidget(total);
    row->addWidget(unit);
    layout->addLayout(row);
}

void LinesFrame::show(std::vector<ListRow> rows, int amountColumn) {
    list->setRows(std::move(rows));
    // The total is read back from the list's cells, so it has to follow setRows; rows of 1.50 and
    // 2.25 show 3.75.
    showTotal(amountColumn);
}

void LinesFrame::showTotal(int amountColumn) {
    total->setText(amountText(columnTotal(list, amountColumn)));
}

} // namespace tavik::ui
