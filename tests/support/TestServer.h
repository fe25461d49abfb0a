#pragma once

// The PostgreSQL server of the test run. ctest starts one for the tests that
// ask for it (TAVIK_SERVER_TEST_PROPERTIES, tests/CMakeLists.txt) with
// scripts/test-server.sh, which writes how to reach it into server.env; a
// run given a server of its own ($TAVIK_TEST_SERVER) uses that one instead.
// Each test makes the databases it uses there and drops them again.

#include <functional>
#include <optional>
#include <string>

namespace tavik::test {

// How to reach the server: libpq conninfo strings (key=value or URI) and
// what the server's own folder holds. Only `conninfo` is sure to be there;
// a server given by $TAVIK_TEST_SERVER has the others where the
// environment names them too.
struct ServerSettings {
    std::string conninfo;      // the test role over the socket (TAVIK_TEST_SERVER)
    std::string tcpConninfo;   // the same over TCP, verified TLS (TAVIK_TEST_SERVER_TCP)
    std::string adminConninfo; // the superuser (TAVIK_TEST_SERVER_ADMIN)
    std::string dir;           // the server's folder (TAVIK_TEST_SERVER_DIR)
    std::string pgCtl;         // its pg_ctl (TAVIK_TEST_PG_CTL)
    std::string pgData;        // its data folder (TAVIK_TEST_PGDATA)
};

// The server as the server.env file $TAVIK_TEST_SERVER_ENV_FILE names says
// (a server of their own for the tests that stop it), else as the
// environment names it ($TAVIK_TEST_SERVER and the rest), else as the run's
// server.env says; none when neither is there (a server
// test started by hand without `scripts/test-server.sh start`).
std::optional<ServerSettings> testServer();

// The same, throwing std::runtime_error saying how to start one when there
// is none: a server test never passes or skips without its server.
ServerSettings requiredTestServer();

// `conninfo` naming database `dbname` instead of the one it names.
std::string withDatabase(const std::string& conninfo, const std::string& dbname);

// Makes a fresh database on the server (UTF8, C collation, from template0,
// owned by the test role), named after the process and a count, and returns
// the conninfo of the test role for it. Throws std::runtime_error saying
// why when there is no server or it refuses.
std::string makeTestDatabase(const std::string& from = "template0");

// A database other tests' databases are made from (makeTestDatabase(name)):
// made once on the server, by the first process of the run that asks for
// it (`fill` gets its conninfo), and kept; its name is returned.
std::string sharedTemplate(const std::string& name, const std::function<void(const std::string&)>& fill);

// Drops that database (given by the conninfo makeTestDatabase returned, or
// by name), ending the sessions still on it; none by that name is no fault.
// Throws std::runtime_error when the server cannot be reached.
void dropTestDatabase(const std::string& database);

} // namespace tavik::test
