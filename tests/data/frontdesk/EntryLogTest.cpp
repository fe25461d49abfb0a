/*
 * Checks the entry log: AddJC opens a visit, CC closes one by its ID, and CCQ closes every visit
 * still open. A visit counts as open while its end date is the marker 1900-1-1, so there is no
 * separate status to keep in step. ShowJC lists the open visits and ShowJCKH the whole history of
 * one card. Walk-in sales through AddSKSP are covered as well.
 */
#include "FrontDeskFixture.h"

#include "db/DbError.h"

namespace tavik {
namespace {

class EntryLogTest : public test::FrontDeskTest {
protected:
    // A check-in as the entry window makes it.
    Rows checkIn(eTavecDBCall& dbc, const std::string& card, const std::string& tag,
                 const std::string& at = "2010-5-27 9:00:00") {
        // The fifth argument is the end date, and passing the marker there is what makes the visit
        // open. The tag is read back as SPH.
        return dbc.AddJC(card, "张三", "年卡", at, "1900-1-1", tag, "0", "Win");
    }
};

TEST_F(EntryLogTest, CheckInIsOpenUntilCheckOutAndHistoryKeepsBoth) {
    eTavecDBCall dbc;
    EXPECT_EQ(checkIn(dbc, "A001", "12"), 1);
    EXPECT_EQ(scalar("SELECT dateoff FROM jc"),
              "1900-01-01 00:00:00"); // the "still inside" marker, canonical

    auto open = dbc.ShowJC();
    ASSERT_EQ(open->size(), 1u);
    const JC visit = open->front();
    EXPECT_EQ(visit.BH, "A001");
    EXPECT_EQ(visit.MC, "张三");
    EXPECT_EQ(visit.CType, "年卡");
    EXPECT_EQ(visit.SPH, "12");
    EXPECT_EQ(visit.Price, "0");
    EXPECT_EQ(visit.Descri, "Win");
    EXPECT_EQ(visit.DateOn, "2010-5-27 9:00:00");
    EXPECT_EQ(visit.DateOff, ""); // every listed visit is open

    auto history = dbc.ShowJCKH("A001");
    ASSERT_EQ(history->size(), 1u);
    // The history hands the marker out as it is, while ShowJC blanks it. Code that asks whether a
    // visit is open must know which reader the record came from.
    EXPECT_EQ(history->front().DateOff, "1900-1-1");
    // The visit was stored with price "0"; the history reader leaves the property empty.
    EXPECT_EQ(history->front().Price, "");

    EXPECT_EQ(dbc.CC(idOf(visit.ID), "2010/5/27 11:30"), 1);
    EXPECT_TRUE(dbc.ShowJC()->empty());
    EXPECT_EQ(dbc.ShowJCKH("A001")->front().DateOff, "2010-5-27 11:30:00");
    EXPECT_EQ(dbc.CC(idOf(visit.ID) + 1, "2010-5-27 11:30"), 0); // no such visit
}

TEST_F(EntryLogTest, CheckOutAllClosesOnlyOpenVisits) {
    eTavecDBCall dbc;
    checkIn(dbc, "A001", "1");
    checkIn(dbc, "A002", "2");
    checkIn(dbc, "A003", "3");
    // One visit is closed an hour after check-in, so that CCQ has two of three left to close and
    // the 10:00 below shows that it did not overwrite the earlier time.
    dbc.CC(idOf(dbc.ShowJCKH("A001")->front().ID), "2010-5-27 10:00");

    EXPECT_EQ(dbc.CCQ("2010-5-27 22:00"), 2);
    EXPECT_TRUE(dbc.ShowJC()->empty());
    EXPECT_EQ(dbc.ShowJCKH("A001")->front().DateOff, "2010-5-27 10:00:00");
    EXPECT_EQ(dbc.ShowJCKH("A002")->front().DateOff, "2010-5-27 22:00:00");
    EXPECT_EQ(dbc.CCQ("2010-5-27 23:00"), 0);
}

TEST_F(EntryLogTest, TagOnlyVisitsAreFoundUnderTheEmptyCard) {
    eTavecDBCall dbc;
    checkIn(dbc, "", "7");
    checkIn(dbc, "", "8");
    checkIn(dbc, "A001", "9");
    EXPECT_EQ(dbc.ShowJC()->size(), 3u);
    // The empty card is matched like any other value: it finds the two visits without a card and
    // not A001's, so it does not mean "all cards".
    EXPECT_EQ(column(dbc.ShowJCKH(""), &JC::SPH), (std::vector<std::string>{"7", "8"}));
    EXPECT_TRUE(dbc.ShowJCKH("NOBODY")->empty());
}

TEST_F(EntryLogTest, CardNumbersAreTextNotPatterns) {
    eTavecDBCall dbc;
    for (const auto& text : test::awkwardTexts())
        checkIn(dbc, text, text);
    // Taken as a LIKE pattern, "50%_off" would also match this card, with % standing for X and _
    // for itself. The lookup below would then find two visits instead of one.
    checkIn(dbc, "50X_off", "other");
    for (const auto& text : test::awkwardTexts()) {
        auto visits = dbc.ShowJCKH(text);
        ASSERT_EQ(visits->size(), 1u) << text;
        EXPECT_EQ(visits->front().SPH, text);
    }
    EXPECT_EQ(count("SELECT count(*) FROM jc"), 5);
}

TEST_F(EntryLogTest, UnreadableDatesAndPricesAreRefusedAndNothingIsStored) {
    eTavecDBCall dbc;
    EXPECT_THROW(dbc.AddJC("A001", "", "", "yesterday", "1900-1-1", "", "0", ""), db::DbError);
    EXPECT_THROW(dbc.AddJC("A001", "", "", "2010-5-27", "1900-1-1", "", "zero", ""), db::DbError);
    // The text has the shape of a date but its month is 13, so the value is checked and not just
    // the format.
    EXPECT_THROW(dbc.CCQ("2010-13-01"), db::DbError);
    EXPECT_EQ(count("SELECT count(*) FROM jc"), 0);
}

TEST_F(EntryLogTest, WalkInSaleStoresCountAndAmountAsNumbers) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddSKSP("T'100", "3", "45", "连号 -- 50%"), 1);
    // "3" and "45" come back as 3.0 and 45.0, which shows that the columns hold numbers and not
    // the typed text.
    EXPECT_EQ(row("SELECT BH, ZS, Price, Descri FROM sksp"), "T'100|3.0|45.0|连号 -- 50%");
    // A plain EXPECT_THROW could not look at the error number, so the exception is caught by hand
    // and FAIL covers the case where nothing is thrown.
    try {
        dbc.AddSKSP("T101", "1", "abc", "");
        FAIL() << "a price that is not a number was accepted";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), db::LibraryError::BadNumber);
    }
    EXPECT_EQ(count("SELECT count(*) FROM sksp"), 1);
}

TEST_F(EntryLogTest, WithoutADatabaseNothingIsWrittenAndNoListComesBack) {
    useMissingDatabase();
    eTavecDBCall dbc;
    EXPECT_EQ(checkIn(dbc, "A001", "1"), 0);
    EXPECT_EQ(dbc.AddSKSP("T1", "1", "10", ""), 0);
    EXPECT_EQ(dbc.CCQ("2010-5-27"), 0);
    EXPECT_FALSE(dbc.ShowJC().has_value());
    EXPECT_FALSE(dbc.ShowJCKH("A001").has_value());
}

} // namespace
} // namespace tavik
