// Every statement steps with the upper halves of the vector registers clear,
// whatever ran before it: Qt's string hash leaves them in use, and where the
// CPU then slows SSE code the system's SQLite runs up to twice as slow. A
// test-only SQL function reads the state inside the step.

#include "support/TestDatabase.h"

#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"
#include "db/file/FileConnection.h"
#include "db/file/Step.h"

#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <functional>
#include <iostream>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace tavik::test {
namespace {

#if defined(__x86_64__) || defined(__i386__)
// XGETBV with ECX=1 answers which parts of the register state are in use
// (bit 2: the upper halves of the vector registers); CPUID leaf 0xD,
// sub-leaf 1, EAX bit 2 says whether the CPU answers it at all.
bool cpuTellsUpperState() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return db::clearsUpperVectorState() && __get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) &&
           (eax & 0x4) != 0;
}

bool upperStateInUse() {
    unsigned low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & 0x4) != 0;
}

// A 256-bit instruction with no VZEROUPPER after it.
void useUpperHalves() {
    __asm__ volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}
#else
bool cpuTellsUpperState() {
    return false;
}
bool upperStateInUse() {
    return false;
}
void useUpperHalves() {}
#endif

// upper_state_seen(): notes whether the upper halves are in use where the
// statement calls it, inside its step.
void noteUpperState(sqlite3_context* context, int, sqlite3_value**) {
    static_cast<std::vector<bool>*>(sqlite3_user_data(context))->push_back(upperStateInUse());
    sqlite3_result_int(context, 0);
}

class StatementStepTest : public TestDatabase {};

TEST_F(StatementStepTest, EveryStepStartsWithTheUpperHalvesClear) {
    if (!cpuTellsUpperState())
        GTEST_SKIP() << "this CPU cannot tell whether the upper halves are in use";
    const auto connection = db::threadConnection(path());
    std::vector<bool> seen;
    ASSERT_EQ(sqlite3_create_function(db::asFile(*connection).handle(), "upper_state_seen", 0, SQLITE_UTF8,
                                      &seen, noteUpperState, nullptr, nullptr),
              SQLITE_OK);
    const char* sql = "SELECT upper_state_seen() FROM (VALUES (1), (2), (3))";
    useUpperHalves();
    ASSERT_TRUE(upperStateInUse());

    const std::pair<const char*, std::function<void()>> before[] = {
        {"a 256-bit instruction", useUpperHalves},
        {"a QHash of cards' numbers",
         [] {
             // Whether Qt's hash leaves them in use depends on the text and
             // the process's hash seed: a few short texts, as a list's
             // cards are.
             db::clearUpperVectorState();
             QHash<QString, int> cards;
             for (const char* card : {"1", "A1", "A01", "A001", "A0001", "A00001", "A000001"}) {
                 cards.insert(QString::fromLatin1(card), 0);
                 if (upperStateInUse())
                     return;
             }
         }},
    };
    for (const auto& [what, dirty] : before) {
        SCOPED_TRACE(what);
        dirty();
        if (!upperStateInUse()) {
            std::cout << "after " << what << " the upper halves are clear on this CPU\n";
            continue;
        }
        seen.clear();
        db::Command all(*connection, sql);
        dirty();
        all.execute();
        EXPECT_EQ(seen, std::vector<bool>(3, false)) << "executed";

        seen.clear();
        db::Command rows(*connection, sql);
        dirty();
        for (auto rs = rows.open(); !rs.eof(); dirty(), rs.moveNext()) {
        }
        EXPECT_EQ(seen, std::vector<bool>(3, false)) << "read row by row";
    }
}

} // namespace
} // namespace tavik::test
