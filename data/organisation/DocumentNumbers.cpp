#include "facade/FacadeFrame.h"

#include <array>
#include <utility>

namespace tavik {

namespace {
// The documents whose numbers the windows make, by table, with the statement
// that finds a stored number. A charge number ("SKD…") is taken when a charge
// line (ys) or a receipt record (skjl) carries it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> numberedTables{{
    {"ys", "SELECT 1 FROM ys WHERE YSBH = ? LIMIT 1"},
    {"skjl", "SELECT 1 FROM skjl WHERE BH = ? LIMIT 1"},
    {"pb", "SELECT 1 FROM pb WHERE bh = ? LIMIT 1"},
    {"qjtb", "SELECT 1 FROM qjtb WHERE bh = ? LIMIT 1"},
    {"sjgm", "SELECT 1 FROM sjgm WHERE BH = ? LIMIT 1"},
    {"sjxf", "SELECT 1 FROM sjxf WHERE BH = ? LIMIT 1"},
    {"sjyy", "SELECT 1 FROM sjyy WHERE BH = ? LIMIT 1"},
    {"rkd", "SELECT 1 FROM rkd WHERE BH = ? LIMIT 1"},
    {"ckd", "SELECT 1 FROM ckd WHERE BH = ? LIMIT 1"},
    {"zkd", "SELECT 1 FROM zkd WHERE BH = ? LIMIT 1"},
    {"kctz", "SELECT 1 FROM kctz WHERE BH = ? LIMIT 1"},
    {"zkdnr", "SELECT 1 FROM zkdnr WHERE bh = ? LIMIT 1"},
    {"tznr", "SELECT 1 FROM tznr WHERE bh = ? LIMIT 1"},
}};
} // namespace

bool eTavecDBCall::DocumentNumberTaken(Text sTable, Text sBH) {
    for (const auto& [table, sql] : numberedTables) {
        if (table != sTable)
            continue;
        if (!connectOK_)
            return false;
        auto command = db::Command::cached(connection(), sql, "查询单据编号");
        command.bind({sBH});
        return !command.open().eof();
    }
    throw db::DbError("查询单据编号", db::LibraryError::BadArgument, "没有这种单据");
}

} // namespace tavik
