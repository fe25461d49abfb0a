// The member lists over a club of 100,000 members (ClubDatabase.h): the main
// window's list (read row by row, as the list frame takes it, and as
// records) and the card-number pick list, each against the same SELECT
// stepped through plain sqlite3 calls on a kept connection, every row's
// values copied out as text and kept. The bar: within 1.2x. Each runs three
// seconds: both sides' first rounds pay page faults for memory the process
// has not used yet, which in a short run decides the figure.

#include "ClubDatabase.h"
#include "PlainSqlite.h"
#include "facade/eTavecDBCall.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using namespace tavik;
using bench::ClubDatabase;
using bench::PlainSqlite;

constexpr int Members = 100'000;

constexpr const char* MainList =
    "SELECT cusID, CustomerNumber, CType, CustomerName, RHSJ, Status, Employee, Phone, "
    "address, SSFB FROM cus ORDER BY RHSJ, cusID";
constexpr const char* MainListRecords =
    "SELECT cusID, CustomerNumber, CustomerName, LXR, Phone, address, Employee, "
    "CType, SSFB, RHSJ, Status FROM cus ORDER BY RHSJ, cusID";
constexpr const char* PickList = "SELECT cusID, CustomerNumber, CustomerName, Phone, address, CType, JSSJ, "
                                 "Birthdate, SSFB, Status FROM cus ORDER BY CustomerNumber, cusID";

const ClubDatabase& club() {
    return ClubDatabase::withMembers(Members);
}

// The enrolment benchmarks may have added members to the club.
void expectMembers(benchmark::State& state, std::size_t rows) {
    if (rows < Members)
        state.SkipWithError("wrong member count");
}

// The rows of a SELECT, every value copied out as text and kept, as a list needs them.
std::vector<std::vector<std::string>> plainRows(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
        }
    }
    sqlite3_finalize(stmt);
    return rows;
}

void plainList(benchmark::State& state, const char* sql) {
    PlainSqlite plain(club().path());
    for (auto _ : state) {
        auto rows = plainRows(plain.handle(), sql);
        expectMembers(state, rows.size());
        benchmark::DoNotOptimize(rows);
    }
}

// Row by row, each row's texts copied out and kept as the plain twin keeps them.
void MemberList_FacadeRows(benchmark::State& state) {
    club();
    for (auto _ : state) {
        std::vector<std::vector<std::string>> rows;
        eTavecDBCall dbc;
        dbc.ShowCusRows([&](eTavecDBCall::RowTexts texts) { rows.emplace_back(texts.begin(), texts.end()); });
        expectMembers(state, rows.size());
        benchmark::DoNotOptimize(rows);
    }
}
void MemberList_PlainSqlite(benchmark::State& state) {
    plainList(state, MainList);
}

void MemberListRecords_Facade(benchmark::State& state) {
    club();
    for (auto _ : state) {
        eTavecDBCall dbc;
        auto list = dbc.ShowCus();
        expectMembers(state, list ? list->size() : 0);
        benchmark::DoNotOptimize(list);
    }
}
void MemberListRecords_PlainSqlite(benchmark::State& state) {
    plainList(state, MainListRecords);
}

void PickList_Facade(benchmark::State& state) {
    club();
    for (auto _ : state) {
        eTavecDBCall dbc;
        auto list = dbc.ShowCustomersEnp();
        expectMembers(state, list ? list->size() : 0);
        benchmark::DoNotOptimize(list);
    }
}
void PickList_PlainSqlite(benchmark::State& state) {
    plainList(state, PickList);
}

} // namespace

BENCHMARK(MemberList_FacadeRows)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(MemberList_PlainSqlite)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(MemberListRecords_Facade)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(MemberListRecords_PlainSqlite)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(PickList_Facade)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(PickList_PlainSqlite)->Unit(benchmark::kMillisecond)->MinTime(3);
