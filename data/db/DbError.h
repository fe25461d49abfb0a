#pragma once

#include <stdexcept>
#include <string>

namespace tavik::db {

// A statement that failed: the operation the library was doing, the engine's
// error number and its description. Windows show description() in one box.
class DbError : public std::runtime_error {
public:
    DbError(std::string operation, int number, std::string description);

    const std::string& operation() const { return operation_; }
    int number() const { return number_; }
    const std::string& description() const { return description_; }

private:
    std::string operation_;
    int number_;
    std::string description_;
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
    QueryTooLarge = 10007, // a caller's query ran too long or returned too many rows
    BadBackup = 10008,     // a file offered for a restore
};

// The description of an engine error as the library reports it: the engine's
// own text, except where an operator needs plainer words -- a key that must
// be unique and is taken (a card number, a login name, a document number),
// and a lock another desk held for longer than the busy timeout.
std::string describeError(int code, const std::string& engineText);

} // namespace tavik::db
