#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

namespace tavik {
namespace {

// No window enters retail orders, so each test stores its own through the
// library: an order LS1 of customer "王'五" with three lines.
class RetailTest : public test::TestDatabase {
protected:
    void SetUp() override {
        TestDatabase::SetUp();
        eTavecDBCall dbc;
        dbc.AddLSD("LS1", "王'五", "一号库", "2010-5-27 10:00", "张三", "", "现金", "FP-1", "138", "路 1 号");
        dbc.AddLSNR("饮料", "水", "农夫", "500ml", "2", "1.5", "3", "", "LS1", "SN-1");
        dbc.AddLSNR("器材", "哑铃", "力健", "5kg", "1", "99.9", "99.9", "", "LS1", "");
        dbc.AddLSNR("器材", "手套", "力健", "M", "1", "20", "20", "", "LS1", "");
    }

    std::vector<std::string> names(const Records<LSNRRecord>& lines) {
        std::vector<std::string> out;
        for (const auto& line : *lines)
            out.push_back(line.MC);
        return out;
    }
};

TEST_F(RetailTest, ReturnedLinesMoveFromReturnableToReturnedAndStaySo) {
    eTavecDBCall dbc;
    EXPECT_EQ(count("SELECT count(*) FROM lsnr WHERE th IS NULL"), 3); // new lines carry no mark
    auto lines = dbc.ShowLSNR("LS1");
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0].JHSumFee, "3");
    EXPECT_EQ((*lines)[0].IMEI, "");
    EXPECT_EQ((*lines)[0].BH, "");

    // The return window: the customer's order, then the lines still returnable.
    const LSDD order = dbc.ShowLSDByMC("王'五")->back();
    EXPECT_EQ(order.BH, "LS1");
    EXPECT_EQ(order.FPBH, "FP-1");
    EXPECT_EQ(order.DateOn, "2010-5-27 10:00:00");
    EXPECT_TRUE(dbc.ShowLSDByMC("王")->empty());
    EXPECT_EQ(dbc.AddLSTHD(order.BH, order.MC, order.CK, "2010-5-28", "张三", "尺寸不合", order.SKFS,
                           order.FPBH, order.Phone, order.Address, "2010-5-28 15:30"),
              1);
    const Id dumbbell = std::stoll((*lines)[1].ID);
    EXPECT_EQ(dbc.LSTH(dumbbell), 1);
    EXPECT_EQ(dbc.LSTH(dumbbell), 0); // a line is returned once
    EXPECT_EQ(names(dbc.ShowTHNR1("LS1")), (std::vector<std::string>{"水", "手套"}));
    EXPECT_EQ(names(dbc.ShowTHNR2("LS1")), (std::vector<std::string>{"哑铃"}));
    EXPECT_EQ(dbc.ShowLSNR("LS1")->size(), 3u);

    // Deleting the return leaves the mark: the line is not offered again.
    const LSTHD stored = dbc.ShowLSTHD()->front();
    EXPECT_EQ(stored.THSJ, "2010-5-28 15:30:00");
    EXPECT_EQ(stored.Status, "未审核");
    const LSTHD byID = dbc.ShowLSTHDByID(std::stoll(stored.ID))->front();
    EXPECT_EQ(byID.Descri, "尺寸不合");
    EXPECT_EQ(byID.Price, "");
    EXPECT_EQ(dbc.DeleteLSTHD(std::stoll(stored.ID)), 1);
    EXPECT_TRUE(dbc.ShowLSTHD()->empty());
    EXPECT_EQ(names(dbc.ShowTHNR2("LS1")), (std::vector<std::string>{"哑铃"}));
}

TEST_F(RetailTest, OrdersAreChangedAndDeletedWithoutTouchingTheirLines) {
    eTavecDBCall dbc;
    const Id id = std::stoll(dbc.ShowLSD()->front().ID);
    EXPECT_EQ(dbc.SHENHELSD("LS1"), 1);
    EXPECT_EQ(dbc.ModifyLSD(id, "LS1", "王五", "二号库", "2010-5-27", "张三", "--", "刷卡", "", "", ""), 1);
    const LSDD changed = dbc.ShowLSDByID(id)->front();
    EXPECT_EQ(changed.CK, "二号库");
    EXPECT_EQ(changed.Status, "已审核"); // a change keeps the status
    auto source = dbc.ShowCKByBH2("LS1");
    ASSERT_EQ(source->size(), 1u);
    EXPECT_EQ(source->front().CK, "二号库");
    EXPECT_EQ(source->front().SKFS, "");

    EXPECT_EQ(dbc.DeleteLSNR(std::stoll(dbc.ShowLSNR("LS1")->front().ID)), 1);
    EXPECT_EQ(dbc.DeleteLSD(id), 1);
    EXPECT_TRUE(dbc.ShowLSDByID(id)->empty());
    EXPECT_EQ(dbc.ShowLSNR("LS1")->size(), 2u); // no cascade
    EXPECT_EQ(dbc.DeleteLSNRByBH("LS1"), 2);
}

} // namespace
} // namespace tavik
