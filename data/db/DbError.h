#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tavik::db {

// A statement that failed: the operation the library was doing, the engine's
// error number and its description. Windows show description() in one box,
// with details() (the engine's own text, when the description is plainer
// words for it) in the box's details part.
class DbError : public std::runtime_error {
public:
    DbError(std::string operation, int number, std::string description, std::string details = {});

    const std::string& operation() const { return operation_; }
    int number() const { return number_; }
    const std::string& description() const { return description_; }
    const std::string& details() const { return details_; }

private:
    std::string operation_;
    int number_;
    std::string description_;
    std::string details_;
};

// Error numbers the library uses for refusals of its own (bad input caught
// before a statement runs). They lie outside SQLite's result codes.
enum LibraryError : int {
    BadDate = 10001,
    BadNumber = 10002,
    BadQuery = 10003,
    NotConnected = 10004,
    BadArgument = 10005,
    NotUpdatable = 10006,
    QueryTooLarge = 10007,    // a caller's query ran too long or returned too many rows
    BadBackup = 10008,        // a file offered for a restore
    NotClubDatabase = 10009,  // a database file without this system's tables and columns
    DatabaseReplaced = 10010, // another club's file in place of the one this desk served
    DatabaseInDoubt = 10011,  // a file that cannot tell whose it is now: caught while being copied in
    ServerLost = 10012,       // the club's server cannot be reached, or the session with it ended
};
// What a desk first says when the club's server cannot be reached.
inline constexpr const char* ServerUnreachable = "连接远程数据库出错";

// What is wrong with the club's database file, as opening it finds out.
enum class FileFault {
    Missing,         // no file at the path
    Folder,          // a folder at the path
    NoPermission,    // the file may not be read
    CannotOpen,      // opening failed for another reason
    ReadError,       // reading it failed (the disk, or the file system)
    Empty,           // a file of no bytes: a copy gone wrong
    NotADatabase,    // some other kind of file (a text, a document)
    Damaged,         // a database whose header or schema is damaged
    NotClubDatabase, // another program's database, or tables of other columns
    Replaced,        // another database (another identity) in place of the one this desk served
    InDoubt,         // a file caught while being copied in: no identity, or replaced at each try
};
// One sentence naming the file, saying what is wrong and what to do.
std::string describeFileFault(FileFault fault, const std::string& path);
// The details of a file caught while being copied in (FileFault::InDoubt):
// the copy not yet whole, and what gave it away.
std::string copyNotWhole(const std::string& finding);

// The description of an engine error as the library reports it: one
// sentence in the operator's words that says what to do, for the failures
// a desk meets (a key that must be unique and is taken, a lock another desk
// held past the busy timeout, a full disk, a file that cannot be written, is
// damaged or cannot be opened, a search text too long); for anything else,
// what the engine said (engineMessage).
std::string describeError(int code, const std::string& engineText);
// The same for a server's failure, given the library's number for its kind:
// where describeError says what the file's engine said, this says it
// without the file engine's code (serverMessage holds the server's).
std::string describeServerError(int code, const std::string& engineText);
// What the engine said of a failure, in the operator's language, for a
// refusal's details: what failed by its result code, with the names the
// engine's text gives (a table, a column, a key) and the code's number for
// whoever supports the club ("数据库文件已损坏（SQLite 11）").
std::string engineMessage(int code, const std::string& engineText);
// The same for a server's failure: the server's own text, with the names
// said as the file's engine's are where it says alike, and its SQLSTATE
// ("permission denied for table jf（PostgreSQL 42501）").
std::string serverMessage(const std::string& engineText, std::string_view state);
// The error an engine failure throws: describeError's description, and
// engineMessage as its details when the description puts it in other words.
DbError engineError(std::string operation, int code, const std::string& engineText);
// What the system said of a file it could not make, open or place (an
// errno), in the operator's language.
std::string systemErrorText(int error);
// The findings of SQLite's integrity or quick check ("ok" when there are
// none), in the operator's language: how many, and the pages they name.
std::string describeCheckFindings(const std::vector<std::string>& findings);

} // namespace tavik::db
