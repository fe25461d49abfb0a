// The enrolment as a business function, without windows, on a real file.

#include "UiTest.h"

#include "db/DatabaseLocation.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"
#include "db/file/FileConnection.h"
#include "facade/eTavecDBCall.h"
#include "members/Enrolment.h"

#include <sqlite3.h>

#include <chrono>
#include <future>
#include <optional>
#include <string_view>
#include <thread>

namespace tavik::test {
namespace {

using namespace tavik::ui::members;

class EnrolmentFunctionTest : public UiTest {
protected:
    // A member row as the enrolment window hands it over.
    static MemberDetails member(const std::string& card, const std::string& fee = "0") {
        MemberDetails member;
        member.card = card;
        member.name = "王五";
        member.category = "金卡";
        member.status = "使用";
        member.fee = fee;
        member.listConsultant = "张三";
        return member;
    }
    static Money yuan(const char* text) { return *Money::parse(text); }
};

TEST_F(EnrolmentFunctionTest, TheFeeStaysExactAndItsNumbersSkipThoseTaken) {
    // This second's numbers are taken already, one as a receipt, one as an item.
    exec("INSERT INTO ys (YSBH, BH, wldw, SumFee, status) VALUES ('SKD2010527953', 'x', 'Z', 1, '完成'),"
         " ('y', 'RHF2010527953', 'Z', 1, '未完成'), ('y', 'RHF2010527954', 'Z', 1, '未完成')");
    struct Case {
        const char* card;
        const char* fee;
        const char* stored;
    };
    for (const Case& c : {Case{"A001", "123456.78", "123456.78"}, Case{"A002", "16777217", "16777217.0"}}) {
        ASSERT_EQ(enrol({.member = member(c.card, c.fee), .fee = yuan(c.fee), .handler = "张三"}),
                  EnrolmentOutcome::Enrolled)
            << c.card;
        EXPECT_EQ(scalar(std::string("SELECT SumFee FROM ys WHERE wldw = '") + c.card + "'"), c.stored);
        EXPECT_EQ(scalar(std::string("SELECT Price FROM cus WHERE CustomerNumber = '") + c.card + "'"),
                  c.stored);
    }
    EXPECT_EQ(scalar("SELECT YSBH || ' ' || BH || ' ' || status || ' ' || Descri || ' ' || Employee FROM ys "
                     "WHERE wldw = 'A001'"),
              "SKD2010527954 RHF2010527955 未完成 入会费 张三");
    EXPECT_EQ(count("SELECT count(*) FROM jf WHERE CustomerNumber IN ('A001', 'A002')"), 2);

    // A free category charges nothing; a number held by a member or by a card
    // account is refused and writes nothing.
    ASSERT_EQ(enrol({.member = member("B001"), .fee = Money(), .handler = "张三"}),
              EnrolmentOutcome::Enrolled);
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE wldw = 'B001'"), 0);
    exec("INSERT INTO jf (CustomerNumber, ZHYE) VALUES ('C001', 0)");
    for (const char* card : {"a001", "C001"}) {
        EXPECT_TRUE(cardTaken(card)) << card;
        EXPECT_EQ(enrol({.member = member(card, "10"), .fee = yuan("10"), .handler = "张三"}),
                  EnrolmentOutcome::CardTaken)
            << card;
    }
    EXPECT_EQ(count("SELECT count(*) FROM cus"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM ys WHERE SumFee = 10"), 0);
}

// Another desk stores the number and keeps its unit of work open until this
// enrolment has begun its own: the check inside the unit sees the number, so
// it is refused rather than held twice. The file is an older one whose rows
// keep the unique card keys from being added, so the check is the only guard.
TEST_F(EnrolmentFunctionTest, TheCardCheckRunsInsideTheUnitOfWork) {
    exec("DROP INDEX cus_card_unique; DROP INDEX jf_card_unique; "
         "INSERT INTO cus (CustomerNumber) VALUES ('X9'), ('x9'); "
         "INSERT INTO jf (CustomerNumber) VALUES ('X9'), ('x9')");
    // Tells when this thread's connection starts a unit of work.
    struct Begun {
        std::promise<void> promise;
        bool told = false;
    } begun;
    const auto connection = db::threadConnection(db::databasePath());
    sqlite3_trace_v2(
        db::asFile(*connection).handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
            auto& b = *static_cast<Begun*>(context);
            if (!b.told && std::string_view(static_cast<const char*>(sql)).starts_with("BEGIN")) {
                b.told = true;
                b.promise.set_value();
            }
            return 0;
        },
        &begun);

    std::promise<void> stored;
    std::thread otherDesk([&stored, began = begun.promise.get_future()] {
        db::UnitOfWork work;
        eTavecDBCall dbc;
        dbc.AddCus("D001", "赵六", "", "", "", "", "", "", "", "", "", "", "", "", "0", "", "", "", "", "",
                   "", "", "", "", "", "", "", "", "", "", "", "");
        dbc.AddJFNumber("D001");
        stored.set_value();
        // The enrolment waits for this desk's lock now (bounded, should it fail
        // before it begins).
        began.wait_for(std::chrono::seconds(30));
        work.commit();
    });
    stored.get_future().wait();
    std::optional<EnrolmentOutcome> outcome;
    EXPECT_NO_THROW(outcome = enrol({.member = member("D001", "10"), .fee = yuan("10"), .handler = "张三"}));
    otherDesk.join();
    sqlite3_trace_v2(db::asFile(*connection).handle(), 0, nullptr, nullptr);
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE name = 'cus_card_unique'"), 0);
    EXPECT_EQ(outcome, std::optional(EnrolmentOutcome::CardTaken));
    EXPECT_EQ(count("SELECT count(*) FROM cus WHERE CustomerNumber = 'D001'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jf WHERE CustomerNumber = 'D001'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ys"), 0);
}

// A number that the database's unique index refuses (here: a trigger gives
// the new card an account before the enrolment adds its own) is a taken
// card, not an engine error, and leaves nothing written.
TEST_F(EnrolmentFunctionTest, AUniqueIndexRefusingTheNumberIsATakenCard) {
    exec("CREATE UNIQUE INDEX test_jf_card_unique ON jf (CustomerNumber)");
    exec(onServer()
             ? "CREATE FUNCTION other_desk() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
               "INSERT INTO jf (CustomerNumber) VALUES (NEW.CustomerNumber); RETURN NULL; END $$; "
               "CREATE TRIGGER other_desk AFTER INSERT ON cus FOR EACH ROW EXECUTE FUNCTION other_desk()"
             : "CREATE TRIGGER other_desk AFTER INSERT ON cus BEGIN "
               "INSERT INTO jf (CustomerNumber) VALUES (NEW.CustomerNumber); END");
    EXPECT_EQ(enrol({.member = member("E001", "10"), .fee = yuan("10"), .handler = "张三"}),
              EnrolmentOutcome::CardTaken);
    EXPECT_EQ(count("SELECT count(*) FROM cus"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jf"), 0);

    // Any other failure is an error, and leaves nothing written either: the
    // fee's line cannot be written, on the file for a damaged page, on the
    // server for a plain error its trigger raises (no refused key).
    exec(onServer() ? "DROP TRIGGER other_desk ON cus; DROP FUNCTION other_desk()"
                    : "DROP TRIGGER other_desk");
    if (onServer())
        exec("CREATE FUNCTION test_ys_fails() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "RAISE EXCEPTION 'the disk failed'; END $$; CREATE TRIGGER test_ys_fails BEFORE INSERT ON ys "
             "FOR EACH ROW EXECUTE FUNCTION test_ys_fails()");
    else
        damageTable("ys");
    EXPECT_THROW(enrol({.member = member("E001", "10"), .fee = yuan("10"), .handler = "张三"}), db::DbError);
    EXPECT_EQ(count("SELECT count(*) FROM cus"), 0);
}

} // namespace
} // namespace tavik::test
