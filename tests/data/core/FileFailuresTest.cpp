// Files and texts that are not what the library expects: a file that is no
// database of this system is refused as it is, the engine's failures reach
// the operator as one plain sentence, and a refusal never quotes a value of
// megabytes.

#include "core/Text.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "facade/ConnectDB.h"
#include "facade/FacadeFrame.h"
#include "facade/eTavecDBCall.h"
#include "support/FileCopies.h"
#include "support/RestrictedFile.h"
#include "support/TestDatabase.h"

#include <fcntl.h>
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
    // A file that is no club's database is said to be what it is once it
    // has stood still (it may be a copy filling it): short waits here.
    void SetUp() override {
        using namespace std::chrono_literals;
        TestDatabase::SetUp();
        db::setCopyWait({.still = 50ms, .settled = 100ms, .patience = 400ms});
    }
    fs::path folder() const { return fs::path(path()).parent_path(); }
    void use(const std::string& file) {
        setenv("TAVIK_DB", file.c_str(), 1);
        db::releaseThreadConnection();
    }
    // Another program's database at `file`: tables of its own.
    static void otherProgramsDatabase(const std::string& file) {
        db::FileConnection::createNew(file)->exec(
            "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); CREATE INDEX notes_body ON notes "
            "(body); INSERT INTO notes (body) VALUES ('shopping list')");
    }
    // A database at `file` holding every table of this system by name, each
    // with other columns.
    static void sameNames(const std::string& file) {
        std::string tables;
        for (const auto& [table, columns] : db::shippedShape())
            tables += "CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, note TEXT);";
        db::FileConnection::createNew(file)->exec(tables);
    }
    static std::string scalarOf(const std::string& file, const std::string& sql) {
        db::FileConnection connection(file);
        db::Command command(connection, sql);
        return command.open().rawText(0);
    }
    // The file at $TAVIK_DB is refused, for a unit of work and a facade
    // object alike, with that number and sentence (and details starting so).
    void expectRefused(int number, const std::string& sentence, const std::string& details = {}) {
        messages().clear();
        const Failure unit = failureOf([] { db::UnitOfWork work; });
        EXPECT_EQ(unit.number, number);
        EXPECT_EQ(unit.description, sentence);
        EXPECT_TRUE(unit.details.starts_with(details)) << unit.details;
        eTavecDBCall dbc;
        EXPECT_FALSE(dbc.isConnected());
        EXPECT_EQ(messages(),
                  (std::vector<std::string>{connectionFailureMessage(number, sentence), "数据库连接不成功"}));
    }
    // The same, and the file (if any) is left exactly as it was.
    void expectRefusedUntouched(const std::string& file, int number, const std::string& sentence,
                                const std::string& details = {}) {
        const bool regular = fs::is_regular_file(file);
        const FileState before = regular ? stateOf(file) : FileState{};
        expectRefused(number, sentence, details);
        EXPECT_EQ(fs::is_regular_file(file), regular) << "no file was made";
        if (regular) {
            EXPECT_TRUE(stateOf(file) == before) << "nothing was written into the file";
        }
        EXPECT_FALSE(fs::exists(file + "-journal"));
    }
    // Cities of province 1, some pages of them and of their index.
    void addCities(int rows) {
        exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
             std::to_string(rows) + ") INSERT INTO city (cityname, ProvinceID) SELECT '城市' || x, 1 FROM n");
    }
};

// Every kind of file at the database's path that is not this club's
// database is refused when a desk opens it, in words of its own that name
// the file and say what to do, before anything is written into it.
TEST_F(FileFailuresTest, EachKindOfFileThatIsNoClubDatabaseIsRefusedInItsOwnWordsAndLeftAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make; // the file at that path
        std::function<std::string(const std::string&)> sentence;
        int number;
    };
    const auto writeFile = [](std::string bytes) {
        return [bytes](const std::string& file) { std::ofstream(file, std::ios::binary) << bytes; };
    };
    const std::vector<Case> cases = {
        {"an empty file, left so a while, as a copy gone wrong leaves",
         [](const std::string& file) {
             std::ofstream(file, std::ios::binary);
             test::leaveAsItIs();
         },
         [](const std::string& file) {
             return "数据库文件 " + file + " 是空文件，请联系管理员换回正确的数据库文件";
         },
         db::LibraryError::NotClubDatabase},
        {"a text", writeFile("会员名单\n张三 13800000000\n"),
         [](const std::string& file) {
             return "文件 " + file + " 不是数据库，请联系管理员换回正确的数据库文件";
         },
         SQLITE_NOTADB},
        {"another program's database", [](const std::string& file) { otherProgramsDatabase(file); },
         [](const std::string& file) {
             return "数据库文件 " + file + " 不是本系统的数据库，请联系管理员换回正确的数据库文件";
         },
         db::LibraryError::NotClubDatabase},
        {"every table of this system by name, with other columns",
         [](const std::string& file) { sameNames(file); },
         [](const std::string& file) {
             return "数据库文件 " + file + " 不是本系统的数据库，请联系管理员换回正确的数据库文件";
         },
         db::LibraryError::NotClubDatabase},
        {"a club's database whose schema page is damaged",
         [&](const std::string& file) {
             fs::copy_file(path(), file);
             std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
             bytes.seekp(100); // past the header: the schema's first page, no valid page type
             bytes.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
         },
         [](const std::string& file) { return "数据库文件 " + file + " 已损坏，请联系管理员用备份还原"; },
         SQLITE_CORRUPT},
        {"no file", [](const std::string&) {},
         [](const std::string& file) {
             return "找不到数据库文件 " + file + "，请联系管理员检查数据库文件的位置";
         },
         SQLITE_CANTOPEN},
        {"a folder", [](const std::string& file) { fs::create_directory(file); },
         [](const std::string& file) {
             return file + " 是文件夹，不是数据库文件，请联系管理员检查数据库文件的位置";
         },
         SQLITE_CANTOPEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = (folder() / "kind.db").string();
        fs::remove_all(file);
        c.make(file);
        use(file);
        expectRefusedUntouched(file, c.number, c.sentence(file));
    }
}

// A file whose every read fails as on a failing disk (a process's memory at
// address 0, which nothing maps), and one this user may not read: each said
// as what it is, not as a damaged file to restore.
TEST_F(FileFailuresTest, AFileThatCannotBeReadIsSaidSo) {
    const std::string failingReads = "/proc/self/mem";
    use(failingReads);
    expectRefused(SQLITE_IOERR_CORRUPTFS,
                  "读取数据库文件 " + failingReads + " 出错，磁盘或文件不能读取，请联系管理员检查磁盘后再试");

    const std::string unreadable = (folder() / "unreadable.db").string();
    fs::copy_file(path(), unreadable);
    use(unreadable);
    const FileState before = stateOf(unreadable);
    {
        test::RestrictedFile noAccess(unreadable, 0);
        const int opened = ::open(unreadable.c_str(), O_RDONLY | O_CLOEXEC);
        if (opened >= 0) {
            ::close(opened);
            GTEST_SKIP() << "a file of mode 000 can still be read here";
        }
        expectRefused(SQLITE_CANTOPEN,
                      "没有读取数据库文件 " + unreadable + " 的权限，请联系管理员检查该文件及其文件夹的权限");
    }
    EXPECT_TRUE(stateOf(unreadable) == before) << "nothing was written into the file";
}

// A file that is not this system's copied over the one the thread's kept
// connection served, in place, is refused as a fresh connection refuses it
// -- even when it carries the schema version of the file it replaced, which
// SQLite takes for an unchanged schema, and holds this system's tables with
// a column renamed, which a look-up in the schema SQLite holds would pass --
// whether the connection served once before the copy or again.
TEST_F(FileFailuresTest, AFileCopiedOverTheServedOneIsRefusedWhateverItsSchemaVersion) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        db::FileFault fault;
    };
    const std::vector<Case> cases = {
        {"an empty file, left so a while",
         [](const std::string& file) { std::ofstream(file, std::ios::binary); }, db::FileFault::Empty},
        {"another program's database", [](const std::string& file) { otherProgramsDatabase(file); },
         db::FileFault::NotClubDatabase},
        {"every table of this system by name, with other columns",
         [](const std::string& file) { sameNames(file); }, db::FileFault::NotClubDatabase},
        {"this system's tables, a column renamed",
         [&](const std::string& file) {
             fs::copy_file(path(), file);
             db::FileConnection(file).exec("ALTER TABLE czjl RENAME COLUMN JE TO Amount");
         },
         db::FileFault::NotClubDatabase},
    };
    for (const auto& c : cases)
        for (const int served : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", served " + std::to_string(served) + " time(s) before");
            const std::string file = (folder() / "served.db").string();
            const std::string foreign = (folder() / "foreign.db").string();
            fs::remove(file);
            fs::remove(foreign);
            fs::copy_file(path(), file);
            use(file);
            for (int i = 0; i < served; ++i)
                EXPECT_TRUE(eTavecDBCall().ShowProvince()) << "the sound file served";
            c.make(foreign);
            if (fs::file_size(foreign) > 0) {
                db::FileConnection(foreign).exec("PRAGMA schema_version = " +
                                                 scalarOf(file, "PRAGMA schema_version"));
                ASSERT_EQ(scalarOf(foreign, "PRAGMA schema_version"),
                          scalarOf(file, "PRAGMA schema_version"));
            }
            std::ofstream(file, std::ios::binary) << test::readTextFile(foreign); // in place: the same inode
            if (c.fault == db::FileFault::Empty)
                test::leaveAsItIs(); // not a copy filling it any more
            messages().clear();
            expectRefusedUntouched(file, db::LibraryError::NotClubDatabase,
                                   db::describeFileFault(c.fault, file));
        }
}

// A file made by an earlier version of this system opens: a table made by
// another statement holding every column (and more), no later table. One
// whose table lacks a column the library writes is refused untouched,
// before any member meets the engine's "no column named".
TEST_F(FileFailuresTest, ATableLackingAColumnIsRefusedButMoreColumnsOrNoLaterTableOpen) {
    const std::string file = (folder() / "older.db").string();
    fs::copy_file(path(), file);
    db::FileConnection(file).exec("ALTER TABLE province ADD COLUMN note TEXT; DROP TABLE login_failure");
    use(file);
    EXPECT_EQ(eTavecDBCall().AddProvince("浙江"), 1);
    EXPECT_TRUE(messages().empty());

    db::FileConnection(file).exec("ALTER TABLE czjl DROP COLUMN JE");
    use(file);
    expectRefusedUntouched(file, db::LibraryError::NotClubDatabase,
                           db::describeFileFault(db::FileFault::NotClubDatabase, file), "缺少列 czjl.je");
}

// The failures a desk meets on a real file: each one sentence saying what to
// do, with what the engine said kept for the box's details part, in the
// operator's language with the engine's number.
TEST_F(FileFailuresTest, EngineFailuresReachTheOperatorAsOneSentenceWithTheEnginesWordsAsDetails) {
    struct Case {
        const char* what;
        std::function<Failure()> fail;
        std::string description;
        std::string details;
    };
    const std::vector<Case> cases = {
        {"another desk holds the write lock past the busy timeout",
         [&] {
             db::Connection::setBusyTimeout(std::chrono::milliseconds(300));
             db::FileConnection otherDesk(path());
             otherDesk.exec("BEGIN IMMEDIATE");
             return failureOf([] { eTavecDBCall().AddProvince("甲"); });
         },
         "数据库正被其他工作站长时间占用，请稍后再试", "数据库被其他工作站占用（SQLite 5）"},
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
         "数据库所在的磁盘已满，请清理出磁盘空间后再试", "数据库或其所在的磁盘已满（SQLite 13）"},
        {"the file may only be read",
         [&] {
             test::RestrictedFile readOnly(path(), 0444);
             return failureOf([] { eTavecDBCall().AddProvince("甲"); });
         },
         "数据库文件不能写入，请联系管理员检查数据库文件及其文件夹的权限", "数据库文件不能写入（SQLite 8）"},
        {"a search text past what the engine takes as a pattern (a member to compare it with)",
         [&] {
             exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C1', '甲')");
             return failureOf([] { eTavecDBCall().ShowCustomersEnpByKey(std::string(50'001, 'a')); });
         },
         "查找内容太长，请缩短后再试", "查找内容太长（SQLite 1）"},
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
             asServed(path());
             return failureOf([] { eTavecDBCall().ShowCity(1); });
         },
         "数据库文件已损坏，请停止录入并联系管理员用备份还原", "数据库文件已损坏（SQLite 11）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Failure failure = c.fail();
        EXPECT_EQ(failure.description, c.description);
        EXPECT_EQ(failure.details, c.details);
        db::releaseThreadConnection();
    }
}

// What the engine says of each failure the library can meet, said in the
// operator's language for a refusal's details: the names it gives kept, its
// number after it, and no English.
TEST(EngineMessages, EachFailureIsSaidInChineseWithTheEnginesNumber) {
    struct Case {
        int code;
        std::string engineText;
        std::string said;
    };
    const std::vector<Case> named = {
        {SQLITE_CORRUPT, "database disk image is malformed", "数据库文件已损坏（SQLite 11）"},
        {SQLITE_IOERR_SHORT_READ, "disk I/O error", "读取数据库文件时文件比应有的短（SQLite 522）"},
        {SQLITE_READONLY_DBMOVED, "attempt to write a readonly database",
         "数据库文件已被移动或替换（SQLite 1032）"},
        {SQLITE_ERROR, "no such table: main.login_failure", "没有表 main.login_failure（SQLite 1）"},
        {SQLITE_ERROR, "no such column: JE", "没有列 JE（SQLite 1）"},
        {SQLITE_ERROR, "table czjl has no column named Amount", "表 czjl 没有列 Amount（SQLite 1）"},
        {SQLITE_ERROR, "near \"SELEC\": syntax error", "语句在“SELEC”附近有语法错误（SQLite 1）"},
        {SQLITE_ERROR, "some text this library has not met", "数据库语句出错（SQLite 1）"},
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: cus.CustomerNumber",
         "唯一约束冲突：cus.CustomerNumber（SQLite 2067）"},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: jf.CustomerNumber",
         "必填的列为空：jf.CustomerNumber（SQLite 1299）"},
        {SQLITE_CONSTRAINT_TRIGGER, "入库单编号重复",
         "入库单编号重复（SQLite 1811）"}, // the schema's own words
    };
    for (const auto& c : named) {
        SCOPED_TRACE(c.engineText);
        EXPECT_EQ(db::engineMessage(c.code, c.engineText), c.said);
    }
    // Every code, with the engine's own text for it: nothing of that text
    // but the number, and a description in words of the library's.
    const auto english = [](std::string text) {
        const auto number = text.rfind("（SQLite ");
        if (number != std::string::npos)
            text.erase(number);
        return test::holdsLatinLetters(text);
    };
    const int codes[] = {SQLITE_ERROR,
                         SQLITE_INTERNAL,
                         SQLITE_PERM,
                         SQLITE_ABORT,
                         SQLITE_BUSY,
                         SQLITE_LOCKED,
                         SQLITE_NOMEM,
                         SQLITE_READONLY,
                         SQLITE_INTERRUPT,
                         SQLITE_IOERR,
                         SQLITE_CORRUPT,
                         SQLITE_NOTFOUND,
                         SQLITE_FULL,
                         SQLITE_CANTOPEN,
                         SQLITE_PROTOCOL,
                         SQLITE_SCHEMA,
                         SQLITE_TOOBIG,
                         SQLITE_CONSTRAINT,
                         SQLITE_MISMATCH,
                         SQLITE_MISUSE,
                         SQLITE_NOLFS,
                         SQLITE_AUTH,
                         SQLITE_RANGE,
                         SQLITE_NOTADB,
                         SQLITE_IOERR_CORRUPTFS,
                         SQLITE_IOERR_WRITE,
                         SQLITE_BUSY_SNAPSHOT,
                         SQLITE_CANTOPEN_ISDIR,
                         SQLITE_CONSTRAINT_PRIMARYKEY,
                         SQLITE_READONLY_DBMOVED};
    for (const int code : codes) {
        const std::string engineText = sqlite3_errstr(code);
        SCOPED_TRACE(engineText + " " + std::to_string(code));
        const std::string said = db::engineMessage(code, engineText);
        EXPECT_TRUE(said.ends_with("（SQLite " + std::to_string(code) + "）")) << said;
        EXPECT_FALSE(english(said)) << said;
        const db::DbError error = db::engineError("执行语句", code, engineText);
        EXPECT_FALSE(english(error.description())) << error.description();
        EXPECT_FALSE(english(error.details())) << error.details();
    }
    // The findings of the engine's integrity check: how many, the pages and
    // the indexes they name.
    EXPECT_EQ(db::describeCheckFindings({"*** in database main ***", "Page 7 is never used",
                                         "Tree 4 page 9 cell 0: invalid page number 12",
                                         "row 5 missing from index city_name",
                                         "wrong # of entries in index city_name"}),
              "检查发现 4 处问题，涉及第 7、9、12 页，涉及索引 city_name");
    EXPECT_EQ(
        db::describeCheckFindings({"*** in database main ***\nMain freelist: size is 1 but should be 8\n"
                                   "Page 9 is never used"}),
        "检查发现 2 处问题，涉及第 9 页")
        << "several findings in one row, as SQLite hands them";
    EXPECT_EQ(db::describeCheckFindings({"ok"}), "检查未发现问题");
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
        {"10 MB of bytes that start no character",
         [] { requiredDate(std::string(10'000'000, '\x80'), "开始日期"); },
         "开始日期不正确: \"" + std::string(128, '\x80') + "…\""},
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
