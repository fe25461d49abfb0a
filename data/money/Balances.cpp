/*
 * Moves a stored balance by an amount in fen and turns a failure into an error that names the
 * account or card. A Balance says which table, column and rows are meant; moveBalance builds the
 * UPDATE from it, and readBalance is used only afterwards, to find the balance that stopped it.
 */
#include "core/Money.h"
#include "facade/FacadeFrame.h"

#include <sqlite3.h>

namespace tavik {

Money readBalance(std::string_view stored, std::string_view what, std::string_view name,
                  std::string_view notDone, std::string_view operation) {
    if (const auto balance = Money::parse(stored))
        return *balance;
    // With what "会员卡", name "1001" and a blank balance, the message reads "会员卡 1001 的余额无法读取：（空），"
    // followed by notDone.
    throw db::DbError(std::string(operation), db::LibraryError::BadArgument,
                      std::string(what) + " " + std::string(name) + " 的余额无法读取：" +
                          (trimBlanks(stored).empty() ? std::string("（空）") : headOf(stored)) + "，" +
                          std::string(notDone));
}

// The balance is read and written by one statement, so no other desk's
// write comes in between; a balance it cannot read fails the statement
// before any row is written, and is then named.
Rows eTavecDBCall::moveBalance(const Balance& b, std::int64_t fen, std::string_view operation,
                               std::string_view alsoSet, const db::Params& alsoValues) {
    // Table, column and condition cannot be bound as values, so they become part of the SQL text
    // and must come from the program, never from typed input.
    const std::string column(b.column), table(b.table), where(b.where);
    std::string sql = "UPDATE " + table + " SET " + column + " = balance_moved(" + column + ", ?)";
    if (!alsoSet.empty())
        sql.append(", ").append(alsoSet);
    // Markers are filled from left to right: the amount, then alsoSet, then the condition. For a
    // cardBalance moved by 500 fen with no alsoSet, the values are 500 and the card number.
    db::Params params{fen};
    params.insert(params.end(), alsoValues.begin(), alsoValues.end());
    params.insert(params.end(), b.values.begin(), b.values.end());
    try {
        return write(sql + " WHERE " + where, params, operation);
    } catch (const db::DbError& error) {
        if (error.number() == SQLITE_RANGE)
            throw MoneyRangeError();
        if (error.number() != SQLITE_MISMATCH)
            throw;
        // The failed UPDATE does not tell which row was at fault, so the same rows are read again
        // and the first balance that does not parse throws its own error.
        readStatement("SELECT " + std::string(b.name) + ", " + column + ", " + std::string(b.key) + " FROM " +
                          table + " WHERE " + where,
                      b.values, operation, [&](db::RecordSet& rs) {
                          for (; !rs.eof(); rs.moveNext())
                              readBalance(rs.text(1), b.what, rs.text(0), b.notDone, operation);
                      });
        // Reached when the rows read again all parse; the original error then goes on to the
        // caller.
        throw;
    }
}

// Only describes the rows, without touching the database. Should several jf rows hold the number,
// moveBalance moves them all.
eTavecDBCall::Balance eTavecDBCall::cardBalance(Text card, std::string_view notDone) {
    return {.table = "jf",
            .column = "ZHYE",
            .name = "CustomerNumber",
            .key = "jfID",
            .where = "CustomerNumber = ?",
            .values = {card},
            .what = "会员卡",
            .notDone = notDone};
}

} // namespace tavik
