// The most used screens and units of work on the large club (LargeClub.h)
// copied onto a PostgreSQL server, every call over TCP with TLS on this
// machine, each beside its business statements sent alone by plain libpq on
// a kept session (prepared once, PQexecPrepared; a unit in one
// BEGIN...COMMIT), with the round trips of each side (BenchServer.h):
//
//   ServerScreen/CheckIn/...       刷卡进场: the card typed (the member
//                                  looked up), 进场 (the visit stored) and
//                                  the list of members inside shown again
//   ServerScreen/CheckoutCard/...  the checkout's card: its open lines, its
//                                  account and its member
//   ServerScreen/Sale/...          a product sold at the checkout: its line
//                                  stored under a new charge number (one
//                                  unit) and the card's open lines shown again
//   ServerScreen/Settlement/...    结算 in cash of three lines (a product, two
//                                  services): one unit reading the lines,
//                                  the card and the money account again,
//                                  then the product leaving the warehouse,
//                                  the card, the receipt, each line and the
//                                  account
//   ServerScreen/Recharge/...      会员充值: one unit logging the recharge
//                                  and raising the card's balance
//   ServerScreen/OpenCharges/...   the main window's 应收款信息: what each
//                                  card owes
//   ServerScreen/MemberList/...    the main window's member list, every
//                                  member read row by row
//   ServerScreen/Enrolment/...     会员入会 with a joining fee: one unit
//                                  writing the member, its account and its
//                                  fee's line under numbers of its own
//   ServerScreen/CurrentStock/...  当前库存: the stock summed from the ledger
//   ServerScreen/GroupedIncome/... the statistics window's 按收款类归类统计
//                                  of one month (a caller's query)
//   ServerScreen/Login/...         登录 with a right password: the try
//                                  counted, the stored password read and
//                                  checked, the count taken back and the
//                                  operator's permissions read
//   ServerReader/NAME/...          a window's reader (a card's visits, the
//                                  stock documents, the lockers...): its
//                                  plain side is the statements the reader
//                                  sent on its first run, read back from
//                                  libpq's trace and sent again as they were
//                                  (Replayed_PlainLibpq)
//
// The library's side is what the window calls, without its widgets; the
// plain side sends the statements the library sent (as the server's trace
// shows them, TAVIK_BENCH_TRACE=FOLDER) and nothing else. The bar: within 1.2x,
// and at most one round trip more. `first round trips` is the library's
// first run on a new session, which prepares its statements on the server.
// `cpu_us` and `plain_cpu_us` are the CPU time each side used on this desk.
//   TAVIK_BENCH_DATA=/tmp/benchdata tavik_bench --benchmark_filter='^Server(Screen|Reader)/'

#include "BenchServer.h"
#include "StockLedger.h"
#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/PasswordHash.h"
#include "db/UnitOfWork.h"
#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "members/CardRecharge.h"
#include "members/Enrolment.h"
#include "money/Settlement.h"
#include "ui/SearchQuery.h"
#include "ui/Texts.h"

#include "registry/ClassFactory.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tavik::bench {
namespace {

const std::string& largeClub() {
    return BenchServer::get().largeClub();
}

// A card of the large club, spread over it.
std::string cardAt(std::int64_t i) {
    return LargeClub::cardNumber(static_cast<int>(i * 7919 % LargeClub::Members));
}

// Each unit takes its charge number at a second of its own, as a desk
// takes them: the clock moves on to the next second whose number no unit
// of the run has taken. (A number is the time's figures run together,
// "SKD" 2031 1 1 2 4 31, so two seconds may make one number; the windows
// then try the next second, a round trip per try.)
void nextSecond() {
    static std::int64_t second = 0;
    static std::set<std::string> taken;
    for (;;) {
        const std::int64_t at = second++;
        DateTime t = DateTime{2031, 1, 1, 0, 0, 0}.addDays(at / 86'400);
        t.hour = static_cast<int>(at % 86'400 / 3600);
        t.minute = static_cast<int>(at % 3600 / 60);
        t.second = static_cast<int>(at % 60);
        const std::string number = std::to_string(t.year) + std::to_string(t.month) + std::to_string(t.day) +
                                   std::to_string(t.hour) + std::to_string(t.minute) +
                                   std::to_string(t.second);
        if (taken.insert(number).second) {
            Clock::setFixed(t);
            return;
        }
    }
}

// The CPU seconds this thread has used.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A screen's two sides run in turn, a run of the one after a run of the
// other, so that both meet the machine alike (other work on it comes and
// goes): the benchmark's time is the library's, `plain_us` the plain side's
// and `ratio` the one over the other; `cpu_us` and `plain_cpu_us` the CPU
// time of each on this desk. Each screen's function for the
// library's side names its work by library(); that call runs the screen's
// function for the plain side (`plainSide`), whose plain() runs both while
// the locals of each are alive.
struct LibrarySide {
    std::string name;
    std::function<void()> work, before;
};
const LibrarySide* librarySide = nullptr;
// libpq's trace of the library side's first run on its new session.
std::string firstRunSent;
void (*plainSide)(benchmark::State&) = nullptr;

// The library's side: `work` on the thread's session to the large club, with
// `before` (untimed) ahead of each run.
void library(
    benchmark::State& state, const std::string& name, const std::function<void()>& work,
    const std::function<void()>& before = [] {}) {
    const LibrarySide side{name, work, before};
    librarySide = &side;
    plainSide(state);
    librarySide = nullptr;
}

// A session of the benchmarks' own, for what they set up untimed.
const PlainServer& setUpSession() {
    static const PlainServer server(BenchServer::socketOf(largeClub()));
    static const bool pathSet = (server.exec("SET search_path TO " + BenchServer::get().schema()), true);
    (void)pathSet;
    return server;
}

// The plain side, on a session of its own made by `prepare`, beside the
// library's side. Each side's untimed `before` runs on the set-up session,
// so that each side's own session has sat idle alike when its run begins.
void plain(
    benchmark::State& state, const std::string& name, const std::function<void(const PlainServer&)>& prepare,
    const std::function<void(const PlainServer&)>& work,
    const std::function<void(const PlainServer&)>& before = [](const PlainServer&) {}) {
    const LibrarySide& ours = *librarySide;
    useLibraryOn(BenchServer::tcpOf(largeClub()));
    // The windows' functions make their library objects through the
    // registered class factory, as the program does.
    QTemporaryDir registry;
    qputenv("TAVIK_REGISTRY", registry.filePath(QStringLiteral("registry")).toUtf8());
    if (!registry::DllRegisterServer()) {
        state.SkipWithError("the library could not be registered");
        return;
    }
    const PlainServer server(BenchServer::tcpOf(largeClub()));
    server.exec("SET search_path TO " + BenchServer::get().schema());
    ours.before();
    const int first = roundTrips(libraryHandle(), ours.name + "-first", ours.work, &firstRunSent);
    prepare(server);
    using Clock = std::chrono::steady_clock;
    Clock::duration library{}, plainTime{};
    double libraryCpu = 0, plainCpu = 0;
    const auto runLibrary = [&] {
        ours.before();
        const double cpu = threadCpuSeconds();
        const auto start = Clock::now();
        ours.work();
        const auto took = Clock::now() - start;
        libraryCpu += threadCpuSeconds() - cpu;
        library += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    };
    const auto runPlain = [&] {
        before(setUpSession());
        const double cpu = threadCpuSeconds();
        const auto start = Clock::now();
        work(server);
        plainTime += Clock::now() - start;
        plainCpu += threadCpuSeconds() - cpu;
    };
    // Which side goes first changes from run to run: the side that follows
    // meets a machine (caches, the server's backends) the other just woke.
    bool libraryFirst = true;
    for (auto _ : state) {
        if (libraryFirst) {
            runLibrary();
            runPlain();
        } else {
            runPlain();
            runLibrary();
        }
        libraryFirst = !libraryFirst;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plainTime).count() / runs;
    state.counters["ratio"] =
        std::chrono::duration<double>(library) / std::chrono::duration<double>(plainTime);
    state.counters["cpu_us"] = libraryCpu * 1e6 / runs;
    state.counters["plain_cpu_us"] = plainCpu * 1e6 / runs;
    ours.before();
    state.counters["first round trips"] = first;
    state.counters["round trips"] = roundTrips(libraryHandle(), ours.name, ours.work);
    before(setUpSession());
    state.counters["plain round trips"] = roundTrips(server.handle(), name + "-plain", [&] { work(server); });
    tavik::Clock::setFixed(std::nullopt);
    qunsetenv("TAVIK_REGISTRY");
}

// The library's statements as the server's trace shows them.
constexpr const char* MemberByCard =
    "SELECT cusID, CustomerNumber, CustomerName, HJGE, LXR, Phone, address, "
    "Employee, CType, SSFB, sycs, RHSJ, Status FROM cus WHERE CustomerNumber = $1 "
    "ORDER BY cusID";
constexpr const char* OpenLinesOfCard =
    "SELECT YSID, BH, YF, Descri1, zkl, sl, SumFee, Employee, DateOn, Descri FROM ys WHERE wldw = $1 AND "
    "EXISTS "
    "(SELECT 1 FROM cus WHERE cus.CustomerNumber = ys.wldw) AND status <> '完成' ORDER BY YSID";
constexpr const char* AccountByCard = "SELECT jfID, ZHYE, JF, CASE WHEN MM = $1 THEN MM END AS MM FROM jf "
                                      "WHERE CustomerNumber = $2 ORDER BY jfID";
constexpr const char* RaiseCardBalance =
    "UPDATE jf SET ZHYE = balance_moved(ZHYE, $1) WHERE CustomerNumber = $2";
constexpr const char* ChargeNumberInLines = "SELECT 1 FROM ys WHERE YSBH = $1 LIMIT 1";
constexpr const char* ChargeNumberInReceipts = "SELECT 1 FROM skjl WHERE BH = $1 LIMIT 1";

// A charge number of the plain side's own, at each call.
std::string plainChargeNumber() {
    static int next = 0;
    return "SKP" + std::to_string(++next);
}

void fail(benchmark::State& state, bool failed, const char* why) {
    if (failed)
        state.SkipWithError(why);
}

// ---- a sale at the checkout --------------------------------------------------

// ---- 刷卡进场 ----------------------------------------------------------------

// The visits of the benchmark checked in, gone again: the members inside
// stay the large club's 50 and one.
void leaveAgain(const PlainServer& server) {
    server.exec("DELETE FROM jc WHERE sph = 'BENCH'");
}

void CheckIn_Library(benchmark::State& state) {
    std::int64_t i = 0;
    library(
        state, "checkin",
        [&] {
            const std::string card = cardAt(i++);
            const auto member = std::make_unique<eTavecDBCall>()->ShowCustomersEnpByNumber(card);
            fail(state, !member || member->size() != 1, "no member");
            auto dbc = std::make_unique<eTavecDBCall>();
            dbc->AddJC(card, member->back().CustomerName.str(), member->back().CType.str(),
                       "2026-12-16 9:05:03", "1900-1-1", "BENCH", "0", "Win");
            const auto inside = dbc->ShowJC();
            fail(state, !inside || inside->size() != 51, "not 51 inside");
        },
        [] { leaveAgain(setUpSession()); });
}

void CheckIn_PlainLibpq(benchmark::State& state) {
    std::int64_t i = 0;
    plain(
        state, "checkin",
        [](const PlainServer& server) {
            server.prepare("member", MemberByCard);
            server.prepare("visit", "INSERT INTO jc (bh, mc, ctype, dateon, dateoff, sph, price, Descri) "
                                    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING jcid");
            server.prepare("inside", "SELECT * FROM jc WHERE dateoff = $1 ORDER BY JCID");
        },
        [&](const PlainServer& server) {
            const std::string card = cardAt(i++);
            const auto member = server.run("member", {card.c_str()});
            fail(state, member.size() != 1, "no member");
            server.run("visit", {card.c_str(), member[0][2].c_str(), member[0][8].c_str(),
                                 "2026-12-16 09:05:03", "1900-01-01 00:00:00", "BENCH", "0", "Win"});
            fail(state, server.run("inside", {"1900-01-01 00:00:00"}).size() != 51, "not 51 inside");
        },
        leaveAgain);
}

// ---- the checkout's card -------------------------------------------------------

// A card with open lines: the generator leaves 3% of the lines open, at random.
std::string cardWithLinesAt(std::int64_t i) {
    return cardAt(i * 13);
}

void CheckoutCard_Library(benchmark::State& state) {
    std::int64_t i = 0;
    library(state, "checkout-card", [&] {
        const std::string card = cardWithLinesAt(i++);
        auto lines = std::make_unique<eTavecDBCall>()->ShowSKByMC(card);
        auto dbc = std::make_unique<eTavecDBCall>();
        auto accounts = dbc->ShowCustomersZHByNumber(card);
        auto members = dbc->ShowCustomersEnpByNumber(card);
        fail(state, !accounts || accounts->size() != 1 || !members || members->size() != 1, "no member");
        benchmark::DoNotOptimize(lines);
    });
}

void CheckoutCard_PlainLibpq(benchmark::State& state) {
    std::int64_t i = 0;
    plain(
        state, "checkout-card",
        [](const PlainServer& server) {
            server.prepare("lines", OpenLinesOfCard);
            server.prepare("account", AccountByCard);
            server.prepare("member", MemberByCard);
        },
        [&](const PlainServer& server) {
            const std::string card = cardWithLinesAt(i++);
            auto lines = server.run("lines", {card.c_str()});
            const auto accounts = server.run("account", {"407958", card.c_str()});
            const auto members = server.run("member", {card.c_str()});
            fail(state, accounts.size() != 1 || members.size() != 1, "no member");
            benchmark::DoNotOptimize(lines);
        });
}

constexpr const char* SaleCard = "SALE";

// The card that buys, a member (once), with no open line.
void clearSaleCard(const PlainServer& server) {
    server.exec("INSERT INTO cus (CustomerNumber, CustomerName) SELECT 'SALE', '零售' "
                "WHERE NOT EXISTS (SELECT 1 FROM cus WHERE CustomerNumber = 'SALE');"
                "DELETE FROM ys WHERE wldw = 'SALE'");
}

void Sale_Library(benchmark::State& state) {
    const std::string code = productCode(7);
    library(
        state, "sale",
        [&] {
            ui::money::addOpenLine({.card = SaleCard,
                                    .code = code,
                                    .item = "产品7",
                                    .handler = "张三",
                                    .amount = *Money::parse("12.59"),
                                    .discount = "1",
                                    .quantity = "1",
                                    .remark = "",
                                    .unitPrice = "12.59"});
            auto lines = std::make_unique<eTavecDBCall>()->ShowSKByMC(SaleCard);
            fail(state, !lines || lines->size() != 1, "the line was not listed");
        },
        [] {
            nextSecond();
            clearSaleCard(setUpSession());
        });
}

void Sale_PlainLibpq(benchmark::State& state) {
    plain(
        state, "sale",
        [](const PlainServer& server) {
            server.prepare("in lines", ChargeNumberInLines);
            server.prepare("in receipts", ChargeNumberInReceipts);
            server.prepare("line",
                           "INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri, zkl, "
                           "sl, Descri1, YF) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) "
                           "RETURNING ysid");
            server.prepare("lines", OpenLinesOfCard);
        },
        [&](const PlainServer& server) {
            const std::string number = plainChargeNumber(), code = productCode(7);
            server.exec("BEGIN");
            fail(state,
                 !server.run("in lines", {number.c_str()}).empty() ||
                     !server.run("in receipts", {number.c_str()}).empty(),
                 "the number is taken");
            server.run("line", {number.c_str(), code.c_str(), SaleCard, "12.59", "2031-01-01 02:04:31",
                                "张三", "未完成", "产品7", "1", "1", "", "12.59"});
            server.exec("COMMIT");
            fail(state, server.run("lines", {SaleCard}).size() != 1, "the line was not listed");
        },
        clearSaleCard);
}

// ---- 结算 --------------------------------------------------------------------

constexpr const char* SettlingCard = "SETTLE";

// The card that settles, with its account (once), and three open lines of
// it: a product and two services.
void addLinesToSettle(const PlainServer& server) {
    server.exec(
        "INSERT INTO cus (CustomerNumber, CustomerName) SELECT 'SETTLE', '结算' "
        "WHERE NOT EXISTS (SELECT 1 FROM cus WHERE CustomerNumber = 'SETTLE');"
        "INSERT INTO jf (CustomerNumber, ZHYE) SELECT 'SETTLE', 0 "
        "WHERE NOT EXISTS (SELECT 1 FROM jf WHERE CustomerNumber = 'SETTLE');"
        "INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri, YF, sl, zkl) VALUES "
        "('SKD', '" +
        productCode(7) +
        "', 'SETTLE', 12.59, '2026-12-16 09:00:00', '张三', '未完成', '产品7', 12.59, 1, 1), "
        "('SKD', '', 'SETTLE', 150, '2026-12-16 09:00:00', '张三', '未完成', '私教课', 150, 1, 1), "
        "('SKD', '', 'SETTLE', 5, '2026-12-16 09:00:00', '张三', '未完成', '毛巾', 5, 1, 1)");
}

void Settlement_Library(benchmark::State& state) {
    ui::money::Settlement settlement;
    library(
        state, "settlement",
        [&] {
            const auto settled = ui::money::settle(settlement);
            fail(state, settled.refusal != ui::money::SettlementRefusal::None, "refused");
        },
        [&] {
            nextSecond();
            addLinesToSettle(setUpSession());
            settlement = {};
            settlement.card = SettlingCard;
            settlement.memberName = "结算";
            settlement.handler = "张三";
            settlement.operatorName = "admin";
            settlement.paidAt = "2026-12-16";
            settlement.account = "现金";
            settlement.warehouse = warehouseName(0);
            settlement.tendered = *Money::parse("200");
            const auto open = std::make_unique<eTavecDBCall>()->ShowSKByMC(SettlingCard);
            for (const auto& line : *open)
                settlement.lines.push_back({*parseInteger(line.ID.view()), line.BH.str(),
                                            ui::numberOfUtf8(line.SL.view()).value_or(0), line.YF.str(),
                                            line.SumFee.str()});
        });
}

void Settlement_PlainLibpq(benchmark::State& state) {
    std::vector<std::string> lines;
    const std::string code = productCode(7), warehouse = warehouseName(0);
    plain(
        state, "settlement",
        [](const PlainServer& server) {
            server.prepare("lines", OpenLinesOfCard);
            server.prepare("account", AccountByCard);
            server.prepare("money account", "SELECT zwID, ye FROM zw WHERE zh = $1 ORDER BY zwID");
            server.prepare("product",
                           "SELECT lxmc, MC, fac, jxtype, bh, djj, gjj, xsjg FROM dqkc WHERE dqKCID IN "
                           "(SELECT max(dqKCID) FROM dqkc WHERE bh IN ($1) GROUP BY bh)");
            server.prepare("in lines", ChargeNumberInLines);
            server.prepare("in receipts", ChargeNumberInReceipts);
            server.prepare(
                "leaves",
                "INSERT INTO dqkc (lxmc, MC, fac, jxtype, sl, JHJ, JSumFee, ck, bh, djj, gjj, xsjg, bj, "
                "LSJ) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, (SELECT LSJ FROM "
                "dqkc WHERE lxmc = $1 AND MC = $2 AND fac = $3 AND jxtype = $4 ORDER BY dqKCID DESC "
                "LIMIT 1)) RETURNING dqkcid");
            server.prepare("points", "UPDATE jf SET JF = IFNULL(JF, 0) + $1 WHERE CustomerNumber = $2");
            server.prepare("receipt",
                           "INSERT INTO skjl (Employee, DateOn, sk, zl, SKFS, CusBH, CusName, BH, JLJF) "
                           "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) RETURNING skjlid");
            server.prepare(
                "settle",
                "UPDATE ys SET YSBH = $1, Employee = $2, FKSJ = $3, ZH = $4, status = $5, Descri1 = $6, "
                "FK = CASE YSID WHEN $7 THEN CAST($8 AS double precision) WHEN $9 THEN CAST($10 AS "
                "double precision) WHEN $11 THEN CAST($12 AS double precision) END "
                "WHERE YSID IN ($7, $9, $11)");
            server.prepare("credit", "UPDATE zw SET ye = balance_moved(ye, $1) WHERE zwID = $2");
        },
        [&](const PlainServer& server) {
            const std::string number = plainChargeNumber();
            server.exec("BEGIN");
            fail(state, server.run("lines", {SettlingCard}).size() != 3, "not three lines");
            fail(state, server.run("account", {"407958", SettlingCard}).size() != 1, "no card account");
            const auto account = server.run("money account", {"现金"});
            fail(state, account.size() != 1, "no money account");
            const auto product = server.run("product", {code.c_str()});
            fail(state, product.size() != 1, "no product");
            fail(state,
                 !server.run("in lines", {number.c_str()}).empty() ||
                     !server.run("in receipts", {number.c_str()}).empty(),
                 "the number is taken");
            const auto& p = product[0];
            server.run("leaves", {p[0].c_str(), p[1].c_str(), p[2].c_str(), p[3].c_str(), "-1", "12.59",
                                  "-12.59", warehouse.c_str(), p[4].c_str(), p[5].c_str(), p[6].c_str(),
                                  p[7].c_str(), number.c_str()});
            server.run("points", {"0", SettlingCard});
            server.run("receipt", {"admin", "2026-12-16 00:00:00", "200", "32.41", "现金方式", SettlingCard,
                                   "结算", number.c_str(), "0"});
            fail(state,
                 server.changed("settle", {number.c_str(), "张三", "2031-01-01 02:40:31", "现金", "完成", "",
                                           lines[0].c_str(), "12.59", lines[1].c_str(), "150",
                                           lines[2].c_str(), "5"}) != 3,
                 "the lines were not settled");
            fail(state, server.changed("credit", {"16759", account[0][0].c_str()}) != 1, "no credit");
            server.exec("COMMIT");
        },
        [&](const PlainServer& server) {
            addLinesToSettle(server);
            lines.clear();
            for (const auto& line :
                 server.rows("SELECT YSID FROM ys WHERE wldw = 'SETTLE' AND status <> '完成' "
                             "ORDER BY YSID"))
                lines.push_back(line[0]);
        });
}

// ---- 会员充值 ----------------------------------------------------------------

void Recharge_Library(benchmark::State& state) {
    std::int64_t i = 0;
    library(state, "recharge", [&] {
        const ui::members::CardRecharge recharge{.card = cardAt(i++),
                                                 .memberName = "会员",
                                                 .time = "2026-12-16",
                                                 .handler = "张三",
                                                 .remark = "",
                                                 .amount = *Money::parse("100")};
        fail(state, ui::members::rechargeCard(recharge) != ui::members::RechargeOutcome::Recharged,
             "not recharged");
    });
}

void Recharge_PlainLibpq(benchmark::State& state) {
    std::int64_t i = 0;
    plain(
        state, "recharge",
        [](const PlainServer& server) {
            server.prepare("account", AccountByCard);
            server.prepare("log", "INSERT INTO czjl (JE, DateOn, Employee, CusBH, CusName, Descri) "
                                  "VALUES ($1, $2, $3, $4, $5, $6) RETURNING czjlid");
            server.prepare("raise", RaiseCardBalance);
        },
        [&](const PlainServer& server) {
            const std::string card = cardAt(i++);
            server.exec("BEGIN");
            fail(state, server.run("account", {"407958", card.c_str()}).size() != 1, "no card account");
            server.run("log", {"100", "2026-12-16 00:00:00", "张三", card.c_str(), "会员", ""});
            fail(state, server.changed("raise", {"10000", card.c_str()}) != 1, "not recharged");
            server.exec("COMMIT");
        });
}

// ---- the member list ---------------------------------------------------------

void MemberList_Library(benchmark::State& state) {
    library(state, "member-list", [&] {
        std::size_t rows = 0;
        std::make_unique<eTavecDBCall>()->ShowCusRows([&](eTavecDBCall::RowTexts) { ++rows; });
        // The sale and the settlement add a member of their own each.
        fail(state, rows < LargeClub::Members, "not every member");
    });
}

void MemberList_PlainLibpq(benchmark::State& state) {
    plain(
        state, "member-list",
        [](const PlainServer& server) {
            server.prepare("members",
                           "SELECT cusID, CustomerNumber, CType, CustomerName, RHSJ, Status, Employee, "
                           "Phone, address, SSFB FROM cus ORDER BY RHSJ, cusID");
        },
        [&](const PlainServer& server) {
            fail(state, server.run("members", {}).size() < LargeClub::Members, "not every member");
        });
}

// ---- 会员入会 ----------------------------------------------------------------

// A card no member of the club holds, new at each call.
std::string newCard() {
    static int next = 0;
    return "N" + std::to_string(++next);
}

void Enrolment_Library(benchmark::State& state) {
    library(
        state, "enrolment",
        [&] {
            ui::members::Enrolment enrolment;
            enrolment.member.card = newCard();
            enrolment.member.name = "新会员";
            enrolment.member.joined = "2026-12-16";
            enrolment.member.ends = "2027-12-16";
            enrolment.member.category = "金卡";
            enrolment.member.status = "使用";
            enrolment.member.outlet = "总店";
            enrolment.member.fee = "1000";
            enrolment.fee = *Money::parse("1000");
            enrolment.handler = "张三";
            fail(state, ui::members::enrol(enrolment) != ui::members::EnrolmentOutcome::Enrolled,
                 "not enrolled");
        },
        nextSecond);
}

void Enrolment_PlainLibpq(benchmark::State& state) {
    plain(
        state, "enrolment",
        [](const PlainServer& server) {
            server.prepare("member", "SELECT cusID FROM cus WHERE CustomerNumber = $1 ORDER BY cusID");
            server.prepare("account", AccountByCard);
            server.prepare(
                "enrol",
                "INSERT INTO cus (CustomerNumber, CustomerName, Licence, QYDM, address, Phone, Phone1, "
                "Phone2, RHSJ, JSSJ, Birthdate, CType, Status, SSFB, Price, FKFS, DWMC, ZW, LXFS, XQAH, "
                "XWFW, EAMIL, QQ, Employee, Phone3, Descri, sex, HJGE, LYQD, YSSJ, cs, sycs) VALUES ($1, "
                "$2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, "
                "$21, $22, $23, $24, $25, $26, $27, $28, $29, $30, $31, $32) RETURNING cusid");
            server.prepare("card account", "INSERT INTO jf (CustomerNumber) VALUES ($1) RETURNING jfid");
            server.prepare("in lines", ChargeNumberInLines);
            server.prepare("in receipts", ChargeNumberInReceipts);
            server.prepare("fee number", "SELECT 1 FROM ys WHERE BH = $1 LIMIT 1");
            server.prepare("fee", "INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri) "
                                  "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING ysid");
        },
        [&](const PlainServer& server) {
            const std::string card = "P" + newCard(), number = plainChargeNumber(), fee = "RHF" + number;
            server.exec("BEGIN");
            fail(state,
                 !server.run("member", {card.c_str()}).empty() ||
                     !server.run("account", {"407958", card.c_str()}).empty(),
                 "the card is taken");
            std::vector<const char*> member(32, "");
            member[0] = card.c_str();
            member[1] = "新会员";
            member[8] = "2026-12-16 00:00:00";
            member[9] = "2027-12-16 00:00:00";
            member[10] = nullptr;
            member[11] = "金卡";
            member[12] = "使用";
            member[13] = "总店";
            member[14] = "1000";
            server.run("enrol", member);
            server.run("card account", {card.c_str()});
            fail(state,
                 !server.run("in lines", {number.c_str()}).empty() ||
                     !server.run("in receipts", {number.c_str()}).empty() ||
                     !server.run("fee number", {fee.c_str()}).empty(),
                 "the number is taken");
            server.run("fee", {number.c_str(), fee.c_str(), card.c_str(), "1000", "2026-12-17 02:17:53",
                               "张三", "未完成", "入会费"});
            server.exec("COMMIT");
        });
}

// ---- 当前库存 ----------------------------------------------------------------

void CurrentStock_Library(benchmark::State& state) {
    library(state, "current-stock", [&] {
        std::size_t rows = 0;
        std::make_unique<eTavecDBCall>()->ShowDQKCRows([&](eTavecDBCall::RowTexts) { ++rows; });
        fail(state, rows == 0, "no stock");
    });
}

void CurrentStock_PlainLibpq(benchmark::State& state) {
    plain(
        state, "current-stock",
        [](const PlainServer& server) {
            server.prepare(
                "stock",
                "SELECT bh, lxmc, MC, fac, jxtype, round(sum(sl), 6) AS sl, xsjg, "
                "tavik_fen(sum(coalesce(tavik_amount(JSumFee), 0))) AS JSumFee, ck, djj, gjj, "
                "count(*) FILTER (WHERE tavik_amount(JSumFee) IS NULL) AS un FROM dqkc "
                "GROUP BY lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg "
                "ORDER BY lxmc NULLS FIRST, MC NULLS FIRST, fac NULLS FIRST, jxtype NULLS FIRST, "
                "bh NULLS FIRST, ck NULLS FIRST, djj NULLS FIRST, gjj NULLS FIRST, xsjg NULLS FIRST");
        },
        [&](const PlainServer& server) { fail(state, server.run("stock", {}).empty(), "no stock"); });
}

// ---- 应收款信息 ----------------------------------------------------------------

void OpenCharges_Library(benchmark::State& state) {
    library(state, "open-charges", [&] {
        std::size_t rows = 0;
        std::make_unique<eTavecDBCall>()->ShowYSRows([&](eTavecDBCall::RowTexts) { ++rows; });
        fail(state, rows == 0, "no open charges");
    });
}

void OpenCharges_PlainLibpq(benchmark::State& state) {
    plain(
        state, "open-charges",
        [](const PlainServer& server) {
            server.prepare(
                "owed",
                "SELECT wldw AS dw, tavik_fen(sum(coalesce(tavik_amount(SumFee), 0))) AS ye, count(*) "
                "FILTER (WHERE tavik_amount(SumFee) IS NULL) AS un FROM ys WHERE status <> '完成' AND "
                "EXISTS (SELECT 1 FROM cus WHERE cus.CustomerNumber = ys.wldw) GROUP BY wldw ORDER BY "
                "wldw NULLS FIRST");
        },
        [&](const PlainServer& server) { fail(state, server.run("owed", {}).empty(), "no open charges"); });
}

// ---- 按收款类归类统计 ------------------------------------------------------------

ui::SearchQuery groupedIncome() {
    ui::SearchQuery query("SELECT ys.descri, unrounded_sum(fk) AS we, unread_lines(fk) AS un FROM ys, cus "
                          "WHERE ys.wldw = cus.customernumber AND ys.status = ?",
                          {std::string("完成")});
    query.wholeDays("fksj", QDate(2008, 3, 1), QDate(2008, 3, 28));
    return query;
}

void GroupedIncome_Library(benchmark::State& state) {
    const auto query = groupedIncome();
    const std::string sql = query.text() + " GROUP BY ys.descri ORDER BY ys.descri";
    library(state, "grouped-income", [&] {
        std::size_t rows = 0;
        std::make_unique<eTavecDBCall>()->ShowSRWNRows(sql, query.values(), {&YS::Descri, &YS::FK},
                                                       [&](eTavecDBCall::RowTexts) { ++rows; });
        fail(state, rows != 4, "not four groups");
    });
}

void GroupedIncome_PlainLibpq(benchmark::State& state) {
    plain(
        state, "grouped-income",
        [](const PlainServer& server) {
            server.prepare(
                "grouped",
                "SELECT ys.descri, tavik_digits(sum(coalesce(tavik_amount(fk), 0))) AS we, count(*) "
                "FILTER (WHERE tavik_amount(fk) IS NULL) AS un FROM ys, cus WHERE ys.wldw = "
                "cus.customernumber AND ys.status = $1 AND fksj >= $2 AND fksj <= $3 GROUP BY ys.descri "
                "ORDER BY ys.descri NULLS FIRST");
        },
        [&](const PlainServer& server) {
            fail(state,
                 server.run("grouped", {"完成", "2008-03-01 00:00:00", "2008-03-28 23:59:59"}).size() != 4,
                 "not four groups");
        });
}

// ---- 登录 --------------------------------------------------------------------

void Login_Library(benchmark::State& state) {
    mPower::SetInitialPassword("739"); // the program's setting; admin keeps it
    library(state, "login", [&] {
        mPower permissions;
        fail(state, !permissions.TestPwd("admin     ", "739       "), "the password was refused");
        permissions.GetPowerS("admin");
    });
}

void Login_PlainLibpq(benchmark::State& state) {
    plain(
        state, "login",
        [](const PlainServer& server) {
            server.prepare("tries", "SELECT Failures, LastTry FROM login_failure WHERE UserN = rtrim($1)");
            server.prepare("count",
                           "INSERT INTO login_failure (UserN, Failures, LastTry) VALUES (rtrim($1), $2, $3) "
                           "ON CONFLICT (UserN) DO UPDATE SET Failures = excluded.Failures, LastTry = "
                           "excluded.LastTry");
            server.prepare("password",
                           "SELECT Password FROM employee WHERE rtrim(UserN) = CAST(rtrim($1) AS citext)");
            server.prepare("take back",
                           "UPDATE login_failure SET Failures = Failures - $2 WHERE UserN = rtrim($1)");
            server.prepare("forget", "DELETE FROM login_failure WHERE UserN = rtrim($1) AND Failures <= 0");
            server.prepare("powers",
                           "SELECT Powers FROM employee WHERE rtrim(UserN) = CAST(rtrim($1) AS citext) "
                           "ORDER BY EmployeeID");
        },
        [&](const PlainServer& server) {
            const std::string now = std::to_string(std::time(nullptr));
            server.exec("BEGIN");
            fail(state, !server.run("tries", {"admin     "}).empty(), "tries counted");
            server.run("count", {"admin     ", "1", now.c_str()});
            server.exec("COMMIT");
            const auto stored = server.run("password", {"admin     "});
            // admin keeps the initial password: the hash no password matches is checked.
            fail(state, stored.size() != 1 || verifyPassword("739", unmatchablePasswordHash()),
                 "a hash matched");
            server.exec("BEGIN");
            server.run("take back", {"admin     ", "1"});
            server.run("forget", {"admin     "});
            server.exec("COMMIT");
            fail(state, server.run("powers", {"admin"}).size() != 1, "no operator");
        });
}

// ---- every window's reader, beside the statements it sent --------------------

// What a reader sent, read back from libpq's trace of its first run on a new
// session: each statement it prepared, and each run of one with the values
// it bound, or each plain query. Describes, and the DEALLOCATEs of
// statements let go of, are the library's own and not sent again.
struct SentRun {
    std::string statement; // a prepared statement's name; empty: a plain query
    std::string query;
    std::vector<std::optional<std::string>> values;
};
struct Sent {
    std::vector<std::pair<std::string, std::string>> prepared; // name, text
    std::vector<SentRun> runs;
    std::string unreadable; // why the trace could not be read back
};

// A traced message's fields, read in turn from after its name.
class TracedFields {
public:
    explicit TracedFields(std::string_view fields) : fields_(fields) {}

    bool good() const { return good_; }
    // A "string" holding no quote (a name).
    std::string name() {
        skipBlanks();
        const auto end =
            at_ < fields_.size() && fields_[at_] == '"' ? fields_.find('"', at_ + 1) : std::string_view::npos;
        if (end == std::string_view::npos)
            return failed();
        std::string out(fields_.substr(at_ + 1, end - at_ - 1));
        at_ = end + 1;
        return out;
    }
    // A "string" running to the last quote of the message (a statement).
    std::string text() {
        skipBlanks();
        const auto end = fields_.rfind('"');
        if (at_ >= fields_.size() || fields_[at_] != '"' || end == std::string_view::npos || end <= at_)
            return failed();
        std::string out(fields_.substr(at_ + 1, end - at_ - 1));
        at_ = end + 1;
        return out;
    }
    long number() {
        skipBlanks();
        long value = 0;
        const auto [end, error] =
            std::from_chars(fields_.data() + at_, fields_.data() + fields_.size(), value);
        if (error != std::errc()) {
            good_ = false;
            return 0;
        }
        at_ = static_cast<std::size_t>(end - fields_.data());
        return value;
    }
    // A value of `length` bytes: 'text', each byte libpq could not print as
    // \xNN.
    std::string bytes(long length) {
        skipBlanks();
        if (at_ >= fields_.size() || fields_[at_] != '\'')
            return failed();
        ++at_;
        std::string out;
        while (static_cast<long>(out.size()) < length && at_ < fields_.size()) {
            if (fields_.substr(at_).starts_with("\\x") && at_ + 4 <= fields_.size()) {
                unsigned value = 0;
                std::from_chars(fields_.data() + at_ + 2, fields_.data() + at_ + 4, value, 16);
                out += static_cast<char>(value);
                at_ += 4;
            } else {
                out += fields_[at_++];
            }
        }
        if (static_cast<long>(out.size()) != length || at_ >= fields_.size() || fields_[at_] != '\'')
            return failed();
        ++at_;
        return out;
    }

private:
    void skipBlanks() {
        while (at_ < fields_.size() && fields_[at_] == ' ')
            ++at_;
    }
    std::string failed() {
        good_ = false;
        return {};
    }

    std::string_view fields_;
    std::size_t at_ = 0;
    bool good_ = true;
};

Sent sentIn(const std::string& trace) {
    Sent sent;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line) && sent.unreadable.empty();) {
        // F <TAB> length <TAB> message <TAB> fields
        if (!line.starts_with("F\t"))
            continue;
        const auto kind = line.find('\t', 2), fieldsAt = line.find('\t', kind + 1);
        const std::string message = line.substr(kind + 1, fieldsAt - kind - 1);
        TracedFields fields(fieldsAt == std::string::npos ? std::string_view()
                                                          : std::string_view(line).substr(fieldsAt + 1));
        if (message == "Parse") {
            std::string name = fields.name(), text = fields.text();
            if (name.empty())
                sent.unreadable = "an unnamed statement (a caller's query)";
            else
                sent.prepared.emplace_back(std::move(name), std::move(text));
        } else if (message == "Bind") {
            SentRun run;
            fields.name(); // the portal
            run.statement = fields.name();
            for (long formats = fields.number(); formats > 0; --formats)
                fields.number();
            for (long values = fields.number(); values > 0 && fields.good(); --values) {
                const long length = fields.number();
                run.values.push_back(length < 0 ? std::nullopt : std::optional(fields.bytes(length)));
            }
            if (run.statement.empty())
                sent.unreadable = "an unnamed statement (a caller's query)";
            sent.runs.push_back(std::move(run));
        } else if (message == "Query") {
            std::string query = fields.text();
            if (!query.starts_with("DEALLOCATE"))
                sent.runs.push_back({{}, std::move(query), {}});
        }
        if (!fields.good() && sent.unreadable.empty())
            sent.unreadable = "a message not read back: " + line.substr(0, 120);
    }
    return sent;
}

// The plain side of a reader: the statements its library side sent, each
// prepared once on the plain session, then run with the same values, every
// value copied out.
void Replayed_PlainLibpq(benchmark::State& state) {
    Sent sent;
    plain(
        state, librarySide->name,
        [&](const PlainServer& server) {
            sent = sentIn(firstRunSent);
            if (!sent.unreadable.empty())
                return;
            for (const auto& [name, text] : sent.prepared)
                server.prepare(name.c_str(), text.c_str());
        },
        [&](const PlainServer& server) {
            if (!sent.unreadable.empty()) {
                fail(state, true, sent.unreadable.c_str());
                return;
            }
            for (const auto& run : sent.runs) {
                if (run.statement.empty()) {
                    server.exec(run.query);
                    continue;
                }
                std::vector<const char*> values;
                for (const auto& value : run.values)
                    values.push_back(value ? value->c_str() : nullptr);
                benchmark::DoNotOptimize(server.run(run.statement.c_str(), values));
            }
        });
}

// The first value `sql` reads on the large club, read once: a card with
// rows of the kind a reader lists.
const std::string& firstOf(const std::string& sql) {
    static std::map<std::string, std::string> read;
    auto found = read.find(sql);
    if (found == read.end()) {
        const auto rows = setUpSession().rows(sql);
        found = read.emplace(sql, rows.empty() ? std::string() : rows[0][0]).first;
    }
    return found->second;
}

// A reader of a window on the large club, called as the window calls it.
template <class Read> void reader(benchmark::State& state, const char* name, Read read) {
    plainSide = &Replayed_PlainLibpq;
    library(state, name, [&] {
        auto facade = std::make_unique<eTavecDBCall>();
        const auto records = read(*facade);
        fail(state, !records || records->empty(), "nothing read");
    });
}

// The password hash alone, which both sides check once.
void Login_PasswordHash(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(verifyPassword("739", unmatchablePasswordHash()));
}

} // namespace

// Each screen: its library side beside its plain side.
#define TAVIK_SERVER_SCREEN(name, unit)                                                                      \
    void name(benchmark::State& state) {                                                                     \
        plainSide = &name##_PlainLibpq;                                                                      \
        name##_Library(state);                                                                               \
    }                                                                                                        \
    BENCHMARK(name)->Name("ServerScreen/" #name)->UseManualTime()->Unit(unit)->MinTime(0.5)

TAVIK_SERVER_SCREEN(CheckIn, benchmark::kMicrosecond);
TAVIK_SERVER_SCREEN(CheckoutCard, benchmark::kMicrosecond);
TAVIK_SERVER_SCREEN(Sale, benchmark::kMicrosecond);
TAVIK_SERVER_SCREEN(Settlement, benchmark::kMicrosecond);
TAVIK_SERVER_SCREEN(Recharge, benchmark::kMicrosecond);
TAVIK_SERVER_SCREEN(OpenCharges, benchmark::kMillisecond);
TAVIK_SERVER_SCREEN(MemberList, benchmark::kMillisecond);
TAVIK_SERVER_SCREEN(Enrolment, benchmark::kMicrosecond);
TAVIK_SERVER_SCREEN(CurrentStock, benchmark::kMillisecond);
TAVIK_SERVER_SCREEN(GroupedIncome, benchmark::kMillisecond);
TAVIK_SERVER_SCREEN(Login, benchmark::kMillisecond);
BENCHMARK(Login_PasswordHash)->Name("ServerScreen/Login/PasswordHash")->Unit(benchmark::kMillisecond);

// Each window's reader: the library's side as the window calls it, the plain
// side the statements it sent (Replayed_PlainLibpq).
#define TAVIK_SERVER_READER(name, call)                                                                      \
    void Reader##name(benchmark::State& state) {                                                             \
        reader(state, #name, [](eTavecDBCall& dbc) { return dbc.call; });                                    \
    }                                                                                                        \
    BENCHMARK(Reader##name)                                                                                  \
        ->Name("ServerReader/" #name)                                                                        \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMicrosecond)                                                                      \
        ->MinTime(0.5)

TAVIK_SERVER_READER(VisitsOfCard, ShowJCKH(firstOf("SELECT bh FROM jc ORDER BY jcid LIMIT 1")));
TAVIK_SERVER_READER(RechargesOfCard, ShowCZJLBH(cardAt(5)));
TAVIK_SERVER_READER(SettledLinesOfCard, ShowSKJLByMC(cardAt(5)));
TAVIK_SERVER_READER(PurchasesOfCard, ShowSJGMByBH(firstOf("SELECT KH FROM sjgm ORDER BY sjgmid LIMIT 1")));
TAVIK_SERVER_READER(UsesOfCard, ShowSJXFByBH(firstOf("SELECT KH FROM sjxf ORDER BY sjxfid LIMIT 1")));
TAVIK_SERVER_READER(MemberByName, ShowCustomersEnpByKey("会员12345"));
TAVIK_SERVER_READER(MembersOfType, ShowCustomersEnpByType("金卡"));
TAVIK_SERVER_READER(ProductLedger, ShowDQKCByBH(productCode(7)));
TAVIK_SERVER_READER(ProductInWarehouse, ShowDQKCByBHCK(productCode(7), warehouseName(0)));
TAVIK_SERVER_READER(StockReceipts, ShowRKD());
TAVIK_SERVER_READER(StockIssues, ShowCKD());
TAVIK_SERVER_READER(Transfers, ShowZKD());
TAVIK_SERVER_READER(Adjustments, ShowKCTZ());
TAVIK_SERVER_READER(RetailOrders, ShowLSD());
TAVIK_SERVER_READER(PurchaseOrders, ShowCG());
TAVIK_SERVER_READER(Payables, ShowYF());
TAVIK_SERVER_READER(Employees, ShowEmployee());
TAVIK_SERVER_READER(Lockers, ShowCW());
TAVIK_SERVER_READER(RunningRentals, ShowCWZYMX());
TAVIK_SERVER_READER(Activities, ShowHYHD());
TAVIK_SERVER_READER(Complaints, ShowCustomersByTS());
TAVIK_SERVER_READER(Dealers, ShowDealer());
TAVIK_SERVER_READER(AllRecharges, ShowCZJL());
TAVIK_SERVER_READER(PurchaseReturns, ShowTH());
TAVIK_SERVER_READER(RetailReturns, ShowLSTHD());
TAVIK_SERVER_READER(Services, ShowFW());
TAVIK_SERVER_READER(HandTags, ShowSP());
TAVIK_SERVER_READER(FreeLockers, ShowCWKX());
TAVIK_SERVER_READER(AllTrainingBought, ShowSJGM());
TAVIK_SERVER_READER(AllTrainingUsed, ShowSJXF());
TAVIK_SERVER_READER(AllVisits, ShowJC());
TAVIK_SERVER_READER(MemberPoints, ShowJF1());
TAVIK_SERVER_READER(Members, ShowCus());
TAVIK_SERVER_READER(MembersForPickers, ShowCustomersEnp());

} // namespace tavik::bench
