/*
 * Checks hand tags (SP) and lockers (CW), which share the same shape of number, outlet and status
 * but sort differently: tags by the value of their number, lockers by their number as text.
 * Numbers may repeat, so rows are changed and removed by ID. The row readers that feed lists are
 * held to the same order as the record readers. Renting through ModifyCW2 is a guarded change that
 * needs a free locker whose ID and number both match.
 */
#include "FrontDeskFixture.h"

#include "db/DbError.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavik {
namespace {

class HandTagsAndLockersTest : public test::FrontDeskTest {};

TEST_F(HandTagsAndLockersTest, HandTagsSortByNumberValueWithOtherTextsLast) {
    eTavecDBCall dbc;
    for (const char* number : {"10", "B2", "2", "007", "1", "", "-3", "A1", " 5 "})
        dbc.AddSP(number, "总店", "空闲");
    // Numeric texts sort by value, so "007" falls between 5 and 10 and keeps its zeros, while " 5
    // " comes back without its spaces. Texts that are not numbers, the empty one included, follow
    // in text order.
    EXPECT_EQ(column(dbc.ShowSP(), &SP::BH),
              (std::vector<std::string>{"-3", "1", "2", "5", "007", "10", "", "A1", "B2"}));
}

TEST_F(HandTagsAndLockersTest, HandTagRoundTripByID) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddSP("12", "A店", "空闲"), 1);
    EXPECT_EQ(dbc.AddSP("12", "A店", "空闲"), 1); // numbers are not unique
    auto tags = dbc.ShowSP();
    ASSERT_EQ(tags->size(), 2u);
    const Id first = idOf(tags->front().ID);
    const SP tag = dbc.ShowSPByID(first)->front();
    EXPECT_EQ(tag.BH, "12");
    EXPECT_EQ(tag.Rshop, "A店");
    EXPECT_EQ(tag.Status, "空闲");

    // The outlet comes before the number here, the reverse of AddSP.
    EXPECT_EQ(dbc.ModifySP(first, "B店", "15", "停用"), 1);
    // ModifySP1 touches the status alone: outlet and number keep the values written just above,
    // and "停用" becomes "使用".
    EXPECT_EQ(dbc.ModifySP1(first, "使用"), 1);
    const SP changed = dbc.ShowSPByID(first)->front();
    EXPECT_EQ(changed.Rshop + "|" + changed.BH + "|" + changed.Status, "B店|15|使用");
    EXPECT_EQ(dbc.ShowSPByID(idOf(tags->back().ID))->front().BH, "12"); // the other row untouched

    EXPECT_EQ(dbc.RemoveSP(first), 1);
    EXPECT_EQ(dbc.RemoveSP(first), 0);
    EXPECT_TRUE(dbc.ShowSPByID(first)->empty());
}

TEST_F(HandTagsAndLockersTest, LockersSortByNumberAsTextAndFreeListShowsOnlyFree) {
    eTavecDBCall dbc;
    dbc.AddCW("2", "A店", "空闲");
    dbc.AddCW("10", "A店", "使用");
    dbc.AddCW("1", "B店", "空闲");
    dbc.AddCW("9", "B店", "停用");
    // Compared as text, "10" comes before "2" because '1' sorts before '2'.
    EXPECT_EQ(column(dbc.ShowCW(), &CW::BH), (std::vector<std::string>{"1", "10", "2", "9"}));
    EXPECT_EQ(column(dbc.ShowCWKX(), &CW::BH), (std::vector<std::string>{"1", "2"}));

    // Index 1 is locker "10" in the text order checked above. The ID stays valid after the number
    // changes to "11".
    const Id ten = idOf(dbc.ShowCW()->at(1).ID);
    EXPECT_EQ(dbc.ModifyCW(ten, "C店", "11", "空闲"), 1);
    const CW locker = dbc.ShowCWByID(ten)->front();
    EXPECT_EQ(locker.Rshop + "|" + locker.BH + "|" + locker.Status, "C店|11|空闲");
    EXPECT_EQ(dbc.RemoveCW(ten), 1);
    EXPECT_TRUE(dbc.ShowCWByID(ten)->empty());
}

// The main window's lists show hand tags and lockers as their record readers
// order them: tags by the value of their number, lockers by their number as
// text, and two of one number (in two outlets) by ID.
TEST_F(HandTagsAndLockersTest, TheListsShowTheRecordReadersOrder) {
    eTavecDBCall dbc;
    // Number 3 is added for B店 first and A店 second, against the order of the outlet names, so a
    // tie broken by outlet would show up as a different list.
    for (const auto& [number, outlet] :
         {std::pair{"2", "A店"}, {"10", "A店"}, {"3", "B店"}, {"1", "B店"}, {"9", "B店"}, {"3", "A店"}}) {
        dbc.AddSP(number, outlet, "空闲");
        dbc.AddCW(number, outlet, "空闲");
    }
    // Each row's number and outlet, as the list's reader hands them.
    using Read = std::function<bool(const eTavecDBCall::RowSink&)>;
    const auto listed = [](const Read& read) {
        std::vector<std::string> rows;
        EXPECT_TRUE(read([&](eTavecDBCall::RowTexts row) {
            // The requested properties start at index 1, so with number and outlet asked for in
            // that order they are row[1] and row[2].
            rows.push_back(std::string(row[1]) + " " + std::string(row[2]));
        }));
        return rows;
    };
    // Generic so that it serves both SP and CW records, which both have BH and Rshop. It
    // dereferences the records, so they must hold a value.
    const auto recorded = [](const auto& records) {
        std::vector<std::string> rows;
        for (const auto& r : *records)
            rows.push_back(std::string(r.BH) + " " + std::string(r.Rshop));
        return rows;
    };
    const auto tags = listed([&](const eTavecDBCall::RowSink& row) {
        return dbc.ShowSPRows({&SP::BH, &SP::Rshop}, row);
    });
    EXPECT_EQ(tags, (std::vector<std::string>{"1 B店", "2 A店", "3 B店", "3 A店", "9 B店", "10 A店"}));
    // The literal list fixes the order itself; this ties the two readers together, so changing the
    // sort of only one fails.
    EXPECT_EQ(tags, recorded(dbc.ShowSP()));
    const auto lockers = listed([&](const eTavecDBCall::RowSink& row) {
        return dbc.ShowCWRows({&CW::BH, &CW::Rshop}, row);
    });
    EXPECT_EQ(lockers, (std::vector<std::string>{"1 B店", "10 A店", "2 A店", "3 B店", "3 A店", "9 B店"}));
    EXPECT_EQ(lockers, recorded(dbc.ShowCW()));
}

TEST_F(HandTagsAndLockersTest, RentingMarksOnlyThePickedLockerOfItsOutlet) {
    eTavecDBCall dbc;
    dbc.AddCW("3", "A店", "空闲");
    dbc.AddCW("3", "B店", "空闲");
    const auto free = dbc.ShowCWKX();
    ASSERT_EQ(free->size(), 2u);
    // Both free lockers have number 3, so the later one is last. The assertion on its outlet stops
    // the test if that order ever changes, as the checks below depend on it.
    const CW picked = free->back();
    ASSERT_EQ(picked.Rshop, "B店");

    EXPECT_EQ(dbc.ModifyCW2("3", idOf(picked.ID)), 1);
    auto stillFree = dbc.ShowCWKX();
    ASSERT_EQ(stillFree->size(), 1u);
    EXPECT_EQ(stillFree->front().Rshop, "A店");
    EXPECT_EQ(dbc.ShowCWByID(idOf(picked.ID))->front().Status, "使用");
    EXPECT_EQ(dbc.ModifyCW2("3", idOf(picked.ID)), 0) << "a locker in use is not rented again";
    dbc.ModifyCW(idOf(stillFree->front().ID), "A店", "3", "停用");
    EXPECT_EQ(dbc.ModifyCW2("3", idOf(stillFree->front().ID)), 0) << "nor one out of service";
    // The locker is made free again so that the next refusal can only come from the number and not
    // from the status.
    dbc.ModifyCW(idOf(stillFree->front().ID), "A店", "3", "空闲");

    // A number that is no longer the picked locker's changes nothing.
    EXPECT_EQ(dbc.ModifyCW2("03", idOf(stillFree->front().ID)), 0);
}

TEST_F(HandTagsAndLockersTest, QuotesAndPatternCharactersAreStoredAsTyped) {
    eTavecDBCall dbc;
    // Number and outlet get the same text, so comparing the two columns later shows whether either
    // was altered on the way.
    for (const auto& text : test::awkwardTexts()) {
        dbc.AddSP(text, text, "空闲");
        dbc.AddCW(text, text, "空闲");
    }
    EXPECT_EQ(count("SELECT count(*) FROM sp"), 4);
    auto lockers = dbc.ShowCW();
    ASSERT_EQ(lockers->size(), 4u);
    for (const auto& locker : *lockers)
        EXPECT_EQ(locker.BH, locker.Rshop);
    // Quotes and dashes cannot reach SQL as code.
    EXPECT_EQ(dbc.ModifyCW2("x'; DROP TABLE ts; --", idOf(lockers->front().ID)), 0);
    EXPECT_GE(count("SELECT count(*) FROM ts"), 0) << "the table is still there";
}

} // namespace
} // namespace tavik
