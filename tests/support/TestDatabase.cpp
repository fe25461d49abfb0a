/*
 * Gives each test a club of its own, as a file or as a server database, and the means to change,
 * read and damage it. SetUp() makes the database, points $TAVIK_DB at it and fixes the clock and
 * message hook; the SQL helpers then open connections to path_, whichever engine it names.
 * TearDown() puts the process-wide settings back before it removes the database and folder.
 * onServer() picks the engine from the environment, so its answer must stay the same throughout a
 * test.
 */
#include "support/TestDatabase.h"

#include "core/Clock.h"
#include "core/MessageHook.h"
#include "db/CallerQuery.h"
#include "db/ClubCopy.h"
#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"
#include "db/ThreadConnection.h"
#include "db/file/ContentRecord.h"
#include "db/file/FileConnection.h"
#include "db/server/ServerClub.h"
#include "db/server/ServerCopy.h"
#include "db/server/ServerSchema.h"
#include "db/server/ServerShape.h"
#include "support/TestServer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <linux/magic.h>
#include <sstream>
#include <sys/statfs.h>
#include <unistd.h>

namespace tavik::test {

// Binary mode keeps line ends as they are stored. A file that cannot be opened gives an empty
// text, not an error.
std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> schemaObjectsOf(const std::string& file) {
    db::FileConnection connection(file, db::Connection::Mode::ReadOnly);
    // The backslash makes the underscore literal; LIKE would otherwise let it match any one
    // character.
    db::Command rows(connection,
                     "SELECT type || ' ' || name || ' ' || tbl_name || ': ' || sql FROM sqlite_master "
                     "WHERE name NOT LIKE 'sqlite\\_stat%' ESCAPE '\\'");
    std::vector<std::string> lines;
    for (auto row = rows.open(); !row.eof(); row.moveNext())
        lines.push_back(row.rawText(0));
    // Sorting makes two files comparable even when their objects were created in a different
    // order.
    std::ranges::sort(lines);
    return lines;
}

// Works on UTF-8 byte by byte: the bytes of a character outside ASCII are all 0x80 or above, so
// none can pass for a letter here.
bool holdsLatinLetters(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

namespace {
// Write and search permission are both needed to make a test's folder inside; a folder that fails
// any of these tests is passed over.
bool memoryBacked(const std::filesystem::path& folder) {
    struct statfs fs {};
    return !folder.empty() && ::statfs(folder.c_str(), &fs) == 0 &&
           (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}
} // namespace

std::filesystem::path testFolderBase() {
    // Chosen once per process, so a later change of $XDG_RUNTIME_DIR does not move the base. An
    // unset variable becomes an empty path, which memoryBacked() turns down.
    static const std::filesystem::path base = [] {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        for (const std::filesystem::path candidate : {runtime ? runtime : "", "/dev/shm"})
            if (memoryBacked(candidate))
                return candidate;
        return std::filesystem::temp_directory_path();
    }();
    return base;
}

bool onServer() {
    const char* engine = std::getenv("TAVIK_TEST_ENGINE");
    return engine && std::string_view(engine) == "server";
}

namespace {
// A club on the test server, made from a template of the shipped schema
// and rows that the run's first test makes (named by what it holds, so a
// changed schema makes another).
std::string makeServerClub() {
    // Runs once per process; later tests only copy the template. If it throws, the static stays
    // unset and the next call tries again.
    static const std::string made = [] {
        const std::string schema = readTextFile(TAVIK_SCHEMA_FILE);
        const std::string seed = readTextFile(TAVIK_SEED_FILE);
        // The hash covers the schema, the seed rows, the server functions and the shape record, so
        // a change in one of them leads to another template name instead of reusing an outdated
        // database.
        const std::size_t holds = std::hash<std::string>{}(schema + seed + db::server::serverFunctionsSql() +
                                                           db::server::shapeRecordSql(schema));
        // The prefix takes 11 characters and the padded hash 16, so 27 and the terminator fit in
        // the 40.
        char name[40];
        std::snprintf(name, sizeof name, "tavik_club_%016zx", holds);
        return sharedTemplate(
            name, [&](const std::string& conninfo) { db::createServerClub(conninfo, schema, seed); });
    }();
    return makeTestDatabase(made);
}
} // namespace

void TestDatabase::SetUp() {
    std::string pattern = (testFolderBase() / "tavik-test-XXXXXX").string();
    // `made` points into `pattern`, which mkdtemp() changed in place; folder_ keeps its own copy.
    const char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr) << "no test folder under " << testFolderBase();
    folder_ = made;
    if (onServer()) {
        path_ = makeServerClub();
    } else {
        path_ = (folder_ / "tavik.db").string();
        db::FileConnection::createFile(path_, readTextFile(TAVIK_SCHEMA_FILE), readTextFile(TAVIK_SEED_FILE));
    }
    setenv("TAVIK_DB", path_.c_str(), 1);
    db::releaseThreadConnection(); // a test starts as a program does: no connection yet
    // The hook holds `this`, so TearDown() has to clear it before the test object is destroyed.
    setMessageHook([this](const std::string& text) { messages_.push_back(text); });
    Clock::setFixed(FixedNow);
}

// The thread's connection is released first, while its database still exists. The defaults are set
// back whether or not the test changed them, because they outlive the test object.
void TestDatabase::TearDown() {
    db::releaseThreadConnection();
    db::Connection::setBusyTimeout(db::Connection::DefaultBusyTimeout);
    db::setCopyWait({});
    db::CallerQuery::setLimits(db::CallerQuery::DefaultLimits);
    setMessageHook(nullptr);
    Clock::setFixed(std::nullopt);
    unsetenv("TAVIK_DB");
    // After storeAsAnOlderFile(), path_ names the replacement; that function has already dropped
    // the first database.
    if (onServer())
        dropTestDatabase(path_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

namespace {
// Rows a test inserts with IDs of its own (as a club's older rows hold them)
// move the file's AUTOINCREMENT mark past them; the server's identity keeps
// its count, so it is set past them here: the program's next row then takes
// the next ID on both engines.
void markInsertedIds(db::Connection& connection, const std::string& sql) {
    // Statement, table and key names are all lowered, so the search ignores the case the test
    // wrote them in.
    std::string lower = sql;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("insert") == std::string::npos)
        return;
    const auto& server = db::asServer(connection);
    for (const db::ShippedSchemaTable& table : db::shippedSchemaTables()) {
        std::string name(table.name), key(table.autoincrementKey);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The name must end where the match ends: for a table `club`, "into club (" and "into
        // club(" count, while "into clubs (" does not.
        const std::string into = "into " + name;
        const auto at = lower.find(into);
        if (key.empty() || at == std::string::npos ||
            (at + into.size() < lower.size() && lower[at + into.size()] != ' ' &&
             lower[at + into.size()] != '('))
            continue;
        // max() over an empty table gives NULL, which becomes mark 0 below.
        db::Command highest(connection, "SELECT max(" + key + ") FROM " + name);
        auto rs = highest.open();
        const std::int64_t mark = rs.eof() || rs.isNull(0) ? 0 : rs.integer(0);
        // The mark is only ever raised: with a highest ID of 40 and a count at 12 it becomes 40,
        // but with a count at 50 it stays, so IDs already given out are not given again.
        if (mark > db::server::identityMark(server, name, key, "测试"))
            db::server::setIdentityMark(server, name, key, mark, "测试");
    }
}
} // namespace

void TestDatabase::exec(const std::string& sql) {
    const auto connection = db::openConnection(path_);
    connection->exec(sql);
    if (onServer())
        markInsertedIds(*connection, sql);
}

// `message` is put between single quotes as it stands, so an apostrophe in it has to come doubled.
// The names are not quoted either.
void TestDatabase::refuseChanges(const std::string& name, const std::string& event, const std::string& table,
                                 const std::string& message) {
    if (!onServer()) {
        exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " BEGIN SELECT RAISE(ABORT, '" +
             message + "'); END");
        return;
    }
    // The server's trigger needs a function to run, which gets the trigger's name so that
    // dropRefusal() can find both. It needs no RETURN, as the exception ends it.
    exec("CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
         "RAISE EXCEPTION USING ERRCODE = '23T01', MESSAGE = '" + message + "'; END $$; CREATE TRIGGER " +
         name + " BEFORE " + event + " ON " + table + " FOR EACH ROW EXECUTE FUNCTION " + name + "()");
}

void TestDatabase::dropRefusal(const std::string& name, const std::string& table) {
    // The trigger goes first: PostgreSQL refuses to drop a function that a trigger still depends
    // on.
    exec(onServer() ? "DROP TRIGGER " + name + " ON " + table + "; DROP FUNCTION " + name + "()"
                    : "DROP TRIGGER " + name);
}

void TestDatabase::storeAsAnOlderFile(const std::string& sql) {
    if (!onServer()) {
        exec(sql);
        return;
    }
    db::releaseThreadConnection();
    const std::string file = (folder_ / "older.db").string();
    // A second call in the same test must not meet the file of the first.
    std::filesystem::remove(file);
    db::backupClub(path_, file);
    // The temporary connection is destroyed at the end of this statement, before copyClub() reads
    // the file.
    db::FileConnection(file).exec(sql);
    const std::string moved = makeTestDatabase();
    db::copyClub(file, moved);
    // Dropped only once the copy has succeeded; if copyClub() throws, path_ still names the old
    // database and TearDown() can drop it.
    dropTestDatabase(path_);
    path_ = moved;
    setenv("TAVIK_DB", path_.c_str(), 1);
}

std::string TestDatabase::scalar(const std::string& sql) {
    return scalarIn(path_, sql);
}

// `file` may also be a server connection string, as scalar() passes path_. No row and a NULL both
// give an empty string, so a caller cannot tell them apart.
std::string TestDatabase::scalarIn(const std::string& file, const std::string& sql) {
    const auto connection = db::openConnection(file);
    db::Command command(*connection, sql);
    auto rs = command.open();
    return rs.eof() || rs.isNull(0) ? std::string() : rs.rawText(0);
}

std::string TestDatabase::row(const std::string& sql, const std::string& separator) {
    const auto connection = db::openConnection(path_);
    db::Command command(*connection, sql);
    auto rs = command.open();
    std::string joined;
    // A NULL column adds nothing but keeps its separator, so the columns stay countable: 1, NULL,
    // 'a' gives "1||a".
    for (int i = 0; !rs.eof() && i < rs.columnCount(); ++i)
        joined += (i ? separator : "") + (rs.isNull(i) ? std::string() : rs.rawText(i));
    return joined;
}

std::int64_t TestDatabase::count(const std::string& sql) {
    const auto connection = db::openConnection(path_);
    db::Command command(*connection, sql);
    auto rs = command.open();
    return rs.eof() ? 0 : rs.integer(0);
}

// Finds the pages through SQLite, then overwrites them in the raw file. The order matters: the
// change counter moves after the damage, and the content record is written last, when the bytes
// are final.
void TestDatabase::damageTable(const std::string& table) {
    ASSERT_FALSE(onServer()) << "a damaged page is the file's own failure";
    const std::int64_t pageSize = count("PRAGMA page_size");
    std::vector<std::int64_t> pages; // the first page of its rows and of each of its indexes
    {
        // The block ends this connection before the file is written behind SQLite's back.
        db::FileConnection connection(path_);
        // Page 1 is left out because it holds the file header and the root of the schema table;
        // without it the file would not open. Triggers have root page 0 and drop out too.
        db::Command roots(connection,
                          "SELECT rootpage FROM sqlite_master WHERE tbl_name = ? AND rootpage > 1");
        roots.bind({table});
        for (auto rs = roots.open(); !rs.eof(); rs.moveNext())
            pages.push_back(rs.integer(0));
    }
    ASSERT_FALSE(pages.empty()) << table;
    std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
    for (const std::int64_t page : pages) {
        // Pages count from 1: with a page size of 4096, page 3 starts at byte 8192.
        file.seekp((page - 1) * pageSize);
        file.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8); // no valid page type
    }
    // The file change counter (big-endian, at 24, and its copy at 92)
    // counted on, as a commit does: connections see another desk's write and
    // read their pages afresh.
    unsigned char counter[4] = {};
    file.seekg(24);
    file.read(reinterpret_cast<char*>(counter), 4);
    // Adds one with carry from the last byte: the loop goes on only while a byte wraps to 0, so 00
    // 00 01 FF becomes 00 00 02 00.
    for (int i = 3; i >= 0 && ++counter[i] == 0; --i) {
    }
    for (const int at : {24, 92}) {
        file.seekp(at);
        file.write(reinterpret_cast<const char*>(counter), 4);
    }
    // Closing flushes the buffered writes, so that asServed() looks at the damaged bytes.
    file.close();
    asServed(path_);
}

void TestDatabase::asServed(const std::string& file) {
    if (db::namesServer(file))
        return;
    // Nothing is recorded when the look gives no result.
    if (const auto damaged = db::lookUnderReadLock(file))
        db::ContentRecord::of(file).write({db::ContentVerdict::Kind::Served, *damaged, {}}, true);
}

// Only the variable changes: path_ keeps naming the test's real database, so exec() and scalar()
// still reach it, and TearDown() still removes it.
void TestDatabase::useMissingDatabase() {
    const std::string missing = (folder_ / "missing.db").string();
    setenv("TAVIK_DB", missing.c_str(), 1);
}

} // namespace tavik::test
