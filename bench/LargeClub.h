#pragma once

// The data of a large club, for the screen benchmarks (ScreensBench.cpp):
//
//   members                     100,000 (with their card accounts)
//   charge lines (ys)         1,000,000 (3% open; the rest settled)
//   stock ledger rows (dqkc)  1,000,000 (StockLedger.h's ledger)
//   visits (jc)                 100,000
//   stock documents             100,000: 25,000 of each kind (receipts,
//                               issues, transfers, adjustments)
//   attendance rows (cq)        100,000
//   private-training purchases  100,000, and as many uses
//   rota entries (pb)            50,000, with 10,000 leave records
//   retail orders (lsdd)         50,000, two lines each
//   recharges (czjl)            200,000
//   activities (hyhd)            10,000
//   complaints (ts)              20,000
//   hand tags, lockers           10,000 each
//   locker rentals (cwgzy)       30,000 (the last 3,000 still running)
//   purchase orders, purchase returns, retail returns
//                                25,000, 10,000, 10,000
//   suppliers, service items,     1,000 each
//   exercises (xlxm)
//   payables (yf)                50,000, owed to the 1,000 suppliers
//   staff (employee)                200, every fourth a coach
//
// club(4) is the same club at four times every one of these rows (and
// four times the products of the stock ledger), for comparing a screen's
// time at one and at four times the rows.
//
// Every tenth member's card and every running rental end within the 40 days
// after the file was made (the reminders look 20 days ahead of the clock).
//
// Stock documents are dated at random over five years, not in the order
// they were entered (back-dated notes, outlets entering in batches): lists
// that show them by date then read the table out of its stored order, the
// case a small page cache punishes. Everything else is entered in date order.
//
// Each file is made once per run, in a child process (none of the filling's
// memory stays with the process whose memory the benchmarks measure), with
// no planner statistics: as a club's file is before its first session ends
// -- the library gathers them when it first opens such a file.
// stockDocuments(n) holds only the four kinds of stock documents, n times
// 25,000 of each, for comparing a list's time at one and at four times the
// rows. Building the large club takes about half a minute; at four times the
// rows, about two minutes.

#include "BenchDatabase.h"
#include "ClubDatabase.h"
#include "StockLedger.h"
#include "core/Clock.h"
#include "db/file/FileConnection.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace tavik::bench {

class LargeClub {
public:
    static constexpr int Members = 100'000;
    static constexpr int ChargeLines = 1'000'000;
    static constexpr int Visits = 100'000;
    static constexpr int DocumentsOfEachKind = 25'000;
    static constexpr int Attendance = 100'000;
    static constexpr int TrainingRows = 100'000;
    static constexpr int RotaEntries = 50'000;
    static constexpr int LeaveRecords = 10'000;
    static constexpr int RetailOrders = 50'000;
    static constexpr int Recharges = 200'000;
    static constexpr int Activities = 10'000;
    static constexpr int Complaints = 20'000;
    static constexpr int Lockers = 10'000;
    static constexpr int Rentals = 30'000;
    static constexpr int RunningRentals = 3'000;
    static constexpr int PurchaseOrders = 25'000;
    static constexpr int PurchaseReturns = 10'000;
    static constexpr int RetailReturns = 10'000;
    static constexpr int CatalogueRows = 1'000;
    static constexpr int Payables = 50'000;
    static constexpr int Employees = 200;

    // The large club, or `scale` times its rows; TAVIK_DB points the facade at it.
    static const LargeClub& club(int scale = 1) { return made(true, scale); }
    // Only stock documents, `scale` times 25,000 of each kind; TAVIK_DB
    // points the facade at it.
    static const LargeClub& stockDocuments(int scale) { return made(false, scale); }

    const std::string& path() const { return database_.path(); }
    // How many documents of each kind the file holds.
    int documentsOfEachKind() const { return documents_; }

    static std::string cardNumber(int member) { return ClubDatabase::cardNumber(member); }

private:
    static const LargeClub& made(bool wholeClub, int scale) {
        static std::map<std::pair<bool, int>, std::unique_ptr<LargeClub>> files;
        auto& file = files[{wholeClub, scale}];
        if (!file)
            file.reset(new LargeClub(wholeClub, scale));
        setenv("TAVIK_DB", file->path().c_str(), 1);
        return *file;
    }

    LargeClub(bool wholeClub, int scale)
        : database_(wholeClub ? (scale == 1 ? std::string("large-club-4.db")
                                            : "large-club-" + std::to_string(scale) + "x-4.db")
                              : "stock-documents-" + std::to_string(scale) + "-2.db"),
          scale_(scale), documents_(scale * DocumentsOfEachKind) {
        if (!database_.reused())
            fillInChildProcess([&] { fill(wholeClub); }, "the large club's database could not be made");
    }

    // A volume of the club at this file's scale.
    int n(int volume) const { return volume * scale_; }

    // One prepared INSERT, a row at a time.
    class Insert {
    public:
        using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
        Insert(sqlite3* db, const char* sql) : db_(db) {
            if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
        }
        ~Insert() { sqlite3_finalize(statement_); }
        Insert(const Insert&) = delete;
        Insert& operator=(const Insert&) = delete;

        void row(const std::vector<Value>& values) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                const int at = static_cast<int>(i + 1);
                if (const auto* whole = std::get_if<std::int64_t>(&values[i]))
                    sqlite3_bind_int64(statement_, at, *whole);
                else if (const auto* real = std::get_if<double>(&values[i]))
                    sqlite3_bind_double(statement_, at, *real);
                else if (const auto* text = std::get_if<std::string>(&values[i]))
                    sqlite3_bind_text(statement_, at, text->data(), static_cast<int>(text->size()),
                                      SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(statement_, at);
            }
            if (sqlite3_step(statement_) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(db_));
            sqlite3_reset(statement_);
        }

    private:
        sqlite3* db_;
        sqlite3_stmt* statement_ = nullptr;
    };

    // "YYYY-MM-DD HH:MM:SS" of a second counted from 2006-01-01 (a simple
    // calendar of 12 months of 28 days is enough for a benchmark's dates).
    static std::string dateAt(std::int64_t second) {
        const std::int64_t day = second / 86'400;
        const int year = 2006 + static_cast<int>(day / 336);
        const int month = 1 + static_cast<int>(day % 336 / 28);
        const int dayOfMonth = 1 + static_cast<int>(day % 28);
        const int inDay = static_cast<int>(second % 86'400);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, dayOfMonth,
                      inDay / 3600, inDay / 60 % 60, inDay % 60);
        return text;
    }
    // The i-th of n events spread in order over five years.
    static std::string inOrder(int i, int n) {
        return dateAt(static_cast<std::int64_t>(i) * (5LL * 336 * 86'400) / n + 8 * 3600);
    }

    static constexpr std::array<const char*, 3> Outlets = {"总店", "东城分店", "西城分店"};
    static constexpr std::array<const char*, 5> Staff = {"张三", "李四", "王五", "赵六", "钱七"};
    static std::string warehouse(int i) { return warehouseName(i % Warehouses); }
    template <std::size_t N> static std::string pick(const std::array<const char*, N>& from, int i) {
        return from[static_cast<std::size_t>(i) % N];
    }

    void fill(bool wholeClub) const {
        db::FileConnection connection(database_.path());
        sqlite3* db = connection.handle();
        sqlite3_exec(db, "PRAGMA cache_size = -200000; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF",
                     nullptr, nullptr, nullptr);
        const auto transaction = [db](const char* sql) {
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
        };
        transaction("BEGIN");
        std::minstd_rand random(27);
        stockNotes(db, random);
        if (wholeClub) {
            ClubDatabase::insertMembers(db, n(Members), false);
            chargeLines(db, random);
            fillLedgerRows(db, scale_);
            frontDesk(db, random);
            staff(db, random);
            retail(db);
            frontDeskLists(db);
            purchases(db);
            endingSoon(db);
        }
        transaction("COMMIT");
    }

    void stockNotes(sqlite3* db, std::minstd_rand& random) const {
        const int n = documents_;
        const auto randomDate = [&] {
            return dateAt(static_cast<std::int64_t>(random() % (5U * 336 * 86'400)));
        };
        for (const char* table : {"rkd", "ckd"}) {
            const bool receipts = std::string(table) == "rkd";
            Insert note(db, receipts ? "INSERT INTO rkd (BH, ddbh, DateOn, Employee, Descri, lx, ck, Status) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
                                     : "INSERT INTO ckd (BH, ddbh, DateOn, Employee, Descri, lx, ck, Status) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            for (int i = 0; i < n; ++i)
                note.row({std::string(receipts ? "RKD" : "CKD") + std::to_string(1'000'000 + i),
                          std::string(receipts ? "C" : "L") + std::to_string(500'000 + i), randomDate(),
                          pick(Staff, i), std::string(i % 7 ? "" : "月底补录"),
                          std::string(receipts ? (i % 5 ? "采购入库" : "退货入库")
                                               : (i % 5 ? "零售出库" : "退货出库")),
                          warehouse(i), std::string(i % 3 ? "已审核" : "未审核")});
        }
        Insert transfer(db, "INSERT INTO zkd (BH, ckc, CKr, dateon, Employee, Descri, Status) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n; ++i)
            transfer.row({"ZKD" + std::to_string(1'000'000 + i), warehouse(i), warehouse(i + 1), randomDate(),
                          pick(Staff, i), std::string(i % 7 ? "" : "调拨"),
                          std::string(i % 3 ? "已审核" : "未审核")});
        Insert adjustment(db, "INSERT INTO kctz (BH, LX, CK, TZSJ, Employee, Descri, Status) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n; ++i)
            adjustment.row({"TZD" + std::to_string(1'000'000 + i),
                            std::string(i % 4 ? "盘盈盘亏" : "坏件销毁"), warehouse(i), randomDate(),
                            pick(Staff, i), std::string(i % 7 ? "" : "盘点"),
                            std::string(i % 3 ? "已审核" : "未审核")});
    }

    // Ten lines a card, entered in date order; 3% still open.
    void chargeLines(sqlite3* db, std::minstd_rand& random) const {
        Insert line(db, "INSERT INTO ys (YSBH, BH, wldw, SumFee, FK, DateOn, FKSJ, Employee, status, Descri, "
                        "ZH, YF, sl, zkl, Descri1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        static constexpr std::array<const char*, 4> items = {"私教课", "饮料", "毛巾", "衣柜租金"};
        for (int i = 0; i < n(ChargeLines); ++i) {
            const int member = static_cast<int>(random() % n(Members));
            const bool open = random() % 100 < 3;
            const double amount = 10.0 * (1 + i % 30);
            const std::string made = inOrder(i, n(ChargeLines));
            line.row({"SKD" + std::to_string(i / 3), "P" + std::to_string(i % 400), cardNumber(member),
                      amount, open ? Insert::Value(nullptr) : Insert::Value(amount), made,
                      open ? Insert::Value(nullptr) : Insert::Value(made), pick(Staff, i),
                      std::string(open ? "未完成" : "完成"), pick(items, i),
                      open ? Insert::Value(nullptr) : Insert::Value(std::string("现金")), amount, 1.0, 1.0,
                      std::string()});
        }
    }

    void frontDesk(sqlite3* db, std::minstd_rand& random) const {
        Insert visit(db, "INSERT INTO jc (bh, mc, ctype, dateon, dateoff, sph, price, Descri) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(Visits); ++i) {
            const int member = static_cast<int>(random() % n(Members));
            const bool inside = i >= n(Visits) - 50;
            visit.row({cardNumber(member), "会员" + std::to_string(member), std::string("金卡"),
                       inOrder(i, n(Visits)),
                       std::string(inside ? "1900-01-01 00:00:00"
                                          : inOrder(i, n(Visits)).substr(0, 11) + "21:00:00"),
                       std::to_string(i % 300), 0.0, std::string()});
        }
        Insert recharge(db, "INSERT INTO czjl (JE, DateOn, Employee, CusBH, CusName, Descri, BH) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(Recharges); ++i) {
            const int member = static_cast<int>(random() % n(Members));
            recharge.row({100.0 * (1 + i % 10), inOrder(i, n(Recharges)), pick(Staff, i), cardNumber(member),
                          "会员" + std::to_string(member), std::string("会员"), "CZ" + std::to_string(i)});
        }
    }

    void staff(sqlite3* db, std::minstd_rand& random) const {
        Insert employee(db,
                        "INSERT INTO employee (EmployeeName, UserN, Powers, Sex, Age, Posi, Phone, PyTime, "
                        "EType, Status, BZ) VALUES (?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(Employees); ++i)
            employee.row({"员工" + std::to_string(i), "user" + std::to_string(i),
                          std::string(i % 2 ? "男" : "女"), std::to_string(20 + i % 30), pick(Outlets, i),
                          std::to_string(13'900'000'000LL + i), inOrder(i, n(Employees)),
                          std::string(i % 4 ? "前台" : "教练"), std::string("在职"),
                          i % 4 ? Insert::Value(nullptr) : Insert::Value(std::string("第一组"))});
        Insert exercise(db, "INSERT INTO xlxm (mc, bh, zjm, Descri) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < n(CatalogueRows); ++i)
            exercise.row({"训练项目" + std::to_string(i), "XM" + std::to_string(1'000'000 + i),
                          "XLXM" + std::to_string(i), std::string()});
        Insert attendance(db, "INSERT INTO cq (rshop, employee, QJ, cd, zt, kg, bh, dateon) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(Attendance); ++i)
            attendance.row({pick(Outlets, i), "员工" + std::to_string(i % 200),
                            std::string(i % 50 ? "" : "是"), std::string(i % 20 ? "" : "是"), std::string(),
                            std::string(), "E" + std::to_string(i % 200), inOrder(i, n(Attendance))});
        Insert rota(db, "INSERT INTO pb (rshop, mc, employee, dateon, bh) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < n(RotaEntries); ++i)
            rota.row({pick(Outlets, i), std::string(i % 2 ? "早班" : "晚班"),
                      "员工" + std::to_string(i % 200), inOrder(i, n(RotaEntries)),
                      "PB" + std::to_string(1'000'000 + i)});
        Insert leave(db, "INSERT INTO qjtb (rshop, mc, employee, employee1, dateon, bh, lx, descri, bh1) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(LeaveRecords); ++i) {
            const int entry = static_cast<int>(random() % n(RotaEntries));
            leave.row({pick(Outlets, entry), std::string(entry % 2 ? "早班" : "晚班"),
                       "员工" + std::to_string(entry % 200), "员工" + std::to_string((entry + 7) % 200),
                       inOrder(entry, n(RotaEntries)), "QJ" + std::to_string(1'000'000 + i),
                       std::string(i % 3 ? "调班" : "请假"), std::string(),
                       "PB" + std::to_string(1'000'000 + entry)});
        }
        Insert purchase(db, "INSERT INTO sjgm (BH, MC, KH, SJ, DJ, Price, SL, DateOn, Employee, Descri) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Insert use(db, "INSERT INTO sjxf (BH, MC, KH, SJ, SL, DateOn, Employee, Descri) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(TrainingRows); ++i) {
            const int member = static_cast<int>(random() % n(Members));
            const double hours = 1 + i % 10;
            purchase.row({"SKD" + std::to_string(2'000'000 + i), "会员" + std::to_string(member),
                          cardNumber(member), "教练" + std::to_string(i % 20), 150.0, 150.0 * hours, hours,
                          inOrder(i, n(TrainingRows)), pick(Staff, i), std::string()});
            use.row({"XFD" + std::to_string(2'000'000 + i), "会员" + std::to_string(member),
                     cardNumber(member), "教练" + std::to_string(i % 20), 1.0, inOrder(i, n(TrainingRows)),
                     pick(Staff, i), std::string()});
        }
    }

    void retail(sqlite3* db) const {
        Insert order(db,
                     "INSERT INTO lsdd (BH, MC, CK, DateOn, Employee, Descri, SKFS, FPBH, Phone, Address, "
                     "Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Insert line(db, "INSERT INTO lsnr (lx, mc, pp, xl, jhsl, jhdj, jhsumfee, Descri, bh, imei) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(RetailOrders); ++i) {
            const std::string number = "LSD" + std::to_string(1'000'000 + i);
            order.row({number, "顾客" + std::to_string(i % 5000), warehouse(i), inOrder(i, n(RetailOrders)),
                       pick(Staff, i), std::string(), std::string("现金"), std::string(),
                       std::to_string(13'800'000'000LL + i), std::string("人民路"),
                       std::string(i % 3 ? "已审核" : "未审核")});
            for (int l = 0; l < 2; ++l) {
                const int product = (i * 2 + l) % Products;
                line.row({"类型" + std::to_string(product % 20), "产品" + std::to_string(product),
                          "品牌" + std::to_string(product % 37), "型号" + std::to_string(product % 11), 1.0,
                          25.0, 25.0, std::string(), number, std::string()});
            }
        }
    }

    // The front desk's lists: activities, complaints, service items, hand
    // tags, lockers and their rentals.
    void frontDeskLists(sqlite3* db) const {
        Insert activity(db, "INSERT INTO hyhd (MC, DateOn, DateOff, BH, JHSJ, Status, Employee, Price, XXMS, "
                            "Descri) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(Activities); ++i)
            activity.row({"会员活动" + std::to_string(i), inOrder(i, n(Activities)),
                          inOrder(i + 1, n(Activities)), "HD" + std::to_string(1'000'000 + i),
                          inOrder(i, n(Activities)), std::string(i % 4 ? "完成" : "计划"), pick(Staff, i),
                          20.0 * (1 + i % 10), std::string("周末团体课程，欢迎会员参加"), std::string()});
        Insert complaint(db, "INSERT INTO ts (CustomerNumber, TSNR, SLSJ, Employee, CLJG, TSYG, TSSJ) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(Complaints); ++i)
            complaint.row({cardNumber(static_cast<int>(std::int64_t{i} * 7919 % n(Members))),
                           std::string("更衣室太拥挤"), inOrder(i, n(Complaints)), pick(Staff, i),
                           std::string("已处理"), pick(Staff, i + 1), inOrder(i, n(Complaints))});
        Insert item(db, "INSERT INTO fwnr (lx, mc, price, dateon, descri) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < n(CatalogueRows); ++i)
            item.row({std::string(i % 2 ? "私教" : "团课"), "服务项目" + std::to_string(i), 50.0 + i % 200,
                      inOrder(i, n(CatalogueRows)), std::string()});
        for (const char* table : {"sp", "CW"}) {
            Insert number(db, std::string(table) == "sp"
                                  ? "INSERT INTO sp (BH, Rshop, status) VALUES (?, ?, ?)"
                                  : "INSERT INTO CW (BH, Rshop, status) VALUES (?, ?, ?)");
            for (int i = 0; i < n(Lockers); ++i)
                number.row(
                    {std::to_string(1 + i / 3), pick(Outlets, i), std::string(i % 3 ? "空闲" : "使用")});
        }
        Insert rental(db, "INSERT INTO cwgzy (bh, mc, Gh, CWID, dateon, dateoff, lb, price, Descri, zj, yj, "
                          "employee) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(Rentals); ++i) {
            const auto member = static_cast<int>(std::int64_t{i} * 104'729 % n(Members));
            rental.row({cardNumber(member), "会员" + std::to_string(member),
                        std::to_string(1 + i % n(Lockers) / 3), std::int64_t{1 + i % n(Lockers)},
                        inOrder(i, n(Rentals)), inOrder(i + n(RunningRentals), n(Rentals)),
                        std::string(i % 2 ? "月租" : "年租"), 150.0, std::string(), 100.0, 50.0,
                        pick(Staff, i)});
        }
    }

    // Suppliers, and the purchase and retail-return documents.
    void purchases(sqlite3* db) const {
        Insert supplier(db, "INSERT INTO Dealer (DealerName, address, Phone, Email, Contract, Descri) "
                            "VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(CatalogueRows); ++i)
            supplier.row({"供应商" + std::to_string(i), std::string("工业路") + std::to_string(i) + "号",
                          std::to_string(13'700'000'000LL + i), std::string(), pick(Staff, i),
                          std::string()});
        for (const char* table : {"cgdd", "cgth"}) {
            const bool orders = std::string(table) == "cgdd";
            const int count = orders ? n(PurchaseOrders) : n(PurchaseReturns);
            const std::string sql =
                std::string("INSERT INTO ") + table +
                " (BH, MC, CK, DateOn, Employee, Descri, Status) VALUES (?, ?, ?, ?, ?, ?, ?)";
            Insert document(db, sql.c_str());
            for (int i = 0; i < count; ++i)
                document.row({std::string(orders ? "CGD" : "CTD") + std::to_string(1'000'000 + i),
                              "供应商" + std::to_string(i % n(CatalogueRows)), warehouse(i),
                              inOrder(i, count), pick(Staff, i), std::string(),
                              std::string(i % 3 ? "已审核" : "未审核")});
        }
        Insert payable(db, "INSERT INTO yf (BH, WLDW, SumFee, YF, DateOn, Status, Employee) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(Payables); ++i)
            payable.row({"CGD" + std::to_string(1'000'000 + i),
                         "供应商" + std::to_string(i % n(CatalogueRows)), 100.0 * (1 + i % 20), 0.0,
                         inOrder(i, n(Payables)), std::string(i % 5 ? "完成" : "未完成"), pick(Staff, i)});
        Insert retailReturn(db, "INSERT INTO lsthd (BH, MC, CK, DateOn, Employee, Descri, SKFS, FPBH, Phone, "
                                "Address, thsj, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n(RetailReturns); ++i)
            retailReturn.row({"LSD" + std::to_string(1'000'000 + i * 5), "顾客" + std::to_string(i % 5000),
                              warehouse(i), inOrder(i, n(RetailReturns)), pick(Staff, i), std::string(),
                              std::string("现金"), std::string(), std::to_string(13'800'000'000LL + i),
                              std::string("人民路"), inOrder(i, n(RetailReturns)),
                              std::string(i % 3 ? "已审核" : "未审核")});
    }

    // What the reminders list: every tenth member's card, and every running
    // rental, ends on one of the 40 days after today.
    void endingSoon(sqlite3* db) const {
        const DateTime today = Clock::today();
        Insert card(db, "UPDATE cus SET JSSJ = ? WHERE cusID = ?");
        for (int i = 10; i <= n(Members); i += 10)
            card.row({today.addDays(i / 10 % 40).stored(), std::int64_t{i}});
        Insert rental(db, "UPDATE cwgzy SET dateoff = ? WHERE CWGZYID = ?");
        for (int i = n(Rentals) - n(RunningRentals) + 1; i <= n(Rentals); ++i)
            rental.row({today.addDays(i % 40).stored(), std::int64_t{i}});
    }

    BenchDatabase database_;
    int scale_;
    int documents_;
};

} // namespace tavik::bench
