// Qt's own file dialogs and the message boxes as a Chinese clerk meets them:
// every text of a file list in Chinese, every column and title whole.

#include "UiTest.h"

#include "admin/AdminWindows.h"
#include "frontdesk/FrontDeskWindows.h"
#include "ui/ExcelExport.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <chrono>
#include <filesystem>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// A date as wide as any: two figures in each part.
const QDateTime Modified(QDate(2010, 12, 25), QTime(19, 55));

// A file or folder in `folder`, last modified at Modified; a file holds `bytes`.
void place(const QString& folder, const QString& name, const QByteArray& bytes, bool isFolder = false) {
    const QString path = folder + u'/' + name;
    if (isFolder) {
        ASSERT_TRUE(QDir().mkpath(path));
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::filesystem::last_write_time(
        path.toStdString(), std::chrono::file_clock::from_sys(
                                std::chrono::sys_seconds(std::chrono::seconds(Modified.toSecsSinceEpoch()))));
}

// The columns of a file dialog's detail list that do not show whole: a
// caption or a row's text wider than its column, or a column outside the
// list's width.
QStringList cutColumns(QTreeView* list) {
    QStringList cut;
    QHeaderView* header = list->header();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
        if (header->sectionSizeHint(column) > header->sectionSize(column))
            cut << caption + QStringLiteral(": caption");
        if (static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column) > list->columnWidth(column))
            cut << caption + QStringLiteral(": texts");
        const int at = header->sectionViewportPosition(column);
        if (at < 0 || at + header->sectionSize(column) > list->viewport()->width())
            cut << caption + QStringLiteral(": beyond the list");
    }
    return cut;
}

// What an open file dialog's detail list shows, row by row, once it lists
// `rows` rows and they stand still (the dialog fits its columns as a folder
// is read): each row's name, size, type and date, and the columns cut.
struct ShownFiles {
    std::vector<QStringList> rows;
    QStringList cut;
    // The row of the file `name` (empty when it is not listed).
    QStringList operator[](const QString& name) const {
        for (const QStringList& row : rows)
            if (row[0] == name)
                return row;
        return {};
    }
};
ShownFiles shownFiles(QFileDialog* dialog, int rows) {
    ShownFiles shown;
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    EXPECT_NE(list, nullptr);
    if (!list)
        return shown;
    EXPECT_TRUE(list->isVisible()) << "the dialog does not open on its detail list";
    const auto read = [&] {
        shown = {};
        QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            QStringList texts;
            for (int column = 0; column < 4; ++column)
                texts << model->index(row, column, list->rootIndex()).data().toString();
            shown.rows.push_back(texts);
        }
        shown.cut = cutColumns(list);
        return int(shown.rows.size()) == rows && shown.cut.isEmpty() &&
               std::all_of(shown.rows.begin(), shown.rows.end(),
                           [](const QStringList& texts) { return !texts[2].isEmpty(); });
    };
    if (!QTest::qWaitFor(read, 5000))
        ADD_FAILURE() << "the list never showed " << rows << " rows whole";
    return shown;
}

bool saysChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
}

class FileDialogTest : public UiTest {};

TEST_F(FileDialogTest, TheFolderChooserShowsItsFoldersInChineseAndEveryColumnWholeOnFirstOpening) {
    const QString folder = tempPath(QStringLiteral("backups"));
    place(folder, QStringLiteral("备份"), {}, true);
    place(folder, QStringLiteral("2010年12月25日俱乐部数据库的完整备份（前台与后台）"), {}, true);
    place(folder, QStringLiteral("tavik.db"), "SQLite"); // a folder chooser lists no file
    BackupWindow window;
    ShownFiles shown;
    onModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(folder);
        shown = shownFiles(dialog, 2);
        dialog->reject();
    });
    child<QPushButton>(&window, "Browsedestination")->click();
    ASSERT_EQ(shown.rows.size(), 2u);
    const QString date = QStringLiteral("2010/12/25 19:55");
    EXPECT_EQ(date, QLocale(QLocale::Chinese, QLocale::China).toString(Modified, QLocale::ShortFormat));
    for (const QString& name :
         {QStringLiteral("备份"), QStringLiteral("2010年12月25日俱乐部数据库的完整备份（前台与后台）")})
        EXPECT_EQ(shown[name], (QStringList{name, {}, QStringLiteral("文件夹"), date}));
    EXPECT_EQ(shown.cut, QStringList());
}

TEST_F(FileDialogTest, TheSaveDialogWritesDatesSizesAndTypesInChineseAndShowsEveryColumnWhole) {
    const QString folder = tempPath(QStringLiteral("exports"));
    place(folder, QStringLiteral("备份"), {}, true);
    place(folder, QStringLiteral("会员.xlsx"), "abc");
    // A type the system's file types name in English only: its suffix says it.
    place(folder, QStringLiteral("tool.cr"), "puts 1\n");
    place(folder, QStringLiteral("说明"), QByteArray(1536, 'x'));
    ShownFiles shown;
    onModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("文件保存为:"));
        // The clerk lists every file, not only the workbooks.
        pick(dialog, "fileTypeCombo", QStringLiteral("所有文件 (*)"));
        shown = shownFiles(dialog, 4);
        dialog->reject();
    });
    EXPECT_EQ(chooseSaveFile(nullptr, QStringLiteral("会员"), QStringLiteral("Excel 文件 (*.xlsx)"),
                             QStringLiteral("xlsx"), folder),
              QString());
    ASSERT_EQ(shown.rows.size(), 4u);
    const QString date = QStringLiteral("2010/12/25 19:55");
    EXPECT_EQ(shown[QStringLiteral("备份")],
              (QStringList{QStringLiteral("备份"), {}, QStringLiteral("文件夹"), date}));
    for (const QStringList& row : shown.rows) {
        EXPECT_TRUE(saysChinese(row[2])) << row.join(u'|').toStdString();
        EXPECT_EQ(row[3], date) << row.join(u'|').toStdString();
    }
    EXPECT_EQ(shown[QStringLiteral("会员.xlsx")].value(1), QStringLiteral("3 字节"));
    EXPECT_EQ(shown[QStringLiteral("说明")].value(1), QStringLiteral("1.50 kB"));
    EXPECT_EQ(shown[QStringLiteral("tool.cr")].value(2), QStringLiteral("CR 文件"));
    EXPECT_EQ(shown.cut, QStringList());
}

class MessageBoxTest : public UiTest {};

TEST_F(MessageBoxTest, TheNarrowestBoxesAreAsWideAsTheirTitleNeeds) {
    // A title bar holds the title beside the frame's buttons (the window's
    // icon, minimise, maximise, close), each about as wide as the bar is high.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const auto titleNeeds = [&](const QString& title) {
        return QFontMetrics(titleFont).horizontalAdvance(title) + 4 * bar;
    };
    // "类型错误" as a window refuses a count that is no number.
    TicketSaleWindow window;
    set(&window, "Text1", QStringLiteral("x"));
    press(&window, "Command1");
    ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
    EXPECT_GE(boxes()[0].width, titleNeeds(QStringLiteral("提示")));
    EXPECT_GE(boxes()[0].width, leastWidthForTitle(QStringLiteral("提示")));
    // The least text, under the program's titles and a long one.
    boxes().clear();
    infoBox(nullptr, QStringLiteral("!"));
    plainBox(nullptr, QStringLiteral("!"));
    errorBox(nullptr, QStringLiteral("!"), QStringLiteral("数据备份与还原：无法复制文件"));
    ASSERT_EQ(boxes().size(), 3u);
    for (const SeenBox& box : boxes()) {
        EXPECT_GE(box.width, titleNeeds(box.title)) << box.title.toStdString();
        EXPECT_GE(box.width, leastWidthForTitle(box.title)) << box.title.toStdString();
    }
}

} // namespace
} // namespace tavik::test
