#pragma once

#include "ui/Amounts.h"
#include "ui/NewFiles.h"
#include "ui/ReportList.h"

#include <optional>

class QWidget;

namespace tavik::ui {

// A total row "总计金额" below the data: the label in one sheet column and the
// sum of another column's list texts in the other (columns as letters, "B"),
// or the total the window shows under the list when it gives one (a
// grouping's total adds its groups' exact sums, which its cells show rounded).
struct ExportTotal {
    QString labelColumn;
    QString sumColumn;
    std::optional<ListTotal> shown = {};
};

// What a caller exports: the title offered as the file name, the titles of
// the sheet columns after "编号", how many list columns go to the sheet (the
// row's first columns; -1: one per title) and an optional total row.
struct ExportSpec {
    QString title;
    QStringList columnTitles;
    int exportedColumns = -1;
    std::optional<ExportTotal> total;

    // The sheet heads a list column by another title than the list shows.
    template <class Column>
    requires std::is_enum_v<Column>
    void retitle(Column column, const QString& sheetTitle) {
        columnTitles[static_cast<int>(column)] = sheetTitle;
    }
};

// What a sheet column holds, decided by its title (the title the list
// shows), never by the shape of a cell's text: amounts, prices, quantities,
// counts and points are number cells; dates are date cells (shown
// "2010-5-27", or with the time when it is not midnight); phone, card, ID
// and document numbers, like every other column, are text.
enum class CellKind { Text, Number, Date };
CellKind kindOfColumn(const QString& title);

// Writes the rows (in the order given) to a new workbook at `path`: sheet
// "sheet1", "编号" and the titles in row 1, the row number as a number in
// column A and the list texts after it as their column's kind says (a text
// that is no value of that kind stays text, whole, a NUL or another control
// character included; an empty one leaves the cell empty; nothing is ever a
// formula); each column as wide as its contents.
// The file is written as backups are (NewFiles.h): a new file beside `path`,
// readable as the database is, put in its place when complete. When anything
// fails the outcome says why, naming the file or its folder; no file is left
// then, and an existing file at `path` is kept.
FileOutcome writeListWorkbook(const QString& path, const std::vector<ListRow>& rows, const ExportSpec& spec);

// The export of a list as shown: asks for the file in a save dialog offering
// the title, then writes it. Cancelled or written, it ends without a message;
// a workbook it could not write is said in one "提示" box, "文件保存失败："
// and the file or folder with the reason (a folder's name given as the
// file's, a folder that takes no file, a full disk).
void exportListToExcel(QWidget* parent, const ReportList& list, const ExportSpec& spec);

// The save dialog of the exports (the file name, or empty when cancelled).
QString chooseExportFile(QWidget* parent, const QString& title);
// The save dialog of every file the program writes: "文件保存为:", the title
// offered as the name, `typeFilter` ("PDF 文件 (*.pdf)") chosen beside "所有文件",
// `suffix` added to a name without one. It opens in `folder` (made when
// missing) where the caller names one; else in the folder saved to last,
// which it keeps, at first the documents folder.
QString chooseSaveFile(QWidget* parent, const QString& title, const QString& typeFilter,
                       const QString& suffix, const QString& folder = {});

// Where prints are kept as files: $TAVIK_PRINT_DIR, else ~/Tavik/prints.
QString printFolder();

} // namespace tavik::ui
