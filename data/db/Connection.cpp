/*
 * Holds what both engines share: the process-wide lock wait, the default commit and rollback, and
 * the choice of engine for a location. openConnection() asks namesServer() about the text alone,
 * without touching disk or network, and builds the matching connection. The commit and rollback
 * here run as cached library statements, so the rules of Command::cached() apply to them.
 */
#include "db/Connection.h"

#include "db/Command.h"
#include "db/file/FileConnection.h"
#include "db/server/ServerConnection.h"

#include <atomic>

namespace tavik::db {

namespace {
// Milliseconds, starting at 30,000; atomic because threads with different connections share it.
std::atomic<std::int64_t> busyTimeoutMs{Connection::DefaultBusyTimeout.count()};
} // namespace

Connection::Connection(std::string path)
    : path_(std::move(path)), statements_(std::make_unique<StatementCache>()) {}

Connection::~Connection() = default;

std::chrono::milliseconds Connection::busyTimeout() {
    return std::chrono::milliseconds(busyTimeoutMs.load());
}

void Connection::setBusyTimeout(std::chrono::milliseconds timeout) {
    busyTimeoutMs.store(timeout.count());
}

// A connection is a URI, or libpq's key=value form, whose first word is one
// of its keywords; a file's path is anything else (a path may hold '=').
void Connection::commitUnit() {
    // Throws std::logic_error, not DbError, while a caller's statement is open on this connection;
    // rollbackUnit() does the same.
    Command::cached(*this, "COMMIT", "执行语句").execute();
}

void Connection::rollbackUnit() {
    Command::cached(*this, "ROLLBACK", "执行语句").execute();
}

bool namesServer(std::string_view location) {
    if (location.starts_with("postgresql://") || location.starts_with("postgres://"))
        return true;
    const auto blank = location.find_first_not_of(" \t");
    if (blank == std::string_view::npos)
        return false;
    // Blanks before the first keyword are dropped, so they do not spoil the comparison below.
    location.remove_prefix(blank);
    const auto equals = location.find('=');
    if (equals == std::string_view::npos)
        return false;
    // For "host = db1" the part before '=' is "host ", trimmed to "host", which matches. For
    // "data/a=b.db" it is "data/a", which matches nothing, so the location is a file.
    std::string_view keyword = location.substr(0, equals);
    while (!keyword.empty() && (keyword.back() == ' ' || keyword.back() == '\t'))
        keyword.remove_suffix(1);
    static constexpr std::string_view Keywords[] = {"host",
                                                    "hostaddr",
                                                    "port",
                                                    "dbname",
                                                    "user",
                                                    "passfile",
                                                    "service",
                                                    "sslmode",
                                                    "sslrootcert",
                                                    "sslcert",
                                                    "sslkey",
                                                    "connect_timeout",
                                                    "application_name",
                                                    "options",
                                                    "target_session_attrs",
                                                    "keepalives",
                                                    "gssencmode",
                                                    "channel_binding"};
    // The whole word must match, case included: "Host=db1" is taken for a file. Later keywords in
    // the text are not looked at.
    for (const std::string_view known : Keywords)
        if (keyword == known)
            return true;
    return false;
}

std::unique_ptr<Connection> openConnection(const std::string& location, Connection::Mode mode) {
    if (namesServer(location))
        return std::make_unique<ServerConnection>(location, mode);
    // The file engine is the fallback, so text not recognised as a server is used as a path.
    return std::make_unique<FileConnection>(location, mode);
}

} // namespace tavik::db
