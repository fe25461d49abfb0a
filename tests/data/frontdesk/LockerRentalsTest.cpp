/*
 * Checks the price list for lockers and the rentals themselves. A rental names its member by card
 * and its locker by number plus row ID, because two outlets may use the same number. Renting
 * stores the rental and marks the locker in use with separate calls, and returning frees the
 * locker and deletes the rental inside one UnitOfWork. Readers by card or locker need no member,
 * while the full list and the expiry reminder show only rentals whose card belongs to one.
 */
#include "FrontDeskFixture.h"

#include "db/DbError.h"
#include "db/UnitOfWork.h"

namespace tavik {
namespace {

class LockerPricesTest : public test::FrontDeskTest {};

TEST_F(LockerPricesTest, PriceItemRoundTripAndLookupByWholeName) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddCWJG("月租", "1", "50", "80", ""), 1);
    // Names are not unique, which is why ShowCWJGByMC returns a list.
    EXPECT_EQ(dbc.AddCWJG("月租", "1", "60", "90", "另一家"), 1);
    EXPECT_EQ(dbc.AddCWJG("年租", "12", "50", "800.5", "含'税' 10%"), 1);

    auto items = dbc.ShowCWJG();
    ASSERT_EQ(items->size(), 3u);
    const CWJG monthly = items->front();
    EXPECT_EQ(monthly.MC, "月租");
    EXPECT_EQ(monthly.YS, "1");
    EXPECT_EQ(monthly.YJ, "50");
    EXPECT_EQ(monthly.Price, "80");
    EXPECT_EQ(monthly.Descri, "");
    EXPECT_EQ(items->back().Price, "800.5");
    EXPECT_EQ(items->back().Descri, "含'税' 10%");

    EXPECT_EQ(column(dbc.ShowCWJGByMC("月租"), &CWJG::YJ), (std::vector<std::string>{"50", "60"}));
    // "月" is only the beginning of "月租", and "%" would match every name under LIKE. Neither finds
    // anything, so the whole name is compared literally.
    EXPECT_TRUE(dbc.ShowCWJGByMC("月").value().empty());
    EXPECT_TRUE(dbc.ShowCWJGByMC("%").value().empty());

    const Id id = idOf(monthly.ID);
    // The price comes straight after the name here, ahead of months and deposit, whereas AddCWJG
    // takes it after them. All are text, so mixing up the two orders would compile.
    EXPECT_EQ(dbc.ModifyCWJG(id, "季租", "200", "3", "100", "x"), 1);
    const CWJG changed = dbc.ShowCWJGByID(id)->front();
    EXPECT_EQ(changed.MC + "|" + changed.Price + "|" + changed.YS + "|" + changed.YJ + "|" + changed.Descri,
              "季租|200|3|100|x");
    EXPECT_EQ(dbc.DeleteCWJG(id), 1);
    EXPECT_TRUE(dbc.ShowCWJGByID(id)->empty());
    EXPECT_EQ(dbc.ModifyCWJG(id, "季租", "200", "3", "100", "x"), 0);
}

TEST_F(LockerPricesTest, NumbersThatAreNotNumbersAreRefused) {
    eTavecDBCall dbc;
    EXPECT_THROW(dbc.AddCWJG("月租", "1", "50", "", ""), db::DbError);     // a price is required
    EXPECT_THROW(dbc.AddCWJG("月租", "一", "50", "80", ""), db::DbError);  // months
    EXPECT_THROW(dbc.AddCWJG("月租", "1", "50元", "80", ""), db::DbError); // deposit
    EXPECT_EQ(count("SELECT count(*) FROM cwjg"), 0);
}

class LockerRentalsTest : public test::FrontDeskTest {
protected:
    // Rents the locker row `lockerID` to `card` from today to `end`.
    Rows rent(eTavecDBCall& dbc, const std::string& card, const std::string& locker, Id lockerID,
              const std::string& end, const std::string& start = "2010-5-27") {
        // Only card, locker and dates vary; the member name is "张三" whatever the card, and the
        // amounts are fixed at 130, 80 and 50. The call stores the rental, and tests that need the
        // locker marked in use call ModifyCW2 as well.
        return dbc.AddCWGZY(card, "张三", locker, start, end, "月租", "130", "", "80", "50", "李四",
                            lockerID);
    }
    Id addLocker(eTavecDBCall& dbc, const std::string& number, const std::string& outlet) {
        dbc.AddCW(number, outlet, "空闲");
        // Takes the highest CWID as the row just added, so the query must directly follow AddCW
        // with no other insert between them.
        return idOf(scalar("SELECT max(CWID) FROM CW"));
    }
};

TEST_F(LockerRentalsTest, RentalIsReadBackByCardAndLockerWithoutMemberColumns) {
    addMember("A001", "张三", "13900000000");
    eTavecDBCall dbc;
    const Id locker = addLocker(dbc, "7", "A店");
    EXPECT_EQ(rent(dbc, "A001", "7", locker, "2010-6-27"), 1);

    auto byCard = dbc.ShowCWZYBH("A001");
    ASSERT_EQ(byCard->size(), 1u);
    const CWGZY rental = byCard->front();
    EXPECT_EQ(rental.GH, "7");
    EXPECT_EQ(rental.DateOn, "2010-5-27");
    EXPECT_EQ(rental.DateOff, "2010-6-27");
    EXPECT_EQ(rental.LB, "月租");
    EXPECT_EQ(rental.Price, "130");
    EXPECT_EQ(rental.ZJ, "80");
    EXPECT_EQ(rental.YJ, "50");
    EXPECT_EQ(rental.Employee, "李四");
    // The readers by card and by locker leave the member properties empty, so callers needing a
    // name or phone must use the list below.
    EXPECT_EQ(rental.BH + rental.MC + rental.Phone, "");
    EXPECT_EQ(dbc.ShowCWZYGH("7")->front().ID, rental.ID);

    auto list = dbc.ShowCWZYMX();
    ASSERT_EQ(list->size(), 1u);
    // The phone was given only to addMember, so the list must have taken it from the member row.
    EXPECT_EQ(list->front().Phone, "13900000000");
    EXPECT_EQ(list->front().BH, "A001");
    EXPECT_EQ(list->front().MC, "张三");
}

TEST_F(LockerRentalsTest, ReturningOneOutletsLockerLeavesTheEqualNumberedOneAlone) {
    addMember("A001", "张三");
    addMember("B001", "王五");
    eTavecDBCall dbc;
    const Id lockerA = addLocker(dbc, "3", "A店");
    const Id lockerB = addLocker(dbc, "3", "B店");
    rent(dbc, "A001", "3", lockerA, "2010-6-27");
    dbc.ModifyCW2("3", lockerA);
    rent(dbc, "B001", "3", lockerB, "2010-6-27");
    dbc.ModifyCW2("3", lockerB);
    EXPECT_TRUE(dbc.ShowCWKX()->empty());
    // The number alone finds the rentals of both outlets, so a return must go by the rental's ID.
    EXPECT_EQ(dbc.ShowCWZYGH("3")->size(), 2u);

    // The return window picks A001's rental and returns it.
    const Id rentalA = idOf(dbc.ShowCWZYBH("A001")->front().ID);
    {
        // Freeing the locker and deleting the rental belong together, and commit() makes both
        // last. The inner block ends the unit of work before the checks that follow.
        db::UnitOfWork work;
        eTavecDBCall returnDesk;
        // ModifyCW3 is given the rental's ID and not the locker's, so it runs while the rental row
        // still exists. Deleting first would remove the link from the rental to its locker.
        EXPECT_EQ(returnDesk.ModifyCW3("3", rentalA), 1);
        EXPECT_EQ(returnDesk.DeleteCWGZY("3", rentalA), 1);
        work.commit();
    }
    EXPECT_EQ(column(dbc.ShowCWKX(), &CW::Rshop), (std::vector<std::string>{"A店"}));
    // Locker 3 of B店 has the same number and must stay in use, since B001 still rents it.
    EXPECT_EQ(dbc.ShowCWByID(lockerB)->front().Status, "使用");
    EXPECT_TRUE(dbc.ShowCWZYBH("A001")->empty());
    EXPECT_EQ(dbc.ShowCWZYBH("B001")->size(), 1u);

    // The same rental cannot be returned twice, nor under another number.
    EXPECT_EQ(dbc.DeleteCWGZY("3", rentalA), 0);
    const Id rentalB = idOf(dbc.ShowCWZYBH("B001")->front().ID);
    // The ID is valid but its locker is number 3, so the mismatched "4" makes both calls change
    // nothing.
    EXPECT_EQ(dbc.ModifyCW3("4", rentalB), 0);
    EXPECT_EQ(dbc.DeleteCWGZY("4", rentalB), 0);
}

TEST_F(LockerRentalsTest, RentalOfACardNoMemberHoldsIsOnlyFoundByCardAndLocker) {
    eTavecDBCall dbc;
    rent(dbc, "GONE", "5", addLocker(dbc, "5", "A店"), "2010-5-28");
    EXPECT_EQ(dbc.ShowCWZYBH("GONE")->size(), 1u);
    EXPECT_EQ(dbc.ShowCWZYGH("5")->size(), 1u);
    EXPECT_TRUE(dbc.ShowCWZYMX()->empty());
    // The rental ends one day after the test clock's date, well within 30 days, so it is missing
    // because of its card and not its date.
    EXPECT_TRUE(dbc.ShowCWZYTX(30)->empty());
}

TEST_F(LockerRentalsTest, EndBeforeStartAndUnreadableDatesAreRefused) {
    eTavecDBCall dbc;
    try {
        // The start defaults to 2010-5-27, so this end is one day too early.
        rent(dbc, "A001", "1", 1, "2010-5-26");
        FAIL() << "a rental ending before it starts was stored";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), db::LibraryError::BadDate);
    }
    EXPECT_THROW(rent(dbc, "A001", "1", 1, "下月"), db::DbError);
    // An empty start is refused for a rental, unlike the empty complaint date that AddTS stores.
    EXPECT_THROW(rent(dbc, "A001", "1", 1, "2010-6-27", ""), db::DbError);
    EXPECT_EQ(count("SELECT count(*) FROM cwgzy"), 0);
    // Start and end may be equal, so the check refuses only an end strictly before the start. The
    // locker row need not exist for the rental to be stored.
    EXPECT_EQ(rent(dbc, "A001", "1", 1, "2010-5-27"), 1); // a one-day rental
}

// Rentals ending today or within the next sTS days (the fraction counts),
// from the library's clock: 2010-05-27 09:05:03.
TEST_F(LockerRentalsTest, ExpiryReminderCountsDaysFromTheLibraryClock) {
    addMember("A001", "张三", "139");
    eTavecDBCall dbc;
    const std::vector<std::string> ends = {
        "2010-5-26 23:59", // ended yesterday
        "2010-5-27 00:00", // today, before now
        "2010-5-27 18:00", // today, after now
        "2010-6-2",        // in 6 days
        "2010-6-3",        // in 7 days at 0:00
        "2010-6-3 12:00",  // in 7 days, after this hour
        "2010-6-4",        // in 8 days
    };
    // Each end date doubles as the locker number, so the results below name the rentals they
    // found. The start of 2010-5-1 lies before all of the ends, so none is refused.
    for (const auto& end : ends)
        rent(dbc, "A001", end, 0, end, "2010-5-1");

    // The window runs from midnight today to the current time plus the given days. With 7 it
    // closes on 2010-6-3 at 09:05:03, which takes in 6-3 at 0:00 but not at 12:00. With 0 it
    // closes at 09:05:03 today, so 18:00 is left out, and with -1 it closes before it opens and
    // nothing is due. Yesterday's 23:59 never appears because it lies before midnight.
    const struct {
        Id days;
        std::vector<std::string> lockers;
    } cases[] = {
        {7, {"2010-5-27 00:00", "2010-5-27 18:00", "2010-6-2", "2010-6-3"}},
        {1, {"2010-5-27 00:00", "2010-5-27 18:00"}},
        {0, {"2010-5-27 00:00"}},
        {-1, {}},
        {8, {"2010-5-27 00:00", "2010-5-27 18:00", "2010-6-2", "2010-6-3", "2010-6-3 12:00", "2010-6-4"}},
    };
    for (const auto& c : cases) {
        auto due = dbc.ShowCWZYTX(c.days);
        EXPECT_EQ(column(due, &CWGZY::GH), c.lockers) << c.days << " days";
        for (const auto& rental : *due)
            EXPECT_EQ(rental.Phone, "139");
    }
}

TEST_F(LockerRentalsTest, WithoutADatabaseNothingIsWrittenAndNoListComesBack) {
    useMissingDatabase();
    eTavecDBCall dbc;
    // The arguments are valid ones, so the 0 comes from the missing database and not from refused
    // input, which would throw.
    EXPECT_EQ(rent(dbc, "A001", "1", 1, "2010-6-27"), 0);
    EXPECT_EQ(dbc.DeleteCWGZY("1", 1), 0);
    EXPECT_EQ(dbc.ModifyCW3("1", 1), 0);
    EXPECT_FALSE(dbc.ShowCWZYTX(7).has_value());
    EXPECT_FALSE(dbc.ShowCWZYMX().has_value());
    EXPECT_FALSE(dbc.ShowCWJG().has_value());
    EXPECT_FALSE(dbc.ShowCWKX().has_value());
}

} // namespace
} // namespace tavik
