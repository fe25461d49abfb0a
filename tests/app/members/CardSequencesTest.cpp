// The card and member business functions without windows, on a real file:
// recharge, lost-card replacement, member change and removal, points
// exchange and its undo. Each writes all of its rows or none.

#include "UiTest.h"

#include "db/DbError.h"
#include "members/CardRecharge.h"
#include "members/CardReplacement.h"
#include "members/Exchange.h"
#include "members/MemberChanges.h"

namespace tavik::test {
namespace {

using namespace tavik::ui::members;

class CardSequencesTest : public UiTest {
protected:
    // A member with a card account, one open and one settled charge line.
    void addMember(const std::string& card, double balance = 0, double points = 0) {
        exec("INSERT INTO cus (CustomerNumber, CustomerName, CType) VALUES ('" + card + "', '甲', '金卡')");
        exec("INSERT INTO jf (CustomerNumber, ZHYE, JF) VALUES ('" + card + "', " + std::to_string(balance) +
             ", " + std::to_string(points) + ")");
        exec("INSERT INTO ys (wldw, SumFee, status) VALUES ('" + card + "', 10, '完成'), ('" + card +
             "', 5, '未完成')");
    }
    Id idOf(const std::string& card) {
        return std::stoll(scalar("SELECT cusID FROM cus WHERE CustomerNumber = '" + card + "'"));
    }
    // What a card holds: its members, accounts and charge lines.
    std::string holdings(const std::string& card) {
        return std::to_string(count("SELECT count(*) FROM cus WHERE CustomerNumber = '" + card + "'")) +
               std::to_string(count("SELECT count(*) FROM jf WHERE CustomerNumber = '" + card + "'")) +
               std::to_string(count("SELECT count(*) FROM ys WHERE wldw = '" + card + "'"));
    }
    // The member row's values as the edit window hands them over.
    static MemberDetails values(const std::string& card, const std::string& name = "甲") {
        MemberDetails member;
        member.card = card;
        member.name = name;
        member.category = "金卡";
        member.status = "使用";
        member.fee = "0";
        return member;
    }
    static Money yuan(const char* text) { return *Money::parse(text); }
    void refuseUpdatesOf(const char* table) { refuseChanges("refused", "UPDATE", table, "refused"); }
};

TEST_F(CardSequencesTest, ARechargeRaisesTheStoredBalanceExactlyOrWritesNothing) {
    addMember("A001", 250.2);
    exec("UPDATE jf SET ZHYE = ZHYE + 0.1"); // a checkout of another desk meanwhile
    const CardRecharge recharge{.card = "A001",
                                .memberName = "甲",
                                .time = "2010-5-27 9:05",
                                .handler = "张三",
                                .remark = "现金'",
                                .amount = yuan("100.1")};
    EXPECT_EQ(rechargeCard(recharge), RechargeOutcome::Recharged);
    EXPECT_EQ(scalar("SELECT ZHYE FROM jf"), "350.4");
    EXPECT_EQ(scalar("SELECT JE || CusBH || CusName || Employee || Descri || DateOn FROM czjl"),
              "100.1A001甲张三现金'2010-05-27 09:05:00");

    exec("DELETE FROM jf");
    EXPECT_EQ(rechargeCard(recharge), RechargeOutcome::NoAccount);
    EXPECT_EQ(count("SELECT count(*) FROM czjl"), 1) << "no log row without a balance";

    addMember("B002", 10);
    refuseUpdatesOf("jf");
    EXPECT_THROW(rechargeCard({.card = "B002",
                               .memberName = "甲",
                               .time = "2010-5-27",
                               .handler = "张三",
                               .remark = "",
                               .amount = yuan("5")}),
                 db::DbError);
    EXPECT_EQ(count("SELECT count(*) FROM czjl"), 1);
}

TEST_F(CardSequencesTest, AReplacementMovesTheCardOrRefusesAndWritesNothing) {
    addMember("A001", 80, 7);
    exec("INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('B002', '乙')");
    exec("INSERT INTO jf (CustomerNumber) VALUES ('C003')"); // an account without its member
    struct Case {
        const char* newCard;
        ReplacementOutcome outcome;
    };
    const CardReplacement replacement{.oldCard = "A001",
                                      .newCard = "D004",
                                      .memberName = "甲",
                                      .date = "2010-5-27",
                                      .handler = "张三",
                                      .remark = "补卡"};
    for (const Case& c :
         {Case{"b002", ReplacementOutcome::CardTaken}, Case{"C003", ReplacementOutcome::CardTaken}}) {
        CardReplacement taken = replacement;
        taken.newCard = c.newCard;
        EXPECT_EQ(replaceCard(taken), c.outcome) << c.newCard;
    }
    // Another desk replaced the card meanwhile: the old number is held by nobody.
    CardReplacement gone = replacement;
    gone.oldCard = "Z009";
    EXPECT_EQ(replaceCard(gone), ReplacementOutcome::NoMember);
    EXPECT_EQ(count("SELECT count(*) FROM hk"), 0);
    EXPECT_EQ(holdings("A001"), "112");

    refuseUpdatesOf("ys");
    EXPECT_THROW(replaceCard(replacement), db::DbError);
    EXPECT_EQ(holdings("A001"), "112");
    EXPECT_EQ(count("SELECT count(*) FROM hk"), 0);
    dropRefusal("refused", "ys");

    EXPECT_EQ(replaceCard(replacement), ReplacementOutcome::Replaced);
    EXPECT_EQ(holdings("A001"), "000");
    EXPECT_EQ(holdings("D004"), "112");
    EXPECT_EQ(scalar("SELECT ZHYE || '/' || JF FROM jf WHERE CustomerNumber = 'D004'"), "80.0/7.0");
    EXPECT_EQ(scalar("SELECT YKH || XKH || MC || Employee || Descri FROM hk"), "A001D004甲张三补卡");
}

// The window loaded the member as A001; another desk has replaced the card
// with X001 since. The change moves what the stored number holds.
TEST_F(CardSequencesTest, AMemberChangeMovesWhatTheStoredCardNumberHolds) {
    addMember("A001", 50);
    const Id member = idOf("A001");
    exec("UPDATE cus SET CustomerNumber = 'X001'; UPDATE jf SET CustomerNumber = 'X001'; "
         "UPDATE ys SET wldw = 'X001'");
    addMember("B002");
    EXPECT_EQ(changeMember(member, values("B002")), MemberChangeOutcome::CardTaken);
    EXPECT_EQ(changeMember(member + 100, values("C003")), MemberChangeOutcome::NoMember);
    EXPECT_EQ(holdings("X001"), "112");

    EXPECT_EQ(changeMember(member, values("C003", "甲改")), MemberChangeOutcome::Changed);
    EXPECT_EQ(holdings("X001"), "000");
    EXPECT_EQ(holdings("C003"), "112");
    EXPECT_EQ(scalar("SELECT CustomerName || ZHYE FROM cus JOIN jf USING (CustomerNumber) "
                     "WHERE CustomerNumber = 'C003'"),
              "甲改50.0");

    // A change of case alone is the same card: nothing moves, nothing is refused.
    EXPECT_EQ(changeMember(member, values("c003")), MemberChangeOutcome::Changed);
    EXPECT_EQ(holdings("C003"), "112");

    refuseUpdatesOf("ys");
    EXPECT_THROW(changeMember(member, values("D004", "甲又改")), db::DbError);
    EXPECT_EQ(holdings("C003"), "112");
    EXPECT_EQ(count("SELECT count(*) FROM cus WHERE CustomerName = '甲又改'"), 0);
}

// The list still shows A001 for the first member, whose card another desk
// has replaced with X001 and whose old number a new member now holds.
TEST_F(CardSequencesTest, ARemovalTakesWhatTheStoredCardNumberHolds) {
    addMember("A001");
    const Id member = idOf("A001");
    exec("UPDATE cus SET CustomerNumber = 'X001'; UPDATE jf SET CustomerNumber = 'X001'; "
         "UPDATE ys SET wldw = 'X001'");
    addMember("A001");
    refuseChanges("refused", "DELETE", "jf", "refused");
    EXPECT_THROW(removeMember(member), db::DbError);
    EXPECT_EQ(holdings("X001"), "112");
    dropRefusal("refused", "jf");

    EXPECT_EQ(removeMember(member), MemberRemovalOutcome::Removed);
    EXPECT_EQ(holdings("X001"), "000");
    EXPECT_EQ(holdings("A001"), "112");
    EXPECT_EQ(removeMember(member), MemberRemovalOutcome::NoMember);
    EXPECT_EQ(holdings("A001"), "112");
}

TEST_F(CardSequencesTest, AnExchangeTakesStoredPointsAndItsUndoGivesBackWhatTheRowRecords) {
    addMember("A001", 0, 100);
    const PointsExchange cup{"A001", "2010-5-27", "G01", "水杯", 3, 30};
    struct Case {
        PointsExchange exchange;
        ExchangeOutcome outcome;
    };
    for (const Case& c : {Case{{"A001", "2010-5-27", "G01", "水杯", 11, 101}, ExchangeOutcome::PointsShort},
                          Case{{"A001", "2010-5-27", "", "", 1, 10}, ExchangeOutcome::NoGoods},
                          Case{{"B002", "2010-5-27", "G01", "水杯", 1, 10}, ExchangeOutcome::NoAccount}})
        EXPECT_EQ(exchangePoints(c.exchange), c.outcome) << c.exchange.used;
    EXPECT_EQ(count("SELECT count(*) FROM jfxf"), 0);

    ASSERT_EQ(exchangePoints(cup), ExchangeOutcome::Exchanged);
    exec("UPDATE jf SET JF = JF + 5"); // a checkout awards points meanwhile
    ASSERT_EQ(exchangePoints({"A001", "2010-5-27", "G02", "毛巾", 15, 75}), ExchangeOutcome::Exchanged);
    EXPECT_EQ(scalar("SELECT JF FROM jf"), "0.0") << "exactly nothing left passes";
    EXPECT_EQ(scalar("SELECT group_concat(JF || '/' || JF1 || '/' || JF2 || '/' || Price, ' ') FROM jfxf"),
              "3.0/30.0/70.0/0.0 15.0/75.0/0.0/0.0");
    EXPECT_EQ(storedPoints("A001"), 0.0);
    EXPECT_EQ(storedPoints("B002"), std::nullopt);

    // The undo reads the row, whatever a list shows of it.
    const Id first = std::stoll(scalar("SELECT min(JFXFID) FROM jfxf"));
    EXPECT_EQ(undoExchange(first), UndoOutcome::Undone);
    EXPECT_EQ(scalar("SELECT JF FROM jf"), "30.0");
    EXPECT_EQ(undoExchange(first), UndoOutcome::Gone);
    EXPECT_EQ(scalar("SELECT JF FROM jf"), "30.0");

    // Without the card's account the points have nowhere to go: the row stays.
    exec("DELETE FROM jf");
    EXPECT_EQ(undoExchange(first + 1), UndoOutcome::NoAccount);
    EXPECT_EQ(count("SELECT count(*) FROM jfxf"), 1);

    addMember("C003", 0, 50);
    refuseUpdatesOf("jf");
    EXPECT_THROW(exchangePoints({"C003", "2010-5-27", "G01", "水杯", 1, 10}), db::DbError);
    EXPECT_EQ(count("SELECT count(*) FROM jfxf"), 1);
}

} // namespace
} // namespace tavik::test
