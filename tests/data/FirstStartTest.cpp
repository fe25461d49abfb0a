// The first start (run.sh runs tavik-createdb --if-missing): the database is
// made at its default path when there is none, and nowhere else.

#include "FirstStart.h"
#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/file/FileConnection.h"
#include "support/Killing.h"
#include "support/TestDatabase.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavik::test {
namespace {

namespace fs = std::filesystem;
using tools::FirstStart;

class FirstStartTest : public TestDatabase {
protected:
    fs::path folder() const { return fs::path(path()).parent_path(); }
    // The first start, with `defaultPath` in place of the machine's default.
    static FirstStart start(const char* named, const fs::path& defaultPath) {
        return tools::prepareFirstStart(named, defaultPath.string(),
                                        {.schemaFile = TAVIK_SCHEMA_FILE, .seedFile = TAVIK_SEED_FILE});
    }
};

// A TAVIK_DB mistyped on one desk once got a new empty database, and its
// folder, and the desk logged in on it: the club's data split between files
// without a word. Now nothing is made and the program finds no file there.
TEST_F(FirstStartTest, ATavikDbNamingNoFileGetsNoNewDatabase) {
    const fs::path defaultPath = folder() / "default" / "tavik2009.db";
    const fs::path mistyped = folder() / "tavlk" / "tavik2009.db";
    EXPECT_EQ(start(mistyped.c_str(), defaultPath), FirstStart::Missing);
    EXPECT_FALSE(fs::exists(mistyped.parent_path()));
    EXPECT_FALSE(fs::exists(defaultPath.parent_path())) << "nor the default, which TAVIK_DB set aside";

    EXPECT_EQ(start(path().c_str(), defaultPath), FirstStart::Present) << "the club's file, named";
    EXPECT_FALSE(fs::exists(defaultPath.parent_path()));
}

// The tool itself, as run.sh runs it ("tavik-createdb --if-missing"), with
// a mistyped TAVIK_DB: it says so and makes no file and no folder there. A
// tool that took TAVIK_DB for the default path made both.
TEST_F(FirstStartTest, TheToolRunAsTheFirstStartMakesNothingForAMistypedTavikDb) {
    const fs::path mistyped = folder() / "tavlk" / "tavik2009.db";
    const std::string command =
        "TAVIK_DB='" + mistyped.string() + "' '" + std::string(TAVIK_CREATEDB) + "' --if-missing 2>&1";
    FILE* tool = popen(command.c_str(), "r");
    ASSERT_NE(tool, nullptr);
    std::string said;
    for (int c = std::fgetc(tool); c != EOF; c = std::fgetc(tool))
        said += char(c);
    const int status = pclose(tool);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find("which does not exist; nothing was created"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(mistyped.parent_path()));
}

TEST_F(FirstStartTest, TheDefaultDatabaseIsMadeOnceWhenThereIsNone) {
    using Named = std::function<std::optional<std::string>(const fs::path& defaultPath)>;
    const std::vector<std::pair<const char*, Named>> ways = {
        {"TAVIK_DB unset", [](const fs::path&) { return std::nullopt; }},
        {"TAVIK_DB empty", [](const fs::path&) { return std::string(); }},
        {"TAVIK_DB naming the default path",
         [](const fs::path& p) { return (p.parent_path() / "." / p.filename()).string(); }},
    };
    const auto count = [](const fs::path& file, const char* sql) {
        db::FileConnection connection(file.string());
        db::Command command(connection, sql);
        return command.open().integer(0);
    };
    int made = 0;
    for (const auto& [way, named] : ways) {
        SCOPED_TRACE(way);
        const fs::path defaultPath = folder() / ("default" + std::to_string(++made)) / "tavik2009.db";
        const std::optional<std::string> tavikDb = named(defaultPath);
        const char* given = tavikDb ? tavikDb->c_str() : nullptr;
        EXPECT_EQ(start(given, defaultPath), FirstStart::Created);
        EXPECT_EQ(count(defaultPath, "SELECT count(*) FROM employee WHERE UserN = 'admin'"), 1)
            << "a database of the shipped schema and rows";
        db::FileConnection(defaultPath.string()).exec("INSERT INTO rshop (RShopName) VALUES ('总店')");
        EXPECT_EQ(start(given, defaultPath), FirstStart::Present);
        EXPECT_EQ(count(defaultPath, "SELECT count(*) FROM rshop"), 1) << "a later start keeps it as it is";
    }
}

// A first start killed while it wrote the database left a partial file at
// the database's own name, which the next start took for the club's file
// (tavik-createdb --if-missing made nothing). The database is made under a
// scratch name and takes its own only whole: the next start makes it, and
// the scratch file is gone.
TEST_F(FirstStartTest, AFirstStartKilledWhileMakingTheDatabaseLeavesNothingThatPassesForIt) {
    const fs::path defaultPath = folder() / "default" / "tavik2009.db";
    fs::create_directories(defaultPath.parent_path());
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(defaultPath.parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // At its first write: the database's, its journal's, or a scratch file's.
    ASSERT_TRUE(killedWhen([&] { start(nullptr, defaultPath); }, defaultPath.parent_path().string(),
                           [](std::string_view name) { return name.starts_with("tavik2009.db"); },
                           IN_MODIFY));
    EXPECT_FALSE(fs::exists(defaultPath));
    EXPECT_EQ(start(nullptr, defaultPath), FirstStart::Created);
    db::FileConnection made(defaultPath.string());
    db::Command admin(made, "SELECT count(*) FROM employee WHERE UserN = 'admin'");
    EXPECT_EQ(admin.open().integer(0), 1) << "a database of the shipped schema and rows";
    // The database, and the record the library keeps of its content beside it.
    EXPECT_EQ(listing(), (std::vector<std::string>{"tavik2009.db", "tavik2009.db-checked"}));
}

} // namespace
} // namespace tavik::test
