// Hand tags and lockers, locker prices, rentals, the expiry reminder and returns.

#include "FrontDeskFixture.h"

#include <QItemSelectionModel>
#include <QRadioButton>

namespace tavik::test {

using ui::Button;

using NumberListTest = FrontDeskUiTest;

// Takes hand tags through adding, changing and deleting on the main window's list, where every
// step leaves the rows for the next. The total in the status bar has to follow the list, from 0 to
// 5 after the range is added.
TEST_F(NumberListTest, HandTagsAreAddedByRangeChangedAndDeleted) {
    main().nodeClick(QStringLiteral("手牌设置"));
    auto* list = mainList("lstSP");
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：0"));
    whenOpen([this](QWidget* add) {
        EXPECT_EQ(add->objectName(), QStringLiteral("frmSPAdd"));
        // Pressed with nothing chosen, this reports the missing outlet; with the outlet picked,
        // the next press gets as far as the missing number. One message is shown for each press.
        press(add, "Command1");
        pick(add, "Combo1", QStringLiteral("总店"));
        press(add, "Command1");
        set(add, "Text2", QStringLiteral("abc"));
        EXPECT_EQ(text(add, "Text2"), QStringLiteral("1")); // a number box holds numbers
        // Switches the window from a single number to a range. Both ends count, so 3 to 7 makes
        // five tags, each of them starting as 空闲.
        child<QRadioButton>(add, "Option2")->click();
        set(add, "Text1", QStringLiteral("3"));
        set(add, "Text3", QStringLiteral("7"));
        press(add, "Command1");
        EXPECT_FALSE(child<QPushButton>(add, "Command1")->isEnabled());
        press(add, "Command2");
    });
    toolbar("Toolbar15", Button::Add);
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("所属分部不能为空"), QStringLiteral("编号不能为空")}));
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->row(0).texts,
              (QStringList{QStringLiteral("总店"), QStringLiteral("3"), QStringLiteral("空闲")}));
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：5"));

    list->selectRow(0);
    whenOpen([this](QWidget* modify) {
        EXPECT_EQ(modify->objectName(), QStringLiteral("frmSPMo"));
        EXPECT_EQ(text(modify, "Text2"), QStringLiteral("3"));
        set(modify, "Text2", QStringLiteral("3'--"));
        // A tag's number may not contain other characters here, so this press is refused and the
        // window stays open for the corrected 30.
        press(modify, "Command1");
        set(modify, "Text2", QStringLiteral("30"));
        set(modify, "Combo2", QStringLiteral("停用"));
        press(modify, "Command1");
        press(modify, "Command2");
    });
    toolbar("Toolbar15", Button::Modify);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
    EXPECT_EQ(scalar("SELECT BH || status FROM sp WHERE BH = '30'"), "30停用");

    list->selectRow(0);
    answer(QMessageBox::No);
    toolbar("Toolbar15", Button::Delete);
    EXPECT_EQ(list->count(), 5);
    // No row is selected again after the No, so the Yes deletes the row that was still selected.
    answer(QMessageBox::Yes);
    toolbar("Toolbar15", Button::Delete);
    EXPECT_EQ(list->count(), 4);
    // Clears the current row together with the selection; clearSelection() on the list would leave
    // a current row that a delete could still act on.
    list->selectionModel()->clear();
    toolbar("Toolbar15", Button::Delete);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("内容为空")});
    EXPECT_EQ(count("SELECT count(*) FROM sp"), 4);
}

// The outlet may not be emptied when a locker is changed. The refused press leaves the window
// open, the second button closes it, and the stored row still has 总店.
TEST_F(NumberListTest, ALockerKeepsItsOutlet) {
    exec("INSERT INTO CW (BH, Rshop, status) VALUES ('12', '总店', '空闲')");
    main().runControl(QStringLiteral("mnuJC(3)"));
    mainList("lstCW")->selectRow(0);
    whenOpen([this](QWidget* modify) {
        EXPECT_EQ(modify->objectName(), QStringLiteral("frmCWMo"));
        set(modify, "Combo1", QStringLiteral(""));
        press(modify, "Command1");
        press(modify, "Command2");
    });
    toolbar("Toolbar18", Button::Modify);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("所属分部不能为空")});
    EXPECT_EQ(scalar("SELECT Rshop FROM CW"), "总店");
}

using LockerPriceTest = FrontDeskUiTest;

// Price items are kept in a window of their own with its own toolbar. The add window checks the
// name, then the amounts, and what it accepts appears in the list without a refresh by the test.
TEST_F(LockerPriceTest, PriceItemsAreAddedChangedAndDeleted) {
    ui::LockerPriceWindow window;
    // The fixture's toolbar() acts on the main window and clears the message boxes first. This one
    // does neither, so boxes() must be cleared by hand between steps.
    auto button = [&window](Button which) { chooseAction(toolbarButton(&window, "Toolbar13", which)); };
    whenOpen([this](QWidget* add) {
        EXPECT_EQ(add->objectName(), QStringLiteral("frmCWJGAdd"));
        press(add, "Command1");
        set(add, "Text1", QStringLiteral("月租"));
        set(add, "Text2", QStringLiteral("8"));
        set(add, "Text2", QStringLiteral(""));
        EXPECT_EQ(text(add, "Text2"), QStringLiteral("1")); // an emptied amount box
        press(add, "Command1");                             // the months box was never filled
        set(add, "Text2", QStringLiteral("80"));
        set(add, "Text3", QStringLiteral("1"));
        set(add, "Text4", QStringLiteral("-50"));
        // A deposit of -50 is refused as the unfilled box was, which is why the same message is
        // expected twice; 50 then goes through.
        press(add, "Command1");
        set(add, "Text4", QStringLiteral("50"));
        press(add, "Command1");
    });
    button(Button::Add);
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("名称不能为空."), QStringLiteral("类型错误."),
                                       QStringLiteral("类型错误.")}));
    ASSERT_EQ(window.list()->count(), 1);
    EXPECT_EQ(window.list()->row(0).texts,
              (QStringList{QStringLiteral("月租"), QStringLiteral("80"), QStringLiteral("1"),
                           QStringLiteral("50"), QStringLiteral("")}));

    // The test selects no row before this: the window is expected to open on the item just added,
    // with its price of 80.
    whenOpen([this](QWidget* modify) {
        EXPECT_EQ(modify->objectName(), QStringLiteral("frmCWGMo"));
        EXPECT_EQ(text(modify, "Text2"), QStringLiteral("80"));
        set(modify, "Text2", QStringLiteral(""));
        // Where the add window puts a 1 into an emptied amount box, the change window answers with
        // a message. The price then becomes 90 with the second press.
        press(modify, "Command1");
        set(modify, "Text2", QStringLiteral("90"));
        press(modify, "Command1");
    });
    boxes().clear();
    button(Button::Modify);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误.")});
    EXPECT_EQ(window.list()->text(0, 1), QStringLiteral("90"));

    // 查看 and 导出 are offered and do nothing.
    opened().clear();
    boxes().clear();
    button(Button::View);
    button(Button::Export);
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(window.list()->count(), 1);

    answer(QMessageBox::Yes);
    button(Button::Delete);
    EXPECT_EQ(window.list()->count(), 0);
}

using LockerRentalTest = FrontDeskUiTest;

// 租金 and 押金 taken back to nothing are refused and "0" put back; the
// figure typed next replaces it (never "03"), and 合计金额 follows.
TEST_F(LockerRentalTest, ARentOrDepositPutBackIsReplacedByTheNextKey) {
    ui::LockerRentalWindow rental;
    for (const char* box : {"Text8", "Text9"}) {
        SCOPED_TRACE(box);
        ASSERT_TRUE(showActive(&rental)); // again after the message box
        boxes().clear();
        const Retyped shown =
            retypeAfterRefusal(child<QLineEdit>(&rental, box), QStringLiteral("2"), QStringLiteral("3"));
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(shown.putBack, QStringLiteral("0"));
        EXPECT_EQ(shown.after, QStringLiteral("3"));
    }
    // The same window serves both passes, so the 3 left in the first box is still there when the
    // second gets its own: 3 + 3 is 6.
    EXPECT_EQ(text(&rental, "Text10"), QStringLiteral("6"));
}

// A price item stored with more decimals than the fen shows as the rental
// stores and charges it (it once showed 80.005 and stored 80.01).
TEST_F(LockerRentalTest, TheRentAndDepositShownAreThoseStored) {
    exec("INSERT INTO CW (CWID, BH, Rshop, status) VALUES (1, '12', '总店', '空闲')");
    exec("INSERT INTO cwjg (mc, ys, yj, Price, Descri) VALUES ('月租', 1, 50.005, 80.005, '')");
    ui::LockerRentalWindow rental;
    lookUp(&rental, QStringLiteral("会员卡号"), QStringLiteral("A01"));
    whenOpen([](QWidget* picker) {
        // The click on the row makes the choice; the reject after it only closes the picker and
        // does not take the choice back.
        clickRow(child<ui::ReportList>(picker, "lstCW"), 0);
        static_cast<QDialog*>(picker)->reject();
    });
    press(&rental, "Command2");
    pick(&rental, "Combo5", QStringLiteral("月租"));
    EXPECT_EQ(text(&rental, "Text8"), QStringLiteral("80.01"));
    EXPECT_EQ(text(&rental, "Text9"), QStringLiteral("50.01"));
    // The two amounts are rounded first and then added: 80.01 + 50.01 is 130.02. Adding the stored
    // 80.005 and 50.005 first would give 130.01, which would not match the two figures above it.
    EXPECT_EQ(text(&rental, "Text10"), QStringLiteral("130.02"));
    set(&rental, "Combo6", QStringLiteral("张三"));
    boxes().clear();
    press(&rental, "Command4");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(scalar("SELECT zj || '+' || yj || '=' || price FROM cwgzy"), "80.01+50.01=130.02");
    EXPECT_EQ(scalar("SELECT SumFee FROM ys"), "130.02");
}

// A deposit stored with more decimals than the fen (an older file) is
// offered back as it is refunded.
TEST_F(LockerRentalTest, TheRefundOfferedIsTheOneRefunded) {
    // Sets up a running rental by hand: the locker is marked 使用 and the cwgzy row refers to it
    // through CWID.
    exec("INSERT INTO CW (CWID, BH, Rshop, status) VALUES (1, '12', '总店', '使用')");
    exec("INSERT INTO cwgzy (bh, mc, Gh, CWID, dateon, dateoff, lb, price, Descri, zj, yj, employee) VALUES "
         "('A01', '王五', '12', 1, '2012-03-01 00:00:00', '2012-03-31 00:00:00', '月租', 130.005, '', 80, "
         "50.005, '张三')");
    ui::LockerReturnWindow giveBack;
    lookUp(&giveBack, QStringLiteral("会员卡号"), QStringLiteral("A01"));
    whenOpen([this](QWidget* refund) {
        EXPECT_EQ(text(refund, "Text8"), QStringLiteral("50.01"));
        // The offered amount is accepted unchanged, so the refund stored has to equal the one
        // shown.
        press(refund, "Command4");
        press(refund, "Command3");
    });
    clickRow(giveBack.list(), 0);
    // Money handed back is booked in ys as a negative amount.
    EXPECT_EQ(scalar("SELECT SumFee FROM ys"), "-50.01");
}

// Follows one locker from the rental through the expiry reminder to its return. The three windows
// share no state but the database: the rental writes cwgzy and sets the locker's status in CW, the
// reminder lists that row, and the return deletes it and frees the locker.
TEST_F(LockerRentalTest, ALockerIsRentedRemindedOfAndReturned) {
    // Two lockers have the number 12, one in each outlet. The number alone can't tell them apart,
    // so the rental has to keep the CWID.
    exec("INSERT INTO CW (CWID, BH, Rshop, status) VALUES (1, '12', '总店', '空闲'), (2, '12', '分店', "
         "'空闲'),"
         " (3, '13', '总店', '空闲')");
    exec("INSERT INTO cwjg (mc, ys, yj, Price, Descri) VALUES ('月租', 1, 50, 80, '')");
    {
        ui::LockerRentalWindow rental;
        lookUp(&rental, QStringLiteral("会员卡号"), QStringLiteral("A01"));
        whenOpen([](QWidget* picker) {
            EXPECT_EQ(picker->objectName(), QStringLiteral("frmCWGXZ"));
            auto* free = child<ui::ReportList>(picker, "lstCW");
            ASSERT_EQ(free->count(), 3);
            clickRow(free, 1); // number 12 of the second outlet
            static_cast<QDialog*>(picker)->reject();
        });
        press(&rental, "Command2");
        EXPECT_EQ(text(&rental, "Text7"), QStringLiteral("12"));
        pick(&rental, "Combo5", QStringLiteral("月租"));
        EXPECT_EQ(text(&rental, "Text8"), QStringLiteral("80"));
        EXPECT_EQ(text(&rental, "Text9"), QStringLiteral("50"));
        EXPECT_EQ(text(&rental, "Text10"), QStringLiteral("130"));
        // One month from 15 March, with the last day included, ends on 14 April.
        EXPECT_EQ(child<QDateEdit>(&rental, "DTPicker5")->date(), QDate(2012, 4, 14));
        set(&rental, "Text9", QStringLiteral("x"));
        // A deposit that is no number is refused and counts as nothing, so the total falls from
        // 130 to the rent of 80.
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        EXPECT_EQ(text(&rental, "Text10"), QStringLiteral("80"));
        set(&rental, "Text9", QStringLiteral("50"));
        // The proposed end may be changed, and the date in the picker is the one stored. The 20th
        // is chosen to fall within the reminder's first period and outside its second.
        child<QDateEdit>(&rental, "DTPicker5")->setDate(QDate(2012, 3, 20));
        set(&rental, "Combo6", QStringLiteral("张三"));
        boxes().clear();
        press(&rental, "Command4");
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(text(&rental, "Text13"), QStringLiteral(""));
        EXPECT_EQ(text(&rental, "Text7"), QStringLiteral(""));
        // Saving emptied the form, so a second press finds no card and can't rent the locker
        // twice.
        press(&rental, "Command4");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号不能为空")});
    }
    // CWID 2 is the second outlet's locker, as clicked in the picker.
    EXPECT_EQ(scalar("SELECT CWID || '|' || lb || '|' || dateoff || '|' || employee FROM cwgzy"),
              "2|月租|2012-03-20 00:00:00|张三");
    // The inner query fixes the order in which the statuses are joined, so that the middle one is
    // certain to be that of CWID 2.
    EXPECT_EQ(scalar("SELECT group_concat(status, ',') FROM (SELECT status FROM CW ORDER BY CWID)"),
              "空闲,使用,空闲");
    EXPECT_EQ(scalar("SELECT SumFee || '|' || status FROM ys"), "130.0|未完成");

    {
        // The reminder starts with 7 days: from 15 March that reaches the 22nd and includes a
        // rental ending on the 20th. With 3 days it reaches only the 18th, and the list becomes
        // empty as soon as the number is changed.
        ui::LockerRentalListWindow reminder(nullptr, ui::LockerRentalListWindow::Kind::EndingSoon);
        EXPECT_EQ(text(&reminder, "Text1"), QStringLiteral("7"));
        ASSERT_EQ(reminder.list()->count(), 1);
        EXPECT_EQ(reminder.list()->row(0).texts,
                  (QStringList{QStringLiteral("12"), QStringLiteral("A01"), QStringLiteral("王五"),
                               QStringLiteral("5550001"), QStringLiteral("月租"), QStringLiteral("2012-3-15"),
                               QStringLiteral("2012-3-20"), QStringLiteral("50"), QStringLiteral("80"),
                               QStringLiteral("130"), QStringLiteral("张三"), QStringLiteral("")}));
        set(&reminder, "Text1", QStringLiteral("3"));
        EXPECT_EQ(reminder.list()->count(), 0);
        // The other kind of the same window lists the rental without regard to its end date.
        ui::LockerRentalListWindow all(nullptr, ui::LockerRentalListWindow::Kind::All);
        EXPECT_EQ(all.list()->count(), 1);
    }

    ui::LockerReturnWindow giveBack;
    lookUp(&giveBack, QStringLiteral("会员卡号"), QStringLiteral("A01"));
    ASSERT_EQ(giveBack.list()->count(), 1);
    whenOpen([this](QWidget* refund) {
        EXPECT_EQ(refund->objectName(), QStringLiteral("frmCWGTHShow"));
        EXPECT_EQ(text(refund, "Text1"), QStringLiteral("12"));
        EXPECT_EQ(text(refund, "Text8"), QStringLiteral("50"));
        EXPECT_EQ(text(refund, "Text6"), QStringLiteral("张三"));
        set(refund, "Text8", QStringLiteral("abc"));
        // Text that is no number turns into 0. The 40 entered next is less than the deposit of 50,
        // which is accepted: the operator decides how much goes back.
        EXPECT_EQ(text(refund, "Text8"), QStringLiteral("0"));
        set(refund, "Text8", QStringLiteral("40"));
        press(refund, "Command4");
        EXPECT_FALSE(child<QPushButton>(refund, "Command4")->isEnabled());
        press(refund, "Command3");
    });
    // The click opens the refund window and returns once the handler has closed it, so the checks
    // below see the finished return.
    clickRow(giveBack.list(), 0);
    EXPECT_EQ(giveBack.list()->count(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM cwgzy"), 0);
    EXPECT_EQ(scalar("SELECT status FROM CW WHERE CWID = 2"), "空闲");
    // The rental's own 130 is still in ys, so the newest row is put first to read the refund.
    EXPECT_EQ(
        scalar("SELECT SumFee || '|' || wldw || '|' || Descri || '|' || Employee FROM ys ORDER BY YSID DESC"),
        "-40.0|A01|储物柜退还|张三");
}

} // namespace tavik::test
