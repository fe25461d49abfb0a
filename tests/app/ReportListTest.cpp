// The model-based list: its sort, its rows kept packed, one row put without
// a fill, and columns as wide as the rows it samples; the pick list and the
// blocks both keep their rows in.

#include "UiTest.h"

#include "ui/HugeBlocks.h"
#include "ui/ReportList.h"
#include "ui/TextListModel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTest>

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class ReportListTest : public UiTest {};

// A double click of an earlier test can leave Qt taking the left button for
// held, which keeps the mouse from entering any other widget and has a list's
// scroll bars paint as Qt does throughout.
void releaseMouse(QWidget& window) {
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(QApplication::mouseButtons(), Qt::NoButton);
}

TEST_F(ReportListTest, ListSortsStickilyByTextAndSelectsTheFirstRowAfterAFill) {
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

    // A double-click opens the row it hits; on an emptied list it opens nothing.
    int opened = 0;
    list.setDoubleClickHandler([&] { ++opened; });
    list.show();
    const QPoint secondRow = list.visualRect(list.model()->index(1, 0)).center();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, secondRow);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(list.selectedKey(), QStringLiteral("e7"));
    list.clearRows();
    EXPECT_EQ(list.selectedRow(), -1);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, secondRow);
    EXPECT_EQ(opened, 1);
}

// Rows are kept packed: every text comes back as it went in, whatever its
// length or script, and ticks stay with their rows.
TEST_F(ReportListTest, ListRowsKeepEveryTextAndTick) {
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

// A short array holds one block of 16 KB, not a huge page; a longer one
// doubles its blocks on the heap up to 64 KB, then takes whole 2 MB blocks,
// each on a huge-page boundary. Every item reads back from where it was put,
// across each change of block. Filled again after a reset, it writes into
// the blocks it has, and hands back those the new fill did not reach;
// clearing hands every block back: the heap's small ones and the mapped 2 MB
// ones alike.
TEST(HugeArrayTest, GrowsBlockByBlockKeepsEveryItemAndHandsBackWhatItDoesNotHold) {
    constexpr std::size_t KB = 1024, MB = 1024 * KB;
    HugeArray<std::string_view> one;
    one.push_back("10000000");
    EXPECT_EQ(one[0], "10000000");
    EXPECT_EQ(one.bytesHeld(), 16 * KB);

    // Each block's first item (4-byte items) and the bytes held from it on.
    const std::vector<std::pair<std::size_t, std::size_t>> blocks = {{0, 16 * KB},
                                                                     {4096, 48 * KB},
                                                                     {12288, 112 * KB},
                                                                     {28672, 112 * KB + 2 * MB},
                                                                     {552960, 112 * KB + 4 * MB},
                                                                     {1077248, 112 * KB + 6 * MB}};
    constexpr std::size_t count = 1077248 + 5;
    HugeArray<std::uint32_t> many;
    const auto fill = [&](std::size_t items, std::uint32_t factor) {
        std::vector<std::pair<std::size_t, std::size_t>> seen;
        for (std::size_t i = 0; i < items; ++i) {
            const std::size_t held = many.bytesHeld();
            many.push_back(static_cast<std::uint32_t>(i * factor));
            if (many.bytesHeld() != held)
                seen.emplace_back(i, many.bytesHeld());
        }
        EXPECT_EQ(many.size(), items);
        std::size_t wrong = 0;
        while (wrong < items && many[wrong] == wrong * factor)
            ++wrong;
        EXPECT_EQ(wrong, items) << "the first item that reads back otherwise";
        return seen;
    };
    EXPECT_EQ(fill(count, 7), blocks);
    std::vector<const void*> wholeBlocks;
    for (const std::size_t first : {28672u, 552960u, 1077248u}) {
        wholeBlocks.push_back(&many[first]);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&many[first]) % (2 * MB), 0u) << first;
    }
    const auto mapped = [](const void* at) {
        unsigned char page = 0;
        return mincore(const_cast<void*>(at), 4096, &page) == 0;
    };

    // Filled again into the first whole block: the same blocks, then the
    // last two handed back.
    const void* first = &many[0];
    many.reset();
    EXPECT_TRUE(fill(600000, 3).empty()) << "no block taken";
    EXPECT_EQ(&many[0], first);
    EXPECT_EQ(&many[28672], wholeBlocks[0]);
    EXPECT_EQ(&many[552960], wholeBlocks[1]);
    many.releaseUnused();
    EXPECT_EQ(many.bytesHeld(), 112 * KB + 4 * MB);
    EXPECT_TRUE(mapped(wholeBlocks[1]));
    EXPECT_FALSE(mapped(wholeBlocks[2]));
    EXPECT_EQ(many[599999], 599999u * 3);

    const struct mallinfo2 before = mallinfo2();
    many.clear();
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(many.bytesHeld(), 0u);
    EXPECT_GE(before.uordblks + before.hblkhd, after.uordblks + after.hblkhd + 112 * KB)
        << "the heap keeps the small blocks";
    for (const void* block : wholeBlocks)
        EXPECT_FALSE(mapped(block)) << "still mapped: " << block;
    many.push_back(1);
    EXPECT_EQ(many.bytesHeld(), 16 * KB) << "a cleared array starts small again";
}

// A pick list gives back every text as it went in, whatever its length (the
// stored length takes one, two or three bytes) or script, and knows its
// longest texts.
TEST_F(ReportListTest, PickListKeepsEveryTextAndItsLongest) {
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
TEST_F(ReportListTest, AListTakesOneRowWithoutAFill) {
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
// spread over the rest, weighed by what their characters take on screen in
// the list's font, not by how many there are. A fill whose reader fails
// leaves the list empty and ready for the next.
TEST_F(ReportListTest, ColumnsFitTheSampledRowsAndAFailedFillLeavesTheListEmpty) {
    ReportList list(nullptr, QStringLiteral("lstTest"));
    list.setColumns({{QStringLiteral("号")}, {QStringLiteral("名称")}});
    const QString many = QString(16, u'i'), wide = QString(10, u'W'), chinese = QString(12, u'宽');
    auto fill = [&](int rows, int at, const QString& text, const QString& others) {
        const QByteArray other = others.toUtf8(), special = text.toUtf8();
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
    fill(1000, 999, wide, many);
    fill(5000, 4001, chinese, many); // 500 + 9 × 389: a row of the spread
    fill(5000, 17, wide, many);
    // Weighed in the list's own font: in one of fixed pitch the row of many
    // narrow letters is the widest, which the first font would weigh lightest.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ASSERT_EQ(QFontMetrics(fixed).horizontalAdvance(many),
              QFontMetrics(fixed).horizontalAdvance(QString(16, u'W')));
    list.setFont(fixed);
    fill(10, 7, many, wide);

    EXPECT_THROW(list.fillRecordRows([](const auto& sink) -> bool {
        const std::string_view row[] = {"1", "a", "b"};
        sink(std::span<const std::string_view>(row));
        throw std::runtime_error("read failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.isFilling());
    fill(3, 2, many, QStringLiteral("i"));
    EXPECT_EQ(list.key(2), QStringLiteral("e2"));
    EXPECT_EQ(list.text(2, 1), many);
}

// A list paints its cells exactly as the style paints them: the same
// pixels as a twin list that the stock delegate paints, for plain cells
// (ASCII, Chinese, dates, empty), a text elided in a narrow column, one of
// two lines, the selected row, with and without the focus, in a list that
// is enabled or not, in a window that is active or not, with check boxes or
// not, in rows of alternating colours with the mouse over one; each state's
// texts in a colour of their own; and again once a column is narrowed under
// the texts it showed.
TEST_F(ReportListTest, CellsArePaintedAsTheStylePaintsThem) {
    ASSERT_EQ(QApplication::style()->name(), QStringLiteral("fusion"))
        << "the cells' own painting is Fusion's";
    const std::vector<ListRow> rows = {
        {QStringLiteral("e1"),
         {QStringLiteral("RKD2010527"), QStringLiteral("会员卡"), QStringLiteral("2010-5-27")}},
        {QStringLiteral("e2"),
         {QStringLiteral(""), QStringLiteral("第一行\n第二行"), QStringLiteral("12.5")}},
        {QStringLiteral("e3"),
         {QStringLiteral("Wide text that the column cannot hold"), QStringLiteral("王 小明"), QString()}}};
    QPalette palette = QApplication::palette();
    int shade = 0;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto role : {QPalette::Text, QPalette::HighlightedText}) {
            palette.setColor(group, role, QColor(40 * shade, 200 - 30 * shade, 90 + 25 * shade));
            ++shade;
        }
    struct Case {
        bool checkable, enabled, focused, active;
        // Rows in alternating colours, the mouse over the second row.
        bool alternate = false, hovered = false;
    };
    for (const Case c : {Case{false, true, false, true}, Case{false, true, true, true},
                         Case{false, false, false, true}, Case{false, true, false, false},
                         Case{true, true, false, true}, Case{false, true, false, true, true, true}}) {
        QWidget window, other;
        auto* layout = new QHBoxLayout(&window);
        auto* elsewhere = new QLineEdit(&window); // holds the focus while neither list has it
        layout->addWidget(elsewhere);
        ReportList own(&window, QStringLiteral("lstOwn")), stock(&window, QStringLiteral("lstStock"));
        stock.setItemDelegate(new QStyledItemDelegate(&stock));
        for (ReportList* list : {&own, &stock}) {
            layout->addWidget(list);
            list->setPalette(palette);
            list->setColumns({{QStringLiteral("编号")}, {QStringLiteral("名称")}, {QStringLiteral("日期")}});
            list->setCheckable(c.checkable);
            list->setRows(rows);
            list->setColumnWidth(0, 120);
            list->setEnabled(c.enabled);
            list->setAlternatingRowColors(c.alternate);
            list->setFixedSize(420, 120);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QWidget* active = &window;
        if (!c.active) {
            other.show();
            active = &other;
        }
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        ASSERT_EQ(window.isActiveWindow(), c.active);
        releaseMouse(window);
        // Each list grabbed with the focus where the case puts it.
        const auto grabbed = [&](ReportList& list) {
            elsewhere->setFocus();
            if (c.focused) {
                list.setFocus();
                QApplication::processEvents();
                EXPECT_TRUE(list.hasFocus());
            }
            if (c.hovered) {
                const QRect second = list.visualRect(list.model()->index(1, 0));
                QTest::mouseMove(list.viewport(), second.center());
                QApplication::processEvents();
                EXPECT_TRUE(list.viewport()->underMouse());
            }
            return list.viewport()->grab().toImage();
        };
        EXPECT_EQ(grabbed(own), grabbed(stock))
            << "checkable " << c.checkable << ", enabled " << c.enabled << ", focused " << c.focused
            << ", active " << c.active << ", alternate and hovered " << c.hovered;
        // Painted again in a narrower column, the texts laid out before elide as the style's do.
        for (ReportList* list : {&own, &stock})
            list->setColumnWidth(1, 40);
        EXPECT_EQ(grabbed(own), grabbed(stock))
            << "narrowed: checkable " << c.checkable << ", enabled " << c.enabled << ", focused " << c.focused
            << ", active " << c.active;
    }
}

// A list's scroll bars paint as Qt's own do, though a bar shows a picture
// kept from an earlier paint while it would paint the same again: each bar
// has the same pixels as a stock scroll bar made like it beside it (same
// parent, size, range, steps, position and state), after a fill, in a
// second list showing as much (its bars find the first's pictures), after a
// fill of fewer rows, scrolled, resized (as many rows a page), in another
// palette, disabled, in a window that is not active and again active, in
// another style, with the mouse over its slider, with the slider held down,
// and after the mouse left.
TEST_F(ReportListTest, ScrollBarsArePaintedAsQtPaintsThem) {
    const std::unique_ptr<QStyle> windowsStyle(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(windowsStyle);
    QWidget window, other;
    auto* layout = new QHBoxLayout(&window);
    ReportList first(&window, QStringLiteral("lstFirst")), second(&window, QStringLiteral("lstSecond"));
    const QString wide(60, u'宽');
    for (ReportList* list : {&first, &second}) {
        layout->addWidget(list);
        list->setColumns({{QStringLiteral("编号")}, {QStringLiteral("名称")}});
        list->setFixedSize(300, 200);
    }
    const auto fill = [&](ReportList& list, int rows) {
        std::vector<ListRow> all;
        for (int i = 0; i < rows; ++i)
            all.push_back({QStringLiteral("e%1").arg(i), {QString::number(i), wide}});
        list.setRows(all);
    };
    const auto stockLike = [](QScrollBar* bar) {
        auto stock = std::make_unique<QScrollBar>(bar->orientation(), bar->parentWidget());
        stock->setStyle(bar->style());
        stock->setRange(bar->minimum(), bar->maximum());
        stock->setPageStep(bar->pageStep());
        stock->setSingleStep(bar->singleStep());
        stock->setValue(bar->value());
        stock->setEnabled(bar->isEnabled());
        stock->setGeometry(bar->geometry());
        stock->show();
        return stock;
    };
    // What a bar shows, pixel by pixel (a bar of another style may be grabbed in another format).
    const auto pixels = [](QWidget* bar) {
        return bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto paintedAlike = [&](ReportList& list, const char* when) {
        for (QScrollBar* bar : {list.verticalScrollBar(), list.horizontalScrollBar()}) {
            ASSERT_TRUE(bar->isVisibleTo(&window)) << when;
            EXPECT_EQ(pixels(bar), pixels(stockLike(bar).get()))
                << when << ", " << (bar->orientation() == Qt::Vertical ? "vertical" : "horizontal");
        }
    };
    fill(first, 5000);
    fill(second, 5000);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    releaseMouse(window);
    paintedAlike(first, "filled");
    paintedAlike(second, "a second list as full as the first");
    fill(first, 20); // a longer slider
    paintedAlike(first, "filled with fewer rows");
    first.verticalScrollBar()->setValue(first.verticalScrollBar()->maximum());
    first.horizontalScrollBar()->setValue(first.horizontalScrollBar()->maximum());
    EXPECT_EQ(first.indexAt(QPoint(1, 1)).row(), first.verticalScrollBar()->maximum())
        << "the rows follow the bar";
    paintedAlike(first, "scrolled");
    // A few pixels taller: the same rows a page, a taller vertical bar.
    const int page = first.verticalScrollBar()->pageStep();
    first.setFixedSize(260, 204);
    QApplication::processEvents();
    ASSERT_EQ(first.verticalScrollBar()->pageStep(), page);
    paintedAlike(first, "resized");
    QPalette palette = first.palette();
    palette.setColor(QPalette::Active, QPalette::Button, QColor(200, 120, 40));
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(20, 60, 160));
    first.setPalette(palette);
    paintedAlike(first, "in another palette");
    first.setEnabled(false);
    paintedAlike(first, "disabled");
    first.setEnabled(true);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    paintedAlike(first, "in a window not active");
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    paintedAlike(first, "in an active window again");
    first.verticalScrollBar()->setStyle(windowsStyle.get());
    first.horizontalScrollBar()->setStyle(windowsStyle.get());
    paintedAlike(first, "in another style");

    // The mouse over a bar's slider, holding it down, then away; the stock
    // bar beside it (on top of it) gets the same.
    QScrollBar* bar = second.verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QPoint slider =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
    const auto over = [&](QScrollBar* at) {
        QTest::mouseMove(at, slider);
        return pixels(at);
    };
    const auto held = [&](QScrollBar* at) {
        QTest::mousePress(at, Qt::LeftButton, {}, slider);
        const QImage image = pixels(at);
        QTest::mouseRelease(at, Qt::LeftButton, {}, slider);
        return image;
    };
    const auto away = [&](QScrollBar* at) {
        QTest::mouseMove(&window, QPoint(2, 2));
        return pixels(at);
    };
    const QImage plain = away(bar), hovered = over(bar);
    ASSERT_NE(hovered, plain) << "the slider shows the mouse over it";
    const QImage pressed = held(bar);
    ASSERT_NE(pressed, hovered) << "the slider shows it is held";
    ASSERT_EQ(bar->value(), 0) << "holding the slider moved nothing";
    const QImage left = away(bar);
    const auto stock = stockLike(bar);
    EXPECT_EQ(over(stock.get()), hovered) << "the mouse over the slider";
    EXPECT_EQ(held(stock.get()), pressed) << "the slider held down";
    EXPECT_EQ(away(stock.get()), left) << "the mouse gone";
}

} // namespace
} // namespace tavik::test
