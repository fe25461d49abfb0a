// The club's backup put over the database by hand while desks save, each
// desk a process of its own: a desk that met the copy saves again once it is
// whole whatever the other desks do, a copy paused part-way is never
// written into, and a copy under way is said to be one.

#include "db/Connection.h"
#include "db/CopyWatch.h"
#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "facade/eTavecDBCall.h"
#include "support/Desks.h"
#include "support/FileCopies.h"
#include "support/Recharges.h"
#include "support/TestDatabase.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tavik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::Done;
using test::Failed;
using test::Outcome;
using test::outcomeOf;
using test::recharge;
using test::Refused;

class CopyTest : public test::RechargeDatabase {
protected:
    static std::int64_t rechargesBy(const std::string& file, const std::string& handlers) {
        return std::stoll(scalarIn(file, "SELECT count(*) FROM czjl WHERE Employee LIKE '" + handlers + "'"));
    }
};

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// What a unit's refusal said, kept where the test process can read it.
struct Said {
    char details[500];
    void keep(const db::DbError& error) {
        std::snprintf(details, sizeof details, "%s", error.details().c_str());
    }
};

// Runs a recharge, keeping the details of a refusal.
Outcome rechargeSaying(const std::string& handler, const std::string& inDoubt, Said& said) {
    return outcomeOf(
        [&] {
            try {
                return recharge("C1", "1", handler);
            } catch (const db::DbError& error) {
                said.keep(error);
                throw;
            }
        },
        inDoubt);
}

// A desk's side of a copy (the copy's side arrives at `step` as it does):
// it serves the file, tries a save once the copy is under way, and another
// once it is whole.
struct AroundACopy {
    Outcome unit, after;
    Said said;
};
void saveAroundACopy(test::DeskBarrier& step, const std::string& inDoubt, AroundACopy& into) {
    recharge("C1", "1", "复制前");
    step.arriveAndWait();
    step.arriveAndWait(); // the copy under way, or paused
    into.unit = rechargeSaying("复制中", inDoubt, into.said);
    step.arriveAndWait(); // the copy whole
    into.after = outcomeOf([] { return recharge("C1", "1", "复制后"); }, inDoubt);
}

// The copy's side of saveAroundACopy for a copy that pauses: `from`
// written over `to` without shortening it (dd conv=notrunc), pausing for
// `pause` once its first `at` bytes are in place (the half copy is kept as
// "<to>.half"): whether nothing else wrote the half copy meanwhile.
bool copyPausing(test::DeskBarrier& step, const std::string& from, const std::string& to, std::size_t at,
                 std::chrono::milliseconds pause) {
    step.arriveAndWait(); // the desk served the file
    test::copyOver(from, to, test::CopyWay::WithoutTruncating, 0, at);
    const std::string half = test::readTextFile(to);
    std::ofstream(to + ".half", std::ios::binary) << half;
    step.arriveAndWait();
    std::this_thread::sleep_for(pause);
    const bool untouched = test::readTextFile(to) == half;
    test::copyOver(from, to, test::CopyWay::WithoutTruncating, at);
    step.arriveAndWait();
    return untouched;
}

// What a paused copy came to: the desk's saves, and the half copy.
struct PausedCopy {
    AroundACopy desk;
    bool halfUntouched;
};

// The backup copied in whole while one desk saves every 5 ms and another
// every 50 ms, and a third desk comes to save a moment after the copy: each
// waits for the copy only, never for the others' saves (which do not count
// as the file changing), so each is refused once at most and the one that
// comes later not at all; every save answered after the copy is in it.
TEST_F(CopyTest, ADeskThatMetACopySavesOnceItIsWholeWhateverTheOtherDesksCommit) {
    db::setCopyWait({.still = 100ms, .settled = 400ms, .patience = 1500ms});
    const std::string backup = backupThenRecharge();
    {
        // The backup far behind: the saves after the copy do not bring its
        // change counter back to the one the desks last saw (that would
        // have the later desk take the copy for the others' saves).
        db::Connection file(path());
        for (int i = 1; i <= 3000; ++i)
            file.exec("PRAGMA user_version = " + std::to_string(i % 2)); // each a commit
    }
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    constexpr int Savers = 3;
    struct Desk {
        int refused, failed, doneAfter;
        Outcome first;                // of the desk that comes later
        std::int64_t firstSavedAfter; // when its first save begun after the copy was answered
    };
    struct Shared {
        std::atomic<std::int64_t> copied;
        std::atomic<bool> stop;
        Desk desks[Savers];
    };
    auto& shared = test::sharedByDesks<Shared>();
    test::DeskBarrier step(Savers + 1);
    test::runDesks(Savers + 1, [&](int desk) {
        if (desk == Savers) {     // the copy
            step.arriveAndWait(); // every desk served the file
            std::this_thread::sleep_for(100ms);
            test::copyOver(backup, served, test::CopyWay::Truncating);
            shared.copied = nowNs();
            std::this_thread::sleep_for(2500ms);
            shared.stop = true;
            return 0;
        }
        recharge("C1", "1", "前");
        step.arriveAndWait();
        Desk& mine = shared.desks[desk];
        if (desk == 2) { // comes to save while the others save
            while (!shared.copied)
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(600ms);
        }
        for (int n = 0; !shared.stop; ++n) {
            const bool afterCopy = shared.copied != 0;
            const std::string handler =
                (afterCopy ? "后" : "前") + std::to_string(desk) + "-" + std::to_string(n);
            const Outcome outcome = outcomeOf([&] { return recharge("C1", "1", handler); }, inDoubt);
            if (n == 0 && desk == 2)
                mine.first = outcome;
            mine.refused += outcome == Refused;
            mine.failed += outcome == Failed;
            mine.doneAfter += outcome == Done && afterCopy;
            if (outcome == Done && afterCopy && !mine.firstSavedAfter)
                mine.firstSavedAfter = nowNs();
            std::this_thread::sleep_for(desk == 0 ? 5ms : 50ms);
        }
        return 0;
    });
    for (int desk = 0; desk < Savers; ++desk) {
        SCOPED_TRACE("desk " + std::to_string(desk));
        const Desk& mine = shared.desks[desk];
        EXPECT_LE(mine.refused, desk == 2 ? 0 : 1);
        EXPECT_EQ(mine.failed, 0);
        EXPECT_GT(mine.doneAfter, 0);
        EXPECT_LT(mine.firstSavedAfter - shared.copied, std::chrono::nanoseconds(1500ms).count())
            << "saved again within the wait once the copy was whole";
        EXPECT_EQ(rechargesBy(served, "后" + std::to_string(desk) + "-%"), mine.doneAfter)
            << "every save answered after the copy is in it";
    }
    EXPECT_EQ(shared.desks[2].first, Done) << "the desk that came later saved at its first try";
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
    munmap(&shared, sizeof shared);
}

// A copy written over the database without shortening it (dd conv=notrunc)
// that pauses at a page boundary: every page holds together, but the half
// copy is two versions of the file. Paused after its first page (the
// backup's header over the live file's pages, which even its tables and
// indexes agree on) for less than the desk's wait for stillness, the desk's
// unit waits and goes into the whole copy; paused between a table's page
// and its index's (the index holds rows the table lacks, which SQLite's
// quick check does not compare) for longer, the unit is refused and says
// what disagrees. In neither is a byte written into the half copy.
TEST_F(CopyTest, AHalfCopyWhosePagesFitTogetherIsNeverWrittenInto) {
    const std::string backup = backupThenRecharge(3);
    const auto rootOf = [this](const std::string& name) {
        return std::stoi(scalar("SELECT rootpage FROM sqlite_master WHERE name = '" + name + "'"));
    };
    const std::size_t pageSize = std::stoul(scalar("PRAGMA page_size"));
    ASSERT_LT(rootOf("czjl"), rootOf("czjl_card"));
    ASSERT_EQ(scalar("SELECT count(*) FROM czjl"), "3") << "the table and its index are a page each";
    // The backup holds none of them; the served file has a fourth, the desk's own.
    struct Case {
        const char* what;
        std::size_t pausedAt;
        std::chrono::milliseconds pause;
        db::CopyWait wait;
        bool fitsWhole;      // the half copy passes SQLite's integrity check
        Outcome unit;        // the unit tried during the pause
        const char* details; // what its refusal says
    };
    for (const Case& c : {Case{"after the header, a short pause",
                               pageSize,
                               400ms,
                               {.still = 100ms, .settled = 700ms, .patience = 3s},
                               true,
                               Done,
                               ""},
                          Case{"between a table and its index, a long pause",
                               (rootOf("czjl_card") - 1) * pageSize,
                               1500ms,
                               {.still = 100ms, .settled = 300ms, .patience = 1s},
                               false,
                               Refused,
                               "表 czjl 有 0 行，其索引 czjl_card 却有 4 项"}}) {
        SCOPED_TRACE(c.what);
        db::setCopyWait(c.wait);
        const std::string served = servedCopy();
        const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
        ASSERT_EQ(fs::file_size(served), fs::file_size(backup));
        auto& shared = test::sharedByDesks<PausedCopy>();
        test::DeskBarrier step(2);
        test::runDesks(2, [&](int desk) {
            if (desk == 1) {
                shared.halfUntouched = copyPausing(step, backup, served, c.pausedAt, c.pause);
                return 0;
            }
            saveAroundACopy(step, inDoubt, shared.desk);
            return 0;
        });
        EXPECT_EQ(scalarIn(served + ".half", "PRAGMA quick_check"), "ok");
        EXPECT_EQ(scalarIn(served + ".half", "PRAGMA integrity_check") == "ok", c.fitsWhole);
        EXPECT_TRUE(shared.halfUntouched) << "nothing went into the half copy";
        EXPECT_EQ(shared.desk.unit, c.unit) << shared.desk.said.details;
        EXPECT_NE(std::string(shared.desk.said.details).find(c.details), std::string::npos)
            << shared.desk.said.details;
        EXPECT_EQ(shared.desk.after, Done);
        EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(rechargesBy(served, "复制中"), c.unit == Done ? 1 : 0);
        EXPECT_EQ(rechargesBy(served, "复制后"), 1);
        munmap(&shared, sizeof shared);
    }
}

// A copy over a file of its size pausing halfway, whose half does not hold
// together (the desks removed or added rows since the backup, moving pages
// to or from the free list): the desk's check finds the pages not fitting
// and the desk waits for the copy to go on. Paused for a moment, the desk
// checks the whole copy and saves into it; paused past the desk's patience,
// the save is refused, naming the pages SQLite's own check of the half
// copy names. Nothing is written into the half copy.
class StructureFaultTest : public CopyTest {
protected:
    void addRecharges(const std::string& handler, int rows) {
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(rows) + ") INSERT INTO czjl (JE, Employee, CusBH, Descri) SELECT 0, '" + handler +
             "', 'C1', printf('%.1000c', 'x') FROM n");
    }
    // The copy paused halfway for `pause` while a desk saves: what the
    // desk's save came to. The half copy is kept as "served.db.half".
    PausedCopy& saveDuringAPause(const std::string& backup, std::chrono::milliseconds pause) {
        const std::size_t size = fs::file_size(backup);
        EXPECT_EQ(fs::file_size(path()), size);
        const std::string served = servedCopy();
        const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
        auto& shared = test::sharedByDesks<PausedCopy>();
        test::DeskBarrier step(2);
        test::runDesks(2, [&](int desk) {
            if (desk == 1) {
                shared.halfUntouched = copyPausing(step, backup, served, size / 2, pause);
                return 0;
            }
            saveAroundACopy(step, inDoubt, shared.desk);
            return 0;
        });
        EXPECT_NE(scalarIn(served + ".half", "PRAGMA quick_check"), "ok");
        EXPECT_TRUE(shared.halfUntouched) << "nothing went into the half copy";
        EXPECT_EQ(shared.desk.after, Done);
        EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(rechargesBy(served, "复制中"), shared.desk.unit == Done ? 1 : 0);
        return shared;
    }
};

TEST_F(StructureFaultTest, AFaultFoundWhileTheCopyPausesIsWaitedOutAndTheWholeCopyCheckedAgain) {
    db::setCopyWait({.still = 100ms, .settled = 200ms, .patience = 2500ms});
    addRecharges("作废", 300);
    exec("DELETE FROM czjl");
    const std::string backup = beside("backup.db");
    db::backupDatabase(path(), backup);
    addRecharges("备份后", 200);                          // into the free pages
    PausedCopy& shared = saveDuringAPause(backup, 700ms); // long enough for a check to find the fault
    EXPECT_EQ(shared.desk.unit, Done) << shared.desk.said.details;
    munmap(&shared, sizeof shared);
}

TEST_F(StructureFaultTest, AFaultOutlastingThePatienceIsRefusedNamingThePagesFound) {
    db::setCopyWait({.still = 100ms, .settled = 200ms, .patience = 800ms});
    addRecharges("备份前", 300);
    const std::string backup = beside("backup.db");
    db::backupDatabase(path(), backup);
    exec("DELETE FROM czjl WHERE czjlID > 100"); // their pages freed
    PausedCopy& shared = saveDuringAPause(backup, 1500ms);
    EXPECT_EQ(shared.desk.unit, Refused);
    // The pages named are those SQLite's own check of the half copy names.
    const std::string found = scalarIn(beside("served.db.half"), "PRAGMA quick_check(1)");
    const std::string details = shared.desk.said.details;
    const std::string before = "涉及第 ";
    const auto from = details.find(before), to = details.find(" 页", from);
    ASSERT_NE(to, std::string::npos) << details << " / " << found;
    const std::string pages = "、" + details.substr(from + before.size(), to - from - before.size()) + "、";
    int named = 0;
    for (std::size_t at = found.find("age "); at != std::string::npos; at = found.find("age ", at + 1))
        if (const int page = std::atoi(found.c_str() + at + 4); page > 0) {
            ++named;
            EXPECT_NE(pages.find("、" + std::to_string(page) + "、"), std::string::npos)
                << "page " << page << " of \"" << found << "\" in " << details;
        }
    EXPECT_GT(named, 0) << found;
    munmap(&shared, sizeof shared);
}

// A desk that opened the file and then saved alone, so that no other
// desk's save ever showed it a change counter of the file's; the file as
// it opened it (copied by hand then) is put back, pausing after its first
// page. The counter the copy brings is the one the desk last read, which
// no save of another desk leaves: the desk takes the file for a copy,
// waits for it and writes nothing into the half copy.
TEST_F(CopyTest, ACopyBringingBackTheCounterADeskOpenedTheFileAtIsACopy) {
    db::setCopyWait({.still = 100ms, .settled = 600ms, .patience = 3s});
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    const std::string opened = beside("opened.db");
    const std::size_t pageSize = std::stoul(scalar("PRAGMA page_size"));
    auto& shared = test::sharedByDesks<PausedCopy>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the desk opened the file; copied as it was
            fs::copy_file(served, opened, fs::copy_options::overwrite_existing);
            step.arriveAndWait();
            shared.halfUntouched = copyPausing(step, opened, served, pageSize, 300ms);
            return 0;
        }
        db::threadConnection(served);
        step.arriveAndWait();
        step.arriveAndWait(); // the file copied as the desk opened it
        saveAroundACopy(step, inDoubt, shared.desk);
        return 0;
    });
    EXPECT_TRUE(shared.halfUntouched) << "nothing went into the half copy";
    EXPECT_EQ(shared.desk.unit, Done) << shared.desk.said.details;
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(rechargesBy(served, "复制%"), 2);
    munmap(&shared, sizeof shared);
}

// `cp` of a large file empties it first and may leave it empty, then hold
// only the start of its header, for longer than a desk waits for stillness,
// while it reads its source: such a file, changing, is a copy under way.
// Made whole within the desk's patience, the desk saves into it; still
// being written when the patience is over, the save is refused as a copy
// under way -- never as an empty file, which only a file that stays empty is.
TEST_F(CopyTest, AFileEmptyOrShortWhileACopyGoesOnIsSaidToBeBeingCopied) {
    db::setCopyWait({.still = 100ms, .settled = 200ms, .patience = 1200ms});
    const std::string backup = backupThenRecharge();
    const std::size_t size = fs::file_size(backup);
    struct Case {
        const char* what;
        std::chrono::milliseconds emptyFor, shortFor;
        int parts; // the rest written in parts 100 ms apart
        Outcome unit;
    };
    for (const Case& c : {Case{"empty, then whole", 400ms, 0ms, 1, Done},
                          Case{"empty, then the header's start, then slowly", 400ms, 400ms, 20, Refused}}) {
        SCOPED_TRACE(c.what);
        const std::string served = servedCopy();
        const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
        auto& shared = test::sharedByDesks<AroundACopy>();
        test::DeskBarrier step(2);
        test::runDesks(2, [&](int desk) {
            if (desk == 1) {
                step.arriveAndWait();
                test::copyOver(backup, served, test::CopyWay::Truncating, 0, 0);
                step.arriveAndWait();
                std::this_thread::sleep_for(c.emptyFor);
                std::size_t written = 0;
                if (c.shortFor.count() > 0) {
                    test::copyOver(backup, served, test::CopyWay::WithoutTruncating, 0, written = 60);
                    std::this_thread::sleep_for(c.shortFor);
                }
                for (int part = 1; part <= c.parts; ++part) {
                    const std::size_t end = written + (size - written) * part / c.parts;
                    test::copyOver(backup, served, test::CopyWay::WithoutTruncating, written, end);
                    written = end;
                    if (part < c.parts)
                        std::this_thread::sleep_for(100ms);
                }
                step.arriveAndWait();
                return 0;
            }
            saveAroundACopy(step, inDoubt, shared);
            return 0;
        });
        EXPECT_EQ(shared.unit, c.unit) << shared.said.details;
        if (c.unit == Refused) {
            EXPECT_TRUE(std::string(shared.said.details).starts_with("文件正在复制或替换，尚未完整"))
                << shared.said.details;
        }
        EXPECT_EQ(shared.after, Done);
        EXPECT_EQ(rechargesBy(served, "复制中"), c.unit == Done ? 1 : 0);
        EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
        munmap(&shared, sizeof shared);
    }
}

// A copy that reaches a page a unit of work goes on to read, after the
// unit's check: the page reads as no database page, and the statement is
// refused as meeting a copy under way, not a damaged file; the next unit,
// once the copy is whole, saves into it.
TEST_F(CopyTest, AStatementMeetingACopyUnderItsUnitSaysTheFileIsBeingCopied) {
    db::setCopyWait({.still = 100ms, .settled = 200ms, .patience = 2s});
    const std::string backup = backupThenRecharge();
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    const std::size_t pageSize = std::stoul(scalar("PRAGMA page_size"));
    const std::size_t recharges =
        (std::stoul(scalar("SELECT rootpage FROM sqlite_master WHERE name = 'czjl'")) - 1) * pageSize;
    struct Shared {
        Outcome unit, after;
        char description[400];
        Said said;
    };
    auto& shared = test::sharedByDesks<Shared>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the desk's unit checked the file
            // The copy under way: its part of the recharge log not written yet.
            std::fstream(served, std::ios::binary | std::ios::in | std::ios::out)
                    .seekp(static_cast<std::streamoff>(recharges))
                << std::string(pageSize, 'x');
            step.arriveAndWait();
            step.arriveAndWait(); // the unit ended
            test::copyOver(backup, served, test::CopyWay::Truncating);
            step.arriveAndWait();
            return 0;
        }
        eTavecDBCall().ShowProvince(); // the file served, the recharge log not read yet
        shared.unit = outcomeOf(
            [&] {
                try {
                    db::UnitOfWork work;
                    step.arriveAndWait();
                    step.arriveAndWait(); // the page overwritten
                    eTavecDBCall dbc;
                    dbc.AddCZJL("1", "2010-5-27 9:05:03", "复制中", "C1", "甲", "");
                    work.commit();
                    return true;
                } catch (const db::DbError& error) {
                    std::snprintf(shared.description, sizeof shared.description, "%s",
                                  error.description().c_str());
                    shared.said.keep(error);
                    throw;
                }
            },
            inDoubt);
        step.arriveAndWait();
        step.arriveAndWait(); // the copy whole
        shared.after = outcomeOf([] { return recharge("C1", "1", "复制后"); }, inDoubt);
        return 0;
    });
    EXPECT_EQ(shared.unit, Refused) << shared.description << " / " << shared.said.details;
    EXPECT_FALSE(std::string(shared.said.details).find("损坏") != std::string::npos) << shared.said.details;
    EXPECT_EQ(shared.after, Done);
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(rechargesBy(served, "复制%"), 1);
    munmap(&shared, sizeof shared);
}

// One desk checks a copy for all: another desk takes the outcome recorded
// beside the file for content it saw itself since the file last moved, and
// checks for itself otherwise. (The outcome recorded here says the pages do
// not fit, though they do: the desk that takes it is refused.)
TEST_F(CopyTest, ADeskTakesTheCheckAnotherRecordedOfContentItSawOnly) {
    db::setCopyWait({.still = 100ms, .settled = 200ms, .patience = 800ms});
    const std::string backup = backupThenRecharge();
    for (const bool sameContent : {true, false}) {
        SCOPED_TRACE(sameContent ? "recorded of the content the desk sees" : "recorded of other content");
        const std::string served = servedCopy();
        const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
        struct Shared {
            Outcome unit;
            Said said;
        };
        auto& shared = test::sharedByDesks<Shared>();
        test::DeskBarrier step(2);
        test::runDesks(2, [&](int desk) {
            if (desk == 1) { // the copy, and another desk's check of it
                step.arriveAndWait();
                test::copyOver(backup, served, test::CopyWay::Truncating);
                auto stamp = *db::Connection::stampOf(served);
                if (!sameContent)
                    stamp.changed -= 1'000'000'000;
                db::CheckRecord record(served);
                if (!record.begin())
                    return 1;
                record.record({stamp, false, "另一工作站检查发现的问题"});
                record.done();
                step.arriveAndWait();
                return 0;
            }
            recharge("C1", "1", "复制前");
            step.arriveAndWait();
            step.arriveAndWait(); // the copy in place, its check recorded
            shared.unit = rechargeSaying("复制后", inDoubt, shared.said);
            return 0;
        });
        EXPECT_EQ(shared.unit, sameContent ? Refused : Done) << shared.said.details;
        if (sameContent) {
            EXPECT_EQ(std::string(shared.said.details), db::copyNotWhole("另一工作站检查发现的问题"));
        }
        munmap(&shared, sizeof shared);
    }
}

} // namespace
} // namespace tavik
