// Stock adjustments through their windows: a write-off entered line by line
// (its header stored once, with the first line or by 确定), audited and
// undone with current stock checked after each step; the modify window and
// the search.

#include "StockFixture.h"

#include <QCheckBox>

namespace tavik::test {
namespace {

using namespace tavik::ui;
using namespace tavik::ui::stock;

// Every test starts with ten treadmills worth 1000 in 主仓, so the expected stock is that base plus
// or minus the audited lines: 3 and 1 written off leave 6 worth 600. The helpers follow the order
// the windows need: header first, then lines, then the audit from the main list.
class AdjustmentWindowsTest : public StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        holdTreadmills();
    }
    // The category is left to the caller because it decides the direction of the booking: 坏件销毁
    // takes stock out, while the 盘盈盘亏 line below puts it in. The warehouse is fixed to the one
    // holding the treadmills, which addLine relies on.
    void fillHeader(QWidget* window, const QString& category) {
        pick(window, "Combo2", category);
        pick(window, "Combo3", QStringLiteral("主仓"));
        pick(window, "Combo1", QStringLiteral("张三"));
    }
    // Adds a line of `quantity` of the product with code P-1.
    void addLine(QWidget* window, const QString& quantity) {
        // The handler is registered before the toolbar press at the end, because the dialog it
        // drives opens during that press.
        whenOpen([this, quantity](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("frmDQKCTZNR"));
            set(w, "Text7", QStringLiteral("P-1"));
            // Entering P-1 must bring up the 10 held. A line moves no stock until the audit, so
            // this also holds for a second line, but addLine cannot be used once an audit has
            // changed the stock.
            EXPECT_EQ(textOf(w, "Text10"), QStringLiteral("10"));
            EXPECT_EQ(textOf(w, "Text9"), QStringLiteral("100"))
                << "the average purchase price in the warehouse";
            set(w, "Text2", quantity);
            press(w, "Command1");
            EXPECT_TRUE(boxes().empty()) << boxTexts().join(u'|').toStdString();
        });
        windowToolbar(window, "Toolbar13", Button::Add);
    }
    // `which` is the toolbar button over the list and `button` the one pressed in the window it
    // opens. The two go together: Audit with Command4, UndoAudit with Command1.
    void audit(ui::Button which, const char* button) {
        auditFromList("Toolbar34", "lstKCTZ", which, "frmDQKCSH", button);
    }
};

TEST_F(AdjustmentWindowsTest, AWriteOffStoresItsHeaderWithTheFirstLineAndIsAuditedAndUndone) {
    AdjustmentWindow add(&main());
    EXPECT_EQ(textOf(&add, "Text2"), QStringLiteral("KCTZD201052753"));
    // With an empty header the press is refused before any line dialog opens, so no handler is
    // registered for it.
    windowToolbar(&add, "Toolbar13", Button::Add);
    // Reading the texts also takes the boxes away, otherwise addLine's check for no boxes would
    // trip over this one.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("调整类别不能为空")});
    fillHeader(&add, QStringLiteral("坏件销毁"));

    addLine(&add, QStringLiteral("3"));
    EXPECT_FALSE(child<QLineEdit>(&add, "Text2")->isEnabled()) << "the header is stored: its number stays";
    EXPECT_EQ(scalar("SELECT BH || '/' || LX || '/' || CK || '/' || Employee FROM kctz"),
              "KCTZD201052753/坏件销毁/主仓/张三");
    // The amount is 3 * 100 = 300, the numbers come back as reals, and a colour nobody entered is
    // stored as 无.
    EXPECT_EQ(scalar("SELECT jhsl || '/' || jhdj || '/' || jhsumfee || '/' || color FROM tznr"),
              "3.0/100.0/300.0/无");
    ASSERT_EQ(mainList("lstKCTZ")->count(), 1);
    addLine(&add, QStringLiteral("1"));
    // The label adds up the lines: 300 + 100 = 400.
    EXPECT_EQ(labelOf(&add, "Label5"), QStringLiteral("400"));

    press(&add, "Command1");
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(child<QPushButton>(&add, "Command1")->isEnabled());
    EXPECT_EQ(count("SELECT count(*) FROM kctz"), 1) << "确定 does not store the header again";

    // Both lines are booked together: 10 - (3 + 1) = 6 pieces and 1000 - 400 = 600 in value. The
    // undo below must restore both figures, not the quantity alone.
    audit(Button::Audit, "Command4");
    EXPECT_EQ(quantity(treadmill, "主仓"), "6.0");
    EXPECT_EQ(value(treadmill, "主仓"), "600.0");
    EXPECT_EQ(status("kctz", "KCTZD201052753"), "已审核");
    audit(Button::UndoAudit, "Command1");
    EXPECT_EQ(quantity(treadmill, "主仓"), "10.0");
    EXPECT_EQ(value(treadmill, "主仓"), "1000.0");
}

TEST_F(AdjustmentWindowsTest, HeaderFirstThenLinesStoresOneHeaderAndAGainAddsStock) {
    AdjustmentWindow add(&main());
    press(&add, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("调整类别不能为空")});
    fillHeader(&add, QStringLiteral("盘盈盘亏"));
    // With the category filled in, the same button stores the header before there is any line, and
    // the locked number shows it.
    press(&add, "Command1");
    EXPECT_FALSE(child<QLineEdit>(&add, "Text2")->isEnabled());
    addLine(&add, QStringLiteral("2"));
    // The line has to join the header already stored, so there is still one header row.
    EXPECT_EQ(count("SELECT count(*) FROM kctz"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM tznr"), 1);

    // The audit starts from a row of lstKCTZ, so the list is reloaded first.
    main().refresh(Refresh::ShowTZ);
    audit(Button::Audit, "Command4");
    // 盘盈盘亏 with a positive quantity adds: 10 + 2 = 12.
    EXPECT_EQ(quantity(treadmill, "主仓"), "12.0");
}

// Once the first line has stored the header, the header's boxes are locked
// like the number: the category the window shows is the one the audit books
// (a write-off of 2 takes 2 out). Another desk may audit the adjustment while
// the window is open: its lines then stay as that audit booked them.
TEST_F(AdjustmentWindowsTest, TheWindowShowsTheStoredHeaderAndWritesNoLineOfAnAdjustmentAuditedElsewhere) {
    AdjustmentWindow add(&main());
    fillHeader(&add, QStringLiteral("坏件销毁"));
    addLine(&add, QStringLiteral("2"));
    expectHeaderLocked(&add);
    press(&add, "Command1");
    EXPECT_TRUE(boxes().empty());
    // The stored category and warehouse are compared with what the boxes show now rather than with
    // literals, so the test fails if either side drifts from the other.
    EXPECT_EQ(QString::fromStdString(scalar("SELECT LX || '/' || CK FROM kctz")),
              child<QComboBox>(&add, "Combo2")->currentText() + QStringLiteral("/") +
                  child<QComboBox>(&add, "Combo3")->currentText());

    // The line tried after the other desk's audit must leave no trace: tznr keeps its single row,
    // and the stock ends at 10 - 2 = 8 worth 1000 - 200 = 800.
    addLineAuditedElsewhere(&add, Document::Adjustment, idOf("kctz", "kctzID", "KCTZD201052753"));
    EXPECT_EQ(count("SELECT count(*) FROM tznr"), 1);
    EXPECT_EQ(quantity(treadmill, "主仓"), "8.0");
    EXPECT_EQ(value(treadmill, "主仓"), "800.0");
}

TEST_F(AdjustmentWindowsTest, TheLineDialogRefusesBadNumbersAndKeepsAStoredPrice) {
    AdjustmentWindow add(&main());
    fillHeader(&add, QStringLiteral("盘盈盘亏"));
    addLine(&add, QStringLiteral("2"));
    // This drives the dialog that the double-click on the stored line opens further down, which is
    // a different window from the one for a new line.
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmDQKCTZNRUpdate"));
        EXPECT_EQ(textOf(w, "Text9"), QStringLiteral("100"));
        set(w, "Text2", QStringLiteral("abc"));
        // The refusal comes on entry, before Command1 is pressed, and sets the quantity and the
        // amount that depends on it back to 0.
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(textOf(w, "Text2"), QStringLiteral("0"));
        EXPECT_EQ(textOf(w, "Text3"), QStringLiteral("0"));
        set(w, "Text2", QStringLiteral("5"));
        // A valid quantity recomputes the amount from the stored price: 5 * 100 = 500.
        EXPECT_EQ(textOf(w, "Text3"), QStringLiteral("500"));
        set(w, "Text3", QStringLiteral(""));
        press(w, "Command1");
        // An empty amount is not taken as 0: it is refused, and the dialog can still be corrected
        // afterwards.
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        set(w, "Text3", QStringLiteral("450.5"));
        set(w, "Text8", QStringLiteral("清点'多出"));
        press(w, "Command1");
    });
    doubleClick(child<ReportList>(&add, "lstCGNR"), 0);
    // The typed amount wins over 5 * 100, and the price stays at 100 instead of being derived as
    // 450.5 / 5 = 90.1. The quote in the remark must arrive unchanged.
    EXPECT_EQ(scalar("SELECT jhsl || '/' || jhdj || '/' || jhsumfee || '/' || Descri FROM tznr"),
              "5.0/100.0/450.5/清点'多出");
}

// A quantity typed before the code: the average price the code brings
// makes the amount with it, so the line stores the quantity times the price
// shown (it once stored 0 at 100). The quantity put back after a refused
// entry gives way to the next key ("4", never "04").
TEST_F(AdjustmentWindowsTest, TheAmountFollowsThePriceACodeBrings) {
    AdjustmentWindow add(&main());
    fillHeader(&add, QStringLiteral("盘盈盘亏"));
    whenOpen([this](QWidget* w) {
        const Retyped shown =
            retypeAfterRefusal(child<QLineEdit>(w, "Text2"), QStringLiteral("2"), QStringLiteral("4"));
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(shown.putBack, QStringLiteral("0"));
        EXPECT_EQ(shown.after, QStringLiteral("4"));
        // Without a code there is no price yet, so a quantity of 4 still makes an amount of 0.
        EXPECT_EQ(textOf(w, "Text3"), QStringLiteral("0"));
        auto* code = child<QLineEdit>(w, "Text7");
        clickInText(code, 0);
        // The code is typed key by key after a click into the box, so the lookup runs as it does
        // for a user and has to update an amount that already has its quantity: 4 * 100 = 400.
        typeAsKeyboard(code, QStringLiteral("P-1"));
        EXPECT_EQ(textOf(w, "Text9"), QStringLiteral("100"));
        EXPECT_EQ(textOf(w, "Text3"), QStringLiteral("400"));
        press(w, "Command1");
        EXPECT_TRUE(boxes().empty()) << boxTexts().join(u'|').toStdString();
    });
    windowToolbar(&add, "Toolbar13", Button::Add);
    EXPECT_EQ(scalar("SELECT jhsl || '*' || jhdj || '=' || jhsumfee FROM tznr"), "4.0*100.0=400.0");
}

TEST_F(AdjustmentWindowsTest, TheModifyWindowRefusesAnAuditedAdjustmentAndChangesAnOpenOne) {
    eTavecDBCall dbc;
    // Both adjustments are written straight to the database and only T2 is audited, so the list
    // has to be refreshed before either can be selected.
    dbc.KCTZ("T1", "盘盈盘亏", "主仓", "2010-5-20", "张三", "");
    dbc.KCTZ("T2", "盘盈盘亏", "主仓", "2010-5-21", "张三", "");
    dbc.SHENHETZD("T2");
    main().refresh(Refresh::ShowTZ);
    select("lstKCTZ", QStringLiteral("T2"));
    toolbar("Toolbar34", "lstKCTZ", Button::Modify);
    // The refusal comes from the list itself, so no modify window opens for T2.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该单据已审核，请先撤销审核")});

    select("lstKCTZ", QStringLiteral("T1"));
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmDQKCTZUpdate"));
        EXPECT_EQ(textOf(w, "Text1"), QStringLiteral("未审核"));
        // The line dialog opens from inside the modify window, so its handler is registered within
        // the outer one, just before the press that needs it.
        whenOpen([this](QWidget* line) {
            EXPECT_EQ(line->objectName(), QStringLiteral("frmDQKCTZNR1"));
            // This line finds its product by type and name instead of by code.
            pick(line, "Combo2", QStringLiteral("健身器材"));
            pick(line, "Combo3", QStringLiteral("哑铃"));
            set(line, "Text2", QStringLiteral("1"));
            press(line, "Command1");
        });
        windowToolbar(w, "Toolbar13", Button::Add);
        EXPECT_EQ(child<ReportList>(w, "lstCGNR")->count(), 1);
        type(w, "Combo3", QStringLiteral("分仓"));
        pick(w, "Combo2", QStringLiteral("坏件销毁"));
        press(w, "Command1");
    });
    toolbar("Toolbar34", "lstKCTZ", Button::Modify);
    EXPECT_EQ(scalar("SELECT LX || '/' || CK FROM kctz WHERE BH = 'T1'"), "坏件销毁/分仓");
    EXPECT_EQ(count("SELECT count(*) FROM tznr WHERE bh = 'T1'"), 1);

    // The delete without a row says so; with one it takes the lines too.
    mainList("lstKCTZ")->clearRows();
    toolbar("Toolbar34", "lstKCTZ", Button::Delete);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("内容为空")});
    select("lstKCTZ", QStringLiteral("T1"));
    // The answer is set before the delete, which asks for confirmation while it runs.
    answer(QMessageBox::Yes);
    toolbar("Toolbar34", "lstKCTZ", Button::Delete);
    // The header left is T2. T1's line must go with its header, which empties tznr.
    EXPECT_EQ(count("SELECT count(*) FROM kctz"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM tznr"), 0);
}

TEST_F(AdjustmentWindowsTest, TheSearchFindsTodaysAdjustmentsAndFiltersByEveryField) {
    eTavecDBCall dbc;
    // Two adjustments carry the fixture's current day and T3 an earlier one, so the date box alone
    // decides whether T3 can be found. The quote in T'2 checks that such a number is stored and
    // listed intact.
    dbc.KCTZ("T1", "盘盈盘亏", "主仓", "2010-5-27", "张三", "");
    dbc.KCTZ("T'2", "坏件销毁", "主仓", "2010-5-27", "李四", "");
    dbc.KCTZ("T3", "坏件销毁", "主仓", "2010-5-20", "李四", "");
    AdjustmentSearchWindow search(&main());
    EXPECT_TRUE(child<QCheckBox>(&search, "Check1")->isChecked());
    press(&search, "Command1");
    EXPECT_EQ(mainList("lstKCTZ")->count(), 2) << "the date box starts ticked on today";
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：2"));
    type(&search, "Combo2", QStringLiteral("坏件销毁"));
    press(&search, "Command1");
    ASSERT_EQ(mainList("lstKCTZ")->count(), 1);
    EXPECT_EQ(mainList("lstKCTZ")->text(0, 0), QStringLiteral("T'2"));
    // T3 lies a week back, so the date limit must be off before its number can match. The category
    // typed above still applies and T3 meets it.
    child<QCheckBox>(&search, "Check1")->setChecked(false);
    set(&search, "Text5", QStringLiteral("T3"));
    press(&search, "Command1");
    EXPECT_EQ(mainList("lstKCTZ")->count(), 1);
    type(&search, "Combo2", QStringLiteral("坏件销毁 "));
    press(&search, "Command1");
    EXPECT_EQ(mainList("lstKCTZ")->count(), 0) << "a trailing blank matches nothing";
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：0"));
}

} // namespace
} // namespace tavik::test
