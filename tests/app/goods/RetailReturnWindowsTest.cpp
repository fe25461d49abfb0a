/*
 * Checks goods brought back by retail customers, from entry through audit, search and deletion. A
 * return has no line table of its own: its header in lsthd carries the number of the order in
 * lsdd, and the order's lines in lsnr are marked th = 'th' once returned. The entry window
 * therefore finds the order from the customer's name and offers its unmarked lines, while the
 * audit and view windows list the marked ones. The return and its order have separate statuses,
 * and the tests watch that one does not move the other unasked.
 */
#include "GoodsFixture.h"

namespace tavik::test {
namespace {

using ui::Button;

// A customer with two retail orders; the newer one has two lines.
class RetailReturnTest : public GoodsTest {
protected:
    // LS2 is the later order, and its lines add up to 12.5 + 7.5 = 20. The line of 80 belongs to
    // LS1 and would show in the total if orders were mixed up.
    void SetUp() override {
        GoodsTest::SetUp();
        exec("INSERT INTO lsdd (lsddID, BH, MC, CK, DateOn, Employee, Descri, SKFS, FPBH, Phone, Address, "
             "Status) "
             "VALUES (1, 'LS1', '王先生', '一号库', '2010-05-01 00:00:00', '张三', '', '现金', 'FP1', '555', "
             "'东街', '未审核'), "
             "(2, 'LS2', '王先生', '二号库', '2010-05-20 00:00:00', '李四', '尺码不合', '刷卡', 'FP2', "
             "'556', '西街', '未审核')");
        exec(
            "INSERT INTO lsnr (lsNRID, lx, mc, pp, xl, jhsl, jhdj, jhsumfee, bh) VALUES "
            "(1, '饮料', '矿泉水', '康师傅', '500ml', 1, 12.5, 12.5, 'LS2'), "
            "(2, '饮料', '果汁', '', '', 1, 7.5, 7.5, 'LS2'), (3, '器材', '哑铃', '', '', 1, 80, 80, 'LS1')");
    }
    // Enters the name as growing beginnings, one character longer at a time, because the window
    // looks the customer up as the text changes. An unfinished name such as "王先" must find no
    // order.
    static void typeCustomer(QWidget* window, const QString& name) {
        auto* box = child<ui::TextCombo>(window, "Combo2");
        for (int i = 1; i <= name.size(); ++i)
            box->setText(name.left(i));
    }
};

TEST_F(RetailReturnTest, AReturnIsStoredOnceWithTheMarksOfItsTickedLines) {
    ui::RetailReturnEntry window;
    typeCustomer(&window, QStringLiteral("王先"));
    EXPECT_EQ(text(&window, "Text2"), QStringLiteral(""));
    typeCustomer(&window, QStringLiteral("王先生"));
    EXPECT_EQ(text(&window, "Text2"), QStringLiteral("LS2")) << "the newest order of the customer";
    EXPECT_EQ(text(&window, "Combo3"), QStringLiteral("二号库"));
    EXPECT_EQ(text(&window, "Text8"), QStringLiteral("尺码不合"));
    EXPECT_TRUE(child<QLineEdit>(&window, "Text2")->isReadOnly());
    EXPECT_EQ(rowsOf(list(&window), 2), QStringLiteral("饮料|矿泉水;饮料|果汁"));
    EXPECT_EQ(text(&window, "Label5"), QStringLiteral("20"));

    set(&window, "Combo1", QStringLiteral(""));
    press(&window, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("经办人不能为空")});
    set(&window, "Combo1", QStringLiteral("李四"));
    // Row 1 is the juice, lsNRID 2, and the mark must end up on that line alone.
    list(&window)->setChecked(1, true);
    press(&window, "Command1");
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(scalar("SELECT BH || '|' || MC || '|' || CK || '|' || Employee || '|' || FPBH || '|' || Status "
                     "FROM lsthd"),
              "LS2|王先生|二号库|李四|FP2|未审核");
    EXPECT_EQ(scalar("SELECT group_concat(lsNRID) FROM lsnr WHERE th = 'th'"), "2");
    EXPECT_EQ(mainList("lstLSTH")->count(), 1);
    EXPECT_EQ(scalar("SELECT Status FROM lsdd WHERE lsddID = 2"), "未审核")
        << "the order's status is left alone";

    // The next return of the order offers only what is left; a line returned
    // meanwhile by another desk stops the save, and nothing is stored.
    ui::RetailReturnEntry second;
    // The juice is marked by now, so the water is the one line left to offer.
    typeCustomer(&second, QStringLiteral("王先生"));
    EXPECT_EQ(rowsOf(list(&second), 2), QStringLiteral("饮料|矿泉水"));
    set(&second, "Combo1", QStringLiteral("张三"));
    list(&second)->setChecked(0, true);
    // Marked after the tick, so the window still shows the line as free and the save has to look
    // at the stored mark again.
    exec("UPDATE lsnr SET th = 'th' WHERE lsNRID = 1");
    press(&second, "Command1");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("所选商品中有已经退货的商品，退货单没有保存")});
    EXPECT_EQ(count("SELECT count(*) FROM lsthd"), 1);
    // The refusal also reads the lines afresh: both are marked now, so none is left to tick.
    EXPECT_EQ(list(&second)->count(), 0);
}

TEST_F(RetailReturnTest, AuditMovesTheReturnAndOnlyAConfirmedFindAuditsItsOrder) {
    exec("INSERT INTO lsthd (lsthdID, BH, MC, CK, DateOn, Employee, Status) VALUES "
         "(1, 'LS2', '王先生', '二号库', '2010-05-20 00:00:00', '李四', '未审核'), "
         "(2, 'LS1', '王先生', '一号库', '2010-05-01 00:00:00', '张三', '已完成')");
    // Both lines of LS2 count as returned, which gives the total of 20 shown in the window.
    exec("UPDATE lsnr SET th = 'th' WHERE lsNRID IN (1, 2)");
    main().refresh(ui::Refresh::ShowLSTHD);

    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmLSTHSH"));
        EXPECT_EQ(text(w, "Text2"), QStringLiteral("LS2"));
        EXPECT_EQ(text(w, "Label5"), QStringLiteral("20"));
        // Command1 audits here and changes the return alone; the order waits for Command4 and its
        // question.
        press(w, "Command1");
        EXPECT_EQ(scalar("SELECT Status FROM lsthd WHERE lsthdID = 1"), "已审核");
        EXPECT_EQ(text(w, "Text5"), QStringLiteral("已审核"));
        EXPECT_EQ(scalar("SELECT Status FROM lsdd WHERE BH = 'LS2'"), "未审核");
        answer(QMessageBox::No);
        press(w, "Command4");
        EXPECT_EQ(scalar("SELECT Status FROM lsdd WHERE BH = 'LS2'"), "未审核");
        answer(QMessageBox::Yes);
        press(w, "Command4");
        EXPECT_EQ(boxTexts(),
                  (QStringList{QStringLiteral("是否审核零售单“LS2”？"), QStringLiteral("零售单已审核")}));
        EXPECT_EQ(scalar("SELECT Status FROM lsdd WHERE BH = 'LS2'"), "已审核");
        // The question comes again even for an audited order; the status is checked after the
        // answer, so a yes ends in a refusal.
        answer(QMessageBox::Yes);
        press(w, "Command4");
        EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("是否审核零售单“LS2”？"),
                                           QStringLiteral("该单据不是未审核状态，不能审核")}));
        static_cast<ui::Dialog*>(w)->leave();
    });
    mainList("lstLSTH")->selectRow(1);
    // The handler checks the return with lsthdID 1, so the test stops here if the selected row is
    // another one.
    ASSERT_EQ(mainList("lstLSTH")->text(1, 0), QStringLiteral("LS2"));
    toolbar("Toolbar32", "lstLSTH", Button::UndoAudit);

    // The third argument opens the window for auditing when true and for viewing when false.
    ui::RetailReturnWindow completed(nullptr, 2, true);
    press(&completed, "Command3");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该订单已经完成，状态不能改变")});

    // The view window shows the same and changes nothing.
    ui::RetailReturnWindow view(nullptr, 1, false);
    EXPECT_EQ(view.objectName(), QStringLiteral("frmLSTHShow"));
    EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("Command1")), nullptr);
    // The empty fifth column stands between specification and quantity; the lines shown are the
    // marked ones of LS2.
    EXPECT_EQ(rowsOf(list(&view), 8),
              QStringLiteral("饮料|矿泉水|康师傅|500ml||1|12.5|12.5;饮料|果汁||||1|7.5|7.5"));
}

TEST_F(RetailReturnTest, DeleteLeavesTheReturnedLinesMarkedAndSearchFindsByCustomer) {
    // The day of return differs from the order's date in both rows. LS9 has no order in lsdd, and
    // the list must show it all the same.
    exec("INSERT INTO lsthd (lsthdID, BH, MC, DateOn, thsj, Employee, Status) VALUES "
         "(1, 'LS2', '王先生', '2010-05-20 00:00:00', '2010-05-26 00:00:00', '李四', '未审核'), "
         "(2, 'LS9', '赵女士', '2010-05-21 00:00:00', '2010-05-27 16:00:00', '张三', '未审核')");
    exec("UPDATE lsnr SET th = 'th' WHERE lsNRID = 1");
    main().refresh(ui::Refresh::ShowLSTHD);

    ui::DocumentSearch search(ui::DocumentSearch::RetailReturns);
    EXPECT_EQ(search.objectName(), QStringLiteral("frmLSTHSe"));
    set(&search, "Combo2", QStringLiteral("赵女士"));
    press(&search, "Command1");
    EXPECT_EQ(rowsOf(mainList("lstLSTH"), 3), QStringLiteral("LS9||赵女士"));
    // "退货时间" is the day the goods came back, the whole of it.
    set(&search, "Combo2", QStringLiteral(""));
    // No date is entered, so the result rests on the one the search opens with, 27 May 2010. 16:00
    // on that day is inside it, the 26th is not.
    child<QCheckBox>(&search, "Check1")->setChecked(true);
    press(&search, "Command1");
    EXPECT_EQ(rowsOf(mainList("lstLSTH"), 1), QStringLiteral("LS9"));

    // Lifts the search, so that row 0 is the return of LS2 again.
    main().refresh(ui::Refresh::ShowLSTHD);
    mainList("lstLSTH")->selectRow(0);
    answer(QMessageBox::Yes);
    toolbar("Toolbar32", "lstLSTH", Button::Delete);
    EXPECT_EQ(scalar("SELECT group_concat(BH) FROM lsthd"), "LS9");
    // Deleting the header does not free the line: it stays marked and is not offered for return
    // again.
    EXPECT_EQ(scalar("SELECT th FROM lsnr WHERE lsNRID = 1"), "th");

    main().refresh(ui::Refresh::ShowLSDD);
    EXPECT_EQ(rowsOf(mainList("lstLS"), 3), QStringLiteral("LS1|FP1|王先生;LS2|FP2|王先生"));
    boxes().clear();
    // Goes through the buttons the frame itself declares, so one added later is tried too. None
    // may raise a message or change the number of orders.
    for (Button button : main().frameOfList(QStringLiteral("lstLS"))->spec().buttons)
        toolbar("Toolbar33", "lstLS", button);
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(mainList("lstLS")->count(), 2);
}

} // namespace
} // namespace tavik::test
