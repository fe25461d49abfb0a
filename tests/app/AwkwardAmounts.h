#pragma once

#include <QString>

namespace tavik::test {

// The awkward amounts every total meets, as SQL literals: half fen, halves
// a binary double holds below or above, amounts past what a clerk may type,
// a text that is no number and no amount at all.
inline const char* const Awkward[] = {"0.005",       "2.675", "-2.675",   "1.005",
                                      "123456789.5", "1e15",  "'12.3元'", "NULL"};
// Their exact sum rounded once, and the one row no total can read.
inline QString awkwardTotal() {
    return QStringLiteral("1000000123456790.51（另有 1 行金额无法读取，未计入）");
}
// The same over lines (recharges, purchases, settled lines), where an amount
// left empty (NULL) is one more line the total cannot read.
inline QString awkwardLinesTotal() {
    return QStringLiteral("1000000123456790.51（另有 2 行金额无法读取，未计入）");
}

} // namespace tavik::test
