/*
 * Finds the PostgreSQL server the tests use and makes, shares and drops databases on it. The
 * operations that change databases read the settings through requiredTestServer() and open a
 * connection of their own, which closes when they return. New databases are handed out as conninfo
 * strings that differ from the server's in dbname, and dropTestDatabase() takes such a string
 * back. Failures are thrown as std::runtime_error, with the text of what was being done where a
 * connection or statement fails.
 */
#include "support/TestServer.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

namespace tavik::test {

namespace {

// The lines `export NAME='value'` that scripts/test-server.sh writes.
std::map<std::string, std::string> readEnvFile(const std::string& path) {
    // A file that cannot be opened leaves the map empty, which testServer() takes as no server.
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view exportWord = "export ";
        if (line.starts_with(exportWord))
            line.erase(0, exportWord.size());
        // Only the first equals sign splits the line, so a conninfo value stays whole: A='host=x
        // port=5' gives the name A and the value host=x port=5.
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string value = line.substr(equals + 1);
        // One outer pair of quotes is taken off; the size check keeps a lone quote from counting
        // as both ends.
        if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
            value = value.substr(1, value.size() - 2);
        values[line.substr(0, equals)] = value;
    }
    return values;
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// Messages from libpq usually end in a newline, which would break up the texts they are built
// into. A null message gives an empty string.
std::string trimmed(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

Connection connectTo(const std::string& conninfo, const std::string& doing) {
    // A failed attempt still yields a PGconn, which holds the error text and must be freed; the
    // owner frees it when the throw below leaves.
    Connection connection(PQconnectdb(conninfo.c_str()), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error(
            doing + ": cannot reach the test server: " + trimmed(PQerrorMessage(connection.get())));
    return connection;
}

void execute(PGconn* connection, const std::string& sql, const std::string& doing) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    // A null result reads as a fatal error and so throws too. Tuples count as success because the
    // advisory lock calls are SELECTs.
    const auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(doing + ": " + trimmed(PQerrorMessage(connection)));
}

std::string quotedIdentifier(PGconn* connection, const std::string& name) {
    std::unique_ptr<char, decltype(&PQfreemem)> quoted(
        PQescapeIdentifier(connection, name.c_str(), name.size()), &PQfreemem);
    if (!quoted)
        throw std::runtime_error("quoting " + name + ": " + trimmed(PQerrorMessage(connection)));
    // The returned string is a copy, made before libpq's buffer is freed; it includes the
    // surrounding double quotes.
    return quoted.get();
}

// The options a conninfo string sets itself, as libpq reads it.
std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> parsed(const std::string& conninfo) {
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(conninfo.c_str(), &error), &PQconninfoFree);
    if (!options) {
        // The text belongs to libpq, so it is copied before it is freed and then thrown.
        const std::string message = trimmed(error);
        PQfreemem(error);
        throw std::runtime_error("reading the conninfo \"" + conninfo + "\": " + message);
    }
    return options;
}

// Names unique on a server that other runs share, or that a killed run left
// databases on: the process, a count within it, and a number drawn once.
std::string freshDatabaseName() {
    // The mask keeps the number to 8 digits, so a name has at most 41 characters, within
    // PostgreSQL's usual limit of 63 bytes. The atomic count keeps threads of one process apart.
    static const unsigned drawn = std::random_device{}() & 0xffffffu;
    static std::atomic<int> count = 0;
    return "tavik_test_" + std::to_string(getpid()) + "_" + std::to_string(++count) + "_" +
           std::to_string(drawn);
}

} // namespace

// The first source that is set decides: the file named by TAVIK_TEST_SERVER_ENV_FILE, then the
// variables themselves, then the file fixed at build time. A chosen file that names no server
// gives nullopt, without trying the next source.
std::optional<ServerSettings> testServer() {
    std::map<std::string, std::string> values;
    const char* given = std::getenv("TAVIK_TEST_SERVER");
    if (const char* own = std::getenv("TAVIK_TEST_SERVER_ENV_FILE"); own != nullptr && *own != '\0') {
        values = readEnvFile(own); // a server started for the tests that take it away
        if (values["TAVIK_TEST_SERVER"].empty())
            return std::nullopt;
    } else if (given != nullptr && *given != '\0') {
        for (const char* name : {"TAVIK_TEST_SERVER", "TAVIK_TEST_SERVER_TCP", "TAVIK_TEST_SERVER_ADMIN",
                                 "TAVIK_TEST_SERVER_DIR", "TAVIK_TEST_PG_CTL", "TAVIK_TEST_PGDATA"}) {
            const char* value = std::getenv(name);
            // An unset variable becomes an empty string, since a std::string cannot be made from a
            // null pointer.
            values[name] = value != nullptr ? value : "";
        }
    } else {
        values = readEnvFile(TAVIK_TEST_SERVER_ENV);
        if (values["TAVIK_TEST_SERVER"].empty())
            return std::nullopt;
    }
    return ServerSettings{values["TAVIK_TEST_SERVER"],       values["TAVIK_TEST_SERVER_TCP"],
                          values["TAVIK_TEST_SERVER_ADMIN"], values["TAVIK_TEST_SERVER_DIR"],
                          values["TAVIK_TEST_PG_CTL"],       values["TAVIK_TEST_PGDATA"]};
}

ServerSettings requiredTestServer() {
    auto server = testServer();
    if (!server)
        throw std::runtime_error(
            "no PostgreSQL server for the tests: run them through ctest, or start one with "
            "scripts/test-server.sh start DIR and `. DIR/server.env` (or set TAVIK_TEST_SERVER)");
    return *server;
}

// Parsing first means a URI works as well as a keyword list. Options that were not given have a
// null value and are left out: host=/tmp dbname=a with the new name b gives host='/tmp'
// dbname='b'.
std::string withDatabase(const std::string& conninfo, const std::string& dbname) {
    const auto quoted = [](const std::string& value) {
        std::string text = "'";
        for (const char c : value) {
            // Within a quoted conninfo value, a backslash must precede quotes and backslashes, so
            // it's becomes 'it\'s'.
            if (c == '\'' || c == '\\')
                text += '\\';
            text += c;
        }
        return text + "'";
    };
    std::string result;
    const auto options = parsed(conninfo);
    for (const auto* option = options.get(); option->keyword != nullptr; ++option) {
        if (option->val != nullptr && std::string_view(option->keyword) != "dbname")
            result += std::string(option->keyword) + "=" + quoted(option->val) + " ";
    }
    return result + "dbname=" + quoted(dbname);
}

// PostgreSQL refuses to copy a template that other sessions are connected to, so nobody may hold a
// connection to `from` meanwhile.
std::string makeTestDatabase(const std::string& from) {
    const ServerSettings server = requiredTestServer();
    const std::string name = freshDatabaseName();
    const std::string doing = "making the test database " + name;
    const Connection connection = connectTo(server.conninfo, doing);
    // Copied file by file, not through the write-ahead log: a club is made
    // for every server test, and this takes half the time.
    execute(connection.get(),
            "CREATE DATABASE " + quotedIdentifier(connection.get(), name) + " TEMPLATE " +
                quotedIdentifier(connection.get(), from) +
                " ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' STRATEGY FILE_COPY",
            doing);
    return withDatabase(server.conninfo, name);
}

std::string sharedTemplate(const std::string& name, const std::function<void(const std::string&)>& fill) {
    const ServerSettings server = requiredTestServer();
    const std::string doing = "making the template database " + name;
    // The advisory lock belongs to this session, so the connection has to stay open until the
    // template is named. If the process dies, the server releases the lock with the session.
    const Connection connection = connectTo(server.conninfo, doing);
    // One process of the run makes it; the others wait for it here.
    execute(connection.get(), "SELECT pg_advisory_lock(7391)", doing);
    // The literal comes back with its quotes, ready to be put into the query.
    char* literal = PQescapeLiteral(connection.get(), name.c_str(), name.size());
    const std::string query = "SELECT 1 FROM pg_database WHERE datname = " + std::string(literal);
    PQfreemem(literal);
    PGresult* found = PQexec(connection.get(), query.c_str());
    const bool made = PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) == 1;
    PQclear(found);
    try {
        if (!made) {
            // Made whole under a scratch name, then named: a run killed
            // part-way leaves no half-made template behind that name.
            const std::string scratch = makeTestDatabase();
            // `fill` must leave no connection open to the scratch database, because PostgreSQL
            // will not rename a database that other sessions use.
            fill(scratch);
            std::string scratchName;
            const auto options = parsed(scratch);
            for (const auto* option = options.get(); option->keyword != nullptr; ++option)
                if (option->val != nullptr && std::string_view(option->keyword) == "dbname")
                    scratchName = option->val;
            execute(connection.get(),
                    "ALTER DATABASE " + quotedIdentifier(connection.get(), scratchName) + " RENAME TO " +
                        quotedIdentifier(connection.get(), name),
                    doing);
        }
    } catch (...) {
        // The result of the unlock is ignored, so that the first error is the one that reaches the
        // caller.
        PQclear(PQexec(connection.get(), "SELECT pg_advisory_unlock(7391)"));
        throw;
    }
    execute(connection.get(), "SELECT pg_advisory_unlock(7391)", doing);
    return name;
}

void dropTestDatabase(const std::string& database) {
    std::string name = database;
    // An equals sign or "://" marks a conninfo or URI, whose dbname is used; other text is taken
    // as the bare name. The names freshDatabaseName() makes contain neither.
    if (database.find('=') != std::string::npos || database.find("://") != std::string::npos) {
        name.clear();
        const auto options = parsed(database);
        for (const auto* option = options.get(); option->keyword != nullptr; ++option) {
            if (option->val != nullptr && std::string_view(option->keyword) == "dbname")
                name = option->val;
        }
    }
    if (name.empty())
        throw std::runtime_error("dropping a test database: none is named in \"" + database + "\"");
    const ServerSettings server = requiredTestServer();
    const std::string doing = "dropping the test database " + name;
    const Connection connection = connectTo(server.conninfo, doing);
    // IF EXISTS lets a database that is already gone pass, and FORCE ends sessions still connected
    // to it, which would otherwise make the drop fail.
    execute(connection.get(),
            "DROP DATABASE IF EXISTS " + quotedIdentifier(connection.get(), name) + " WITH (FORCE)", doing);
}

} // namespace tavik::test
