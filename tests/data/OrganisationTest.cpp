/*
 * Drives the outlet, province and city calls of eTavecDBCall against a test database, then shows
 * what such calls give when no usable database is there. Rows are read back through the facade's
 * search calls, and the IDs found there, which are text, become numbers for the calls that change
 * or delete. The last two tests make the database unavailable before they construct the facade,
 * because constructing it is what connects and shows the boxes that messages() holds.
 */
#include "db/ThreadConnection.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tavik {
namespace {

class OrganisationTest : public test::TestDatabase {};

TEST_F(OrganisationTest, OutletRoundTripKeepsQuotesAndDashesAsText) {
    eTavecDBCall dbc;
    // Inside statement text the quote after O would end the literal and the dashes would start a
    // comment, so the name comes back whole only if it reaches the database as data.
    const std::string name = "O'Brien -- 分店'; DROP TABLE rshop; --";
    EXPECT_EQ(dbc.AddRShop(name, "路 1 号", "010-1", "a@b.c", "张三", "  备注  ", "北京", "北京市"), 1);
    auto outlets = dbc.RShopSearch();
    ASSERT_TRUE(outlets);
    ASSERT_EQ(outlets->size(), 1u);
    const Rshop& outlet = outlets->front();
    EXPECT_EQ(outlet.RShopName, name);
    EXPECT_EQ(outlet.Descri, "备注"); // readers trim blanks
    EXPECT_EQ(outlet.ProvinceName, "北京");
    EXPECT_FALSE(outlet.ID.empty());

    const Id id = std::stoll(outlet.ID);
    EXPECT_EQ(dbc.ModifyRShop(id, "新名", "", "", "", "", "", "", ""), 1);
    EXPECT_EQ(dbc.RShopSearchByID(id)->front().RShopName, "新名");
    EXPECT_EQ(dbc.DeleteRShop(id), 1);
    // Deleting an ID that is gone is no error: it reports 0 rows, and the search below gives an
    // empty set that can still be dereferenced.
    EXPECT_EQ(dbc.DeleteRShop(id), 0);
    EXPECT_TRUE(dbc.RShopSearchByID(id)->empty());
}

TEST_F(OrganisationTest, NullColumnsLeaveOnlyTheirPropertiesEmpty) {
    exec("INSERT INTO rshop (RShopName, Phone) VALUES ('总店', NULL)");
    eTavecDBCall dbc;
    const Rshop outlet = dbc.RShopSearch()->front();
    EXPECT_EQ(outlet.RShopName, "总店");
    EXPECT_EQ(outlet.Phone, "");
    EXPECT_FALSE(outlet.ID.empty());
}

TEST_F(OrganisationTest, ProvincesAndCitiesAreListedByNameWithinTheirProvince) {
    eTavecDBCall dbc;
    dbc.AddProvince("浙江");
    dbc.AddProvince("北京");
    auto provinces = dbc.ShowProvince();
    ASSERT_EQ(provinces->size(), 2u);
    // 北京 was added last but comes first, so the order is by name and not by insertion; 杭州 before
    // 温州 below shows the same.
    EXPECT_EQ((*provinces)[0].ProvinceName, "北京");
    EXPECT_EQ((*provinces)[1].ProvinceName, "浙江");

    const Id zhejiang = std::stoll(dbc.ShowProvinceID("浙江")->back().ID);
    EXPECT_TRUE(dbc.ShowProvinceID("浙江")->back().ProvinceName.empty()); // ID only
    dbc.AddCity("温州", zhejiang);
    dbc.AddCity("杭州", zhejiang);
    auto cities = dbc.ShowCity(zhejiang);
    ASSERT_EQ(cities->size(), 2u);
    EXPECT_EQ((*cities)[0].CityName, "杭州");
    EXPECT_EQ((*cities)[0].ProvinceID, std::to_string(zhejiang));

    const Id hangzhou = std::stoll(dbc.ShowIDCity("杭州")->back().ID);
    EXPECT_EQ(dbc.ModifyCity(hangzhou, "杭州市"), 1);
    EXPECT_EQ(dbc.RemoveProvince(zhejiang), 1);
    EXPECT_EQ(dbc.ShowCity(zhejiang)->size(), 2u); // cities stay behind
    EXPECT_EQ(dbc.RemoveCity(hangzhou), 1);
    // Searched under its new name, since the old one would find nothing after the rename alone.
    EXPECT_TRUE(dbc.ShowIDCity("杭州市")->empty());
}

TEST_F(OrganisationTest, MissingDatabaseShowsBothBoxesOnceAndTouchesNothing) {
    useMissingDatabase();
    eTavecDBCall dbc;
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[0].starts_with("连接远程数据库出错\r错误代号： "));
    EXPECT_NE(messages()[0].find("\r错误类型： "), std::string::npos);
    EXPECT_EQ(messages()[1], "数据库连接不成功");
    // A reader without a connection gives no value at all, unlike the empty set of a search that
    // found nothing; a writer gives 0.
    EXPECT_FALSE(dbc.RShopSearch().has_value());
    EXPECT_EQ(dbc.AddRShop("a", "", "", "", "", "", "", ""), 0);
    dbc.ExecuteSql("SELECT * FROM rshop");
    EXPECT_FALSE(dbc.SqlResultRs().isOpen());
    // Still the two boxes from construction: the calls above add none.
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(std::getenv("TAVIK_DB")));
}

// Where the club's database should be, something else: a text file; on the
// server, a server that cannot be reached or a database that holds no club.
// Both boxes once, no rows read, nothing written there.
TEST_F(OrganisationTest, AFileThatIsNotADatabaseIsTreatedAsUnavailable) {
    struct Case {
        const char* what;
        std::string location;
        std::function<void()> untouched;
    };
    std::vector<Case> cases;
    std::string emptyDatabase;
    if (!test::onServer()) {
        const std::string notDatabase = path() + ".txt";
        { std::ofstream(notDatabase) << "a text file where the database should be, long enough to be read"; }
        // Captured by copy, because notDatabase is gone when the loop below runs the check;
        // emptyDatabase outlives the loop, so its case captures by reference.
        cases.push_back({"a text file", notDatabase,
                         [=] { EXPECT_EQ(test::readTextFile(notDatabase).substr(0, 6), "a text"); }});
    } else {
        cases.push_back({"a server out of reach", "host=/nonexistent/tavik port=5432 dbname=club", [] {}});
        emptyDatabase = test::makeTestDatabase();
        cases.push_back({"a database without a club", emptyDatabase, [&] {
                             // Counts tables, indexes, sequences and the like in the current
                             // schema; 0 means the failed connection created nothing.
                             EXPECT_EQ(scalarIn(emptyDatabase, "SELECT count(*) FROM pg_class c JOIN "
                                                               "pg_namespace n ON n.oid = c.relnamespace "
                                                               "WHERE nspname = current_schema()"),
                                       "0");
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages().clear();
        setenv("TAVIK_DB", c.location.c_str(), 1);
        // The thread keeps its connection, so without this the facade could go on using the one
        // opened for an earlier location.
        db::releaseThreadConnection();
        eTavecDBCall dbc;
        ASSERT_EQ(messages().size(), 2u);
        EXPECT_TRUE(messages()[0].starts_with("连接远程数据库出错\r错误代号： ")) << messages()[0];
        EXPECT_EQ(messages()[1], "数据库连接不成功");
        EXPECT_FALSE(dbc.ShowProvince().has_value());
        EXPECT_EQ(dbc.AddProvince("浙江"), 0);
        c.untouched();
    }
    if (!emptyDatabase.empty())
        test::dropTestDatabase(emptyDatabase);
}

} // namespace
} // namespace tavik
