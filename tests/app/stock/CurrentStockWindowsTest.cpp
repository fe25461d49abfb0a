// Current stock: the list, the query with its cascades and alert boxes, the
// editor of a product's code, price and alert lines; and the searches of
// receipts and issues.

#include "StockFixture.h"

#include <QCheckBox>
#include <QDateEdit>

namespace tavik::test {
namespace {

using namespace tavik::ui;
using namespace tavik::ui::stock;

// Books four stock rows that form three groups of product and warehouse, because the list, the
// query and the editor all work on sums over rows. The tests find a group's row through rowOf,
// since its place in the list is not fixed, and check the figures the windows make from it.
class CurrentStockWindowsTest : public StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        eTavecDBCall dbc;
        auto book = [&](const Product& p, const char* warehouse, const char* quantity, const char* amount,
                        const char* code, const char* price) {
            dbc.AddDQKC(p.type, p.name, p.brand, p.model, quantity, "100", amount, warehouse, code, "2", "50",
                        price);
        };
        book(treadmill, "主仓", "10", "1000", "P-1", "1800");
        // Goods taken out are a row with a negative quantity and amount, so 主仓 holds 10 - 9 = 1
        // treadmill worth 1000 - 900 = 100.
        book(treadmill, "主仓", "-9", "-900", "P-1", "1800");
        book(treadmill, "分仓", "3", "300", "P-1", "1800");
        book(dumbbell, "主仓", "4", "10", "", ""); // no code and no selling price yet
    }
    ReportList* stock() { return mainList("lstDQKC"); }
    // Looks only at the name in column 2 and the warehouse in column 8, which is enough to tell
    // these products apart. It gives -1 when there is no such row, so a caller that indexes with
    // the result checks it first.
    int rowOf(const Product& p, const QString& warehouse) {
        for (int i = 0; i < stock()->count(); ++i)
            if (stock()->text(i, 2) == QString::fromStdString(p.name) && stock()->text(i, 8) == warehouse)
                return i;
        return -1;
    }
};

TEST_F(CurrentStockWindowsTest, TheListShowsEachProductPerWarehouse) {
    main().refresh(Refresh::DQKCShow);
    // Four rows were booked, but the two treadmill rows in 主仓 are listed as one.
    ASSERT_EQ(stock()->count(), 3);
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：3"));
    const int row = rowOf(treadmill, QStringLiteral("主仓"));
    ASSERT_GE(row, 0);
    // The whole row is compared, so a column that moves fails here. The 1 and the second 100 are
    // the sums of the two bookings, while 1800, 2 and 50 are attributes of the product.
    EXPECT_EQ(stock()->rows()[static_cast<std::size_t>(row)].texts,
              (QStringList{QStringLiteral("P-1"), QStringLiteral("健身器材"), QStringLiteral("跑步机"),
                           QStringLiteral("舒华"), QStringLiteral("SH-5918"), QStringLiteral("1"),
                           QStringLiteral("1800"), QStringLiteral("100"), QStringLiteral("主仓"),
                           QStringLiteral("2"), QStringLiteral("50")}));
    EXPECT_EQ(stock()->row(0).key.left(1), QStringLiteral("e"));

    // 新增 and 删除 are not offered.
    for (ui::Button button : {ui::Button::Add, ui::Button::Delete})
        EXPECT_FALSE(
            toolbarButton(main().frameOfList(QStringLiteral("lstDQKC")), "Toolbar29", button)->isVisible())
            << ui::captionOf(button).toStdString();
}

TEST_F(CurrentStockWindowsTest, TheQueryNarrowsByFieldsAndComparesSummedStockWithTheAlertLines) {
    StockQueryWindow query(&main());
    press(&query, "Command1");
    EXPECT_EQ(stock()->count(), 3) << "an empty price does not stop the list";
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：3"));

    // 主仓 holds treadmills and dumbbells, so the group in 分仓 drops out and two remain.
    pick(&query, "Combo1", QStringLiteral("主仓"));
    press(&query, "Command1");
    EXPECT_EQ(stock()->count(), 2);

    // Picking the type fills the list of names, so the type has to come before the name. The brand
    // and model follow and narrow the result to the one treadmill row of 主仓.
    pick(&query, "Combo2", QStringLiteral("健身器材"));
    EXPECT_EQ(child<QComboBox>(&query, "Combo3")->count(), 2) << "the type's names";
    pick(&query, "Combo3", QStringLiteral("跑步机"));
    pick(&query, "Combo5", QStringLiteral("舒华"));
    pick(&query, "Combo4", QStringLiteral("SH-5918"));
    press(&query, "Command1");
    ASSERT_EQ(stock()->count(), 1);
    EXPECT_EQ(stock()->text(0, 5), QStringLiteral("1"));

    // Below the low line: the product's summed stock (1) against its line (2).
    child<QCheckBox>(&query, "Check1")->setChecked(true);
    press(&query, "Command1");
    ASSERT_EQ(stock()->count(), 1);
    EXPECT_EQ(stock()->text(0, 5), QStringLiteral("1"));
    // The other fields stay filled, so the query now looks at the treadmills of 分仓 alone.
    type(&query, "Combo1", QStringLiteral("分仓"));
    press(&query, "Command1");
    EXPECT_EQ(stock()->count(), 0) << "3 is above the low line";
    child<QCheckBox>(&query, "Check1")->setChecked(false);
    // Check2 tests the other alert line: 3 pieces are nowhere near 50, so nothing is listed.
    child<QCheckBox>(&query, "Check2")->setChecked(true);
    press(&query, "Command1");
    EXPECT_EQ(stock()->count(), 0);
    child<QCheckBox>(&query, "Check2")->setChecked(false);

    set(&query, "Text5", QStringLiteral("P-1' OR '1'='1"));
    press(&query, "Command1");
    // The whole text is compared as a product code. If its quotes ended the value, the OR part
    // would become a condition and rows would appear.
    EXPECT_EQ(stock()->count(), 0);
    // The count panel must follow an empty result too, and not keep the figure of the previous
    // query.
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：0"));
}

// A group's 金额 adds its rows' values by the one rule of amounts, exactly
// and rounded once, and says the rows it could not read (SQLite's sum read
// '12.3元' as 12.3 and an empty value as 0, and said nothing), in the list
// and in what the query lists.
TEST_F(CurrentStockWindowsTest, AValueAddsItsRowsByTheOneRuleAndSaysThoseItCannotRead) {
    // Each added row copies a treadmill row of 主仓 with quantity 0 and its own amount. The group's
    // quantity therefore stays at 1 and only its value changes.
    std::string rows;
    for (const char* value : {"'12.3元'", "NULL", "0.005", "0.005", "1.005"})
        rows += std::string("INSERT INTO dqkc (lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg, sl, JSumFee) "
                            "SELECT lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg, 0, ") +
                value + " FROM dqkc WHERE ck = '主仓' AND bh = 'P-1' LIMIT 1;";
    storeAsAnOlderFile(rows);
    // The readable amounts give 100 + 0.005 + 0.005 + 1.005 = 101.015, rounded once to 101.02.
    // Rounding each row first would give 100 + 0.01 + 0.01 + 1.01 = 101.03. The two rows left out
    // are '12.3元' and the NULL.
    const QString value = QStringLiteral("101.02（另有 2 行金额无法读取，未计入）");
    main().refresh(Refresh::DQKCShow);
    ASSERT_EQ(stock()->count(), 3);
    const int row = rowOf(treadmill, QStringLiteral("主仓"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(stock()->text(row, 7), value);
    // The note belongs to the group with the unreadable rows, so the same product in 分仓 shows a
    // plain value.
    EXPECT_EQ(stock()->text(rowOf(treadmill, QStringLiteral("分仓")), 7), QStringLiteral("300"));

    StockQueryWindow query(&main());
    pick(&query, "Combo1", QStringLiteral("主仓"));
    press(&query, "Command1");
    // The query must give the same sum and the same note as the full list, or the two views would
    // disagree about one group.
    EXPECT_EQ(stock()->text(rowOf(treadmill, QStringLiteral("主仓")), 7), value);
    EXPECT_EQ(stock()->text(rowOf(dumbbell, QStringLiteral("主仓")), 7), QStringLiteral("10"));
}

TEST_F(CurrentStockWindowsTest, TheEditorSetsTheProductsAttributesInEveryWarehouse) {
    main().refresh(Refresh::DQKCShow);
    // The row of one warehouse is selected, yet the change below has to reach the product's rows
    // in the other one as well.
    stock()->selectRow(rowOf(treadmill, QStringLiteral("主仓")));
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmDQKCUpdate"));
        EXPECT_EQ(textOf(w, "Text2"), QStringLiteral("跑步机"));
        EXPECT_EQ(textOf(w, "Text6"), QStringLiteral("1"));
        EXPECT_EQ(textOf(w, "Text9"), QStringLiteral("100"));
        EXPECT_EQ(textOf(w, "Text7"), QStringLiteral("100")) << "value over the real quantity";
        EXPECT_EQ(textOf(w, "Text10"), QStringLiteral("1800"));
        // Each refusal names its box and leaves the focus on it.
        set(w, "Text10", QStringLiteral(""));
        // A mouse click can move the focus to the button, which a bare press need not do, so the
        // check after it shows that the refusal brought the focus back to the box.
        clickWithMouse(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("零售单价为数字")});
        EXPECT_EQ(w->focusWidget(), child<QLineEdit>(w, "Text10"));
        set(w, "Text10", QStringLiteral("12.50"));
        set(w, "Text11", QStringLiteral("-1"));
        clickWithMouse(w, "Command1");
        // -1 is a number but below 0, so it gets a different message from text that is no number,
        // as in the box for the high line.
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("低警戒线不能小于0")});
        EXPECT_EQ(w->focusWidget(), child<QLineEdit>(w, "Text11"));
        set(w, "Text11", QStringLiteral("3"));
        set(w, "Text8", QStringLiteral("x"));
        clickWithMouse(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("高警戒线为数字")});
        EXPECT_EQ(w->focusWidget(), child<QLineEdit>(w, "Text8"));
        set(w, "Text8", QStringLiteral("60"));
        set(w, "Text5", QStringLiteral("P'9"));
        // Everything is valid now, and this one press saves the code, price and both alert lines
        // together.
        press(w, "Command1");
        EXPECT_TRUE(boxes().empty()) << boxTexts().join(u'|').toStdString();
    });
    toolbar("Toolbar29", "lstDQKC", Button::Modify);
    // The three rows are the two bookings in 主仓 and the one in 分仓. The selling price goes into
    // both xsjg and LSJ, and the quote in the code is doubled only for this SQL.
    EXPECT_EQ(count("SELECT count(*) FROM dqkc WHERE bh = 'P''9' AND xsjg = 12.5 AND LSJ = 12.5 AND djj = 3 "
                    "AND gjj = 60"),
              3)
        << "every row of the product, in both warehouses";
    EXPECT_EQ(stock()->count(), 3) << "the whole stock again";
    // The row of the warehouse that was not selected shows the new price, with 12.50 listed as
    // 12.5.
    EXPECT_EQ(stock()->text(rowOf(treadmill, QStringLiteral("分仓")), 6), QStringLiteral("12.5"));

    // No stock held: the average is 0; a double-click opens the editor too.
    exec("INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh) "
         "VALUES ('健身器材', '哑铃', '舒华', '10kg', -4, 0, 5, '主仓', '')");
    // The row just added brings the dumbbells to 4 - 4 = 0 pieces while a value of 10 + 5 = 15
    // remains.
    main().refresh(Refresh::DQKCShow);
    stock()->selectRow(rowOf(dumbbell, QStringLiteral("主仓")));
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(textOf(w, "Text6"), QStringLiteral("0"));
        // Value over quantity would divide 15 by 0 here, so the window has to show 0 instead.
        EXPECT_EQ(textOf(w, "Text7"), QStringLiteral("0"));
        // Closing the dialog without saving lets the call that opened it return.
        static_cast<QDialog*>(w)->reject();
    });
    main().openModal(QStringLiteral("frmDQKCUpdate"));
    EXPECT_EQ(opened().size(), 2);
}

// Uses the base set-up as it is, so the test books the documents it needs itself.
class StockNavigationTest : public StockWindowTest {};

TEST_F(StockNavigationTest, TheWarehouseMenuAndTreeReachEveryListAndEntryWindow) {
    eTavecDBCall dbc;
    // One document of each kind is booked, so a count of 1 shows that the right list was loaded.
    dbc.ZKD("ZKD1", "主仓", "分仓", "2010-5-20", "张三", "");
    dbc.KCTZ("T1", "盘盈盘亏", "主仓", "2010-5-20", "张三", "");
    dbc.AddRKD("R1", "CGD1", "2010-5-20", "张三", "", "采购入库", "主仓");
    dbc.AddCKD("C1", "CGTHD1", "2010-5-20", "张三", "", "退货出库", "主仓");
    holdTreadmills();
    struct Entry {
        const char* menu;
        const char* window;
        const char* list;
    };
    for (const Entry& e : {Entry{"mnuCK(1)", "frmRKDAdd", "lstRKD"}, Entry{"mnuCK(2)", "frmCKDAdd", "lstCKD"},
                           Entry{"mnuCK(3)", "frmDQKCTZ", "lstKCTZ"}}) {
        // The entry window is closed as soon as it opens, so that runControl can return. The
        // handler is registered again for each menu entry.
        whenOpen([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        main().runControl(QString::fromUtf8(e.menu));
        EXPECT_EQ(opened().last(), QString::fromUtf8(e.window));
        // The menu entry both opens the window and loads the list behind it, even though the
        // window was cancelled.
        EXPECT_EQ(mainList(e.list)->count(), 1) << e.list;
    }
    // This entry opens no window, so no handler is needed. The stock list reports its total in the
    // wide count panel.
    main().runControl(QStringLiteral("mnuCK(4)"));
    EXPECT_EQ(mainList("lstDQKC")->count(), 1);
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：1"));
    // The transfer list is reached through the tree by the node's caption, which then appears in
    // the place panel.
    main().nodeClick(QStringLiteral("转库单信息"));
    EXPECT_EQ(mainList("lstZKD")->count(), 1);
    EXPECT_EQ(main().statusText(ui::StatusPanel::Place), QStringLiteral("转库单信息"));
}

class NoteSearchTest : public StockWindowTest {};

TEST_F(NoteSearchTest, ReceiptAndIssueSearchesMatchEveryFilledFieldExactly) {
    eTavecDBCall dbc;
    dbc.AddRKD("R1", "CGD1", "2010-5-27", "张三", "", "采购入库", "主仓");
    dbc.AddRKD("R2", "C'GD2", "2010-5-20", "李四", "", "采购入库", "主仓");
    dbc.AddRKD("R3", "CGD3", "2010-5-21", "李四", "", "退货入库", "主仓");
    // Only R3 is audited, so a search by status has exactly one match among the three receipts.
    dbc.SHENHERKD("R3");
    dbc.AddCKD("C1", "CGTHD1", "2010-5-27", "张三", "", "退货出库", "主仓");

    NoteSearchWindow receipts(&main(), Document::Receipt);
    EXPECT_EQ(receipts.objectName(), QStringLiteral("frmRKDSe"));
    // The date limit starts switched off, so the first search lists receipts of all dates.
    EXPECT_FALSE(child<QCheckBox>(&receipts, "Check1")->isChecked());
    press(&receipts, "Command1");
    EXPECT_EQ(mainList("lstRKD")->count(), 3);
    type(&receipts, "Combo3", QStringLiteral("已审核"));
    press(&receipts, "Command1");
    ASSERT_EQ(mainList("lstRKD")->count(), 1);
    EXPECT_EQ(mainList("lstRKD")->text(0, 0), QStringLiteral("R3"));
    // Filled fields apply together, so the status is cleared before the next search: R2 is not
    // audited and would be hidden.
    type(&receipts, "Combo3", QStringLiteral(""));
    set(&receipts, "Text2", QStringLiteral("C'GD2"));
    // This finds R2 by its source number, and the quote in it must be matched as plain text.
    press(&receipts, "Command1");
    ASSERT_EQ(mainList("lstRKD")->count(), 1);
    EXPECT_EQ(mainList("lstRKD")->text(0, 0), QStringLiteral("R2"));
    set(&receipts, "Text2", QStringLiteral(""));
    type(&receipts, "Combo1", QStringLiteral("李四"));
    child<QCheckBox>(&receipts, "Check1")->setChecked(true);
    // 李四 entered both R2 and R3, a day apart. With both ends set to the 20th, the range has to
    // include its limits to find R2, and it leaves out R3 of the 21st.
    child<QDateEdit>(&receipts, "DTPicker1")->setDate(QDate(2010, 5, 20));
    child<QDateEdit>(&receipts, "DTPicker2")->setDate(QDate(2010, 5, 20));
    press(&receipts, "Command1");
    ASSERT_EQ(mainList("lstRKD")->count(), 1);
    EXPECT_EQ(mainList("lstRKD")->text(0, 0), QStringLiteral("R2"));
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：1"));

    // The same class serves the issues: the document kind decides the window's name, its fields
    // and the list it fills.
    NoteSearchWindow issues(&main(), Document::Issue);
    EXPECT_EQ(issues.objectName(), QStringLiteral("frmCKDSe"));
    EXPECT_EQ(issues.findChild<QLineEdit*>(QStringLiteral("Text1")), nullptr)
        << "the issue search has no source field";
    set(&issues, "Text2", QStringLiteral("C1"));
    // Text2 holds the issue's own number here, while in the receipt search above it held the
    // source number.
    press(&issues, "Command1");
    ASSERT_EQ(mainList("lstCKD")->count(), 1);
    EXPECT_EQ(mainList("lstCKD")->text(0, 1), QStringLiteral("CGTHD1"));
}

} // namespace
} // namespace tavik::test
