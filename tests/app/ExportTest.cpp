// List exports to a workbook and the save dialog of every file the program writes.

#include "UiTest.h"
#include "frontdesk/FrontDeskFixture.h"
#include "support/FullDisk.h"

#include "admin/AdminWindows.h"

#include "ui/ExcelExport.h"
#include "ui/ReportList.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <QRegularExpression>

#include <sys/stat.h>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class ExportTest : public UiTest {
protected:
    static std::string sheet(const QString& path) {
        return readZipEntry(path.toStdString(), "xl/worksheets/sheet1.xml");
    }
    static std::string strings(const QString& path) {
        return readZipEntry(path.toStdString(), "xl/sharedStrings.xml");
    }
};

TEST_F(ExportTest, WorkbookHoldsHeaderNumberedRowsTextCellsAndTotal) {
    const QString path = tempPath(QStringLiteral("out.xlsx"));
    const std::vector<ListRow> rows = {
        {QStringLiteral("e5"),
         {QStringLiteral("=1+1"), QStringLiteral("O'Brien -- x"), QStringLiteral("12.5"),
          QStringLiteral("不导出")}},
        {QStringLiteral("e6"),
         {QStringLiteral("0009"), QStringLiteral("李"), QStringLiteral("0.1"), QStringLiteral("x")}}};
    ExportSpec spec{QStringLiteral("t"),
                    {QStringLiteral("卡号"), QStringLiteral("名称"), QStringLiteral("金额")},
                    3,
                    ExportTotal{QStringLiteral("B"), QStringLiteral("D")}};
    ASSERT_TRUE(writeListWorkbook(path, rows, spec));
    const std::string xml = sheet(path);
    const std::string text = strings(path);
    EXPECT_EQ(xml.find("<f>"), std::string::npos) << "no formulas";
    // Column A numbers the rows; the total of column D is 12.6.
    EXPECT_NE(xml.find("<c r=\"A2\"><v>1</v></c>"), std::string::npos);
    EXPECT_NE(xml.find("<c r=\"A3\"><v>2</v></c>"), std::string::npos);
    EXPECT_NE(xml.find("<c r=\"D4\"><v>12.6</v></c>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("r=\"E2\""), std::string::npos) << "only the exported columns";
    for (const char* s : {"编号", "卡号", "金额", "=1+1", "O'Brien -- x", "0009", "总计金额"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    EXPECT_EQ(text.find("不导出"), std::string::npos);
    const std::string workbook = readZipEntry(path.toStdString(), "xl/workbook.xml");
    EXPECT_NE(workbook.find("name=\"sheet1\""), std::string::npos);
}

// Exports once wrote an 11-digit phone as a number (1.38E+10), mixed
// numbers and text in one column and wrote dates as text.
TEST_F(ExportTest, EachCellTakesItsColumnsKindNeverTheShapeOfItsText) {
    const QString path = tempPath(QStringLiteral("cells.xlsx"));
    const QStringList titles{
        QStringLiteral("会员名称"), QStringLiteral("电话"),     QStringLiteral("会员卡号"),
        QStringLiteral("金额"),     QStringLiteral("数量"),     QStringLiteral("积分"),
        QStringLiteral("入会时间"), QStringLiteral("业务时间"), QStringLiteral("身份证号"),
        QStringLiteral("单据编号"), QStringLiteral("备注")};
    const std::vector<ListRow> rows = {
        {QStringLiteral("e1"),
         {QStringLiteral("张三"), QStringLiteral("13812345678"), QStringLiteral("0009"),
          QStringLiteral("12.5"), QStringLiteral("3"), QStringLiteral("100"), QStringLiteral("2010-5-27"),
          QStringLiteral("2010-5-27 9:05:03"), QStringLiteral("110101199001011234"),
          QStringLiteral("CGD2010527"), QStringLiteral("12")}},
        {QStringLiteral("e2"),
         {QStringLiteral("李四"), QStringLiteral(""), QStringLiteral("C2"), QStringLiteral("abc"),
          QStringLiteral(""), QStringLiteral("-3"), QStringLiteral("1899-12-1"), QStringLiteral("9:30"),
          QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}}};
    ASSERT_TRUE(writeListWorkbook(path, rows, {QStringLiteral("t"), titles, -1, {}}));
    const std::string xml = sheet(path);
    const auto cellOf = [&](const std::string& ref) {
        const auto at = xml.find("<c r=\"" + ref + "\"");
        return at == std::string::npos ? std::string() : xml.substr(at, xml.find("</c>", at) + 4 - at);
    };
    // Names, phones, cards, ID and document numbers and remarks are text.
    for (const char* ref : {"B2", "C2", "D2", "J2", "K2", "L2", "D3"})
        EXPECT_NE(cellOf(ref).find("t=\"s\""), std::string::npos) << ref << ": " << cellOf(ref);
    // Amounts, quantities and points are numbers; a text that is none stays text.
    EXPECT_EQ(cellOf("E2"), "<c r=\"E2\"><v>12.5</v></c>");
    EXPECT_EQ(cellOf("F2"), "<c r=\"F2\"><v>3</v></c>");
    EXPECT_EQ(cellOf("G3"), "<c r=\"G3\"><v>-3</v></c>");
    EXPECT_NE(cellOf("E3").find("t=\"s\""), std::string::npos);
    EXPECT_EQ(cellOf("F3"), "") << "an empty text leaves the cell empty";
    // Dates are date cells: a day as a whole number of days, a time as its fraction.
    EXPECT_EQ(cellOf("H2"), "<c r=\"H2\" s=\"1\"><v>40325</v></c>");
    EXPECT_NE(cellOf("I2").find("<c r=\"I2\" s=\"2\"><v>40325.3785069444"), std::string::npos)
        << cellOf("I2");
    for (const char* ref : {"H3", "I3"}) // before the sheet's calendar, and a time of day alone
        EXPECT_NE(cellOf(ref).find("t=\"s\""), std::string::npos) << ref;
    const std::string styles = readZipEntry(path.toStdString(), "xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"yyyy-m-d\""), std::string::npos) << styles;
    EXPECT_NE(styles.find("formatCode=\"yyyy-m-d h:mm:ss\""), std::string::npos);
    // Each column as wide as its widest cell: the ID number's 18 digits, the
    // title "会员名称" (four wide characters), at least six.
    const auto widthOf = [&](int column) {
        const std::string col =
            "<col min=\"" + std::to_string(column) + "\" max=\"" + std::to_string(column) + "\" width=\"";
        const auto at = xml.find(col);
        return at == std::string::npos ? 0.0 : std::stod(xml.substr(at + col.size()));
    };
    EXPECT_GE(widthOf(10), 18);
    EXPECT_LT(widthOf(10), 24);
    EXPECT_GE(widthOf(2), 8);
    EXPECT_LT(widthOf(2), 12);
    EXPECT_GE(widthOf(1), 6);
    EXPECT_GE(widthOf(9), 18) << "a date with its time";
}

TEST(ColumnKinds, ComeFromTheTitlesTheListsShow) {
    const std::vector<std::pair<const char*, CellKind>> cases = {
        {"电话", CellKind::Text},     {"手机", CellKind::Text},       {"会员卡号", CellKind::Text},
        {"身份证号", CellKind::Text}, {"证件号码", CellKind::Text},   {"收款单编号", CellKind::Text},
        {"柜号", CellKind::Text},     {"经办人", CellKind::Text},     {"划入帐户", CellKind::Text},
        {"收费方式", CellKind::Text}, {"费用类型", CellKind::Text},   {"所属分部", CellKind::Text},
        {"会员名称", CellKind::Text}, {"性别", CellKind::Text},       {"收款说明", CellKind::Text},
        {"金额", CellKind::Number},   {"参加费用", CellKind::Number}, {"收费标准", CellKind::Number},
        {"数量", CellKind::Number},   {"单价", CellKind::Number},     {"零售价", CellKind::Number},
        {"积分", CellKind::Number},   {"剩余次数", CellKind::Number}, {"人数", CellKind::Number},
        {"余额", CellKind::Number},   {"年龄", CellKind::Number},     {"低警戒线", CellKind::Number},
        {"报名时间", CellKind::Date}, {"到期日期", CellKind::Date},   {"出生日期", CellKind::Date},
        {"业务时间", CellKind::Date}, {"聘用时间", CellKind::Date}};
    for (const auto& [title, kind] : cases)
        EXPECT_EQ(kindOfColumn(QString::fromUtf8(title)), kind) << title;
}

// An export once went through a fixed "<file>.part" that libxlsxwriter's own
// fopen followed when a link was planted there, and the workbook was 0644
// while the database is 0600.
TEST_F(ExportTest, AWorkbookIsWrittenAsABackupIsNeverThroughAPlantedLinkAndReadableAsTheDatabase) {
    const QString folder = tempPath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString victim = tempPath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QString path = folder + QStringLiteral("/会员.xlsx");
    ASSERT_TRUE(QFile::link(victim, path + QStringLiteral(".part")));
    const mode_t oldMask = ::umask(022);
    const bool written = bool(writeListWorkbook(
        path, {{QStringLiteral("e1"), {QStringLiteral("张三"), QStringLiteral("13812345678")}}},
        {QStringLiteral("t"), {QStringLiteral("姓名"), QStringLiteral("电话")}, -1, {}}));
    ::umask(oldMask);
    ASSERT_TRUE(written);
    EXPECT_EQ(readTextFile(victim.toStdString()), "keep me");
    EXPECT_NE(readZipEntry(path.toStdString(), "xl/sharedStrings.xml").find("13812345678"),
              std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(path.toUtf8().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::System).size(), 2)
        << "the workbook and the planted link";

    // In a folder a group shares (set-group-ID), the group may read it too, as the database.
    ASSERT_EQ(::chmod(folder.toUtf8().constData(), 02770), 0);
    ASSERT_TRUE(
        writeListWorkbook(path, {{QStringLiteral("e1"), {QStringLiteral("李四"), QStringLiteral("1")}}},
                          {QStringLiteral("t"), {QStringLiteral("姓名"), QStringLiteral("电话")}, -1, {}}));
    ASSERT_EQ(::stat(path.toUtf8().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_NE(readZipEntry(path.toStdString(), "xl/sharedStrings.xml").find("李四"), std::string::npos);
}

TEST_F(ExportTest, FailuresLeaveNoFileAndKeepAnOldOne) {
    const QString path = tempPath(QStringLiteral("old.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A row lacking a column.
    EXPECT_FALSE(
        writeListWorkbook(path, {{QStringLiteral("e1"), {QStringLiteral("a")}}},
                          {QStringLiteral("t"), {QStringLiteral("A"), QStringLiteral("B")}, -1, {}}));
    EXPECT_EQ(readTextFile(path.toStdString()), "old");
    EXPECT_EQ(
        QDir(tempPath(QStringLiteral(""))).entryList({QStringLiteral("old.xlsx.part*")}, QDir::Files).size(),
        0);
    EXPECT_FALSE(writeListWorkbook(tempPath(QStringLiteral("no/such/folder/x.xlsx")), {},
                                   {QStringLiteral("t"), {QStringLiteral("A")}, -1, {}}));
    // An empty list with a total: the header, then the total row with 0.
    const QString empty = tempPath(QStringLiteral("empty.xlsx"));
    ASSERT_TRUE(writeListWorkbook(empty, {},
                                  {QStringLiteral("t"),
                                   {QStringLiteral("金额")},
                                   -1,
                                   ExportTotal{QStringLiteral("A"), QStringLiteral("B")}}));
    EXPECT_NE(sheet(empty).find("<c r=\"B2\"><v>0</v></c>"), std::string::npos);
}

// The total row adds every row of its column as the lists' totals do: an
// empty cell adds nothing, a text that is no amount (a statistic's group the
// library could not sum) is said beside the total, never counted as 0 and
// never the reason to write no workbook at all.
TEST_F(ExportTest, TheTotalRowSaysTheRowsItCouldNotRead) {
    const QString path = tempPath(QStringLiteral("groups.xlsx"));
    const std::vector<ListRow> rows = {
        {QStringLiteral("e1"), {QStringLiteral("甲"), QStringLiteral("0.005")}},
        {QStringLiteral("e2"), {QStringLiteral("乙"), QStringLiteral("无法读取：12.3元")}},
        {QStringLiteral("e3"), {QStringLiteral("丙"), QStringLiteral("")}},
        {QStringLiteral("e4"), {QStringLiteral("丁"), QStringLiteral("0.005")}}};
    ASSERT_TRUE(writeListWorkbook(path, rows,
                                  {QStringLiteral("t"),
                                   {QStringLiteral("经办人"), QStringLiteral("金额")},
                                   -1,
                                   ExportTotal{QStringLiteral("B"), QStringLiteral("C")}}));
    EXPECT_NE(sheet(path).find("<c r=\"C6\"><v>0.01</v></c>"), std::string::npos) << sheet(path);
    const std::string text = strings(path);
    EXPECT_NE(text.find("总计金额（另有 1 行金额无法读取，未计入）"), std::string::npos) << text;
    EXPECT_NE(text.find("无法读取：12.3元"), std::string::npos) << "the row as the list shows it";
}

// The texts of a workbook's cells as a reader of the format reads them: the
// shared strings, each character the sheet escapes ("_x0000_") turned back.
QStringList sheetTexts(const QString& path) {
    const QString xml = QString::fromStdString(readZipEntry(path.toStdString(), "xl/sharedStrings.xml"));
    static const QRegularExpression cell(QStringLiteral("<t(?: [^>]*)?>([^<]*)</t>"));
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QStringList texts;
    for (const auto& match : cell.globalMatch(xml)) {
        QString text = match.captured(1);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        QString read;
        qsizetype from = 0;
        for (const auto& escape : escaped.globalMatch(text)) {
            read += text.mid(from, escape.capturedStart() - from) +
                    QChar(escape.captured(1).toUShort(nullptr, 16));
            from = escape.capturedEnd();
        }
        texts << read + text.mid(from);
    }
    return texts;
}

// A name stored with a NUL (pasted before boxes dropped it) showed whole in
// the list, "李四😀", and the workbook held only "李": the workbook library
// reads a text up to its first NUL. Such a text, and one that looks like the
// format's own escape of a character, export as the list holds them.
using StoredTextExportTest = FrontDeskUiTest;

TEST_F(StoredTextExportTest, ATextHoldingANulOrAnEscapeExportsWhole) {
    storeAsAnOlderFile(
        "UPDATE cus SET CustomerName = '李' || char(0) || '四😀', LXR = 'a_x0041_b' || char(13) || "
        "'c' WHERE CustomerNumber = 'A01'");
    exec("INSERT INTO ts (CustomerNumber, TSNR, Employee, TSYG) VALUES ('A01', '水太冷', '李四', '张三')");
    main().nodeClick(QStringLiteral("会员投诉信息"));
    ui::ReportList* list = mainList("lstTS");
    ASSERT_EQ(list->count(), 1);
    const QString name = QStringLiteral("李") + QChar(0) + QStringLiteral("四😀");
    const QString contact = QStringLiteral("a_x0041_b\rc");
    ASSERT_EQ(list->row(0).texts.mid(3, 2), (QStringList{name, contact}));
    const QString path = tempPath(QStringLiteral("complaints.xlsx"));
    saveAs(path);
    toolbar("Toolbar10", ui::Button::Export);
    const QStringList texts = sheetTexts(path);
    EXPECT_TRUE(texts.contains(name)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(contact)) << texts.join(u'|').toStdString();
}

TEST_F(ExportTest, TheSaveDialogOffersTheTitleAndCancelWritesNothing) {
    ReportList list(nullptr, QStringLiteral("lstX"));
    list.setColumns({{QStringLiteral("a")}, {QStringLiteral("b")}});
    list.setRows({{QStringLiteral("e1"), {QStringLiteral("x"), QStringLiteral("y")}}});
    QString offered;
    onModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("xlsx"));
        EXPECT_TRUE(dialog->selectedNameFilter().contains(QStringLiteral("*.xlsx")));
        dialog->reject();
    });
    exportListToExcel(nullptr, list,
                      {QStringLiteral("会员到期提醒表"), {QStringLiteral("A"), QStringLiteral("B")}, -1, {}});
    EXPECT_TRUE(offered.endsWith(QStringLiteral("会员到期提醒表")));
    EXPECT_TRUE(
        QDir(tempPath(QStringLiteral(""))).entryList({QStringLiteral("*.xlsx*")}, QDir::Files).isEmpty());

    const QString path = tempPath(QStringLiteral("会员.xlsx"));
    saveAs(path);
    exportListToExcel(nullptr, list,
                      {QStringLiteral("会员"), {QStringLiteral("A"), QStringLiteral("B")}, -1, {}});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(boxes().empty()) << "exports show no message";
}

// An export that writes no workbook says so in one box naming the file or
// its folder and why, where it once closed the save dialog without a word,
// as a success does: a folder that cannot take a file, a full disk. A
// workbook written is there to see, and nothing is said.
TEST_F(ExportTest, AWorkbookNotWrittenIsSaidWithItsReasonOneWrittenIsNot) {
    const QString plain = tempPath(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString exports = tempPath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(exports));
    const QString full = tempPath(QStringLiteral("full"));
    const FullDisk disk(full.toStdString());
    struct Case {
        QString chosen;
        QString said; // empty: nothing
    };
    std::vector<Case> cases = {
        {plain + QStringLiteral("/会员到期提醒表.xlsx"),
         QStringLiteral("文件保存失败：文件夹 %1 不能使用：路径中有一项不是文件夹").arg(plain)},
        {exports + QStringLiteral("/会员到期提醒表.xlsx"), {}},
    };
    if (disk.mounted())
        cases.push_back({full + QStringLiteral("/会员到期提醒表.xlsx"),
                         QStringLiteral("文件保存失败：文件 %1/会员到期提醒表.xlsx 没有写成："
                                        "磁盘已满，请清理出磁盘空间后再试")
                             .arg(full)});
    RemindersWindow reminders;
    ASSERT_TRUE(showActive(&reminders));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        saveAs(c.chosen);
        clickWithMouse(&reminders, "Command6"); // 导出 of 会员到期
        EXPECT_EQ(boxTexts(), c.said.isEmpty() ? QStringList() : QStringList{c.said});
        EXPECT_EQ(QFileInfo::exists(c.chosen), c.said.isEmpty());
        for (const SeenBox& box : boxes())
            EXPECT_EQ(box.title, QStringLiteral("提示"));
    }
    if (disk.mounted()) {
        EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("filler")});
    }
}

// A folder's name reaching the writer as the file's (the save dialog opens a
// folder named in it, but the name may be taken by a folder meanwhile) is
// said before anything is written.
TEST_F(ExportTest, AFolderGivenAsTheFileIsNamedAsOne) {
    const QString folder = tempPath(QStringLiteral("会员.xlsx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const FileOutcome written = writeListWorkbook(folder, {{QStringLiteral("e1"), {QStringLiteral("张三")}}},
                                                  {QStringLiteral("t"), {QStringLiteral("姓名")}, -1, {}});
    EXPECT_FALSE(written);
    EXPECT_EQ(written.failure, QStringLiteral("文件 %1 不能保存：这是一个文件夹，请输入文件名").arg(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(tempPath(QStringLiteral(""))).entryList({QStringLiteral("*.part*")}, QDir::Files).size(),
              0);
}

TEST_F(ExportTest, TheSaveDialogSpeaksChineseAndOpensInTheDocumentsThenTheLastFolder) {
    ReportList list(nullptr, QStringLiteral("lstX"));
    list.setColumns({{QStringLiteral("a")}});
    list.setRows({{QStringLiteral("e1"), {QStringLiteral("x")}}});
    QStringList folders;
    auto inspect = [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        folders << QDir(dialog->directory()).absolutePath();
        QStringList captions;
        for (auto* button : dialog->findChildren<QPushButton*>())
            captions << button->text();
        EXPECT_TRUE(captions.join(u'|').contains(QStringLiteral("保存")))
            << captions.join(u'|').toStdString();
        EXPECT_TRUE(captions.join(u'|').contains(QStringLiteral("取消")))
            << captions.join(u'|').toStdString();
        dialog->reject();
    };
    onModal(inspect);
    exportListToExcel(nullptr, list, {QStringLiteral("一"), {QStringLiteral("a")}, -1, {}});
    const QString elsewhere = tempPath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    saveAs(elsewhere + QStringLiteral("/二.xlsx"));
    exportListToExcel(nullptr, list, {QStringLiteral("二"), {QStringLiteral("a")}, -1, {}});
    onModal(inspect);
    exportListToExcel(nullptr, list, {QStringLiteral("三"), {QStringLiteral("a")}, -1, {}});
    ASSERT_EQ(folders.size(), 2);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(folders[0], QDir(QDir(documents).exists() ? documents : QDir::homePath()).absolutePath());
    EXPECT_EQ(folders[1], QDir(elsewhere).absolutePath());
}

} // namespace
} // namespace tavik::test
