#pragma once

#include "core/DateText.h"
#include "db/Connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::test {

// A fresh database file made from the shipped schema and rows, in a folder of
// its own under testFolderBase(), which every facade object of the test opens
// ($TAVIK_DB points at it). Library message boxes are captured in messages();
// the clock is fixed at 2010-05-27 09:05:03.
// A test may shorten the busy timeout, the wait for a file being copied in
// and the limits of caller queries: they are set back when it ends.
class TestDatabase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& path() const { return path_; }
    std::vector<std::string>& messages() { return messages_; }

    // A connection of the test's own to its database, of the engine it is on.
    std::unique_ptr<db::Connection> connect() const { return db::openConnection(path_); }
    // Runs SQL directly on the file (fixtures, and checking what was stored).
    void exec(const std::string& sql);
    // Runs SQL that stores what only an older file or a tool stores (text in
    // an amount column, a blob, bytes that are not UTF-8): on the file, as
    // exec(); on the server, the way such values reach one: the club is
    // backed up into a file, the SQL run there, and the file copied onto a
    // new database (tavik-copydb), which the test then uses: a facade
    // object made before keeps the database it had.
    void storeAsAnOlderFile(const std::string& sql);
    // The first column of the first row as raw stored text ("" for none/NULL).
    std::string scalar(const std::string& sql);
    // The first row's columns as raw stored text, joined by `separator`.
    std::string row(const std::string& sql, const std::string& separator = "|");
    // The same of another file.
    static std::string scalarIn(const std::string& file, const std::string& sql);
    std::int64_t count(const std::string& sql);

    // A trigger `name` refusing every `event` (INSERT, UPDATE or DELETE) of
    // `table` with `message`, as a database refuses a change (the file's
    // RAISE(ABORT), the server's SQLSTATE 23T01), in the engine's own SQL;
    // and its removal.
    void refuseChanges(const std::string& name, const std::string& event, const std::string& table,
                       const std::string& message);
    void dropRefusal(const std::string& name, const std::string& table);

    // Points the facade at a file that does not exist.
    void useMissingDatabase();
    // Damages the first page of a table and of each of its indexes, as a
    // failing disk would: every read or write of the table then fails
    // (SQLITE_CORRUPT),
    // while the file still opens as this club's database. Every connection
    // drops the pages it had read, as after another desk's write.
    void damageTable(const std::string& table);
    // The record beside `file` says the desks served its content as it is
    // now (ContentRecord.h): a file the test puts in place as the club's
    // file the desks were serving, or whose bytes it changed as a failing
    // disk changes them (no time of the file moves), is no copy a desk must
    // wait for.
    static void asServed(const std::string& file);

    static constexpr DateTime FixedNow{2010, 5, 27, 9, 5, 3};

private:
    std::filesystem::path folder_;
    std::string path_;
    std::vector<std::string> messages_;
};

// Whether the tests run on the test server (TAVIK_TEST_ENGINE=server, set
// by ctest for the tests registered a second time with the label server):
// then TestDatabase makes each test's club on the server
// (support/TestServer.h) and path() is its connection.
bool onServer();

// Where test databases go: a memory-backed folder ($XDG_RUNTIME_DIR, else
// /dev/shm) where one exists, else the temporary folder. Each test makes its
// own folder there, readable by its user only.
std::filesystem::path testFolderBase();

// Reads a whole text file (schema, seed, exported files).
std::string readTextFile(const std::string& path);

// The schema of a club file: every table, index and trigger as SQLite keeps
// it, a line each ("type name table: statement"), sorted; statistics left
// out (they are gathered, not made by the schema).
std::vector<std::string> schemaObjectsOf(const std::string& file);

// Whether a text holds a Latin letter: what the library says in the
// operator's language holds none but the names it quotes.
bool holdsLatinLetters(std::string_view text);

} // namespace tavik::test
