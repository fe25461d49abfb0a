// The member list of the main window over 100,000 members: the facade's
// reader against the same SELECT stepped through plain sqlite3 calls, each
// row's ten listed values copied out as text.

#include "BenchDatabase.h"
#include "facade/eTavecDBCall.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace tavik;

constexpr int Members = 100'000;
constexpr const char* MemberList = "SELECT * FROM cus ORDER BY CustomerNumber, cusID";

class Members100k {
public:
    Members100k() {
        db::Connection connection(database_.path());
        sqlite3* db = connection.handle();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO cus (CustomerNumber, CustomerName, Phone, address, CType, JSSJ, Birthdate, "
            "SSFB, Status, RHSJ, Employee) VALUES (?, ?, '13900000000', '人民路 8 号', '金卡', "
            "'2011-05-27 00:00:00', '1980-03-04 00:00:00', '总店', '使用', '2010-05-27 00:00:00', "
            "'张三')",
            -1, &insert, nullptr);
        for (int i = 0; i < Members; ++i) {
            const std::string number = std::to_string(800000 + (i * 7919) % Members);
            const std::string name = "会员" + std::to_string(i);
            sqlite3_bind_text(insert, 1, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
    }
    const std::string& path() const { return database_.path(); }

private:
    bench::BenchDatabase database_;
};

Members100k& members() {
    static Members100k instance;
    return instance;
}

void BM_MemberList_Facade(benchmark::State& state) {
    members();
    for (auto _ : state) {
        eTavecDBCall dbc;
        auto list = dbc.ShowCustomersEnp();
        benchmark::DoNotOptimize(list);
        if (!list || list->size() != Members)
            state.SkipWithError("wrong member count");
    }
}

void BM_MemberList_PlainSqlite(benchmark::State& state) {
    const std::string& path = members().path();
    static constexpr std::array<const char*, 10> Listed = {
        "cusID", "CustomerNumber", "CustomerName", "Phone", "address",
        "CType", "JSSJ",           "Birthdate",    "SSFB",  "Status"};
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, MemberList, -1, &stmt, nullptr);
        std::array<int, Listed.size()> columns{};
        for (std::size_t i = 0; i < Listed.size(); ++i)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                if (sqlite3_stricmp(sqlite3_column_name(stmt, c), Listed[i]) == 0)
                    columns[i] = c;
        std::vector<std::array<std::string, Listed.size()>> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (std::size_t i = 0; i < Listed.size(); ++i)
                if (auto text = sqlite3_column_text(stmt, columns[i]))
                    row[i] = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
        benchmark::DoNotOptimize(rows);
    }
}

} // namespace

BENCHMARK(BM_MemberList_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberList_PlainSqlite)->Unit(benchmark::kMillisecond);
