#pragma once

#include "ui/ReportList.h"

#include <optional>

class QWidget;

namespace tavik::ui {

// A total row "总计金额" below the data: the label in one sheet column and the
// sum of another column's list texts in the other (columns as letters, "B").
struct ExportTotal {
    QString labelColumn;
    QString sumColumn;
};

// What a caller exports: the title offered as the file name, the titles of
// the sheet columns after "编号", how many list columns go to the sheet (the
// row's first columns; -1: one per title) and an optional total row.
struct ExportSpec {
    QString title;
    QStringList columnTitles;
    int exportedColumns = -1;
    std::optional<ExportTotal> total;
};

// Writes the rows (in the order given) to a new workbook at `path`: sheet
// "sheet1", "编号" and the titles in row 1, the row number as a number in
// column A and the list texts after it: a plain number ("12", "-107.5") as a
// number cell, any other text as a text cell. False when anything
// fails; no file is left then, and an existing file at `path` is kept.
bool writeListWorkbook(const QString& path, const std::vector<ListRow>& rows, const ExportSpec& spec);

// The export of a list as shown: asks for the file in a save dialog offering
// the title, then writes it. Ends without a message whether it succeeds, is
// cancelled or fails.
void exportListToExcel(QWidget* parent, const ReportList& list, const ExportSpec& spec);

// The save dialog of the exports (the file name, or empty when cancelled).
QString chooseExportFile(QWidget* parent, const QString& title);

} // namespace tavik::ui
