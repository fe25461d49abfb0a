// A probe of desks meeting a file put over the database by hand: desk
// processes save recharges on one file, as the recharge window does, while
// the club's backup is put over it (`cp`, `dd conv=notrunc`, a copy that
// pauses part-way or stalls), and what each desk was answered is set
// against what the file holds afterwards. Long by nature (seconds a round),
// so it is a program of its own, run by bench/copy-probe.sh, not a test.
//
//   tavik_copy_probe lockout DIR DESKS PACE_MS ROUNDS
//       the backup copied in whole (`cp`) while every desk saves PACE_MS apart
//   tavik_copy_probe pause DIR LAYOUT PAUSE_S AT PACE_MS ROUNDS WRITER [late]
//       the backup written over the file by `dd conv=notrunc`, pausing PAUSE_S
//       seconds once AT (0-1) of it is written; LAYOUT: freefirst (free pages
//       before the tables, about 5 MB), older (older rows, about 10 MB) or
//       quiet (the first, copied back as the desks left it: the halves fit);
//       WRITER: held (one dd holding the file open, its source pausing) or
//       closed (two runs of dd, the file closed between them); late: a
//       fifth desk program started 0.1 s into the pause
//   tavik_copy_probe idle DIR ROUNDS
//       a desk idle while the backup is copied in whole (`cp`), its first
//       save 10 s after the copy, then saves a second apart
//   tavik_copy_probe idmark DIR ROUNDS
//       the backup, its mark of the recharges' IDs 10 below their highest,
//       copied in (`cp`) under two desks 50 ms apart; a third desk started
//       3 s after the copy
//   tavik_copy_probe stall DIR ROUNDS
//       `cp` from a source that stalls: the file emptied, nothing written for
//       4 s, then the whole backup; four desks 50 ms apart
//   tavik_copy_probe grown DIR ROUNDS
//       the backup written whole over a larger file in place (`dd
//       conv=notrunc`): two desks 100 ms apart, a third started 3 s after
//   tavik_copy_probe cut DIR ROUNDS
//       a truncating copy that stopped a page short of the backup's end,
//       left so: two desks trying back to back for 6 s
//   tavik_copy_probe large DIR CLUB PACE_MS ROUNDS
//       a copy of the file CLUB served by the desks, backed up (SQLite's
//       backup) a moment later and the backup put back over it (`cp`)
//
// Four desks save unless the mode says otherwise. DIR holds the files (made
// there, and left for a look afterwards). The program uses the library only
// through the facade and units of work, so that the same build runs against
// an older library (LD_LIBRARY_PATH).

#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "facade/eTavecDBCall.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tavik;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What a desk was answered.
enum Outcome : int { Done, Copying, Empty, Damaged, OtherRefusal };

struct Unit {
    int desk;
    int seq;
    std::int64_t start, end;
    int outcome;
};

constexpr int MostUnits = 400'000;
constexpr int MostDesks = 8;

// The log the desk processes and the probe share.
struct Shared {
    std::atomic<bool> stop;
    std::atomic<bool> hold; // the desks save nothing while it is set
    std::atomic<int> ready;
    std::atomic<int> count;
    char otherText[MostDesks][300]; // each desk's first other refusal
    Unit units[MostUnits];
};

Shared* makeShared() {
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::runtime_error("no shared memory");
    return new (memory) Shared{};
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plain SQLite, for making the files and reading them afterwards.
class Plain {
public:
    explicit Plain(const std::string& path, bool create = false) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0),
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        sqlite3_busy_timeout(db_, 30'000);
    }
    ~Plain() { sqlite3_close_v2(db_); }
    sqlite3* handle() const { return db_; }
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(text);
        }
    }
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return {"(" + std::string(sqlite3_errmsg(db_)) + ")"};
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        if (rc != SQLITE_DONE)
            rows.push_back("(" + std::string(sqlite3_errmsg(db_)) + ")");
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// The cards the desks recharge (each desk its own few, so that balances can
// be added up per card afterwards).
std::vector<std::string> cardsOf(const std::string& path, int count) {
    Plain db(path);
    return db.column("SELECT CustomerNumber FROM jf ORDER BY jfID LIMIT " + std::to_string(count));
}

// A club's file in one of the two layouts, its balances the sums of its recharges.
void makeLayout(const std::string& path, const std::string& layout) {
    fs::remove(path);
    Plain db(path, true);
    db.exec(readFile(TAVIK_SCHEMA_FILE));
    db.exec(readFile(TAVIK_SEED_FILE));
    db.exec("BEGIN");
    if (layout == "freefirst") {
        // Rows that take the file's first pages, then the members, then the
        // first rows removed: the recharges take free pages before the tables.
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                "INSERT INTO czjl (JE, Employee, CusBH, Descri) SELECT 0, 'pad', 'x', printf('%.3000c', 'p') "
                "FROM n");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499) "
                "INSERT INTO cus (CustomerNumber, CustomerName) SELECT 'C' || i, '甲' FROM n");
        db.exec("INSERT INTO jf (CustomerNumber) SELECT CustomerNumber FROM cus");
        db.exec("DELETE FROM czjl");
    } else {
        // A club with years of rows, the newest removed (free pages at the end).
        db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                "INSERT INTO cus (CustomerNumber, CustomerName, Address) SELECT 'C' || i, '甲', "
                "printf('%.120c', 'a') FROM n");
        db.exec("INSERT INTO jf (CustomerNumber) SELECT CustomerNumber FROM cus");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29999) "
                "INSERT INTO czjl (JE, DateOn, Employee, CusBH, CusName, Descri) SELECT 1, "
                "'2009-01-01 08:00:00', 'old', 'C' || (i % 3000), '甲', printf('%.200c', 'd') FROM n");
        db.exec("DELETE FROM czjl WHERE czjlID > 28000");
        db.exec("UPDATE jf SET ZHYE = (SELECT total(JE) FROM czjl WHERE CusBH = jf.CustomerNumber)");
    }
    db.exec("COMMIT");
    db.exec("ANALYZE");
}

// One desk: recharges back to back or `pace` apart until told to stop, each
// logged with what it was answered.
int desk(Shared& shared, int number, const std::vector<std::string>& cards, std::chrono::milliseconds pace) {
    std::minstd_rand random(static_cast<unsigned>(number + 1));
    shared.ready.fetch_add(1);
    for (int seq = 0; !shared.stop.load(); ++seq) {
        if (shared.hold.load()) {
            --seq;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const std::string tag = "d" + std::to_string(number) + "-" + std::to_string(seq);
        const std::string& card = cards[static_cast<std::size_t>(number * 8) % cards.size() + random() % 8];
        Unit unit{number, seq, nowNs(), 0, Done};
        try {
            db::UnitOfWork work;
            eTavecDBCall dbc;
            dbc.AddCZJL("1", "2010-5-27 9:05:03", tag, card, "甲", "");
            if (dbc.ChZ(card, "1") != 1)
                throw std::runtime_error("no such card " + card);
            work.commit();
        } catch (const db::DbError& error) {
            const std::string& said = error.description();
            unit.outcome = said.find("正被复制或替换") != std::string::npos ? Copying
                           : said.find("是空文件") != std::string::npos     ? Empty
                           : said.find("已损坏") != std::string::npos       ? Damaged
                                                                            : OtherRefusal;
            if (unit.outcome == OtherRefusal && !shared.otherText[number][0])
                std::snprintf(shared.otherText[number], sizeof shared.otherText[number], "%s | %s",
                              said.c_str(), error.details().c_str());
        } catch (const std::exception& error) {
            unit.outcome = OtherRefusal;
            if (!shared.otherText[number][0])
                std::snprintf(shared.otherText[number], sizeof shared.otherText[number], "%s", error.what());
        }
        unit.end = nowNs();
        const int at = shared.count.fetch_add(1);
        if (at < MostUnits)
            shared.units[at] = unit;
        if (pace.count() > 0)
            std::this_thread::sleep_for(pace);
    }
    return 0;
}

// Starts desk `number` on the file $TAVIK_DB names.
pid_t startDesk(Shared& shared, int number, const std::vector<std::string>& cards,
                std::chrono::milliseconds pace) {
    const pid_t pid = fork();
    if (pid == 0)
        std::_Exit(desk(shared, number, cards, pace));
    return pid;
}

std::vector<pid_t> startDesks(Shared& shared, const std::string& file, int desks,
                              const std::vector<std::string>& cards, std::chrono::milliseconds pace) {
    setenv("TAVIK_DB", file.c_str(), 1);
    std::vector<pid_t> children;
    for (int i = 0; i < desks; ++i)
        children.push_back(startDesk(shared, i, cards, pace));
    while (shared.ready.load() < desks)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return children;
}

void stopDesks(Shared& shared, const std::vector<pid_t>& children) {
    shared.stop.store(true);
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
}

// When the copy wrote: its first byte, the pause (if any) and its last byte.
struct CopyTimes {
    std::int64_t start = 0, pauseStart = 0, pauseEnd = 0, end = 0;
};

double seconds(std::int64_t ns) {
    return static_cast<double>(ns) / 1e9;
}

// What one round showed.
struct Round {
    int desks = 0;
    bool intact = false;                      // the file passed SQLite's integrity check afterwards
    int balancesOff = 0;                      // cards whose balance is not the sum of their recharges
    int doneAsItBegan = 0, lostAsItBegan = 0; // answered as done while the copy's first part was written
    int doneInPause = 0, lostInPause = 0;     // answered as done from the pause to the copy's end
    int doneAfter = 0, lostAfter = 0;         // answered as done after the copy's end
    int straddling = 0, straddlingLost = 0;   // began before the copy's first byte, answered after it
    std::vector<int> refusals;                // each desk's refusals after the copy began
    std::vector<double> firstSave; // each desk's first save answered after the copy's end: seconds after it
    double slowestAfter = 0;       // the slowest save answered after the copy's end, begun after it
    std::vector<double> tookAfter; // how long the first saves begun after the copy's end took
    int copying = 0, empty = 0, damaged = 0, other = 0; // refusals after the copy began, by their words
    std::string otherText;
};

Round judge(Shared& shared, const std::string& file, const CopyTimes& copy) {
    Round round;
    const int count = std::min(shared.count.load(), MostUnits);
    int desks = 0;
    for (int i = 0; i < count; ++i)
        desks = std::max(desks, shared.units[i].desk + 1);
    round.desks = desks;
    Plain db(file);
    round.intact = db.column("PRAGMA integrity_check") == std::vector<std::string>{"ok"};
    const auto kept = db.column("SELECT Employee FROM czjl WHERE Employee LIKE 'd%-%'");
    const std::set<std::string> inFile(kept.begin(), kept.end());
    const auto off =
        db.column("SELECT count(*) FROM jf WHERE abs(ZHYE - (SELECT total(JE) FROM czjl WHERE CusBH = "
                  "jf.CustomerNumber)) > 0.001");
    round.balancesOff = off.empty() ? -1 : std::atoi(off[0].c_str());
    round.refusals.assign(static_cast<std::size_t>(desks), 0);
    round.firstSave.assign(static_cast<std::size_t>(desks), -1);
    std::vector<std::pair<std::int64_t, double>> begunAfter; // begun after the copy's end: when, how long
    for (int i = 0; i < count; ++i) {
        const Unit& unit = shared.units[i];
        const bool in = inFile.count("d" + std::to_string(unit.desk) + "-" + std::to_string(unit.seq)) > 0;
        const auto d = static_cast<std::size_t>(unit.desk);
        if (unit.end < copy.start)
            continue;
        if (unit.start > copy.end)
            begunAfter.emplace_back(unit.start, seconds(unit.end - unit.start));
        if (unit.outcome != Done) {
            ++round.refusals[d];
            round.copying += unit.outcome == Copying;
            round.empty += unit.outcome == Empty;
            round.damaged += unit.outcome == Damaged;
            round.other += unit.outcome == OtherRefusal;
            continue;
        }
        if (unit.start < copy.start) {
            ++round.straddling;
            round.straddlingLost += !in;
        } else if (unit.end <= copy.pauseStart) {
            ++round.doneAsItBegan;
            round.lostAsItBegan += !in;
        } else if (unit.end <= copy.end) {
            ++round.doneInPause;
            round.lostInPause += !in;
        } else {
            ++round.doneAfter;
            round.lostAfter += !in;
            if (round.firstSave[d] < 0 || seconds(unit.end - copy.end) < round.firstSave[d])
                round.firstSave[d] = seconds(unit.end - copy.end);
            if (unit.start > copy.end)
                round.slowestAfter = std::max(round.slowestAfter, seconds(unit.end - unit.start));
        }
    }
    std::sort(begunAfter.begin(), begunAfter.end());
    for (std::size_t i = 0; i < begunAfter.size() && i < 5; ++i)
        round.tookAfter.push_back(begunAfter[i].second);
    if (std::getenv("TAVIK_PROBE_VERBOSE")) // each unit that ended after the copy began, not answered at once
        std::printf("  the copy: %.3f..0 s\n", seconds(copy.start - copy.end));
    if (std::getenv("TAVIK_PROBE_VERBOSE"))
        for (int i = 0; i < count; ++i) {
            const Unit& unit = shared.units[i];
            if (unit.end >= copy.start && (unit.outcome != Done || unit.end - unit.start > 100'000'000 ||
                                           unit.end < copy.end + 3'000'000'000LL))
                std::printf("  desk %d unit %d: %.3f..%.3f s from the copy's end, outcome %d\n", unit.desk,
                            unit.seq, seconds(unit.start - copy.end), seconds(unit.end - copy.end),
                            unit.outcome);
        }
    for (int d = 0; d < desks; ++d)
        if (shared.otherText[d][0] && round.otherText.empty())
            round.otherText = shared.otherText[d];
    return round;
}

void print(const std::string& label, const Round& r) {
    std::printf("%s: intact=%s balances_off=%d straddling=%d lost=%d done_as_it_began=%d lost=%d "
                "done_in_pause=%d lost=%d done_after=%d lost=%d refusals=",
                label.c_str(), r.intact ? "yes" : "NO", r.balancesOff, r.straddling, r.straddlingLost,
                r.doneAsItBegan, r.lostAsItBegan, r.doneInPause, r.lostInPause, r.doneAfter, r.lostAfter);
    for (std::size_t d = 0; d < r.refusals.size(); ++d)
        std::printf("%s%d", d ? "," : "", r.refusals[d]);
    std::printf(" first_save_s=");
    for (std::size_t d = 0; d < r.firstSave.size(); ++d)
        std::printf("%s%.2f", d ? "," : "", r.firstSave[d]);
    std::printf(" slowest_after_s=%.2f first_after_took_s=", r.slowestAfter);
    for (std::size_t i = 0; i < r.tookAfter.size(); ++i)
        std::printf("%s%.3f", i ? "," : "", r.tookAfter[i]);
    std::printf(" words=copying:%d,empty:%d,damaged:%d,other:%d", r.copying, r.empty, r.damaged, r.other);
    if (!r.otherText.empty())
        std::printf(" (%s)", r.otherText.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

// One round: the desks serve `live` for a moment, `copy` puts the backup over
// it (starting a desk more, if it wants, with the `late` it is given), and
// they go on for `after` once it is done.
using Copy = std::function<CopyTimes(Shared& shared, const std::function<void()>& late)>;
Round round(const std::string& live, int desks, std::chrono::milliseconds pace, const Copy& copy,
            std::chrono::milliseconds before, std::chrono::milliseconds after) {
    Shared* shared = makeShared();
    const auto cards = cardsOf(live, 8 * (desks + 1));
    auto children = startDesks(*shared, live, desks, cards, pace);
    std::this_thread::sleep_for(before);
    const CopyTimes times =
        copy(*shared, [&] { children.push_back(startDesk(*shared, desks, cards, pace)); });
    std::this_thread::sleep_for(after);
    stopDesks(*shared, children);
    Round result = judge(*shared, live, times);
    munmap(shared, sizeof(Shared));
    return result;
}

// `live` and its backup made afresh from the layout's template (made once).
void freshFiles(const std::string& dir, const std::string& layout, const std::string& live,
                const std::string& backup) {
    fs::create_directories(dir);
    const std::string tmpl = dir + "/" + layout + "-template.db";
    if (!fs::exists(tmpl))
        makeLayout(tmpl, layout);
    fs::remove(live + "-journal");
    fs::remove(live + "-checked");
    fs::copy_file(tmpl, live, fs::copy_options::overwrite_existing);
    fs::copy_file(tmpl, backup, fs::copy_options::overwrite_existing);
}

// The backup put over `live` by `command` (a shell command line).
CopyTimes copyBy(const std::string& command) {
    CopyTimes times;
    times.start = nowNs();
    run(command);
    times.pauseStart = times.pauseEnd = times.end = nowNs();
    return times;
}

// A backup of `from` made as the club's backup is, by SQLite's backup of
// the live file while desks work (with the planner statistics their
// openings gathered).
void backUp(const std::string& from, const std::string& to) {
    fs::remove(to);
    Plain source(from), target(to, true);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        throw std::runtime_error("no backup of " + from);
    // In one step, under the source's read lock: a backup in steps starts
    // again whenever a desk writes in between.
    int rc;
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sqlite3_backup_finish(backup);
}

// Before the copy the desks serve the file a while: long enough for a
// desk of a library that waits for a file it cannot vouch for (one just put
// in place, as here) to have stood it still and checked it.
constexpr auto Before = std::chrono::milliseconds(3500);

std::string label(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string label(const char* format, ...) {
    char text[200];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

int lockout(const std::string& dir, int desks, int paceMs, int rounds) {
    const std::string live = dir + "/lockout.db", backup = dir + "/lockout-backup.db";
    for (int r = 0; r < rounds; ++r) {
        freshFiles(dir, "freefirst", live, backup);
        const Round result = round(
            live, desks, std::chrono::milliseconds(paceMs),
            [&](Shared&, const std::function<void()>&) {
                return copyBy("cp " + quoted(backup) + " " + quoted(live));
            },
            Before, std::chrono::milliseconds(8000));
        print(label("lockout desks=%d pace_ms=%d round=%d", desks, paceMs, r), result);
    }
    return 0;
}

// The backup over `live` by dd conv=notrunc, pausing `pauseSeconds` after
// its first `first` pages: one dd holding the file open while its source
// pauses (`held`), or two runs of dd, the file closed between them.
// `duringPause` is called as the pause begins.
CopyTimes pausingCopy(const std::string& backup, const std::string& live, std::uintmax_t first,
                      double pauseSeconds, bool held, const std::function<void()>& duringPause) {
    const auto pause = std::chrono::duration<double>(pauseSeconds);
    CopyTimes times;
    if (!held) {
        const std::string dd =
            "dd if=" + quoted(backup) + " of=" + quoted(live) + " bs=4096 conv=notrunc status=none";
        times.start = nowNs();
        run(dd + " count=" + std::to_string(first));
        times.pauseStart = nowNs();
        duringPause();
        std::this_thread::sleep_until(
            std::chrono::steady_clock::time_point(std::chrono::nanoseconds(times.pauseStart)) + pause);
        times.pauseEnd = nowNs();
        run(dd + " skip=" + std::to_string(first) + " seek=" + std::to_string(first));
        times.end = nowNs();
        return times;
    }
    const std::string paused = live + ".paused", resumed = live + ".resumed";
    fs::remove(paused);
    fs::remove(resumed);
    const std::string bytes = std::to_string(first * 4096);
    char sleep[32];
    std::snprintf(sleep, sizeof sleep, "%.2f", pauseSeconds);
    const std::string command = "(head -c " + bytes + " " + quoted(backup) + "; touch " + quoted(paused) +
                                "; sleep " + sleep + "; touch " + quoted(resumed) + "; tail -c +" +
                                std::to_string(first * 4096 + 1) + " " + quoted(backup) +
                                ") | dd of=" + quoted(live) + " bs=4096 conv=notrunc status=none";
    times.start = nowNs();
    std::thread copy([&] { run(command); });
    while (!fs::exists(paused))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    times.pauseStart = nowNs();
    duringPause();
    while (!fs::exists(resumed))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    times.pauseEnd = nowNs();
    copy.join();
    times.end = nowNs();
    return times;
}

int pause(const std::string& dir, const std::string& layout, double pauseSeconds, double at, int paceMs,
          int rounds, bool held, bool late) {
    // "quiet": the club of free pages first, copied back as it is (the desks
    // kept from saving while the copy is taken): the halves fit together.
    const bool quiet = layout == "quiet";
    const std::string made = quiet ? "freefirst" : layout;
    const std::string live = dir + "/" + layout + ".db", backup = dir + "/" + layout + "-backup.db";
    for (int r = 0; r < rounds; ++r) {
        freshFiles(dir, made, live, backup);
        const Round result = round(
            live, 4, std::chrono::milliseconds(paceMs),
            [&](Shared& shared, const std::function<void()>& fifth) {
                if (quiet) {
                    shared.hold = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    fs::copy_file(live, backup, fs::copy_options::overwrite_existing);
                }
                const auto first =
                    static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(backup) / 4096) * at);
                return pausingCopy(backup, live, first, pauseSeconds, held, [&] {
                    shared.hold = false;
                    if (late) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        fifth();
                    }
                });
            },
            Before, std::chrono::milliseconds(5000));
        print(label("pause layout=%s pause_s=%.1f at=%.2f pace_ms=%d writer=%s%s round=%d", layout.c_str(),
                    pauseSeconds, at, paceMs, held ? "held" : "closed", late ? " late" : "", r),
              result);
        if (!result.intact) {
            const std::string kept = dir + "/damaged-" + layout + "-" + std::to_string(r) + ".db";
            fs::copy_file(live, kept, fs::copy_options::overwrite_existing);
        }
    }
    return 0;
}

// A desk idle while the backup is copied in whole: its first save 10 s
// after the copy, then others a second apart.
int idle(const std::string& dir, int rounds) {
    const std::string live = dir + "/idle.db", backup = dir + "/idle-backup.db";
    for (int r = 0; r < rounds; ++r) {
        freshFiles(dir, "freefirst", live, backup);
        const Round result = round(
            live, 1, std::chrono::milliseconds(1000),
            [&](Shared& shared, const std::function<void()>&) {
                shared.hold = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                const CopyTimes times = copyBy("cp " + quoted(backup) + " " + quoted(live));
                std::this_thread::sleep_for(std::chrono::seconds(10));
                shared.hold = false;
                return times;
            },
            Before, std::chrono::milliseconds(4500));
        print(label("idle round=%d", r), result);
    }
    return 0;
}

// The backup, its mark of the recharges' IDs 10 below their highest, put
// back under two desks; a third started 3 s after the copy.
int idmark(const std::string& dir, int rounds) {
    const std::string live = dir + "/idmark.db", backup = dir + "/idmark-backup.db";
    for (int r = 0; r < rounds; ++r) {
        freshFiles(dir, "freefirst", live, backup);
        const Round result = round(
            live, 2, std::chrono::milliseconds(50),
            [&](Shared&, const std::function<void()>& third) {
                backUp(live, backup);
                Plain(backup).exec("UPDATE sqlite_sequence SET seq = seq - 10 WHERE name = 'czjl'");
                const CopyTimes times = copyBy("cp " + quoted(backup) + " " + quoted(live));
                std::this_thread::sleep_for(std::chrono::seconds(3));
                third();
                return times;
            },
            Before, std::chrono::milliseconds(8000));
        print(label("idmark round=%d mark=%s", r,
                    Plain(live).column("SELECT seq FROM sqlite_sequence WHERE name = 'czjl'").at(0).c_str()),
              result);
    }
    return 0;
}

// `cp` from a source that stalls 4 s after the file is emptied.
int stall(const std::string& dir, int rounds) {
    const std::string live = dir + "/stall.db", backup = dir + "/stall-backup.db";
    for (int r = 0; r < rounds; ++r) {
        freshFiles(dir, "freefirst", live, backup);
        const Round result = round(
            live, 4, std::chrono::milliseconds(50),
            [&](Shared&, const std::function<void()>&) {
                return copyBy("(sleep 4; cat " + quoted(backup) + ") > " + quoted(live));
            },
            Before, std::chrono::milliseconds(6000));
        print(label("stall round=%d", r), result);
    }
    return 0;
}

// The backup written whole over a larger file in place; a third desk
// started 3 s after the copy.
int grown(const std::string& dir, int rounds) {
    const std::string live = dir + "/grown.db", backup = dir + "/grown-backup.db";
    for (int r = 0; r < rounds; ++r) {
        freshFiles(dir, "older", live, backup);
        Plain(live).exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                         "INSERT INTO czjl (JE, Employee, CusBH, Descri) SELECT 0, 'grown', 'C0', "
                         "printf('%.2000c', 'g') FROM n");
        const Round result = round(
            live, 2, std::chrono::milliseconds(100),
            [&](Shared&, const std::function<void()>& third) {
                const CopyTimes times = copyBy("dd if=" + quoted(backup) + " of=" + quoted(live) +
                                               " bs=4096 conv=notrunc status=none");
                std::this_thread::sleep_for(std::chrono::seconds(3));
                third();
                return times;
            },
            Before, std::chrono::milliseconds(8000));
        print(label("grown round=%d", r), result);
    }
    return 0;
}

// A truncating copy that stopped a page short of the backup's end, left
// so, under two desks trying back to back.
int cut(const std::string& dir, int rounds) {
    const std::string live = dir + "/cut.db", backup = dir + "/cut-backup.db";
    for (int r = 0; r < rounds; ++r) {
        freshFiles(dir, "freefirst", live, backup);
        const auto bytes = fs::file_size(backup) - 4096;
        const Round result = round(
            live, 2, std::chrono::milliseconds(0),
            [&](Shared&, const std::function<void()>&) {
                return copyBy("head -c " + std::to_string(bytes) + " " + quoted(backup) + " > " +
                              quoted(live));
            },
            Before, std::chrono::milliseconds(6000));
        print(label("cut round=%d", r), result);
    }
    return 0;
}

int large(const std::string& dir, const std::string& club, int paceMs, int rounds) {
    fs::create_directories(dir);
    const std::string live = dir + "/large.db", backup = dir + "/large-backup.db";
    for (int r = 0; r < rounds; ++r) {
        fs::remove(live + "-journal");
        fs::remove(live + "-checked");
        run("cp " + quoted(club) + " " + quoted(live));
        double copySeconds = 0;
        const Round result = round(
            live, 4, std::chrono::milliseconds(paceMs),
            [&](Shared&, const std::function<void()>&) {
                backUp(live, backup);
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                CopyTimes times;
                times.start = nowNs();
                run("cp " + quoted(backup) + " " + quoted(live));
                times.pauseStart = times.end = nowNs();
                copySeconds = seconds(times.end - times.start);
                return times;
            },
            Before, std::chrono::milliseconds(12000));
        print(label("large pace_ms=%d round=%d copy_s=%.2f", paceMs, r, copySeconds), result);
    }
    fs::remove(live);
    fs::remove(backup);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 5 && args[0] == "lockout")
            return lockout(args[1], std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4]));
        if ((args.size() == 8 || args.size() == 9) && args[0] == "pause")
            return pause(args[1], args[2], std::stod(args[3]), std::stod(args[4]), std::stoi(args[5]),
                         std::stoi(args[6]), args[7] == "held", args.size() == 9 && args[8] == "late");
        const std::map<std::string, std::function<int(const std::string&, int)>> simple = {
            {"idle", idle}, {"idmark", idmark}, {"stall", stall}, {"grown", grown}, {"cut", cut}};
        if (args.size() == 3 && simple.count(args[0]))
            return simple.at(args[0])(args[1], std::stoi(args[2]));
        if (args.size() == 5 && args[0] == "large")
            return large(args[1], args[2], std::stoi(args[3]), std::stoi(args[4]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: see bench/copy-probe/CopyProbe.cpp\n");
    return 2;
}
