/*
 * Tests run the database layer against a seeded test database: connections, commands with bound
 * values, record sets and units of work. Some use db::Command on a connection from connect();
 * others go through eTavecDBCall, where ExecuteSql leaves its result in SqlResultRs(). What was
 * written is then read back with count() and scalar(), not taken from the record set that wrote
 * it. Facades made while a UnitOfWork is alive write through that unit, so their rows last only if
 * it commits.
 */
#include "core/PasswordHash.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/EditableRecordSet.h"
#include "db/RecordSet.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "facade/FacadeFrame.h"
#include "support/TestDatabase.h"

#include <fstream>

namespace tavik {
namespace {

class DatabaseLayerTest : public test::TestDatabase {
protected:
    // Two operators besides the seeded admin.
    void addOperators() {
        // One operator has a Powers list and the other NULL. Both come after the admin in
        // EmployeeID order, so the admin stays the first row.
        exec("INSERT INTO employee (EmployeeName, UserN, Powers) VALUES ('张三', 'zhang', ',1,'), "
             "('李四', 'li', NULL)");
    }
};

TEST_F(DatabaseLayerTest, ConnectionRefusesFilesThatAreNotDatabases) {
    const std::string notDatabase = path() + ".txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // connection opens the file.
    std::ofstream(notDatabase) << "just some text that is not a database file at all";
    EXPECT_THROW(db::FileConnection{notDatabase}, db::DbError);
    EXPECT_THROW(db::FileConnection{path() + ".missing"}, db::DbError);
    // SQLite's default open creates a missing file; a refused open must not leave an empty
    // database behind.
    EXPECT_FALSE(std::filesystem::exists(path() + ".missing"));
}

TEST_F(DatabaseLayerTest, CommandsBindValuesAndReportRowsChanged) {
    const auto connectionOpened = connect();
    db::Connection& connection = *connectionOpened;
    db::Command insert(connection, "INSERT INTO tx (qx) VALUES (?)");
    // Pasted into the SQL, the quote would end the literal and the dashes start a comment; bound,
    // they are plain text.
    EXPECT_EQ(insert.bind({std::string("a'b--c")}).execute(), 1);
    // The same command is bound and run again, so the new value has to replace the earlier one.
    EXPECT_EQ(insert.bind({db::null()}).execute(), 1);
    db::Command update(connection, "UPDATE tx SET qx = ? WHERE qx = ?");
    EXPECT_EQ(update.bind({std::string("x"), std::string("nothing matches")}).execute(), 0);
    EXPECT_THROW(db::Command(connection, "UPDATE tx SET qx = ?").bind({}),
                 db::DbError); // marker without value
    // The constructor alone throws: an unknown table is reported before anything is bound or run.
    EXPECT_THROW(db::Command(connection, "SELECT * FROM no_such_table"), db::DbError);
    try {
        db::Command(connection, "UPDATE tx SET qx = ?").bind(2, std::string("past the markers"));
        ADD_FAILURE() << "a value bound past the statement's markers";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), 25) << "a marker out of range, on either engine (SQLite's 25)";
    }
    EXPECT_EQ(scalar("SELECT qx FROM tx WHERE qx LIKE 'a%'"), "a'b--c");
}

TEST_F(DatabaseLayerTest, RecordSetShowsValuesInDisplayForm) {
    // The date loses the leading zeros of month and hour but keeps those of minutes and seconds;
    // 30.0 drops its fraction and 12.5 keeps it.
    exec("CREATE TABLE t (d DATETIME, r REAL, i INTEGER, s TEXT);"
         "INSERT INTO t VALUES ('2010-05-27 09:05:03', 30.0, 7, '  padded  '), (NULL, 12.5, NULL, '')");
    const auto connectionOpened = connect();
    db::Connection& connection = *connectionOpened;
    db::Command command(connection, "SELECT d, r, i, s FROM t ORDER BY rowid");
    // The record set already stands on the first row here, so values are read before any
    // moveNext().
    auto rs = command.open();
    EXPECT_EQ(rs.text(0), "2010-5-27 9:05:03");
    EXPECT_EQ(rs.text(1), "30");
    EXPECT_EQ(rs.text(2), "7");
    EXPECT_EQ(rs.text(3), "padded");
    EXPECT_EQ(rs.columnIndex("S"), 3);
    rs.moveNext();
    // text() gives "" for NULL, so isNull() is what tells it from an empty string.
    EXPECT_TRUE(rs.isNull(0));
    EXPECT_EQ(rs.text(0), "");
    EXPECT_EQ(rs.text(1), "12.5");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

TEST_F(DatabaseLayerTest, EditableRecordSetAddsChangesAndDeletesRowsByKey) {
    addOperators();
    eTavecDBCall dbc;
    dbc.ExecuteSql("SELECT * FROM employee ORDER BY EmployeeID");
    auto& rs = dbc.SqlResultRs();
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field("usern"), "admin");
    EXPECT_THROW(rs.field("NoSuchColumn"), db::DbError);

    // Fields set after addNew() are held until update() writes them as one row; the open set then
    // counts it without a new query.
    rs.addNew();
    rs.setField("UserN", "wang");
    rs.setField("EmployeeName", "王五");
    rs.setField("Powers", ",2,");
    rs.update();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE UserN = 'wang' AND Powers = ',2,'"), 1);

    dbc.ExecuteSql("SELECT * FROM employee WHERE UserN = ?", {std::string("ZHANG")}); // names ignore case
    ASSERT_EQ(dbc.SqlResultRs().recordCount(), 1);
    dbc.SqlResultRs().update(); // nothing pending: changes nothing
    dbc.SqlResultRs().setField("EmployeeName", "张三丰");
    dbc.SqlResultRs().update();
    EXPECT_EQ(scalar("SELECT EmployeeName FROM employee WHERE UserN = 'zhang'"), "张三丰");
    // Exactly one row has the new name, so the update reached the current row and no other.
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE EmployeeName = '张三丰'"), 1);

    dbc.ExecuteSql("SELECT * FROM employee WHERE UserN = 'li'");
    dbc.SqlResultRs().deleteCurrent();
    EXPECT_EQ(dbc.SqlResultRs().recordCount(), 0);
    EXPECT_TRUE(dbc.SqlResultRs().eof());
    EXPECT_EQ(count("SELECT count(*) FROM employee WHERE UserN = 'li'"), 0);
    // Three at the start, one added, one deleted: 3 + 1 - 1 = 3.
    EXPECT_EQ(count("SELECT count(*) FROM employee"), 3);
}

TEST_F(DatabaseLayerTest, EditableRecordSetNeverHandsOutPasswords) {
    eTavecDBCall dbc;
    dbc.ExecuteSql("SELECT * FROM employee WHERE UserN = 'admin'");
    auto& rs = dbc.SqlResultRs();
    // Assigned as plain text, the password is stored as a hash, with the trailing blank dropped
    // first.
    rs.setField("Password", "s3cret ");
    rs.update();
    const std::string stored = scalar("SELECT Password FROM employee WHERE UserN = 'admin'");
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(verifyPassword("s3cret", stored)); // trailing blanks are not part of it
    EXPECT_FALSE(verifyPassword("S3cret", stored));

    dbc.ExecuteSql("SELECT * FROM employee WHERE UserN = 'admin'");
    // Reading the field gives an empty text although the row holds a hash, which is why the hash
    // was fetched with scalar() above.
    EXPECT_EQ(dbc.SqlResultRs().field("Password"), "");
}

TEST_F(DatabaseLayerTest, GenericQueryOpensOnlyOneSelectAndSwallowsFailures) {
    eTavecDBCall dbc;
    // The second text starts as a valid SELECT, so looking at its first word would not be enough
    // to refuse it.
    for (const char* text : {"DELETE FROM employee", "SELECT * FROM employee; DELETE FROM employee",
                             "not sql at all", "SELECT * FROM no_such_table", ""}) {
        dbc.ExecuteSql(text);
        EXPECT_FALSE(dbc.SqlResultRs().isOpen()) << text;
        // ExecuteSql itself does not throw; the failure shows as a closed record set, and using
        // that throws.
        EXPECT_THROW(dbc.SqlResultRs().recordCount(), db::DbError) << text;
    }
    EXPECT_EQ(count("SELECT count(*) FROM employee"), 1);

    dbc.ExecuteSql("SELECT e.UserN, f.UserN AS other FROM employee e, employee f"); // a join: not editable
    ASSERT_TRUE(dbc.SqlResultRs().isOpen());
    EXPECT_THROW(dbc.SqlResultRs().setField("UserN", "x"), db::DbError);
    dbc.ExecuteSql("SELECT UserN FROM employee"); // no key: readable, not editable
    EXPECT_THROW(dbc.SqlResultRs().addNew(), db::DbError);
}

TEST_F(DatabaseLayerTest, UnitOfWorkKeepsNothingUnlessCommitted) {
    try {
        db::UnitOfWork work;
        eTavecDBCall first;
        first.AddProvince("浙江");
        eTavecDBCall second; // a second object shares the unit's connection
        EXPECT_EQ(second.ShowProvince()->size(), 1u);
        second.AddProvince("江苏");
        // Unwinding destroys the unit without a commit, which undoes the rows of both objects.
        throw std::runtime_error("a failure midway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count("SELECT count(*) FROM province"), 0);

    {
        db::UnitOfWork work;
        eTavecDBCall dbc;
        dbc.AddProvince("浙江");
        {
            db::UnitOfWork inner; // nested: a savepoint, undone on its own
            eTavecDBCall().AddProvince("江苏");
        }
        // Commits the outer unit only; the inner one has already ended uncommitted, so 浙江 stays
        // and 江苏 is gone.
        work.commit();
    }
    EXPECT_EQ(count("SELECT count(*) FROM province"), 1);
    EXPECT_EQ(scalar("SELECT provincename FROM province"), "浙江");
    EXPECT_FALSE(db::UnitOfWork::current());
}

TEST_F(DatabaseLayerTest, UnitOfWorkOnAMissingFileFailsAndCreatesNothing) {
    useMissingDatabase();
    EXPECT_THROW(db::UnitOfWork{}, db::DbError);
    EXPECT_FALSE(std::filesystem::exists(std::getenv("TAVIK_DB")));
}

TEST_F(DatabaseLayerTest, LockedDatabaseMakesAFacadeUnconnected) {
    // Set before the facade is built, since its constructor does the waiting; 300 ms keeps the
    // test short.
    db::Connection::setBusyTimeout(std::chrono::milliseconds(300));
    const auto lockerOpened = connect();
    db::Connection& locker = *lockerOpened;
    // An exclusive transaction shuts out readers too in SQLite's rollback-journal mode, so even a
    // facade that only reads cannot get in.
    locker.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
    eTavecDBCall dbc; // waits out the busy timeout, then gives up with the two boxes
    // The timeout is a static setting and would otherwise carry over into later tests in this
    // process.
    db::Connection::setBusyTimeout(db::Connection::DefaultBusyTimeout);
    EXPECT_FALSE(dbc.isConnected());
    EXPECT_EQ(messages().size(), 2u);
    // Queries on an unconnected facade return an empty result instead of throwing.
    EXPECT_FALSE(dbc.RShopSearch());
    locker.exec("ROLLBACK");
}

} // namespace
} // namespace tavik
