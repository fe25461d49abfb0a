// Date and time boxes take what is typed or pasted after a mouse click,
// wherever the click left the cursor: the box shows the date or time entered,
// or keeps its value when it cannot take what came in whole, and the window
// stores what it shows.

#include "WindowWalk.h"
#include "frontdesk/FrontDeskFixture.h"
#include "main/ListFrame.h"
#include "members/MemberWindows.h"
#include "ui/Controls.h"
#include "ui/TypedTime.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <deque>
#include <optional>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// Where the keys typed into a box go: the widget that has the focus.
QWidget* keysOf(QDateTimeEdit* box) {
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == box || box->isAncestorOf(focused)) ? focused : box;
}

// How an entry comes into a box: typed as a keyboard sends it, pasted with
// Ctrl+V or with Shift+Insert, or pasted with the paste item of the box's
// own menu.
enum class Entry { Typed, Pasted, PastedWithShiftInsert, PastedFromMenu };

// Clicks a box's text before its `at`th character (-1: after its end).
void clickAt(QDateTimeEdit* box, int at) {
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    clickInText(edit, at);
}

// Puts `text` on the clipboard, opens the box's menu with a right click and
// clicks its paste item (the one named with Ctrl+V).
void pasteFromMenu(QDateTimeEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    bool pasted = false;
    QTimer::singleShot(0, box, [&pasted] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text().endsWith(
                    QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)) &&
                action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(action).center());
                pasted = true;
            }
        if (menu->isVisible())
            menu->close();
    });
    auto* edit = box->findChild<QLineEdit*>();
    const QPoint at = edit->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &rightClick);
    EXPECT_TRUE(pasted) << "no paste item in the menu of " << box->text().toStdString();
}

// Types or pastes `text` into the box, as the keyboard sends it to the
// widget that has the focus, or with the box's menu.
void enter(QDateTimeEdit* box, const QString& text, Entry entry = Entry::Typed,
           Figures figures = Figures::Row) {
    switch (entry) {
    case Entry::Typed:
        typeAsKeyboard(keysOf(box), text, figures);
        break;
    case Entry::Pasted:
        pasteAsKeyboard(keysOf(box), text);
        break;
    case Entry::PastedWithShiftInsert:
        pasteAsKeyboard(keysOf(box), text, PasteKeys::ShiftInsert);
        break;
    case Entry::PastedFromMenu:
        pasteFromMenu(box, text);
        break;
    }
}

void clickAndEnter(QDateTimeEdit* box, int at, const QString& text, Entry entry = Entry::Typed) {
    clickAt(box, at);
    enter(box, text, entry);
}

// Ways into a box besides a click before one section, named by sections no
// click reaches: a click before each section and after the end, each in
// turn; a click and then Ctrl+A, the whole text selected.
constexpr auto Anywhere = QDateTimeEdit::NoSection;
constexpr auto WholeText = QDateTimeEdit::DateSections_Mask;

// Clicks a box and selects its whole text with Ctrl+A.
void selectWhole(QDateTimeEdit* box) {
    clickAt(box, 0);
    QTest::keyClick(keysOf(box), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(box->findChild<QLineEdit*>()->selectedText(), box->text());
}

// The operator moves on to the next box.
void leave(QDateTimeEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Where a person clicks in a box: before each of its sections, in their
// order, and after its end.
std::vector<int> clickPlaces(const QDateTimeEdit* box) {
    std::vector<int> places;
    const QString text = box->text();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isDigit() && (i == 0 || !text[i - 1].isDigit()))
            places.push_back(int(i));
    places.push_back(-1);
    return places;
}

// Where a person clicks to type into one section: before it.
int placeOf(const QDateTimeEdit* box, QDateTimeEdit::Section section) {
    const std::vector<int> places = clickPlaces(box);
    for (std::size_t i = 0; i + 1 < places.size() && int(i) < box->sectionCount(); ++i)
        if (box->sectionAt(int(i)) == section)
            return places[i];
    ADD_FAILURE() << box->text().toStdString() << " shows no section " << int(section);
    return -1;
}

// What the box shows, and its value in the box's own form.
QString shownBy(const QDateTimeEdit* box) {
    return box->text();
}
QString valueOf(const QDateTimeEdit* box) {
    return box->locale().toString(box->dateTime(), box->displayFormat());
}

TEST(TimeBoxTest, TakesWhatIsTypedOrPastedWholeOrKeepsItsValue) {
    enum Box { Time, TimeWithSeconds, DateAndTime, Date };
    enum How { Typed, Pasted, Either };
    struct Case {
        Box box;
        QDateTimeEdit::Section into; // the section clicked, Anywhere or WholeText
        How how;
        const char* entered;
        const char* shown;
        Figures figures = Figures::Row;
    };
    // The time box starts at 0:00, with seconds at 14:20:00, the date boxes at
    // 2010-5-27 9:05:03: a row that shows these shows the box kept its value.
    const Case cases[] = {
        // A whole time or date, wherever the click left the cursor.
        {Time, Anywhere, Either, "19:00", "19:00"},
        {Time, Anywhere, Either, "20:00", "20:00"},
        {Time, Anywhere, Either, "9:30", "9:30"},
        {Time, Anywhere, Either, "930", "9:30"},
        {Time, Anywhere, Either, "1930", "19:30"},
        {Time, Anywhere, Either, "7:5", "7:05"},
        {Time, Anywhere, Either, "12：05", "12:05"}, // an input method's colon
        {Time, Anywhere, Either, "9.30", "9:30"},    // "." or the run "930" alike
        {Time, Anywhere, Either, "7.5", "7:05"},     // "." as ":", not the run "75"
        {Time, Anywhere, Either, "1.5", "1:05"},     // not the run "15"
        {Time, Anywhere, Typed, "19:30", "19:30", Figures::Keypad},
        {Time, Anywhere, Typed, "18\b9:00", "19:00"},
        {Time, Anywhere, Pasted, " 19:30\n", "19:30"}, // as copied from a list cell
        {Time, WholeText, Either, "19：30", "19:30"},
        {TimeWithSeconds, Anywhere, Either, "9:30:00", "9:30:00"},
        {TimeWithSeconds, Anywhere, Either, "19:45", "19:45:00"},
        {DateAndTime, Anywhere, Either, "2011-6-1 19:00:00", "2011-6-1 19:00:00"},
        {DateAndTime, Anywhere, Either, "2026-12-14 08:00", "2026-12-14 8:00:00"},
        {DateAndTime, Anywhere, Either, "2026-12-14 23:59:59", "2026-12-14 23:59:59"},
        {DateAndTime, Anywhere, Either, "2011-6-1", "2011-6-1 9:05:03"},
        {DateAndTime, Anywhere, Either, "19:30", "2010-5-27 19:30:00"},
        {DateAndTime, Anywhere, Either, "２０２６－１２－１４　０８：００",
         "2026-12-14 8:00:00"}, // full-width
        {DateAndTime, WholeText, Either, "2026-12-15", "2026-12-15 9:05:03"},
        {Date, Anywhere, Either, "2011-6-1", "2011-6-1"},
        {Date, Anywhere, Either, "2011/6/1", "2011-6-1"},
        {Date, Anywhere, Either, "20110601", "2011-6-1"},
        {Date, WholeText, Either, "2026-12-15", "2026-12-15"},
        // A year of two figures is one of this century; month and day alone
        // keep the year shown; 年, 月 and 日 end their sections.
        {Date, Anywhere, Either, "26-12-15", "2026-12-15"},
        {Date, Anywhere, Either, "26/12/15", "2026-12-15"},
        {Date, Anywhere, Either, "12-15", "2010-12-15"},
        {Date, Anywhere, Either, "3-15", "2010-3-15"},
        {Date, Anywhere, Either, "2026年12月15日", "2026-12-15"},
        {Date, Anywhere, Either, "26年3月5日", "2026-3-5"},
        {Date, Anywhere, Either, "12月15日", "2010-12-15"},
        {DateAndTime, Anywhere, Either, "12-15", "2010-12-15 9:05:03"},
        {DateAndTime, Anywhere, Either, "2026年12月15日 8:00", "2026-12-15 8:00:00"},
        // 24:00 is midnight where the box holds a time of day; with a date it
        // would be the next day's, and is refused.
        {Time, Anywhere, Either, "24:00", "0:00"},
        {TimeWithSeconds, Anywhere, Either, "24:00", "0:00:00"},
        {TimeWithSeconds, Anywhere, Either, "2400", "0:00:00"},
        {TimeWithSeconds, Anywhere, Either, "24:30", "14:20:00"},
        {DateAndTime, Anywhere, Either, "24:00", "2010-5-27 9:05:03"},
        // A figure never spills past its section: after a separator each
        // section ends at a separator; in a run of figures alone only the
        // first may be left after one figure ("930").
        {TimeWithSeconds, Anywhere, Either, "23:60", "14:20:00"},
        {TimeWithSeconds, Anywhere, Either, "2360", "14:20:00"},
        {TimeWithSeconds, Anywhere, Either, "8:75", "14:20:00"},
        {TimeWithSeconds, Anywhere, Either, "23:595", "14:20:00"},
        {TimeWithSeconds, Anywhere, Either, "7:5", "7:05:00"},
        {TimeWithSeconds, Anywhere, Either, "7.5", "7:05:00"},
        {TimeWithSeconds, Anywhere, Either, "930", "9:30:00"},
        {TimeWithSeconds, Anywhere, Either, "93015", "9:30:15"},
        {Time, Anywhere, Either, "23:60", "0:00"},
        {Time, Anywhere, Either, "2360", "0:00"},
        {DateAndTime, Anywhere, Either, "2026-12-15 23:60", "2010-5-27 9:05:03"},
        {DateAndTime, Anywhere, Either, "23:60", "2010-5-27 9:05:03"},
        {DateAndTime, Anywhere, Either, "8:75", "2010-5-27 9:05:03"},
        {Date, Anywhere, Either, "12-45", "2010-5-27"},
        {Date, Anywhere, Either, "12-4", "2010-12-4"},
        {Date, Anywhere, Either, "2026-3-15", "2026-3-15"},
        // What cannot be read whole leaves the value as it was.
        {Time, Anywhere, Either, "19:00:05", "0:00"}, // no seconds shown
        {TimeWithSeconds, Anywhere, Either, "25:10", "14:20:00"},
        {Date, Anywhere, Either, "2011-2-30", "2010-5-27"},                // no 30 February
        {DateAndTime, Anywhere, Either, "2011-2-30", "2010-5-27 9:05:03"}, // nor 3 February at 0 o'clock
        {Date, Anywhere, Either, "2026-13-15", "2010-5-27"},
        {Date, Anywhere, Either, "2026-12-15 8:00", "2010-5-27"}, // no time in a date box
        {Date, Anywhere, Either, "明天", "2010-5-27"},
        {Date, QDateTimeEdit::DaySection, Pasted, "2026", "2010-5-27"}, // a year with no month and day
        {Date, QDateTimeEdit::YearSection, Either, "26", "2010-5-27"},
        // Figures that make no whole one go into the section clicked.
        {Time, QDateTimeEdit::HourSection, Either, "9", "9:00"},
        {Time, QDateTimeEdit::HourSection, Either, "25", "0:00"},  // no hour 25
        {Time, QDateTimeEdit::HourSection, Typed, "25\b", "2:00"}, // the refused 5 taken back
        {Time, QDateTimeEdit::MinuteSection, Either, "45", "0:45"},
        // A figure the clicked section cannot take once full moves into no
        // other section: typed, the section keeps what it took and the rest
        // is refused; pasted, the whole is refused. More figures may still
        // make a whole time ("753" is 7:53).
        {Time, QDateTimeEdit::MinuteSection, Typed, "99", "0:09"}, // no minute 99
        {Time, QDateTimeEdit::MinuteSection, Pasted, "99", "0:00"},
        {TimeWithSeconds, QDateTimeEdit::MinuteSection, Typed, "75", "14:07:00"}, // never 14:07:05
        {TimeWithSeconds, QDateTimeEdit::MinuteSection, Pasted, "75", "14:20:00"},
        {TimeWithSeconds, QDateTimeEdit::HourSection, Typed, "75", "7:20:00"}, // never 7:05:00
        {TimeWithSeconds, QDateTimeEdit::MinuteSection, Typed, "753", "7:53:00"},
        {DateAndTime, QDateTimeEdit::MinuteSection, Typed, "75", "2010-5-27 9:07:03"},
        {Date, QDateTimeEdit::YearSection, Typed, "202712", "2027-5-27"}, // never 2027-12-27
        {Date, QDateTimeEdit::DaySection, Typed, "2026", "2010-5-20"},
        {TimeWithSeconds, QDateTimeEdit::MinuteSection, Either, "45", "14:45:00"},
        {TimeWithSeconds, QDateTimeEdit::SecondSection, Either, "7", "14:20:07"},
        {DateAndTime, QDateTimeEdit::DaySection, Either, "20", "2010-5-20 9:05:03"},
        {DateAndTime, QDateTimeEdit::YearSection, Either, "2027", "2027-5-27 9:05:03"},
        {Date, QDateTimeEdit::DaySection, Either, "20", "2010-5-20"},
        {Date, QDateTimeEdit::DaySection, Either, "32", "2010-5-27"}, // no day 32: the day kept
        {DateAndTime, QDateTimeEdit::DaySection, Either, "32", "2010-5-27 9:05:03"},
        {Date, QDateTimeEdit::YearSection, Either, "2027", "2027-5-27"},
        {Date, QDateTimeEdit::MonthSection, Either, "2", "2010-2-27"},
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
            box->setDate(QDate(2010, 5, 27));
            break;
        }
        window.show();
        const QDateTime before = box->dateTime();
        std::vector<int> places{0};
        if (c.into == Anywhere)
            places = clickPlaces(box);
        else if (c.into != WholeText)
            places = {placeOf(box, c.into)};
        std::vector<Entry> entries{Entry::Typed, Entry::Pasted, Entry::PastedWithShiftInsert,
                                   Entry::PastedFromMenu};
        if (c.how == Typed)
            entries = {Entry::Typed};
        else if (c.how == Pasted)
            entries = {Entry::Pasted, Entry::PastedWithShiftInsert, Entry::PastedFromMenu};
        for (const Entry entry : entries)
            for (const int at : places) {
                box->setDateTime(before);
                const char* how = entry == Entry::Typed                   ? " typed at "
                                  : entry == Entry::Pasted                ? " pasted at "
                                  : entry == Entry::PastedWithShiftInsert ? " pasted with Shift+Insert at "
                                                                          : " pasted from the menu at ";
                if (c.into == WholeText)
                    selectWhole(box);
                else
                    clickAt(box, at);
                enter(box, QString::fromUtf8(c.entered), entry, c.figures);
                leave(box);
                EXPECT_EQ(shownBy(box), QString::fromUtf8(c.shown)) << c.entered << how << at;
                EXPECT_EQ(valueOf(box), QString::fromUtf8(c.shown)) << c.entered << how << at;
            }
    }
}

// Each entry a box refuses beeps once, typed or pasted: a figure the clicked
// section cannot take once full ("75" on the minute: the 7 kept, the 5
// refused), a figure past the section's largest value ("32" on the day, "25"
// on the hour), a time that cannot be read whole. What the box takes makes
// no sound, "753" on the minute too, whose 5 went on to make 7:53.
TEST(TimeBoxTest, EachEntryRefusedBeepsOnce) {
    enum Box { Time, TimeWithSeconds, Date };
    const struct {
        Box box;
        QDateTimeEdit::Section into;
        Entry entry;
        const char* entered;
        int beeps;
    } cases[] = {
        {TimeWithSeconds, QDateTimeEdit::MinuteSection, Entry::Typed, "75", 1},
        {TimeWithSeconds, QDateTimeEdit::MinuteSection, Entry::Pasted, "75", 1},
        {TimeWithSeconds, QDateTimeEdit::HourSection, Entry::Typed, "75", 1},
        {Date, QDateTimeEdit::DaySection, Entry::Typed, "32", 1},
        {Date, QDateTimeEdit::DaySection, Entry::Pasted, "32", 1},
        {Time, QDateTimeEdit::HourSection, Entry::Typed, "25", 1},
        {Time, QDateTimeEdit::HourSection, Entry::Typed, "25\b", 1},
        {TimeWithSeconds, QDateTimeEdit::HourSection, Entry::Typed, "23:60", 1},
        {TimeWithSeconds, QDateTimeEdit::MinuteSection, Entry::Typed, "753", 0},
        {TimeWithSeconds, QDateTimeEdit::MinuteSection, Entry::Typed, "45", 0},
        {Date, QDateTimeEdit::DaySection, Entry::Typed, "20", 0},
        {Time, QDateTimeEdit::HourSection, Entry::Typed, "19:00", 0},
    };
    int beeps = 0;
    setBeepListener([&beeps] { ++beeps; });
    for (const auto& c : cases) {
        QWidget window;
        QDateTimeEdit* box = nullptr;
        if (c.box == Date)
            box = makeDatePicker(&window, QStringLiteral("DTPicker1"));
        else
            box = makeTimePicker(&window, QStringLiteral("DTPicker1"),
                                 c.box == Time ? TimeShown::Minutes : TimeShown::Seconds);
        window.show();
        beeps = 0;
        clickAt(box, placeOf(box, c.into));
        enter(box, QString::fromUtf8(c.entered), c.entry);
        leave(box);
        EXPECT_EQ(beeps, c.beeps) << c.entered << (c.entry == Entry::Typed ? " typed" : " pasted");
    }
    setBeepListener({});
}

// A key pressed and released alone, as a keyboard sends it.
void pressAlone(QWidget* target, Qt::Key key, Qt::KeyboardModifiers held) {
    QKeyEvent press(QEvent::KeyPress, key, held);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST(TimeBoxTest, KeysThatTypeNothingNeitherEndNorResetAnEntry) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        const char* name;
    };
    const Key keys[] = {
        {Qt::Key_Shift, Qt::ShiftModifier, "Shift"},    {Qt::Key_CapsLock, Qt::NoModifier, "Caps Lock"},
        {Qt::Key_NumLock, Qt::NoModifier, "Num Lock"},  {Qt::Key_AltGr, Qt::GroupSwitchModifier, "AltGr"},
        {Qt::Key_Control, Qt::ControlModifier, "Ctrl"}, {Qt::Key_Alt, Qt::AltModifier, "Alt"},
        {Qt::Key_Meta, Qt::MetaModifier, "Meta"},
    };
    for (const Key& k : keys) {
        QWidget window;
        QTimeEdit* box = makeTimePicker(&window, QStringLiteral("DTPicker1"));
        window.show();
        // "1930" typed after a click on the minute, the key pressed alone twice on the way.
        clickAndEnter(box, placeOf(box, QDateTimeEdit::MinuteSection), QStringLiteral("19"));
        pressAlone(keysOf(box), k.key, k.held);
        typeAsKeyboard(keysOf(box), QStringLiteral("3"));
        pressAlone(keysOf(box), k.key, k.held);
        typeAsKeyboard(keysOf(box), QStringLiteral("0"));
        EXPECT_EQ(shownBy(box), QStringLiteral("19:30")) << k.name;
    }
}

TEST(TimeBoxTest, AClickOrAKeyOfItsOwnStartsTheTimeAgain) {
    QWidget window;
    QTimeEdit* box = makeTimePicker(&window, QStringLiteral("DTPicker1"));
    window.show();
    clickAndEnter(box, 0, QStringLiteral("19"));
    clickAndEnter(box, 3, QStringLiteral("8:15"));
    EXPECT_EQ(shownBy(box), QStringLiteral("8:15"));
    // Up steps the section the cursor is in; what is typed next is a time of its own.
    QTest::keyClick(box, Qt::Key_Up);
    typeAsKeyboard(box, QStringLiteral("6:40"));
    EXPECT_EQ(shownBy(box), QStringLiteral("6:40"));
}

// Every date, time and date-and-time box of a window, clicked before each
// section and after its end and typed into, then pasted into, as a keyboard
// does: a whole date ("2011-6-1", with its time "2011-6-1 19:45:30"), a whole
// time ("9:30" and "9：30", with seconds "9:30:00"); what no box can take
// ("2011-2-30", "25:00", and "12-45" and "23:60", whose figures would spill
// into the next section), which leaves its value; "24:00", midnight in a box
// of a time of day and refused beside a date; and after a click on the day
// "20" (in a time box, on the minute "45"); on the minute "75", of which the
// minute keeps the 7 typed and a paste nothing. Each box is put back as it was.
QStringList enteredIntoDateAndTimeBoxes(QWidget* window, QStringList& enteredInto) {
    QStringList faults;
    for (auto* box : window->findChildren<QDateTimeEdit*>()) {
        if (!box->isVisibleTo(window) || !box->isEnabled() || box->isReadOnly())
            continue;
        const QString name = window->objectName() + u'/' + where(box);
        if (enteredInto.contains(name))
            continue;
        enteredInto << name;
        const QDateTime kept = box->dateTime();
        const QDateTime start(QDate(2010, 5, 1), QTime(14, 20, 10));
        box->setDateTime(start);
        const auto sections = box->displayedSections();
        const bool seconds = sections & QDateTimeEdit::SecondSection;
        const bool dated = sections & QDateTimeEdit::DateSections_Mask;
        const bool timed = sections & QDateTimeEdit::TimeSections_Mask;
        struct Case {
            int at;
            QString entered;
            QDateTime expected;
            std::optional<QDateTime> pasted{}; // when a paste gives another value
        };
        std::vector<Case> cases;
        for (const int at : clickPlaces(box)) {
            if (dated) {
                cases.push_back({at, timed ? QStringLiteral("2011-6-1 19:45:30") : QStringLiteral("2011-6-1"),
                                 QDateTime(QDate(2011, 6, 1), timed ? QTime(19, 45, 30) : start.time())});
                cases.push_back({at, QStringLiteral("2011-2-30"), start});
                cases.push_back({at, QStringLiteral("12-45"), start});
            }
            if (timed) {
                for (const QString& time : {QStringLiteral("9:30:00"), QStringLiteral("9：30：00")})
                    cases.push_back(
                        {at, seconds ? time : time.left(4), QDateTime(start.date(), QTime(9, 30))});
                cases.push_back({at, QStringLiteral("25:00"), start});
                cases.push_back({at, QStringLiteral("23:60"), start});
                cases.push_back(
                    {at, QStringLiteral("24:00"), dated ? start : QDateTime(start.date(), QTime(0, 0))});
            }
        }
        if (dated)
            cases.push_back(
                {placeOf(box, QDateTimeEdit::DaySection), QStringLiteral("20"), start.addDays(19)});
        else
            cases.push_back({placeOf(box, QDateTimeEdit::MinuteSection), QStringLiteral("45"),
                             QDateTime(start.date(), QTime(14, 45, 10))});
        if (timed)
            cases.push_back({placeOf(box, QDateTimeEdit::MinuteSection), QStringLiteral("75"),
                             QDateTime(start.date(), QTime(14, 7, 10)), start});
        for (const Entry entry : {Entry::Typed, Entry::Pasted})
            for (const Case& c : cases) {
                box->setDateTime(start);
                clickAndEnter(box, c.at, c.entered, entry);
                leave(box);
                const QDateTime meant = entry == Entry::Pasted ? c.pasted.value_or(c.expected) : c.expected;
                // A date of birth takes no day after today: a later one is refused too.
                const QDateTime taken = meant > box->maximumDateTime() ? start : meant;
                const QString expected = box->locale().toString(taken, box->displayFormat());
                if (shownBy(box) != expected || valueOf(box) != expected)
                    faults << QStringLiteral("%1 clicked at %2 shows %3 after \"%4\" %5")
                                  .arg(name)
                                  .arg(c.at)
                                  .arg(box->text(), c.entered,
                                       entry == Entry::Typed ? QStringLiteral("typed")
                                                             : QStringLiteral("pasted"));
            }
        box->setDateTime(kept);
    }
    return faults;
}

class TimeBoxWalk : public WindowWalk {};

TEST_F(TimeBoxWalk, EveryDateAndTimeBoxOfEveryWindowTakesWhatIsTypedOrPastedAfterAClick) {
    fillEveryFrame();
    QStringList faults, enteredInto;
    // On every page of a window's tabs.
    const WindowCheck check{[&](QWidget* window) {
                                return onEveryPage(window, [&](QWidget* w) {
                                    return enteredIntoDateAndTimeBoxes(w, enteredInto);
                                });
                            },
                            {}};
    faults << walkEveryWindow(check);
    EXPECT_EQ(faults, QStringList());
    // The walk reaches the boxes of every kind of window, those its opening
    // buttons lead to among them (the lesson periods' and the appointments'
    // time boxes are typed into below): shifts, schedule, sign-up, profit,
    // rota, training, statistics, stock and goods documents.
    for (const char* box : {"frmBCSZAdd/DTPicker1", "frmBCSZAdd/DTPicker2", "frmBCSZUpdate/DTPicker1",
                            "frmBCSZUpdate/DTPicker2", "frmPKAdd/DTPicker2", "frmPKAdd/DTPicker3",
                            "frmCJHD/DTPicker3", "frmTJ/DTPicker1", "frmTJ/DTPicker2", "frmPBAdd/DTPicker1",
                            "frmSJGMAdd/DTPicker1", "frmBuPo/Frame3/DTPicker1", "frmRKDAdd/DTPicker1",
                            "frmZKD/DTPicker1", "frmCGAdd/DTPicker1", "frmLSTHAdd/DTPicker1"})
        EXPECT_TRUE(enteredInto.contains(QString::fromUtf8(box))) << box << " not reached";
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
            clickAndEnter(picker, int(picker->text().indexOf(u':')) + 2, QString::fromUtf8(text));
            leave(picker);
        }
    }

    // Types or pastes into a box after a click before one of its sections,
    // or with its whole text selected (WholeText).
    static void enterInto(QWidget* window, const char* box, QDateTimeEdit::Section into, const char* text,
                          Entry entry = Entry::Typed) {
        auto* picker = child<QDateTimeEdit>(window, box);
        if (into == WholeText)
            selectWhole(picker);
        else
            clickAt(picker, placeOf(picker, into));
        enter(picker, QString::fromUtf8(text), entry);
        leave(picker);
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

TEST_F(TimeBoxStoredTest, TheDatesAndTimesEnteredAreTheOnesStored) {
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
    // 班次设置 新增, the dialog kept open, one shift stored by each 确定: a
    // shift to midnight, typed after a click on the hour and on the minute,
    // and an end pasted, then kept when what is typed next is refused.
    exec("DELETE FROM bcsz");
    reach(QStringLiteral("frmBCSZ"), {press("Command3")}, [this](QWidget* w) {
        set(w, "Text1", QStringLiteral("晚班"));
        enterInto(w, "DTPicker1", QDateTimeEdit::HourSection, "16:00");
        enterInto(w, "DTPicker2", QDateTimeEdit::HourSection, "24:00");
        this->press(w, "Command1");
        enterInto(w, "DTPicker2", QDateTimeEdit::MinuteSection, "22:30", Entry::Pasted);
        this->press(w, "Command1");
        enterInto(w, "DTPicker2", QDateTimeEdit::MinuteSection, "24:00");
        this->press(w, "Command1");
        enterInto(w, "DTPicker2", QDateTimeEdit::HourSection, "22:30");
        enterInto(w, "DTPicker2", QDateTimeEdit::HourSection, "25:00");
        EXPECT_EQ(child<QDateTimeEdit>(w, "DTPicker2")->text(), QStringLiteral("22:30"));
        this->press(w, "Command1");
    });
    EXPECT_EQ(scalar("SELECT group_concat(sj || '-' || sj1, '|') FROM (SELECT * FROM bcsz ORDER BY bcszID)"),
              "16:0-0:0|16:0-22:30|16:0-0:0|16:0-22:30");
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
    // 活动报名: the time with its seconds, then after a click in its minutes
    // "23:60", refused (never 23:06:00), or "75", of which the minute keeps
    // the 7 and the seconds stay (never 9:07:05).
    for (const auto& [typed, stored] :
         {std::pair{"23:60", "2012-03-15 09:30:15"}, std::pair{"75", "2012-03-15 09:07:15"}}) {
        exec("DELETE FROM bm");
        reach(QStringLiteral("frmHYHDShow"), {add("Toolbar2")}, [this, typed = typed](QWidget* w) {
            set(w, "Text1", QStringLiteral("A01"));
            set(w, "Combo3", QStringLiteral("李四"));
            typeAfterAClick(w, {{"DTPicker3", "9:30:15"}, {"DTPicker3", typed}});
            this->press(w, "Command1");
        });
        EXPECT_EQ(scalar("SELECT DateOn FROM bm"), stored) << typed;
    }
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
    // 经营统计: one day's income, bounded by date-and-time typed whole.
    exec("INSERT INTO ys (YSBH, wldw, status, FK, FKSJ) VALUES ('SKD1', 'A01', '完成', 1367, "
         "'2026-12-14 12:00:00'), ('SKD2', 'A01', '完成', 500, '2026-12-14 07:59:59'), ('SKD3', 'A01', "
         "'完成', "
         "700, '2026-12-15 00:00:00')");
    reach(QStringLiteral("frmTJ"), {}, [this](QWidget* w) {
        typeAfterAClick(w, {{"DTPicker1", "2026-12-14 08:00"},
                            {"DTPicker2", "2026-12-14 23:59:59"},
                            {"DTPicker2", "2026-12-15 23:60"}}); // refused: no 23:06:00 of the next day
        this->press(w, "Command2");
        EXPECT_EQ(child<QLabel>(w, "Label6")->text(), QStringLiteral("1367"));
    });
    // 遗失换卡: the day of the new card, typed with a year of two figures, as
    // month and day alone, or pasted over the whole date.
    exec("INSERT INTO cus (CustomerNumber, CustomerName, Status) VALUES ('C03', '钱七', '使用')");
    const struct {
        const char* card;
        QDateTimeEdit::Section into;
        Entry entry;
        const char* date;
    } replaced[] = {{"A01", QDateTimeEdit::DaySection, Entry::Typed, "26-12-15"},
                    {"B02", QDateTimeEdit::DaySection, Entry::Typed, "12-15"},
                    {"C03", WholeText, Entry::Pasted, "2026-12-16"}};
    for (const auto& r : replaced)
        reach(QStringLiteral("frmYSHK"), {}, [this, &r](QWidget* w) {
            set(w, "Text1", QString::fromUtf8(r.card));
            set(w, "Text2", QStringLiteral("N") + QString::fromUtf8(r.card));
            pick(w, "Combo1", QStringLiteral("张三"));
            enterInto(w, "DTPicker1", r.into, r.date, r.entry);
            this->press(w, "Command2"); // 确定
        });
    EXPECT_EQ(scalar("SELECT group_concat(XKH || ' ' || DateOn, '|') FROM (SELECT * FROM hk ORDER BY XKH)"),
              "NA01 2026-12-15 00:00:00|NB02 2012-12-15 00:00:00|NC03 2026-12-16 00:00:00");
}

// Opens a date box's calendar as a person does: a click on the box's arrow.
void openCalendar(QDateTimeEdit* box) {
    QStyleOptionComboBox arrow; // the box finds its arrow as a combo box's
    arrow.initFrom(box);
    arrow.editable = true;
    arrow.subControls = QStyle::SC_All;
    const QRect at = box->style()->subControlRect(QStyle::CC_ComboBox, &arrow, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, at.center());
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "no calendar opened";
}

// Keys as the keyboard sends them to a window: with a calendar open, to the calendar.
void pressKeys(QWidget* window, const QString& figures, std::initializer_list<Qt::Key> then) {
    for (const QChar c : figures)
        QTest::keyClick(window->windowHandle(), Qt::Key(c.unicode()));
    for (const Qt::Key key : then)
        QTest::keyClick(window->windowHandle(), key);
}

// Figures typed into a date box's open calendar once went into the
// calendar's own small editor: "45" and Enter gave 2045, "2027" in a date of
// birth today. They change nothing; the arrows and Enter pick the day shown,
// and the window stores it.
TEST_F(TimeBoxStoredTest, FiguresTypedIntoAnOpenCalendarChangeNothing) {
    reach(QStringLiteral("frmYSHK"), {}, [this](QWidget* w) {
        set(w, "Text1", QStringLiteral("A01"));
        set(w, "Text2", QStringLiteral("NA01"));
        pick(w, "Combo1", QStringLiteral("张三"));
        auto* picker = child<QDateEdit>(w, "DTPicker1");
        ASSERT_EQ(picker->date(), QDate(2012, 3, 15));
        for (const char* typed : {"45", "7", "2027", "20261216"}) {
            openCalendar(picker);
            pressKeys(w, QString::fromUtf8(typed), {Qt::Key_Return});
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << typed << ": the calendar stayed open";
            EXPECT_EQ(picker->date(), QDate(2012, 3, 15)) << typed;
        }
        openCalendar(picker);
        pressKeys(w, {}, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
        EXPECT_EQ(picker->date(), QDate(2012, 3, 23));
        this->press(w, "Command2"); // 确定
    });
    EXPECT_EQ(scalar("SELECT XKH || ' ' || DateOn FROM hk"), "NA01 2012-03-23 00:00:00");
}

// A date box makes its calendar only as the clerk opens it: Qt makes the
// calendar, a millisecond and more a box, on the first ask for it, and the
// boxes once asked on every change, or as they were first clicked or typed
// into, so that typing a period into 支出统计 and pressing 确定 made both
// boxes' calendars. A day picked in the calendar is still an entry typed: a
// window holding entries asks before it is left.
TEST_F(TimeBoxStoredTest, ADateBoxMakesItsCalendarOnlyAsTheClerkOpensIt) {
    const auto calendarOf = [](QWidget* box) { return box->findChild<QCalendarWidget*>(); };
    reach(QStringLiteral("frmCuPo"), {}, [&](QWidget* w) {
        ASSERT_TRUE(showActive(w));
        enterInto(w, "DTPicker1", QDateTimeEdit::DaySection, "2-1");
        enterInto(w, "DTPicker2", WholeText, "2012-3-14");
        clickWithMouse(w, "Command2"); // 确定
        EXPECT_EQ(child<QDateEdit>(w, "DTPicker1")->date(), QDate(2012, 2, 1));
        EXPECT_EQ(child<QDateEdit>(w, "DTPicker2")->date(), QDate(2012, 3, 14));
        EXPECT_EQ(calendarOf(child<QDateEdit>(w, "DTPicker1")), nullptr);
        EXPECT_EQ(calendarOf(child<QDateEdit>(w, "DTPicker2")), nullptr);
    });
    reach(QStringLiteral("frmYSHK"), {}, [&](QWidget* w) {
        ASSERT_TRUE(showActive(w));
        auto* picker = child<QDateEdit>(w, "DTPicker1");
        openCalendar(picker);
        ASSERT_NE(calendarOf(picker), nullptr);
        pressKeys(w, {}, {Qt::Key_Right, Qt::Key_Return});
        EXPECT_EQ(picker->date(), QDate(2012, 3, 16));
        answer(QMessageBox::Yes);
        closeAsDesktop(w);
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("输入的内容尚未保存，您是否确定要离开")});
    });
}

// Every date of birth, the front desk's and the courses' member frame among
// them (once a plain date box, which no test told apart), follows the
// library's clock, here at a day other than the machine's: a year of two
// figures is the latest such year not after the library's, a day after the
// library's today is refused, typed or picked in the calendar.
TEST_F(TimeBoxStoredTest, EveryDateOfBirthIsNeverAfterTheLibrarysToday) {
    Clock::setFixed(DateTime{2019, 6, 20, 10, 0, 0});
    const QDate kept(1980, 5, 6);
    const auto check = [&](QWidget* w) {
        SCOPED_TRACE(w->objectName().toStdString());
        auto* born = child<QDateEdit>(w, "DTPicker4");
        ASSERT_NE(born, nullptr);
        const struct {
            const char* typed;
            QDate born;
        } cases[] = {
            {"20-1-1", QDate(1920, 1, 1)},   // 2020 is after the library's year
            {"19-6-20", QDate(2019, 6, 20)}, // the library's today
            {"2019-6-21", kept},             // its tomorrow, refused
            {"2026-1-1", kept},
        };
        for (const auto& c : cases) {
            born->setDate(kept);
            clickAndEnter(born, 0, QString::fromUtf8(c.typed));
            leave(born);
            EXPECT_EQ(born->date(), c.born) << c.typed;
        }
        // In the calendar the library's today is the latest day too, and
        // figures change nothing: Enter picks the day shown.
        for (const auto& [from, figures, key] :
             {std::tuple{QDate(2019, 6, 20), "", Qt::Key_Right}, std::tuple{kept, "2027", Qt::Key_Return}}) {
            born->setDate(from);
            openCalendar(born);
            pressKeys(w, QString::fromUtf8(figures), {key, Qt::Key_Return});
            EXPECT_EQ(born->date(), from) << figures << " and " << QKeySequence(key).toString().toStdString();
        }
    };
    for (const char* window : {"frmJC", "frmJSJL", "frmYY"})
        reach(QString::fromUtf8(window), {}, check);
    ui::MemberAddWindow add(&main());
    add.show();
    check(&add);
    ui::MemberEditWindow edit(&main(),
                              std::stoll(scalar("SELECT cusID FROM cus WHERE CustomerNumber = 'A01'")));
    edit.show();
    openTab(&edit, "SSTab1", 0); // it opens on the charges not settled
    check(&edit);
}

} // namespace
} // namespace tavik::test
