// Date and time boxes take what is typed after a mouse click, wherever the
// click left the cursor: the box shows the time typed, and the window stores it.

#include "WindowWalk.h"
#include "frontdesk/FrontDeskFixture.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QTest>

#include <deque>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// Clicks a box's text before its `at`th character (-1: after its end) and
// types `typed` into the box the click gave the focus to ("\b" is Backspace).
void clickAndType(QDateTimeEdit* box, int at, const QString& typed) {
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const int y = edit->height() / 2;
    const int position = at < 0 ? int(edit->text().size()) : at;
    QPoint point(edit->width() - 1, y);
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, y)) == position) {
            point.setX(x);
            break;
        }
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, point);
    QWidget* focused = QApplication::focusWidget();
    QWidget* target = focused && (focused == box || box->isAncestorOf(focused)) ? focused : box;
    for (const QChar c : typed) {
        if (c == u'\b') {
            QTest::keyClick(target, Qt::Key_Backspace);
        } else if (c.unicode() < 0x80) {
            QTest::keyClick(target, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
}

// The operator moves on to the next box.
void leave(QDateTimeEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Where a person clicks in a box: before each of its sections, and after its end.
std::vector<int> clickPlaces(const QDateTimeEdit* box) {
    std::vector<int> places;
    const QString text = box->text();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isDigit() && (i == 0 || !text[i - 1].isDigit()))
            places.push_back(int(i));
    places.push_back(-1);
    return places;
}

TEST(TimeBoxTest, TakesWhatIsTypedWhereverTheClickLeftTheCursor) {
    enum Box { Time, TimeWithSeconds, DateAndTime, Date };
    struct Case {
        Box box;
        const char* typed;
        const char* shown;
    };
    // The time box starts at 0:00, with seconds at 14:20:00, the date boxes at 2010-5-27 9:05:03.
    const Case cases[] = {
        {Time, "19:00", "19:00"},
        {Time, "20:00", "20:00"},
        {Time, "9:30", "9:30"},
        {Time, "930", "9:30"},
        {Time, "7:5", "7:05"},
        {Time, "12：05", "12:05"},
        {Time, "18\b9:00", "19:00"},
        {Time, "25", "2:00"},        // no hour 25: the 5 is refused
        {Time, "19:00:05", "19:00"}, // no seconds shown: refused
        {TimeWithSeconds, "9:30:00", "9:30:00"},
        {TimeWithSeconds, "19:45", "19:45:00"},
        {DateAndTime, "2011-6-1 19:00:00", "2011-6-1 19:00:00"},
        {DateAndTime, "2011-6-1", "2011-6-1 9:05:03"},
        {Date, "2011-6-1", "2011-6-1"},
        {Date, "2011-2-30", "2011-2-3"}, // no 30 February: the 0 is refused
    };
    for (const Case& c : cases) {
        QWidget window;
        QDateTimeEdit* box = nullptr;
        switch (c.box) {
        case Time:
            box = makeTimePicker(&window, QStringLiteral("DTPicker1"));
            break;
        case TimeWithSeconds:
            box = makeTimePicker(&window, QStringLiteral("DTPicker1"), TimeShown::Seconds);
            box->setTime(QTime(14, 20));
            break;
        case DateAndTime:
            box = makeDateTimePicker(&window, QStringLiteral("DTPicker1"));
            box->setDateTime(QDateTime(QDate(2010, 5, 27), QTime(9, 5, 3)));
            break;
        case Date:
            box = makeDatePicker(&window, QStringLiteral("DTPicker1"));
            break;
        }
        window.show();
        const QDateTime before = box->dateTime();
        // A date and time typed from the year is typed in its date; a time alone, in its time.
        const bool fromTheYear = QString::fromUtf8(c.typed).contains(u'-');
        for (const int at : clickPlaces(box)) {
            if (c.box == DateAndTime && (at >= 0 && at < box->text().indexOf(u' ')) != fromTheYear)
                continue;
            box->setDateTime(before);
            clickAndType(box, at, QString::fromUtf8(c.typed));
            leave(box);
            EXPECT_EQ(box->text(), QString::fromUtf8(c.shown)) << c.typed << " typed at " << at;
            EXPECT_EQ(box->locale().toString(box->dateTime(), box->displayFormat()),
                      QString::fromUtf8(c.shown))
                << c.typed << " typed at " << at;
        }
    }
}

TEST(TimeBoxTest, AClickOrAKeyOfItsOwnStartsTheTimeAgain) {
    QWidget window;
    QTimeEdit* box = makeTimePicker(&window, QStringLiteral("DTPicker1"));
    window.show();
    clickAndType(box, 0, QStringLiteral("19"));
    clickAndType(box, 3, QStringLiteral("8:15"));
    EXPECT_EQ(box->text(), QStringLiteral("8:15"));
    // Up steps the section the cursor is in; what is typed next is a time of its own.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClicks(box, QStringLiteral("6:40"));
    EXPECT_EQ(box->text(), QStringLiteral("6:40"));
}

// Every date-and-time and time box of a window, clicked before each section
// and after its end and typed into: "9:30" (with seconds "9:30:00") in a
// time, "2011-6-1 19:45:30" from a date. Each box is put back as it was.
QStringList typedIntoTimeBoxes(QWidget* window, QStringList& typedInto) {
    QStringList faults;
    for (auto* box : window->findChildren<QDateTimeEdit*>()) {
        if (!box->isVisibleTo(window) || !box->isEnabled() || box->isReadOnly() ||
            !(box->displayedSections() & QDateTimeEdit::TimeSections_Mask))
            continue;
        const QString name = window->objectName() + u'/' + where(box);
        if (typedInto.contains(name))
            continue;
        typedInto << name;
        const QDateTime kept = box->dateTime();
        const bool seconds = box->displayedSections() & QDateTimeEdit::SecondSection;
        const bool dated = box->displayedSections() & QDateTimeEdit::DateSections_Mask;
        for (const int at : clickPlaces(box)) {
            const bool inTheDate = dated && at >= 0 && at < box->text().indexOf(u' ');
            const QString typed = inTheDate ? QStringLiteral("2011-6-1 19:45:30")
                                  : seconds ? QStringLiteral("9:30:00")
                                            : QStringLiteral("9:30");
            const QDateTime expected(inTheDate ? QDate(2011, 6, 1) : kept.date(),
                                     inTheDate ? QTime(19, 45, 30) : QTime(9, 30));
            box->setDateTime(QDateTime(kept.date(), QTime(14, 20, 10)));
            clickAndType(box, at, typed);
            if (box->dateTime() != expected ||
                box->text() != box->locale().toString(expected, box->displayFormat()))
                faults << QStringLiteral("%1 clicked at %2 shows %3 after \"%4\"")
                              .arg(name)
                              .arg(at)
                              .arg(box->text(), typed);
        }
        box->setDateTime(kept);
    }
    return faults;
}

class TimeBoxWalk : public WindowWalk {};

TEST_F(TimeBoxWalk, EveryTimeBoxOfEveryWindowShowsTheTimeTypedAfterAClick) {
    fillEveryFrame();
    QStringList faults, typedInto;
    // On every page of a window's tabs.
    const WindowCheck check{[&](QWidget* window) {
                                return onEveryPage(
                                    window, [&](QWidget* w) { return typedIntoTimeBoxes(w, typedInto); });
                            },
                            {}};
    for (const QString& name : registeredWindows())
        if (!NotOpened.contains(name)) {
            boxes().clear();
            faults << walkRegistered(name, check);
        }
    EXPECT_EQ(faults, QStringList());
    // The walk reaches the time boxes its opening buttons lead to (the
    // lesson periods' and the appointments' are typed into below).
    for (const char* box : {"frmBCSZAdd/DTPicker1", "frmBCSZAdd/DTPicker2", "frmBCSZUpdate/DTPicker1",
                            "frmBCSZUpdate/DTPicker2", "frmPKAdd/DTPicker2", "frmPKAdd/DTPicker3",
                            "frmCJHD/DTPicker3", "frmTJ/DTPicker1", "frmTJ/DTPicker2"})
        EXPECT_TRUE(typedInto.contains(QString::fromUtf8(box))) << box << " not reached";
}

// A club with a coach, a course, an activity, and the main window open.
class TimeBoxStoredTest : public FrontDeskUiTest {
protected:
    using Step = std::function<void(QWidget*)>;

    // Opens a registered window, does each step in the window opened last
    // (each opening the next window), and hands the last window to `last`.
    void reach(const QString& name, std::deque<Step> steps, const Step& last) {
        through(std::move(steps), last, [&] { openWindow(name, &main()); });
    }

    // Types into each box after a click in its minutes, or its seconds, as a
    // person does who puts the cursor where the change is meant.
    static void typeAfterAClick(QWidget* window,
                                const std::vector<std::pair<const char*, const char*>>& typed) {
        for (const auto& [box, text] : typed) {
            auto* picker = child<QDateTimeEdit>(window, box);
            clickAndType(picker, int(picker->text().indexOf(u':')) + 2, QString::fromUtf8(text));
            leave(picker);
        }
    }

private:
    void through(std::deque<Step> steps, const Step& last, const std::function<void()>& open) {
        bool seen = false;
        whenOpen([&](QWidget* window) {
            seen = true;
            if (steps.empty()) {
                last(window);
            } else {
                const Step step = steps.front();
                steps.pop_front();
                through(std::move(steps), last, [&] { step(window); });
            }
            if (window->isVisible())
                qobject_cast<QDialog*>(window)->reject();
        });
        open();
        if (!seen) {
            forgetModals();
            ADD_FAILURE() << "a window did not open; boxes: " << boxTexts().join(u'|').toStdString();
        }
    }
};

TEST_F(TimeBoxStoredTest, TheTimesTypedAfterAClickAreTheTimesStored) {
    exec("INSERT INTO employee (EmployeeName, BZ) VALUES ('孙教练', '一组')");
    exec("INSERT INTO kcsz (BH, MC, LS) VALUES ('K1', '瑜伽', '张三')");
    exec("INSERT INTO hyhd (MC, DateOn, DateOff, BH, JHSJ, Status, Employee, Price) VALUES ('春季长跑', "
         "'2012-04-01 00:00:00', '2012-04-02 00:00:00', 'HDD1', '2012-03-20 00:00:00', '计划', '张三', 20)");
    main().nodeClick(QStringLiteral("排课"));
    mainList("lstPK")->selectRow(0);
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    mainList("lstHYHD")->selectRow(0);

    const auto press = [this](const char* button) {
        return [this, button](QWidget* w) { this->press(w, button); };
    };
    const auto add = [](const char* toolbar) {
        return [toolbar](QWidget* w) { chooseAction(toolbarButton(w, toolbar, Button::Add)); };
    };
    // 班次设置 新增
    reach(QStringLiteral("frmBCSZ"), {press("Command3")}, [this](QWidget* w) {
        set(w, "Text1", QStringLiteral("早班"));
        typeAfterAClick(w, {{"DTPicker1", "8:30"}, {"DTPicker2", "17:45"}});
        this->press(w, "Command1");
    });
    EXPECT_EQ(scalar("SELECT sj || '-' || sj1 FROM bcsz"), "8:30-17:45");
    // 课时设置 新增
    reach(QStringLiteral("frmKCSZ"), {press("Command5")}, [this](QWidget* w) {
        set(w, "Text2", QStringLiteral("KS1"));
        typeAfterAClick(w, {{"DTPicker1", "19:00"}, {"DTPicker2", "20:30"}});
        this->press(w, "Command1");
    });
    EXPECT_EQ(scalar("SELECT sksj || '-' || xksj FROM ks"), "19:0-20:30");
    // 排课
    reach(QStringLiteral("frmPKAdd"), {}, [this](QWidget* w) {
        typeAfterAClick(w, {{"DTPicker2", "19:00"}, {"DTPicker3", "20:00"}});
        this->press(w, "Command1");
    });
    EXPECT_EQ(scalar("SELECT sj || '-' || sj1 FROM pk"), "19：0-20：0");
    // 活动报名: the time with its seconds.
    reach(QStringLiteral("frmHYHDShow"), {add("Toolbar2")}, [this](QWidget* w) {
        set(w, "Text1", QStringLiteral("A01"));
        set(w, "Combo3", QStringLiteral("李四"));
        typeAfterAClick(w, {{"DTPicker3", "9:30:15"}});
        this->press(w, "Command1");
    });
    EXPECT_EQ(scalar("SELECT DateOn FROM bm"), "2012-03-15 09:30:15");
    // 私教预约: the member's appointment with the coach.
    reach(QStringLiteral("frmSJYY"),
          {[this](QWidget* w) {
               pick(w, "Combo1", QStringLiteral("会员卡号"));
               set(w, "Text1", QStringLiteral("A01"));
               this->press(w, "Command1");
               chooseAction(toolbarButton(w, "Toolbar13", Button::Add));
           },
           [this](QWidget* w) {
               pick(w, "Combo1", QStringLiteral("孙教练"));
               chooseAction(toolbarButton(w, "Toolbar13", Button::Add));
           }},
          [this](QWidget* w) {
              typeAfterAClick(w, {{"DTPicker2", "19:00"}, {"DTPicker4", "20:15"}});
              this->press(w, "Command4");
          });
    EXPECT_EQ(scalar("SELECT sj || '/' || sj1 FROM sjyy"), "2012-3-15 19:0/2012-3-15 20:15");
}

} // namespace
} // namespace tavik::test
