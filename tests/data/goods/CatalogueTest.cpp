/*
 * Checks the goods catalogue: parents with children in two parallel families, then supplier and
 * warehouse records. The helpers and lambdas take the `types` flag and send each step to the
 * matching calls of one family. IDs are first looked up by name, for children together with the
 * parent, and edits then go by ID. Both passes run in one test on one database without clearing
 * it, so the exact counts also show that the families are stored apart.
 */
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

namespace tavik {
namespace {

class CatalogueTest : public test::TestDatabase {};

// The two families (types with product names, brands with models) have the
// same shape; both run through one scenario, chosen by `types`.

// The names of a parent's children, in list order.
std::vector<std::string> childNames(eTavecDBCall& dbc, bool types, Id parent) {
    std::vector<std::string> names;
    if (types) {
        // Each branch repeats the loop because the two families return different record types,
        // although both have an MC field.
        const auto records = dbc.ShowCPMC(parent);
        for (const auto& r : *records)
            names.push_back(r.MC);
    } else {
        const auto records = dbc.ShowJX(parent);
        for (const auto& r : *records)
            names.push_back(r.MC);
    }
    return names;
}

// Resolves a child by name and parent together, as the name alone can occur under several parents.
// A result other than one match is recorded as a failure but the test goes on, with 0 for no match
// and the last ID for several. EXPECT is used because the ASSERT macros need a function returning
// void.
Id childID(eTavecDBCall& dbc, bool types, const std::string& name, Id parent) {
    std::vector<std::string> found;
    if (types) {
        const auto records = dbc.ShowIDCPMC(name, parent);
        for (const auto& r : *records)
            found.push_back(r.ID);
    } else {
        const auto records = dbc.ShowIDJX(name, parent);
        for (const auto& r : *records)
            found.push_back(r.ID);
    }
    EXPECT_EQ(found.size(), 1u) << name;
    return found.empty() ? 0 : std::stoll(found.back());
}

TEST_F(CatalogueTest, ChildrenAreFoundUnderTheirOwnParentSoEditsNeverReachAnotherParent) {
    for (bool types : {true, false}) {
        SCOPED_TRACE(types ? "types and names" : "brands and models");
        eTavecDBCall dbc;
        // Dereferences the last match without a check, so the parent must already have been added.
        auto parentID = [&](const std::string& name) {
            return std::stoll(types ? dbc.ShowCPLXID(name)->back().ID : dbc.ShowFacID(name)->back().ID);
        };
        auto addParent = [&](const std::string& name) {
            return types ? dbc.AddCPLX(name) : dbc.AddFac(name);
        };
        auto addChild = [&](const std::string& name, Id parent) {
            return types ? dbc.AddCPMC(name, parent) : dbc.AddJX(name, parent);
        };

        EXPECT_EQ(addParent("饮料"), 1);
        EXPECT_EQ(addParent("O'Neil -- 器材  "), 1); // stored trimmed, found with or without the blanks
        const Id drinks = parentID("饮料");
        const Id gear = parentID("O'Neil -- 器材  ");
        // 水 goes in before 标准 but is expected after it, so the list does not follow the order of
        // insertion.
        addChild("水", drinks);
        addChild("标准", drinks);
        addChild("标准", gear); // the same name under another parent

        EXPECT_EQ(childNames(dbc, types, drinks), (std::vector<std::string>{"标准", "水"}));
        const Id drinksStandard = childID(dbc, types, "标准", drinks);
        const Id gearStandard = childID(dbc, types, "标准", gear);
        EXPECT_NE(drinksStandard, gearStandard);

        // Renames the child under one parent, then reads both lists: the namesake under the other
        // parent must keep its name.
        EXPECT_EQ(types ? dbc.ModifyCPMC(gearStandard, "加强") : dbc.ModifyJX(gearStandard, "加强"), 1);
        EXPECT_EQ(childNames(dbc, types, drinks), (std::vector<std::string>{"标准", "水"}));
        EXPECT_EQ(childNames(dbc, types, gear), (std::vector<std::string>{"加强"}));
        // The reverse check: removing the first parent's 标准 must leave the second parent's list
        // alone.
        EXPECT_EQ(types ? dbc.RemoveCPMC(drinksStandard) : dbc.RemoveJX(drinksStandard), 1);
        EXPECT_EQ(childNames(dbc, types, gear), (std::vector<std::string>{"加强"}));
        // 水 exists under the other parent, so a lookup that ignored the parent would find it here.
        EXPECT_TRUE((types ? dbc.ShowIDCPMC("水", gear)->empty() : dbc.ShowIDJX("水", gear)->empty()));

        // Parents: listed by name, trimmed; a deleted parent leaves its children.
        if (types) {
            auto parents = dbc.ShowCPLX();
            ASSERT_EQ(parents->size(), 2u);
            // Added second but listed first, since Latin letters sort before Chinese characters.
            // The trailing blanks passed to addParent are gone.
            EXPECT_EQ((*parents)[0].MC, "O'Neil -- 器材");
            EXPECT_TRUE(dbc.ShowCPLXID("饮")->empty()); // whole names only
            EXPECT_EQ(dbc.ModifyCPLX(drinks, "酒水"), 1);
            EXPECT_EQ(dbc.RemoveCPLX(drinks), 1);
            EXPECT_EQ(dbc.ShowCPLX()->size(), 1u);
        } else {
            auto parents = dbc.ShowFac();
            ASSERT_EQ(parents->size(), 2u);
            EXPECT_EQ((*parents)[0].MC, "O'Neil -- 器材");
            EXPECT_TRUE(dbc.ShowFacID("饮")->empty());
            EXPECT_EQ(dbc.ModifyFac(drinks, "酒水"), 1);
            EXPECT_EQ(dbc.RemoveFac(drinks), 1);
            EXPECT_EQ(dbc.ShowFac()->size(), 1u);
        }
        // 标准 was removed above, so 水 is what remains, still listed under the ID of the deleted
        // parent.
        EXPECT_EQ(childNames(dbc, types, drinks), (std::vector<std::string>{"水"}));
    }
}

TEST_F(CatalogueTest, SuppliersAndWarehousesRoundTrip) {
    eTavecDBCall dbc;
    EXPECT_TRUE(dbc.ShowDealer()->empty());
    // The quote would end an SQL literal if the name were pasted into the statement. It has to
    // come back below exactly as given.
    EXPECT_EQ(dbc.AddDealer("力健'; DROP TABLE Dealer; --", "路 1 号", "13800000000", "", "李四", ""), 1);
    const Dealer listed = dbc.ShowDealer()->front();
    EXPECT_EQ(listed.DealerName, "力健'; DROP TABLE Dealer; --");
    EXPECT_EQ(listed.Address, "路 1 号");
    const Id dealer = std::stoll(listed.ID);
    const Dealer read = dbc.DealerSerach1(dealer)->front();
    EXPECT_EQ(read.ID, ""); // the caller knows the ID it asked for
    EXPECT_EQ(read.Contract, "李四");
    EXPECT_EQ(read.Email, "");
    EXPECT_EQ(dbc.ModifyDealer(dealer, "力健", "路 2 号", "1", "a@b.c", "王五", "备注"), 1);
    EXPECT_EQ(dbc.DealerSerach1(dealer)->front().Address, "路 2 号");
    // One supplier is stored, so the next ID is unused and must read as an empty list.
    EXPECT_TRUE(dbc.DealerSerach1(dealer + 1)->empty());
    EXPECT_EQ(dbc.RemoveDealer(dealer), 1);
    EXPECT_EQ(dbc.RemoveDealer(dealer), 0);

    // The description is the SQL comment marker, which must be kept as ordinary text.
    EXPECT_EQ(dbc.AddCK("总店", "一号库", "--"), 1);
    const Id warehouse = std::stoll(dbc.CKSearch()->front().ID);
    const CK stored = dbc.CKSearchByID(warehouse)->front();
    EXPECT_EQ(stored.RShopName, "总店");
    EXPECT_EQ(stored.MC, "一号库");
    EXPECT_EQ(stored.Descri, "--");
    EXPECT_EQ(dbc.ModifyCK(warehouse, "分店", "二号库", ""), 1);
    EXPECT_EQ(dbc.CKSearch()->front().MC, "二号库");
    EXPECT_TRUE(dbc.CKSearchByID(warehouse + 1)->empty());
    EXPECT_EQ(dbc.DeleteCK(warehouse), 1);
    EXPECT_TRUE(dbc.CKSearch()->empty());
}

} // namespace
} // namespace tavik
