// The club's backup put over the database by hand while desks save, each
// desk a process of its own: a desk that met the copy saves again once it is
// whole whatever the other desks do, a copy paused part-way is never
// written into, and a copy under way is said to be one.

#include "core/MessageHook.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/ContentRecord.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FileConnection.h"
#include "db/file/StructureCheck.h"
#include "facade/eTavecDBCall.h"
#include "support/Desks.h"
#include "support/FileCopies.h"
#include "support/Recharges.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
// once it is whole and has stood still.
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
    std::this_thread::sleep_for(db::copyWait().settled);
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
// comes later not at all; every save answered after the copy is in it. So
// too without the record beside the file (a folder in its place), where
// no desk learns from another that the content was served and each tells
// the others' saves from the copy by the file's change counter alone.
TEST_F(CopyTest, ADeskThatMetACopySavesOnceItIsWholeWhateverTheOtherDesksCommit) {
    db::setCopyWait({.still = 100ms, .settled = 400ms, .patience = 1500ms});
    const std::string backup = backupThenRecharge();
    {
        // The backup far behind: the saves after the copy do not bring its
        // change counter back to the one the desks last saw (that would
        // have the later desk take the copy for the others' saves).
        db::FileConnection file(path());
        for (int i = 1; i <= 3000; ++i)
            file.exec("PRAGMA user_version = " + std::to_string(i % 2)); // each a commit
    }
    for (const bool record : {true, false}) {
        SCOPED_TRACE(record ? "with the record beside the file" : "without it");
        const std::string served = servedCopy();
        if (!record) {
            fs::remove(served + "-checked");
            fs::create_directory(served + "-checked");
        }
        const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
        constexpr int Savers = 3;
        struct Desk {
            int refused, failed, doneAfter;
            Outcome first; // of the desk that comes later
            std::atomic<std::int64_t>
                firstSavedAfter; // when its first save begun after the copy was answered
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
                // Until every desk saved after it (a few more saves), or
                // past every desk's patience.
                const auto until = Clock::now() + 2500ms;
                const auto allSaved = [&] {
                    return std::all_of(std::begin(shared.desks), std::end(shared.desks),
                                       [](const Desk& d) { return d.firstSavedAfter != 0; });
                };
                while (!allSaved() && Clock::now() < until)
                    std::this_thread::sleep_for(10ms);
                std::this_thread::sleep_for(100ms);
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
        fs::remove_all(served + "-checked");
    }
}

// A copy written over the database without shortening it (dd conv=notrunc)
// that pauses at a page boundary: every page holds together, but the half
// copy is two versions of the file. Paused after its first page (the
// backup's header over the live file's pages, which even its tables and
// indexes agree on) for less than the desk's wait for stillness, the desk's
// unit waits and goes into the whole copy; paused between a table's page
// and its index's (the index holds rows the table lacks, which SQLite's
// quick check does not compare) past the desk's patience, the unit is
// refused and says what disagrees. In neither is a byte written into the
// half copy.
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
                          Case{"between a table and its index, a pause past the patience",
                               (rootOf("czjl_card") - 1) * pageSize,
                               900ms,
                               {.still = 100ms, .settled = 800ms, .patience = 600ms},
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
// checks the whole copy and saves into it; paused past the desk's patience
// (within the stillness), the save is refused, naming the pages SQLite's
// own check of the half copy names. Nothing is written into the half copy.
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
    // The stillness outlasts the copy's pause even when a loaded machine
    // holds the copying desk back a while; the patience outlasts both.
    db::setCopyWait({.still = 100ms, .settled = 2s, .patience = 4s});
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
    db::setCopyWait({.still = 100ms, .settled = 1s, .patience = 800ms});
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
                          Case{"empty, then the header's start, then slowly", 400ms, 400ms, 12, Refused}}) {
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

// One desk checks a copy for all: another desk takes the verdict recorded
// beside the file for the very content it sees, and checks for itself
// otherwise -- a verdict of other content, or a record whose sum does not
// match what it holds (half written, or written by something else). (The
// verdict recorded here says the pages do not fit, though they do: the desk
// that takes it finds the file, standing still, damaged as recorded.)
TEST_F(CopyTest, ADeskTakesTheCheckAnotherRecordedOfTheContentItSeesOnly) {
    db::setCopyWait({.still = 100ms, .settled = 200ms, .patience = 800ms});
    const std::string backup = backupThenRecharge();
    enum class Recorded { OfThisContent, OfOtherContent, SumNotMatching };
    for (const Recorded recorded :
         {Recorded::OfThisContent, Recorded::OfOtherContent, Recorded::SumNotMatching}) {
        SCOPED_TRACE(static_cast<int>(recorded));
        const std::string served = servedCopy();
        const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
        struct Shared {
            Outcome unit;
            Said said;
            char description[400];
        };
        auto& shared = test::sharedByDesks<Shared>();
        test::DeskBarrier step(2);
        test::runDesks(2, [&](int desk) {
            if (desk == 1) { // the copy, and another desk's check of it
                step.arriveAndWait();
                test::copyOver(backup, served, test::CopyWay::Truncating);
                auto look = *db::lookUnderReadLock(served);
                if (recorded == Recorded::OfOtherContent)
                    look.stamp->modified -= 1'000'000'000;
                db::ContentRecord::of(served).write(
                    {db::ContentVerdict::Kind::Faulty, look, "另一工作站检查发现的问题"}, true);
                if (recorded == Recorded::SumNotMatching) {
                    std::fstream record(served + "-checked", std::ios::binary | std::ios::in | std::ios::out);
                    record.seekp(200);
                    record.put('x'); // in the finding, the sum left as it was
                }
                step.arriveAndWait();
                return 0;
            }
            recharge("C1", "1", "复制前");
            step.arriveAndWait();
            step.arriveAndWait(); // the copy in place, its check recorded
            shared.unit = outcomeOf(
                [&] {
                    try {
                        return recharge("C1", "1", "复制后");
                    } catch (const db::DbError& error) {
                        std::snprintf(shared.description, sizeof shared.description, "%s",
                                      error.description().c_str());
                        shared.said.keep(error);
                        throw;
                    }
                },
                inDoubt);
            return 0;
        });
        if (recorded == Recorded::OfThisContent) {
            EXPECT_EQ(std::string(shared.description), db::describeFileFault(db::FileFault::Damaged, served));
            EXPECT_EQ(std::string(shared.said.details), "另一工作站检查发现的问题");
        } else {
            EXPECT_EQ(shared.unit, Done) << shared.description << " / " << shared.said.details;
        }
        munmap(&shared, sizeof shared);
    }
}

// How long a unit took, and what it came to.
struct Timed {
    Outcome outcome;
    Said said;
    std::chrono::steady_clock::duration took;
};
Timed timedRecharge(const std::string& handler, const std::string& inDoubt) {
    Timed timed{};
    const auto start = Clock::now();
    timed.outcome = rechargeSaying(handler, inDoubt, timed.said);
    timed.took = Clock::now() - start;
    return timed;
}

// A desk that stood idle while the backup was copied in whole saves, its
// first action long after the copy, as soon as the copy is checked: the file
// has stood still since its own last change, not only since the desk first
// looked at it. (A small file's check takes milliseconds.)
TEST_F(CopyTest, ADeskIdleWhileACopyLandedServesItWithoutTheWholeWait) {
    constexpr db::CopyWait Wait{.still = 50ms, .settled = 1s, .patience = 3s};
    db::setCopyWait(Wait);
    const std::string backup = backupThenRecharge();
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    auto& first = test::sharedByDesks<Timed>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the desk served the file
            test::copyOver(backup, served, test::CopyWay::Truncating);
            step.arriveAndWait();
            return 0;
        }
        recharge("C1", "1", "复制前");
        step.arriveAndWait();
        step.arriveAndWait(); // the copy whole
        std::this_thread::sleep_for(Wait.settled + 300ms);
        first = timedRecharge("复制后", inDoubt);
        return 0;
    });
    EXPECT_EQ(first.outcome, Done) << first.said.details;
    EXPECT_LT(first.took, Wait.settled / 4) << "not kept waiting for a stillness long over";
    EXPECT_EQ(rechargesBy(served, "复制后"), 1);
    munmap(&first, sizeof first);
}

// A desk program started while a copy pauses, over a file whose half copy
// holds together, has no history of the file: it writes nothing into the
// half copy, waiting as a desk that served the file does (with the
// program's own waits). Its save goes into the whole copy, or is refused.
TEST_F(CopyTest, ADeskStartedWhileACopyPausesNeverWritesIntoTheHalfCopy) {
    db::setCopyWait({});
    const std::string backup = backupThenRecharge(3);
    const std::size_t pageSize = std::stoul(scalar("PRAGMA page_size"));
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    ASSERT_EQ(fs::file_size(served), fs::file_size(backup));
    struct Shared {
        Timed unit;
        bool halfUntouched;
    };
    auto& shared = test::sharedByDesks<Shared>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            shared.halfUntouched = copyPausing(step, backup, served, pageSize, 1s);
            step.arriveAndWait(); // the desk's unit ended
            return 0;
        }
        step.arriveAndWait();
        step.arriveAndWait(); // the copy paused after its first page
        std::this_thread::sleep_for(100ms);
        shared.unit = timedRecharge("复制中", inDoubt); // the desk's first action
        step.arriveAndWait();
        step.arriveAndWait();
        return 0;
    });
    EXPECT_EQ(scalarIn(served + ".half", "PRAGMA integrity_check"), "ok") << "the halves fit together";
    EXPECT_TRUE(shared.halfUntouched) << "nothing went into the half copy";
    EXPECT_NE(shared.unit.outcome, Failed) << shared.unit.said.details;
    EXPECT_EQ(rechargesBy(served, "复制中"), shared.unit.outcome == Done ? 1 : 0);
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
    munmap(&shared, sizeof shared);
}

// A copy of the very content the desks left, put in place while they run
// (the backup taken a moment ago, written back over the file in place) and
// pausing halfway: its header carries the counter of the desks' last
// commit, so a desk that last looked before that commit would take the
// copy for it. The record of that commit tells the copy apart: neither
// desk writes into the half copy, and both save into the whole one.
TEST_F(CopyTest, ACopyOfTheVeryContentTheDesksLeftIsNeverTakenForTheirSaves) {
    // The pause is long enough for both desks to act in it on a loaded
    // machine, and shorter than the stillness that settles a file.
    constexpr db::CopyWait Wait{.still = 50ms, .settled = 2s, .patience = 200ms};
    db::setCopyWait(Wait);
    const std::string served = servedCopy();
    const std::string backup = served + ".backup";
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    auto& shared = test::sharedByDesks<std::array<AroundACopy, 2>>();
    test::DeskBarrier step(3);
    test::runDesks(3, [&](int desk) {
        if (desk == 2) {
            step.arriveAndWait(); // desk 0 saved
            step.arriveAndWait(); // desk 1 saved after it
            fs::copy_file(served, backup, fs::copy_options::overwrite_existing);
            const std::size_t half = fs::file_size(backup) / 2;
            test::copyOver(backup, served, test::CopyWay::WithoutTruncating, 0, half);
            step.arriveAndWait();
            std::this_thread::sleep_for(Wait.patience + 1s);
            test::copyOver(backup, served, test::CopyWay::WithoutTruncating, half);
            step.arriveAndWait();
            return 0;
        }
        AroundACopy& mine = shared[static_cast<std::size_t>(desk)];
        if (desk == 0)
            recharge("C1", "1", "复制前");
        step.arriveAndWait();
        if (desk == 1)
            recharge("C1", "1", "复制前");
        step.arriveAndWait();
        step.arriveAndWait(); // the copy paused halfway
        mine.unit = rechargeSaying("复制中", inDoubt, mine.said);
        step.arriveAndWait(); // the copy whole
        std::this_thread::sleep_for(Wait.settled);
        mine.after = outcomeOf([] { return recharge("C1", "1", "复制后"); }, inDoubt);
        return 0;
    });
    for (const AroundACopy& desk : shared) {
        EXPECT_EQ(desk.unit, Refused) << desk.said.details;
        EXPECT_EQ(desk.after, Done);
    }
    EXPECT_EQ(rechargesBy(served, "复制中"), 0);
    EXPECT_EQ(rechargesBy(served, "复制后"), 2);
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
    munmap(&shared, sizeof shared);
}

// The club's backup whose mark of the IDs handed out for a table lies below
// the table's highest ID (SQLite takes such a file), copied in while two
// desks save, and a third desk started after the copy: the content is
// whole, so every desk saves, all judging it alike; the mark is raised to
// the highest ID under the first desk's write lock, and said once.
TEST_F(CopyTest, ABackupWhoseIdMarkLagsIsServedItsMarkRaisedAndSaidOnce) {
    db::setCopyWait({.still = 50ms, .settled = 300ms, .patience = 2s});
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12) "
         "INSERT INTO city (cityname, ProvinceID) SELECT '城市' || i, 1 FROM n");
    const std::string backup = backupThenRecharge();
    db::FileConnection(backup).exec("UPDATE sqlite_sequence SET seq = 2 WHERE name = 'city'");
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    constexpr int Desks = 3;
    struct Desk {
        Outcome last;
        int refused, failed, saidRaised;
    };
    struct Shared {
        std::atomic<bool> copied;
        Desk desks[Desks];
    };
    auto& shared = test::sharedByDesks<Shared>();
    test::DeskBarrier step(Desks);
    test::runDesks(Desks + 1, [&](int desk) {
        if (desk == Desks) { // the copy, once the two desks serve the file
            step.arriveAndWait();
            test::copyOver(backup, served, test::CopyWay::Truncating);
            shared.copied = true;
            return 0;
        }
        Desk& mine = shared.desks[desk];
        setMessageHook([&mine](const std::string& text) {
            mine.saidRaised += text.find("表 city 记录的已发出最大编号 2 小于表中已有的编号 12，已改为 12") !=
                               std::string::npos;
        });
        if (desk < 2) {
            recharge("C1", "1", "复制前");
            step.arriveAndWait();
        } else { // started after the copy
            while (!shared.copied)
                std::this_thread::sleep_for(1ms);
        }
        for (int n = 0; n < 40; ++n) {
            mine.last = outcomeOf([&] { return recharge("C1", "1", "复制后"); }, inDoubt);
            mine.refused += mine.last == Refused;
            mine.failed += mine.last == Failed;
            if (mine.last == Done && shared.copied)
                break;
            std::this_thread::sleep_for(50ms);
        }
        return 0;
    });
    int said = 0;
    for (const Desk& desk : shared.desks) {
        EXPECT_EQ(desk.last, Done);
        EXPECT_LE(desk.refused, 1);
        EXPECT_EQ(desk.failed, 0);
        said += desk.saidRaised;
    }
    EXPECT_EQ(said, 1) << "the mark raised, and said once";
    EXPECT_EQ(scalarIn(served, "SELECT seq FROM sqlite_sequence WHERE name = 'city'"), "12");
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
    munmap(&shared, sizeof shared);
}

// `cp` from a slow source: the file emptied, nothing written for longer
// than the stillness, then the whole backup. A save begun a moment after
// the emptying is refused as a copy under way, never as an empty file; once
// the copy is whole the desk saves.
TEST_F(CopyTest, ACopyFromAStallingSourceIsBeingCopiedNeverAnEmptyFile) {
    constexpr db::CopyWait Wait{.still = 50ms, .settled = 300ms, .patience = 1s};
    db::setCopyWait(Wait);
    const std::string backup = backupThenRecharge();
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    auto& shared = test::sharedByDesks<AroundACopy>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the desk served the file
            test::copyOver(backup, served, test::CopyWay::Truncating, 0, 0);
            step.arriveAndWait();
            std::this_thread::sleep_for(Wait.patience + 200ms);
            test::copyOver(backup, served, test::CopyWay::WithoutTruncating);
            step.arriveAndWait();
            return 0;
        }
        recharge("C1", "1", "复制前");
        step.arriveAndWait();
        step.arriveAndWait(); // the file emptied
        std::this_thread::sleep_for(70ms);
        shared.unit = rechargeSaying("复制中", inDoubt, shared.said);
        step.arriveAndWait(); // the copy whole
        std::this_thread::sleep_for(Wait.settled);
        shared.after = outcomeOf([] { return recharge("C1", "1", "复制后"); }, inDoubt);
        return 0;
    });
    EXPECT_EQ(shared.unit, Refused) << shared.said.details;
    EXPECT_EQ(std::string(shared.said.details), db::copyNotWhole("文件为空"));
    EXPECT_EQ(shared.after, Done);
    EXPECT_EQ(rechargesBy(served, "复制%"), 1);
    munmap(&shared, sizeof shared);
}

// A desk refused just before the copy it met had stood still long enough
// (its patience began as the copy ended, and ended before the stillness)
// is told the file was just changed, not that it goes on changing; once
// another desk has served the copy and saved, it saves at its next try at
// once, with no new wait for stillness.
TEST_F(CopyTest, ADeskRefusedBeforeTheStillnessEndsSavesAtOnceOnceAnotherDeskSaved) {
    constexpr db::CopyWait Wait{.still = 50ms, .settled = 800ms, .patience = 600ms};
    db::setCopyWait(Wait);
    const std::string backup = backupThenRecharge();
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    struct Shared {
        Timed early, other, again;
    };
    auto& shared = test::sharedByDesks<Shared>();
    test::DeskBarrier step(3);
    test::runDesks(3, [&](int desk) {
        if (desk == 2) {
            step.arriveAndWait(); // both desks served the file
            test::copyOver(backup, served, test::CopyWay::Truncating);
            step.arriveAndWait();
            step.arriveAndWait();
            return 0;
        }
        recharge("C1", "1", "复制前");
        step.arriveAndWait();
        step.arriveAndWait(); // the copy whole
        if (desk == 0) {
            shared.early = timedRecharge("早", inDoubt);
        } else {
            std::this_thread::sleep_for(700ms); // comes as the stillness ends
            shared.other = timedRecharge("他", inDoubt);
        }
        step.arriveAndWait();
        if (desk == 0)
            shared.again = timedRecharge("再", inDoubt);
        return 0;
    });
    EXPECT_EQ(shared.early.outcome, Refused);
    EXPECT_EQ(std::string(shared.early.said.details),
              db::copyNotWhole("数据库文件刚被改写，尚不能确定已经复制完整"));
    EXPECT_EQ(shared.other.outcome, Done) << shared.other.said.details;
    EXPECT_EQ(shared.again.outcome, Done) << shared.again.said.details;
    EXPECT_LT(shared.again.took, Wait.settled / 4) << "no new wait for stillness";
    munmap(&shared, sizeof shared);
}

// A copy by a program that holds the file open while it pauses (`dd
// conv=notrunc` reading a source that stalls) pausing longer than the
// stillness, over a file whose half copy holds together: the desk sees the
// program still writing the file and writes nothing into the half copy,
// refused in words that name it; once the program is done, it saves.
TEST_F(CopyTest, ACopyHoldingTheFileOpenPastTheStillnessIsNeverWrittenInto) {
    constexpr db::CopyWait Wait{.still = 50ms, .settled = 300ms, .patience = 800ms};
    db::setCopyWait(Wait);
    const std::string backup = backupThenRecharge(3);
    const std::size_t pageSize = std::stoul(scalar("PRAGMA page_size"));
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    ASSERT_EQ(fs::file_size(served), fs::file_size(backup));
    const std::string written = beside("written");
    auto& shared = test::sharedByDesks<PausedCopy>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the desk served the file
            std::string half = test::readTextFile(served);
            half.replace(0, pageSize, test::readTextFile(backup).substr(0, pageSize));
            // dd writes its first page, waits 1.5 s for the rest, then writes it.
            const std::string copy = "{ (head -c " + std::to_string(pageSize) + " '" + backup +
                                     "'; sleep 1.5; tail -c +" + std::to_string(pageSize + 1) + " '" +
                                     backup + "') | dd of='" + served +
                                     "' bs=4096 conv=notrunc status=none; touch '" + written + "'; } &";
            if (std::system(copy.c_str()) != 0)
                return 1;
            const auto until = Clock::now() + 10s;
            while (test::readTextFile(served) != half && Clock::now() < until)
                std::this_thread::sleep_for(5ms);
            step.arriveAndWait();
            step.arriveAndWait(); // the desk's unit ended
            shared.halfUntouched = test::readTextFile(served) == half;
            while (!fs::exists(written) && Clock::now() < until)
                std::this_thread::sleep_for(10ms);
            step.arriveAndWait();
            return 0;
        }
        recharge("C1", "1", "复制前");
        step.arriveAndWait();
        step.arriveAndWait();                      // the first page written
        std::this_thread::sleep_for(Wait.settled); // past the stillness
        shared.desk.unit = rechargeSaying("复制中", inDoubt, shared.desk.said);
        step.arriveAndWait();
        step.arriveAndWait(); // the copy done
        std::this_thread::sleep_for(Wait.settled);
        shared.desk.after = outcomeOf([] { return recharge("C1", "1", "复制后"); }, inDoubt);
        return 0;
    });
    EXPECT_TRUE(shared.halfUntouched) << "nothing went into the half copy";
    EXPECT_EQ(shared.desk.unit, Refused);
    EXPECT_TRUE(std::string(shared.desk.said.details)
                    .starts_with(db::copyNotWhole("仍有程序在写入数据库文件：dd（进程 ")))
        << shared.desk.said.details;
    EXPECT_EQ(shared.desk.after, Done);
    EXPECT_EQ(rechargesBy(served, "复制%"), 1);
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
    munmap(&shared, sizeof shared);
}

// The backup written whole over a larger database in place, without
// shortening it (dd conv=notrunc): its header's page count rules and its
// pages hold together; the old file's end lies beyond them, which SQLite
// never reads. The desks that served the file, and one started after the
// copy, save into it once it has stood still.
TEST_F(CopyTest, AWholeCopyPutInPlaceOverALargerFileIsServed) {
    db::setCopyWait({.still = 50ms, .settled = 300ms, .patience = 2s});
    const std::string backup = backupThenRecharge();
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
         "INSERT INTO czjl (JE, Employee, CusBH, Descri) SELECT 0, '备份后', 'C1', printf('%.1000c', 'x') "
         "FROM n");
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    ASSERT_GT(fs::file_size(served), fs::file_size(backup));
    auto& outcomes = test::sharedByDesks<std::array<Outcome, 2>>();
    test::DeskBarrier step(3);
    test::runDesks(3, [&](int desk) {
        if (desk == 2) {
            step.arriveAndWait(); // the first desk served the file
            test::copyOver(backup, served, test::CopyWay::WithoutTruncating);
            step.arriveAndWait();
            return 0;
        }
        if (desk == 0)
            recharge("C1", "1", "复制前");
        step.arriveAndWait();
        step.arriveAndWait(); // the copy in place
        outcomes[static_cast<std::size_t>(desk)] =
            outcomeOf([&] { return recharge("C1", "1", "复制后" + std::to_string(desk)); }, inDoubt);
        return 0;
    });
    EXPECT_EQ(outcomes[0], Done) << "a desk that served the file";
    EXPECT_EQ(outcomes[1], Done) << "a desk started after the copy";
    EXPECT_EQ(rechargesBy(served, "复制后%"), 2);
    EXPECT_EQ(rechargesBy(served, "备份后"), 0);
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
    munmap(&outcomes, sizeof outcomes);
}

// The backup (its first pages) with the test's file's index of the
// recharges (which has rows the backup's table lacks) at `file`: pages that
// each hold together but do not fit.
void withIndexAhead(const std::string& backup, const std::string& indexFrom, const std::string& file,
                    std::size_t indexPage, std::size_t pageSize) {
    fs::copy_file(backup, file, fs::copy_options::overwrite_existing);
    test::copyOver(indexFrom, file, test::CopyWay::WithoutTruncating, (indexPage - 1) * pageSize,
                   indexPage * pageSize);
}

// A copy pausing after its first page, over a file whose half copy holds
// together, long enough for the desk's check to pass, then going on with a
// backup whose pages do not fit (a table and its index of two versions),
// while another desk's check of it takes long: the check of the half copy
// stands no longer once the copy moves, so the desk waits for another
// check, and once it can make one, finds the file damaged as it stands.
// Nothing is written into it.
TEST_F(CopyTest, ACheckStandsNoLongerOnceTheCopyGoesOn) {
    // The copy goes on 300 ms after the desk's check; the half copy must not
    // look settled before then, even when a loaded machine holds the copying
    // desk back a while; the patience outlasts the copy's pause and the
    // stillness after it.
    constexpr db::CopyWait Wait{.still = 50ms, .settled = 1500ms, .patience = 3s};
    db::setCopyWait(Wait);
    const std::string backup = backupThenRecharge(3);
    const std::size_t pageSize = std::stoul(scalar("PRAGMA page_size"));
    const auto indexPage = std::stoul(scalar("SELECT rootpage FROM sqlite_master WHERE name = 'czjl_card'"));
    const std::string broken = beside("broken.db");
    withIndexAhead(backup, path(), broken, indexPage, pageSize);
    ASSERT_EQ(scalarIn(broken, "PRAGMA quick_check"), "ok");
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    ASSERT_EQ(fs::file_size(served), fs::file_size(broken));
    struct Shared {
        Timed waited, later;
        char laterSaid[400];
        bool halfUntouched;
    };
    auto& shared = test::sharedByDesks<Shared>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the desk served the file
            test::copyOver(broken, served, test::CopyWay::WithoutTruncating, 0, pageSize);
            const std::string half = test::readTextFile(served);
            step.arriveAndWait();
            std::this_thread::sleep_for(300ms); // the desk checked the half copy
            db::ContentRecord& record = db::ContentRecord::of(served);
            if (!record.beginCheck()) // another desk's check of the whole copy, under way
                return 1;
            shared.halfUntouched = test::readTextFile(served) == half;
            test::copyOver(broken, served, test::CopyWay::WithoutTruncating, pageSize);
            step.arriveAndWait(); // the desk's first unit ended
            record.endCheck();
            step.arriveAndWait();
            return 0;
        }
        recharge("C1", "1", "复制前");
        step.arriveAndWait();
        step.arriveAndWait(); // the copy paused after its first page
        shared.waited = timedRecharge("复制中", inDoubt);
        step.arriveAndWait();
        try {
            recharge("C1", "1", "复制后");
        } catch (const db::DbError& error) {
            std::snprintf(shared.laterSaid, sizeof shared.laterSaid, "%s", error.description().c_str());
            shared.later.said.keep(error);
        }
        step.arriveAndWait();
        return 0;
    });
    EXPECT_TRUE(shared.halfUntouched);
    EXPECT_EQ(shared.waited.outcome, Refused) << "waited for a check of the whole copy";
    EXPECT_EQ(std::string(shared.laterSaid), db::describeFileFault(db::FileFault::Damaged, served));
    EXPECT_NE(std::string(shared.later.said.details).find("表 czjl 有 "), std::string::npos)
        << shared.later.said.details;
    EXPECT_TRUE(test::readTextFile(served) == test::readTextFile(broken)) << "nothing went into the copy";
    munmap(&shared, sizeof shared);
}

// Another file renamed over the database while a desk waits for a copy it
// met to stand still, once the desk's check of the copy passed: its change
// counter a commit ahead of the copy's, but another file, whose pages do
// not fit. The desk checks it afresh and writes nothing into it.
TEST_F(CopyTest, AFileRenamedOverADeskWaitingForACopyIsCheckedAfresh) {
    db::setCopyWait({.still = 50ms, .settled = 600ms, .patience = 2s});
    const std::string backup = backupThenRecharge(3);
    const std::size_t pageSize = std::stoul(scalar("PRAGMA page_size"));
    const auto indexPage = std::stoul(scalar("SELECT rootpage FROM sqlite_master WHERE name = 'czjl_card'"));
    const std::string renamed = beside("renamed.db");
    withIndexAhead(backup, path(), renamed, indexPage, pageSize);
    {
        // One commit ahead of the backup, as its change counter tells.
        std::fstream file(renamed, std::ios::binary | std::ios::in | std::ios::out);
        unsigned char counter[4] = {};
        file.seekg(24).read(reinterpret_cast<char*>(counter), 4);
        for (int i = 3; i >= 0 && ++counter[i] == 0; --i) {
        }
        for (const int at : {24, 92})
            file.seekp(at).write(reinterpret_cast<const char*>(counter), 4);
    }
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    auto& unit = test::sharedByDesks<Outcome>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the desk served the file
            test::copyOver(backup, served, test::CopyWay::Truncating);
            step.arriveAndWait();
            std::this_thread::sleep_for(300ms); // the desk checked the copy
            fs::rename(renamed, served);
            return 0;
        }
        recharge("C1", "1", "复制前");
        step.arriveAndWait();
        step.arriveAndWait(); // the copy in place
        unit = outcomeOf([] { return recharge("C1", "1", "复制后"); }, inDoubt);
        return 0;
    });
    EXPECT_NE(unit, Done);
    EXPECT_EQ(rechargesBy(served, "复制后"), 0);
    munmap(&unit, sizeof unit);
}

// The check counts a table's rows against every index of it: each index of
// the members' table in turn holds an entry fewer than the table (its page
// of a moment before), and the check names it.
TEST_F(CopyTest, TheCheckCountsEveryIndexOfATableAgainstIt) {
    exec("INSERT INTO cus (CustomerNumber, CustomerName, RHSJ) VALUES ('C2', '乙', '2010-01-02'), "
         "('C3', '丙', '2010-01-03')"); // with C1, the fixture's
    const std::string before = beside("before.db");
    fs::copy_file(path(), before);
    exec("INSERT INTO cus (CustomerNumber, CustomerName, RHSJ) VALUES ('C4', '丁', '2010-01-04')");
    const std::size_t pageSize = std::stoul(scalar("PRAGMA page_size"));
    std::vector<std::pair<std::string, std::size_t>> indexes;
    {
        db::FileConnection file(path());
        db::Command roots(file, "SELECT name, rootpage FROM sqlite_master WHERE type = 'index' AND "
                                "tbl_name = 'cus' AND sql IS NOT NULL AND sql NOT LIKE '% WHERE %'");
        for (auto rs = roots.open(); !rs.eof(); rs.moveNext())
            indexes.emplace_back(rs.rawText(0), static_cast<std::size_t>(rs.integer(1)));
    }
    ASSERT_GE(indexes.size(), 3u);
    for (const auto& [index, root] : indexes) {
        SCOPED_TRACE(index);
        const std::string file = beside("one-index-behind.db");
        fs::copy_file(path(), file, fs::copy_options::overwrite_existing);
        test::copyOver(before, file, test::CopyWay::WithoutTruncating, (root - 1) * pageSize,
                       root * pageSize);
        db::FileConnection checked(file);
        const auto found = db::checkStructure(checked).fault;
        EXPECT_EQ(found.value_or(""), "表 cus 有 4 行，其索引 " + index + " 却有 3 项");
    }
}

} // namespace
} // namespace tavik
