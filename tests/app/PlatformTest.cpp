#include "UiTest.h"

#include "core/Clock.h"
#include "db/DbError.h"
#include "ui/Controls.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/HugeBlocks.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "ui/TextListModel.h"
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
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class PlatformTest : public UiTest {};

// A box holds what its caption means as the operator types, while a longer
// value stored before shows whole, so that saving the window never cuts it.
TEST_F(PlatformTest, ACaptionBoundsWhatIsTypedNeverAStoredValue) {
    QWidget window;
    FormGrid form(&window, 1);
    QLineEdit* amount = form.add(QStringLiteral("金额"), makeEdit(&window, QStringLiteral("Text1")));
    window.show();
    const QString stored(lengthMeant(QStringLiteral("金额")) + 5, u'8');
    amount->setText(stored);
    EXPECT_EQ(amount->text(), stored);

    amount->clear();
    QTest::keyClicks(amount, stored);
    EXPECT_EQ(amount->text(), stored.left(lengthMeant(QStringLiteral("金额"))));
}

// A failure that escapes a slot (no window's guard caught it) is shown in
// one "提示" box, the engine's own text in its details, and the program
// carries on: the same button works again, and fails aloud again.
TEST_F(PlatformTest, AFailureEscapingASlotIsShownAndTheProgramCarriesOn) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("确定"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] {
        if (++clicks <= 2)
            throw db::DbError("保存", 13, "数据库所在的磁盘已满，请清理出磁盘空间后再试",
                              "database or disk is full");
        throw 42;
    });
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(boxes()[0].text, QStringLiteral("操作没有完成：数据库所在的磁盘已满，请清理出磁盘空间后再试"));
    EXPECT_EQ(boxes()[0].details, QStringLiteral("database or disk is full"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(boxTexts(),
              (QStringList{QStringLiteral("操作没有完成：数据库所在的磁盘已满，请清理出磁盘空间后再试"),
                           QStringLiteral("操作没有完成：数据库所在的磁盘已满，请清理出磁盘空间后再试"),
                           QStringLiteral("操作没有完成：程序内部错误")}));

    // A window's own guard shows the same box.
    boxes().clear();
    EXPECT_FALSE(guarded(&window, [] {
        throw db::DbError("查询", 5, "数据库正被其他工作站长时间占用，请稍后再试", "database is locked");
    }));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("数据库正被其他工作站长时间占用，请稍后再试"));
    EXPECT_EQ(boxes()[0].details, QStringLiteral("database is locked"));
}

// How many message boxes are open now.
int openBoxes() {
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<QMessageBox*>(w) && w->isVisible() ? 1 : 0;
    return open;
}

// A failure that recurs by itself -- on every timer tick, on every paint --
// opens one box, not again once it is answered; and no failure opens a box
// inside an open one, though each were a new one.
TEST_F(PlatformTest, AFailureRecurringOnEveryTimerOrPaintIsShownOnceInOneBox) {
    constexpr int Recurring = 20; // failures of each source, then it works
    int failures = 0;
    int mostOpen = 0; // the boxes open when a failure came
    const auto fail = [&](const char* text, bool numbered) {
        mostOpen = std::max(mostOpen, openBoxes());
        ++failures;
        throw db::DbError("刷新", 10, text + (numbered ? std::to_string(failures) : std::string()));
    };
    struct FailingPaint : QWidget {
        std::function<void()> failing;
        void paintEvent(QPaintEvent*) override {
            if (failing)
                failing();
        }
    };
    // Qt never delivers a timer's tick, or a paint, again while it is
    // failing; other timers' ticks come behind the open box.
    enum class Source { Timer, Paint, ThreeTimersFailingAnew };
    for (const Source source : {Source::Timer, Source::Paint, Source::ThreeTimersFailingAnew}) {
        SCOPED_TRACE(static_cast<int>(source));
        boxes().clear();
        failures = mostOpen = 0;
        FailingPaint painted;
        std::vector<std::unique_ptr<QTimer>> timers;
        if (source == Source::Paint) {
            painted.failing = [&] {
                if (failures < Recurring) {
                    painted.update(); // paints again at once, failing again
                    fail("每次重画都失败", false);
                }
            };
            painted.show();
        } else {
            const bool anew = source == Source::ThreeTimersFailingAnew;
            for (int t = 0; t < (anew ? 3 : 1); ++t) {
                timers.push_back(std::make_unique<QTimer>());
                QObject::connect(timers.back().get(), &QTimer::timeout, [&, anew] {
                    if (failures < Recurring)
                        fail(anew ? "计时失败：第 " : "每次计时都失败", anew);
                });
                timers.back()->start(0);
            }
        }
        for (int waited = 0; failures < Recurring && waited < 5000; waited += 10)
            QTest::qWait(10);
        QTest::qWait(50); // the box answered
        EXPECT_EQ(failures, Recurring);
        EXPECT_LE(mostOpen, 1);
        if (source != Source::ThreeTimersFailingAnew) {
            EXPECT_EQ(boxes().size(), 1u);
        }
    }
}

TEST_F(PlatformTest, KeysAndNumbers) {
    EXPECT_EQ(toKey(27), QStringLiteral("e27"));
    EXPECT_EQ(fromKey(QStringLiteral("e27")), QStringLiteral("27"));
    EXPECT_EQ(fromKey(QStringLiteral("e")), QStringLiteral(""));
    EXPECT_EQ(fromKey(QStringLiteral("")), QStringLiteral(""));

    struct Case {
        const char* text;
        bool numeric;
    };
    for (const Case& c : {Case{"12", true}, Case{" 3.5 ", true}, Case{"-1", true}, Case{"", false},
                          Case{"1e3", false}, Case{"12abc", false}, Case{"'--", false}})
        EXPECT_EQ(isNumeric(QString::fromUtf8(c.text)), c.numeric) << c.text;
    EXPECT_EQ(numberText(30.0), QStringLiteral("30"));
    EXPECT_EQ(numberText(12.5), QStringLiteral("12.5"));
}

TEST_F(PlatformTest, ListSortsStickilyByTextAndSelectsTheFirstRowAfterAFill) {
    ReportList list(nullptr, QStringLiteral("lstTest"));
    list.setColumns({{QStringLiteral("卡号")}, {QStringLiteral("名称")}});
    list.setSortOnHeaderClick(true);
    list.setRows({{QStringLiteral("e1"), {QStringLiteral("9"), QStringLiteral("乙")}},
                  {QStringLiteral("e2"), {QStringLiteral("10"), QStringLiteral("甲")}},
                  {QStringLiteral("e3"), {QStringLiteral("2"), QStringLiteral("甲")}}});
    EXPECT_EQ(list.selectedKey(), QStringLiteral("e1"));

    list.sortBy(0);
    EXPECT_EQ(list.row(0).key, QStringLiteral("e2")); // "10" before "9": text order
    EXPECT_EQ(list.row(2).key, QStringLiteral("e1"));
    EXPECT_EQ(list.selectedKey(), QStringLiteral("e1")) << "the selected row stays selected";

    // The next fill keeps the sort; the first row is selected again.
    list.beginFill();
    list.addRow(QStringLiteral("e7"), {QStringLiteral("b"), QStringLiteral("x")});
    list.addRow(QStringLiteral("e8"), {QStringLiteral("a"), QStringLiteral("y")});
    list.endFill();
    EXPECT_EQ(list.row(0).key, QStringLiteral("e8"));
    EXPECT_EQ(list.selectedKey(), QStringLiteral("e8"));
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
        {QStringLiteral("e1"),
         {QStringLiteral(""), QStringLiteral("O'Brien --"), QStringLiteral(""), QStringLiteral("\t")}},
        {QStringLiteral("e22"), {long200, QStringLiteral("会员"), QStringLiteral("1e3"), QString(QChar(0))}},
        {QStringLiteral(""), {}}};
    ReportList list(nullptr, QStringLiteral("lstTest"));
    list.setColumns(
        {{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}, {QStringLiteral("d")}});
    list.setCheckable(true);
    list.setRows({std::begin(rows), std::end(rows)});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.row(i).key, rows[i].key);
        EXPECT_EQ(list.row(i).texts, rows[i].texts);
    }
    EXPECT_EQ(list.text(1, 0), long200);
    EXPECT_EQ(list.text(2, 3), QStringLiteral("")) << "a column a row lacks is empty";
    list.setChecked(1, true);
    EXPECT_EQ(list.checkedRows(), std::vector<int>{1});
    EXPECT_EQ(list.find(QStringLiteral("e22")), 1);
    EXPECT_EQ(list.find(QStringLiteral("e2")), -1);
}

// A short array holds a small block, not a huge page; a long one grows into
// whole blocks without leaving any half used, and every item reads back
// from where it was put, across each change of block size.
TEST(HugeArrayTest, StartsSmallGrowsIntoWholeBlocksAndKeepsEveryItem) {
    HugeArray<std::string_view> one;
    one.push_back("10000000");
    EXPECT_EQ(one[0], "10000000");
    EXPECT_LE(one.bytesHeld(), HugeBlocks::FirstBlockBytes);

    HugeArray<std::uint32_t> many;
    constexpr std::size_t count = 3 * HugeBlocks::BlockBytes / sizeof(std::uint32_t) + 5;
    for (std::size_t i = 0; i < count; ++i)
        many.push_back(static_cast<std::uint32_t>(i * 7));
    ASSERT_EQ(many.size(), count);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(many[i], i * 7) << "item " << i;
    EXPECT_LE(many.bytesHeld(), count * sizeof(std::uint32_t) + HugeBlocks::BlockBytes);
}

// A pick list gives back every text as it went in, whatever its length (the
// stored length takes one, two or three bytes) or script, and knows its
// longest texts.
TEST_F(PlatformTest, PickListKeepsEveryTextAndItsLongest) {
    const QString texts[] = {QString(),          QStringLiteral("1"),  QString(127, u'x'),
                             QString(128, u'y'), QString(6000, u'长'), QStringLiteral("会员0")};
    TextListModel list;
    list.beginFill();
    for (const QString& text : texts) {
        const QByteArray utf8 = text.toUtf8();
        list.append({utf8.constData(), static_cast<std::size_t>(utf8.size())});
    }
    list.endFill();
    ASSERT_EQ(list.count(), static_cast<int>(std::size(texts)));
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.text(i), texts[i]) << "text " << i;
    EXPECT_EQ(list.data(list.index(5), Qt::DisplayRole).toString(), texts[5]);
    ASSERT_FALSE(list.longest().empty());
    EXPECT_EQ(list.longest().front(), 4);
}

// One record's row after an add or a change: in place when the list holds
// it, else where the caller says or, in a sorted list, where the sort puts it.
TEST_F(PlatformTest, AListTakesOneRowWithoutAFill) {
    ReportList list(nullptr, QStringLiteral("lstTest"));
    list.setColumns({{QStringLiteral("卡号")}, {QStringLiteral("名称")}});
    list.setRows({{QStringLiteral("e1"), {QStringLiteral("A"), QStringLiteral("甲")}},
                  {QStringLiteral("e2"), {QStringLiteral("C"), QStringLiteral("乙")}}});
    list.putRow(QStringLiteral("e2"), {QStringLiteral("C"), QStringLiteral("丙")}, 0);
    EXPECT_EQ(list.row(1).texts, (QStringList{QStringLiteral("C"), QStringLiteral("丙")}));
    EXPECT_EQ(list.selectedKey(), QStringLiteral("e2"));
    list.putRow(QStringLiteral("e3"), {QStringLiteral("B"), QStringLiteral("丁")}, 1);
    EXPECT_EQ(list.row(1).key, QStringLiteral("e3"));
    list.putRow(QStringLiteral("e4"), {QStringLiteral("D"), QStringLiteral("戊")}, 99);
    EXPECT_EQ(list.row(3).key, QStringLiteral("e4")) << "a place past the end is the end";
    EXPECT_EQ(list.selectedKey(), QStringLiteral("e4"));

    list.setSortOnHeaderClick(true);
    list.sortBy(1); // 丁 丙 戊 甲 in text order
    list.putRow(QStringLiteral("e5"), {QStringLiteral("E"), QStringLiteral("乙")}, 0);
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.text(i, 1);
    EXPECT_EQ(names, (QStringList{QStringLiteral("丁"), QStringLiteral("丙"), QStringLiteral("乙"),
                                  QStringLiteral("戊"), QStringLiteral("甲")}));

    list.removeRow(QStringLiteral("e5"));
    list.removeRow(QStringLiteral("e9"));
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.find(QStringLiteral("e5")), -1);
}

// A column is as wide as the widest text of the rows the list samples for its
// widths: every row of a short list; of a long one its first rows and rows
// spread over the rest, weighed by what their characters take on screen, not
// by how many there are. A fill whose reader fails leaves the list empty and
// ready for the next.
TEST_F(PlatformTest, ColumnsFitTheSampledRowsAndAFailedFillLeavesTheListEmpty) {
    ReportList list(nullptr, QStringLiteral("lstTest"));
    list.setColumns({{QStringLiteral("号")}, {QStringLiteral("名称")}});
    const QString many = QString(16, u'i'), wide = QString(10, u'W'), chinese = QString(12, u'宽');
    auto fill = [&](int rows, int at, const QString& text) {
        const QByteArray other = many.toUtf8(), special = text.toUtf8();
        list.fillRecordRows([&](const auto& sink) {
            for (int i = 0; i < rows; ++i) {
                const QByteArray id = QByteArray::number(i);
                const QByteArray& second = i == at ? special : other;
                const std::string_view row[] = {
                    {id.constData(), static_cast<std::size_t>(id.size())},
                    "N",
                    {second.constData(), static_cast<std::size_t>(second.size())}};
                sink(std::span<const std::string_view>(row));
            }
            return true;
        });
        ASSERT_EQ(list.count(), rows);
        const int needed = list.sizeHintForIndex(list.model()->index(at, 1)).width();
        EXPECT_GT(needed, list.sizeHintForIndex(list.model()->index(at == 0 ? 1 : 0, 1)).width());
        EXPECT_GE(list.columnWidth(1), needed) << rows << " rows, the widest at " << at;
        EXPECT_EQ(list.columnWidth(1), list.neededWidth(1));
    };
    fill(1000, 999, wide);
    fill(5000, 4001, chinese); // 500 + 9 × 389: a row of the spread
    fill(5000, 17, wide);

    EXPECT_THROW(list.fillRecordRows([](const auto& sink) -> bool {
        const std::string_view row[] = {"1", "a", "b"};
        sink(std::span<const std::string_view>(row));
        throw std::runtime_error("read failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.isFilling());
    fill(3, 2, wide);
    EXPECT_EQ(list.key(2), QStringLiteral("e2"));
    EXPECT_EQ(list.text(2, 1), wide);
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
    const bool written = writeListWorkbook(
        path, {{QStringLiteral("e1"), {QStringLiteral("张三"), QStringLiteral("13812345678")}}},
        {QStringLiteral("t"), {QStringLiteral("姓名"), QStringLiteral("电话")}, -1, {}});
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
    // A summed text that is not a number, and a row lacking a column.
    EXPECT_FALSE(writeListWorkbook(path, {{QStringLiteral("e1"), {QStringLiteral("a"), QStringLiteral("x")}}},
                                   {QStringLiteral("t"),
                                    {QStringLiteral("A"), QStringLiteral("B")},
                                    2,
                                    ExportTotal{QStringLiteral("A"), QStringLiteral("C")}}));
    // A total past any amount (a broken file's value) is refused, not wrapped round.
    EXPECT_FALSE(writeListWorkbook(path, {{QStringLiteral("e1"), {QStringLiteral("1") + QString(62, u'0')}}},
                                   {QStringLiteral("t"),
                                    {QStringLiteral("金额")},
                                    -1,
                                    ExportTotal{QStringLiteral("A"), QStringLiteral("B")}}));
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

TEST(LanguageTest, QtsOwnButtonsSpeakChinese) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    // Qt's Chinese captions carry their access key: "是(&Y)".
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
    QMessageBox ok(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("!"), QMessageBox::Ok);
    EXPECT_TRUE(ok.button(QMessageBox::Ok)->text().startsWith(QStringLiteral("确定")));
}

} // namespace
} // namespace tavik::test
