#include "core/Text.h"
#include "facade/FacadeFrame.h"

#include <string_view>
#include <vector>

namespace tavik {

namespace {
// Every column that holds a number the windows make, by the name a caller
// gives, with the one statement that finds a stored number there. A caller
// names columns from this table only: its names never reach the SQL text.
struct NumberedColumn {
    std::string_view name;
    std::string_view sql;
};
constexpr NumberedColumn numberedColumns[] = {
    {"ys", "SELECT 1 FROM ys WHERE YSBH = ? LIMIT 1"},        // charge lines' charge numbers
    {"ys.BH", "SELECT 1 FROM ys WHERE BH = ? LIMIT 1"},       // their item numbers (the enrolment fee's)
    {"skjl", "SELECT 1 FROM skjl WHERE BH = ? LIMIT 1"},      // receipts
    {"yf", "SELECT 1 FROM yf WHERE YFBH = ? LIMIT 1"},        // payment vouchers
    {"hyhd", "SELECT 1 FROM hyhd WHERE BH = ? LIMIT 1"},      // member activities
    {"cgdd", "SELECT 1 FROM cgdd WHERE BH = ? LIMIT 1"},      // purchase orders
    {"ddnr", "SELECT 1 FROM ddnr WHERE bh = ? LIMIT 1"},      // and their lines
    {"cgth", "SELECT 1 FROM cgth WHERE BH = ? LIMIT 1"},      // purchase returns
    {"thnr", "SELECT 1 FROM thnr WHERE BH = ? LIMIT 1"},      // and their lines
    {"lsdd", "SELECT 1 FROM lsdd WHERE BH = ? LIMIT 1"},      // retail orders
    {"lsthd", "SELECT 1 FROM lsthd WHERE BH = ? LIMIT 1"},    // retail returns (by the order's number)
    {"pb", "SELECT 1 FROM pb WHERE bh = ? LIMIT 1"},          // rota entries
    {"qjtb", "SELECT 1 FROM qjtb WHERE bh = ? LIMIT 1"},      // leave and shift swaps
    {"qjtb.BH1", "SELECT 1 FROM qjtb WHERE bh1 = ? LIMIT 1"}, // the rota numbers they refer to
    {"sjgm", "SELECT 1 FROM sjgm WHERE BH = ? LIMIT 1"},      // private-training purchases
    {"sjxf", "SELECT 1 FROM sjxf WHERE BH = ? LIMIT 1"},      // private-training consumptions
    {"sjyy", "SELECT 1 FROM sjyy WHERE BH = ? LIMIT 1"},      // private-coach appointments
    {"rkd", "SELECT 1 FROM rkd WHERE BH = ? LIMIT 1"},        // stock receipts
    {"ckd", "SELECT 1 FROM ckd WHERE BH = ? LIMIT 1"},        // stock issues
    {"zkd", "SELECT 1 FROM zkd WHERE BH = ? LIMIT 1"},        // transfers
    {"zkdnr", "SELECT 1 FROM zkdnr WHERE bh = ? LIMIT 1"},    // and their lines
    {"kctz", "SELECT 1 FROM kctz WHERE BH = ? LIMIT 1"},      // stock adjustments
    {"tznr", "SELECT 1 FROM tznr WHERE bh = ? LIMIT 1"},      // and their lines
};

const NumberedColumn* numberedColumn(std::string_view name) {
    for (const NumberedColumn& column : numberedColumns)
        if (equalsIgnoreCase(column.name, name))
            return &column;
    return nullptr;
}
} // namespace

bool eTavecDBCall::DocumentNumberTaken(Text sTable, Text sBH) {
    // Every name is resolved before anything is read, so a list with one
    // unknown name is refused whatever the others would have found.
    std::vector<const NumberedColumn*> columns;
    std::string_view names = sTable;
    for (;;) {
        const std::size_t comma = names.find(',');
        const NumberedColumn* column = numberedColumn(trimBlanks(names.substr(0, comma)));
        if (!column)
            throw db::DbError("查询单据编号", db::LibraryError::BadArgument, "没有这种单据");
        columns.push_back(column);
        if (comma == std::string_view::npos)
            break;
        names.remove_prefix(comma + 1);
    }
    if (!connectOK_)
        return false;
    const db::Params number = frame::trimmedText({sBH});
    for (const NumberedColumn* column : columns) {
        auto command = db::Command::cached(connection(), column->sql, "查询单据编号");
        command.bind(number);
        if (!command.open().eof())
            return true;
    }
    return false;
}

} // namespace tavik
