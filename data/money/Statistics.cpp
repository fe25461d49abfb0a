#include "facade/FacadeFrame.h"
#include "money/DatePart.h"

namespace tavik {

// The statistics windows build whole SELECTs. They run only as one read-only
// SELECT over the tables of their side (income: charge lines and members;
// expense: payables), with the values bound to their `?` markers.

namespace {

// Dates the window binds as the operator or a date picker wrote them
// ("2012-2-29 23:59:59") are compared with stored dates, so they take the
// stored form first; every other value is bound as given.
db::Params withStoredDates(const db::Params& params) {
    db::Params bound = params;
    for (auto& value : bound)
        if (auto* text = std::get_if<std::string>(&value); text && !isStoredDate(*text))
            if (auto date = parseDateTime(*text))
                *text = date->stored();
    return bound;
}

// Copies the rows into records. A month's income is tens of thousands of
// records of some 700 bytes each, and growing one vector of them row by row
// moves and touches several times that memory -- more work than the query.
// So the values are first gathered as plain text, end to end, and the
// records made once the row count is known, in a vector of exactly that size.
template <class R> std::vector<R> readRows(db::RecordSet& rs, std::initializer_list<Fill<R>> fills) {
    struct Bound {
        int column;
        std::string R::*property;
    };
    std::vector<Bound> bound;
    for (const auto& f : fills)
        if (const int column = rs.columnIndex(f.column); column >= 0)
            bound.push_back({column, f.property});

    struct Slice {
        std::size_t end;
        bool null;
    };
    std::string values;
    std::vector<Slice> slices; // bound.size() per row
    std::size_t rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows)
        for (const auto& b : bound) {
            const bool null = rs.isNull(b.column);
            if (!null)
                values += rs.text(b.column);
            slices.push_back({values.size(), null});
        }

    std::vector<R> records(rows);
    std::size_t start = 0;
    auto slice = slices.begin();
    for (R& record : records)
        for (const auto& b : bound) { // in map order: a later column overwrites
            if (!slice->null)
                record.*(b.property) = std::string_view(values).substr(start, slice->end - start);
            start = slice->end;
            ++slice;
        }
    return records;
}

// The window's SELECT, checked as every window-built query is: one read-only
// statement over `tables` that reads no secret.
template <class R>
Records<R> runWindowQuery(const db::Connection& connection, const std::string& query,
                          const db::Params& params, std::initializer_list<std::string_view> tables,
                          std::initializer_list<Fill<R>> fills, std::string_view operation) {
    registerDatePart(connection.handle());
    std::optional<db::Command> command;
    {
        frame::QueryGuard guard(connection, tables);
        try {
            command.emplace(connection, query, std::string(operation));
        } catch (const db::DbError&) {
            if (guard.refused())
                throw db::DbError(std::string(operation), db::LibraryError::BadQuery, guard.reason());
            throw;
        }
        if (guard.refused())
            throw db::DbError(std::string(operation), db::LibraryError::BadQuery, guard.reason());
    }
    if (!command->isSingleStatement() || !command->isReadOnly())
        throw db::DbError(std::string(operation), db::LibraryError::BadQuery, "只能执行一条查询语句");
    command->bind(withStoredDates(params));
    auto rs = command->open();
    return readRows(rs, fills);
}

} // namespace

// Settled income. A grouped query returns its sum as `we` (into FK) and its
// date part as `SJ`, `yea`, `mo` or `da` (into FKSJ); a later column of the
// map overwrites what an earlier one set.
Records<YSRecord> eTavecDBCall::ShowSRWN(Text sStr, const db::Params& params) {
    if (!connectOK_)
        return std::nullopt;
    return runWindowQuery<YS>(connection(), sStr, params, {"ys", "cus"},
                              {{"YSID", &YS::ID},
                               {"YSBH", &YS::YSBH},
                               {"BH", &YS::BH},
                               {"CustomerName", &YS::CustomerName},
                               {"FK", &YS::FK},
                               {"ZH", &YS::ZH},
                               {"Employee", &YS::Employee},
                               {"FKSJ", &YS::FKSJ},
                               {"Descri", &YS::Descri},
                               {"WLDW", &YS::WLDW},
                               {"we", &YS::FK},
                               {"SJ", &YS::FKSJ},
                               {"yea", &YS::FKSJ},
                               {"mo", &YS::FKSJ},
                               {"da", &YS::FKSJ}},
                              "收入统计");
}

// Paid payables.
Records<YFRecord> eTavecDBCall::ShowZCWN(Text sStr, const db::Params& params) {
    if (!connectOK_)
        return std::nullopt;
    return runWindowQuery<YF>(connection(), sStr, params, {"yf"},
                              {{"YFID", &YF::ID},
                               {"YFBH", &YF::YFBH},
                               {"BH", &YF::BH},
                               {"wldw", &YF::WLDW},
                               {"FK", &YF::FK},
                               {"ZH", &YF::ZH},
                               {"Employee", &YF::Employee},
                               {"FKSJ", &YF::FKSJ},
                               {"Descri", &YF::Descri}},
                              "支出统计");
}

// Print staging: the rows of the list as it was printed. The time is the
// one the list showed (empty for none).
namespace {
db::Params stagedRow(Text number, Text sBH, Text sWLDW, Text sSumfee, Text sEmployee, Text sZH, Text sDescri,
                     Text sFKSJ) {
    return {number,    sBH, sWLDW,   requiredNumber(sSumfee, "金额"),
            sEmployee, sZH, sDescri, dateValue(sFKSJ, "业务时间")};
}
} // namespace

Rows eTavecDBCall::AddLSYS(Text sYSBH, Text sBH, Text sWLDW, Text sSumfee, Text sEmployee, Text sZH,
                           Text sDescri, Text sFKSJ) {
    return write("INSERT INTO lsys (YSBH, BH, WLDW, SumFee, Employee, ZH, Descri, FKSJ) VALUES (?, ?, ?, ?, "
                 "?, ?, ?, ?)",
                 stagedRow(sYSBH, sBH, sWLDW, sSumfee, sEmployee, sZH, sDescri, sFKSJ), "打印收入");
}

Rows eTavecDBCall::AddLSYF(Text sYFBH, Text sBH, Text sWLDW, Text sSumfee, Text sEmployee, Text sZH,
                           Text sDescri, Text sFKSJ) {
    return write("INSERT INTO lsyf (YFBH, BH, WLDW, SumFee, Employee, ZH, Descri, FKSJ) VALUES (?, ?, ?, ?, "
                 "?, ?, ?, ?)",
                 stagedRow(sYFBH, sBH, sWLDW, sSumfee, sEmployee, sZH, sDescri, sFKSJ), "打印支出");
}

Rows eTavecDBCall::DeleteLSYS() {
    return write("DELETE FROM lsys", {}, "打印收入");
}

Rows eTavecDBCall::DeleteLSYF() {
    return write("DELETE FROM lsyf", {}, "打印支出");
}

} // namespace tavik
