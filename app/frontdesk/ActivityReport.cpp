// The member-activity report "会员活动表": every activity in ruled columns
// as wide as their headings and values, laid out in twips on the club's page,
// shown in a print preview from which it is printed or saved as a PDF file.

#include "core/Clock.h"
#include "frontdesk/FrontDeskWindows.h"
#include "ui/Controls.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/NewFiles.h"

#include <QAction>
#include <QFontMetrics>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace tavik::ui {

namespace {
const QString Title = QStringLiteral("会员活动表");

// The page and its sections, in twips.
constexpr int PageWidth = 11906; // A4
constexpr int PageHeight = 16838;
constexpr int Margin = 500;
constexpr int ReportWidth = 10770;
constexpr int ReportHeader = 1575;
constexpr int StampLine = 1234;     // print time and page number, from the top of the report header
constexpr int PageNumberBand = 350; // pages after the first: the page number above the headings
constexpr int PageHeader = 350;
constexpr int Detail = 355;
constexpr int PageFooter = 5;
constexpr int ReportFooter = 540;
constexpr int Padding = 60;
constexpr int Body = PageHeight - 2 * Margin - PageFooter;

struct Column {
    const char* heading;
    bool alignRight;
};
constexpr std::array<Column, 7> Columns = {{
    {"活动编号", false},
    {"活动名称", false},
    {"计划时间", false},
    {"开始时间", false},
    {"结束时间", true},
    {"参加费用", true},
    {"状态", true},
}};
constexpr std::size_t NameColumn = 1;
constexpr int TableWidth = 10700;

QStringList cellsOf(const HYHDRecord& a) {
    return {q(a.BH), q(a.MC), q(a.JHSJ), q(a.DateOn), q(a.DateOff), q(a.Price), q(a.Status)};
}

// A font of the report, its size in twips.
QFont reportFont(int sizeTwips, bool bold) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(sizeTwips);
    font.setBold(bold);
    return font;
}

// How many detail rows each page holds, the report footer after the last.
std::vector<int> paginate(int rows) {
    std::vector<int> pages;
    int left = rows;
    int used = ReportHeader + PageHeader;
    do {
        const int fits = std::max(1, (Body - used) / Detail);
        const int here = std::min(left, fits);
        pages.push_back(here);
        left -= here;
        used += here * Detail;
        if (left == 0 && used + ReportFooter > Body)
            pages.push_back(0); // the footer goes on a page of its own
        used = PageNumberBand + PageHeader;
    } while (left > 0);
    return pages;
}

// The left edge of each column and the right edge of the last, in twips.
using Edges = std::array<int, Columns.size() + 1>;

// Columns as wide as their headings and values: every column but the name
// takes what it needs, the name the rest of the table.
Edges layOut(const std::vector<QStringList>& rows) {
    const QFontMetrics heading(reportFont(240, true)), detail(reportFont(210, false));
    std::array<int, Columns.size()> widths{};
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        widths[i] = heading.horizontalAdvance(QString::fromUtf8(Columns[i].heading));
        for (const QStringList& cells : rows)
            widths[i] = std::max(widths[i], detail.horizontalAdvance(cells[static_cast<int>(i)]));
        // The padding at either side, and room for the rounding of the printer's type.
        widths[i] += 2 * Padding + widths[i] / 50;
    }
    int others = 0;
    for (std::size_t i = 0; i < Columns.size(); ++i)
        if (i != NameColumn)
            others += widths[i];
    widths[NameColumn] = std::max(TableWidth - others, widths[NameColumn]);
    Edges edges{};
    for (std::size_t i = 0; i < Columns.size(); ++i)
        edges[i + 1] = edges[i] + widths[i];
    // Wider than the page: every column gives up room alike.
    if (edges.back() > ReportWidth)
        for (int& edge : edges)
            edge = static_cast<int>(static_cast<long long>(edge) * ReportWidth / edges.back());
    return edges;
}

class ReportPainter {
public:
    ReportPainter(QPainter& painter, const QPaintDevice& paper, const Edges& edges)
        : p_(painter), edges_(edges) {
        const double scale = paper.logicalDpiY() / 1440.0;
        p_.scale(scale, scale);
        p_.translate(Margin, Margin);
        p_.setPen(QPen(Qt::black, 15));
    }

    // A text in its box: whole, in a smaller type where it is longer than the
    // box (down to two thirds), cut only beyond that.
    void text(const QRect& box, const QString& text, int flags) {
        const QFont font = p_.font();
        QFontMetrics metrics(font);
        const int needed = metrics.horizontalAdvance(text);
        if (needed > box.width()) {
            QFont smaller = font;
            smaller.setPixelSize(std::max(font.pixelSize() * 2 / 3, font.pixelSize() * box.width() / needed));
            p_.setFont(smaller);
            metrics = QFontMetrics(smaller);
        }
        const QString shown = metrics.horizontalAdvance(text) <= box.width()
                                  ? text
                                  : metrics.elidedText(text, Qt::ElideRight, box.width());
        p_.drawText(box, flags | Qt::AlignVCenter | Qt::TextDontClip, shown);
        p_.setFont(font);
    }
    void rule(int y) { p_.drawLine(edges_.front(), y, edges_.back(), y); }
    void row(int top, int height, const QStringList& cells, bool heading) {
        for (std::size_t i = 0; i < Columns.size(); ++i) {
            const int left = edges_[i], right = edges_[i + 1];
            p_.drawLine(left, top, left, top + height);
            const QRect box(left + Padding, top, right - left - 2 * Padding, height);
            const int align =
                heading ? Qt::AlignHCenter : (Columns[i].alignRight ? Qt::AlignRight : Qt::AlignLeft);
            text(box, cells[static_cast<int>(i)], align);
        }
        p_.drawLine(edges_.back(), top, edges_.back(), top + height);
        rule(top + height);
    }
    QPainter& painter() { return p_; }

private:
    QPainter& p_;
    const Edges& edges_;
};

// False when the printer (or the PDF file) would not take the report.
bool render(QPagedPaintDevice& paper, const std::vector<HYHDRecord>& activities, const DateTime& printedAt) {
    QPainter painter;
    if (!painter.begin(&paper))
        return false;
    std::vector<QStringList> rows;
    for (const HYHDRecord& activity : activities)
        rows.push_back(cellsOf(activity));
    const Edges edges = layOut(rows);
    ReportPainter report(painter, paper, edges);
    const std::vector<int> pages = paginate(static_cast<int>(activities.size()));
    const int pageCount = static_cast<int>(pages.size());
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString stamp =
        QStringLiteral("打印时间:") +
        chinese.toString(QDate(printedAt.year, printedAt.month, printedAt.day), QLocale::LongFormat) + u' ' +
        QTime(printedAt.hour, printedAt.minute, printedAt.second).toString(QStringLiteral("H:mm:ss"));
    QStringList headings;
    for (const Column& c : Columns)
        headings << QString::fromUtf8(c.heading);

    std::size_t next = 0;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            paper.newPage();
        const QString pageText = QStringLiteral("第 %1/%2 页").arg(page + 1).arg(pageCount);
        int y = 0;
        painter.setFont(reportFont(210, false));
        if (page == 0) {
            painter.setFont(reportFont(285, true));
            report.text(QRect(0, 0, ReportWidth, 400), Title, Qt::AlignHCenter);
            painter.setFont(reportFont(210, false));
            report.text(QRect(0, StampLine, ReportWidth / 2, 300), stamp, Qt::AlignLeft);
            report.text(QRect(ReportWidth / 2, StampLine, ReportWidth / 2, 300), pageText, Qt::AlignRight);
            y = ReportHeader;
        } else {
            report.text(QRect(ReportWidth / 2, 0, ReportWidth / 2, PageNumberBand), pageText, Qt::AlignRight);
            y = PageNumberBand;
        }
        if (pages[static_cast<std::size_t>(page)] > 0 || page == 0) {
            painter.setFont(reportFont(240, true));
            report.rule(y);
            report.row(y, PageHeader, headings, true);
            y += PageHeader;
        }
        painter.setFont(reportFont(210, false));
        for (int i = 0; i < pages[static_cast<std::size_t>(page)]; ++i, ++next) {
            report.row(y, Detail, rows[next], false);
            y += Detail;
        }
        if (page == pageCount - 1)
            report.text(QRect(0, y, ReportWidth, ReportFooter),
                        QStringLiteral("记录数:") + QString::number(activities.size()), Qt::AlignLeft);
    }
    return painter.end();
}

std::vector<HYHDRecord> reportRows() {
    auto activities = newFacade()->ShowHYHD();
    return activities ? std::move(*activities) : std::vector<HYHDRecord>{};
}

void setUpPage(QPrinter& printer) {
    printer.setDocName(Title);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}

// Written as every file the program writes (NewFiles.h).
FileOutcome writePdf(const QString& path, const std::vector<HYHDRecord>& activities,
                     const DateTime& printedAt) {
    return writeFile(
        path, pdfContent(Title, [&](QPagedPaintDevice& pdf) { return render(pdf, activities, printedAt); }));
}

} // namespace

bool saveActivityReport(const QString& path) {
    return bool(writePdf(path, reportRows(), Clock::now()));
}

void showActivityReport(QWidget* parent) {
    std::vector<HYHDRecord> activities;
    if (!guarded(parent, [&] { activities = reportRows(); }))
        return;
    const DateTime printedAt = Clock::now();
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("drpHYHDAll"));
    preview.setWindowTitle(Title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { render(*target, activities, printedAt); });
    // Where no printer is installed the report is kept as a PDF file.
    if (auto* toolbar = preview.findChild<QToolBar*>()) {
        QAction* savePdf = toolbar->addAction(QStringLiteral("另存为PDF"));
        savePdf->setObjectName(QStringLiteral("savePdf"));
        QObject::connect(savePdf, &QAction::triggered, &preview, [&] {
            const QString path = chooseSaveFile(&preview, Title, QStringLiteral("PDF 文件 (*.pdf)"),
                                                QStringLiteral("pdf"), printFolder());
            if (path.isEmpty())
                return;
            if (const FileOutcome saved = writePdf(path, activities, printedAt); !saved)
                infoBox(&preview, QStringLiteral("文件保存失败：") + saved.failure);
        });
        // The preview opens at two thirds of the screen, narrower than its
        // toolbar on the desk: it is kept as wide as its buttons, so that
        // printing and saving never fold behind "»".
        showEveryButton(toolbar);
    }
    preview.exec();
}

} // namespace tavik::ui
