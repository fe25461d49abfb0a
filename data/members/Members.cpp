#include "core/NumberText.h"
#include "core/Text.h"
#include "facade/FacadeFrame.h"

#include <array>
#include <optional>
#include <span>

namespace tavik {

namespace {

// Every column of cus the library reads or writes, with the property it fills:
// first the columns AddCus and ModCus write, in the order of their arguments;
// then the key, and LXR, which lists read and no window writes. Every reader
// fills from this table and names in its statement the columns it reads, so
// a property its statement does not name stays empty: the windows rely on
// exactly these. A member row has 36 columns, and a list of a million reads
// only its own.
const std::initializer_list<Fill<Cus>>& memberColumns() {
    // clang-format off
    static const std::initializer_list<Fill<Cus>> columns = {
        {"CustomerNumber", &Cus::CustomerNumber}, {"CustomerName", &Cus::CustomerName},
        {"Licence", &Cus::Licence}, {"QYDM", &Cus::QYDM}, {"address", &Cus::Address}, {"Phone", &Cus::Phone},
        {"Phone1", &Cus::Phone1}, {"Phone2", &Cus::Phone2}, {"RHSJ", &Cus::RHSJ}, {"JSSJ", &Cus::JSSJ},
        {"Birthdate", &Cus::Birthdate}, {"CType", &Cus::CType}, {"Status", &Cus::Status},
        {"SSFB", &Cus::SSFB}, {"Price", &Cus::Price}, {"FKFS", &Cus::FKFS}, {"DWMC", &Cus::DWMC}, {"ZW", &Cus::ZW},
        {"LXFS", &Cus::LXFS}, {"XQAH", &Cus::XQAH}, {"XWFW", &Cus::XWFW}, {"EAMIL", &Cus::Email},
        {"QQ", &Cus::QQ}, {"Employee", &Cus::Employee}, {"Phone3", &Cus::Phone3}, {"Descri", &Cus::Descri},
        {"sex", &Cus::Sex}, {"HJGE", &Cus::HJGE}, {"LYQD", &Cus::LYQD}, {"YSSJ", &Cus::YSSJ},
        {"cs", &Cus::CS}, {"sycs", &Cus::SYCS},
        {"cusID", &Cus::ID}, {"LXR", &Cus::LXR},
    };
    // clang-format on
    return columns;
}

// The arguments of AddCus and ModCus that hold the written columns, in order.
#define TAVIK_WRITTEN_ARGUMENTS                                                                              \
    sCustomerNumber, sCustomerName, sLicence, sQYDM, sAddress, sPhone, sPhone1, sPhone2, sRHSJ, sJSSJ,       \
        sBirthdate, sCType, sStatus, sSSFB, sPrice, sFKFS, sDWMC, sZW, sLXFS, sXQAH, sXWFW, sEAMIL, sQQ,     \
        sEmployee, sPhone3, sDescri, sSex, sHJGE, sLYQD, sYSSJ, sCS, sSYCS

using WrittenArguments = std::array<std::string_view, 32>;

std::span<const Fill<Cus>> writtenColumns() {
    return {memberColumns().begin(), std::tuple_size_v<WrittenArguments>};
}

// The values as stored: the three dates in the one stored form (empty: none),
// the fee a number, everything else the text as typed (empty stays empty);
// then the key of the row to rewrite, if any.
db::Params memberValues(const WrittenArguments& arguments, std::optional<Id> key = std::nullopt) {
    const auto columns = writtenColumns();
    db::Params values;
    values.reserve(arguments.size() + 1);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto property = columns[i].property;
        if (property == &Cus::RHSJ)
            values.push_back(dateValue(arguments[i], "入会时间"));
        else if (property == &Cus::JSSJ)
            values.push_back(dateValue(arguments[i], "结束时间"));
        else if (property == &Cus::Birthdate)
            values.push_back(dateValue(arguments[i], "出生日期"));
        else if (property == &Cus::Price)
            values.push_back(requiredNumber(arguments[i], "应收会费"));
        else
            values.push_back(std::string(arguments[i]));
    }
    if (key)
        values.emplace_back(std::in_place_type<std::int64_t>, *key);
    return values;
}

} // namespace

// ---- member records ---------------------------------------------------------

Rows eTavecDBCall::AddCus(Text sCustomerNumber, Text sCustomerName, Text sLicence, Text sQYDM, Text sAddress,
                          Text sPhone, Text sPhone1, Text sPhone2, Text sRHSJ, Text sJSSJ, Text sBirthdate,
                          Text sCType, Text sStatus, Text sSSFB, Text sPrice, Text sFKFS, Text sDWMC,
                          Text sZW, Text sLXFS, Text sXQAH, Text sXWFW, Text sEAMIL, Text sQQ, Text sEmployee,
                          Text sPhone3, Text sDescri, Text sSex, Text sHJGE, Text sLYQD, Text sYSSJ, Text sCS,
                          Text sSYCS) {
    static const std::string sql = [] {
        std::string markers;
        for (std::size_t i = 0; i < writtenColumns().size(); ++i)
            markers += markers.empty() ? "?" : ", ?";
        return "INSERT INTO cus (" + frame::columnList(writtenColumns()) + ") VALUES (" + markers + ")";
    }();
    return write(sql, memberValues({TAVIK_WRITTEN_ARGUMENTS}), "添加会员");
}

// Every column is rewritten, the card number included; the card account and
// charge lines keep the number they had (the lost-card replacement moves all).
Rows eTavecDBCall::ModCus(Id sCusID, Text sCustomerNumber, Text sCustomerName, Text sLicence, Text sQYDM,
                          Text sAddress, Text sPhone, Text sPhone1, Text sPhone2, Text sRHSJ, Text sJSSJ,
                          Text sBirthdate, Text sCType, Text sStatus, Text sSSFB, Text sPrice, Text sFKFS,
                          Text sDWMC, Text sZW, Text sLXFS, Text sXQAH, Text sXWFW, Text sEAMIL, Text sQQ,
                          Text sEmployee, Text sPhone3, Text sDescri, Text sSex, Text sHJGE, Text sLYQD,
                          Text sYSSJ, Text sCS, Text sSYCS) {
    static const std::string sql =
        "UPDATE cus SET " + frame::columnList(writtenColumns(), " = ?") + " WHERE cusID = ?";
    return write(sql, memberValues({TAVIK_WRITTEN_ARGUMENTS}, sCusID), "修改会员");
}

#undef TAVIK_WRITTEN_ARGUMENTS

// A member's record: every column a window writes, and the key.
Records<CusRecord> eTavecDBCall::ShowCusByID(Id sCusID) {
    static const std::string sql =
        "SELECT cusID, " + frame::columnList(writtenColumns()) + " FROM cus WHERE cusID = ?";
    return select<Cus>(sql, {sCusID}, memberColumns(), "查询会员");
}

// The duplicate test of the new-member window: every member holding the number.
Records<CusRecord> eTavecDBCall::CusIDSerachByCusNumber(Text sCustomerNumber) {
    return select<Cus>("SELECT cusID FROM cus WHERE CustomerNumber = ? ORDER BY cusID", {sCustomerNumber},
                       memberColumns(), "查询会员卡号");
}

Rows eTavecDBCall::RemoveCustomer(Id sCusID) {
    return write("DELETE FROM cus WHERE cusID = ?", {sCusID}, "删除会员");
}

// ---- member lookups and lists -----------------------------------------------

// The main window's member list, by joining date (members without one first),
// and the member searches by outlet (the whole name), category or status (part
// of it) that fill it.
#define TAVIK_MEMBER_LIST                                                                                    \
    "SELECT cusID, CustomerNumber, CustomerName, LXR, Phone, address, Employee, CType, SSFB, RHSJ, Status "  \
    "FROM cus "

Records<CusRecord> eTavecDBCall::ShowCus() {
    return select<Cus>(TAVIK_MEMBER_LIST "ORDER BY RHSJ, cusID", {}, memberColumns(), "查询会员");
}

// The columns of the main list, in the order it shows them (ID first).
constexpr std::string_view MemberListRow = "SELECT cusID, CustomerNumber, CType, CustomerName, RHSJ, Status, "
                                           "Employee, Phone, address, SSFB FROM cus ";

bool eTavecDBCall::ShowCusRows(const RowSink& row) {
    return eachRow(std::string(MemberListRow) + "ORDER BY RHSJ, cusID", {}, row, "查询会员");
}

std::optional<std::int64_t> eTavecDBCall::ShowCusRow(Id cusID, const RowSink& row) {
    // Counted from the end, where a new member usually goes: each count is
    // one range of the index by joining date.
    static const std::string sql =
        std::string(MemberListRow)
            .insert(MemberListRow.find(" FROM"),
                    ", CASE WHEN RHSJ IS NULL THEN "
                    "(SELECT count(*) FROM cus b WHERE b.RHSJ IS NOT NULL) + "
                    "(SELECT count(*) FROM cus b WHERE b.RHSJ IS NULL AND b.cusID > cus.cusID) "
                    "ELSE (SELECT count(*) FROM cus b WHERE b.RHSJ > cus.RHSJ) + "
                    "(SELECT count(*) FROM cus b WHERE b.RHSJ = cus.RHSJ AND b.cusID > cus.cusID) "
                    "END AS after") +
        "WHERE cusID = ?";
    std::optional<std::int64_t> after;
    eachRow(
        sql, {cusID},
        [&](RowTexts texts) {
            after = parseInteger(texts.back()).value_or(0);
            row(texts.first(texts.size() - 1));
        },
        "查询会员");
    return after;
}

// The card-number and name pick lists. A list that cannot be read leaves the
// pickers empty rather than stopping the window that loads them.
Records<CusRecord> eTavecDBCall::ShowCustomersEnp() {
    try {
        return select<Cus>(
            "SELECT cusID, CustomerNumber, CustomerName, Phone, address, CType, JSSJ, Birthdate, "
            "SSFB, Status FROM cus ORDER BY CustomerNumber, cusID",
            {}, memberColumns(), "查询会员");
    } catch (const db::DbError&) {
        return std::vector<Cus>();
    }
}

bool eTavecDBCall::ShowCustomersEnpRows(const RowSink& row) {
    return eachRow("SELECT cusID, CustomerNumber, CustomerName FROM cus ORDER BY CustomerNumber, cusID", {},
                   row, "查询会员");
}

Records<CusRecord> eTavecDBCall::ShowCustomersEnpSK() {
    return select<Cus>("SELECT cusID, CustomerNumber, CustomerName, LXR, Phone, address, CType, SSFB, Status "
                       "FROM cus ORDER BY CustomerNumber, cusID",
                       {}, memberColumns(), "查询会员");
}

// Lookups by the whole card number.
Records<CusRecord> eTavecDBCall::ShowCustomersEnpByNumber(Text sCustomerNumber) {
    return select<Cus>(
        "SELECT cusID, CustomerNumber, CustomerName, HJGE, LXR, Phone, address, Employee, CType, "
        "SSFB, sycs, RHSJ, Status FROM cus WHERE CustomerNumber = ? ORDER BY cusID",
        {sCustomerNumber}, memberColumns(), "查询会员");
}

bool eTavecDBCall::ShowCustomersEnpByNumberRows(Text sCustomerNumber, const RowSink& row) {
    return eachRow(
        "SELECT cusID, CustomerNumber, CustomerName FROM cus WHERE CustomerNumber = ? ORDER BY cusID",
        {sCustomerNumber}, row, "查询会员");
}

Records<CusRecord> eTavecDBCall::ShowCustomersFWByNumber(Text sCustomerNumber) {
    return select<Cus>("SELECT CustomerName, LXR, Phone, CType, JSSJ, SSFB, RHSJ, Status FROM cus "
                       "WHERE CustomerNumber = ? ORDER BY cusID",
                       {sCustomerNumber}, memberColumns(), "查询会员");
}

// Members whose name contains the text; % and _ are ordinary characters.
Records<CusRecord> eTavecDBCall::ShowCustomersEnpByKey(Text sCustomerName) {
    return select<Cus>(
        "SELECT cusID, CustomerNumber, CustomerName, HJGE, LXR, Phone, address, Employee, CType, "
        "SSFB, Status FROM cus WHERE CustomerName LIKE ? ESCAPE '\\' ORDER BY cusID",
        {containsPattern(sCustomerName)}, memberColumns(), "查询会员");
}

bool eTavecDBCall::ShowCustomersEnpByKeyRows(Text sCustomerName, const RowSink& row) {
    return eachRow(
        "SELECT cusID, CustomerNumber, CustomerName FROM cus WHERE CustomerName LIKE ? ESCAPE '\\' "
        "ORDER BY cusID",
        {containsPattern(sCustomerName)}, row, "查询会员");
}

// The IDs of the members of exactly that name.
Records<CusRecord> eTavecDBCall::ShowCustomerBH(Text sStr) {
    return select<Cus>("SELECT cusID FROM cus WHERE CustomerName = ? ORDER BY cusID", {sStr}, memberColumns(),
                       "查询会员");
}

Records<CusRecord> eTavecDBCall::ShowCustomersEnpByProvince(Text sprovincename) {
    return select<Cus>(TAVIK_MEMBER_LIST "WHERE SSFB = ? ORDER BY cusID", {sprovincename}, memberColumns(),
                       "查询会员");
}

Records<CusRecord> eTavecDBCall::ShowCustomersEnpByType(Text sCType) {
    return select<Cus>(TAVIK_MEMBER_LIST "WHERE CType LIKE ? ESCAPE '\\' ORDER BY cusID",
                       {containsPattern(sCType)}, memberColumns(), "查询会员");
}

Records<CusRecord> eTavecDBCall::ShowCustomersEnpByStatus(Text sStatus) {
    return select<Cus>(TAVIK_MEMBER_LIST "WHERE Status LIKE ? ESCAPE '\\' ORDER BY cusID",
                       {containsPattern(sStatus)}, memberColumns(), "查询会员");
}

#undef TAVIK_MEMBER_LIST

} // namespace tavik
