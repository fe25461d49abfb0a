// Check-in and check-out, the visit history and walk-in ticket sales.

#include "FrontDeskFixture.h"

#include <QTest>

namespace tavik::test {

using EntryWindowTest = FrontDeskUiTest;

// Follows two entries from check-in to check-out: member A01 with hand tag 8, then tag 9 without a
// member. The window's list and its Label6 count show who is present, while the jc table keeps
// each visit with its dateoff. The clock is moved between the check-outs so that each leaves its
// own time.
TEST_F(EntryWindowTest, MembersCheckInWithAHandTagAndCheckOutOneByOneOrAllTogether) {
    ui::EntryWindow window;
    auto* present = child<ui::ReportList>(&window, "lstzc");
    EXPECT_EQ(text(&window, "Label6"), QStringLiteral("0"));

    // The lookup fills the member panel from the fixture's cus row; the check-in further down
    // takes name, card and card type from it.
    lookUp(&window, QStringLiteral("会员卡号"), QStringLiteral("A01"));
    EXPECT_EQ(text(&window, "Text13"), QStringLiteral("A01"));
    EXPECT_EQ(text(&window, "Text2"), QStringLiteral("王五"));
    EXPECT_EQ(text(&window, "Combo4"), QStringLiteral("金卡"));
    EXPECT_EQ(text(&window, "Combo3"), QStringLiteral("李四"));
    EXPECT_EQ(text(&window, "Combo7"), QStringLiteral("总店"));
    EXPECT_EQ(text(&window, "Combo2"), QStringLiteral("使用"));
    EXPECT_EQ(text(&window, "Text3"), QStringLiteral("12"));
    EXPECT_EQ(child<QDateEdit>(&window, "DTPicker1")->date(), QDate(2011, 1, 2));
    set(&window, "Text6", QStringLiteral("8"));
    press(&window, "Command6");
    ASSERT_EQ(present->count(), 1);
    // The entry time is the fixed clock's, shown without leading zeros in month and day. The hand
    // tag typed into Text6 is the fifth column, which the next check-in is also tested by.
    EXPECT_EQ(present->row(0).texts,
              (QStringList{QStringLiteral("王五"), QStringLiteral("A01"), QStringLiteral("金卡"),
                           QStringLiteral("2012-3-15 10:00:00"), QStringLiteral("8"), QStringLiteral("0"),
                           QStringLiteral("Win")}));
    EXPECT_EQ(text(&window, "Label6"), QStringLiteral("1"));

    // A card nobody holds clears the member: the next check-in is the hand tag's alone.
    lookUp(&window, QStringLiteral("会员卡号"), QStringLiteral("Z99"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("没有找到该会员")});
    EXPECT_EQ(text(&window, "Text13"), QStringLiteral(""));
    EXPECT_EQ(text(&window, "Text2"), QStringLiteral(""));
    EXPECT_EQ(text(&window, "Text3"), QStringLiteral(""));
    set(&window, "Text6", QStringLiteral("9"));
    press(&window, "Command6");
    ASSERT_EQ(present->count(), 2);
    // An empty card column shows that nothing of A01 was carried over from the earlier lookup;
    // otherwise tag 9 would be booked to the wrong member.
    EXPECT_EQ(present->text(1, 1), QStringLiteral(""));
    EXPECT_EQ(present->text(1, 4), QStringLiteral("9"));

    // Moved on before the check-out, so that dateoff reads 11:30 and can't be mistaken for the
    // entry time of 10:00.
    Clock::setFixed(DateTime{2012, 3, 15, 11, 30, 0});
    present->selectRow(0);
    press(&window, "Command2");
    EXPECT_EQ(present->count(), 1);
    EXPECT_EQ(text(&window, "Label6"), QStringLiteral("1"));
    EXPECT_EQ(scalar("SELECT dateoff FROM jc WHERE bh = 'A01'"), "2012-03-15 11:30:00");

    Clock::setFixed(DateTime{2012, 3, 15, 12, 0, 0});
    // Checks out everybody still present. A01 left at 11:30 and must keep that time, so the two
    // visits end at 11:30 and 12:00; an update of all rows would show 12:00 twice.
    press(&window, "Command3");
    EXPECT_EQ(present->count(), 0);
    EXPECT_EQ(text(&window, "Label6"), QStringLiteral("0"));
    EXPECT_EQ(scalar("SELECT group_concat(dateoff, ',') FROM jc"), "2012-03-15 11:30:00,2012-03-15 12:00:00");
}

// A check-in is refused only when card and hand tag are both missing. A tag alone is enough,
// whatever characters it has, so this test uses one with a quote and dashes that would break a
// statement put together from text.
TEST_F(EntryWindowTest, ACheckInNeedsACardOrAHandTagOfAnyText) {
    ui::EntryWindow window;
    press(&window, "Command6");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("会员卡号或手牌号不能为空")});
    // A hand tag is what the club writes on it, stored as typed.
    set(&window, "Text6", QStringLiteral("A1'--"));
    boxes().clear();
    press(&window, "Command6");
    EXPECT_TRUE(boxes().empty());
    // The empty part after the bar also shows that bh is stored as empty text: in SQL, joining a
    // NULL makes the whole result NULL.
    EXPECT_EQ(scalar("SELECT sph || '|' || bh FROM jc"), "A1'--|");
    auto* present = child<ui::ReportList>(&window, "lstzc");
    ASSERT_EQ(present->count(), 1);
    EXPECT_EQ(present->text(0, 4), QStringLiteral("A1'--"));
    // The check-out button works on the selected row, so the selection is removed first to reach
    // the refusal.
    present->clearSelection();
    boxes().clear();
    press(&window, "Command2"); // nobody is selected
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("请选择要出场的会员")});
    // An open visit has no dateoff later than 1900-01-01 00:00:00, so a count of 0 means that the
    // refused press closed no visit.
    EXPECT_EQ(count("SELECT count(*) FROM jc WHERE dateoff > '1900-01-01 00:00:00'"), 0);
    press(&window, "Command4"); // goods are sold in the member checkout
    // Stops the test here if no window was opened, because last() must not be called on an empty
    // list.
    ASSERT_FALSE(opened().isEmpty());
    EXPECT_EQ(opened().last(), QStringLiteral("frmSKD"));
}

// Part of a name is enough: 赵 finds 赵六, card B02. Choosing the hand tag kind and searching for A01
// then changes nothing and raises no message, so B02 stays in the panel although A01 is a valid
// card number.
TEST_F(EntryWindowTest, LookupsByNameAndTheHandTagKind) {
    ui::EntryWindow window;
    lookUp(&window, QStringLiteral("会员名称"), QStringLiteral("赵"));
    EXPECT_EQ(text(&window, "Text13"), QStringLiteral("B02"));
    EXPECT_EQ(text(&window, "Text3"), QStringLiteral("")); // the name lookup shows no visits left
    lookUp(&window, QStringLiteral("手牌号"), QStringLiteral("A01"));
    EXPECT_EQ(text(&window, "Text13"), QStringLiteral("B02"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(EntryWindowTest, TheVisitHistoryListsVisitsAndEveryLineOfACheckout) {
    // Two visits for A01, the second still open, and one for B02 that must stay out of A01's list.
    exec("INSERT INTO jc (bh, mc, ctype, dateon, dateoff, sph, price, Descri) VALUES "
         "('A01', '王五', '金卡', '2012-03-01 09:00:00', '2012-03-01 11:00:00', '3', 0, 'Win'),"
         "('A01', '王五', '金卡', '2012-03-15 09:00:00', '1900-01-01 00:00:00', '4', 0, 'Win'),"
         "('B02', '赵六', '次卡', '2012-03-15 09:00:00', '1900-01-01 00:00:00', '5', 0, 'Win')");
    // One checkout, SKD1: 50 received and 20 given back leave 30, which is the sum of its two
    // goods lines of 10 and 20. The ys rows belong to it through YSBH.
    exec("INSERT INTO skjl (Employee, DateOn, sk, zl, SKFS, CusBH, CusName, BH, JLJF) VALUES "
         "('前台', '2012-03-10 09:00:00', 50, 20, '现金', 'A01', '王五', 'SKD1', '')");
    exec("INSERT INTO ys (YSBH, BH, wldw, SumFee, status, Descri) VALUES ('SKD1', 'P1', 'A01', 10, '完成', "
         "'矿泉水'),"
         " ('SKD1', 'P2', 'A01', 20, '完成', '毛巾')");
    ui::VisitHistoryWindow window;
    EXPECT_EQ(text(&window, "Label6"), QStringLiteral("0"));
    lookUp(&window, QStringLiteral("会员卡号"), QStringLiteral("A01"));
    auto* visits = child<ui::ReportList>(&window, "lstzc");
    ASSERT_EQ(visits->count(), 2);
    // An open visit shows its placeholder date, and a time of midnight is left off; the payment
    // below, made at nine, shows its time.
    EXPECT_EQ(visits->text(1, 4), QStringLiteral("1900-1-1"));
    EXPECT_EQ(text(&window, "Label6"), QStringLiteral("2"));
    auto* payments = child<ui::ReportList>(&window, "lstXF");
    // A single skjl row gives two list rows, one for each line of goods. The amount in the first
    // is the checkout's 30, not the 10 of the water, so adding up this column would count the
    // payment twice.
    ASSERT_EQ(payments->count(), 2);
    EXPECT_EQ(payments->row(0).texts,
              (QStringList{QStringLiteral("王五"), QStringLiteral("A01"), QStringLiteral("2012-3-10 9:00:00"),
                           QStringLiteral("30"), QStringLiteral("现金"), QStringLiteral("矿泉水"),
                           QStringLiteral("")}));
    EXPECT_EQ(payments->text(1, 5), QStringLiteral("毛巾"));
    EXPECT_EQ(text(&window, "Label7"), QStringLiteral("2"));

    // 确定 with no search text, by number or by name, keeps the member and
    // reads both lists again.
    for (const char* kind : {"会员卡号", "会员名称"}) {
        // A new visit is added on each pass, making three and then four. A list that was merely
        // kept, not read again, would be one short.
        exec("INSERT INTO jc (bh, mc, dateon, dateoff) VALUES ('A01', '王五', '2012-03-16 09:00:00', "
             "'2012-03-16 10:00:00')");
        boxes().clear();
        lookUp(&window, QString::fromUtf8(kind), QStringLiteral(""));
        EXPECT_TRUE(boxes().empty()) << kind;
        EXPECT_EQ(text(&window, "Text13"), QStringLiteral("A01"));
        // Taken from the table on each pass, as the right number differs between the two.
        const auto visitsNow = count("SELECT count(*) FROM jc WHERE bh = 'A01'");
        EXPECT_EQ(visits->count(), visitsNow) << kind;
        EXPECT_EQ(text(&window, "Label6"), QString::number(visitsNow));
        EXPECT_EQ(payments->count(), 2);
    }
}

using TicketSaleTest = FrontDeskUiTest;

// A sale at the counter writes one row to each of three tables: the ticket to sksp, the money
// taken and the change to skjl, and the amount to ys. With a price of 30 and 50 received, the
// change of 20 is already shown before the button is pressed.
TEST_F(TicketSaleTest, ASingleTicketIsSoldForCashAndTheTabIsReset) {
    ui::TicketSaleWindow window;
    set(&window, "Text1", QStringLiteral("0045"));
    set(&window, "Text2", QStringLiteral("30.00"));
    set(&window, "Text4", QStringLiteral("50"));
    EXPECT_EQ(text(&window, "Text5"), QStringLiteral("20"));
    press(&window, "Command1");
    EXPECT_TRUE(boxes().empty());
    // The ticket number is kept as text, so 0045 does not lose its zeros; count and price are real
    // numbers, which SQLite writes as 1.0 and 30.0.
    EXPECT_EQ(scalar("SELECT BH || '|' || ZS || '|' || Price FROM sksp"), "0045|1.0|30.0");
    EXPECT_EQ(scalar("SELECT sk || '|' || zl FROM skjl"), "50.0|20.0");
    EXPECT_EQ(scalar("SELECT SumFee || '|' || sl || '|' || wldw || '|' || Descri FROM ys"),
              "30.0|1.0|1001|散客售票");
    // Number and amounts are cleared for the next customer, while the description in Text3 stays
    // ready.
    EXPECT_EQ(text(&window, "Text1"), QStringLiteral(""));
    EXPECT_EQ(text(&window, "Text2"), QStringLiteral("0.00"));
    EXPECT_EQ(text(&window, "Text5"), QStringLiteral("0.00"));
    EXPECT_EQ(text(&window, "Text3"), QStringLiteral("散客售票"));
}

TEST_F(TicketSaleTest, ShortPaymentsAndBoxesThatHoldNoAmountAreRefused) {
    ui::TicketSaleWindow window;
    set(&window, "Text2", QStringLiteral(""));
    // Emptying the price box is answered at once, with no button pressed, and a 0 is put in the
    // box.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
    EXPECT_EQ(text(&window, "Text2"), QStringLiteral("0"));
    // Each case spoils one thing: a ticket that is no number, a negative price, a negative
    // payment, and 20 paid for a price of 30. The first three are type errors; the last has valid
    // figures that don't cover the price, hence its different message.
    for (const auto& [ticket, price, received, message] :
         std::vector<std::tuple<QString, QString, QString, QString>>{
             {QStringLiteral("x"), QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("类型错误")},
             {QStringLiteral("1"), QStringLiteral("-30"), QStringLiteral("50"), QStringLiteral("类型错误")},
             {QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("-5"), QStringLiteral("类型错误")},
             {QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("20"), QStringLiteral("输入错误")}}) {
        set(&window, "Text1", ticket);
        set(&window, "Text2", price);
        set(&window, "Text4", received);
        // Filling the boxes may raise messages as well. Clearing here, after the last box is set,
        // leaves only what the button says.
        boxes().clear();
        press(&window, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{message}) << ticket.toStdString() << price.toStdString();
    }
    EXPECT_EQ(count("SELECT count(*) FROM sksp") + count("SELECT count(*) FROM ys"), 0);
}

// The tab for a run works out two figures while the operator types: the amount due is count times
// unit price, and the change is the payment less the amount due. Changing any of the three inputs
// has to carry through to both.
TEST_F(TicketSaleTest, ARunFollowsCountPriceAndPaymentAndStoresTheUnitPrice) {
    ui::TicketSaleWindow window;
    set(&window, "Text10", QStringLiteral("100"));
    set(&window, "Text6", QStringLiteral("12.5"));
    // No count has been typed yet; the box starts at 2, and 2 × 12.5 is 25.
    EXPECT_EQ(text(&window, "Text11"), QStringLiteral("25"));
    set(&window, "Text12", QStringLiteral("3"));
    EXPECT_EQ(text(&window, "Text11"), QStringLiteral("37.5"));
    set(&window, "Text8", QStringLiteral("40"));
    // 3 × 12.5 is 37.5, and 40 less that leaves 2.5.
    EXPECT_EQ(text(&window, "Text9"), QStringLiteral("2.5"));
    // A larger run leaves the payment short: the change follows the amount due.
    set(&window, "Text12", QStringLiteral("4"));
    // 4 × 12.5 is 50, so the 40 already entered is 10 short. The negative change is shown, and the
    // button then refuses the sale.
    EXPECT_EQ(text(&window, "Text9"), QStringLiteral("-10"));
    press(&window, "Command2");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("输入错误")});
    // A run needs a whole number of tickets, at least one. The loop variable hides the fixture's
    // count() inside this loop, so queries through count() have to stay outside it.
    for (const char* count : {"1.5", "0"}) {
        set(&window, "Text12", QString::fromUtf8(count));
        boxes().clear();
        press(&window, "Command2");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")}) << count;
    }
    EXPECT_EQ(count("SELECT count(*) FROM sksp"), 0);

    set(&window, "Text12", QStringLiteral("3"));
    boxes().clear();
    press(&window, "Command2");
    EXPECT_TRUE(boxes().empty());
    // The run is one sksp row, not three: first number 100, count 3 and the price of the whole
    // run. The unit price is stored in ys as YF.
    EXPECT_EQ(scalar("SELECT BH || '|' || ZS || '|' || Price || '|' || Descri FROM sksp"),
              "100|3.0|37.5|散客售票");
    EXPECT_EQ(scalar("SELECT SumFee || '|' || YF || '|' || sl FROM ys"), "37.5|12.5|3.0");
    // After the sale the count goes back to its starting 2 and not to zero, and the amounts to 0.
    EXPECT_EQ(text(&window, "Text12"), QStringLiteral("2"));
    EXPECT_EQ(text(&window, "Text11"), QStringLiteral("0"));
    EXPECT_EQ(text(&window, "Text9"), QStringLiteral("0"));
}

// A sale stores the figures the window shows: a price typed with more
// decimals than the fen, once left, and the change worked out from it; a
// run's 应收 as shown, typed over or worked out (a run of 3 at 12.5 sold for
// an 应收 changed to 30 was once stored at 37.5, change 2.5, while the
// window showed the change from 30).
TEST_F(TicketSaleTest, ASaleStoresTheFiguresShown) {
    ui::TicketSaleWindow window;
    // The typing below uses real mouse and key events, and the price is rounded when Tab leaves
    // the box, so the window has to be active and hold the focus.
    ASSERT_TRUE(showActive(&window));
    set(&window, "Text1", QStringLiteral("0046"));
    QLineEdit* price = child<QLineEdit>(&window, "Text2");
    clickInText(price, -1);
    typeAsKeyboard(price, QStringLiteral("10.005"));
    QTest::keyClick(price, Qt::Key_Tab);
    // Half a fen is rounded up, from 10.005 to 10.01, and the change must follow the rounded
    // price: 20 − 10.01 is 9.99.
    EXPECT_EQ(price->text(), QStringLiteral("10.01"));
    set(&window, "Text4", QStringLiteral("20"));
    EXPECT_EQ(text(&window, "Text5"), QStringLiteral("9.99"));
    press(&window, "Command1");
    EXPECT_TRUE(boxes().empty());

    set(&window, "Text10", QStringLiteral("100"));
    set(&window, "Text12", QStringLiteral("3"));
    set(&window, "Text6", QStringLiteral("12.5"));
    EXPECT_EQ(text(&window, "Text11"), QStringLiteral("37.5"));
    set(&window, "Text11", QStringLiteral("30"));
    set(&window, "Text8", QStringLiteral("40"));
    // The change now follows the typed 30 and not the 37.5 worked out before: 40 − 30 is 10.
    EXPECT_EQ(text(&window, "Text9"), QStringLiteral("10"));
    press(&window, "Command2");
    EXPECT_TRUE(boxes().empty());
    // Both sales are read in one go: the single ticket at its rounded price, and the run at the
    // typed 30.
    EXPECT_EQ(scalar("SELECT group_concat(BH || '|' || ZS || '|' || Price, ', ') FROM sksp"),
              "0046|1.0|10.01, 100|3.0|30.0");
    EXPECT_EQ(scalar("SELECT group_concat(sk || '|' || zl, ', ') FROM skjl"), "20.0|9.99, 40.0|10.0");
    EXPECT_EQ(scalar("SELECT group_concat(SumFee || '|' || FK, ', ') FROM ys"), "10.01|10.01, 30.0|30.0");
}

// Amounts are read as their texts spell them, never through a double: a
// price of 0.29 is 29 fen (a double holds 28.999… of them, which cut down to
// whole fen made the change and the run's 应收 a fen off).
TEST_F(TicketSaleTest, AmountsAreReadAsTheyAreTypedNeverThroughADouble) {
    // The expected figures are texts, so the comparison involves no double either. For 4.35, the
    // change is 20 − 4.35 = 15.65 and three cost 13.05. New cases need a price, change and due
    // without trailing zeros and with at least one decimal, because SQLite reads 8.20 back as 8.2
    // and 8 as 8.0.
    const struct Case {
        const char* price;
        const char* change; // of 20
        const char* due;    // of three at that price
    } cases[] = {{"0.29", "19.71", "0.87"},  {"0.57", "19.43", "1.71"},  {"1.13", "18.87", "3.39"},
                 {"4.35", "15.65", "13.05"}, {"9.95", "10.05", "29.85"}, {"8.2", "11.8", "24.6"}};
    ui::TicketSaleWindow window;
    ASSERT_TRUE(showActive(&window));
    int ticket = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // The queries below have no WHERE clause, so each sale has to find the tables empty to be
        // sure of reading its own row.
        exec("DELETE FROM sksp; DELETE FROM skjl; DELETE FROM ys");
        set(&window, "Text1", QStringLiteral("%1").arg(++ticket, 4, 10, QLatin1Char('0')));
        set(&window, "Text2", QString::fromUtf8(c.price));
        set(&window, "Text4", QStringLiteral("20"));
        EXPECT_EQ(text(&window, "Text5"), QString::fromUtf8(c.change));
        press(&window, "Command1");
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(scalar("SELECT sk || '|' || zl FROM skjl"), std::string("20.0|") + c.change);
        EXPECT_EQ(scalar("SELECT SumFee FROM ys"), c.price);

        // Cleared again within the same pass, since the run is stored in the same tables as the
        // single ticket just sold.
        exec("DELETE FROM sksp; DELETE FROM skjl; DELETE FROM ys");
        set(&window, "Text10", QStringLiteral("%1").arg(++ticket + 1000));
        set(&window, "Text12", QStringLiteral("3"));
        set(&window, "Text6", QString::fromUtf8(c.price));
        EXPECT_EQ(text(&window, "Text11"), QString::fromUtf8(c.due));
        set(&window, "Text8", QStringLiteral("100"));
        // The 100 received covers the dearest run, 29.85, so no case is refused for a short
        // payment.
        press(&window, "Command2");
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(scalar("SELECT SumFee || '|' || YF FROM ys"), std::string(c.due) + "|" + c.price);
    }
}

} // namespace tavik::test
