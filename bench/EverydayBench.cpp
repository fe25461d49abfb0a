// Everyday front-desk actions on a club of 100,000 members (ClubDatabase.h),
// each through the library as the windows call it (objects made by the class
// factory, units of work around what writes more than one row) and as the
// same SQL through plain sqlite3 calls on one kept connection. Lookups in the
// plain twin prepare their statement each time, as a plain program does; the
// writes keep theirs prepared for the whole run, the strictest twin.
//
// The bars: a facade object and one card-number lookup within 2x the plain
// lookup; the recharges, enrolments and the settlement within 1.2x.

#include "ClubDatabase.h"
#include "PlainSqlite.h"
#include "core/Clock.h"
#include "db/UnitOfWork.h"
#include "facade/eTavecDBCall.h"
#include "registry/ClassFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace tavik;
using bench::ClubDatabase;
using bench::PlainSqlite;

// Keep this a multiple of ten that shares no factor with 7919: the two card pickers below step
// through the club by that prime, and the second one divides this number by ten.
constexpr int Members = 100'000;

// The facade benchmarks drop the result and call this ahead of their loop, so that whatever
// setting up the club takes stays out of the measured time.
const ClubDatabase& club() {
    return ClubDatabase::withMembers(Members);
}

// The program makes its library objects through the registered class factory.
std::unique_ptr<eTavecDBCall> newFacade() {
    // The lambda runs at the first call and its result is kept, so later calls only test a flag.
    // That first call comes inside the loop of whichever facade benchmark runs first.
    static const bool registered = [] {
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array,
        // not a pointer to a literal.
        char folder[] = "/tmp/tavik-bench-registry-XXXXXX";
        const std::string registry = std::string(mkdtemp(folder)) + "/registry";
        // Set ahead of the registration call, so that code reading the variable there finds this
        // run's own path. The final 1 replaces a value inherited from the shell.
        setenv("TAVIK_REGISTRY", registry.c_str(), 1);
        return registry::DllRegisterServer();
    }();
    // A false result is kept like a true one: later calls throw again without another try at
    // registering.
    if (!registered)
        throw std::runtime_error("the library could not be registered");
    return registry::create<eTavecDBCall>();
}

// Cards looked up in turn, spread over the club.
std::string cardAt(std::int64_t i) {
    // i = 1 gives member 7919 and i = 13 gives 102,947 % 100,000 = 2947. No member comes twice
    // within 100,000 lookups, which keeps a run from asking for the same few rows. The product is
    // 64-bit and is narrowed to int after the remainder.
    return ClubDatabase::cardNumber(static_cast<int>(i * 7919 % Members));
}
// A card with open charge lines.
std::string cardWithLinesAt(std::int64_t i) {
    // Picks one of 10,000 tens and multiplies it back, so the member is a multiple of ten: i = 1
    // gives 79,190, and i = 2 gives 15,838 % 10,000 = 5838, so 58,380. The checkout benchmarks
    // count on three open lines for each of these cards.
    return ClubDatabase::cardNumber(static_cast<int>(i * 7919 % (Members / 10)) * 10);
}

// The SQL of the library's lookups, for the plain twin.
constexpr const char* MemberByCard = "SELECT cusID, CustomerNumber, CustomerName, HJGE, LXR, Phone, address, "
                                     "Employee, CType, SSFB, sycs, RHSJ, "
                                     "Status FROM cus WHERE CustomerNumber = ? ORDER BY cusID";
// A row comes back whether or not ?1 equals MM; a mismatch just leaves the MM column NULL. The row
// count therefore tells whether the card has an account, not whether the value matched. ?1 is
// bound first, the card second.
constexpr const char* AccountByCard = "SELECT jfID, ZHYE, JF, CASE WHEN MM = ?1 THEN MM END AS MM FROM jf "
                                      "WHERE CustomerNumber = ?2 ORDER BY jfID";
// The EXISTS drops lines whose card has no member row. A line with a NULL status is left out as
// well, since NULL <> '完成' is not true in SQL.
constexpr const char* OpenLinesOfCard =
    "SELECT YSID, BH, YF, Descri1, zkl, sl, SumFee, Employee, DateOn, Descri FROM ys "
    "WHERE wldw = ? AND EXISTS (SELECT 1 FROM cus WHERE cus.CustomerNumber = ys.wldw) AND status <> '完成' "
    "ORDER BY YSID";

// ---- a facade object and one lookup -----------------------------------------

void CardLookup_Facade(benchmark::State& state) {
    club();
    std::int64_t i = 0;
    for (auto _ : state) {
        // The object is a temporary, made and destroyed in every iteration, so its cost is part of
        // the measured time. The result outlives it.
        auto found = newFacade()->ShowCustomersEnpByNumber(cardAt(i++));
        // SkipWithError marks the run as failed but does not leave the loop body; the statements
        // after it still run.
        if (!found || found->size() != 1)
            state.SkipWithError("the member was not found");
        // Keeps the compiler from treating the lookup's result as unused and dropping work.
        benchmark::DoNotOptimize(found);
    }
}

void CardLookup_PlainSqlite(benchmark::State& state) {
    // Opened ahead of the loop, so the plain side never pays for connecting; preparing the
    // statement inside run() is still measured.
    PlainSqlite plain(club().path());
    std::int64_t i = 0;
    for (auto _ : state)
        if (plain.run(MemberByCard, {cardAt(i++)}) != 1)
            state.SkipWithError("the member was not found");
}

// ---- one keystroke in the checkout's card box ---------------------------------
// The checkout shows the card's open lines, its account and its member.

void CheckoutCardKeystroke_Facade(benchmark::State& state) {
    club();
    std::int64_t i = 0;
    for (auto _ : state) {
        const std::string card = cardWithLinesAt(i++);
        // The lines come through an object of their own and the next two lookups share a second
        // one, so one keystroke costs two objects and three queries.
        auto lines = newFacade()->ShowSKByMC(card);
        auto dbc = newFacade();
        auto accounts = dbc->ShowCustomersZHByNumber(card);
        auto members = dbc->ShowCustomersEnpByNumber(card);
        if (lines->size() != 3 || accounts->size() != 1 || members->size() != 1)
            state.SkipWithError("the card's data was not found");
    }
}

void CheckoutCardKeystroke_PlainSqlite(benchmark::State& state) {
    PlainSqlite plain(club().path());
    std::int64_t i = 0;
    for (auto _ : state) {
        const std::string card = cardWithLinesAt(i++);
        const auto lines = plain.run(OpenLinesOfCard, {card});
        // The first value goes to ?1 and is compared with MM. The check below counts rows, so it
        // passes with or without a match.
        const auto accounts = plain.run(AccountByCard, {std::string("407958"), card});
        const auto members = plain.run(MemberByCard, {card});
        if (lines != 3 || accounts != 1 || members != 1)
            state.SkipWithError("the card's data was not found");
    }
}

// ---- 1,000 recharges of one card, one unit each --------------------------------

constexpr int Units = 1000;

void Recharges1000_Facade(benchmark::State& state) {
    club();
    for (auto _ : state)
        for (int i = 0; i < Units; ++i) {
            // Opened before the object is made, so that the log row and the balance change both
            // fall between here and commit().
            db::UnitOfWork work;
            auto dbc = newFacade();
            // Amount and date go in as text, the date without leading zeros. The twin binds a
            // number and the padded date, so the cost of turning one into the other falls on the
            // facade side alone.
            dbc->AddCZJL("1", "2010-5-27 9:05:03", "张三", cardAt(1), "会员", "");
            if (dbc->ChZ(cardAt(1), "1") != 1)
                state.SkipWithError("no account");
            work.commit();
        }
    state.counters["units"] = Units;
}

void Recharges1000_PlainSqlite(benchmark::State& state) {
    PlainSqlite plain(club().path());
    // Declared after the connection, so the statements are destroyed before it. BEGIN IMMEDIATE
    // takes the write lock at once instead of at the first write.
    PlainSqlite::Statement begin(plain, "BEGIN IMMEDIATE"), commit(plain, "COMMIT");
    PlainSqlite::Statement log(
        plain, "INSERT INTO czjl (JE, DateOn, Employee, CusBH, CusName, Descri) VALUES (?, ?, ?, ?, ?, ?)");
    // A NULL balance counts as zero, and rounding to two places keeps binary fractions from piling
    // up: 0.1 + 0.2 is stored as 0.3.
    PlainSqlite::Statement balance(
        plain, "UPDATE jf SET ZHYE = round(IFNULL(ZHYE, 0) + ?, 2) WHERE CustomerNumber = ?");
    for (auto _ : state)
        for (int i = 0; i < Units; ++i) {
            begin.run();
            log.run({1.0, std::string("2010-05-27 09:05:03"), std::string("张三"), cardAt(1),
                     std::string("会员"), std::string()});
            balance.run({1.0, cardAt(1)});
            // An UPDATE that matches no row still succeeds in SQLite, so the change count is what
            // shows that the account exists.
            if (balance.changes() != 1)
                state.SkipWithError("no account");
            commit.run();
        }
    state.counters["units"] = Units;
}

// ---- 1,000 enrolments --------------------------------------------------------
// The duplicate check, then the member, its card account and its joining fee
// in one unit. Each enrolment takes a new card number.

std::string newCard() {
    // One counter serves both enrolment benchmarks and all their repeated runs, so neither meets a
    // number the other has used. It starts again at N1 in a new process.
    static int next = 0;
    return "N" + std::to_string(++next);
}

void Enrolments1000_Facade(benchmark::State& state) {
    club();
    const std::string now = Clock::now().stored();
    for (auto _ : state)
        for (int i = 0; i < Units; ++i) {
            const std::string card = newCard();
            // The check runs before the unit opens, through an object of its own; the twin
            // likewise looks before its BEGIN.
            if (!newFacade()->CusIDSerachByCusNumber(card)->empty())
                state.SkipWithError("the card is taken");
            db::UnitOfWork work;
            auto dbc = newFacade();
            // The 32 arguments stand in the same order as the columns of the twin's INSERT. All
            // are text, so the compiler will not notice two that are swapped.
            dbc->AddCus(card, "新会员", "110101198003040011", "", "人民路 8 号", "13900000000", "", "",
                        "2010-5-27", "2011-5-27", "1980-3-4", "金卡", "使用", "总店", "1000", "现金", "", "",
                        "", "", "", "", "", "张三", "", "", "男", "张三", "朋友介绍", "12", "", "");
            dbc->AddJFNumber(card);
            dbc->AddYS1("SKD" + card, "RHF" + card, card, "1000", now, "张三", "未完成", "入会费");
            work.commit();
        }
    state.counters["units"] = Units;
}

void Enrolments1000_PlainSqlite(benchmark::State& state) {
    PlainSqlite plain(club().path());
    PlainSqlite::Statement begin(plain, "BEGIN IMMEDIATE"), commit(plain, "COMMIT");
    PlainSqlite::Statement taken(plain, "SELECT cusID FROM cus WHERE CustomerNumber = ? ORDER BY cusID");
    // 32 columns, 32 marks, and 32 values bound by position below: a new column needs all three at
    // the same place.
    PlainSqlite::Statement member(
        plain,
        "INSERT INTO cus (CustomerNumber, CustomerName, Licence, QYDM, address, Phone, Phone1, Phone2, RHSJ, "
        "JSSJ, Birthdate, CType, Status, SSFB, Price, FKFS, DWMC, ZW, LXFS, XQAH, XWFW, EAMIL, QQ, Employee, "
        "Phone3, Descri, sex, HJGE, LYQD, YSSJ, cs, sycs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    PlainSqlite::Statement account(plain, "INSERT INTO jf (CustomerNumber) VALUES (?)");
    PlainSqlite::Statement fee(plain,
                               "INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const std::string now = Clock::now().stored();
    const std::string none;
    for (auto _ : state)
        for (int i = 0; i < Units; ++i) {
            const std::string card = newCard();
            if (taken.run({card}) != 0)
                state.SkipWithError("the card is taken");
            // Member, account and fee share one transaction, so a unit costs one commit instead of
            // three.
            begin.run();
            member.run({card,
                        std::string("新会员"),
                        std::string("110101198003040011"),
                        none,
                        std::string("人民路 8 号"),
                        std::string("13900000000"),
                        none,
                        none,
                        std::string("2010-05-27 00:00:00"),
                        std::string("2011-05-27 00:00:00"),
                        std::string("1980-03-04 00:00:00"),
                        std::string("金卡"),
                        std::string("使用"),
                        std::string("总店"),
                        1000.0,
                        std::string("现金"),
                        none,
                        none,
                        none,
                        none,
                        none,
                        none,
                        none,
                        std::string("张三"),
                        none,
                        none,
                        std::string("男"),
                        std::string("张三"),
                        std::string("朋友介绍"),
                        std::string("12"),
                        none,
                        none});
            account.run({card});
            fee.run({"SKD" + card, "RHF" + card, card, 1000.0, now, std::string("张三"),
                     std::string("未完成"), std::string("入会费")});
            commit.run();
        }
    state.counters["units"] = Units;
}

// ---- a settlement of 1,000 lines ---------------------------------------------
// The checkout's unit: the card's account and the money account read, the
// card charged, the receipt stored, every line settled, the account credited.

constexpr int SettledLines = 1000;
// The SQL in openLinesToSettle spells this card out, so change both together.
constexpr const char* SettlingCard = "SETTLE";

// 1,000 open lines of the settling card (and the card, once); their IDs.
std::vector<std::int64_t> openLinesToSettle(PlainSqlite& plain) {
    // The NOT EXISTS tests let this run before every settlement without adding the card twice. The
    // closing BEGIN puts the 1,000 inserts below into one transaction.
    plain.exec("INSERT INTO cus (CustomerNumber, CustomerName) SELECT 'SETTLE', '结算' "
               "WHERE NOT EXISTS (SELECT 1 FROM cus WHERE CustomerNumber = 'SETTLE');"
               "INSERT INTO jf (CustomerNumber, ZHYE) SELECT 'SETTLE', 0 "
               "WHERE NOT EXISTS (SELECT 1 FROM jf WHERE CustomerNumber = 'SETTLE');"
               "BEGIN");
    // Each line costs 1, so the 1,000 lines add up to the 1000 that the settlement charges and
    // credits.
    PlainSqlite::Statement line(plain,
                                "INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, status, Descri) "
                                "VALUES ('SKD', 'P1', 'SETTLE', 1, '2010-05-27 09:00:00', '未完成', '饮料')");
    std::vector<std::int64_t> ids;
    for (int i = 0; i < SettledLines; ++i) {
        line.run();
        // Read straight after its insert, because the next one replaces it. The settlement uses
        // these values as YSIDs.
        ids.push_back(sqlite3_last_insert_rowid(plain.handle()));
    }
    // Must come before the measured part: another connection sees the lines only once they are
    // committed, and on this same connection the twin's BEGIN would fail inside an open
    // transaction.
    plain.exec("COMMIT");
    return ids;
}

void Settlement1000Lines_Facade(benchmark::State& state) {
    PlainSqlite setUp(club().path());
    const std::string now = Clock::now().stored();
    for (auto _ : state) {
        // A settled line cannot serve again as an open one, so each iteration needs 1,000 new
        // lines, made while the clock is stopped.
        state.PauseTiming();
        const auto ids = openLinesToSettle(setUp);
        state.ResumeTiming();
        db::UnitOfWork work;
        auto dbc = newFacade();
        auto accounts = dbc->ShowCustomersZHByNumber(SettlingCard);
        auto target = dbc->YESearch("现金");
        if (accounts->empty() || target->empty())
            state.SkipWithError("no account");
        const auto accountId = std::stoll(target->back().ID.str());
        dbc->ZHJS(SettlingCard, "0", "1000");
        dbc->AddSKJL("admin", now, "1000", "0", "现金方式", SettlingCard, "结算", "SKD1", "1000");
        std::vector<PaidLine> paid;
        for (const auto id : ids)
            paid.push_back({id, "1"});
        if (dbc->ShouKLines(paid, "SKD1", "张三", now, "现金", "完成", "") != SettledLines)
            state.SkipWithError("the lines were not settled");
        dbc->CreditZW(accountId, "1000");
        work.commit();
    }
    state.counters["lines"] = SettledLines;
}

void Settlement1000Lines_PlainSqlite(benchmark::State& state) {
    PlainSqlite plain(club().path());
    PlainSqlite::Statement begin(plain, "BEGIN IMMEDIATE"), commit(plain, "COMMIT");
    PlainSqlite::Statement account(plain, AccountByCard);
    PlainSqlite::Statement moneyAccount(plain, "SELECT zwID, ye FROM zw WHERE zh = ? ORDER BY zwID");
    PlainSqlite::Statement charge(
        plain, "UPDATE jf SET ZHYE = round(IFNULL(ZHYE, 0) - ?, 2), JF = IFNULL(JF, 0) + ? "
               "WHERE CustomerNumber = ?");
    PlainSqlite::Statement receipt(plain,
                                   "INSERT INTO skjl (Employee, DateOn, sk, zl, SKFS, CusBH, CusName, BH, "
                                   "JLJF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The lines settled 250 to a statement, each paid its own amount.
    constexpr int LinesPerStatement = 250;
    // The binding loop below reads a full 250 IDs per statement, so a remainder would take it past
    // the end of the vector. Here 1,000 lines make four statements.
    static_assert(SettledLines % LinesPerStatement == 0);
    std::string paid, marks;
    for (int i = 0; i < LinesPerStatement; ++i) {
        // ?1 to ?6 are the values shared by all lines; line i then takes ?(7 + 2i) for its ID and
        // ?(8 + 2i) for its amount. The first line has ?7 and ?8, the last ?505 and ?506. SQLite
        // caps parameter numbers, which limits how far the batch can grow.
        paid +=
            " WHEN ?" + std::to_string(7 + 2 * i) + " THEN CAST(?" + std::to_string(8 + 2 * i) + " AS REAL)";
        // Repeats the ID's number from the CASE, so one bound value serves both places.
        marks += (i ? ", ?" : "?") + std::to_string(7 + 2 * i);
    }
    // The CASE has no ELSE and would give NULL for an ID it does not list; the WHERE names the
    // same IDs, so each updated row finds its amount.
    PlainSqlite::Statement settle(plain,
                                  "UPDATE ys SET YSBH = ?1, Employee = ?2, FKSJ = ?3, ZH = ?4, status = ?5, "
                                  "Descri1 = ?6, FK = CASE YSID" +
                                      paid + " END WHERE YSID IN (" + marks + ")");
    PlainSqlite::Statement credit(plain, "UPDATE zw SET ye = round(IFNULL(ye, 0) + ?, 2) WHERE zwID = ?");
    const std::string now = Clock::now().stored();
    for (auto _ : state) {
        state.PauseTiming();
        const auto ids = openLinesToSettle(plain);
        state.ResumeTiming();
        begin.run();
        if (account.run({std::string("407958"), std::string(SettlingCard)}) != 1 ||
            moneyAccount.run({std::string("现金")}) != 1)
            state.SkipWithError("no account");
        // Takes 0 from ZHYE and adds 1000 to JF: the balance stays as it is, while JF grows by
        // 1000 with each iteration.
        charge.run({0.0, 1000.0, std::string(SettlingCard)});
        receipt.run({std::string("admin"), now, 1000.0, 0.0, std::string("现金方式"),
                     std::string(SettlingCard), std::string("结算"), std::string("SKD1"),
                     std::string("1000")});
        for (std::size_t first = 0; first < ids.size(); first += LinesPerStatement) {
            // The order must follow ?1 to ?6 in the UPDATE; the pairs appended below then land on
            // ?7 onwards, ID before amount.
            db::Params values{std::string("SKD1"), std::string("张三"), now,
                              std::string("现金"), std::string("完成"), std::string()};
            for (std::size_t i = first; i < first + LinesPerStatement; ++i) {
                values.emplace_back(ids[i]);
                values.emplace_back(1.0);
            }
            settle.run(values);
            if (settle.changes() != LinesPerStatement)
                state.SkipWithError("the lines were not settled");
        }
        // The facade credits the ID its lookup returned; here the ID is written out, so the
        // account named 现金 has to be zwID 1.
        credit.run({1000.0, std::int64_t{1}});
        commit.run();
    }
    state.counters["lines"] = SettledLines;
}

} // namespace

// Benchmarks run in the order registered here, and those that write leave their rows behind, so
// moving a line changes how much data the later ones meet.
BENCHMARK(CardLookup_Facade)->Unit(benchmark::kMicrosecond);
BENCHMARK(CardLookup_PlainSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(CheckoutCardKeystroke_Facade)->Unit(benchmark::kMicrosecond);
BENCHMARK(CheckoutCardKeystroke_PlainSqlite)->Unit(benchmark::kMicrosecond);
// One iteration is already 1,000 units, so the longer minimum time gives more iterations to
// average. Milliseconds per iteration read directly as microseconds per unit.
BENCHMARK(Recharges1000_Facade)->Unit(benchmark::kMillisecond)->MinTime(4);
BENCHMARK(Recharges1000_PlainSqlite)->Unit(benchmark::kMillisecond)->MinTime(4);
BENCHMARK(Enrolments1000_Facade)->Unit(benchmark::kMillisecond)->MinTime(4);
BENCHMARK(Enrolments1000_PlainSqlite)->Unit(benchmark::kMillisecond)->MinTime(4);
BENCHMARK(Settlement1000Lines_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(Settlement1000Lines_PlainSqlite)->Unit(benchmark::kMillisecond);
