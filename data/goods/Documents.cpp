#include "goods/Documents.h"

#include "core/Text.h"
#include "facade/FacadeFrame.h"

#include <sqlite3.h>

#include <string>

namespace tavik::goods {

namespace {
// Each move in the order of StatusMove: the status it leaves, the status it
// takes, and the words of its operation around the kind's name.
struct Move {
    const char *from, *to;
    std::string_view before, after;
};
constexpr Move Moves[] = {
    {Unaudited, Audited, "审核", ""},
    {Audited, Unaudited, "撤销", "审核"},
    {Audited, Completed, "完成", ""},
    {Completed, Audited, "撤销", "完成"},
};
} // namespace

StatusStep statusStep(const DocumentKind& kind, StatusMove move) {
    const Move& m = Moves[static_cast<std::size_t>(move)];
    return {"UPDATE " + std::string(kind.table) + " SET Status = ?3 WHERE BH = ?1 AND Status = ?2", m.from,
            m.to, std::string(m.before).append(kind.name).append(m.after)};
}

db::Value amountValue(std::string_view text, std::string_view what) {
    db::Value value = requiredNumber(text, what);
    if (std::get<double>(value) < 0)
        throw db::DbError("检查输入", db::LibraryError::BadNumber,
                          std::string(what) + "不能小于零: \"" + headOf(text) + "\"");
    return value;
}

} // namespace tavik::goods

namespace tavik {

Rows eTavecDBCall::writeOwnNumber(std::string_view sql, const db::Params& params, std::string_view operation,
                                  std::string_view number) {
    try {
        return write(sql, params, operation);
    } catch (const db::DbError& error) {
        if (error.number() == SQLITE_CONSTRAINT_UNIQUE)
            throw db::DbError(std::string(operation), db::LibraryError::BadArgument,
                              "单据编号 \"" + headOf(number) + "\" 已被另一张单据使用");
        throw;
    }
}

} // namespace tavik
