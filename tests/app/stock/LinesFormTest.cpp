// Transfers and adjustments share their windows, told apart by their forms.
// What a mixed-up form would get wrong that the documents' own tests do not
// show: which stored field each header box shows and stores (Combo2 is a
// transfer's out-warehouse but an adjustment's category), and the ways the
// two modify windows differ (a transfer's lists the warehouses, wants its
// header filled before a line and refreshes the main list for a new line; an
// adjustment's does none of these).

#include "StockFixture.h"

namespace tavik::test {
namespace {

using namespace tavik::ui;
using namespace tavik::ui::stock;

struct FormCase {
    const char* table;
    const char* key;
    const LinesForm& (*form)();
    // Stores a header "D1" of these values, first the Combo2 and Combo3 ones.
    Rows (eTavecDBCall::*store)(Text, Text, Text, Text, Text, Text);
    QString first, second;
    // The stored header, as the columns of the number, Combo2, Combo3, date,
    // handler and remark.
    const char* stored;
    const char* mainList;
    ui::Refresh refresher;
    bool listsWarehouses, checksHeader, refreshesList;
};

const FormCase Cases[] = {
    {"zkd", "zkdID", transferForm, &eTavecDBCall::ZKD, QStringLiteral("主仓"), QStringLiteral("分仓"),
     "BH || '/' || CKC || '/' || CKR || '/' || DateOn || '/' || Employee || '/' || Descri", "lstZKD",
     ui::Refresh::ZKDShow, true, true, true},
    {"kctz", "kctzID", adjustmentForm, &eTavecDBCall::KCTZ, QStringLiteral("坏件销毁"),
     QStringLiteral("主仓"),
     "BH || '/' || LX || '/' || CK || '/' || TZSJ || '/' || Employee || '/' || Descri", "lstKCTZ",
     ui::Refresh::ShowTZ, false, false, false},
};

class LinesFormTest : public StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        holdTreadmills();
    }
    void expectHeader(QWidget* window, const FormCase& c) {
        EXPECT_EQ(textOf(window, "Text2"), QStringLiteral("D1"));
        EXPECT_EQ(child<QComboBox>(window, "Combo2")->currentText(), c.first);
        EXPECT_EQ(child<QComboBox>(window, "Combo3")->currentText(), c.second);
        EXPECT_EQ(child<QComboBox>(window, "Combo1")->currentText(), QStringLiteral("张三"));
        EXPECT_EQ(textOf(window, "Text8"), QStringLiteral("备注"));
    }
    std::string storedHeader(const FormCase& c) {
        return scalar(std::string("SELECT ") + c.stored + " FROM " + c.table);
    }
};

TEST_F(LinesFormTest, EachHeaderBoxShowsAndStoresItsOwnFieldAndEachModifyWindowKeepsItsWays) {
    for (const FormCase& c : Cases) {
        SCOPED_TRACE(c.table);
        eTavecDBCall dbc;
        (dbc.*c.store)("D1", s(c.first), s(c.second), "2010-5-20", "张三", "备注");
        const Id id = idOf(c.table, c.key, "D1");
        const std::string stored = storedHeader(c);
        {
            LinesAuditWindow audit(&main(), c.form(), id);
            expectHeader(&audit, c);
            EXPECT_EQ(textOf(&audit, "Text1"), QStringLiteral("未审核"));
        }

        main().refresh(c.refresher);
        mainList(c.mainList)->clearRows();
        LinesWindow modify(&main(), c.form(), id);
        expectHeader(&modify, c);
        EXPECT_EQ(child<QComboBox>(&modify, "Combo3")->count() > 0, c.listsWarehouses);

        // A line while the handler box is empty.
        type(&modify, "Combo1", {});
        boxes().clear();
        whenOpen([this](QWidget* w) {
            set(w, "Text7", QStringLiteral("P-1"));
            set(w, "Text2", QStringLiteral("1"));
            press(w, "Command1");
        });
        windowToolbar(&modify, "Toolbar13", Button::Add);
        if (c.checksHeader) {
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("经办人不能为空")});
            type(&modify, "Combo1", QStringLiteral("张三"));
            windowToolbar(&modify, "Toolbar13", Button::Add);
        }
        EXPECT_EQ(child<ReportList>(&modify, "lstCGNR")->count(), 1);
        EXPECT_EQ(mainList(c.mainList)->count(), c.refreshesList ? 1 : 0);

        type(&modify, "Combo1", QStringLiteral("张三"));
        press(&modify, "Command1");
        EXPECT_EQ(storedHeader(c), stored) << "确定 stores back what the boxes showed";
    }
}

} // namespace
} // namespace tavik::test
