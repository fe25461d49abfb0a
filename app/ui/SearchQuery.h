#pragma once

// The one way a window builds the statement of a search (the `…ByWN` facade
// members and the statistics queries take a statement with `?` markers and
// its values): a fixed start, then one condition for each box the operator
// filled. Every value is bound to a marker, never pasted into the text, and
// a box left empty adds nothing.

#include "db/Value.h"

#include <QDate>
#include <QString>

#include <string>
#include <string_view>

namespace tavik::ui {

class SearchQuery {
public:
    // `select` ends before any condition ("SELECT * FROM cq"): the first
    // condition opens the WHERE clause.
    explicit SearchQuery(std::string select);
    // `select` already ends in a WHERE clause of its own, whose markers take
    // `values`: each condition follows it with AND.
    SearchQuery(std::string select, db::Params values);

    // column = value.
    SearchQuery& equal(std::string_view column, const QString& value);
    // The column holds the value anywhere; `%`, `_` and `\` typed by the
    // operator are ordinary characters.
    SearchQuery& contains(std::string_view column, const QString& value);
    // low <= column <= high, both bounds taken.
    SearchQuery& between(std::string_view column, db::Value low, db::Value high);
    // The days `first` to `last`, both whole: from the first day's 00:00:00
    // to the last day's 23:59:59, bound in the stored form. Dates are stored
    // to the whole second, so that last second is the last day's end, and no
    // day after it is needed (there is none after 9999-12-31). A last day
    // before the first finds nothing.
    SearchQuery& wholeDays(std::string_view column, const QDate& first, const QDate& last);

    // The statement so far (a caller adds GROUP BY or ORDER BY after it) and
    // the values of its markers in order.
    const std::string& text() const { return text_; }
    const db::Params& values() const { return values_; }

private:
    void add(std::string_view column, std::string_view test);

    std::string text_;
    db::Params values_;
    bool hasWhere_;
};

} // namespace tavik::ui
