// The front desk's multi-row operations, without windows.

#include "FrontDeskFixture.h"

#include "frontdesk/FrontDeskSequences.h"
#include "support/Desks.h"
#include "support/StatementCount.h"

#include <map>

namespace tavik::test {

namespace fd = frontdesk;

// The helpers build requests that succeed against the rows the tests insert, and a test then
// changes just the fields it is about. Amounts and names set here reappear in the expected strings
// below, so a changed default breaks those comparisons.
class FrontDeskSequencesTest : public FrontDeskUiTest {
protected:
    Money yuan(double amount) { return Money::fromYuan(amount); }
    // Two lockers numbered 12, one per outlet, and one numbered 13.
    void addLockers() {
        // The ids are fixed so that a test can pick a locker by id and read the statuses back in
        // CWID order. With number 12 at two outlets, an update made by number alone would show up
        // as a second changed locker.
        exec("INSERT INTO CW (CWID, BH, Rshop, status) VALUES (1, '12', '总店', '空闲'), (2, '12', '分店', "
             "'空闲'),"
             " (3, '13', '总店', '空闲')");
    }
    // The number has to be the one stored for the locker id, or the rental is refused: rental(1)
    // and rental(2) fit the default 12, while locker 3 is stored as 13. Rent 80 and deposit 50
    // make the 130.0 expected in the rental and charge rows.
    fd::LockerRental rental(Id locker, const char* number = "12") {
        return {.card = QStringLiteral("A01"),
                .memberName = QStringLiteral("王五"),
                .lockerNumber = QString::fromUtf8(number),
                .lockerId = locker,
                .start = QStringLiteral("2012-3-15"),
                .end = QStringLiteral("2012-4-14"),
                .category = QStringLiteral("月租"),
                .rent = yuan(80),
                .deposit = yuan(50),
                .remark = QStringLiteral(""),
                .handler = QStringLiteral("张三")};
    }
    // One ticket at 30, paid exactly, sold at the desk "前台".
    fd::TicketSale ticket(const QString& number) {
        // Due is count times unit price, 1 × 30, and received equals it, so no change is owed
        // unless a test raises received.
        return {.firstTicket = number,
                .count = 1,
                .unitPrice = yuan(30),
                .due = yuan(30),
                .received = yuan(30),
                .remark = QStringLiteral(""),
                .operatorName = QStringLiteral("前台")};
    }
    // A01's sign-up for the spring run HDD20123155, free, handled by 张三.
    static fd::SignUp springRun() {
        // The number must match a BH in hyhd, or signUp answers ActivityGone. With the fee at zero
        // no charge line is written, so a test about charges sets the fee itself.
        return {.card = QStringLiteral("A01"),
                .time = QStringLiteral("2012-3-15 9:30:00"),
                .activityNumber = QStringLiteral("HDD20123155"),
                .activityName = QStringLiteral("春季长跑"),
                .handler = QStringLiteral("张三"),
                .fee = Money(),
                .remark = QStringLiteral("")};
    }
};

TEST_F(FrontDeskSequencesTest, ARunOfTicketsWritesSaleReceiptAndSettledChargeAtTheUnitPrice) {
    // Three tickets at 12.5 come to 37.5, and 40 received leaves 2.5 to give back. The four
    // amounts differ, so a value written to the wrong column is noticed.
    fd::sellTickets({.firstTicket = QStringLiteral("0045"),
                     .count = 3,
                     .unitPrice = yuan(12.5),
                     .due = yuan(37.5),
                     .received = yuan(40),
                     .remark = QStringLiteral("散客售票"),
                     .operatorName = QStringLiteral("前台")});
    // The run is one row under its first number, with the count in ZS and the total, not the unit
    // price, in Price. The number is text, so 0045 keeps its zeros.
    EXPECT_EQ(scalar("SELECT BH || '|' || ZS || '|' || Price || '|' || Descri FROM sksp"),
              "0045|3.0|37.5|散客售票");
    // The payment record keeps what was handed over, 40.0, and the change, 2.5, and is tied to the
    // sale by the first ticket number in CusBH.
    EXPECT_EQ(scalar("SELECT sk || '|' || zl || '|' || SKFS || '|' || CusBH || '|' || Employee FROM skjl"),
              "40.0|2.5|现金方式|0045|前台");
    // FK is the 37.5 due, not the 40 received, and the unit price goes to YF. A ticket sale is
    // settled on the spot, so its line is 完成 at once, unlike the lines of rentals and sign-ups. No
    // card is given, and wldw gets 1001.
    EXPECT_EQ(
        scalar(
            "SELECT wldw || '|' || SumFee || '|' || FK || '|' || YF || '|' || sl || '|' || status || '|' || "
            "ZH FROM ys"),
        "1001|37.5|37.5|12.5|3.0|完成|现金");
    EXPECT_EQ(scalar("SELECT YSBH FROM ys"), "SKD20123151000");
}

TEST_F(FrontDeskSequencesTest, ASaleThatCannotBeCompletedWritesNothing) {
    // The charge line, the sale's last write, fails after the sale row and
    // the payment record were written.
    refuseChanges("no_charge", "INSERT", "ys", "收费项目写不进去");
    // Received 50 against 30 due makes this a sale with 20 in change.
    auto overpaid = ticket(QStringLiteral("1"));
    overpaid.received = yuan(50);
    // The failure has to reach the caller as an exception, and the empty tables after it show that
    // the two earlier writes were undone with the refused one.
    EXPECT_ANY_THROW(fd::sellTickets(overpaid));
    EXPECT_EQ(count("SELECT count(*) FROM sksp"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM skjl"), 0);
}

TEST_F(FrontDeskSequencesTest, ChargeNumbersAreNeverHandedOutTwice) {
    fd::sellTickets(ticket(QStringLiteral("1")));
    fd::sellTickets(ticket(QStringLiteral("2")));
    // Counting distinct numbers proves two things at once: both sales wrote a line, and the lines
    // differ in YSBH.
    EXPECT_EQ(count("SELECT count(DISTINCT YSBH) FROM ys"), 2);
}

TEST_F(FrontDeskSequencesTest, RentingMarksOnlyThePickedLockerAndChargesRentPlusDeposit) {
    addLockers();
    // Locker 2 is the 分店 one of the two numbered 12, so a rental that went by number would also
    // mark locker 1.
    EXPECT_EQ(fd::rentLocker(rental(2)), fd::RentalOutcome::Rented);
    // The inner ORDER BY fixes the order of the joined statuses, so the positions stand for CWID
    // 1, 2 and 3.
    EXPECT_EQ(scalar("SELECT group_concat(status, ',') FROM (SELECT status FROM CW ORDER BY CWID)"),
              "空闲,使用,空闲");
    // In cwgzy the column bh holds the member's card and Gh the locker number. In ys it is the
    // other way about: BH is the locker number and the card is in wldw.
    EXPECT_EQ(scalar("SELECT CWID || '|' || bh || '|' || Gh || '|' || price FROM cwgzy"), "2|A01|12|130.0");
    // The charge stays 未完成, as renting does not take the money. DateOn is stored padded and at
    // midnight, though the request writes its start as 2012-3-15.
    EXPECT_EQ(
        scalar("SELECT BH || '|' || wldw || '|' || SumFee || '|' || status || '|' || Descri || '|' || DateOn "
               "FROM ys"),
        "12|A01|130.0|未完成|储物柜租用|2012-03-15 00:00:00");
}

TEST_F(FrontDeskSequencesTest, ALockerNoLongerFreeIsNotRented) {
    addLockers();
    exec("UPDATE CW SET status = '使用' WHERE CWID = 1");
    // The status that counts is the stored one at the moment of renting, whatever the caller saw
    // when picking the locker.
    EXPECT_EQ(fd::rentLocker(rental(1)), fd::RentalOutcome::LockerNotFree);
    // Locker 3 is free, but its stored number 13 is not the requested 12, and that mismatch alone
    // refuses it.
    EXPECT_EQ(fd::rentLocker(rental(3, "12")), fd::RentalOutcome::LockerNotFree); // renumbered since picked
    // Counts cannot be negative, so a sum of zero means both tables are empty.
    EXPECT_EQ(count("SELECT count(*) FROM cwgzy") + count("SELECT count(*) FROM ys"), 0);
}

TEST_F(FrontDeskSequencesTest, ARentalEndingBeforeItStartsIsRefused) {
    addLockers();
    auto backwards = rental(1);
    backwards.end = QStringLiteral("2012-3-1");
    // Bad dates are reported by an exception, not by a RentalOutcome as a taken locker is. The
    // locker must still be free afterwards.
    EXPECT_ANY_THROW(fd::rentLocker(backwards));
    EXPECT_EQ(scalar("SELECT status FROM CW WHERE CWID = 1"), "空闲");
}

TEST_F(FrontDeskSequencesTest, AReturnFreesThatRentalsLockerOnceAndRefundsAsANegativeCharge) {
    addLockers();
    fd::rentLocker(rental(1));
    // Both lockers numbered 12 are now rented, locker 1 to A01 and locker 2 to B02, so the number
    // on the return cannot tell them apart.
    auto ofB02 = rental(2);
    ofB02.card = QStringLiteral("B02");
    ofB02.memberName = QStringLiteral("赵六");
    ofB02.handler = QStringLiteral("李四");
    fd::rentLocker(ofB02);
    // The database assigned the rental's id, so it is looked up by card. This id is what leads the
    // return to locker 2.
    const fd::LockerReturn giveBack{.rentalId =
                                        std::stoll(scalar("SELECT CWGZYID FROM cwgzy WHERE bh = 'B02'")),
                                    .lockerNumber = QStringLiteral("12"),
                                    .card = QStringLiteral("B02"),
                                    .handler = QStringLiteral("李四"),
                                    .refund = yuan(50)};

    EXPECT_EQ(fd::returnLocker(giveBack), fd::ReturnOutcome::Returned);
    // Locker 1 is still in use by A01, and only locker 2 went back to 空闲.
    EXPECT_EQ(scalar("SELECT group_concat(status, ',') FROM (SELECT status FROM CW ORDER BY CWID)"),
              "使用,空闲,空闲");
    // A return deletes the rental row, which is how a second return of it can be told from the
    // first.
    EXPECT_EQ(scalar("SELECT group_concat(bh, ',') FROM cwgzy"), "A01");
    // The highest YSID is the line just added. The refund of 50 is stored as -50.0 and left open,
    // to be settled like any other charge.
    EXPECT_EQ(
        scalar("SELECT SumFee || '|' || wldw || '|' || Employee || '|' || Descri || '|' || status FROM ys "
               "ORDER BY YSID DESC LIMIT 1"),
        "-50.0|B02|李四|储物柜退还|未完成");

    // The same request again finds no rental row, so it must neither refund nor free anything.
    // Three charge lines remain: two rentals and one refund.
    EXPECT_EQ(fd::returnLocker(giveBack), fd::ReturnOutcome::AlreadyReturned);
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 3);
    // A01's locker carries the same number 12, so a repeated return that went by number would have
    // freed it.
    EXPECT_EQ(scalar("SELECT status FROM CW WHERE CWID = 1"), "使用");
}

TEST_F(FrontDeskSequencesTest, ASignUpChargesItsFeeAndItsRemovalTakesTheOpenChargeOnly) {
    // An activity no longer there (removed or renumbered meanwhile) takes no sign-up.
    auto paying = springRun();
    paying.fee = yuan(20);
    // No hyhd row carries the number yet, and the refusal must leave neither a sign-up nor a fee
    // line.
    EXPECT_EQ(fd::signUp(paying), fd::SignUpOutcome::ActivityGone);
    EXPECT_EQ(count("SELECT count(*) FROM bm") + count("SELECT count(*) FROM ys"), 0);

    exec("INSERT INTO hyhd (MC, BH) VALUES ('春季长跑', 'HDD20123155')");
    // This free sign-up of A01 stays to the end of the test and is the one row left in bm.
    EXPECT_EQ(fd::signUp(springRun()), fd::SignUpOutcome::SignedUp);
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 0); // no fee, no charge
    paying.time = QStringLiteral("2012-3-15 9:31:00");
    paying.remark = QStringLiteral("早鸟");
    // A01 signs up a second time, now at 20, so its free and its paying sign-up stand side by
    // side. B02 follows with the same fee.
    fd::signUp(paying);
    paying.card = QStringLiteral("B02");
    paying.time = QStringLiteral("2012-3-15 9:32:00");
    paying.remark = QStringLiteral("");
    fd::signUp(paying);
    // Only the paying sign-up of A01 left a line: quantity 1.0 at 20.0, under the activity's
    // number in BH and its name in Descri, still open.
    EXPECT_EQ(
        scalar(
            "SELECT BH || '|' || wldw || '|' || SumFee || '|' || YF || '|' || sl || '|' || Descri || '|' || "
            "status FROM ys WHERE wldw = 'A01'"),
        "HDD20123155|A01|20.0|20.0|1.0|春季长跑|未完成");
    // B02's fee is settled by hand here, while A01's stays open. This status decides below whether
    // the line goes with the sign-up.
    exec("UPDATE ys SET status = '完成' WHERE wldw = 'B02'");

    const Id paidSignUp = std::stoll(scalar("SELECT BMID FROM bm WHERE CustomerNumber = 'B02'"));
    // A settled fee does not block the removal. The sign-up goes, and the line stays as the record
    // of money taken.
    EXPECT_EQ(fd::removeSignUp({.id = paidSignUp,
                                .card = QStringLiteral("B02"),
                                .activityNumber = QStringLiteral("HDD20123155"),
                                .fee = yuan(20)}),
              fd::SignUpRemoval::Removed);
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE wldw = 'B02'"), 1); // settled: it stays

    // The price alone finds A01's paying sign-up because B02's, also at 20, has just been removed.
    // Run earlier, this query would match two rows.
    const Id openSignUp = std::stoll(scalar("SELECT BMID FROM bm WHERE Price = 20"));
    // Card and activity number are given in lower case though stored as A01 and HDD20123155, so
    // the match between the listed and the stored row must ignore case.
    const fd::ListedSignUp listed{.id = openSignUp,
                                  .card = QStringLiteral("a01"),
                                  .activityNumber = QStringLiteral("hdd20123155"),
                                  .fee = yuan(20)};
    EXPECT_EQ(fd::removeSignUp(listed), fd::SignUpRemoval::Removed);
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE wldw = 'A01'"), 0);
    // With the row gone the same request changes nothing, and A01's free sign-up is not taken in
    // its place.
    EXPECT_EQ(fd::removeSignUp(listed), fd::SignUpRemoval::ChangedOrGone);
    EXPECT_EQ(count("SELECT count(*) FROM bm"), 1);
}

// A typed activity number is checked against every stored one, ignoring case
// and blanks as the stored numbers are compared; an activity keeps its own.
TEST_F(FrontDeskSequencesTest, ATypedActivityNumberIsRefusedWhenAnotherActivityCarriesIt) {
    exec("INSERT INTO hyhd (HYHDID, MC, BH) VALUES (1, '春季长跑', 'HDD1'), (2, '瑜伽', 'HDD2')");
    // The name differs from both stored ones, so the final rows show which saves went through.
    const auto activity = [](const char* number) {
        fd::ActivityDetails a;
        a.number = QString::fromUtf8(number);
        a.name = QStringLiteral("夏季长跑");
        a.start = a.end = a.planned = QStringLiteral("2012-6-1");
        a.handler = QStringLiteral("张三");
        a.status = QStringLiteral("计划");
        return a;
    };
    // An empty modified means a new activity; a value is the id of the one to change.
    struct Case {
        const char* what;
        std::optional<Id> modified;
        const char* number;
        fd::ActivitySave expected;
    } cases[] = {
        {"a new one under a stored number", std::nullopt, " hdd1 ", fd::ActivitySave::NumberTaken},
        {"a new one under a free number", std::nullopt, "HDD3", fd::ActivitySave::Saved},
        {"a change to another's number", 1, "hdd2", fd::ActivitySave::NumberTaken},
        {"a change keeping its own number", 1, "hdd1", fd::ActivitySave::Saved},
        {"a change to a free number", 2, "HDD4", fd::ActivitySave::Saved},
        {"a change of an activity removed meanwhile", 9, "HDD9", fd::ActivitySave::Gone},
    };
    // The cases share one table and run in order, so a later one sees what an earlier one stored:
    // HDD3 becomes row 3, and by the last case row 1 is hdd1 and row 2 is HDD4.
    for (const Case& c : cases) {
        const auto outcome = c.modified ? fd::modifyActivity(*c.modified, activity(c.number))
                                        : fd::addActivity(activity(c.number));
        EXPECT_EQ(outcome, c.expected) << c.what;
    }
    // Row 1 now reads hdd1, so a number is compared without regard to case but stored as typed.
    // The refused saves and the change of the absent activity 9 left no trace.
    EXPECT_EQ(
        scalar("SELECT group_concat(HYHDID || BH || MC, ',') FROM (SELECT * FROM hyhd ORDER BY HYHDID)"),
        "1hdd1夏季长跑,2HDD4夏季长跑,3HDD3夏季长跑");
}

// Two desks store an activity under one typed number at once, on a file
// whose rows already hold a duplicate number, so that no unique index backs
// the check: the number is asked inside the unit that stores it, and only
// one desk stores it.
TEST_F(FrontDeskSequencesTest, TwoDesksTypingOneActivityNumberAtOnceStoreItOnce) {
    constexpr int Rounds = 50;
    // The index has to go first, or the second HD0 would be refused. The rounds use HD1 to HD50,
    // so the two old rows never take part in the contest.
    exec("DROP INDEX hyhd_number; INSERT INTO hyhd (MC, BH) VALUES ('旧', 'HD0'), ('旧', 'HD0')");
    DeskBarrier together(2);
    const auto statuses = runDesks(2, [&](int) {
        int stored = 0;
        for (int i = 1; i <= Rounds; ++i) {
            // Both desks build the same number in round i, and the barrier just before the save
            // makes them ask for it at about the same time.
            fd::ActivityDetails a;
            a.number = QStringLiteral("HD%1").arg(i);
            a.name = QStringLiteral("长跑");
            a.start = a.end = a.planned = QStringLiteral("2012-6-1");
            together.arriveAndWait();
            // Losing the round is an expected answer, so it counts as 0 and the desk goes on to
            // the next number.
            stored += fd::addActivity(a) == fd::ActivitySave::Saved ? 1 : 0;
        }
        return stored;
    });
    // The two entries are indexed next, so a wrong size must end the test here.
    ASSERT_EQ(statuses.size(), 2u);
    // One save a round gives 50 over both desks, however they share them. A number stored twice
    // would push the sum above 50, and one refused to both would pull it below.
    EXPECT_EQ(statuses[0] + statuses[1], Rounds) << "one desk stores each number, the other is told";
    // HD0 is left out because its duplicate was planted. The total after this, 2 + 50 = 52,
    // confirms that each reported save is a row.
    EXPECT_EQ(count("SELECT count(*) FROM (SELECT BH FROM hyhd WHERE BH <> 'HD0' GROUP BY BH "
                    "HAVING count(*) > 1)"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM hyhd"), 2 + Rounds);
}

// The status and the sign-ups are the stored ones: a list that showed the
// activity finished may be older than another desk's change.
TEST_F(FrontDeskSequencesTest, AnActivityGoesOnlyFinishedOrCancelledAndWithoutSignUps) {
    exec("INSERT INTO hyhd (HYHDID, MC, BH, Status) VALUES (7, '春季长跑', 'HDD20123155', '计划')");
    // There are no sign-ups yet, so the status 计划 is the only reason for this refusal.
    EXPECT_EQ(fd::removeActivity(7), fd::ActivityRemoval::NotFinished);
    exec("UPDATE hyhd SET Status = '完成'");
    // With the status now 完成, the sign-up is the one thing left that can hold the activity back.
    // Each refusal is thus tested alone.
    fd::signUp(springRun());
    EXPECT_TRUE(fd::hasSignUps(7));
    EXPECT_EQ(fd::removeActivity(7), fd::ActivityRemoval::HasSignUps);
    EXPECT_EQ(count("SELECT count(*) FROM hyhd"), 1);

    // Clearing bm directly lifts the last obstacle, so the same call now succeeds, and once more
    // after that it reports Gone.
    exec("DELETE FROM bm");
    EXPECT_EQ(fd::removeActivity(7), fd::ActivityRemoval::Removed);
    EXPECT_EQ(count("SELECT count(*) FROM hyhd"), 0);
    EXPECT_EQ(fd::removeActivity(7), fd::ActivityRemoval::Gone);
}

TEST_F(FrontDeskSequencesTest, NumberRangesCountUpAndAnEmptyRangeAddsNothing) {
    // Both ends belong to the range: 1 to 5 adds five and 7 to 8 adds two. A range whose end lies
    // before its start, 5 to 3, adds none and is not an error.
    EXPECT_EQ(
        fd::addNumberRange(fd::NumberKind::HandTag, 1, 5, QStringLiteral("总店"), QStringLiteral("空闲")), 5);
    EXPECT_EQ(
        fd::addNumberRange(fd::NumberKind::Locker, 5, 3, QStringLiteral("总店"), QStringLiteral("空闲")), 0);
    EXPECT_EQ(
        fd::addNumberRange(fd::NumberKind::Locker, 7, 8, QStringLiteral("分店"), QStringLiteral("停用")), 2);
    // Hand tags go to sp and lockers to CW. The CW rows start at 7, so the empty range wrote
    // nothing there.
    EXPECT_EQ(scalar("SELECT group_concat(BH, ',') FROM sp"), "1,2,3,4,5");
    EXPECT_EQ(scalar("SELECT group_concat(BH || Rshop || status, ',') FROM CW"), "7分店停用,8分店停用");
}

// A range of hundreds of hand tags or lockers is one statement, each number
// added in order as its own row with the outlet and status; a number already
// there is added again beside it.
TEST_F(FrontDeskSequencesTest, ARangeOfHundredsOfNumbersIsAddedInOneStatement) {
    const struct Case {
        fd::NumberKind kind;
        const char* table;
        const char* id;
    } cases[] = {{fd::NumberKind::HandTag, "sp", "spID"}, {fd::NumberKind::Locker, "CW", "CWID"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = c.table;
        // Number 40 lies inside the range added below but has another outlet and status, so the
        // old row can be told from the new one.
        exec("INSERT INTO " + table + " (BH, Rshop, status) VALUES ('40', '总店', '使用')");
        // Counting starts after the row above is inserted, as that statement has the same
        // beginning and would be counted too.
        StatementCount statements(path(), {"INSERT INTO " + table});
        // The count takes in both ends: 707 - 8 + 1 = 700.
        EXPECT_EQ(fd::addNumberRange(c.kind, 8, 707, QStringLiteral("分店"), QStringLiteral("停用")), 700);
        statements.stop();
        // Sorted by id, the old 40 comes first and the new numbers follow in rising order, with 40
        // among them a second time.
        std::string numbers = "40总店使用";
        for (int n = 8; n <= 707; ++n)
            numbers += "," + std::to_string(n) + "分店停用";
        EXPECT_EQ(scalar("SELECT group_concat(t, ',') FROM (SELECT BH || Rshop || status AS t FROM " + table +
                         " ORDER BY " + c.id + ") AS numbers"),
                  numbers);
        // Where statements cannot be counted, the rows alone are checked.
        if (statements.counting()) {
            EXPECT_EQ(statements.counts(), (std::map<std::string, int>{{"INSERT INTO " + table, 1}}));
        }
    }
}

// Two desks at once, each a process of its own, starting every round
// together: every charge number either takes is one no other line carries.
TEST_F(FrontDeskSequencesTest, TwoDesksChargingAtOnceNeverShareAChargeNumber) {
    constexpr int Rounds = 10;
    exec("INSERT INTO hyhd (MC, BH) VALUES ('春季长跑', 'HDD1')");
    // Each desk has a locker of its own, and below a card of its own too, so a failed step cannot
    // be blamed on the desks wanting the same locker.
    exec(
        "INSERT INTO CW (CWID, BH, Rshop, status) VALUES (1, '1', '总店', '空闲'), (2, '2', '总店', '空闲')");
    DeskBarrier together(2);
    const auto statuses = runDesks(2, [&](int desk) {
        const QString card = desk == 0 ? QStringLiteral("A01") : QStringLiteral("B02");
        const QString locker = QString::number(desk + 1);
        // Failures are counted instead of ending the loop, because the barrier waits for two desks
        // and one that left early would be missed by the other.
        int failures = 0;
        for (int i = 0; i < Rounds; ++i) {
            together.arriveAndWait();
            // The desks' ticket numbers stay apart: 0 to 9 for the first and 1000 to 1009 for the
            // second.
            fd::sellTickets(ticket(QString::number(desk * 1000 + i)));
            failures += fd::signUp({.card = card,
                                    .time = QStringLiteral("2012-3-15 9:30:00"),
                                    .activityNumber = QStringLiteral("HDD1"),
                                    .activityName = QStringLiteral("春季长跑"),
                                    .handler = QStringLiteral("张三"),
                                    .fee = yuan(20),
                                    .remark = QStringLiteral("")}) == fd::SignUpOutcome::SignedUp
                            ? 0
                            : 1;
            // desk + 1 serves as both the locker's id and its number, matching the rows inserted
            // above.
            auto ownLocker = rental(desk + 1);
            ownLocker.card = card;
            ownLocker.lockerNumber = locker;
            failures += fd::rentLocker(ownLocker) == fd::RentalOutcome::Rented ? 0 : 1;
            // The rental's id is looked up by locker number. Exactly one rental must be found,
            // since the round before returned its own; the size is tested before front() is used.
            const auto rentals = ui::newFacade()->ShowCWZYGH(ui::s(locker));
            failures += rentals && rentals->size() == 1 &&
                                fd::returnLocker({.rentalId = std::stoll(rentals->front().ID.str()),
                                                  .lockerNumber = locker,
                                                  .card = card,
                                                  .handler = QStringLiteral("张三"),
                                                  .refund = yuan(50)}) == fd::ReturnOutcome::Returned
                            ? 0
                            : 1;
        }
        return failures == 0 ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(2, 0));
    // A round writes four lines a desk: ticket sale, sign-up fee, locker rental and refund. That
    // makes 2 × 10 × 4 = 80, so no charge was lost while the numbers were contested.
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 2 * Rounds * 4);
    EXPECT_EQ(count("SELECT count(DISTINCT YSBH) FROM ys"), count("SELECT count(*) FROM ys"));
}

// One desk signs a member up for an activity at the moment another removes
// it: either the sign-up lands and the activity stays, or the activity goes
// and leaves neither a sign-up nor an open fee line behind.
TEST_F(FrontDeskSequencesTest, ASignUpRacingTheRemovalOfItsActivityNeverOutlivesIt) {
    constexpr int Rounds = 20;
    // Id i and number HDi belong to one activity, so the sign-up by number and the removal by id
    // meet on the same row.
    for (int i = 1; i <= Rounds; ++i)
        exec("INSERT INTO hyhd (HYHDID, MC, BH) VALUES (" + std::to_string(i) + ", '长跑', 'HD" +
             std::to_string(i) + "')");
    DeskBarrier together(2);
    const auto statuses = runDesks(2, [&](int desk) {
        for (int i = 1; i <= Rounds; ++i) {
            together.arriveAndWait();
            // The outcomes are not checked, as either desk may win a round. What counts is the
            // state of the tables afterwards.
            if (desk == 0)
                fd::signUp({.card = QStringLiteral("A01"),
                            .time = QStringLiteral("2012-3-15 9:30:00"),
                            .activityNumber = QStringLiteral("HD%1").arg(i),
                            .activityName = QStringLiteral("长跑"),
                            .handler = QStringLiteral("张三"),
                            .fee = yuan(20),
                            .remark = QStringLiteral("")});
            else
                fd::removeActivity(i);
        }
        return 0;
    });
    EXPECT_EQ(statuses, std::vector<int>(2, 0));
    // Sign-ups and fee lines both carry the activity's number in BH, so one condition finds the
    // orphans in either table.
    const std::string gone = " WHERE BH NOT IN (SELECT BH FROM hyhd)";
    EXPECT_EQ(count("SELECT count(*) FROM bm" + gone), 0) << "sign-ups of a removed activity";
    EXPECT_EQ(count("SELECT count(*) FROM ys" + gone), 0) << "fee lines of a removed activity";
    // Every activity left has its sign-up and its fee line.
    EXPECT_EQ(count("SELECT count(*) FROM bm"), count("SELECT count(*) FROM hyhd"));
    // An activity gets at most one sign-up here, so equal counts together with no orphans mean one
    // sign-up and one fee line for each activity left.
    EXPECT_EQ(count("SELECT count(*) FROM ys"), count("SELECT count(*) FROM hyhd"));
}

} // namespace tavik::test
