#include "core/NumberText.h"
#include "core/Text.h"
#include "facade/FacadeFrame.h"

#include <array>
#include <optional>

namespace tavik {

namespace {

// The columns AddCus and ModCus write, in the order of their arguments.
constexpr std::array<std::string_view, 32> MemberColumns = {
    "CustomerNumber", "CustomerName", "Licence",   "QYDM",  "address", "Phone", "Phone1", "Phone2",
    "RHSJ",           "JSSJ",         "Birthdate", "CType", "Status",  "SSFB",  "Price",  "FKFS",
    "DWMC",           "ZW",           "LXFS",      "XQAH",  "XWFW",    "EAMIL", "QQ",     "Employee",
    "Phone3",         "Descri",       "sex",       "HJGE",  "LYQD",    "YSSJ",  "cs",     "sycs"};

using MemberArguments = std::array<std::string_view, 32>;

// The values as stored: the three dates in the one stored form (empty: none),
// the fee a number, everything else the text as typed (empty stays empty);
// then the key of the row to rewrite, if any.
db::Params memberValues(const MemberArguments& arguments, std::optional<Id> key = std::nullopt) {
    db::Params values;
    values.reserve(arguments.size() + 1);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view column = MemberColumns[i];
        if (column == "RHSJ")
            values.push_back(dateValue(arguments[i], "入会时间"));
        else if (column == "JSSJ")
            values.push_back(dateValue(arguments[i], "结束时间"));
        else if (column == "Birthdate")
            values.push_back(dateValue(arguments[i], "出生日期"));
        else if (column == "Price")
            values.push_back(requiredNumber(arguments[i], "应收会费"));
        else
            values.push_back(std::string(arguments[i]));
    }
    if (key)
        values.emplace_back(std::in_place_type<std::int64_t>, *key);
    return values;
}

const std::string& insertMemberSql() {
    static const std::string sql = [] {
        std::string columns, markers;
        for (auto column : MemberColumns) {
            columns += (columns.empty() ? "" : ", ") + std::string(column);
            markers += markers.empty() ? "?" : ", ?";
        }
        return "INSERT INTO cus (" + columns + ") VALUES (" + markers + ")";
    }();
    return sql;
}

const std::string& updateMemberSql() {
    static const std::string sql = [] {
        std::string assignments;
        for (auto column : MemberColumns)
            assignments += (assignments.empty() ? "" : ", ") + std::string(column) + " = ?";
        return "UPDATE cus SET " + assignments + " WHERE cusID = ?";
    }();
    return sql;
}

// Which properties each reader fills; a property a reader does not name stays
// empty, because the windows rely on exactly these. Readers name the columns
// they fill: a member row has 36, and a list of a million reads only these.
using CusFills = std::initializer_list<Fill<Cus>>;

// SELECT of exactly the columns `fills` reads, FROM cus, then `rest`: each
// reader names a column once.
std::string selectColumns(const CusFills& fills, std::string_view rest) {
    std::string sql = "SELECT ";
    for (const auto& fill : fills)
        sql.append(fill.column).append(", ");
    sql.resize(sql.size() - 2);
    return sql.append(" FROM cus ").append(rest);
}

const CusFills& memberListFills() {
    static const CusFills fills = {
        {"cusID", &Cus::ID},
        {"CustomerNumber", &Cus::CustomerNumber},
        {"CustomerName", &Cus::CustomerName},
        {"LXR", &Cus::LXR},
        {"Phone", &Cus::Phone},
        {"address", &Cus::Address},
        {"Employee", &Cus::Employee},
        {"CType", &Cus::CType},
        {"SSFB", &Cus::SSFB},
        {"RHSJ", &Cus::RHSJ},
        {"Status", &Cus::Status},
    };
    return fills;
}

} // namespace

// ---- member records ---------------------------------------------------------

Rows eTavecDBCall::AddCus(Text sCustomerNumber, Text sCustomerName, Text sLicence, Text sQYDM, Text sAddress,
                          Text sPhone, Text sPhone1, Text sPhone2, Text sRHSJ, Text sJSSJ, Text sBirthdate,
                          Text sCType, Text sStatus, Text sSSFB, Text sPrice, Text sFKFS, Text sDWMC,
                          Text sZW, Text sLXFS, Text sXQAH, Text sXWFW, Text sEAMIL, Text sQQ, Text sEmployee,
                          Text sPhone3, Text sDescri, Text sSex, Text sHJGE, Text sLYQD, Text sYSSJ, Text sCS,
                          Text sSYCS) {
    const db::Params values = memberValues(
        {sCustomerNumber, sCustomerName, sLicence,   sQYDM,  sAddress, sPhone, sPhone1, sPhone2,
         sRHSJ,           sJSSJ,         sBirthdate, sCType, sStatus,  sSSFB,  sPrice,  sFKFS,
         sDWMC,           sZW,           sLXFS,      sXQAH,  sXWFW,    sEAMIL, sQQ,     sEmployee,
         sPhone3,         sDescri,       sSex,       sHJGE,  sLYQD,    sYSSJ,  sCS,     sSYCS});
    return write(insertMemberSql(), values, "添加会员");
}

// Every column is rewritten, the card number included; the card account and
// charge lines keep the number they had (the lost-card replacement moves all).
Rows eTavecDBCall::ModCus(Id sCusID, Text sCustomerNumber, Text sCustomerName, Text sLicence, Text sQYDM,
                          Text sAddress, Text sPhone, Text sPhone1, Text sPhone2, Text sRHSJ, Text sJSSJ,
                          Text sBirthdate, Text sCType, Text sStatus, Text sSSFB, Text sPrice, Text sFKFS,
                          Text sDWMC, Text sZW, Text sLXFS, Text sXQAH, Text sXWFW, Text sEAMIL, Text sQQ,
                          Text sEmployee, Text sPhone3, Text sDescri, Text sSex, Text sHJGE, Text sLYQD,
                          Text sYSSJ, Text sCS, Text sSYCS) {
    const db::Params values = memberValues(
        {sCustomerNumber, sCustomerName, sLicence,   sQYDM,  sAddress, sPhone, sPhone1, sPhone2,
         sRHSJ,           sJSSJ,         sBirthdate, sCType, sStatus,  sSSFB,  sPrice,  sFKFS,
         sDWMC,           sZW,           sLXFS,      sXQAH,  sXWFW,    sEAMIL, sQQ,     sEmployee,
         sPhone3,         sDescri,       sSex,       sHJGE,  sLYQD,    sYSSJ,  sCS,     sSYCS},
        sCusID);
    return write(updateMemberSql(), values, "修改会员");
}

Records<CusRecord> eTavecDBCall::ShowCusByID(Id sCusID) {
    return select<Cus>("SELECT * FROM cus WHERE cusID = ?", {sCusID},
                       {{"cusID", &Cus::ID},
                        {"CustomerNumber", &Cus::CustomerNumber},
                        {"CustomerName", &Cus::CustomerName},
                        {"Phone", &Cus::Phone},
                        {"address", &Cus::Address},
                        {"SSFB", &Cus::SSFB},
                        {"Birthdate", &Cus::Birthdate},
                        {"CType", &Cus::CType},
                        {"Descri", &Cus::Descri},
                        {"Employee", &Cus::Employee},
                        {"FKFS", &Cus::FKFS},
                        {"JSSJ", &Cus::JSSJ},
                        {"Licence", &Cus::Licence},
                        {"Phone1", &Cus::Phone1},
                        {"Phone2", &Cus::Phone2},
                        {"Phone3", &Cus::Phone3},
                        {"Price", &Cus::Price},
                        {"QYDM", &Cus::QYDM},
                        {"RHSJ", &Cus::RHSJ},
                        {"Status", &Cus::Status},
                        {"sex", &Cus::Sex},
                        {"EAMIL", &Cus::Email},
                        {"DWMC", &Cus::DWMC},
                        {"ZW", &Cus::ZW},
                        {"LXFS", &Cus::LXFS},
                        {"XQAH", &Cus::XQAH},
                        {"XWFW", &Cus::XWFW},
                        {"QQ", &Cus::QQ},
                        {"HJGE", &Cus::HJGE},
                        {"LYQD", &Cus::LYQD},
                        {"YSSJ", &Cus::YSSJ},
                        {"cs", &Cus::CS},
                        {"sycs", &Cus::SYCS}},
                       "查询会员");
}

// The duplicate test of the new-member window: every member holding the number.
Records<CusRecord> eTavecDBCall::CusIDSerachByCusNumber(Text sCustomerNumber) {
    return select<Cus>("SELECT cusID FROM cus WHERE CustomerNumber = ? ORDER BY cusID", {sCustomerNumber},
                       {{"cusID", &Cus::ID}}, "查询会员卡号");
}

Rows eTavecDBCall::RemoveCustomer(Id sCusID) {
    return write("DELETE FROM cus WHERE cusID = ?", {sCusID}, "删除会员");
}

// ---- member lookups and lists -----------------------------------------------

// The main window's member list, by joining date (members without one first).
Records<CusRecord> eTavecDBCall::ShowCus() {
    return select<Cus>(selectColumns(memberListFills(), "ORDER BY RHSJ, cusID"), {}, memberListFills(),
                       "查询会员");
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
    static const CusFills fills = {{"cusID", &Cus::ID},
                                   {"CustomerNumber", &Cus::CustomerNumber},
                                   {"CustomerName", &Cus::CustomerName},
                                   {"Phone", &Cus::Phone},
                                   {"address", &Cus::Address},
                                   {"CType", &Cus::CType},
                                   {"JSSJ", &Cus::JSSJ},
                                   {"Birthdate", &Cus::Birthdate},
                                   {"SSFB", &Cus::SSFB},
                                   {"Status", &Cus::Status}};
    try {
        return select<Cus>(selectColumns(fills, "ORDER BY CustomerNumber, cusID"), {}, fills, "查询会员");
    } catch (const db::DbError&) {
        return std::vector<Cus>();
    }
}

bool eTavecDBCall::ShowCustomersEnpRows(const RowSink& row) {
    return eachRow("SELECT cusID, CustomerNumber, CustomerName FROM cus ORDER BY CustomerNumber, cusID", {},
                   row, "查询会员");
}

Records<CusRecord> eTavecDBCall::ShowCustomersEnpSK() {
    static const CusFills fills = {{"cusID", &Cus::ID},
                                   {"CustomerNumber", &Cus::CustomerNumber},
                                   {"CustomerName", &Cus::CustomerName},
                                   {"LXR", &Cus::LXR},
                                   {"Phone", &Cus::Phone},
                                   {"address", &Cus::Address},
                                   {"CType", &Cus::CType},
                                   {"SSFB", &Cus::SSFB},
                                   {"Status", &Cus::Status}};
    return select<Cus>(selectColumns(fills, "ORDER BY CustomerNumber, cusID"), {}, fills, "查询会员");
}

// Lookups by the whole card number.
Records<CusRecord> eTavecDBCall::ShowCustomersEnpByNumber(Text sCustomerNumber) {
    static const CusFills fills = {{"cusID", &Cus::ID},
                                   {"CustomerNumber", &Cus::CustomerNumber},
                                   {"CustomerName", &Cus::CustomerName},
                                   {"HJGE", &Cus::HJGE},
                                   {"LXR", &Cus::LXR},
                                   {"Phone", &Cus::Phone},
                                   {"address", &Cus::Address},
                                   {"Employee", &Cus::Employee},
                                   {"CType", &Cus::CType},
                                   {"SSFB", &Cus::SSFB},
                                   {"sycs", &Cus::SYCS},
                                   {"RHSJ", &Cus::RHSJ},
                                   {"Status", &Cus::Status}};
    return select<Cus>(selectColumns(fills, "WHERE CustomerNumber = ? ORDER BY cusID"), {sCustomerNumber},
                       fills, "查询会员");
}

Records<CusRecord> eTavecDBCall::ShowCustomersFWByNumber(Text sCustomerNumber) {
    static const CusFills fills = {{"CustomerName", &Cus::CustomerName},
                                   {"LXR", &Cus::LXR},
                                   {"Phone", &Cus::Phone},
                                   {"CType", &Cus::CType},
                                   {"JSSJ", &Cus::JSSJ},
                                   {"SSFB", &Cus::SSFB},
                                   {"RHSJ", &Cus::RHSJ},
                                   {"Status", &Cus::Status}};
    return select<Cus>(selectColumns(fills, "WHERE CustomerNumber = ? ORDER BY cusID"), {sCustomerNumber},
                       fills, "查询会员");
}

// Members whose name contains the text; % and _ are ordinary characters.
Records<CusRecord> eTavecDBCall::ShowCustomersEnpByKey(Text sCustomerName) {
    static const CusFills fills = {{"cusID", &Cus::ID},
                                   {"CustomerNumber", &Cus::CustomerNumber},
                                   {"CustomerName", &Cus::CustomerName},
                                   {"HJGE", &Cus::HJGE},
                                   {"LXR", &Cus::LXR},
                                   {"Phone", &Cus::Phone},
                                   {"address", &Cus::Address},
                                   {"Employee", &Cus::Employee},
                                   {"CType", &Cus::CType},
                                   {"SSFB", &Cus::SSFB},
                                   {"Status", &Cus::Status}};
    return select<Cus>(selectColumns(fills, "WHERE CustomerName LIKE ? ESCAPE '\\' ORDER BY cusID"),
                       {containsPattern(sCustomerName)}, fills, "查询会员");
}

// The IDs of the members of exactly that name.
Records<CusRecord> eTavecDBCall::ShowCustomerBH(Text sStr) {
    return select<Cus>("SELECT cusID FROM cus WHERE CustomerName = ? ORDER BY cusID", {sStr},
                       {{"cusID", &Cus::ID}}, "查询会员");
}

// The member search by outlet (the whole name), category or status (part of it).
Records<CusRecord> eTavecDBCall::ShowCustomersEnpByProvince(Text sprovincename) {
    return select<Cus>(selectColumns(memberListFills(), "WHERE SSFB = ? ORDER BY cusID"), {sprovincename},
                       memberListFills(), "查询会员");
}

Records<CusRecord> eTavecDBCall::ShowCustomersEnpByType(Text sCType) {
    return select<Cus>(selectColumns(memberListFills(), "WHERE CType LIKE ? ESCAPE '\\' ORDER BY cusID"),
                       {containsPattern(sCType)}, memberListFills(), "查询会员");
}

Records<CusRecord> eTavecDBCall::ShowCustomersEnpByStatus(Text sStatus) {
    return select<Cus>(selectColumns(memberListFills(), "WHERE Status LIKE ? ESCAPE '\\' ORDER BY cusID"),
                       {containsPattern(sStatus)}, memberListFills(), "查询会员");
}

} // namespace tavik
