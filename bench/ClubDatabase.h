#pragma once

// A club's member data for the everyday-action and list benchmarks: members
// with their card accounts, joined over ten years in card order, every tenth
// with three open charge lines (the cash account is the seed's). Made once per run
// (per size) in one transaction, from the shipped schema; $TAVIK_DB points
// the facade at the file last made.

#include "BenchDatabase.h"
#include "db/file/FileConnection.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tavik::bench {

class ClubDatabase {
public:
    // The club of that many members, made on first use.
    static const ClubDatabase& withMembers(int members) {
        static std::map<int, std::unique_ptr<ClubDatabase>> made;
        auto& club = made[members];
        if (!club)
            club.reset(new ClubDatabase(members));
        setenv("TAVIK_DB", club->path().c_str(), 1);
        return *club;
    }

    static std::string cardNumber(int member) { return std::to_string(10'000'000 + member); }
    // Whether a member has open charge lines (three of them).
    static bool hasOpenLines(int member) { return member % 10 == 0; }

    const std::string& path() const { return database_.path(); }
    int members() const { return members_; }

private:
    // Filled in a child process, so that none of the filling's memory stays
    // with the process whose memory the benchmarks measure.
    explicit ClubDatabase(int members)
        : database_("club-" + std::to_string(members) + "-1.db"), members_(members) {
        if (!database_.reused())
            fillInChildProcess([&] { fill(); }, "the club's database could not be made");
    }

    void fill() const {
        db::FileConnection connection(database_.path());
        sqlite3* db = connection.handle();
        sqlite3_exec(db, "PRAGMA cache_size = -100000; BEGIN", nullptr, nullptr, nullptr);
        insertMembers(db, members_, true);
        sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
    }

public:
    // Inserts that many members with their card accounts (inside the
    // caller's transaction) and, when asked, every tenth member's three
    // open charge lines.
    static void insertMembers(sqlite3* db, int members, bool openLines) {
        sqlite3_stmt* member = prepare(
            db,
            "INSERT INTO cus (CustomerNumber, CustomerName, Phone, address, CType, RHSJ, JSSJ, Birthdate, "
            "Status, SSFB, Employee, sex) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_stmt* account =
            prepare(db, "INSERT INTO jf (CustomerNumber, ZHYE, JF, MM) VALUES (?, 1000, 10, '407958')");
        sqlite3_stmt* line = prepare(
            db, "INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri, YF, sl, zkl) "
                "VALUES (?, ?, ?, ?, '2010-05-20 10:00:00', '张三', '未完成', '私教课', ?, 1, 1)");
        static constexpr std::array<const char*, 4> types = {"金卡", "银卡", "年卡", "次卡"};
        static constexpr std::array<const char*, 3> outlets = {"总店", "东城分店", "西城分店"};
        static constexpr std::array<const char*, 5> consultants = {"张三", "李四", "王五", "赵六", "钱七"};
        for (int i = 0; i < members; ++i) {
            const std::string card = cardNumber(i);
            const std::string name = "会员" + std::to_string(i);
            const std::string phone = std::to_string(13'900'000'000LL + i);
            const std::string address = "人民路" + std::to_string(i % 500) + "号";
            // Joined over ten years, in card order, as a club's members do.
            const long day = static_cast<long>(i) * 3650 / members;
            char joined[32], ends[32], born[32];
            std::snprintf(joined, sizeof joined, "%04ld-%02ld-%02ld 00:00:00", 2001 + day / 365,
                          1 + day % 365 / 31 % 12, 1 + day % 28);
            std::snprintf(ends, sizeof ends, "%04ld-%02ld-%02ld 00:00:00", 2002 + day / 365,
                          1 + day % 365 / 31 % 12, 1 + day % 28);
            std::snprintf(born, sizeof born, "%04d-%02d-%02d 00:00:00", 1960 + i % 40, 1 + i % 12,
                          1 + i % 28);
            const char* texts[] = {card.c_str(),
                                   name.c_str(),
                                   phone.c_str(),
                                   address.c_str(),
                                   types[static_cast<std::size_t>(i) % types.size()],
                                   joined,
                                   ends,
                                   born,
                                   i % 20 == 0 ? "暂停" : "使用",
                                   outlets[static_cast<std::size_t>(i) % outlets.size()],
                                   consultants[static_cast<std::size_t>(i) % consultants.size()],
                                   i % 2 ? "男" : "女"};
            for (int c = 0; c < static_cast<int>(std::size(texts)); ++c)
                sqlite3_bind_text(member, c + 1, texts[c], -1, SQLITE_TRANSIENT);
            step(member);
            sqlite3_bind_text(account, 1, card.c_str(), -1, SQLITE_TRANSIENT);
            step(account);
            if (openLines && hasOpenLines(i))
                for (int l = 0; l < 3; ++l) {
                    const std::string receipt = "SKD" + std::to_string(i) + "-" + std::to_string(l);
                    const std::string item = "SJ" + std::to_string(l);
                    sqlite3_bind_text(line, 1, receipt.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(line, 2, item.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(line, 3, card.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_double(line, 4, 100 + l);
                    sqlite3_bind_double(line, 5, 100 + l);
                    step(line);
                }
        }
        sqlite3_finalize(member);
        sqlite3_finalize(account);
        sqlite3_finalize(line);
    }

private:
    static sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        return statement;
    }
    static void step(sqlite3_stmt* statement) {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }

    BenchDatabase database_;
    int members_;
};

} // namespace tavik::bench
