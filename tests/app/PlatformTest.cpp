#include "UiTest.h"

#include "core/Clock.h"
#include "db/DbError.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/ReportList.h"
#include "ui/Texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class PlatformTest : public UiTest {};

// A failure that escapes a slot (no window's guard caught it) is shown in
// one "提示" box, and the program carries on: the same button works again.
TEST_F(PlatformTest, AFailureEscapingASlotIsShownAndTheProgramCarriesOn) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("确定"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] {
        if (++clicks == 1)
            throw db::DbError("查询会员类别", 10, "磁盘读写错误");
        throw 42;
    });
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "提示");
    EXPECT_EQ(boxes()[0].text, "操作没有完成：磁盘读写错误");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(boxTexts(), (QStringList{"操作没有完成：磁盘读写错误", "操作没有完成：程序内部错误"}));
}

TEST_F(PlatformTest, KeysNumbersAndDocumentNumbers) {
    EXPECT_EQ(toKey(27), "e27");
    EXPECT_EQ(fromKey("e27"), "27");
    EXPECT_EQ(fromKey("e"), "");
    EXPECT_EQ(fromKey(""), "");

    struct Case {
        const char* text;
        bool numeric;
    };
    for (const Case& c : {Case{"12", true}, Case{" 3.5 ", true}, Case{"-1", true}, Case{"", false},
                          Case{"1e3", false}, Case{"12abc", false}, Case{"'--", false}})
        EXPECT_EQ(isNumeric(QString::fromUtf8(c.text)), c.numeric) << c.text;
    EXPECT_EQ(numberText(30.0), "30");
    EXPECT_EQ(numberText(12.5), "12.5");

    // The clock stands at 2010-05-27 09:05:03: parts without leading zeros.
    EXPECT_EQ(documentNumber("RK", true), "RK201052795"
                                          "3");
    EXPECT_EQ(documentNumber("CG", false), "CG2010527");
    // A number already stored is not handed out again.
    const QString next = documentNumber("RK", true, [](const QString& n) { return n == "RK2010527953"; });
    EXPECT_EQ(next, "RK2010527954");
    EXPECT_EQ(documentNumber("CG", false, [](const QString& n) { return n == "CG2010527"; }), "CG2010528");
}

TEST_F(PlatformTest, ListSortsStickilyByTextAndSelectsTheFirstRowAfterAFill) {
    ReportList list(nullptr, "lstTest");
    list.setColumns({{"卡号"}, {"名称"}});
    list.setSortOnHeaderClick(true);
    list.setRows({{"e1", {"9", "乙"}}, {"e2", {"10", "甲"}}, {"e3", {"2", "甲"}}});
    EXPECT_EQ(list.selectedKey(), "e1");

    list.sortBy(0);
    EXPECT_EQ(list.row(0).key, "e2"); // "10" before "9": text order
    EXPECT_EQ(list.row(2).key, "e1");
    EXPECT_EQ(list.selectedKey(), "e1") << "the selected row stays selected";

    // The next fill keeps the sort; the first row is selected again.
    list.beginFill();
    list.addRow("e7", {"b", "x"});
    list.addRow("e8", {"a", "y"});
    list.endFill();
    EXPECT_EQ(list.row(0).key, "e8");
    EXPECT_EQ(list.selectedKey(), "e8");
    EXPECT_EQ(list.count(), 2);

    int opened = 0;
    list.setDoubleClickHandler([&] { ++opened; });
    list.clearRows();
    EXPECT_EQ(list.selectedRow(), -1);
}

// The hooks answer the operator moving on (Tab, Backtab, a click, a
// shortcut) and nothing else: not code moving the focus after a failed
// check, not a box's own popup, not another window taking over.
TEST_F(PlatformTest, FocusHooksFireOnlyWhenTheOperatorMovesOn) {
    const struct {
        Qt::FocusReason reason;
        bool fires;
    } cases[] = {{Qt::TabFocusReason, true},           {Qt::BacktabFocusReason, true},
                 {Qt::MouseFocusReason, true},         {Qt::ShortcutFocusReason, true},
                 {Qt::OtherFocusReason, false},        {Qt::PopupFocusReason, false},
                 {Qt::ActiveWindowFocusReason, false}, {Qt::MenuBarFocusReason, false}};
    QLineEdit box;
    int left = 0, entered = 0;
    ui::onLeave(&box, [&] { ++left; });
    ui::onEnter(&box, [&] { ++entered; });
    for (const auto& c : cases) {
        left = entered = 0;
        QFocusEvent out(QEvent::FocusOut, c.reason), in(QEvent::FocusIn, c.reason);
        QApplication::sendEvent(&box, &out);
        QApplication::sendEvent(&box, &in);
        EXPECT_EQ(left, c.fires ? 1 : 0) << "reason " << c.reason;
        EXPECT_EQ(entered, c.fires ? 1 : 0) << "reason " << c.reason;
    }
}

// Rows are kept packed: every text comes back as it went in, whatever its
// length or script, and ticks stay with their rows.
TEST_F(PlatformTest, ListRowsKeepEveryTextAndTick) {
    const QString long200 = QString(200, QChar(u'长'));
    const ListRow rows[] = {
        {"e1", {"", "O'Brien --", "", "\t"}}, {"e22", {long200, "会员", "1e3", QString(QChar(0))}}, {"", {}}};
    ReportList list(nullptr, "lstTest");
    list.setColumns({{"a"}, {"b"}, {"c"}, {"d"}});
    list.setCheckable(true);
    list.setRows({std::begin(rows), std::end(rows)});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.row(i).key, rows[i].key);
        EXPECT_EQ(list.row(i).texts, rows[i].texts);
    }
    EXPECT_EQ(list.text(1, 0), long200);
    EXPECT_EQ(list.text(2, 3), "") << "a column a row lacks is empty";
    list.setChecked(1, true);
    EXPECT_EQ(list.checkedRows(), std::vector<int>{1});
    EXPECT_EQ(list.find("e22"), 1);
    EXPECT_EQ(list.find("e2"), -1);
}

// One record's row after an add or a change: in place when the list holds
// it, else where the caller says or, in a sorted list, where the sort puts it.
TEST_F(PlatformTest, AListTakesOneRowWithoutAFill) {
    ReportList list(nullptr, "lstTest");
    list.setColumns({{"卡号"}, {"名称"}});
    list.setRows({{"e1", {"A", "甲"}}, {"e2", {"C", "乙"}}});
    list.putRow("e2", {"C", "丙"}, 0);
    EXPECT_EQ(list.row(1).texts, (QStringList{"C", "丙"}));
    EXPECT_EQ(list.selectedKey(), "e2");
    list.putRow("e3", {"B", "丁"}, 1);
    EXPECT_EQ(list.row(1).key, "e3");
    list.putRow("e4", {"D", "戊"}, 99);
    EXPECT_EQ(list.row(3).key, "e4") << "a place past the end is the end";
    EXPECT_EQ(list.selectedKey(), "e4");

    list.setSortOnHeaderClick(true);
    list.sortBy(1); // 丁 丙 戊 甲 in text order
    list.putRow("e5", {"E", "乙"}, 0);
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.text(i, 1);
    EXPECT_EQ(names, (QStringList{"丁", "丙", "乙", "戊", "甲"}));

    list.removeRow("e5");
    list.removeRow("e9");
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.find("e5"), -1);
}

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
    const QString path = tempPath("out.xlsx");
    const std::vector<ListRow> rows = {{"e5", {"=1+1", "O'Brien -- x", "12.5", "不导出"}},
                                       {"e6", {"0009", "李", "0.1", "x"}}};
    ExportSpec spec{"t", {"卡号", "名称", "金额"}, 3, ExportTotal{"B", "D"}};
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

TEST_F(ExportTest, PlainNumbersBecomeNumberCellsAndEveryOtherTextStaysText) {
    const QString path = tempPath("cells.xlsx");
    const std::vector<ListRow> rows = {
        {"e1", {"张三", "12.5", "-3", "0", "007", "1234567890123456", "1e3", "12.", " 5", "2010-5-27"}}};
    ASSERT_TRUE(
        writeListWorkbook(path, rows, {"t", {"B", "C", "D", "E", "F", "G", "H", "I", "J", "K"}, -1, {}}));
    const std::string xml = sheet(path);
    for (const char* cell :
         {"<c r=\"C2\"><v>12.5</v></c>", "<c r=\"D2\"><v>-3</v></c>", "<c r=\"E2\"><v>0</v></c>"})
        EXPECT_NE(xml.find(cell), std::string::npos) << cell;
    // A name, a code with leading zeros, a number too long to keep exactly and
    // texts that only look like numbers stay text cells.
    for (const char* cell : {"B2", "F2", "G2", "H2", "I2", "J2", "K2"})
        EXPECT_NE(xml.find(std::string("<c r=\"") + cell + "\" t=\"s\">"), std::string::npos) << cell;
    const std::string text = strings(path);
    for (const char* s : {"张三", "007", "1234567890123456", "1e3", "2010-5-27"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

TEST_F(ExportTest, FailuresLeaveNoFileAndKeepAnOldOne) {
    const QString path = tempPath("old.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A summed text that is not a number, and a row lacking a column.
    EXPECT_FALSE(writeListWorkbook(path, {{"e1", {"a", "x"}}}, {"t", {"A", "B"}, 2, ExportTotal{"A", "C"}}));
    EXPECT_FALSE(writeListWorkbook(path, {{"e1", {"a"}}}, {"t", {"A", "B"}, -1, {}}));
    EXPECT_EQ(readTextFile(path.toStdString()), "old");
    EXPECT_FALSE(QFile::exists(path + ".part"));
    EXPECT_FALSE(writeListWorkbook(tempPath("no/such/folder/x.xlsx"), {}, {"t", {"A"}, -1, {}}));
    // An empty list with a total: the header, then the total row with 0.
    const QString empty = tempPath("empty.xlsx");
    ASSERT_TRUE(writeListWorkbook(empty, {}, {"t", {"金额"}, -1, ExportTotal{"A", "B"}}));
    EXPECT_NE(sheet(empty).find("<c r=\"B2\"><v>0</v></c>"), std::string::npos);
}

TEST_F(ExportTest, TheSaveDialogOffersTheTitleAndCancelWritesNothing) {
    ReportList list(nullptr, "lstX");
    list.setColumns({{"a"}, {"b"}});
    list.setRows({{"e1", {"x", "y"}}});
    QString offered;
    onModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        EXPECT_EQ(dialog->defaultSuffix(), "xlsx");
        EXPECT_TRUE(dialog->selectedNameFilter().contains("*.xlsx"));
        dialog->reject();
    });
    exportListToExcel(nullptr, list, {"会员到期提醒表", {"A", "B"}, -1, {}});
    EXPECT_TRUE(offered.endsWith("会员到期提醒表"));
    EXPECT_TRUE(QDir(tempPath("")).entryList({"*.xlsx*"}, QDir::Files).isEmpty());

    const QString path = tempPath("会员.xlsx");
    saveAs(path);
    exportListToExcel(nullptr, list, {"会员", {"A", "B"}, -1, {}});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(boxes().empty()) << "exports show no message";
}

TEST_F(ExportTest, TheSaveDialogSpeaksChineseAndOpensInTheDocumentsThenTheLastFolder) {
    ReportList list(nullptr, "lstX");
    list.setColumns({{"a"}});
    list.setRows({{"e1", {"x"}}});
    QStringList folders;
    auto inspect = [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        folders << QDir(dialog->directory()).absolutePath();
        QStringList captions;
        for (auto* button : dialog->findChildren<QPushButton*>())
            captions << button->text();
        EXPECT_TRUE(captions.join('|').contains("保存")) << captions.join('|').toStdString();
        EXPECT_TRUE(captions.join('|').contains("取消")) << captions.join('|').toStdString();
        dialog->reject();
    };
    onModal(inspect);
    exportListToExcel(nullptr, list, {"一", {"a"}, -1, {}});
    const QString elsewhere = tempPath("exports");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    saveAs(elsewhere + "/二.xlsx");
    exportListToExcel(nullptr, list, {"二", {"a"}, -1, {}});
    onModal(inspect);
    exportListToExcel(nullptr, list, {"三", {"a"}, -1, {}});
    ASSERT_EQ(folders.size(), 2);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(folders[0], QDir(QDir(documents).exists() ? documents : QDir::homePath()).absolutePath());
    EXPECT_EQ(folders[1], QDir(elsewhere).absolutePath());
}

TEST(LanguageTest, QtsOwnButtonsSpeakChinese) {
    QMessageBox box(QMessageBox::Question, "提示", "?", QMessageBox::Yes | QMessageBox::No);
    // Qt's Chinese captions carry their access key: "是(&Y)".
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith("是"));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith("否"));
    QMessageBox ok(QMessageBox::Information, "提示", "!", QMessageBox::Ok);
    EXPECT_TRUE(ok.button(QMessageBox::Ok)->text().startsWith("确定"));
}

} // namespace
} // namespace tavik::test
