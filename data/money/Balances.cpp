#include "core/Money.h"
#include "facade/FacadeFrame.h"

#include <vector>

namespace tavik {

Money readBalance(std::string_view stored, std::string_view what, std::string_view name,
                  std::string_view notDone, std::string_view operation) {
    if (const auto balance = Money::parse(stored))
        return *balance;
    throw db::DbError(std::string(operation), db::LibraryError::BadArgument,
                      std::string(what) + " " + std::string(name) + " 的余额无法读取：" +
                          (trimBlanks(stored).empty() ? std::string("（空）") : headOf(stored)) + "，" +
                          std::string(notDone));
}

// The balance is read and written inside one statement's reach of the unit
// of work the caller holds (a write lock, BEGIN IMMEDIATE); the write is
// guarded by the value read all the same, so a balance changed in between
// is never written over.
Rows eTavecDBCall::moveBalance(const Balance& b, std::int64_t fen, std::string_view operation) {
    if (!connectOK_)
        return 0;
    struct Stored {
        std::int64_t key = 0;
        std::string quoted; // the stored value, as SQL quotes it
        Money balance;
        std::string name;
    };
    std::vector<Stored> rows;
    const std::string column(b.column);
    readStatement("SELECT " + std::string(b.key) + ", " + column + ", quote(" + column + "), " +
                      std::string(b.name) + " FROM " + std::string(b.table) + " WHERE " +
                      std::string(b.where),
                  b.values, operation, [&](db::RecordSet& rs) {
                      for (; !rs.eof(); rs.moveNext()) {
                          std::string name = rs.text(3);
                          const Money balance = readBalance(rs.text(1), b.what, name, b.notDone, operation);
                          rows.push_back({rs.integer(0), rs.rawText(2), balance, std::move(name)});
                      }
                  });
    const Money amount = Money::fromFen(fen);
    const std::string update = "UPDATE " + std::string(b.table) + " SET " + column + " = ? WHERE " +
                               std::string(b.key) + " = ? AND quote(" + column + ") = ?";
    for (const Stored& row : rows)
        if (write(update, {(row.balance + amount).yuan(), row.key, row.quoted}, operation) != 1)
            throw db::DbError(std::string(operation), db::LibraryError::BadArgument,
                              std::string(b.what) + " " + row.name + " 的余额已被修改，" +
                                  std::string(b.notDone));
    return static_cast<Rows>(rows.size());
}

eTavecDBCall::Balance eTavecDBCall::cardBalance(Text card, std::string_view notDone) {
    return {.table = "jf",
            .key = "jfID",
            .column = "ZHYE",
            .name = "CustomerNumber",
            .where = "CustomerNumber = ?",
            .values = {card},
            .what = "会员卡",
            .notDone = notDone};
}

} // namespace tavik
