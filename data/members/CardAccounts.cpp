#include "core/PasswordHash.h"
#include "facade/FacadeFrame.h"

#include <sodium.h>

namespace tavik {

namespace {
// What MM holds while a card has no password. It is a marker, not a secret,
// so readers may hand it out; a stored hash never leaves the library.
constexpr std::string_view NoCardPassword = "407958";

const std::initializer_list<Fill<Cus>>& pointsListFills() {
    static const std::initializer_list<Fill<Cus>> fills = {
        {"CusID", &Cus::ID},
        {"CustomerNumber", &Cus::CustomerNumber},
        {"CustomerName", &Cus::CustomerName},
        {"CType", &Cus::CType},
        {"SSFB", &Cus::SSFB},
        {"JF", &Cus::JF},
        {"JF1", &Cus::JF1},
        {"JF2", &Cus::JF2},
        {"SumFee", &Cus::SumFee},
    };
    return fills;
}
} // namespace

// ---- card accounts ------------------------------------------------------------

// The new account takes its balances, points and password marker from the
// column defaults.
Rows eTavecDBCall::AddJFNumber(Text sCustomerNumber) {
    return write("INSERT INTO jf (CustomerNumber) VALUES (?)", {sCustomerNumber}, "添加会员帐户");
}

// Stores a salted hash of the password as typed, so the stored value is of no
// use to anyone who reads the file.
Rows eTavecDBCall::ModifyMM(Text sCustomerNumber, Text sMM) {
    if (!connectOK_)
        return 0;
    return write("UPDATE jf SET MM = ? WHERE CustomerNumber = ?", {hashPassword(sMM), sCustomerNumber},
                 "修改会员卡密码");
}

bool eTavecDBCall::VerifyCardPassword(Text sCustomerNumber, Text sMM) {
    return !CheckCardPassword(sCustomerNumber, sMM).empty();
}

namespace {
// What stands for a stored password hash outside the library: a digest of
// it, from which neither the hash nor the password can be had back. A new
// hash (even of the same password) has a new salt, so a new stamp.
std::string passwordStamp(std::string_view storedHash) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(storedHash.data()),
                       storedHash.size(), nullptr, 0);
    char hex[2 * sizeof digest + 1];
    return sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
}

constexpr const char* CardPasswords = "SELECT MM FROM jf WHERE CustomerNumber = ? AND MM IS NOT NULL";
} // namespace

// The card's stored hashes are read first and the statement ended before any
// is checked: a read left open through a hash would keep the other desks'
// writes from committing all that time.
std::string eTavecDBCall::CheckCardPassword(Text sCustomerNumber, Text sMM) {
    std::vector<std::string> stored;
    readStatement(CardPasswords, {sCustomerNumber}, "验证会员卡密码", [&stored](db::RecordSet& rs) {
        for (; !rs.eof(); rs.moveNext())
            stored.emplace_back(rs.rawText(0));
    });
    for (const std::string& hash : stored)
        if (verifyPassword(sMM, hash))
            return passwordStamp(hash);
    return {};
}

bool eTavecDBCall::CardPasswordUnchanged(Text sCustomerNumber, Text sStamp) {
    if (sStamp.empty())
        return false;
    bool unchanged = false;
    readStatement(CardPasswords, {sCustomerNumber}, "确认会员卡密码", [&](db::RecordSet& rs) {
        for (; !rs.eof() && !unchanged; rs.moveNext())
            unchanged = passwordStamp(rs.rawText(0)) == sStamp;
    });
    return unchanged;
}

// The balance is raised by the amount as the one rule of amounts reads both
// (moveBalance), from what is stored when it runs, so two recharges in a row
// add up whatever either window read; a negative amount lowers it. A
// balance that is no amount is refused.
Rows eTavecDBCall::ChZ(Text sCustomerNumber, Text sZHYE) {
    return moveBalance(cardBalance(sCustomerNumber, "没有充值"), requiredFen(sZHYE, "充值金额"), "会员充值");
}

Rows eTavecDBCall::JLJF(Text sCustomerNumber, Text sJF1) {
    return write("UPDATE jf SET JF1 = ? WHERE CustomerNumber = ?",
                 {requiredNumber(sJF1, "奖励积分"), sCustomerNumber}, "奖励积分");
}

Rows eTavecDBCall::XFJF(Text sCustomerNumber, Text sJF) {
    return write("UPDATE jf SET JF = ? WHERE CustomerNumber = ?",
                 {requiredNumber(sJF, "消费积分"), sCustomerNumber}, "修改消费积分");
}

Rows eTavecDBCall::ModifyJF(Text sCustomerNumber, Text sSumfee, Text sJF) {
    return write("UPDATE jf SET SumFee = ?, JF = ? WHERE CustomerNumber = ?",
                 {requiredAmount(sSumfee, "消费金额"), requiredNumber(sJF, "消费积分"), sCustomerNumber},
                 "修改消费积分");
}

Rows eTavecDBCall::DeleteJF(Text sCustomerNumber) {
    return write("DELETE FROM jf WHERE CustomerNumber = ?", {sCustomerNumber}, "删除会员帐户");
}

// Balance, consumption points and the password state: MM reads "407958"
// while no password is set and empty once one is. The row's ID is read so
// that a server reads a balance an older file kept ('12.3元') as it was.
Records<JFXFRecord> eTavecDBCall::ShowCustomersZHByNumber(Text sCustomerNumber) {
    return select<JFXF>("SELECT jfID, ZHYE, JF, CASE WHEN MM = ?1 THEN MM END AS MM FROM jf "
                        "WHERE CustomerNumber = ?2 ORDER BY jfID",
                        {std::string(NoCardPassword), sCustomerNumber},
                        {{"ZHYE", &JFXF::ZHYE}, {"MM", &JFXF::MM}, {"JF", &JFXF::JF}}, "查询会员帐户");
}

// Cards that have both a member and an account, most consumption points first.
namespace {
constexpr std::string_view PointsListOrder = "FROM cus JOIN jf ON cus.CustomerNumber = jf.CustomerNumber "
                                             "ORDER BY jf.JF DESC, cus.CustomerNumber, cus.cusID";
}

Records<CusRecord> eTavecDBCall::ShowJF1() {
    return select<Cus>("SELECT cus.CustomerNumber AS CustomerNumber, jf.JF2 AS JF2, cus.cusID AS CusID, "
                       "cus.SerialNumber AS SerialNumber, cus.CustomerName AS CustomerName, jf.JF AS JF, "
                       "jf.JF1 AS JF1, jf.SumFee AS SumFee, cus.CType AS CType, cus.SSFB AS SSFB " +
                           std::string(PointsListOrder),
                       {}, pointsListFills(), "查询会员积分");
}

bool eTavecDBCall::ShowJF1Rows(const RowSink& row) {
    return eachRow(
        "SELECT cus.cusID, cus.CustomerNumber, cus.CType, cus.CustomerName, jf.JF, jf.JF1, jf.JF2, "
        "cus.SSFB " +
            std::string(PointsListOrder),
        {}, row, "查询会员积分");
}

Records<CusRecord> eTavecDBCall::ShowJFByID(Text sCustomerNumber) {
    return select<Cus>("SELECT jf.CustomerNumber AS CustomerNumber, cus.CustomerName AS CustomerName, "
                       "cus.CType AS CType, jf.JF1 AS JF1, jf.JF AS JF "
                       "FROM jf JOIN cus ON jf.CustomerNumber = cus.CustomerNumber "
                       "WHERE jf.CustomerNumber = ? ORDER BY cus.cusID",
                       {sCustomerNumber},
                       {{"CustomerNumber", &Cus::CustomerNumber},
                        {"CustomerName", &Cus::CustomerName},
                        {"CType", &Cus::CType},
                        {"JF", &Cus::JF},
                        {"JF1", &Cus::JF1}},
                       "查询会员积分");
}

// The points search: the window's SELECT over members and card accounts, with
// `?` markers for what the operator typed. It may not read the card password.
Records<CusRecord> eTavecDBCall::ShowJFByWN(Text sStr, const db::Params& sValues) {
    return selectQuery<Cus>(sStr, sValues, {"cus", "jf"}, pointsListFills(), "查询会员积分");
}

bool eTavecDBCall::ShowJFByWNRows(Text sStr, const db::Params& sValues, Shown<CusRecord> shown,
                                  const RowSink& row) {
    return selectQueryRows<Cus>(sStr, sValues, {"cus", "jf"}, pointsListFills(), shown, row, "查询会员积分");
}

// ---- lost-card replacement --------------------------------------------------

Rows eTavecDBCall::AddHK(Text sYKH, Text sXKH, Text sMC, Text sDateOn, Text sEmployee, Text sDescri) {
    return write("INSERT INTO hk (YKH, XKH, MC, DateOn, Employee, Descri) VALUES (?, ?, ?, ?, ?, ?)",
                 {sYKH, sXKH, sMC, requiredDate(sDateOn, "换卡时间"), sEmployee, sDescri}, "添加换卡记录");
}

// The three moves take every row that carries the old number; rows of other
// tables (recharges, exchanges, receipts ...) keep the number they were
// written with.
Rows eTavecDBCall::HKC(Text sCustomerNumber, Text sCustomerNumber1) {
    return write("UPDATE cus SET CustomerNumber = ? WHERE CustomerNumber = ?",
                 {sCustomerNumber1, sCustomerNumber}, "会员换卡");
}

Rows eTavecDBCall::HKJ(Text sCustomerNumber, Text sCustomerNumber1) {
    return write("UPDATE jf SET CustomerNumber = ? WHERE CustomerNumber = ?",
                 {sCustomerNumber1, sCustomerNumber}, "会员帐户换卡");
}

Rows eTavecDBCall::HKYS(Text sCustomerNumber, Text sCustomerNumber1) {
    return write("UPDATE ys SET wldw = ? WHERE wldw = ?", {sCustomerNumber1, sCustomerNumber}, "应收款换卡");
}

} // namespace tavik
