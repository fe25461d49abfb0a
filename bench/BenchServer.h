#pragma once

// The server of the server benchmarks (ServerBench.cpp, ServerCopyBench.cpp,
// ServerScreensBench.cpp): a throwaway PostgreSQL 15 of their own
// (scripts/test-server.sh), started on first use and stopped when the
// program ends; plain libpq sessions, the baseline; and the round trips a
// piece of work makes, counted in libpq's trace.
//
// Its databases: `tavik_bench`, a club of Members members with cards (made
// at start), and the large club (LargeClub.h) copied from its file onto the
// server when first asked for (largeClub()). Every call of the library is
// over TCP with TLS on 127.0.0.1 (`tcp...`); the benchmarks fill and make
// databases over the server's socket.

#include "LargeClub.h"
#include "db/ClubCopy.h"
#include "db/DatabaseLocation.h"
#include "db/ThreadConnection.h"
#include "db/server/ServerClub.h"
#include "db/server/ServerConnection.h"

#include "../tools/LibpqTrace.h"
#include "../tools/ReadFile.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavik::bench {

// A plain libpq session: what a hand-written client of the server does.
class PlainServer {
public:
    using Rows = std::vector<std::vector<std::string>>;

    explicit PlainServer(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(conn_));
    }
    ~PlainServer() { PQfinish(conn_); }
    PlainServer(const PlainServer&) = delete;
    PlainServer& operator=(const PlainServer&) = delete;

    PGconn* handle() const { return conn_; }
    void exec(const std::string& sql) const { check(PQexec(conn_, sql.c_str())); }
    void prepare(const char* name, const char* sql) const { check(PQprepare(conn_, name, sql, 0, nullptr)); }
    // The answer's rows, every value copied out as text, as a list keeps them.
    Rows run(const char* name, const std::vector<const char*>& values) const {
        PGresult* result =
            PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
        const auto status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error(message);
        }
        Rows rows(static_cast<std::size_t>(PQntuples(result)));
        const int columns = PQnfields(result);
        for (int r = 0; r < PQntuples(result); ++r) {
            auto& row = rows[static_cast<std::size_t>(r)];
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c)
                row.emplace_back(PQgetvalue(result, r, c),
                                 static_cast<std::size_t>(PQgetlength(result, r, c)));
        }
        PQclear(result);
        return rows;
    }
    // The rows of a query sent as it is, every value copied out as text.
    Rows rows(const std::string& sql) const {
        PGresult* result = PQexec(conn_, sql.c_str());
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error(message);
        }
        Rows rows(static_cast<std::size_t>(PQntuples(result)));
        for (int r = 0; r < PQntuples(result); ++r)
            for (int c = 0; c < PQnfields(result); ++c)
                rows[static_cast<std::size_t>(r)].emplace_back(PQgetvalue(result, r, c));
        PQclear(result);
        return rows;
    }
    // The rows a statement changed.
    std::int64_t changed(const char* name, const std::vector<const char*>& values) const {
        PGresult* result =
            PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error(message);
        }
        const std::int64_t rows = std::atoll(PQcmdTuples(result));
        PQclear(result);
        return rows;
    }

private:
    void check(PGresult* result) const {
        const auto status = PQresultStatus(result);
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw std::runtime_error(message);
    }
    PGconn* conn_;
};

class BenchServer {
public:
    static constexpr int Members = 10'000;
    static constexpr const char* Card = "M000001";

    static const BenchServer& get() {
        static const BenchServer server;
        return server;
    }
    // Runs after the thread's session to the server is gone (thread_local
    // objects end before statics).
    ~BenchServer() {
        unsetenv("TAVIK_TEST_SERVER"); // else the script leaves the server to whoever named it
        const std::string stop = std::string(TAVIK_TEST_SERVER_SCRIPT) + " stop " + dir_;
        if (std::system(stop.c_str()) != 0)
            std::fprintf(stderr, "BenchServer: the server in %s did not stop\n", dir_.c_str());
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    // The club of Members members over TCP, and the schema holding its tables.
    const std::string& tcp() const { return tcp_; }
    const std::string& schema() const { return schema_; }
    const std::string& dir() const { return dir_; }

    // A database of the server, over TCP with TLS, or over its socket.
    static std::string tcpOf(const std::string& database) {
        return withDatabase(std::getenv("TAVIK_TEST_SERVER_TCP"), database);
    }
    static std::string socketOf(const std::string& database) {
        return withDatabase(std::getenv("TAVIK_TEST_SERVER"), database);
    }
    // An empty UTF8 database of the C collation named `database`, in place
    // of any of that name.
    static void makeEmptyDatabase(const std::string& database) {
        const PlainServer admin(std::getenv("TAVIK_TEST_SERVER"));
        admin.exec("SET client_min_messages = warning");
        admin.exec("DROP DATABASE IF EXISTS " + database);
        admin.exec("CREATE DATABASE " + database +
                   " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
    }

    // The large club (LargeClub.h) on the server, copied from its file once
    // and analysed: its database's name.
    const std::string& largeClub() const {
        if (large_.empty()) {
            const std::string file = LargeClub::club().path();
            makeEmptyDatabase("tavik_large");
            db::copyClub(file, socketOf("tavik_large"));
            const PlainServer analysing(socketOf("tavik_large"));
            analysing.exec(
                "SET client_min_messages = error"); // the catalogue's tables are not ours to analyse
            analysing.exec("ANALYZE");
            large_ = "tavik_large";
        }
        return large_;
    }

private:
    static std::string withDatabase(std::string conninfo, const std::string& name) {
        const auto at = conninfo.find("dbname=postgres");
        if (at == std::string::npos)
            throw std::runtime_error("no dbname in " + conninfo);
        return conninfo.replace(at, 15, "dbname=" + name);
    }

    BenchServer() : dir_("/tmp/tavik-server-bench-" + std::to_string(getpid())) {
        unsetenv("TAVIK_TEST_SERVER"); // a server of our own, whatever the shell names
        const std::string start = std::string(TAVIK_TEST_SERVER_SCRIPT) + " start " + dir_;
        if (std::system(start.c_str()) != 0)
            throw std::runtime_error("the server did not start");
        std::istringstream env(tools::readFile(dir_ + "/server.env"));
        for (std::string line; std::getline(env, line);) {
            if (!line.starts_with("export "))
                continue;
            const auto equals = line.find('=');
            std::string value = line.substr(equals + 1);
            if (value.size() >= 2 && value.front() == '\'')
                value = value.substr(1, value.size() - 2);
            setenv(line.substr(7, equals - 7).c_str(), value.c_str(), 1);
        }
        makeEmptyDatabase("tavik_bench");
        const std::string socket = socketOf("tavik_bench");
        tcp_ = tcpOf("tavik_bench");
        db::createServerClub(socket, tools::readFile(TAVIK_SCHEMA_FILE), tools::readFile(TAVIK_SEED_FILE));
        {
            const db::ServerConnection club(socket);
            schema_ = club.clubSchema();
        }
        const PlainServer fill(socket);
        fill.exec("SET search_path TO " + schema_);
        fill.exec(
            "INSERT INTO cus (CustomerNumber, CustomerName, Phone, address, CType, RHSJ, Status, Employee) "
            "SELECT 'M' || lpad(g::text, 6, '0'), '会员' || g, '1390000' || lpad(g::text, 4, '0'), "
            "'城东路' || g || '号', '储值卡', "
            "to_char(timestamp '2020-01-01' + g * interval '1 hour', 'YYYY-MM-DD HH24:MI:SS'), "
            "'正常', '前台' FROM generate_series(1, " +
            std::to_string(Members) + ") g");
        fill.exec("INSERT INTO jf (CustomerNumber, ZHYE) SELECT 'M' || lpad(g::text, 6, '0'), 100 "
                  "FROM generate_series(1, " +
                  std::to_string(Members) + ") g");
        fill.exec("ANALYZE cus, jf");
    }

    std::string dir_, tcp_, schema_;
    mutable std::string large_;
};

// Points the library at `location` (TAVIK_DB) on a new session of the thread.
inline void useLibraryOn(const std::string& location) {
    setenv("TAVIK_DB", location.c_str(), 1);
    db::releaseThreadConnection();
}

// The library's session of the thread.
inline PGconn* libraryHandle() {
    return db::asServer(*db::threadConnection(db::databasePath())).handle();
}

// The round trips `work` makes on `conn`: the messages of libpq's trace that
// wait for the server's answer. With TAVIK_BENCH_TRACE naming a folder the
// trace is kept there (NAME.trace), for reading the statements sent.
// `sent`, when given, receives the trace's text.
inline int roundTrips(PGconn* conn, const std::string& name, const std::function<void()>& work,
                      std::string* sent = nullptr) {
    const char* kept = std::getenv("TAVIK_BENCH_TRACE");
    const std::string path =
        (kept && *kept ? std::string(kept) : BenchServer::get().dir()) + "/" + name + ".trace";
    FILE* trace = std::fopen(path.c_str(), "w");
    PQtrace(conn, trace);
    PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    work();
    PQuntrace(conn);
    std::fclose(trace);
    const std::string text = tools::readFile(path);
    if (sent)
        *sent = text;
    if (!kept || !*kept)
        std::remove(path.c_str());
    return tools::roundTripsIn(text);
}

} // namespace tavik::bench
