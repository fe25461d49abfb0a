#include "ui/ExcelExport.h"

#include "core/DateText.h"
#include "core/NumberText.h"
#include "ui/Amounts.h"
#include "ui/Language.h"
#include "ui/Messages.h"
#include "ui/NewFiles.h"
#include "ui/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <xlsxwriter.h>

#include <algorithm>
#include <functional>

namespace tavik::ui {

namespace {
// The last row a sheet holds.
constexpr std::size_t MaxSheetRows = 1048575;
// Column widths, in characters of the sheet's font: never narrower or wider.
constexpr double NarrowestColumn = 6;
constexpr double WidestColumn = 60;

std::optional<int> columnNumber(const QString& letters) {
    int n = 0;
    for (QChar c : letters.trimmed().toUpper()) {
        if (c < u'A' || c > u'Z')
            return std::nullopt;
        n = n * 26 + (c.unicode() - 'A' + 1);
    }
    return n == 0 ? std::nullopt : std::optional<int>(n - 1);
}

bool anyOf(const QString& title, std::initializer_list<const char16_t*> words) {
    for (const char16_t* word : words)
        if (title.contains(QString::fromUtf16(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// How wide a text shows in the sheet: a Chinese character is two digits wide.
double displayWidth(const QString& text) {
    double width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

bool hexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether `text` holds the sheet format's escape of a character at `at`:
// "_x", four hexadecimal digits and "_".
bool escapeAt(const QString& text, qsizetype at) {
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return false;
    return std::all_of(text.begin() + at + 2, text.begin() + at + 6, hexDigit);
}

// A text as the sheet holds it, whole. The workbook library takes a text
// only as far as its first NUL, and XML holds no control character but the
// tab and the line break: each other one (the NUL, a carriage return) is
// written in the sheet format's own escape, "_x0000_", which every reader of
// the format turns back into the character. A text holding such an escape
// itself ("_x0041_") has its "_" escaped ("_x005F_x0041_"), so it reads
// back as it was, not as "A".
QString sheetText(const QString& text) {
    QString sheet;
    sheet.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || escapeAt(text, i))
            sheet += QStringLiteral("_x") +
                     QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0') + u'_';
        else
            sheet += c;
    }
    return sheet;
}

// The formats a workbook's date cells use.
struct DateFormats {
    lxw_format* day = nullptr;
    lxw_format* time = nullptr;
};

// Writes one sheet cell of a list text by its column's kind, and widens the
// column to hold it.
class CellWriter {
public:
    CellWriter(lxw_worksheet* sheet, DateFormats formats) : sheet_(sheet), formats_(formats) {}

    bool text(std::size_t row, int column, const QString& text) {
        widen(column, displayWidth(text));
        const QByteArray utf8 = sheetText(text).toUtf8();
        return worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                      utf8.constData(), nullptr) == LXW_NO_ERROR;
    }
    bool number(std::size_t row, int column, double value) {
        widen(column, displayWidth(QString::fromStdString(formatNumber(value))));
        return worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                      value, nullptr) == LXW_NO_ERROR;
    }
    // A figure as the window shows it: a number where the double a cell
    // holds is written back as that very figure, else its text (a figure of
    // more than fifteen significant digits: "2020212576092636.03").
    bool figure(std::size_t row, int column, const QString& value) {
        const std::string text = value.trimmed().toStdString();
        if (const auto n = parseNumber(text); n && formatNumber(*n) == text)
            return number(row, column, *n);
        return this->text(row, column, value);
    }
    // Never a formula: a text that is no value of its column's kind (an
    // absurd stored value) stays the text it is.
    bool cell(std::size_t row, int column, CellKind kind, const QString& value) {
        if (value.isEmpty())
            return true;
        if (kind == CellKind::Number)
            return figure(row, column, value);
        if (kind == CellKind::Date)
            if (auto d = parseDateTime(value.toStdString()); d && d->year >= 1900) {
                lxw_datetime when{d->year, d->month,  d->day,
                                  d->hour, d->minute, static_cast<double>(d->second)};
                const bool withTime = !d->isMidnight();
                widen(column, withTime ? 18 : 10);
                return worksheet_write_datetime(sheet_, static_cast<lxw_row_t>(row),
                                                static_cast<lxw_col_t>(column), &when,
                                                withTime ? formats_.time : formats_.day) == LXW_NO_ERROR;
            }
        return text(row, column, value);
    }
    // Sets each column as wide as its widest cell, within bounds.
    bool setWidths() {
        for (std::size_t c = 0; c < widths_.size(); ++c)
            if (worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     std::clamp(widths_[c] + 2, NarrowestColumn, WidestColumn),
                                     nullptr) != LXW_NO_ERROR)
                return false;
        return true;
    }

private:
    void widen(int column, double width) {
        if (widths_.size() <= static_cast<std::size_t>(column))
            widths_.resize(static_cast<std::size_t>(column) + 1, 0);
        widths_[static_cast<std::size_t>(column)] =
            std::max(widths_[static_cast<std::size_t>(column)], width);
    }

    lxw_worksheet* sheet_;
    DateFormats formats_;
    std::vector<double> widths_;
};

// The rows come one at a time (textsAt), so a list of a million members is
// never copied whole.
bool writeSheet(lxw_worksheet* sheet, DateFormats formats, std::size_t rowCount,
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
    std::vector<CellKind> kinds;
    for (int c = 0; c < exported; ++c)
        kinds.push_back(c < spec.columnTitles.size() ? kindOfColumn(spec.columnTitles[c]) : CellKind::Text);
    CellWriter cells(sheet, formats);
    if (!cells.text(0, 0, QStringLiteral("编号")))
        return false;
    for (int c = 0; c < spec.columnTitles.size(); ++c)
        if (!cells.text(0, c + 1, spec.columnTitles[c]))
            return false;
    ListTotal sum; // every row exactly, rounded once; what it cannot read said beside it
    for (std::size_t i = 0; i < rowCount; ++i) {
        const std::size_t sheetRow = i + 1;
        if (!cells.number(sheetRow, 0, static_cast<double>(i + 1)))
            return false;
        const QStringList texts = textsAt(i);
        if (texts.size() < exported)
            return false; // a row lacks a column that is to be exported
        for (int c = 0; c < exported; ++c) {
            if (!cells.cell(sheetRow, c + 1, kinds[static_cast<std::size_t>(c)], texts[c]))
                return false;
            if (sumAt && *sumAt == c + 1)
                sum.add(texts[c]);
        }
    }
    if (spec.total) {
        const std::size_t totalRow = rowCount + 1;
        const ListTotal& total = spec.total->shown ? *spec.total->shown : sum;
        if (!cells.text(totalRow, *labelAt, QStringLiteral("总计金额") + unreadNote(total.unread())) ||
            !cells.figure(totalRow, *sumAt, total.figure()))
            return false;
    }
    return cells.setWidths();
}

FileOutcome writeRowsWorkbook(const QString& path, std::size_t rowCount,
                              const std::function<QStringList(std::size_t)>& textsAt,
                              const ExportSpec& spec) {
    if (rowCount + (spec.total ? 1 : 0) > MaxSheetRows)
        return {
            path,
            QStringLiteral("文件 %1 没有写成：列表超过一张工作表能放的 %2 行").arg(path).arg(MaxSheetRows)};
    // As every file the program writes: a failed export leaves no file and
    // keeps an old one.
    return writeFile(path, [&](FileTarget& file) {
        lxw_workbook* book = workbook_new(file.openAs().toStdString().c_str());
        if (!book)
            return false;
        lxw_worksheet* sheet = workbook_add_worksheet(book, "sheet1");
        DateFormats formats{workbook_add_format(book), workbook_add_format(book)};
        format_set_num_format(formats.day, "yyyy-m-d");
        format_set_num_format(formats.time, "yyyy-m-d h:mm:ss");
        const bool written = sheet && writeSheet(sheet, formats, rowCount, textsAt, spec);
        return workbook_close(book) == LXW_NO_ERROR && written;
    });
}

} // namespace

CellKind kindOfColumn(const QString& title) {
    // What names a thing or a way is text, whatever else its title says
    // ("收费方式", "费用类型", "经办人", "划入帐户"); so are numbers that
    // are identifiers (phones, cards, ID and document numbers, codes).
    if (anyOf(title, {u"方式", u"类型", u"类别", u"说明", u"状态", u"名称", u"备注", u"描述", u"项目",
                      u"单位", u"帐户", u"账户", u"地址", u"原因", u"结果", u"内容"}) ||
        anyOf(title, {u"电话", u"手机", u"卡号", u"编号", u"号码", u"证件", u"身份证", u"单号", u"帐号",
                      u"账号", u"邮编", u"代码", u"编码", u"QQ", u"条码"}) ||
        title.endsWith(QStringLiteral("号")) || title.endsWith(QStringLiteral("人")))
        return CellKind::Text;
    if (anyOf(title, {u"日期", u"时间", u"生日"}))
        return CellKind::Date;
    // Amounts, prices, quantities, counts and points.
    if (anyOf(title, {u"金额", u"价",   u"费",   u"额",   u"数",   u"量",   u"积分", u"次",
                      u"合计", u"总计", u"小计", u"收入", u"支出", u"工资", u"提成", u"折",
                      u"率",   u"警戒", u"库存", u"课时", u"年龄", u"周期"}))
        return CellKind::Number;
    return CellKind::Text;
}

FileOutcome writeListWorkbook(const QString& path, const std::vector<ListRow>& rows, const ExportSpec& spec) {
    return writeRowsWorkbook(
        path, rows.size(), [&](std::size_t i) { return rows[i].texts; }, spec);
}

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& typeFilter,
                       const QString& suffix, const QString& folder) {
    FileDialog dialog(parent, QStringLiteral("文件保存为:"), QStringLiteral("CommonDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("所有文件 (*)"), typeFilter});
    dialog.selectNameFilter(typeFilter);
    dialog.setDefaultSuffix(suffix);
    const bool named = !folder.isEmpty() && QDir().mkpath(folder);
    // Unless named, the documents folder first, then wherever the operator saved last.
    QString start = named ? folder : readSetting(ExportSection, ExportFolderKey);
    if (start.isEmpty() || !QDir(start).exists())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(start).exists())
        start = QDir::homePath();
    dialog.setDirectory(start);
    dialog.selectFile(title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().front();
    if (!named)
        writeSetting(ExportSection, ExportFolderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}

QString printFolder() {
    const QString configured = qEnvironmentVariable("TAVIK_PRINT_DIR");
    return configured.isEmpty() ? QDir::homePath() + QStringLiteral("/Tavik/prints") : configured;
}

QString chooseExportFile(QWidget* parent, const QString& title) {
    return chooseSaveFile(parent, title, QStringLiteral("Excel 文件 (*.xlsx)"), QStringLiteral("xlsx"));
}

void exportListToExcel(QWidget* parent, const ReportList& list, const ExportSpec& spec) {
    const QString path = chooseExportFile(parent, spec.title);
    if (path.isEmpty())
        return;
    const FileOutcome written = writeRowsWorkbook(
        path, static_cast<std::size_t>(list.count()),
        [&](std::size_t i) { return list.row(static_cast<int>(i)).texts; }, spec);
    // A workbook written is there to see; one that is not is said, or the
    // operator would take the silence for it.
    if (!written)
        infoBox(parent, QStringLiteral("文件保存失败：") + written.failure);
}

} // namespace tavik::ui
