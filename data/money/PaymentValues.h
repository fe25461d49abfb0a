#pragma once

#include "facade/FacadeFrame.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavik::money {

// Where a table records a payment on its rows: the row's ID, the document
// number, the status and the remark. Handler, time, account and amount are
// Employee, FKSJ, ZH and FK in both.
struct PaidRows {
    std::string_view table, id, number, status, remark;
};
inline constexpr PaidRows ChargeLineRows{"ys", "YSID", "YSBH", "status", "Descri1"}; // settled at checkout
inline constexpr PaidRows PayableRows{"yf", "YFID", "YFBH", "Status", "Descri"};     // paid by a voucher

// Records one payment on `lines` of `rows`: the document number, handler,
// time, account, status and remark given, each line its own paid amount (a
// CASE on the row's ID), replacing whatever an earlier payment stored. The
// time must be a date and every amount a number. `send(sql, params)` writes
// one statement for a batch of lines and says how many rows it changed; the
// sum is what this returns.
template <class Send>
Rows recordPayment(const PaidRows& rows, const std::vector<PaidLine>& lines, Text number, Text employee,
                   Text time, Text account, Text status, Text remark, Send send) {
    constexpr std::size_t LinesPerStatement = 250; // two values each, far below either engine's limit
    const db::Value when = requiredDate(time, "结算时间");
    const std::string set = "UPDATE " + std::string(rows.table) + " SET " + std::string(rows.number) +
                            " = ?1, Employee = ?2, FKSJ = ?3, ZH = ?4, " + std::string(rows.status) +
                            " = ?5, " + std::string(rows.remark) + " = ?6, FK = CASE " + std::string(rows.id);
    Rows paid = 0;
    frame::inBatches(lines.size(), LinesPerStatement, [&](std::size_t first, std::size_t end) {
        db::Params params{number, employee, when, account, status, remark};
        params.reserve(params.size() + 2 * (end - first));
        std::string amounts, ids;
        for (std::size_t i = first; i < end; ++i) {
            const std::string id = "?" + std::to_string(params.size() + 1);
            amounts += " WHEN " + id + " THEN CAST(?" + std::to_string(params.size() + 2) + " AS REAL)";
            ids += (i == first ? "" : ", ") + id;
            params.emplace_back(lines[i].id);
            params.push_back(requiredNumber(lines[i].paid, "结算金额"));
        }
        paid += send(set + amounts + " END WHERE " + std::string(rows.id) + " IN (" + ids + ")", params);
    });
    return paid;
}

} // namespace tavik::money
