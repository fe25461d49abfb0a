/*
 * Grows the statement's text and its values side by side: a condition appends its markers and
 * pushes as many values in the same order, since markers and values are matched by position alone.
 * Each condition returns the query itself, so calls can be chained.
 */
#include "ui/SearchQuery.h"

#include "core/DateText.h"
#include "core/Text.h"

namespace tavik::ui {

SearchQuery::SearchQuery(std::string select) : text_(std::move(select)), hasWhere_(false) {}

SearchQuery::SearchQuery(std::string select, db::Params values)
    : text_(std::move(select)), values_(std::move(values)), hasWhere_(true) {}

// The column enters the text as it stands, so it must come from the code, never from typed input.
// Two calls for a and b after "SELECT * FROM cq" give "SELECT * FROM cq WHERE a = ? AND b = ?".
void SearchQuery::add(std::string_view column, std::string_view test) {
    text_ += hasWhere_ ? " AND " : " WHERE ";
    hasWhere_ = true;
    text_ += column;
    text_ += test;
}

SearchQuery& SearchQuery::equal(std::string_view column, const QString& value) {
    if (!value.isEmpty()) {
        add(column, " = ?");
        values_.emplace_back(value.toStdString());
    }
    return *this;
}

SearchQuery& SearchQuery::contains(std::string_view column, const QString& value) {
    if (!value.isEmpty()) {
        add(column, " LIKE ? ESCAPE '\\'");
        values_.emplace_back(containsPattern(value.toStdString()));
    }
    return *this;
}

SearchQuery& SearchQuery::between(std::string_view column, db::Value low, db::Value high) {
    add(column, " >= ?");
    add(column, " <= ?");
    values_.push_back(std::move(low));
    values_.push_back(std::move(high));
    return *this;
}

SearchQuery& SearchQuery::wholeDays(std::string_view column, const QDate& first, const QDate& last) {
    const DateTime start{first.year(), first.month(), first.day(), 0, 0, 0};
    const DateTime end{last.year(), last.month(), last.day(), 23, 59, 59};
    return between(column, db::date(start.stored()), db::date(end.stored()));
}

} // namespace tavik::ui
