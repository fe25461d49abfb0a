// The search-query builder, run on a real database through the attendance
// search's row reader: typed LIKE characters match themselves, whole days
// take every second of both ends and nothing beyond, and an empty box adds
// nothing.

#include "support/TestDatabase.h"

#include "facade/eTavecDBCall.h"
#include "ui/SearchQuery.h"

#include <QDate>
#include <QString>

namespace tavik::test {
namespace {

using ui::SearchQuery;

class SearchQueryTest : public TestDatabase {
protected:
    // The employees of the attendance rows the query finds, in order, read
    // as the attendance search reads them.
    std::vector<std::string> found(const SearchQuery& query) {
        eTavecDBCall dbc;
        std::vector<std::string> names;
        EXPECT_TRUE(dbc.CQSerachByWNRows(query.text() + " ORDER BY CQID", query.values(), {&CQ::Employee},
                                         [&](eTavecDBCall::RowTexts row) { names.emplace_back(row[1]); }));
        return names;
    }
};

TEST_F(SearchQueryTest, ContainsTakesTypedLikeCharactersLiterally) {
    exec("INSERT INTO cq (employee, rshop) VALUES ('五折50%', '总店'), ('500元', '总店'), ('a_b', '分店'), "
         "('axb', '分店'), ('c\\d', '总店'), ('cd', '总店')");
    struct Case {
        const char* typed;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"%", {"五折50%"}}, {"0%", {"五折50%"}}, {"_", {"a_b"}}, {"a_b", {"a_b"}},
        {"\\", {"c\\d"}},   {"c\\d", {"c\\d"}},  {"X", {"axb"}}, // a plain text still matches anywhere,
                                                                 // ignoring case
    };
    for (const Case& c : cases) {
        SearchQuery query("SELECT * FROM cq");
        query.contains("employee", QString::fromUtf8(c.typed));
        EXPECT_EQ(found(query), c.expected) << c.typed;
    }
    // After a WHERE clause of the statement's own, with its own value.
    SearchQuery branch("SELECT * FROM cq WHERE rshop = ?", {std::string("总店")});
    branch.contains("employee", QStringLiteral("d"));
    EXPECT_EQ(found(branch), (std::vector<std::string>{"c\\d", "cd"}));
}

TEST_F(SearchQueryTest, WholeDaysTakeTheLastDaysEveningAndNotTheNextMidnight) {
    exec("INSERT INTO cq (employee, dateon) VALUES ('before', '2010-05-26 23:59:59'), "
         "('first', '2010-05-27 00:00:00'), ('evening', '2010-05-28 23:59:59'), "
         "('next', '2010-05-29 00:00:00')");
    struct Case {
        QDate first, last;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {QDate(2010, 5, 27), QDate(2010, 5, 28), {"first", "evening"}},
        {QDate(2010, 5, 28), QDate(2010, 5, 28), {"evening"}},
        {QDate(2010, 5, 28), QDate(2010, 5, 27), {}},   // the last day before the first
        {QDate(9999, 12, 31), QDate(9999, 12, 31), {}}, // the calendar's last day is a day like any
    };
    for (const Case& c : cases) {
        SearchQuery query("SELECT * FROM cq");
        query.wholeDays("dateon", c.first, c.last);
        EXPECT_EQ(found(query), c.expected) << c.first.toString().toStdString();
    }
}

TEST_F(SearchQueryTest, AnEmptyBoxAddsNothing) {
    exec("INSERT INTO cq (employee, rshop) VALUES ('张三', '总店'), ('李四', '分店')");
    SearchQuery query("SELECT * FROM cq");
    query.equal("employee", QString());
    query.contains("rshop", QString());
    EXPECT_EQ(query.text(), "SELECT * FROM cq");
    EXPECT_TRUE(query.values().empty());
    EXPECT_EQ(found(query), (std::vector<std::string>{"张三", "李四"}));
    query.equal("rshop", QStringLiteral("分店"));
    EXPECT_EQ(found(query), (std::vector<std::string>{"李四"}));
}

} // namespace
} // namespace tavik::test
