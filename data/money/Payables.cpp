#include "facade/FacadeFrame.h"
#include "money/PaymentValues.h"

namespace tavik {

// Payables come with the database; the system lists the open ones (status
// other than '完成'; a row without a status is neither open nor paid) and
// records their payment.

// What is still owed to each counterparty, in counterparty order: every
// row's amount less what was paid of it, added exactly and rounded once to
// the fen (exact_sum), and how many rows it could not read (unread_lines: an
// amount that is no number or none at all), which the list says beside it.
constexpr std::string_view Payables =
    "SELECT WLDW AS dw, exact_sum(SumFee, YF) AS ye, unread_lines(SumFee, YF) AS un FROM yf "
    "WHERE Status <> '完成' GROUP BY WLDW ORDER BY WLDW";

Records<YFRecord> eTavecDBCall::ShowYF() {
    return select<YF>(Payables, {}, {{"dw", &YF::DW}, {"ye", &YF::YE}}, "查询应付款");
}

bool eTavecDBCall::ShowYFRows(const RowSink& row) {
    return eachRow(Payables, {}, row, "查询应付款");
}

// The open payables of one counterparty (exact name).
Records<YFRecord> eTavecDBCall::ShowYFByMC(Text sWLDW) {
    return select<YF>("SELECT YFID, BH, FK, SumFee, YF, Employee, DateOn, Descri FROM yf "
                      "WHERE Status <> '完成' AND WLDW = ? ORDER BY YFID",
                      {sWLDW},
                      {{"YFID", &YF::ID},
                       {"BH", &YF::BH},
                       {"FK", &YF::FK},
                       {"SumFee", &YF::SumFee},
                       {"YF", &YF::YF},
                       {"Employee", &YF::Employee},
                       {"DateOn", &YF::DateOn},
                       {"Descri", &YF::Descri}},
                      "查询应付款");
}

// Records one payment: the values given replace whatever an earlier payment
// of the same row stored. A voucher's payables are paid a batch to a
// statement, each its own amount.
Rows eTavecDBCall::FuKLines(const std::vector<PaidLine>& lines, Text sYFBH, Text sEmployee, Text sFKSJ,
                            Text sZH, Text sStatus, Text sDescri) {
    return money::recordPayment(
        money::PayableRows, lines, sYFBH, sEmployee, sFKSJ, sZH, sStatus, sDescri,
        [this](const std::string& sql, const db::Params& params) { return write(sql, params, "付款"); });
}

Rows eTavecDBCall::FuK(Id sYFID, Text sYFBH, Text sEmployee, Text sFKSJ, Text sFK, Text sZH, Text sStatus,
                       Text sDescri) {
    return FuKLines({{sYFID, sFK}}, sYFBH, sEmployee, sFKSJ, sZH, sStatus, sDescri);
}

} // namespace tavik
