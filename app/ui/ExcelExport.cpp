#include "ui/ExcelExport.h"

#include "core/Money.h"
#include "core/NumberText.h"

#include "ui/Settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <xlsxwriter.h>

#include <filesystem>
#include <functional>

namespace tavik::ui {

namespace {
// The last row a sheet holds.
constexpr std::size_t MaxSheetRows = 1048575;

std::optional<int> columnNumber(const QString& letters) {
    int n = 0;
    for (QChar c : letters.trimmed().toUpper()) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return std::nullopt;
        n = n * 26 + (c.unicode() - 'A' + 1);
    }
    return n == 0 ? std::nullopt : std::optional<int>(n - 1);
}

// A plain number: digits with an optional sign and decimals, no leading
// zeros (a code such as "007" keeps them as text), and few enough digits that
// a double holds it exactly (a long card or ID number stays text).
std::optional<double> plainNumber(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    qsizetype digits = 0;
    for (QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    if (digits > 15)
        return std::nullopt;
    return parseNumber(text.toStdString());
}

bool writeText(lxw_worksheet* sheet, std::size_t row, int column, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                  utf8.constData(), nullptr) == LXW_NO_ERROR;
}

// A list text as the accountant wants it: a plain number as a number cell,
// anything else as text; never a formula.
bool writeCell(lxw_worksheet* sheet, std::size_t row, int column, const QString& text) {
    if (auto number = plainNumber(text))
        return worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                      *number, nullptr) == LXW_NO_ERROR;
    return writeText(sheet, row, column, text);
}

// The rows come one at a time (textsAt), so a list of a million members is
// never copied whole.
bool writeSheet(lxw_worksheet* sheet, std::size_t rowCount,
                const std::function<QStringList(std::size_t)>& textsAt, const ExportSpec& spec) {
    const int exported =
        spec.exportedColumns >= 0 ? spec.exportedColumns : static_cast<int>(spec.columnTitles.size());
    if (exported < 1)
        return false;
    std::optional<int> sumAt, labelAt;
    if (spec.total) {
        sumAt = columnNumber(spec.total->sumColumn);
        labelAt = columnNumber(spec.total->labelColumn);
        if (!sumAt || !labelAt)
            return false;
    }
    Money sum;
    for (std::size_t i = 0; i < rowCount; ++i) {
        const std::size_t sheetRow = i + 1;
        if (worksheet_write_number(sheet, static_cast<lxw_row_t>(sheetRow), 0, static_cast<double>(i + 1),
                                   nullptr) != LXW_NO_ERROR)
            return false;
        const QStringList texts = textsAt(i);
        if (texts.size() < exported)
            return false; // a row lacks a column that is to be exported
        for (int c = 0; c < exported; ++c) {
            if (!writeCell(sheet, sheetRow, c + 1, texts[c]))
                return false;
            if (sumAt && *sumAt == c + 1) {
                auto value = parseNumber(texts[c].toStdString());
                if (!value)
                    return false;
                sum += Money::fromYuan(*value);
            }
        }
    }
    if (spec.total) {
        const std::size_t totalRow = rowCount + 1;
        if (!writeText(sheet, totalRow, *labelAt, QStringLiteral("总计金额")) ||
            worksheet_write_number(sheet, static_cast<lxw_row_t>(totalRow), static_cast<lxw_col_t>(*sumAt),
                                   sum.yuan(), nullptr) != LXW_NO_ERROR)
            return false;
    }
    if (!writeText(sheet, 0, 0, QStringLiteral("编号")))
        return false;
    for (int c = 0; c < spec.columnTitles.size(); ++c)
        if (!writeText(sheet, 0, c + 1, spec.columnTitles[c]))
            return false;
    return true;
}

bool writeRowsWorkbook(const QString& path, std::size_t rowCount,
                       const std::function<QStringList(std::size_t)>& textsAt, const ExportSpec& spec) {
    if (path.isEmpty() || rowCount + (spec.total ? 1 : 0) > MaxSheetRows)
        return false;
    // The workbook is written beside the target and put in its place only
    // when complete, so a failed export leaves no file and keeps an old one.
    const std::filesystem::path target = path.toStdString();
    std::filesystem::path partial = target;
    partial += ".part";
    lxw_workbook* book = workbook_new(partial.c_str());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "sheet1");
    const bool written = sheet && writeSheet(sheet, rowCount, textsAt, spec);
    const bool saved = workbook_close(book) == LXW_NO_ERROR;
    std::error_code error;
    if (written && saved) {
        std::filesystem::rename(partial, target, error);
        if (!error)
            return true;
    }
    std::filesystem::remove(partial, error);
    return false;
}

} // namespace

bool writeListWorkbook(const QString& path, const std::vector<ListRow>& rows, const ExportSpec& spec) {
    return writeRowsWorkbook(
        path, rows.size(), [&](std::size_t i) { return rows[i].texts; }, spec);
}

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& typeFilter,
                       const QString& suffix) {
    QFileDialog dialog(parent, QStringLiteral("文件保存为:"));
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("所有文件 (*)"), typeFilter});
    dialog.selectNameFilter(typeFilter);
    dialog.setDefaultSuffix(suffix);
    // The documents folder first, then wherever the operator saved last.
    QString folder = readSetting(ExportSection, ExportFolderKey);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    dialog.setDirectory(folder);
    dialog.selectFile(title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().front();
    writeSetting(ExportSection, ExportFolderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}

QString chooseExportFile(QWidget* parent, const QString& title) {
    return chooseSaveFile(parent, title, QStringLiteral("Excel 文件 (*.xlsx)"), QStringLiteral("xlsx"));
}

void exportListToExcel(QWidget* parent, const ReportList& list, const ExportSpec& spec) {
    const QString path = chooseExportFile(parent, spec.title);
    if (path.isEmpty())
        return;
    writeRowsWorkbook(
        path, static_cast<std::size_t>(list.count()),
        [&](std::size_t i) { return list.row(static_cast<int>(i)).texts; }, spec);
}

} // namespace tavik::ui
