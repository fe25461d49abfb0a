// Files and texts that are not what the library expects: a file that is no
// database of this system is refused as it is, the engine's failures reach
// the operator as one plain sentence, and a refusal never quotes a value of
// megabytes.

#include "core/Text.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "facade/ConnectDB.h"
#include "facade/FacadeFrame.h"
#include "facade/eTavecDBCall.h"
#include "support/ReadOnlyFile.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace tavik {
namespace {

namespace fs = std::filesystem;

struct Failure {
    int number = 0;
    std::string description;
    std::string details;
};

// The DbError `action` throws (number 0 when it throws none).
Failure failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const db::DbError& error) {
        return {error.number(), error.description(), error.details()};
    }
    return {};
}

// The file exactly as it lies: its bytes and when they last changed.
struct FileState {
    std::string bytes;
    std::int64_t modified = 0;
    bool operator==(const FileState&) const = default;
};
FileState stateOf(const std::string& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return {test::readTextFile(file),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

class FileFailuresTest : public test::TestDatabase {
protected:
    fs::path folder() const { return fs::path(path()).parent_path(); }
    void use(const std::string& file) {
        setenv("TAVIK_DB", file.c_str(), 1);
        db::releaseThreadConnection();
    }
    // Cities of province 1, some pages of them and of their index.
    void addCities(int rows) {
        exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
             std::to_string(rows) + ") INSERT INTO city (cityname, ProvinceID) SELECT '城市' || x, 1 FROM n");
    }
};

// A file that holds no table of this system -- an empty file, as a copy gone
// wrong leaves, or another program's database -- is refused when a desk
// opens it, before anything is written into it: fresh, and when the thread's
// kept connection served a sound file that was then overwritten in place.
TEST_F(FileFailuresTest, AFileWithoutTheSystemsTablesIsRefusedAndLeftAsItWas) {
    const std::string otherProgram = (folder() / "notes.db").string();
    db::Connection::createNew(otherProgram)
        ->exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); CREATE INDEX notes_body ON notes "
               "(body); INSERT INTO notes (body) VALUES ('shopping list')");
    const std::string foreignBytes = test::readTextFile(otherProgram);
    struct Case {
        const char* what;
        std::string content;
    };
    for (const Case& c : {Case{"an empty file", ""}, Case{"another program's database", foreignBytes}}) {
        for (const bool keptFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keptFirst ? ", over a file served before" : ""));
            const std::string file = (folder() / (keptFirst ? "served.db" : "fresh.db")).string();
            fs::remove(file);
            if (keptFirst) {
                fs::copy_file(path(), file);
                use(file);
                EXPECT_TRUE(eTavecDBCall().ShowProvince()) << "the sound file served";
            }
            std::ofstream(file, std::ios::binary) << c.content; // in place: the same inode
            if (!keptFirst)
                use(file);
            const FileState before = stateOf(file);
            messages().clear();

            const std::string refusal =
                "数据库文件 " + file + " 不是本系统的数据库，请联系管理员换回正确的数据库文件";
            eTavecDBCall dbc;
            EXPECT_FALSE(dbc.isConnected());
            EXPECT_EQ(messages(), (std::vector<std::string>{
                                      connectionFailureMessage(db::LibraryError::NotClubDatabase, refusal),
                                      "数据库连接不成功"}));
            const Failure unit = failureOf([] { db::UnitOfWork work; });
            EXPECT_EQ(unit.number, db::LibraryError::NotClubDatabase);
            EXPECT_EQ(unit.description, refusal);
            EXPECT_TRUE(unit.details.starts_with("缺少表 ")) << unit.details;

            EXPECT_TRUE(stateOf(file) == before) << "nothing was written into the file";
            EXPECT_FALSE(fs::exists(file + "-journal"));
        }
    }
}

// The failures a desk meets on a real file: each one sentence saying what to
// do, with the engine's own text kept for the box's details part.
TEST_F(FileFailuresTest, EngineFailuresReachTheOperatorAsOneSentenceWithTheEngineTextAsDetails) {
    struct Case {
        const char* what;
        std::function<Failure()> fail;
        std::string description;
        std::string engineText;
    };
    const std::vector<Case> cases = {
        {"another desk holds the write lock past the busy timeout",
         [&] {
             db::Connection::setBusyTimeout(std::chrono::milliseconds(300));
             db::Connection otherDesk(path());
             otherDesk.exec("BEGIN IMMEDIATE");
             return failureOf([] { eTavecDBCall().AddProvince("甲"); });
         },
         "数据库正被其他工作站长时间占用，请稍后再试", "database is locked"},
        {"the disk is full (the file may grow no further)",
         [&] {
             const auto connection = db::threadConnection(path());
             connection->exec("PRAGMA max_page_count = " + scalar("PRAGMA page_count"));
             return failureOf([] {
                 eTavecDBCall dbc;
                 for (int i = 0; i < 100; ++i)
                     dbc.AddProvince(std::string(2000, 'x') + std::to_string(i));
             });
         },
         "数据库所在的磁盘已满，请清理出磁盘空间后再试", "database or disk is full"},
        {"the file may only be read",
         [&] {
             test::ReadOnlyFile readOnly(path());
             return failureOf([] { eTavecDBCall().AddProvince("甲"); });
         },
         "数据库文件不能写入，请联系管理员检查数据库文件及其文件夹的权限",
         "attempt to write a readonly database"},
        {"a search text past what the engine takes as a pattern (a member to compare it with)",
         [&] {
             exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C1', '甲')");
             return failureOf([] { eTavecDBCall().ShowCustomersEnpByKey(std::string(50'001, 'a')); });
         },
         "查找内容太长，请缩短后再试", "LIKE or GLOB pattern too complex"},
        {"a page of the file is damaged (the last case: the file stays so)",
         [&] {
             addCities(3000);
             const auto pageSize = std::stoll(scalar("PRAGMA page_size"));
             const auto pages = std::stoll(scalar("PRAGMA page_count"));
             std::fstream file(path(), std::ios::in | std::ios::out | std::ios::binary);
             // A page of city rows or of their index: no valid page type.
             file.seekp((pages - 2) * pageSize);
             file.write("\x01\xff\xff\xff\xff\xff\xff\xff", 8);
             file.close();
             return failureOf([] { eTavecDBCall().ShowCity(1); });
         },
         "数据库文件已损坏，请停止录入并联系管理员用备份还原", "database disk image is malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Failure failure = c.fail();
        EXPECT_EQ(failure.description, c.description);
        EXPECT_EQ(failure.details, c.engineText);
        db::releaseThreadConnection();
    }
}

// SQLite's LIKE reads its pattern only as far as a NUL character: "a<NUL>b"
// would find every name holding "a".
TEST_F(FileFailuresTest, ASearchTextHoldingANulIsRefusedNeverCutShort) {
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C1', 'a'), ('C2', 'xab');"
         "INSERT INTO employee (EmployeeName, UserN) VALUES ('ab', 'ab')");
    eTavecDBCall dbc;
    const std::string nul("a\0b", 3);
    for (const auto& search : std::vector<std::function<void()>>{[&] { dbc.ShowCustomersEnpByKey(nul); },
                                                                 [&] { dbc.ShowEmployeeByName(nul); }}) {
        const Failure failure = failureOf(search);
        EXPECT_EQ(failure.number, db::LibraryError::BadArgument);
        EXPECT_EQ(failure.description, "查找内容含有看不见的空字符，请清空后重新输入");
    }
    EXPECT_EQ(dbc.ShowCustomersEnpByKey("ab")->size(), 1u) << "a text without one finds what it says";
}

// A refusal quotes the head of what was typed, whole characters only: a
// value of megabytes (or a number of 301 digits) makes a message of a line.
TEST_F(FileFailuresTest, ARefusalQuotesOnlyTheHeadOfTheValueAndNeverCutsACharacter) {
    const std::string digits = "-1" + std::string(30, '0');
    const std::string han = "二零一零年五月二十七日"; // 11 characters of 3 bytes each
    struct Case {
        const char* what;
        std::function<void()> refuse;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"a date of 10 MB", [] { requiredDate(std::string(10'000'000, '9'), "开始日期"); },
         "开始日期不正确: \"" + std::string(32, '9') + "…\""},
        {"a number of 301 digits", [] { requiredNumber("-1" + std::string(300, '0'), "数量"); },
         "数量超出范围: \"" + digits + "…\"（绝对值须小于 10000000000）"},
        {"a Chinese text of 33 characters", [&] { requiredDate(han + han + han, "日期"); },
         "日期不正确: \"" + han + han + "二零一零年五月二十七" + "…\""},
        {"a text of 32 characters is quoted whole",
         [&] { requiredDate(han + han + "二零一零年五月二十七", "日期"); },
         "日期不正确: \"" + han + han + "二零一零年五月二十七" + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.refuse).description, c.said);
    }
}

} // namespace
} // namespace tavik
