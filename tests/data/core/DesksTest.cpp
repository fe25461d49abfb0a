// Several desks working on one database file at once, each a process of its
// own: ordinary contention never reaches an operator, and what one desk
// checks inside its unit of work still holds when the unit commits.

#include "support/Desks.h"
#include "core/MessageHook.h"
#include "db/DbError.h"
#include "db/EditableRecordSet.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FileConnection.h"
#include "facade/ConnectDB.h"
#include "facade/eTavecDBCall.h"
#include "support/FileCopies.h"
#include "support/Recharges.h"
#include "support/TestDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace tavik {
namespace {

class DesksTest : public test::RechargeDatabase {
protected:
    // Counts the library's boxes in a desk's process.
    static void countBoxes(std::atomic<int>& boxes) {
        setMessageHook([&boxes](const std::string&) { ++boxes; });
    }

    // The backup and the served copy, with the backup beside the served
    // file, ready to be renamed over it.
    struct Renaming {
        std::string backup, served, staged, inDoubt;
    };
    Renaming backupToRename() {
        const std::string backup = backupThenRecharge();
        const std::string served = servedCopy();
        std::filesystem::copy_file(backup, served + ".staged");
        return {.backup = backup,
                .served = served,
                .staged = served + ".staged",
                .inDoubt = db::describeFileFault(db::FileFault::InDoubt, served)};
    }
    // A long transaction's writes: more than its connection keeps in memory
    // (20 pages), so that SQLite spills pages into the file and its journal
    // is whole before the commit.
    static void writeSpilling(db::Connection& writer) {
        writer.exec("PRAGMA cache_size = 20; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 100) INSERT INTO czjl (JE, Employee, CusBH, Descri) "
                    "SELECT 0, '长事务', 'C1', printf('%.1000c', 'x') FROM n");
    }
};

using test::Done;
using test::Failed;
using test::Outcome;
using test::outcomeOf;
using test::recharge;
using test::Refused;
using test::sharedByDesks;

TEST_F(DesksTest, RechargesFromFourDesksAllLandWhileAFifthReads) {
    constexpr int Units = 100;
    const auto statuses = test::runDesks(5, [](int desk) {
        std::atomic<int> boxes{0};
        countBoxes(boxes);
        int failures = 0;
        for (int i = 0; i < Units; ++i) {
            try {
                if (desk == 4) { // a desk that only looks: the card, its recharges, a window query
                    eTavecDBCall dbc;
                    failures += dbc.ShowCustomersZHByNumber("C1").has_value() ? 0 : 1;
                    failures += dbc.ShowCZJLBH("C1").has_value() ? 0 : 1;
                    failures +=
                        dbc.ShowJFByWN("SELECT CustomerNumber FROM jf WHERE ZHYE >= ?", {0.0}).has_value()
                            ? 0
                            : 1;
                } else if (!recharge("C1", "0.1", "desk" + std::to_string(desk))) {
                    ++failures;
                }
            } catch (const std::exception&) {
                ++failures;
            }
        }
        return failures == 0 && boxes == 0 ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(5, 0)) << "a desk saw an error";
    EXPECT_EQ(count("SELECT count(*) FROM czjl"), 4 * Units);
    // Exact to the fen: 400 recharges of 0.1 are 40, not 39.99999999999.
    EXPECT_EQ(count("SELECT count(*) FROM jf WHERE ZHYE = 40"), 1);
}

// Desks saving back to back, as fast as they can, beside one that saves now
// and then: each of the latter's saves takes its turn for the write lock
// within a moment, rather than waiting while the others take it again and
// again before its next try.
TEST_F(DesksTest, ADeskSavingNowAndThenTakesItsTurnBesideDesksSavingBackToBack) {
    using namespace std::chrono_literals;
    constexpr int Busy = 3, Saves = 30;
    struct Shared {
        std::atomic<bool> stop;
        std::atomic<std::int64_t> slowest; // nanoseconds
    };
    auto& shared = sharedByDesks<Shared>();
    test::runDesks(Busy + 1, [&](int desk) {
        if (desk < Busy) {
            while (!shared.stop)
                recharge("C1", "0.1", "忙");
            return 0;
        }
        std::this_thread::sleep_for(200ms); // the others at it
        for (int i = 0; i < Saves; ++i) {
            const auto start = std::chrono::steady_clock::now();
            recharge("C1", "0.1", "闲");
            const std::int64_t took = (std::chrono::steady_clock::now() - start).count();
            if (took > shared.slowest)
                shared.slowest = took;
            std::this_thread::sleep_for(20ms);
        }
        shared.stop = true;
        return 0;
    });
    EXPECT_EQ(count("SELECT count(*) FROM czjl WHERE Employee = '闲'"), Saves);
    EXPECT_LT(std::chrono::nanoseconds(shared.slowest.load()), 250ms);
    munmap(&shared, sizeof(Shared));
}

TEST_F(DesksTest, TwoDesksEnrollingOneNewCardMakeOneMemberAndOneAccount) {
    constexpr int Cards = 30;
    // Each desk enrols the same new numbers, checking inside its unit of work
    // as the enrolment window does; the other desk's enrolment is either seen
    // by the check or refused by the schema, and the loser's unit keeps nothing.
    const auto statuses = test::runDesks(2, [](int desk) {
        int failures = 0;
        for (int i = 0; i < Cards; ++i) {
            const std::string card = "N" + std::to_string(i) + (desk == 0 ? "" : " ");
            try {
                db::UnitOfWork work;
                eTavecDBCall dbc;
                auto holders = dbc.CusIDSerachByCusNumber(card);
                if (holders && !holders->empty())
                    continue;
                dbc.AddCus(card, "desk" + std::to_string(desk), "", "", "", "", "", "", "", "", "", "",
                           "使用", "", "0", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                           "");
                dbc.AddJFNumber(card);
                work.commit();
            } catch (const db::DbError& error) {
                if (error.description() != "会员卡号重复")
                    ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(2, 0));
    EXPECT_EQ(count("SELECT count(*) FROM cus"), 1 + Cards);
    EXPECT_EQ(count("SELECT count(*) FROM jf"), 1 + Cards);
    EXPECT_EQ(count("SELECT count(*) FROM cus JOIN jf USING (CustomerNumber)"), 1 + Cards);
    EXPECT_EQ(count("SELECT count(*) FROM cus WHERE CustomerNumber LIKE '% '"), 0) << "stored trimmed";
}

TEST_F(DesksTest, TwoDesksRentingOneLockerFromStaleListsRentItOnce) {
    constexpr int Lockers = 20;
    for (int i = 0; i < Lockers; ++i)
        exec("INSERT INTO CW (BH, Rshop, status) VALUES ('" + std::to_string(i) + "', 'A店', '空闲')");
    // Both desks listed every locker free before either rented one.
    const auto statuses = test::runDesks(2, [](int desk) {
        int failures = 0;
        for (int i = 0; i < Lockers; ++i) {
            const std::string number = std::to_string(i);
            try {
                db::UnitOfWork work;
                eTavecDBCall dbc;
                dbc.AddCWGZY(desk == 0 ? "C1" : "C2", "甲", number, "2010-5-27", "2010-6-27", "月租", "80",
                             "", "80", "0", "李四", i + 1);
                if (dbc.ModifyCW2(number, i + 1) == 1)
                    work.commit();
            } catch (const std::exception&) {
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(2, 0));
    EXPECT_EQ(count("SELECT count(*) FROM cwgzy"), Lockers);
    EXPECT_EQ(count("SELECT count(DISTINCT CWID) FROM cwgzy"), Lockers);
    EXPECT_EQ(count("SELECT count(*) FROM CW WHERE status = '使用'"), Lockers);
}

TEST_F(DesksTest, TheSchemaRefusesASecondCardAccountOrMemberOfOneNumber) {
    // A window that checked before its unit of work began: the schema still
    // refuses the second member, and the unit keeps nothing of it.
    eTavecDBCall outside;
    ASSERT_TRUE(outside.CusIDSerachByCusNumber("C2")->empty());
    {
        db::UnitOfWork work;
        eTavecDBCall dbc;
        dbc.AddCus("C2", "乙", "", "", "", "", "", "", "", "", "", "", "使用", "", "0", "", "", "", "", "",
                   "", "", "", "", "", "", "", "", "", "", "", "");
        dbc.AddJFNumber("C2");
        work.commit();
    }
    try {
        db::UnitOfWork work;
        eTavecDBCall dbc;
        dbc.AddJFNumber("c2");
        ADD_FAILURE() << "a second account of C2";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), SQLITE_CONSTRAINT_UNIQUE);
        EXPECT_EQ(error.description(), "会员卡号重复：该卡号已有会员帐户");
    }
    EXPECT_EQ(count("SELECT count(*) FROM jf WHERE CustomerNumber = 'C2'"), 1);
}

TEST_F(DesksTest, ALockHeldPastTheBusyTimeoutIsToldPlainly) {
    db::Connection::setBusyTimeout(std::chrono::milliseconds(300));
    const auto holderOpened = connect();
    db::Connection& holder = *holderOpened;
    holder.exec("BEGIN IMMEDIATE");
    try {
        db::UnitOfWork work;
        ADD_FAILURE() << "began a unit while another desk held the write lock";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number() & 0xFF, SQLITE_BUSY);
        EXPECT_TRUE(error.description().starts_with("数据库正被其他工作站长时间占用")) << error.description();
    }
    holder.exec("ROLLBACK");
    EXPECT_TRUE(recharge("C1", "5", "甲"));
}

// The club's backup put over the database, each way a person copies a file,
// while a desk is inside a unit of work that writes more than its
// connection keeps in memory: the unit is refused in a sentence and not a
// byte of it reaches the copy (neither pages written early nor the rollback
// of them); the desk's next unit goes into the file as it now is.
TEST_F(DesksTest, ACopyLandingWhileADeskIsInsideAUnitIsNeverWrittenInto) {
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 100ms, .settled = 300ms, .patience = 10s});
    const std::string backup = backupThenRecharge();
    const std::string filler(1000, 'x');
    for (const auto way : {test::CopyWay::Truncating, test::CopyWay::KeepingTimes,
                           test::CopyWay::WithoutTruncating, test::CopyWay::Renamed}) {
        SCOPED_TRACE(test::nameOf(way));
        const std::string served = servedCopy();
        const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
        struct Shared {
            Outcome inside, after;
            bool fileIsTheCopy;
        };
        auto& shared = sharedByDesks<Shared>();
        test::DeskBarrier step(2);
        test::runDesks(2, [&](int desk) {
            if (desk == 1) {
                step.arriveAndWait(); // the desk inside its unit
                test::copyOver(backup, served, way);
                step.arriveAndWait();
                step.arriveAndWait(); // the unit ended
                shared.fileIsTheCopy = test::readTextFile(served) == test::readTextFile(backup);
                step.arriveAndWait();
                return 0;
            }
            // Pages of 4 KB, 20 kept: the unit's 200 rows of 1 KB are more.
            db::threadConnection(served)->exec("PRAGMA cache_size = 20");
            shared.inside = outcomeOf(
                [&] {
                    db::UnitOfWork work;
                    eTavecDBCall dbc;
                    for (int i = 0; i < 200; ++i)
                        dbc.AddCZJL("1", "2010-5-27 9:05:03", "单元中", "C1", "甲", filler);
                    step.arriveAndWait();
                    step.arriveAndWait(); // the copy in place
                    if (dbc.ChZ("C1", "200") != 1)
                        return false;
                    work.commit();
                    return true;
                },
                inDoubt);
            step.arriveAndWait();
            step.arriveAndWait(); // the file compared with the copy
            shared.after = outcomeOf([] { return recharge("C1", "1", "单元后"); }, inDoubt);
            return 0;
        });
        EXPECT_EQ(shared.inside, Refused);
        EXPECT_TRUE(shared.fileIsTheCopy) << "nothing of the refused unit reached the copy";
        EXPECT_EQ(shared.after, Done);
        EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(scalarIn(served, "SELECT group_concat(DISTINCT Employee) FROM czjl"), "单元后");
        EXPECT_EQ(scalarIn(served,
                           "SELECT ZHYE = (SELECT total(JE) FROM czjl) FROM jf WHERE CustomerNumber = 'C1'"),
                  "1");
        EXPECT_FALSE(std::filesystem::exists(served + "-journal"));
        munmap(&shared, sizeof(Shared));
    }
}

// Whether a desk holds SQLite's pending lock on the file (its commit waits
// for other desks' readers to finish): asked of the system, without a lock.
bool pendingLockHeld(const std::string& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000; // SQLite's pending byte
    lock.l_len = 1;
    const bool held = descriptor >= 0 && ::fcntl(descriptor, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(descriptor);
    return held;
}

// The copy lands after the unit's last statement, while its commit waits
// for another desk's reader: the commit's writes, which come after that
// wait, are held back, and the unit is refused all the same.
TEST_F(DesksTest, ACopyLandingWhileAUnitsCommitWaitsForAReaderGetsNoneOfItsPages) {
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 100ms, .settled = 300ms, .patience = 10s});
    const std::string backup = backupThenRecharge();
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    struct Shared {
        Outcome unit;
        bool copied;
    };
    auto& shared = sharedByDesks<Shared>();
    test::DeskBarrier started(3);
    test::DeskBarrier copied(2);
    test::runDesks(3, [&](int desk) {
        if (desk == 0) { // a reader, its read transaction open
            db::FileConnection reader(served);
            reader.exec("BEGIN; SELECT count(*) FROM czjl");
            started.arriveAndWait();
            copied.arriveAndWait();
            reader.exec("COMMIT");
            return 0;
        }
        if (desk == 1) { // the copy, once the unit's commit waits
            started.arriveAndWait();
            const auto until = std::chrono::steady_clock::now() + 20s;
            while (!pendingLockHeld(served) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            shared.copied = pendingLockHeld(served);
            test::copyOver(backup, served, test::CopyWay::Truncating);
            copied.arriveAndWait();
            return 0;
        }
        shared.unit = outcomeOf(
            [&] { return recharge("C1", "1", "提交中", [&] { started.arriveAndWait(); }); }, inDoubt);
        return 0;
    });
    ASSERT_TRUE(shared.copied) << "the copy landed while the commit waited";
    EXPECT_EQ(shared.unit, Refused);
    EXPECT_TRUE(test::readTextFile(served) == test::readTextFile(backup))
        << "not a page of the unit in the copy";
    EXPECT_FALSE(std::filesystem::exists(served + "-journal"));
    munmap(&shared, sizeof(Shared));
}

// Another file renamed over the database while another desk's commit on
// the file it replaced is under way, its journal beside them (a long one
// here, spilling pages as it writes): a desk that finds the file renamed
// waits until that commit is over before it opens the new file, where
// SQLite would take the journal for a crashed desk's and roll it in.
TEST_F(DesksTest, ADeskFindingItsFileRenamedOverWaitsForACommitOnTheFileReplaced) {
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 300ms, .settled = 500ms, .patience = 20s});
    const auto files = backupToRename();
    auto& unit = sharedByDesks<Outcome>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {          // a long commit on the file about to be replaced
            step.arriveAndWait(); // the desk served its file
            db::FileConnection writer(files.served);
            writer.exec("BEGIN IMMEDIATE");
            writeSpilling(writer);
            step.arriveAndWait();
            step.arriveAndWait(); // renamed over
            const auto until = std::chrono::steady_clock::now() + 1s;
            while (std::chrono::steady_clock::now() < until)
                writeSpilling(writer);
            writer.exec("COMMIT");
            return 0;
        }
        recharge("C1", "1", "改名前");
        step.arriveAndWait();
        step.arriveAndWait();
        std::filesystem::rename(files.staged, files.served);
        step.arriveAndWait();
        unit = outcomeOf(
            [] {
                // A look at the card first, as the recharge window does: a
                // read waits for no lock on the file replaced.
                return eTavecDBCall().ShowCustomersZHByNumber("C1").has_value() &&
                       recharge("C1", "1", "改名后");
            },
            files.inDoubt);
        return 0;
    });
    EXPECT_EQ(unit, Done);
    EXPECT_EQ(scalarIn(files.served, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(scalarIn(files.served, "SELECT group_concat(DISTINCT Employee) FROM czjl"), "改名后")
        << "nothing of the replaced file's journal in the new file";
    munmap(&unit, sizeof(Outcome));
}

// Another file renamed over the database, and a long commit (spilling pages
// as it writes, its journal whole) under way on the new file: a desk still
// on the file replaced does not take that journal, named after the path
// alone, for one of its own file's and roll it back there -- taking it from
// the commit, which would then fail after writing.
TEST_F(DesksTest, ADeskOnTheFileReplacedLeavesTheJournalOfACommitOnTheNewFileAlone) {
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 100ms, .settled = 300ms, .patience = 20s});
    const auto files = backupToRename();
    struct Shared {
        Outcome unit;
        bool committed;
    };
    auto& shared = sharedByDesks<Shared>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the first desk served the file
            std::filesystem::rename(files.staged, files.served);
            db::FileConnection writer(files.served);
            writer.exec("BEGIN IMMEDIATE");
            writeSpilling(writer);
            step.arriveAndWait();
            std::this_thread::sleep_for(300ms);
            try {
                writer.exec("COMMIT");
                shared.committed = true;
            } catch (const db::DbError&) {
            }
            return 0;
        }
        recharge("C1", "1", "改名前");
        step.arriveAndWait();
        step.arriveAndWait(); // renamed over, and the commit on the new file under way
        shared.unit = outcomeOf([] { return recharge("C1", "1", "改名后"); }, files.inDoubt);
        return 0;
    });
    EXPECT_TRUE(shared.committed) << "the commit on the new file kept its journal";
    EXPECT_EQ(shared.unit, Done);
    EXPECT_EQ(scalarIn(files.served, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(scalarIn(files.served, "SELECT group_concat(DISTINCT Employee) FROM czjl"), "长事务,改名后");
    munmap(&shared, sizeof(Shared));
}

// The club's backup being copied over the database, a part every 10 ms,
// while a desk starts a unit of work: the unit waits until the file has
// stood still (the copy is whole) and then goes into it. Copied either way,
// the file is the backup with that unit after it.
TEST_F(DesksTest, AFileStillBeingCopiedIsWrittenOnlyOnceItStandsStill) {
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 300ms, .settled = 500ms, .patience = 20s});
    const std::string backup = backupThenRecharge();
    for (const auto way : {test::CopyWay::Truncating, test::CopyWay::WithoutTruncating}) {
        SCOPED_TRACE(test::nameOf(way));
        const std::string served = servedCopy();
        // Written over without truncating, a copy of another size would leave the file in doubt.
        ASSERT_EQ(std::filesystem::file_size(served), std::filesystem::file_size(backup));
        const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
        struct Shared {
            Outcome unit;
            std::chrono::steady_clock::time_point copied, unitEnded;
        };
        auto& shared = sharedByDesks<Shared>();
        test::DeskBarrier step(2);
        test::runDesks(2, [&](int desk) {
            const std::size_t size = test::readTextFile(backup).size();
            constexpr std::size_t Parts = 16;
            if (desk == 1) {
                step.arriveAndWait(); // the desk served its file
                test::copyOver(backup, served, way, 0, size / Parts);
                step.arriveAndWait();
                for (std::size_t part = 1; part < Parts; ++part) {
                    std::this_thread::sleep_for(10ms);
                    test::copyOver(backup, served, way, part * size / Parts, (part + 1) * size / Parts);
                }
                shared.copied = std::chrono::steady_clock::now();
                return 0;
            }
            recharge("C1", "1", "复制前");
            step.arriveAndWait();
            step.arriveAndWait(); // the copy's first part in place
            shared.unit = outcomeOf([] { return recharge("C1", "1", "复制中"); }, inDoubt);
            shared.unitEnded = std::chrono::steady_clock::now();
            return 0;
        });
        EXPECT_EQ(shared.unit, Done);
        EXPECT_GT(shared.unitEnded, shared.copied) << "the unit waited for the copy";
        EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(scalarIn(served, "SELECT group_concat(DISTINCT Employee) FROM czjl"), "复制中");
        munmap(&shared, sizeof(Shared));
    }
}

// The details of a refusal of a file caught while being copied in: in the
// operator's language, saying it is being copied, never that it is damaged.
void expectSaidAsBeingCopied(const std::string& details) {
    EXPECT_TRUE(details.starts_with("文件正在复制或替换，尚未完整")) << details;
    EXPECT_FALSE(test::holdsLatinLetters(details)) << details;
    EXPECT_EQ(details.find("损坏"), std::string::npos) << details;
}

// A copy that stops part way and stays so: while it may still go on, a desk
// that served the file and one that opens it afresh refuse their action in
// the sentence of a file being copied in; once the file has stood so for the
// stillness (the start of a copy, an empty file, for a whole patience more:
// its source may be slow), each says what the file is -- cut short, it is
// damaged (the copy stopped: the backup is to be put back), empty, it is
// empty -- and says it once: tried again, the desk waits for the file to
// change before it says it again. Once the copy is put right, and has stood
// still, the desk serves it.
TEST_F(DesksTest, ACopyThatStopsPartWayIsBeingCopiedThenSaidOnceAsWhatItIs) {
    using namespace std::chrono_literals;
    constexpr db::CopyWait Wait{.still = 50ms, .settled = 400ms, .patience = 300ms};
    db::setCopyWait(Wait);
    const std::string backup = backupThenRecharge();
    const std::size_t size = test::readTextFile(backup).size();
    const std::size_t pages = size / std::stoul(scalar("PRAGMA page_size"));
    struct Case {
        std::size_t bytes;
        db::FileFault said;
        const char* saying; // how the details of what it is begin
    };
    for (const auto& [bytes, said, saying] :
         {Case{size / pages * (pages / 2), db::FileFault::Damaged, "文件头记录 "},
          Case{0, db::FileFault::Empty, ""}}) {
        SCOPED_TRACE("bytes " + std::to_string(bytes));
        const std::string served = servedCopy();
        struct Said {
            char description[400], details[400];
            std::chrono::steady_clock::duration took;
        };
        struct Shared {
            Said kept, fresh, keptLater, freshLater, keptAgain;
            Outcome whole;
        };
        auto& shared = sharedByDesks<Shared>();
        const auto saidOf = [](Said& into) {
            const auto start = std::chrono::steady_clock::now();
            try {
                recharge("C1", "1", "半");
            } catch (const db::DbError& error) {
                std::snprintf(into.description, sizeof into.description, "%s", error.description().c_str());
                std::snprintf(into.details, sizeof into.details, "%s", error.details().c_str());
            }
            into.took = std::chrono::steady_clock::now() - start;
        };
        test::DeskBarrier step(3);
        test::runDesks(3, [&](int desk) {
            if (desk == 1) {
                step.arriveAndWait(); // the first desk served its file
                test::copyOver(backup, served, test::CopyWay::Truncating, 0, bytes);
                step.arriveAndWait();
                step.arriveAndWait(); // both desks tried, then again once it stood so
                test::copyOver(backup, served, test::CopyWay::Truncating);
                step.arriveAndWait();
                return 0;
            }
            if (desk == 0)
                recharge("C1", "1", "复制前");
            step.arriveAndWait();
            step.arriveAndWait(); // the copy stopped part way
            saidOf(desk == 0 ? shared.kept : shared.fresh);
            std::this_thread::sleep_for(Wait.settled + Wait.patience);
            saidOf(desk == 0 ? shared.keptLater : shared.freshLater);
            if (desk == 0)
                saidOf(shared.keptAgain);
            step.arriveAndWait();
            step.arriveAndWait(); // the copy made whole
            if (desk == 0) {
                std::this_thread::sleep_for(Wait.settled);
                shared.whole = outcomeOf([] { return recharge("C1", "1", "整"); }, "");
            }
            return 0;
        });
        const std::string copying = db::describeFileFault(db::FileFault::InDoubt, served);
        EXPECT_EQ(std::string(shared.kept.description), copying) << "a desk that served the file";
        EXPECT_EQ(std::string(shared.fresh.description), copying) << "a desk opening it afresh";
        for (const std::string details : {shared.kept.details, shared.fresh.details})
            expectSaidAsBeingCopied(details);
        const std::string sentence = db::describeFileFault(said, served);
        for (const Said* later : {&shared.keptLater, &shared.freshLater, &shared.keptAgain}) {
            EXPECT_EQ(std::string(later->description), sentence);
            EXPECT_TRUE(std::string(later->details).starts_with(saying)) << later->details;
        }
        EXPECT_LT(shared.keptLater.took, Wait.patience) << "said at once once it stood so";
        EXPECT_GE(shared.keptAgain.took, Wait.patience) << "said again only once the patience was over";
        EXPECT_EQ(shared.whole, Done);
        EXPECT_EQ(scalarIn(served, "SELECT group_concat(DISTINCT Employee) FROM czjl"), "整");
        munmap(&shared, sizeof(Shared));
    }
}

// The club's backup written over the database without shortening it (dd
// conv=notrunc), pausing halfway, over a file of the backup's size: the half
// copy agrees with its header and stands still, yet holds pages of two
// versions of the file. A desk's unit meanwhile waits for the copy to go
// on, then is refused in the sentence of a file being copied in, and not a
// byte of it goes into the half copy (where the units a desk answered as
// done would be lost once the copy went on, and the file damaged); once
// the copy is whole, the next unit goes into it.
TEST_F(DesksTest, AUnitMeetingACopyPausedHalfwayOverAFileOfItsSizeIsRefused) {
    using namespace std::chrono_literals;
    // The desk's three tries all within the stillness.
    constexpr db::CopyWait Wait{.still = 100ms, .settled = 1500ms, .patience = 300ms};
    db::setCopyWait(Wait);
    const auto addRecharges = [this](const std::string& handler, int rows) {
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(rows) + ") INSERT INTO czjl (JE, Employee, CusBH, Descri) SELECT 0, '" + handler +
             "', 'C1', printf('%.1000c', 'x') FROM n");
    };
    // Free pages at the file's end, which the recharges after the backup
    // take: the file keeps the backup's size, its pages rewritten.
    addRecharges("作废", 300);
    exec("DELETE FROM czjl");
    const std::string backup = beside("backup.db");
    db::backupDatabase(path(), backup);
    addRecharges("备份后", 200);
    const std::size_t size = std::filesystem::file_size(backup);
    ASSERT_EQ(std::filesystem::file_size(path()), size);
    const std::string served = servedCopy();
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    struct Shared {
        Outcome half, again, read, whole;
        bool halfUntouched;
        char details[400];
    };
    auto& shared = sharedByDesks<Shared>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {
            step.arriveAndWait(); // the desk served its file
            test::copyOver(backup, served, test::CopyWay::WithoutTruncating, 0, size / 2);
            const std::string half = test::readTextFile(served);
            step.arriveAndWait();
            step.arriveAndWait(); // the desk's unit ended
            shared.halfUntouched = test::readTextFile(served) == half;
            test::copyOver(backup, served, test::CopyWay::WithoutTruncating, size / 2);
            step.arriveAndWait();
            return 0;
        }
        recharge("C1", "1", "复制前");
        step.arriveAndWait();
        step.arriveAndWait(); // the copy paused halfway
        shared.half = outcomeOf(
            [&] {
                try {
                    return recharge("C1", "1", "复制中");
                } catch (const db::DbError& error) {
                    std::snprintf(shared.details, sizeof shared.details, "%s", error.details().c_str());
                    throw;
                }
            },
            inDoubt);
        // The clerk tries again, and another window reads, while the copy
        // still pauses: the desk's connection was given up with the first
        // refusal, and the next opening checks the content all the same.
        shared.again = outcomeOf([] { return recharge("C1", "1", "复制中"); }, inDoubt);
        shared.read = outcomeOf([&] { return db::threadConnection(served) != nullptr; }, inDoubt);
        step.arriveAndWait();
        step.arriveAndWait();                      // the copy whole
        std::this_thread::sleep_for(Wait.settled); // and stood still
        shared.whole = outcomeOf([] { return recharge("C1", "1", "复制后"); }, inDoubt);
        return 0;
    });
    EXPECT_EQ(shared.half, Refused);
    EXPECT_EQ(shared.again, Refused);
    EXPECT_EQ(shared.read, Refused);
    EXPECT_TRUE(shared.halfUntouched) << "nothing of the unit went into the half copy";
    expectSaidAsBeingCopied(shared.details);
    EXPECT_EQ(shared.whole, Done);
    EXPECT_EQ(scalarIn(served, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(scalarIn(served, "SELECT group_concat(DISTINCT Employee) FROM czjl"), "复制后");
    munmap(&shared, sizeof(Shared));
}

// A file that goes on changing, as a copy that never stands still while a
// desk waits for it: the desk's unit waits no longer than its patience, is
// then refused in the sentence of a file being copied in and writes
// nothing; once the file stands still, the next unit goes into it.
TEST_F(DesksTest, AFileThatNeverStandsStillIsRefusedOnceThePatienceIsOver) {
    using namespace std::chrono_literals;
    constexpr auto Patience = 500ms;
    db::setCopyWait({.still = 100ms, .settled = 300ms, .patience = Patience});
    const std::string served = servedCopy();
    const std::string same = served + ".same";
    const std::string inDoubt = db::describeFileFault(db::FileFault::InDoubt, served);
    struct Shared {
        Outcome changing, still;
        std::chrono::steady_clock::duration waited;
    };
    auto& shared = sharedByDesks<Shared>();
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 1) {          // its first page written again and again, as it is
            step.arriveAndWait(); // the desk served its file
            std::filesystem::copy_file(served, same);
            const auto until = std::chrono::steady_clock::now() + 4 * Patience;
            while (std::chrono::steady_clock::now() < until) {
                test::copyOver(same, served, test::CopyWay::WithoutTruncating, 0, 4096);
                std::this_thread::sleep_for(20ms);
            }
            step.arriveAndWait();
            return 0;
        }
        recharge("C1", "1", "改写前");
        step.arriveAndWait();
        std::this_thread::sleep_for(100ms); // the writing under way
        const auto start = std::chrono::steady_clock::now();
        shared.changing = outcomeOf([] { return recharge("C1", "1", "改写中"); }, inDoubt);
        shared.waited = std::chrono::steady_clock::now() - start;
        step.arriveAndWait(); // the writing over
        shared.still = outcomeOf([] { return recharge("C1", "1", "改写后"); }, inDoubt);
        return 0;
    });
    EXPECT_EQ(shared.changing, Refused);
    EXPECT_GE(shared.waited, Patience);
    EXPECT_LT(shared.waited, 2 * Patience)
        << "refused when the patience was over, not once the file stood still";
    EXPECT_EQ(shared.still, Done);
    EXPECT_EQ(scalarIn(served, "SELECT group_concat(Employee) FROM czjl"), "改写前,改写后");
    munmap(&shared, sizeof(Shared));
}

// Another club's file (the same schema, other members, one of them with the
// served member's card number) put in place of the one a desk serves while
// the desk runs, by a copy over it or by a rename: the desk's next recharge
// writes nothing and says so in one sentence, as does every later action
// until the program is restarted.
TEST_F(DesksTest, ADeskFindingAnotherClubsFileInPlaceOfItsOwnWritesNothingAndSaysSo) {
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;
    db::setCopyWait({.still = 20ms, .settled = 100ms, .patience = 2s});
    const fs::path folder = fs::path(path()).parent_path();
    const std::string otherClub = (folder / "other-club.db").string();
    db::FileConnection::createFile(otherClub, test::readTextFile(TAVIK_SCHEMA_FILE),
                                   test::readTextFile(TAVIK_SEED_FILE));
    {
        db::FileConnection other(otherClub);
        for (int n = 1; n <= 30; ++n) // a member a statement: its header differs from the served file's
            other.exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C" + std::to_string(n) +
                       "', '乙'); INSERT INTO jf (CustomerNumber) VALUES ('C" + std::to_string(n) + "')");
    }
    const std::string otherClubBytes = test::readTextFile(otherClub);
    const auto copiedOver = [](const std::string& from, const std::string& to) {
        std::ofstream(to, std::ios::binary) << test::readTextFile(from); // in place: the same inode
    };
    const auto renamedOver = [](const std::string& from, const std::string& to) {
        fs::copy_file(from, to + ".new");
        fs::rename(to + ".new", to);
    };
    for (const auto& [how, putInPlace] :
         std::vector<std::pair<const char*, std::function<void(const std::string&, const std::string&)>>>{
             {"copied over it", copiedOver}, {"renamed over it", renamedOver}}) {
        SCOPED_TRACE(how);
        const std::string served = (folder / "served.db").string();
        fs::remove(served);
        fs::copy_file(path(), served);
        setenv("TAVIK_DB", served.c_str(), 1);
        db::releaseThreadConnection();
        const std::string sentence = db::describeFileFault(db::FileFault::Replaced, served);
        enum Status { Refused, FirstRechargeFailed, Recharged, OtherFailure, ObjectConnected, OtherBoxes };
        test::DeskBarrier step(2);
        const auto statuses = test::runDesks(2, [&](int desk) -> int {
            if (desk == 1) {
                step.arriveAndWait(); // the desk serves its file
                putInPlace(otherClub, served);
                step.arriveAndWait();
                return 0;
            }
            std::vector<std::string> boxes;
            setMessageHook([&boxes](const std::string& text) { boxes.push_back(text); });
            const bool first = recharge("C1", "10", "前台");
            step.arriveAndWait();
            step.arriveAndWait(); // the other club's file in place
            if (!first)
                return FirstRechargeFailed;
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    recharge("C1", "10", "前台");
                    return Recharged;
                } catch (const db::DbError& error) {
                    if (error.number() != db::LibraryError::DatabaseReplaced ||
                        error.description() != sentence)
                        return OtherFailure;
                }
            }
            if (eTavecDBCall().isConnected())
                return ObjectConnected;
            return boxes == std::vector<std::string>{connectionFailureMessage(
                                                         db::LibraryError::DatabaseReplaced, sentence),
                                                     "数据库连接不成功"}
                       ? Refused
                       : OtherBoxes;
        });
        EXPECT_EQ(statuses, (std::vector<int>{Refused, 0}));
        EXPECT_TRUE(test::readTextFile(served) == otherClubBytes)
            << "nothing was written into the other club's file";
    }
}

// The club's own backup copied back by hand over the database, in place,
// while two desks recharge. The second desk's recharges then bring the
// file's change counter back to the one the first desk saw last, so that
// SQLite, comparing the header alone, would let the first desk write from
// the pages it kept of the content replaced.
TEST_F(DesksTest, ABackupCopiedInPlaceWhileDesksRunLosesNoUnitADeskAnsweredAsDone) {
    using namespace std::chrono_literals;
    db::setCopyWait({.still = 20ms, .settled = 100ms, .patience = 2s});
    const std::string backup = beside("backup.db");
    db::backupDatabase(path(), backup);
    const auto counterOf = [](const std::string& file) {
        unsigned char bytes[4] = {};
        std::ifstream(file, std::ios::binary).seekg(24).read(reinterpret_cast<char*>(bytes), 4);
        return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
               bytes[3];
    };
    constexpr int After = 10; // the first desk's recharges after the copy
    constexpr int MostOfTheOther = 40;
    struct Shared {
        std::uint32_t lastSeen = 0;  // the counter after the first desk's last recharge before the copy
        std::uint32_t broughtTo = 0; // the counter after the other desk's recharges that follow the copy
        int first[After] = {};
        int other[MostOfTheOther + 1] = {};
        int refusalNumber = 0;
    };
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto& shared = *new (memory) Shared;
    const std::string file = path();
    // A unit's outcome: done, or refused by the library in a sentence of its own.
    const auto unit = [&shared](const std::string& handler) {
        try {
            return recharge("C1", "1", handler) ? Done : Failed;
        } catch (const db::DbError& error) {
            shared.refusalNumber = error.number();
            return error.number() >= db::LibraryError::BadDate ? Refused : Failed;
        }
    };
    test::DeskBarrier step(2);
    test::runDesks(2, [&](int desk) {
        if (desk == 0) {
            for (int i = 0; i < 3; ++i)
                unit("甲前" + std::to_string(i));
            step.arriveAndWait();
            step.arriveAndWait(); // the other desk's recharges
            unit("甲前末");
            shared.lastSeen = counterOf(file);
            step.arriveAndWait();
            step.arriveAndWait(); // the backup copied in, the counter brought back
            for (int i = 0; i < After; ++i)
                shared.first[i] = unit("甲后" + std::to_string(i));
            step.arriveAndWait();
            return 0;
        }
        step.arriveAndWait();
        for (int i = 0; i < 3; ++i)
            unit("乙前" + std::to_string(i));
        step.arriveAndWait();
        step.arriveAndWait(); // the first desk's last recharge
        // A person copying the file: some time after the desk's last write.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ofstream(file, std::ios::binary) << test::readTextFile(backup); // in place: the same inode
        for (int i = 0; i < MostOfTheOther && counterOf(file) < shared.lastSeen; ++i)
            shared.other[i] = unit("乙后" + std::to_string(i));
        shared.broughtTo = counterOf(file);
        step.arriveAndWait();
        step.arriveAndWait(); // the first desk's recharges
        shared.other[MostOfTheOther] = unit("乙后末");
        return 0;
    });
    ASSERT_EQ(shared.broughtTo, shared.lastSeen) << "the counter came back to the one the first desk saw";
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
    const auto kept = [this](const std::string& handler) {
        return count("SELECT count(*) FROM czjl WHERE Employee = '" + handler + "'") == 1;
    };
    for (int i = 0; i < After; ++i) {
        EXPECT_EQ(shared.first[i], Done)
            << "the desk serves on with the club's own backup; refused: " << shared.refusalNumber;
        if (shared.first[i] == Done) {
            EXPECT_TRUE(kept("甲后" + std::to_string(i))) << i;
        }
    }
    for (int i = 0; i <= MostOfTheOther; ++i) {
        EXPECT_NE(shared.other[i], Failed) << i;
        if (shared.other[i] == Done) {
            EXPECT_TRUE(kept(i == MostOfTheOther ? "乙后末" : "乙后" + std::to_string(i))) << i;
        }
    }
    // The balance is the sum of the recharges the file holds.
    EXPECT_EQ(scalar("SELECT ZHYE = (SELECT total(JE) FROM czjl) FROM jf WHERE CustomerNumber = 'C1'"), "1");
    munmap(memory, sizeof(Shared));
}

} // namespace
} // namespace tavik
