// The lists filled from a reader's records show each record in its columns:
// every table holds two rows whose texts name their column and row ("BH1",
// "BH2") and whose dates are stored dates, so a column showing another
// property, a date not in display form, a lost row or rows out of order
// show as a difference.

#include "UiTest.h"
#include "WindowWalk.h"

#include "db/ShippedSchema.h"
#include "frontdesk/FrontDeskWindows.h"
#include "goods/GoodsWindows.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Navigation.h"
#include "members/MemberWindows.h"
#include "money/MoneyWindows.h"
#include "staff/StaffWindows.h"
#include "stock/StockWindows.h"
#include "ui/Library.h"
#include "ui/MemberPicker.h"
#include "ui/ReportList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// A date column's texts: the first row's date has a time of day, the second's none.
const char* const StoredDates[] = {"2010-05-27 09:05:03", "2010-05-28 00:00:00"};
// The display form pads neither month nor hour but keeps two digits for minutes and seconds, so
// 09:05:03 shows as 9:05:03, and a time of midnight is left out altogether. Entry 0 belongs to row
// 1 and matches StoredDates entry by entry, so the two arrays must change together.
const QString ShownDates[] = {QStringLiteral("2010-5-27 9:05:03"), QStringLiteral("2010-5-28")};

// The figure a number column holds in place of its name, by its row: the
// columns a list shows have figures of their own ("71", "72" for price), so
// that two swapped show; any other holds the row number.
std::string figureIn(std::string_view column, int row) {
    // Names are compared without regard to case, so "Price" in one table and "price" in another
    // both get 7. A further figure must be a digit no other column has, or a swap of the two
    // columns would go unnoticed.
    static const std::pair<std::string_view, int> shown[] = {{"price", 7}, {"yj", 8}, {"zj", 9}};
    // Zero stands for a column without a figure of its own, which leaves just the row number.
    int figure = 0;
    for (const auto& [name, own] : shown)
        if (QString::fromUtf8(column).compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            figure = own;
    // The figure is the tens digit and the row the units: price in row 2 gives 7 * 10 + 2 = "72",
    // an unlisted column in row 2 gives 0 * 10 + 2 = "2".
    return std::to_string(figure * 10 + row);
}

// Gives each test a main window over tables whose contents can be computed from the column name
// and the row number. The same rule is used twice: fillTables writes the values and expectedRow
// works out what a list should show, so a change to one needs the same change in the other.
class ListFillTest : public UiTest {
protected:
    // The tables are filled before the main window is built, so whatever the window reads while it
    // is constructed is already the known rows.
    void SetUp() override {
        UiTest::SetUp();
        fillTables({"rshop", "Dealer", "ck", "cgdd", "cgth", "lsthd", "ts", "fwnr", "hyhd", "sp", "CW",
                    "xlxm", "xqs", "employee", "cwgzy", "cus", "jf"});
        // The rows that lists join meet: rentals and points by the member's card.
        exec("UPDATE cwgzy SET bh = 'CustomerNumber' || CWGZYID");
        // Three different amounts, the same in both rows, let the points case tell these columns
        // apart; that case writes them after "=" because they do not vary by row.
        exec("UPDATE jf SET JF = 10, JF1 = 5, JF2 = 3");
        // Every permission id is granted, so no list is held back by a missing right.
        main_ = std::make_unique<MainWindow>(QStringLiteral("admin"), [](int) { return true; });
    }
    // The window goes first, while what the base fixture set up is still in place.
    void TearDown() override {
        main_.reset();
        UiTest::TearDown();
    }

    // Rows 1 and 2 of each table, in place of those it held: the key its row
    // number, a date column a stored date, a number column its figure
    // (figureIn), any other its name and the row number. The tables and
    // columns are the shipped schema's, which a club of either engine holds.
    void fillTables(std::initializer_list<std::string_view> tables) {
        // Each table is emptied and refilled on its own, so a test may call this again for further
        // tables without touching those filled before.
        for (const std::string_view name : tables) {
            // Kept in a named variable because table is an iterator into it and is read until the
            // end of this pass.
            const auto shipped = db::shippedSchemaTables();
            const auto table = std::find_if(shipped.begin(), shipped.end(), [&](const auto& t) {
                return QString::fromUtf8(t.name).compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0;
            });
            // A name the schema lacks ends the function here, before the iterator is dereferenced.
            ASSERT_NE(table, shipped.end()) << name;
            // The deletion and both insertions are gathered into one string and run by a single
            // exec at the end of the pass.
            std::string sql =
                "DELETE FROM " + std::string(table->name) + ";"; // the rows the database comes with
            for (int row = 1; row <= 2; ++row) {
                std::string names, values;
                // Every column of the schema gets a value, so a list that reads the wrong column
                // shows that column's name or figure instead of an empty text.
                for (const std::string_view column : table->columns) {
                    const std::string type = declaredType(*table, column);
                    // The key is tested first and written out, so the rows are 1 and 2 whatever
                    // the table held before. Then come types containing DATE, then exactly INTEGER
                    // or REAL, and the rest is text. In row 2 a text column mc gets 'mc2', a
                    // number column price gets 72 without quotes, and a date gets '2010-05-28
                    // 00:00:00'.
                    const std::string value = column == table->autoincrementKey ? std::to_string(row)
                                              : type.find("DATE") != std::string::npos
                                                  ? "'" + std::string(StoredDates[row - 1]) + "'"
                                              : type == "INTEGER" || type == "REAL"
                                                  ? figureIn(column, row)
                                                  : "'" + std::string(column) + std::to_string(row) + "'";
                    // Names and values grow in step, with a comma before all but the first, so the
                    // nth value belongs to the nth column.
                    names += (names.empty() ? "" : ", ") + std::string(column);
                    values += (values.empty() ? "" : ", ") + value;
                }
                sql +=
                    "INSERT INTO " + std::string(table->name) + " (" + names + ") VALUES (" + values + ");";
            }
            exec(sql);
        }
    }

    std::unique_ptr<MainWindow> main_;
};

// One list to check. fill returns the rows by value, so a window made inside it may be gone by the
// time they are compared.
struct Case {
    const char* name;
    // Fills the list; the rows it shows.
    std::function<std::vector<ListRow>(MainWindow&)> fill;
    // The columns' sources: a column's name, "#" and a number column's name
    // for its figure, "@" for a date column, or a text the same in both rows
    // after "=".
    QStringList columns;
};

// The rows are read straight after the refresh, with no event loop run between, so the refresher
// has to have filled the list when refresh returns.
std::vector<ListRow> refreshed(MainWindow& main, Refresh refresher, const char* list) {
    main.refresh(refresher);
    return main.list(QString::fromUtf8(list))->rows();
}

// A search window's "确定" pressed, after `choose` set its criteria.
std::vector<ListRow> searched(MainWindow& main, Dialog& search, const char* list,
                              const std::function<void()>& choose = {}) {
    // Calling an empty std::function throws, and most searches pass none.
    if (choose)
        choose();
    // click() emits clicked before it returns, so the search need not be shown or run modally. Its
    // result is then read from the main window's list, not from the search window.
    child<QPushButton>(&search, "Command1")->click();
    return main.list(QString::fromUtf8(list))->rows();
}

// The counterpart of fillTables and figureIn for the shown texts. For row 2, "BH" becomes "BH2",
// "@" becomes "2010-5-28", "#yj" becomes "82" and "=10" becomes "10". A bare "=" becomes an empty
// text.
QStringList expectedRow(const QStringList& columns, int row) {
    QStringList texts;
    for (const QString& column : columns)
        texts << (column == QStringLiteral("@") ? ShownDates[row - 1]
                  : column.startsWith(u'=')     ? column.mid(1)
                  : column.startsWith(u'#')
                      ? QString::fromStdString(figureIn(column.mid(1).toStdString(), row))
                      : column + QString::number(row));
    return texts;
}

// Each case's list holds rows 1 and 2, keyed by their IDs, in the case's columns.
void expectEachShown(MainWindow& main, std::span<const Case> cases) {
    // The cases run in order on the same main window, so a list may still hold what an earlier
    // case put there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ListRow> rows = c.fill(main);
        // A wrong number of rows ends the function before rows[1] is read; the cases after it are
        // then not run. The checks below only record a failure and go on.
        ASSERT_EQ(rows.size(), 2u);
        for (int row = 1; row <= 2; ++row) {
            // The key is the letter e followed by the record's ID, so rows in the wrong order fail
            // here even if their texts were alike.
            EXPECT_EQ(rows[row - 1].key, QStringLiteral("e%1").arg(row));
            // The whole list of texts is compared, so one column too many or too few fails as well
            // as a wrong text.
            EXPECT_EQ(rows[row - 1].texts, expectedRow(c.columns, row)) << "row " << row;
        }
    }
}

TEST_F(ListFillTest, EveryListShowsItsRecordsPropertiesInItsColumns) {
    // Column lists that several cases share are named here. A name must be spelled as the schema
    // spells it, since fillTables writes the schema's own spelling into the row and the comparison
    // is case-sensitive: outlets expect "Descri" but service items "descri".
    const QStringList documents = {
        QStringLiteral("BH"),     QStringLiteral("MC"),       QStringLiteral("CK"),    QStringLiteral("@"),
        QStringLiteral("Status"), QStringLiteral("Employee"), QStringLiteral("Descri")};
    const QStringList retailReturns = {
        QStringLiteral("BH"),      QStringLiteral("FPBH"),     QStringLiteral("MC"),
        QStringLiteral("Address"), QStringLiteral("Phone"),    QStringLiteral("CK"),
        QStringLiteral("SKFS"),    QStringLiteral("@"),        QStringLiteral("@"),
        QStringLiteral("Status"),  QStringLiteral("Employee"), QStringLiteral("Descri")};
    const QStringList staff = {
        QStringLiteral("EmployeeName"), QStringLiteral("Sex"),     QStringLiteral("Age"),
        QStringLiteral("Posi"),         QStringLiteral("License"), QStringLiteral("Card"),
        QStringLiteral("address"),      QStringLiteral("Phone"),   QStringLiteral("@"),
        QStringLiteral("Degreen"),      QStringLiteral("EType"),   QStringLiteral("Status"),
        QStringLiteral("Descri")};
    QStringList coaches = staff;
    // Index 10 is "EType", which the coach list does not show; the other twelve columns keep their
    // order. Adding a column to staff before it means changing this index.
    coaches.removeAt(10);
    // The second column holds the card number that SetUp built from each rental's ID. The three
    // amounts side by side are told apart by their figures: row 1 shows 81, 91 and 71.
    const QStringList rentals = {QStringLiteral("Gh"),       QStringLiteral("CustomerNumber"),
                                 QStringLiteral("mc"),       QStringLiteral("Phone"),
                                 QStringLiteral("lb"),       QStringLiteral("@"),
                                 QStringLiteral("@"),        QStringLiteral("#yj"),
                                 QStringLiteral("#zj"),      QStringLiteral("#price"),
                                 QStringLiteral("employee"), QStringLiteral("Descri")};
    // The joining date stands at index 3, which the searched case below relies on when it replaces
    // that entry.
    const QStringList members = {QStringLiteral("CustomerNumber"),
                                 QStringLiteral("CType"),
                                 QStringLiteral("CustomerName"),
                                 QStringLiteral("@"),
                                 QStringLiteral("Status"),
                                 QStringLiteral("Employee"),
                                 QStringLiteral("Phone"),
                                 QStringLiteral("address"),
                                 QStringLiteral("SSFB")};
    const Case cases[] = {
        {"outlets",
         [](MainWindow& m) { return refreshed(m, Refresh::RShopShow, "lstRShop"); },
         {QStringLiteral("RShopName"), QStringLiteral("provincename"), QStringLiteral("cityname"),
          QStringLiteral("address"), QStringLiteral("Phone"), QStringLiteral("Email"),
          QStringLiteral("Contract"), QStringLiteral("Descri")}},
        {"suppliers",
         [](MainWindow& m) { return refreshed(m, Refresh::DealerShow, "lstDealer"); },
         {QStringLiteral("DealerName"), QStringLiteral("address"), QStringLiteral("Phone"),
          QStringLiteral("Email"), QStringLiteral("Contract"), QStringLiteral("Descri")}},
        {"warehouses",
         [](MainWindow& m) { return refreshed(m, Refresh::ShowCK, "lstCK"); },
         {QStringLiteral("RShopName"), QStringLiteral("mc"), QStringLiteral("Descri")}},
        {"purchase orders", [](MainWindow& m) { return refreshed(m, Refresh::ShowCGDD, "lstCGDD"); },
         documents},
        {"purchase orders searched",
         [](MainWindow& m) {
             // The search window lives only for this call; the rows it found stay in the main
             // window's list.
             DocumentSearch search(DocumentSearch::PurchaseOrders, &m);
             return searched(m, search, "lstCGDD");
         },
         documents},
        {"purchase returns", [](MainWindow& m) { return refreshed(m, Refresh::ShowCGTH, "LstTH"); },
         documents},
        {"retail returns", [](MainWindow& m) { return refreshed(m, Refresh::ShowLSTHD, "lstLSTH"); },
         retailReturns},
        {"retail returns searched",
         [](MainWindow& m) {
             DocumentSearch search(DocumentSearch::RetailReturns, &m);
             return searched(m, search, "lstLSTH");
         },
         retailReturns},
        {"complaints",
         [](MainWindow& m) { return refreshed(m, Refresh::ShowCustomerTs, "lstTS"); },
         {QStringLiteral("CustomerNumber"), QStringLiteral("CType"), QStringLiteral("SSFB"),
          QStringLiteral("CustomerName"), QStringLiteral("LXR"), QStringLiteral("Phone"),
          QStringLiteral("TSYG")}},
        {"service items",
         [](MainWindow& m) { return refreshed(m, Refresh::ShowFW, "lstFWNR"); },
         {QStringLiteral("lx"), QStringLiteral("mc"), QStringLiteral("#price"), QStringLiteral("@"),
          QStringLiteral("descri")}},
        {"activities",
         [](MainWindow& m) { return refreshed(m, Refresh::ShowHYHD, "lstHYHD"); },
         {QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("XXMS"), QStringLiteral("@"),
          QStringLiteral("@"), QStringLiteral("@"), QStringLiteral("#Price"), QStringLiteral("Status"),
          QStringLiteral("Employee"), QStringLiteral("Descri")}},
        {"hand tags",
         [](MainWindow& m) { return refreshed(m, Refresh::SPShow, "lstSP"); },
         {QStringLiteral("Rshop"), QStringLiteral("BH"), QStringLiteral("status")}},
        {"lockers",
         [](MainWindow& m) { return refreshed(m, Refresh::CWShow, "lstCW"); },
         {QStringLiteral("Rshop"), QStringLiteral("BH"), QStringLiteral("status")}},
        {"exercises",
         [](MainWindow& m) { return refreshed(m, Refresh::XLXMShow, "lstXLXM"); },
         {QStringLiteral("bh"), QStringLiteral("mc"), QStringLiteral("zjm"), QStringLiteral("Descri")}},
        {"schedule groups",
         [](MainWindow& m) { return refreshed(m, Refresh::ShowPK, "lstPK"); },
         {QStringLiteral("mc")}},
        {"staff", [](MainWindow& m) { return refreshed(m, Refresh::EmployeeSerach, "lstEmployee"); }, staff},
        {"coaches", [](MainWindow& m) { return refreshed(m, Refresh::WXGSerach, "lstWXG"); }, coaches},
        {"members", [](MainWindow& m) { return refreshed(m, Refresh::ShowCustomerEnp, "lstEnp"); }, members},
        {"members searched",
         [](MainWindow& m) {
             MemberSearchWindow search(&m);
             return searched(m, search, "lstEnp", [&] {
                 // The radio button chooses what to search by before the text is set.
                 // "CustomerName" is the part that both "CustomerName1" and "CustomerName2" share,
                 // so the search has to find both rows.
                 child<QRadioButton>(&search, "Option2")->click();
                 child<QComboBox>(&search, "Combo2")->setEditText(QStringLiteral("CustomerName"));
             });
         },
         // The search's readers read no joining date.
         [&] {
             QStringList columns = members;
             // A bare "=" expects an empty text in both rows, so the column still counts and the
             // ones after it keep their places.
             columns[3] = QStringLiteral("=");
             return columns;
         }()},
        {"points searched",
         [](MainWindow& m) {
             // The first three amounts are those SetUp stored, and the fourth is worked out from
             // them: 10 + 5 - 3 = 12.
             PointsSearchWindow search(&m);
             return searched(m, search, "lstJFGL");
         },
         {QStringLiteral("CustomerNumber"), QStringLiteral("CType"), QStringLiteral("CustomerName"),
          QStringLiteral("=10"), QStringLiteral("=5"), QStringLiteral("=3"), QStringLiteral("=12"),
          QStringLiteral("SSFB")}},
        {"every rental",
         [](MainWindow& m) {
             // These lists belong to a window of their own and are filled by its construction,
             // with no button pressed. The rows are copied out before the temporary window is
             // destroyed at the end of the statement.
             return LockerRentalListWindow(&m, LockerRentalListWindow::Kind::All).list()->rows();
         },
         rentals},
        {"rentals ending soon",
         [](MainWindow& m) {
             // The same two rows are expected as for every rental, so the stored dates must still
             // count as ending soon if they are ever changed.
             return LockerRentalListWindow(&m, LockerRentalListWindow::Kind::EndingSoon).list()->rows();
         },
         rentals},
    };
    expectEachShown(*main_, cases);
    EXPECT_TRUE(boxes().empty());
}

// The member picker's lists, the statistics windows' lists read from their
// query's rows, and the search windows' pick lists read from their names'.
TEST_F(ListFillTest, PickerStatisticsAndPickListsShowTheirRowsInTheirColumns) {
    // These tables are filled after the main window was built, which is soon enough because each
    // case below makes its own window.
    fillTables({"ys", "yf", "cq", "rkd", "kctz"});
    // Settled lines of the members' cards and paid payables, of one amount.
    exec("UPDATE ys SET status = '完成', FK = 10, wldw = 'CustomerNumber' || YSID");
    // The party in yf stays as filled, "WLDW1" and "WLDW2", because the expense list shows that
    // text itself. In ys it was replaced by a card number, through which the income list shows the
    // member's name.
    exec("UPDATE yf SET Status = '完成', FK = 10");
    // A member picker's list after the operator typed into its chosen box.
    const auto picked = [](MemberPicker::Options options, const char* option, const char* box,
                           const QString& typed) {
        // options is the lambda's own copy, so the caller's options stay as they were.
        options.objectName = QStringLiteral("frmCuEnpSerach2");
        options.listOpenChargesFirst = false;
        MemberPicker picker(nullptr, options, {});
        child<QRadioButton>(&picker, option)->click();
        // Keys sent to the line edit raise textEdited as an operator's typing does, which setting
        // the text from code would not. No button is pressed afterwards, so the list has to follow
        // the typing itself.
        QTest::keyClicks(child<QComboBox>(&picker, box)->lineEdit(), typed);
        return picker.list()->rows();
    };
    // A statistics window's list for every date ("确定" with the dates unticked).
    const auto listed = [](Dialog&& window) {
        // A click toggles the box, so this counts on the window opening with its dates ticked.
        child<QCheckBox>(&window, "Check1")->click();
        // The statistics windows confirm with Command2, where the searches use Command1. Both keep
        // their list under the same name, lstYFByDW.
        child<QPushButton>(&window, "Command2")->click();
        return child<ReportList>(&window, "lstYFByDW")->rows();
    };
    // A search window's "确定" with its dates unticked.
    const auto undated = [](MainWindow& m, Dialog&& search, const char* list) {
        // Here the state is looked at first, so a box that is already unticked is not ticked by
        // mistake. Each window passed in must have a Check1, as the pointer is used without a
        // test.
        if (auto* dates = search.findChild<QCheckBox*>(QStringLiteral("Check1")); dates->isChecked())
            dates->click();
        return searched(m, search, list);
    };
    const Case cases[] = {
        {"attendance searched",
         [&](MainWindow& m) { return undated(m, AttendanceSearchWindow(&m), "lstCQ"); },
         {QStringLiteral("rshop"), QStringLiteral("bh"), QStringLiteral("employee"), QStringLiteral("@"),
          QStringLiteral("cd"), QStringLiteral("zt"), QStringLiteral("QJ"), QStringLiteral("kg")}},
        {"receipts searched",
         [&](MainWindow& m) {
             return undated(m, stock::NoteSearchWindow(&m, stock::Document::Receipt), "lstRKD");
         },
         {QStringLiteral("BH"), QStringLiteral("ddbh"), QStringLiteral("@"), QStringLiteral("lx"),
          QStringLiteral("Status"), QStringLiteral("Employee"), QStringLiteral("Descri")}},
        {"adjustments searched",
         [&](MainWindow& m) { return undated(m, stock::AdjustmentSearchWindow(&m), "lstKCTZ"); },
         {QStringLiteral("BH"), QStringLiteral("LX"), QStringLiteral("@"), QStringLiteral("Employee"),
          QStringLiteral("CK"), QStringLiteral("Status"), QStringLiteral("Descri")}},
        {"members picked by name",
         [&](MainWindow&) { return picked({}, "Option2", "Combo2", QStringLiteral("CustomerName")); },
         {QStringLiteral("CustomerNumber"), QStringLiteral("CustomerName")}},
        {"income",
         [&](MainWindow& m) { return listed(IncomeStatistics(&m)); },
         {QStringLiteral("YSBH"), QStringLiteral("BH"), QStringLiteral("CustomerName"), QStringLiteral("=10"),
          QStringLiteral("Descri"), QStringLiteral("ZH"), QStringLiteral("Employee"), QStringLiteral("@")}},
        {"expense",
         [&](MainWindow& m) { return listed(ExpenseStatistics(&m)); },
         {QStringLiteral("YFBH"), QStringLiteral("BH"), QStringLiteral("WLDW"), QStringLiteral("=10"),
          QStringLiteral("ZH"), QStringLiteral("Employee"), QStringLiteral("@"), QStringLiteral("Descri")}},
    };
    expectEachShown(*main_, cases);

    // The lookup by the whole card number, in a picker showing names first.
    MemberPicker::Options namesFirst;
    // Only the order of the two columns changes; the default, used by the case above, puts the
    // number first.
    namesFirst.numberFirst = false;
    // The full number matches one card alone, so the result is checked here and not through
    // expectEachShown, which wants two rows.
    const auto byNumber = picked(namesFirst, "Option1", "Combo1", QStringLiteral("CustomerNumber2"));
    ASSERT_EQ(byNumber.size(), 1u);
    EXPECT_EQ(byNumber[0].key, QStringLiteral("e2"));
    EXPECT_EQ(byNumber[0].texts,
              expectedRow({QStringLiteral("CustomerName"), QStringLiteral("CustomerNumber")}, 2));

    // The pick lists offer each name of their table, in its order.
    const auto offered = [](QWidget* window, const char* box) {
        // The entries are compared as a whole, so a blank or repeated entry in the box would fail
        // as well as a missing one.
        QStringList names;
        auto* combo = child<QComboBox>(window, box);
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        return names;
    };
    // The two texts fillTables stored for a column: "DealerName" gives "DealerName1" and
    // "DealerName2".
    const auto both = [](const char* column) {
        return QStringList{QString::fromUtf8(column) + u'1', QString::fromUtf8(column) + u'2'};
    };
    const QStringList staff = both("EmployeeName");
    DocumentSearch orders(DocumentSearch::PurchaseOrders, main_.get());
    EXPECT_EQ(offered(&orders, "Combo2"), both("DealerName"));
    EXPECT_EQ(offered(&orders, "Combo1"), staff);
    // The boxes swap roles between the windows: staff are in Combo1 of the order search but in
    // Combo2 here, where Combo1 offers the outlets.
    AttendanceSearchWindow attendance(main_.get());
    EXPECT_EQ(offered(&attendance, "Combo1"), both("RShopName"));
    EXPECT_EQ(offered(&attendance, "Combo2"), staff);
    EXPECT_TRUE(boxes().empty());
}

// The lists of sums show each card, party or stock group with its sums in
// their columns (each a value of its own, so a swap or a column lost shows),
// rounded to the fen ("0.1", never the "0.0999999999999996" that 10.1 less
// 10 makes), and the money lists write their rounded total. The stock
// search's groups show as the list's.
TEST_F(ListFillTest, TheListsOfSumsShowEachGroupInItsColumns) {
    // SetUp stored members 1 and 2; the third is needed for the group whose sum tests the
    // rounding.
    exec("INSERT INTO cus (CustomerNumber) VALUES ('CustomerNumber3')");
    // Only unsettled lines count: card 1 owes 12.25 + 0.25 = 12.5, card 2 owes 3 because its
    // settled 50 is left out, and card 3 owes 10.1 - 10 = 0.1.
    exec("INSERT INTO ys (wldw, SumFee, status) VALUES ('CustomerNumber1', 12.25, '未完成'), "
         "('CustomerNumber1', 0.25, '未完成'), ('CustomerNumber2', 3, '未完成'), ('CustomerNumber2', 50, "
         "'完成'), ('CustomerNumber3', 10.1, '未完成'), ('CustomerNumber3', -10, '未完成')");
    // What is owed is SumFee less YF: 30 - 10 = 20 for the first party, 5.5 for the second, whose
    // paid line of 7 is left out, and 10.1 - 10 = 0.1 for the third.
    exec("INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('供应商1', 30, 10, '未完成'), "
         "('供应商2', 5.5, 0, '未完成'), ('供应商2', 7, 0, '完成'), ('供应商3', 10.1, 10, '未完成')");
    // Any stock row already there would show as a further group and change the count.
    exec("DELETE FROM dqkc");
    // The first two rows agree in all but quantity and amount, so they form one group with 1 + 2 =
    // 3 pieces and 4.5 + 1 = 5.5. The third row is a group by itself.
    exec("INSERT INTO dqkc (bh, lxmc, MC, fac, jxtype, sl, xsjg, JSumFee, ck, djj, gjj) VALUES "
         "('BH1', 'lxmc1', 'MC1', 'fac1', 'jxtype1', 1, 7, 4.5, 'ck1', 8, 9), "
         "('BH1', 'lxmc1', 'MC1', 'fac1', 'jxtype1', 2, 7, 1, 'ck1', 8, 9), "
         "('BH2', 'lxmc2', 'MC2', 'fac2', 'jxtype2', 6, 17, 40, 'ck2', 18, 19)");
    // The keys number the groups, not the records: BH2 is the third row inserted, yet its key is
    // e2. The refreshed list and the searched one must both show exactly these rows.
    const std::vector<ListRow> stock = {
        {QStringLiteral("e1"),
         {QStringLiteral("BH1"), QStringLiteral("lxmc1"), QStringLiteral("MC1"), QStringLiteral("fac1"),
          QStringLiteral("jxtype1"), QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("5.5"),
          QStringLiteral("ck1"), QStringLiteral("8"), QStringLiteral("9")}},
        {QStringLiteral("e2"),
         {QStringLiteral("BH2"), QStringLiteral("lxmc2"), QStringLiteral("MC2"), QStringLiteral("fac2"),
          QStringLiteral("jxtype2"), QStringLiteral("6"), QStringLiteral("17"), QStringLiteral("40"),
          QStringLiteral("ck2"), QStringLiteral("18"), QStringLiteral("19")}}};
    // Sums do not follow the name-and-row rule of Case, so each case here spells out its rows in
    // full, along with the status bar text that goes with them.
    const struct {
        const char* name;
        std::function<std::vector<ListRow>(MainWindow&)> fill;
        // The money lists are keyed by the letter e and the card or party itself, as in
        // "eCustomerNumber1", since a row there stands for several records.
        std::vector<ListRow> rows;
        StatusPanel panel;
        QString count;
    } cases[] = {
        {"receivables",
         [](MainWindow& m) { return refreshed(m, Refresh::YSShow, "lstYS"); },
         {{QStringLiteral("eCustomerNumber1"), {QStringLiteral("CustomerNumber1"), QStringLiteral("12.5")}},
          {QStringLiteral("eCustomerNumber2"), {QStringLiteral("CustomerNumber2"), QStringLiteral("3")}},
          {QStringLiteral("eCustomerNumber3"), {QStringLiteral("CustomerNumber3"), QStringLiteral("0.1")}}},
         StatusPanel::Count,
         QStringLiteral("总金额:15")},
        {"payables",
         [](MainWindow& m) { return refreshed(m, Refresh::YFShow, "lstYF"); },
         {{QStringLiteral("e供应商1"), {QStringLiteral("供应商1"), QStringLiteral("20")}},
          {QStringLiteral("e供应商2"), {QStringLiteral("供应商2"), QStringLiteral("5.5")}},
          {QStringLiteral("e供应商3"), {QStringLiteral("供应商3"), QStringLiteral("0.1")}}},
         StatusPanel::Count,
         QStringLiteral("总金额：26")},
        {"current stock", [](MainWindow& m) { return refreshed(m, Refresh::DQKCShow, "lstDQKC"); }, stock,
         StatusPanel::WideCount, QStringLiteral("总数：2")},
        {"current stock searched",
         [](MainWindow& m) {
             ListFrame* frame = m.frameOfList(QStringLiteral("lstDQKC"));
             // The case before left the same rows and the same count, so both are cleared;
             // otherwise a search that did nothing would pass.
             frame->list()->clearRows();
             frame->setCountText({});
             stock::StockQueryWindow search(&m);
             return searched(m, search, "lstDQKC");
         },
         stock, StatusPanel::WideCount, QStringLiteral("总数：2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ListRow> rows = c.fill(*main_);
        // Both lists are indexed together below, so a difference in length has to stop the test
        // here.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].key, c.rows[i].key) << "row " << i;
            EXPECT_EQ(rows[i].texts, c.rows[i].texts) << "row " << i;
        }
        // With halves going to the even number, 12.5, 3 and 0.1 make 12 + 3 + 0 = 15, and 20, 5.5
        // and 0.1 make 20 + 6 + 0 = 26, the totals expected; the exact receivables sum of 15.6,
        // rounded once, would be 16. The text is compared exactly, down to the colon, which is the
        // ASCII one for receivables and full-width for the others.
        EXPECT_EQ(main_->statusText(c.panel), c.count);
    }
    // A failure reported in a message box fails the test even when the lists look right.
    EXPECT_TRUE(boxes().empty());
}

} // namespace
} // namespace tavik::test
