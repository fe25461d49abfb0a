/*
 * Takes purchase orders through entry, audit, search, change and delete, and compares what the
 * windows show with the headers in cgdd and the lines in ddnr. A line belongs to an order through
 * the order number stored as text, so many checks ask which number a row carries. Tests either
 * build an order through PurchaseOrderEntry and its line dialogs, or insert rows with order() and
 * line() and open a window on them. Handlers for modal dialogs are registered before the call that
 * opens them, and main().refresh follows direct inserts where the main list has to show them.
 */
#include "AwkwardAmounts.h"
#include "GoodsFixture.h"

#include "core/Clock.h"

namespace tavik::test {
namespace {

using ui::Button;

class PurchaseOrderTest : public GoodsTest {
protected:
    // Writes the header past every check of the windows, so a test can start from any status or
    // date. Only the number is escaped; the other texts go into the SQL as they are and must not
    // contain a single quote.
    void order(int id, const char* number, const char* status, const char* date = "2010-05-20 00:00:00",
               const char* handler = "张三") {
        std::string quoted = number;
        // Doubles each single quote for SQL: CG'3 -- becomes CG''3 --. The search goes on two
        // places later, behind the pair just made; one place later it would find the same quote
        // again and never end.
        for (std::size_t at = quoted.find('\''); at != std::string::npos; at = quoted.find('\'', at + 2))
            quoted.insert(at, 1, '\'');
        exec(std::string("INSERT INTO cgdd (cgddID, BH, MC, CK, DateOn, Employee, Descri, Status) VALUES (") +
             std::to_string(id) + ", '" + quoted + "', '远方商贸', '一号库', '" + date + "', '" + handler +
             "', '', '" + status + "')");
    }
    // The quantity is 1, so the amount serves as both price and planned sum. std::to_string writes
    // six decimals, 250.5 as 250.500000, so finer amounts can't go through this helper. Number and
    // name are not escaped.
    void line(const char* number, const char* name, double amount) {
        exec(std::string("INSERT INTO ddnr (lx, mc, jhsl, jhdj, jhsumfee, sjsl, sjdj, sjsumfee, bh) VALUES "
                         "('饮料', '") +
             name + "', 1, " + std::to_string(amount) + ", " + std::to_string(amount) + ", 0, 0, 0, '" +
             number + "')");
    }
    // Fills a line dialog with a product and planned values.
    void planLine(QWidget* dialog, const char* name, const char* quantity, const char* price) {
        // The type has to be picked first, because it decides which products Combo3 offers. The
        // planned sum is not set here: the dialog works it out from quantity and price.
        pick(dialog, "Combo2", QStringLiteral("饮料"));
        pick(dialog, "Combo3", QString::fromUtf8(name));
        set(dialog, "Text2", QString::fromUtf8(quantity));
        set(dialog, "Text1", QString::fromUtf8(price));
    }
};

TEST_F(PurchaseOrderTest, TheFirstLineStoresTheHeaderAndLaterLinesAddToTheTotal) {
    ui::PurchaseOrderEntry window;
    // A fixed text can be expected only while the clock stands still;
    // NewNumbersLeaveOutTheHourAndSkipTakenOnes shows how the digits are made up.
    EXPECT_EQ(text(&window, "Text2"), QStringLiteral("CGD201052753"));
    EXPECT_EQ(items(&window, "Combo3"), (QStringList{QStringLiteral("一号库"), QStringLiteral("二号库")}));

    // The line toolbar checks the header before it acts.
    trigger(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("供货方名称不能为空")});
    set(&window, "Combo2", QStringLiteral("远方商贸"));
    set(&window, "Combo3", QStringLiteral("一号库"));
    trigger(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("经办人不能为空")});
    pick(&window, "Combo1", QStringLiteral("李四"));
    set(&window, "Text8", QStringLiteral("it's -- 备注"));

    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmDDNRAdd"));
        pick(w, "Combo2", QStringLiteral("饮料"));
        EXPECT_EQ(items(w, "Combo3"), (QStringList{QStringLiteral("果汁"), QStringLiteral("矿泉水")}));
        set(w, "Text2", QStringLiteral("3"));
        set(w, "Text1", QStringLiteral("2.5"));
        // 3 × 2.5 is worked out as soon as the fields change, without a press.
        EXPECT_EQ(text(w, "Text3"), QStringLiteral("7.5"));
        // A set can raise a box by itself, so the list is emptied by hand first; the check below
        // then sees only what the next set brings.
        boxes().clear();
        set(w, "Text2", QStringLiteral("abc"));
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        // A refused quantity falls back to 0, and the sum follows it, so no sum from the earlier
        // quantity stays on show.
        EXPECT_EQ(text(w, "Text2"), QStringLiteral("0"));
        EXPECT_EQ(text(w, "Text3"), QStringLiteral("0"));
        // Nor is a quantity no club can mean (63 digits were once stored).
        boxes().clear();
        set(w, "Text2", QStringLiteral("1") + QString(62, u'0'));
        // A 1 with 62 zeros has the form of a number, so it is the size that gets it refused.
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(text(w, "Text2"), QStringLiteral("0"));
        set(w, "Text2", QStringLiteral("3"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("产品名称不能为空")});
        pick(w, "Combo3", QStringLiteral("矿泉水"));
        // An amount that is no number is refused before anything is stored.
        set(w, "Text6", QStringLiteral("12abc"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        // After a refusal the focus goes to the field that has to be corrected.
        EXPECT_EQ(w->focusWidget(), child<QLineEdit>(w, "Text6"));
        // The sum is 0 only if both tables are empty: a refused first line must not leave its
        // header behind.
        EXPECT_EQ(count("SELECT count(*) FROM cgdd") + count("SELECT count(*) FROM ddnr"), 0);
        set(w, "Text6", QStringLiteral("0"));
        press(w, "Command1");
    });
    trigger(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(scalar("SELECT BH || '|' || MC || '|' || CK || '|' || Employee || '|' || Descri || '|' || "
                     "Status FROM cgdd"),
              "CGD201052753|远方商贸|一号库|李四|it's -- 备注|未审核");
    // The 3.0 shows that the quantity is stored as a floating-point number although a whole 3 was
    // typed.
    EXPECT_EQ(
        scalar(
            "SELECT lx || '|' || mc || '|' || jhsl || '|' || jhdj || '|' || jhsumfee || '|' || bh FROM ddnr"),
        "饮料|矿泉水|3.0|2.5|7.5|CGD201052753");
    EXPECT_FALSE(enabled(&window, "Text2")) << "the header is stored";
    EXPECT_EQ(mainList("lstCGDD")->count(), 1);
    EXPECT_EQ(text(&window, "Label5"), QStringLiteral("7.5"));

    whenOpen([this](QWidget* w) {
        planLine(w, "果汁", "4", "25");
        press(w, "Command1");
    });
    trigger(&window, "Toolbar13", Button::Add);
    EXPECT_EQ(count("SELECT count(*) FROM cgdd"), 1) << "the header is stored once";
    // 4 × 25 = 100 for the second line, on top of the 7.5 of the first.
    EXPECT_EQ(text(&window, "Label5"), QStringLiteral("107.5"));

    // A change keeps to its line however often it is saved, although the
    // refilled list selects the first line again.
    list(&window)->selectRow(1);
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmDDNRUpdate"));
        EXPECT_EQ(text(w, "Combo3"), QStringLiteral("果汁"));
        EXPECT_EQ(text(w, "Text3"), QStringLiteral("100"));
        set(w, "Text4", QStringLiteral("4"));
        press(w, "Command1");
        set(w, "Text8", QStringLiteral("再次保存"));
        press(w, "Command1");
        EXPECT_TRUE(boxTexts().isEmpty());
        // Saving a change keeps this dialog open, which is what allows the second save above, so
        // the handler has to close it itself. The add handlers end with their press.
        static_cast<ui::Dialog*>(w)->leave();
    });
    trigger(&window, "Toolbar13", Button::Modify);
    // ifnull is needed because || with a NULL gives NULL, and group_concat skips NULLs: a line
    // without a remark would vanish from the result.
    EXPECT_EQ(scalar("SELECT group_concat(mc || ':' || sjsl || ':' || ifnull(Descri, ''), ',') FROM ddnr"),
              "矿泉水:0.0:,果汁:4.0:再次保存");

    press(&window, "Command1");
    EXPECT_FALSE(enabled(&window, "Command1"));

    list(&window)->selectRow(0);
    answer(QMessageBox::No);
    trigger(&window, "Toolbar13", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM ddnr"), 2);
    answer(QMessageBox::Yes);
    trigger(&window, "Toolbar13", Button::Delete);
    EXPECT_EQ(rowsOf(list(&window), 2), QStringLiteral("饮料|果汁"));
    // Row 0 was the 矿泉水 line with 7.5, so 107.5 falls to 100 as soon as it is deleted.
    EXPECT_EQ(text(&window, "Label5"), QStringLiteral("100"));
}

TEST_F(PurchaseOrderTest, AProductCodeBringsTheProductWithItsStockAndAveragePrice) {
    // One product in two warehouses with different amounts, so the stock and the price expected
    // below have to be gathered over both rows.
    exec("INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JSumFee, ck, bh) VALUES "
         "('饮料', '矿泉水', '康师傅', '500ml', 10, 25, '一号库', 'P01'), "
         "('饮料', '矿泉水', '康师傅', '500ml', 6, 15, '二号库', 'P01')");
    ui::PurchaseOrderEntry window;
    // The dialog is built directly and not through the line toolbar, so the header checks don't
    // run and the order can stay empty.
    ui::OrderLineDialog dialog(window, std::nullopt, false);
    pick(&dialog, "Combo2", QStringLiteral("器材"));
    set(&dialog, "Text7", QStringLiteral("P0"));
    // P0 is the beginning of P01, so the empty box also shows that a code has to match as a whole.
    // The 器材 picked before gives the box something to lose.
    EXPECT_EQ(text(&dialog, "Combo2"), QStringLiteral("")) << "a code no product has empties the product";
    EXPECT_EQ(text(&dialog, "Text10"), QStringLiteral("0"));
    set(&dialog, "Text7", QStringLiteral("P01"));
    EXPECT_EQ(text(&dialog, "Combo2"), QStringLiteral("饮料"));
    EXPECT_EQ(text(&dialog, "Combo3"), QStringLiteral("矿泉水"));
    EXPECT_EQ(text(&dialog, "Combo5"), QStringLiteral("康师傅"));
    EXPECT_EQ(text(&dialog, "Combo4"), QStringLiteral("500ml"));
    EXPECT_EQ(text(&dialog, "Text10"), QStringLiteral("16")) << "the stock over every warehouse";
    // The average is the sum of the amounts over the sum of the stock: (25 + 15) / (10 + 6) = 2.5.
    EXPECT_EQ(text(&dialog, "Text9"), QStringLiteral("2.5"));
}

TEST_F(PurchaseOrderTest, AHeaderStoredByOkIsStoredOnceUnderANumberNoOtherOrderHas) {
    order(1, "CG1", "未审核");
    ui::PurchaseOrderEntry window;
    set(&window, "Text2", QStringLiteral("cg1"));
    set(&window, "Combo2", QStringLiteral("远方商贸"));
    set(&window, "Combo3", QStringLiteral("一号库"));
    pick(&window, "Combo1", QStringLiteral("张三"));
    press(&window, "Command1");
    // cg1 clashes with the stored CG1, so upper and lower case don't make two numbers different.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("采购订单编号重复")});
    EXPECT_EQ(window.focusWidget(), child<QLineEdit>(&window, "Text2"));
    EXPECT_EQ(count("SELECT count(*) FROM cgdd"), 1);
    EXPECT_TRUE(enabled(&window, "Text2"));
    // Lines left under a number no stored order has would join the new order.
    exec("INSERT INTO ddnr (bh, mc) VALUES ('CG3', '矿泉水')");
    set(&window, "Text2", QStringLiteral("CG3"));
    press(&window, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("采购订单编号重复")});
    whenOpen([this](QWidget* w) { // nor does a first line join them, with its header
        planLine(w, "矿泉水", "1", "2");
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("采购订单编号重复")});
        // A refused line leaves the dialog open, so the handler closes it; the trigger below could
        // not finish otherwise.
        static_cast<ui::Dialog*>(w)->leave();
    });
    trigger(&window, "Toolbar13", Button::Add);
    // One header and one line are just the rows inserted by hand: neither the refused OK nor the
    // refused line has stored anything.
    EXPECT_EQ(count("SELECT count(*) FROM cgdd"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ddnr"), 1);

    set(&window, "Text2", QStringLiteral("CG2"));
    press(&window, "Command1");
    EXPECT_TRUE(boxTexts().isEmpty());
    // Once the header is stored its number is locked, as lines refer to it by that text, and OK
    // can't store it a second time.
    EXPECT_FALSE(enabled(&window, "Text2"));
    EXPECT_FALSE(enabled(&window, "Command1"));
    whenOpen([this](QWidget* w) {
        planLine(w, "矿泉水", "1", "2");
        press(w, "Command1");
    });
    trigger(&window, "Toolbar13", Button::Add);
    // OK stored the header before there was a line, so the first line must add only itself and not
    // the header again.
    EXPECT_EQ(count("SELECT count(*) FROM cgdd WHERE BH = 'CG2'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ddnr WHERE bh = 'CG2'"), 1);
}

// New numbers carry the date, the minute and the second, not the hour; one
// that an order or return (or a line of one) carries takes the next second.
TEST_F(PurchaseOrderTest, NewNumbersLeaveOutTheHourAndSkipTakenOnes) {
    // One row per situation: the fixed time, SQL that takes numbers beforehand, the toolbar and
    // list that open the window, and the number it should offer.
    struct Case {
        DateTime at;
        const char* stored; // rows already carrying numbers
        const char* toolbar;
        const char* list;
        const char* expected;
    };
    // Parts are written without leading zeros: 7 July 2024, 10:05:09 gives 2024, 7, 7, 5, 9. With
    // 10:05:59 taken, the next second is 10:06:00, so the number ends in 6 and 0. In the last case
    // one table holds second 9 and the other second 10, which leaves 11.
    const Case cases[] = {
        {{2024, 7, 7, 10, 5, 9}, "", "Toolbar27", "lstCGDD", "CGD20247759"},
        {{2024, 7, 7, 10, 5, 9}, "", "Toolbar28", "LstTH", "CGTHD20247759"},
        // An order made at 9:05:09 the same day holds the number.
        {{2024, 7, 7, 10, 5, 9},
         "INSERT INTO cgdd (BH) VALUES ('CGD20247759')",
         "Toolbar27",
         "lstCGDD",
         "CGD202477510"},
        {{2024, 7, 7, 10, 5, 59},
         "INSERT INTO cgdd (BH) VALUES ('CGD202477559')",
         "Toolbar27",
         "lstCGDD",
         "CGD20247760"},
        // Lines left under a number without its header hold it too.
        {{2024, 7, 7, 10, 5, 9},
         "INSERT INTO thnr (BH) VALUES ('CGTHD20247759'); INSERT INTO cgth (BH) VALUES ('CGTHD202477510')",
         "Toolbar28",
         "LstTH",
         "CGTHD202477511"},
    };
    for (const Case& c : cases) {
        // All four tables are emptied before each case, because a number held by an order, a
        // return or a line of either would push the next case on by a second.
        exec("DELETE FROM cgdd; DELETE FROM ddnr; DELETE FROM cgth; DELETE FROM thnr");
        if (*c.stored)
            exec(c.stored);
        Clock::setFixed(c.at);
        QString shown;
        // Capturing shown by reference works because the handler runs inside the toolbar call
        // below, while shown still exists. If no window opened, shown would stay empty and the
        // comparison would fail.
        whenOpen([this, &shown](QWidget* w) {
            shown = text(w, "Text2");
            press(w, "Command2");
        });
        toolbar(c.toolbar, c.list, Button::Add);
        EXPECT_EQ(shown, QString::fromUtf8(c.expected)) << c.stored;
    }
}

TEST_F(PurchaseOrderTest, AuditDecidesOnTheStoredStatusAndNeverReopensACompletedOrder) {
    order(1, "CG1", "未审核");
    order(2, "CG2", "已完成");
    order(3, "CG3", "已审核");
    line("CG1", "矿泉水", 100);
    line("CG1", "果汁", 250.5);
    main().refresh(ui::Refresh::ShowCGDD);

    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmCGSH"));
        EXPECT_EQ(text(w, "Text2"), QStringLiteral("CG1"));
        EXPECT_TRUE(child<QLineEdit>(w, "Text1")->isReadOnly());
        // 100 + 250.5, the two lines inserted for CG1.
        EXPECT_EQ(text(w, "Label5"), QStringLiteral("350.5"));
        press(w, "Command4");
        EXPECT_TRUE(boxTexts().isEmpty());
        EXPECT_EQ(text(w, "Text1"), QStringLiteral("已审核"));
        EXPECT_FALSE(enabled(w, "Command4"));
        // Read while the window is still open, so the status has to be written at the click and
        // not on closing.
        EXPECT_EQ(scalar("SELECT Status FROM cgdd WHERE cgddID = 1"), "已审核");
        press(w, "Command1");
        EXPECT_EQ(scalar("SELECT Status FROM cgdd WHERE cgddID = 1"), "未审核");
        static_cast<ui::Dialog*>(w)->leave();
    });
    mainList("lstCGDD")->selectRow(0);
    // UndoAudit opens the window that also audits: Command4 sets 已审核 and Command1 takes it back to
    // 未审核, which the main list then shows.
    toolbar("Toolbar27", "lstCGDD", Button::UndoAudit);
    EXPECT_EQ(mainList("lstCGDD")->text(0, 4), QStringLiteral("未审核"));

    ui::PurchaseOrderWindow completed(nullptr, 2, ui::PurchaseOrderWindow::Audit);
    press(&completed, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该订单已经完成，状态不能改变")});
    press(&completed, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该订单已经完成，状态不能改变")});
    // A refusal changes nothing, so the button stays usable; after the successful audit above it
    // was disabled.
    EXPECT_TRUE(enabled(&completed, "Command4"));
    EXPECT_EQ(scalar("SELECT Status FROM cgdd WHERE cgddID = 2"), "已完成");

    ui::PurchaseOrderWindow audited(nullptr, 3, ui::PurchaseOrderWindow::Audit);
    press(&audited, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该单据不是未审核状态，不能审核")});
    // The order disappears while its window is open. The window still shows it as audited, so only
    // a look at the stored row can tell that there is nothing left to change.
    exec("DELETE FROM cgdd WHERE cgddID = 3");
    press(&audited, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该单据已不存在，状态没有改变")});
    EXPECT_TRUE(enabled(&audited, "Command1"));
}

TEST_F(PurchaseOrderTest, SearchMatchesWholeValuesAndWholeDays) {
    // 14:30 on the last day is the telling case: a range that ended at midnight of that date would
    // miss CG1. CG2, a day earlier, lies outside the range.
    order(1, "CG1", "未审核", "2010-05-27 14:30:00", "张三");
    order(2, "CG2", "未审核", "2010-05-26 00:00:00", "李四");
    order(3, "CG'3 --", "未审核", "2010-05-01 00:00:00", "张三");
    main().refresh(ui::Refresh::ShowCGDD);
    ASSERT_EQ(mainList("lstCGDD")->count(), 3);

    ui::DocumentSearch search(ui::DocumentSearch::PurchaseOrders);
    EXPECT_EQ(search.objectName(), QStringLiteral("frmCGSe"));
    child<QCheckBox>(&search, "Check1")->setChecked(true);
    press(&search, "Command1");
    EXPECT_EQ(rowsOf(mainList("lstCGDD"), 1), QStringLiteral("CG1")) << "the whole last day counts";
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：1"));

    child<QCheckBox>(&search, "Check1")->setChecked(false);
    set(&search, "Combo1", QStringLiteral("张三"));
    press(&search, "Command1");
    // With Check1 off the dates no longer count, so the order of 1 May is found as well and only
    // the handler decides.
    EXPECT_EQ(rowsOf(mainList("lstCGDD"), 1), QStringLiteral("CG1;CG'3 --"));
    set(&search, "Text2", QStringLiteral("CG'3 --"));
    press(&search, "Command1");
    // Handler and number apply together. The quote and the -- in the number must reach the query
    // as plain text, or it would fail or match something else.
    EXPECT_EQ(rowsOf(mainList("lstCGDD"), 1), QStringLiteral("CG'3 --"));
    set(&search, "Text2", QStringLiteral("CG"));
    press(&search, "Command1");
    EXPECT_EQ(mainList("lstCGDD")->count(), 0) << "a part of a number finds nothing";
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：0"));
}

TEST_F(PurchaseOrderTest, TheTotalKeepsEveryFenAndSaysAnAmountThatIsNoNumber) {
    order(1, "CG1", "未审核");
    line("CG1", "矿泉水", 0.1);
    line("CG1", "果汁", 0.2);
    line("CG1", "茶", 0);
    // Puts a text where an amount belongs, so one of the three lines can't be added up.
    storeAsAnOlderFile("UPDATE ddnr SET jhsumfee = '约十元' WHERE mc = '茶'");
    ui::PurchaseOrderWindow window(nullptr, 1, ui::PurchaseOrderWindow::Modify);
    EXPECT_EQ(list(&window)->count(), 3);
    // In binary floating point 0.1 + 0.2 gives 0.30000000000000004, so the exact 0.3 shows that
    // the sum isn't a plain addition of doubles. The unreadable line stays in the list but is left
    // out of the total and reported as 1 行.
    EXPECT_EQ(text(&window, "Label5"), QStringLiteral("0.3（另有 1 行金额无法读取，未计入）"));
}

TEST_F(PurchaseOrderTest, TheTotalAddsEveryLineExactly) {
    order(1, "CG1", "未审核");
    std::string lines;
    // The amounts are texts and go into the SQL as written; line() would cut them to six decimals
    // on the way.
    for (const char* amount : Awkward)
        lines +=
            std::string("INSERT INTO ddnr (lx, mc, jhsl, jhdj, jhsumfee, bh) VALUES ('饮料', '茶', 1, 1, ") +
            amount + ", 'CG1');";
    storeAsAnOlderFile(lines);
    ui::PurchaseOrderWindow window(nullptr, 1, ui::PurchaseOrderWindow::Modify);
    // The 8 is the number of amounts in Awkward, so it has to change along with that array.
    EXPECT_EQ(list(&window)->count(), 8);
    EXPECT_EQ(text(&window, "Label5"), awkwardTotal());
}

TEST_F(PurchaseOrderTest, ModifyRewritesTheHeaderAndItsLinesWhileDeleteTakesOrderAndLinesTogether) {
    order(1, "CG1", "已完成");
    order(2, "CG2", "未审核");
    line("CG1", "矿泉水", 10);
    line("CG2", "果汁", 20);
    main().refresh(ui::Refresh::ShowCGDD);

    {
        // The inner block destroys this window before the main list is used to delete the same
        // order.
        ui::PurchaseOrderWindow window(nullptr, 1, ui::PurchaseOrderWindow::Modify);
        EXPECT_EQ(window.objectName(), QStringLiteral("frmCGUpdate"));
        EXPECT_FALSE(enabled(&window, "Text2"));
        whenOpen([this](QWidget* w) {
            // Adding a line to a stored order opens frmDDNRAdd1, while a new order uses
            // frmDDNRAdd.
            EXPECT_EQ(w->objectName(), QStringLiteral("frmDDNRAdd1"));
            planLine(w, "果汁", "2", "3");
            press(w, "Command1");
        });
        trigger(&window, "Toolbar13", Button::Add);
        EXPECT_EQ(rowsOf(list(&window), 2), QStringLiteral("饮料|矿泉水;饮料|果汁"));
        // 10 from the inserted line plus 2 × 3 from the new one.
        EXPECT_EQ(text(&window, "Label5"), QStringLiteral("16"));

        const QString path = tempPath(QStringLiteral("lines.xlsx"));
        // The path is given before the export starts, as the export needs it while the trigger
        // below is running.
        saveAs(path);
        trigger(&window, "Toolbar13", Button::Export);
        // An xlsx file is a zip archive that can keep its cell texts in this one entry, so
        // headings and product names are looked up there without reading the sheet.
        const std::string strings = readZipEntry(path.toStdString(), "xl/sharedStrings.xml");
        for (const char* cell : {"编号", "产品类型", "实际金额", "备注", "矿泉水", "果汁"})
            EXPECT_NE(strings.find(cell), std::string::npos) << cell;

        set(&window, "Combo1", QStringLiteral(""));
        press(&window, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("经办人不能为空")});
        set(&window, "Combo1", QStringLiteral("李四"));
        set(&window, "Combo2", QStringLiteral("近邻公司"));
        press(&window, "Command1");
    }
    // Supplier and handler are replaced, but the status stays 已完成: saving a change must not reset
    // it.
    EXPECT_EQ(scalar("SELECT MC || '|' || Employee || '|' || Status FROM cgdd WHERE cgddID = 1"),
              "近邻公司|李四|已完成");
    EXPECT_EQ(count("SELECT count(*) FROM cgdd"), 2) << "no header is stored by a line of a stored order";

    mainList("lstCGDD")->selectRow(0);
    answer(QMessageBox::No);
    toolbar("Toolbar27", "lstCGDD", Button::Delete);
    // Three lines in all: two of CG1, one of them added through the window, and one of CG2.
    EXPECT_EQ(count("SELECT count(*) FROM ddnr"), 3);
    answer(QMessageBox::Yes);
    toolbar("Toolbar27", "lstCGDD", Button::Delete);
    EXPECT_EQ(scalar("SELECT group_concat(BH) FROM cgdd"), "CG2");
    // Both CG1 lines go with their header. Lines left behind would keep the number taken, as a new
    // order is refused a number that any line carries.
    EXPECT_EQ(scalar("SELECT group_concat(bh) FROM ddnr"), "CG2");
    EXPECT_EQ(rowsOf(mainList("lstCGDD"), 1), QStringLiteral("CG2"));
}

} // namespace
} // namespace tavik::test
