// Transfers through their windows: the header checks, lines entered through
// the line dialogs with the code lookup, audit and undo with current stock
// checked after each step, the modify window and the delete with its lines.

#include "StockFixture.h"

namespace tavik::test {
namespace {

using namespace tavik::ui;
using namespace tavik::ui::stock;

class TransferWindowsTest : public StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        holdTreadmills();
    }
    void fillHeader(QWidget* window) {
        type(window, "Combo2", QStringLiteral("主仓"));
        type(window, "Combo3", QStringLiteral("分仓"));
        pick(window, "Combo1", QStringLiteral("张三"));
    }
    void audit(ui::Button which, const char* button) {
        auditFromList("Toolbar38", "lstZKD", which, "frmZKDSH", button);
    }
    // A line of treadmills through the line dialog.
    void addLine(QWidget* window, const QString& quantity) {
        whenOpen([this, quantity](QWidget* w) {
            set(w, "Text7", QStringLiteral("P-1"));
            set(w, "Text2", quantity);
            press(w, "Command1");
        });
        windowToolbar(window, "Toolbar13", Button::Add);
    }
};

TEST_F(TransferWindowsTest, ATransferIsEnteredLineByLineAuditedAndUndone) {
    TransferWindow add(&main());
    EXPECT_EQ(textOf(&add, "Text2"), QStringLiteral("ZKD201052753"));
    // Every line button wants the header first, the number's check first.
    set(&add, "Text2", QStringLiteral(""));
    windowToolbar(&add, "Toolbar13", Button::View);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("转库单编号不能为空")});
    set(&add, "Text2", QStringLiteral("ZKD1"));
    boxes().clear();
    windowToolbar(&add, "Toolbar13", Button::Add);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("转出仓库不能为空")});
    fillHeader(&add);

    // A line by its code: the product and its stock in the out-warehouse.
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmZKNRAdd"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("转库内容"));
        set(w, "Text7", QStringLiteral("P-"));
        EXPECT_EQ(child<QComboBox>(w, "Combo3")->currentText(), QStringLiteral(""))
            << "a prefix finds nothing";
        EXPECT_EQ(textOf(w, "Text10"), QStringLiteral("0"));
        set(w, "Text7", QStringLiteral("P-1"));
        EXPECT_EQ(child<QComboBox>(w, "Combo3")->currentText(), QStringLiteral("跑步机"));
        EXPECT_EQ(child<QComboBox>(w, "Combo4")->currentText(), QStringLiteral("SH-5918"));
        EXPECT_EQ(textOf(w, "Text10"), QStringLiteral("10"));
        boxes().clear();
        set(w, "Text2", QStringLiteral("-1"));
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(textOf(w, "Text2"), QStringLiteral("0"));
        set(w, "Text2", QStringLiteral("4"));
        press(w, "Command1");
        EXPECT_TRUE(boxes().empty()) << boxTexts().join(u'|').toStdString();
    });
    windowToolbar(&add, "Toolbar13", Button::Add);
    // A second line picked through the catalogue.
    whenOpen([this](QWidget* w) {
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("产品类型不能为空")});
        pick(w, "Combo2", QStringLiteral("健身器材"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("产品名称不能为空")});
        pick(w, "Combo3", QStringLiteral("哑铃"));
        pick(w, "Combo5", QStringLiteral("舒华"));
        EXPECT_EQ(child<QComboBox>(w, "Combo4")->count(), 2);
        pick(w, "Combo4", QStringLiteral("10kg"));
        set(w, "Text2", QStringLiteral("2"));
        press(w, "Command1");
    });
    windowToolbar(&add, "Toolbar13", Button::Add);
    auto* lines = child<ReportList>(&add, "lstCGNR");
    ASSERT_EQ(lines->count(), 2);
    EXPECT_EQ(lines->text(0, 5), QStringLiteral("4"));
    EXPECT_EQ(lines->text(0, 7), QStringLiteral("0")) << "a new line moves goods at no price";
    EXPECT_FALSE(child<QLineEdit>(&add, "Text2")->isEnabled()) << "its lines hold the number";
    EXPECT_EQ(count("SELECT count(*) FROM zkd"), 0) << "only 确定 stores the header";

    press(&add, "Command1");
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(child<QPushButton>(&add, "Command1")->isEnabled());
    EXPECT_EQ(scalar("SELECT BH || '/' || ckc || '/' || CKr || '/' || Status FROM zkd"),
              "ZKD1/主仓/分仓/未审核");
    ASSERT_EQ(mainList("lstZKD")->count(), 1);
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：1"));

    audit(Button::Audit, "Command1");
    EXPECT_EQ(quantity(treadmill, "主仓"), "6.0");
    EXPECT_EQ(quantity(treadmill, "分仓"), "4.0");
    EXPECT_EQ(quantity(dumbbell, "主仓"), "-2.0");
    EXPECT_EQ(quantity(dumbbell, "分仓"), "2.0");
    EXPECT_EQ(status("zkd", "ZKD1"), "已审核");

    audit(Button::UndoAudit, "Command3");
    EXPECT_EQ(quantity(treadmill, "主仓"), "10.0");
    EXPECT_EQ(quantity(treadmill, "分仓"), "0.0");
    EXPECT_EQ(quantity(dumbbell, "主仓"), "0.0");
    EXPECT_EQ(status("zkd", "ZKD1"), "未审核");
}

TEST_F(TransferWindowsTest, TheModifyWindowChangesHeaderAndLinesAndTheDeleteTakesBoth) {
    eTavecDBCall dbc;
    dbc.ZKD("ZKD1", "主仓", "分仓", "2010-5-20", "张三", "");
    dbc.AddZKNR(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "2", "3", "6", "ZKD1");
    toolbar("Toolbar38", "lstZKD", Button::Modify);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("内容为空")});
    main().refresh(Refresh::ZKDShow);

    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmZKDUpdate"));
        EXPECT_FALSE(child<QLineEdit>(w, "Text2")->isEnabled());
        EXPECT_EQ(labelOf(w, "Label5"), QStringLiteral("6"));
        // A changed line keeps its stored price: 4 at 3 is 12.
        whenOpen([this](QWidget* line) {
            EXPECT_EQ(line->objectName(), QStringLiteral("frmZKNRUpdate1"));
            EXPECT_EQ(textOf(line, "Text3"), QStringLiteral("6"));
            set(line, "Text2", QStringLiteral("4"));
            press(line, "Command1");
        });
        windowToolbar(w, "Toolbar13", Button::Modify);
        EXPECT_EQ(labelOf(w, "Label5"), QStringLiteral("12"));
        type(w, "Combo3", QStringLiteral(""));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("转入仓库不能为空")});
        type(w, "Combo3", QStringLiteral("三号仓"));
        press(w, "Command1");
    });
    toolbar("Toolbar38", "lstZKD", Button::Modify);
    EXPECT_EQ(scalar("SELECT CKr FROM zkd"), "三号仓");
    EXPECT_EQ(scalar("SELECT sl || '/' || jsumfee || '/' || color FROM zkdnr"), "4.0/12.0/co");

    answer(QMessageBox::Yes);
    toolbar("Toolbar38", "lstZKD", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM zkd"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr"), 0);
    EXPECT_EQ(mainList("lstZKD")->count(), 0);
}

TEST_F(TransferWindowsTest, LinesOfATransferAuditedMeanwhileStayAsPosted) {
    eTavecDBCall dbc;
    dbc.ZKD("ZKD1", "主仓", "分仓", "2010-5-20", "张三", "");
    dbc.AddZKNR(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "2", "3", "6", "ZKD1");
    main().refresh(Refresh::ZKDShow);

    whenOpen([this](QWidget* w) {
        // Another desk audits the transfer while its line dialog is open.
        whenOpen([this](QWidget* line) {
            exec("UPDATE zkd SET Status = '已审核'");
            set(line, "Text2", QStringLiteral("4"));
            press(line, "Command1");
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该单据已审核，请先撤销审核")});
            line->close();
        });
        windowToolbar(w, "Toolbar13", Button::Modify);
        // From then on the line buttons refuse at once.
        boxes().clear();
        windowToolbar(w, "Toolbar13", Button::Add);
        windowToolbar(w, "Toolbar13", Button::Delete);
        EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("该单据已审核，请先撤销审核"),
                                           QStringLiteral("该单据已审核，请先撤销审核")}));
        press(w, "Command2");
    });
    toolbar("Toolbar38", "lstZKD", Button::Modify);
    EXPECT_EQ(scalar("SELECT sl || '/' || jsumfee FROM zkdnr"), "2.0/6.0");
}

// A new transfer's number is taken when a stored transfer carries it, and
// when lines do whose transfer was renumbered or never stored (they would
// join the new one): its first line is refused, and so is 确定.
TEST_F(TransferWindowsTest, ANewTransfersLinesDoNotJoinAnotherTransfersNumber) {
    eTavecDBCall().ZKD("ZKD1", "主仓", "分仓", "2010-5-20", "张三", "");
    exec("INSERT INTO zkdnr (bh, mc) VALUES ('ZKD5', '跑步机')");
    TransferWindow add(&main());
    fillHeader(&add);
    for (const char* taken : {"zkd1", "zkd5"}) {
        SCOPED_TRACE(taken);
        set(&add, "Text2", QString::fromUtf8(taken));
        windowToolbar(&add, "Toolbar13", Button::Add);
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("转库单编号重复")});
        EXPECT_TRUE(opened().empty()) << "no line dialog opens";
        press(&add, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("转库单编号重复")});
        EXPECT_EQ(add.focusWidget(), child<QLineEdit>(&add, "Text2"));
        boxes().clear();
    }
    EXPECT_EQ(count("SELECT count(*) FROM zkd"), 1);

    // Another desk stores a transfer of the number while the dialog is open.
    set(&add, "Text2", QStringLiteral("ZKD2"));
    whenOpen([this](QWidget* w) {
        set(w, "Text7", QStringLiteral("P-1"));
        set(w, "Text2", QStringLiteral("1"));
        eTavecDBCall().ZKD("ZKD2", "主仓", "分仓", "2010-5-20", "李四", "");
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("转库单编号重复")});
        static_cast<QDialog*>(w)->reject();
    });
    windowToolbar(&add, "Toolbar13", Button::Add);
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr WHERE bh = 'ZKD2'"), 0);
    EXPECT_TRUE(child<QLineEdit>(&add, "Text2")->isEnabled());
}

// The lines an entry window stored hold its number until the last one goes;
// then the number is free, and checked again at the next line.
TEST_F(TransferWindowsTest, TheWindowsOwnLinesHoldItsNumberUntilTheLastOneGoes) {
    TransferWindow add(&main());
    fillHeader(&add);
    set(&add, "Text2", QStringLiteral("ZKD6"));
    addLine(&add, QStringLiteral("1"));
    ASSERT_EQ(count("SELECT count(*) FROM zkdnr WHERE bh = 'ZKD6'"), 1);
    child<ReportList>(&add, "lstCGNR")->selectRow(0);
    answer(QMessageBox::Yes);
    windowToolbar(&add, "Toolbar13", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr WHERE bh = 'ZKD6'"), 0);
    EXPECT_TRUE(child<QLineEdit>(&add, "Text2")->isEnabled());
    // Another desk's line under the number meanwhile.
    exec("INSERT INTO zkdnr (bh, mc) VALUES ('ZKD6', '哑铃')");
    boxes().clear();
    opened().clear();
    windowToolbar(&add, "Toolbar13", Button::Add);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("转库单编号重复")});
    EXPECT_TRUE(opened().empty());
}

// The entry window stays open once 确定 has stored the header, and another
// desk may audit the transfer meanwhile: its lines then stay as that audit
// booked them. The header's boxes are locked once stored, so they show what
// is stored.
TEST_F(TransferWindowsTest, AnEntryWindowWritesNoLineOfATransferAuditedAtAnotherDesk) {
    TransferWindow add(&main());
    set(&add, "Text2", QStringLiteral("ZKD1"));
    fillHeader(&add);
    press(&add, "Command1");
    expectHeaderLocked(&add);
    addLineAuditedElsewhere(&add, Document::Transfer, idOf("zkd", "zkdID", "ZKD1"));
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr"), 0);
    boxes().clear();
    opened().clear();
    windowToolbar(&add, "Toolbar13", Button::Add);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该单据已审核，请先撤销审核")});
    EXPECT_TRUE(opened().empty());
}

TEST_F(TransferWindowsTest, ALineIsDeletedAfterYesAndTheLinesExport) {
    TransferWindow add(&main());
    fillHeader(&add);
    addLine(&add, QStringLiteral("2"));
    windowToolbar(&add, "Toolbar13", Button::Delete); // nothing selected: the list is refreshed
    auto* lines = child<ReportList>(&add, "lstCGNR");
    ASSERT_EQ(lines->count(), 1);

    const QString path = tempPath(QStringLiteral("lines.xlsx"));
    saveAs(path);
    windowToolbar(&add, "Toolbar13", Button::Export);
    const std::string sheet = readZipEntry(path.toStdString(), "xl/sharedStrings.xml");
    EXPECT_NE(sheet.find("计划数量"), std::string::npos);
    EXPECT_NE(sheet.find("跑步机"), std::string::npos);

    answer(QMessageBox::No);
    windowToolbar(&add, "Toolbar13", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr"), 1);
    answer(QMessageBox::Yes);
    windowToolbar(&add, "Toolbar13", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM zkdnr"), 0);
    EXPECT_EQ(lines->count(), 0);
    EXPECT_EQ(labelOf(&add, "Label5"), QStringLiteral("0"));
}

} // namespace
} // namespace tavik::test
