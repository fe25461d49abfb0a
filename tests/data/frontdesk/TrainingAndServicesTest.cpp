/*
 * Drives the facade's calls for a two-level training catalogue and for priced service items, and
 * checks what each call returns and leaves stored. The catalogue tests add a type, read its ID
 * back by name and hang names under that ID. The item tests add rows directly and then work on
 * them by ID. Changes and deletions are judged by the row count they report, where 0 means that
 * nothing matched.
 */
#include "FrontDeskFixture.h"

#include "db/DbError.h"

namespace tavik {
namespace {

class TrainingCatalogueTest : public test::FrontDeskTest {
protected:
    // Finds the new ID by looking the name up again after the insert. Type names may repeat, so
    // back() takes the last match; this relies on TypeID listing the newest row last.
    Id addType(eTavecDBCall& dbc, const std::string& name) {
        dbc.LXTypeAdd(name);
        return idOf(dbc.TypeID(name)->back().ID);
    }
};

TEST_F(TrainingCatalogueTest, TypesAndNamesAreListedAndFoundByText) {
    eTavecDBCall dbc;
    const Id aerobics = addType(dbc, "有氧");
    const Id strength = addType(dbc, "力量");
    dbc.MCAdd(aerobics, "跑步");
    dbc.MCAdd(aerobics, "单车");
    dbc.MCAdd(strength, "跑步");

    EXPECT_EQ(column(dbc.LXType(), &LX::LX), (std::vector<std::string>{"有氧", "力量"}));
    EXPECT_EQ(dbc.LXType()->front().BZ, "");
    auto names = dbc.MCID(aerobics);
    EXPECT_EQ(column(names, &MC::MC), (std::vector<std::string>{"跑步", "单车"}));
    // Rows listed under a type leave LXID empty, while IDSearch below fills it in.
    EXPECT_EQ(names->front().LXID, "");

    auto found = dbc.IDSearch(aerobics, "跑步");
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().ID, names->front().ID);
    EXPECT_EQ(found->front().LXID, std::to_string(aerobics));
    EXPECT_EQ(found->front().MC, ""); // the ID lookup gives ID and type only

    EXPECT_TRUE(dbc.TypeID("瑜伽")->empty());
    // No type has this ID. An unknown parent gives an empty list, not an error.
    EXPECT_TRUE(dbc.MCID(strength + 100)->empty());
}

TEST_F(TrainingCatalogueTest, RenamingAndDeletingFollowTheCatalogueRules) {
    eTavecDBCall dbc;
    const Id aerobics = addType(dbc, "有氧");
    const Id again = addType(dbc, "有氧"); // names are not unique
    EXPECT_EQ(dbc.TypeID("有氧")->size(), 2u);
    dbc.MCAdd(aerobics, "跑步");
    dbc.MCAdd(again, "跑步");
    dbc.MCAdd(aerobics, "单车");

    // The ID is fetched before the rename, because IDSearch matches on the name and would not find
    // 单车 afterwards.
    const Id bike = idOf(dbc.IDSearch(aerobics, "单车")->front().ID);
    EXPECT_EQ(dbc.ModifyMC(bike, "动感单车"), 1);
    EXPECT_EQ(dbc.ModifyLXType(again, "有氧二"), 1);
    EXPECT_EQ(column(dbc.LXType(), &LX::LX), (std::vector<std::string>{"有氧", "有氧二"}));

    // 跑步 was added under both types, so removal by name counts 2 and leaves the renamed 动感单车 alone
    // under the first type.
    EXPECT_EQ(dbc.RemoveMC("跑步"), 2); // from every type
    EXPECT_EQ(column(dbc.MCID(aerobics), &MC::MC), (std::vector<std::string>{"动感单车"}));
    EXPECT_EQ(dbc.DeleteLXType(aerobics), 1);
    EXPECT_EQ(dbc.MCID(aerobics)->size(), 1u); // names stay under the deleted ID
    EXPECT_EQ(dbc.DeleteLXType(aerobics), 0);
    EXPECT_EQ(dbc.ModifyMC(bike + 100, "x"), 0);
}

TEST_F(TrainingCatalogueTest, RemovingByIdTakesOnlyThatName) {
    eTavecDBCall dbc;
    const Id aerobics = addType(dbc, "有氧");
    const Id strength = addType(dbc, "力量");
    dbc.MCAdd(aerobics, "跑步");
    dbc.MCAdd(strength, "跑步");
    // Both types hold 跑步, so the ID comes from the listing of the second type. RemoveMC would have
    // taken both rows.
    const Id picked = idOf(dbc.MCID(strength)->front().ID);
    EXPECT_EQ(dbc.RemoveMCByID(picked), 1);
    EXPECT_EQ(column(dbc.MCID(aerobics), &MC::MC), (std::vector<std::string>{"跑步"}));
    EXPECT_TRUE(dbc.MCID(strength)->empty());
    EXPECT_EQ(dbc.RemoveMCByID(picked), 0);
}

TEST_F(TrainingCatalogueTest, QuotesAndPatternsInNamesAreText) {
    eTavecDBCall dbc;
    const Id type = addType(dbc, "O'Brien's 课");
    for (const auto& text : test::awkwardTexts())
        dbc.MCAdd(type, text);
    // A near miss for the next two calls. Read as a LIKE pattern, 50%_off would also match
    // 50X_off, and both counts would be 2.
    dbc.MCAdd(type, "50X_off");
    EXPECT_EQ(dbc.IDSearch(type, "50%_off")->size(), 1u);
    EXPECT_EQ(dbc.RemoveMC("50%_off"), 1);
    // Holds while awkwardTexts() supplies four texts with 50%_off among them: four plus the near
    // miss, less the one removed.
    EXPECT_EQ(dbc.MCID(type)->size(), 4u);
}

class ServiceItemsTest : public test::FrontDeskTest {};

TEST_F(ServiceItemsTest, ItemRoundTripAndLookupByTypeAndName) {
    eTavecDBCall dbc;
    EXPECT_EQ(dbc.AddFW("有氧", "跑步", "30", "2010-5-1", ""), 1);
    // The same type and name again is a second item, not an update. The date may also be written
    // with slashes.
    EXPECT_EQ(dbc.AddFW("有氧", "跑步", "35.5", "2010/5/20", "新价"), 1);
    EXPECT_EQ(dbc.AddFW("力量", "跑步", "20", "2010-5-1", ""), 1);

    auto all = dbc.ShowFW();
    ASSERT_EQ(all->size(), 3u);
    const FWNR first = all->front();
    EXPECT_EQ(first.LX + "|" + first.MC + "|" + first.Price + "|" + first.DateOn + "|" + first.Descri,
              "有氧|跑步|30|2010-5-1|");
    EXPECT_EQ(scalar("SELECT descri FROM fwnr WHERE FWNRID = " + first.ID), ""); // empty text, not NULL
    EXPECT_EQ(count("SELECT count(*) FROM fwnr WHERE descri IS NULL"), 0);

    // Both items of a pair come back, the last one being the newest.
    EXPECT_EQ(column(dbc.ShowFWByLN("有氧", "跑步"), &FWNR::Price), (std::vector<std::string>{"30", "35.5"}));
    EXPECT_TRUE(dbc.ShowFWByLN("有氧", "%")->empty());

    const Id id = idOf(first.ID);
    EXPECT_EQ(dbc.ModifyFW(id, "有氧操", "跑步", "40", "2010-5-27", "x"), 1);
    EXPECT_TRUE(dbc.ShowFWByLN("有氧操", "跑步")->size() == 1u);
    EXPECT_EQ(dbc.ShowFWByID(id)->front().DateOn, "2010-5-27");
    EXPECT_EQ(dbc.RemoveFW(id), 1);
    EXPECT_EQ(dbc.RemoveFW(id), 0);
    // A deleted ID, zero and a negative ID all read as an empty list.
    for (Id missing : {id, Id{0}, Id{-1}})
        EXPECT_TRUE(dbc.ShowFWByID(missing)->empty());
}

TEST_F(ServiceItemsTest, BadPricesAndDatesAreRefused) {
    eTavecDBCall dbc;
    EXPECT_THROW(dbc.AddFW("有氧", "跑步", "三十", "2010-5-1", ""), db::DbError);
    // The date is well formed but the day does not exist, so checking the shape alone would let it
    // through.
    EXPECT_THROW(dbc.AddFW("有氧", "跑步", "30", "2010-2-30", ""), db::DbError);
    EXPECT_EQ(count("SELECT count(*) FROM fwnr"), 0);
    EXPECT_TRUE(dbc.ShowFW()->empty());
}

} // namespace
} // namespace tavik
