#include "db/file/Step.h"

#include <sqlite3.h>

#if defined(__x86_64__) || defined(__i386__)
#define TAVIK_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace tavik::db {

namespace {

#ifdef TAVIK_X86
// CPUID says AVX and OSXSAVE, and XCR0 says the system saves the SSE and AVX
// state: only then may VZEROUPPER run.
bool cpuHasAvx() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_OSXSAVE) || !(ecx & bit_AVX))
        return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 0x6) == 0x6;
}

__attribute__((target("avx"))) void zeroUpper() {
    _mm256_zeroupper();
}
#else
bool cpuHasAvx() {
    return false;
}
#endif

const bool hasAvx = cpuHasAvx();

void clearIfAvx() {
#ifdef TAVIK_X86
    if (hasAvx)
        zeroUpper();
#endif
}

} // namespace

bool clearsUpperVectorState() {
    return hasAvx;
}

void clearUpperVectorState() {
    clearIfAvx();
}

int step(sqlite3_stmt* statement) {
    clearIfAvx();
    return sqlite3_step(statement);
}

} // namespace tavik::db
