// The server the test run starts (scripts/test-server.sh) is the one the
// server tests are written for: reached by the test role over the socket and
// over verified TLS only, that role no superuser, and each test's database
// made as the club's is (UTF8, C collation) and dropped whole.

#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace tavik::test {
namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection connect(const std::string& conninfo) {
    return Connection(PQconnectdb(conninfo.c_str()), &PQfinish);
}

// The first value of the first row, failing the test when the statement does;
// `parameter` is $1.
std::string value(PGconn* connection, const std::string& sql, const char* parameter = nullptr) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexecParams(connection, sql.c_str(),
                                                                      parameter != nullptr ? 1 : 0, nullptr,
                                                                      &parameter, nullptr, nullptr, 0),
                                                         &PQclear);
    EXPECT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(connection);
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

TEST(TestServerTest, TestRoleLogsInOverTheSocketAndIsNoSuperuser) {
    const Connection connection = connect(requiredTestServer().conninfo);
    ASSERT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
    EXPECT_EQ(value(connection.get(), "SELECT current_user"), "tavik_test");
    EXPECT_EQ(value(connection.get(), "SELECT rolsuper::text || rolcreaterole::text || rolcreatedb::text "
                                      "FROM pg_roles WHERE rolname = current_user"),
              "falsefalsetrue");
}

TEST(TestServerTest, TcpTakesVerifiedTlsOnly) {
    const std::string tcp = requiredTestServer().tcpConninfo;
    ASSERT_FALSE(tcp.empty()) << "TAVIK_TEST_SERVER_TCP names no TCP conninfo";
    const Connection verified = connect(tcp);
    ASSERT_EQ(PQstatus(verified.get()), CONNECTION_OK) << PQerrorMessage(verified.get());
    EXPECT_EQ(PQsslInUse(verified.get()), 1);
    EXPECT_STREQ(PQparameterStatus(verified.get(), "is_superuser"), "off");

    // A later keyword of a conninfo string overrides an earlier one.
    const Connection plain = connect(tcp + " sslmode=disable");
    EXPECT_EQ(PQstatus(plain.get()), CONNECTION_BAD);
    EXPECT_NE(std::string(PQerrorMessage(plain.get())).find("no encryption"), std::string::npos)
        << PQerrorMessage(plain.get());
}

TEST(TestServerTest, TestDatabaseIsUtf8WithCCollationAndGoesWhenDropped) {
    const std::string conninfo = makeTestDatabase();
    std::string name;
    {
        const Connection connection = connect(conninfo);
        ASSERT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
        name = PQdb(connection.get());
        EXPECT_EQ(value(connection.get(),
                        "SELECT pg_encoding_to_char(encoding) || ' ' || datcollate || ' ' || "
                        "datctype || ' ' || pg_get_userbyid(datdba) "
                        "FROM pg_database WHERE datname = current_database()"),
                  "UTF8 C C tavik_test");
        // Dropped while a session is still on it, as a failed test leaves one.
        dropTestDatabase(conninfo);
    }
    const Connection connection = connect(requiredTestServer().conninfo);
    ASSERT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
    EXPECT_EQ(value(connection.get(), "SELECT count(*) FROM pg_database WHERE datname = $1", name.c_str()),
              "0");
}

TEST(TestServerTest, AServerOutOfReachIsAFaultNeverASkip) {
    const std::string given =
        std::getenv("TAVIK_TEST_SERVER") != nullptr ? std::getenv("TAVIK_TEST_SERVER") : "";
    ::setenv("TAVIK_TEST_SERVER", "host=/nonexistent port=1 user=tavik_test dbname=postgres", 1);
    EXPECT_THROW(makeTestDatabase(), std::runtime_error);
    if (given.empty())
        ::unsetenv("TAVIK_TEST_SERVER");
    else
        ::setenv("TAVIK_TEST_SERVER", given.c_str(), 1);
}

} // namespace
} // namespace tavik::test
