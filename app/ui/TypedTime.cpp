#include "ui/TypedTime.h"

#include "core/Clock.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavik::ui {
namespace {

std::function<void()>& beepListener() {
    static std::function<void()> listener;
    return listener;
}

// The toolkit's cue for a refusal: the desktop's beep, and the listener's.
void beep() {
    QApplication::beep();
    if (beepListener())
        beepListener()();
}

using Section = QDateTimeEdit::Section;

enum class Part { Date, Time };

Part partOf(Section section) {
    return section == QDateTimeEdit::YearSection || section == QDateTimeEdit::MonthSection ||
                   section == QDateTimeEdit::DaySection
               ? Part::Date
               : Part::Time;
}

// A character as a keyboard without an input method types it: an input
// method's full-width forms ("：", "１", the full-width blank) and its "。".
QChar asTyped(QChar c) {
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
        return QChar(c.unicode() - 0xFEE0);
    if (c == u'\u3000')
        return u' ';
    return c == u'。' ? QChar(u'.') : c;
}

bool endsDateSection(QChar c) {
    return c == u'-' || c == u'/' || c == u'.';
}
bool endsTimeSection(QChar c) {
    return c == u':' || c == u'.';
}
bool endsDate(QChar c) {
    return c == u' ';
}
// 年, 月 and 日 each end their own section ("2026年12月15日").
bool namesSection(QChar c) {
    return c == u'年' || c == u'月' || c == u'日';
}
bool isSeparator(QChar c) {
    return endsDateSection(c) || endsTimeSection(c) || endsDate(c) || namesSection(c);
}
bool isTyped(QChar c) {
    return c.isDigit() || isSeparator(c);
}

// Keys that type nothing by themselves: modifiers and locks.
bool typesNothing(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

int leastOf(Section section) {
    return partOf(section) == Part::Date ? 1 : 0;
}
int widthOf(Section section) {
    return section == QDateTimeEdit::YearSection ? 4 : 2;
}

// A year of two figures as a clerk means it: that year of this century, or,
// in a date of birth, the latest such year not after this one (85 is 1985).
int yearOfTwoFigures(int twoFigures, TwoFigureYears years) {
    const int thisYear = Clock::today().year;
    const int year = thisYear / 100 * 100 + twoFigures;
    return years == TwoFigureYears::NotAfterToday && year > thisYear ? year - 100 : year;
}

class TypedEntry : public QObject {
public:
    TypedEntry(QDateTimeEdit* box, TwoFigureYears years) : QObject(box), box_(box), years_(years) {
        box->installEventFilter(this);
        if (auto* edit = box->findChild<QLineEdit*>())
            edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return pressed(*static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            return typed(static_cast<QInputMethodEvent*>(event)->commitString());
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            end();
            return false;
        case QEvent::ChildPolished:
            pastesFromMenu(static_cast<QChildEvent*>(event)->child());
            return false;
        default:
            return false;
        }
    }

private:
    // What an entry says, read from the section `from` on: each section's
    // value and how many figures it took, the section the next figure goes
    // to, and whether the last section was left by filling it (a separator
    // may still follow it).
    struct Reading {
        std::vector<int> values, figures;
        std::size_t from = 0;
        std::size_t next = 0;
        bool filled = false;
        bool overflowed = false; // left because one more figure would pass its largest value
        bool separated = false;
        int figureCount = 0;
    };
    // How far an entry reads: to a value, not yet to one (more characters
    // may make one), or to none whatever follows.
    enum class Reads { Value, NotYet, Nothing };
    // How far an entry reads, and the value it shows with the cursor in a
    // section: its own, or (not yet a value) what the clicked section took
    // before figures went past it, if any.
    struct Outcome {
        Reads reads = Reads::Nothing;
        QDateTime value{};
        Section section = QDateTimeEdit::NoSection;
    };

    bool pressed(const QKeyEvent& key) {
        if (typesNothing(key.key()))
            return false;
        if (box_->isReadOnly())
            return false;
        if (key.matches(QKeySequence::Paste))
            return paste();
        const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && key.key() == Qt::Key_Backspace && typing() && !typed_.isEmpty()) {
            typed_.chop(1);
            showEntry();
            return true;
        }
        const QString text = key.text();
        if (!plain || text.isEmpty()) {
            end();
            return false;
        }
        return typed(text);
    }

    // Characters as a keyboard without an input method types them; none
    // when one of them has no place in any date or time.
    static std::optional<QString> asEntry(QString text) {
        std::transform(text.begin(), text.end(), text.begin(), asTyped);
        if (!std::all_of(text.begin(), text.end(), isTyped))
            return std::nullopt;
        return text;
    }

    // Characters typed or committed by an input method; false hands them on.
    bool typed(const QString& text) {
        if (text.isEmpty() || box_->isReadOnly())
            return false;
        const auto entry = asEntry(text);
        if (!entry) {
            end();
            return false;
        }
        if (!typing() && !begin())
            return false;
        for (const QChar c : *entry) {
            typed_ += c;
            if (showEntry() == Reads::Nothing)
                refuse();
        }
        return true;
    }

    // The clipboard's text, read as one whole entry from where the cursor
    // stands; false hands the paste on (a form the rules do not cover).
    // What makes no value leaves the box as it was, with a beep.
    bool paste() {
        end();
        if (!begin())
            return false;
        const auto entry = asEntry(QGuiApplication::clipboard()->text().trimmed());
        typed_ = entry.value_or(QString());
        typing_ = false;
        if (typed_.isEmpty() || showEntry() != Reads::Value)
            refuse();
        return true;
    }

    // The paste item of the line edit's own menu reads as Ctrl+V does. Qt
    // connects it by the slot's name in some versions and by its address in
    // others; the item is the one whose connection either way comes undone.
    void pastesFromMenu(QObject* child) {
        auto* menu = qobject_cast<QMenu*>(child);
        auto* edit = box_->findChild<QLineEdit*>();
        if (!menu || !edit)
            return;
        for (QAction* action : menu->actions())
            if (disconnect(action, &QAction::triggered, edit, &QLineEdit::paste) ||
                disconnect(action, SIGNAL(triggered(bool)), edit, SLOT(paste())))
                connect(action, &QAction::triggered, this, [this, edit] {
                    if (!paste())
                        edit->paste();
                });
    }

    // Whether an entry goes on: it ends when the value is changed otherwise.
    bool typing() {
        if (typing_ && box_->dateTime() != shown_)
            typing_ = false;
        return typing_;
    }

    // Ends an entry. One that had not yet made a value shows the box's value
    // before it already; the beep tells it was refused (one that could make
    // none was refused as it was typed).
    void end() {
        if (typing() && !typed_.isEmpty() && interpret(typed_).reads == Reads::NotYet)
            beep();
        typing_ = false;
    }

    // Starts an entry at the section the cursor is in; false for a form the
    // rules do not cover.
    bool begin() {
        sections_.clear();
        for (int i = 0; i < box_->sectionCount(); ++i) {
            const Section section = box_->sectionAt(i);
            if (partOf(section) == Part::Time && section != QDateTimeEdit::HourSection &&
                section != QDateTimeEdit::MinuteSection && section != QDateTimeEdit::SecondSection)
                return false;
            sections_.push_back(section);
        }
        const QString form = box_->displayFormat();
        if (sections_.empty() || (form.contains(u'y') && !form.contains(QStringLiteral("yyyy"))) ||
            form.contains(u'h'))
            return false;
        const auto* edit = box_->findChild<QLineEdit*>();
        const bool whole = edit && !edit->text().isEmpty() && edit->selectedText() == edit->text();
        const auto current = std::find(sections_.begin(), sections_.end(), box_->currentSection());
        clicked_ =
            whole || current == sections_.end() ? 0 : static_cast<std::size_t>(current - sections_.begin());
        before_ = box_->dateTime();
        shown_ = before_;
        typed_.clear();
        typing_ = true;
        return true;
    }

    // The first section of a part and the one past its last (both 0 when the box has no such part).
    std::size_t firstOf(Part part) const {
        const auto at =
            std::find_if(sections_.begin(), sections_.end(), [part](Section s) { return partOf(s) == part; });
        return at == sections_.end() ? 0 : static_cast<std::size_t>(at - sections_.begin());
    }
    std::size_t endOf(Part part) const {
        std::size_t end = firstOf(part);
        while (end < sections_.size() && partOf(sections_[end]) == part)
            ++end;
        return end;
    }
    bool has(Part part) const { return firstOf(part) < endOf(part); }
    int indexOf(Section section) const {
        const auto at = std::find(sections_.begin(), sections_.end(), section);
        return at == sections_.end() ? -1 : static_cast<int>(at - sections_.begin());
    }
    // Where a part's readings start: its first section; a date's, when a
    // separator says the entry is no run of figures, first at its month
    // ("12-15"; "12-" shows December until a third number makes it 2012).
    std::vector<std::size_t> startsOf(Part part, bool separated) const {
        const int month = indexOf(QDateTimeEdit::MonthSection);
        if (part == Part::Date && separated && month > 0 &&
            sections_[std::size_t(month) - 1] == QDateTimeEdit::YearSection)
            return {std::size_t(month), firstOf(part)};
        return {firstOf(part)};
    }

    // A section's value as the reading gives it (a year only once it has
    // four figures), else none.
    std::optional<int> typedValue(const Reading& reading, Section section) const {
        const int at = indexOf(section);
        if (at < 0)
            return std::nullopt;
        const int figures = reading.figures[static_cast<std::size_t>(at)];
        if (figures == 0 || (section == QDateTimeEdit::YearSection && figures < 4))
            return std::nullopt;
        return std::max(reading.values[static_cast<std::size_t>(at)], leastOf(section));
    }
    // A section's largest value. A box of a time of day alone takes 24:00,
    // midnight; beside a date that would be the next day's, so its hour ends at 23.
    int mostOf(const Reading& reading, Section section) const {
        switch (section) {
        case QDateTimeEdit::YearSection:
            return 9999;
        case QDateTimeEdit::MonthSection:
            return 12;
        case QDateTimeEdit::DaySection:
            return QDate(typedValue(reading, QDateTimeEdit::YearSection).value_or(before_.date().year()),
                         typedValue(reading, QDateTimeEdit::MonthSection).value_or(before_.date().month()), 1)
                .daysInMonth();
        case QDateTimeEdit::HourSection:
            return has(Part::Date) ? 23 : 24;
        default:
            return typedValue(reading, QDateTimeEdit::HourSection) == 24 ? 0 : 59;
        }
    }
    // Whether `c` may stand between the section at `at` and the next (日
    // also after the last).
    bool separates(std::size_t at, QChar c) const {
        const auto followedBy = [&](Section next) {
            return at + 1 < sections_.size() && sections_[at + 1] == next;
        };
        switch (c.unicode()) {
        case u'年':
            return sections_[at] == QDateTimeEdit::YearSection && followedBy(QDateTimeEdit::MonthSection);
        case u'月':
            return sections_[at] == QDateTimeEdit::MonthSection && followedBy(QDateTimeEdit::DaySection);
        case u'日':
            return sections_[at] == QDateTimeEdit::DaySection;
        default:
            break;
        }
        if (at + 1 >= sections_.size())
            return false;
        const Part part = partOf(sections_[at]);
        if (part != partOf(sections_[at + 1]))
            return endsDate(c);
        return part == Part::Date ? endsDateSection(c) : endsTimeSection(c);
    }

    // Reads an entry from the section `from` on, filling no section at or
    // after `end`; none when it cannot be read so.
    std::optional<Reading> read(const QString& entry, std::size_t from, std::size_t end) const {
        Reading reading{std::vector<int>(sections_.size()), std::vector<int>(sections_.size()), from, from};
        QChar previous;
        for (const QChar c : entry) {
            if (std::exchange(previous, c) == u'日' && endsDate(c))
                continue; // "15日 8:00" as "15日8:00"
            if (isSeparator(c)) {
                reading.separated = true;
                if (reading.next < end && reading.figures[reading.next] > 0) {
                    const Section section = sections_[reading.next];
                    int& value = reading.values[reading.next];
                    int& figures = reading.figures[reading.next];
                    if (!separates(reading.next, c) || value < leastOf(section))
                        return std::nullopt;
                    if (section == QDateTimeEdit::YearSection && figures == 2) {
                        value = yearOfTwoFigures(value, years_);
                        figures = widthOf(section);
                    } else if (section == QDateTimeEdit::YearSection && figures < widthOf(section)) {
                        return std::nullopt;
                    }
                    ++reading.next;
                } else if (!reading.filled || !separates(reading.next - 1, c)) {
                    return std::nullopt;
                }
                reading.filled = false;
                continue;
            }
            if (reading.next >= end)
                return std::nullopt;
            const Section section = sections_[reading.next];
            // A figure never spills past its section. After a separator each
            // section needs its own ("23:60" is no 23:06:00, "2011-2-30" no 3
            // February at midnight); in a run of figures alone only the first
            // section may be left after one figure ("930" is 9:30, "2360" no
            // time).
            if (reading.filled && (reading.separated || (reading.overflowed && reading.next - 1 > from)))
                return std::nullopt;
            int& value = reading.values[reading.next];
            int& figures = reading.figures[reading.next];
            const int extended = value * 10 + c.digitValue();
            if (extended > mostOf(reading, section))
                return std::nullopt;
            value = extended;
            ++figures;
            ++reading.figureCount;
            reading.filled = false;
            reading.overflowed = figures < widthOf(section) && section != QDateTimeEdit::YearSection &&
                                 value * 10 > mostOf(reading, section);
            if (figures == widthOf(section) || reading.overflowed) {
                if (value < leastOf(section))
                    return std::nullopt;
                ++reading.next;
                reading.filled = true;
            }
        }
        return reading;
    }

    // Whether a reading from a part's start makes a whole date or time.
    bool whole(const Reading& reading, Part part) const {
        const int last =
            indexOf(part == Part::Date ? QDateTimeEdit::DaySection : QDateTimeEdit::MinuteSection);
        return last >= 0 && reading.figures[static_cast<std::size_t>(last)] > 0 &&
               (reading.separated || reading.figureCount > (part == Part::Date ? 4 : 2));
    }

    // What a reading shows: the sections typed take their figures; in a whole
    // entry the other sections after its start, of a part it typed into,
    // take their least, else they keep the entry's first value (a day past
    // its month's end becoming the last). Not yet a value while a year has
    // fewer than four figures or an hour 24 has no minute; none when the
    // value lies outside the box's range.
    Outcome outcome(const Reading& reading, bool whole) const {
        const int year = indexOf(QDateTimeEdit::YearSection);
        if (year >= 0 && reading.figures[std::size_t(year)] > 0 &&
            !typedValue(reading, QDateTimeEdit::YearSection))
            return {Reads::NotYet};
        const bool midnight = typedValue(reading, QDateTimeEdit::HourSection) == 24;
        if (midnight && !whole)
            return {Reads::NotYet};
        const auto partTyped = [&](Part part) {
            return std::any_of(sections_.begin(), sections_.end(),
                               [&](Section s) { return partOf(s) == part && typedValue(reading, s); });
        };
        const auto value = [&](Section section, int kept) {
            if (const auto typed = typedValue(reading, section))
                return *typed;
            const bool least = whole && partTyped(partOf(section)) && indexOf(section) >= int(reading.from);
            return least ? leastOf(section) : kept;
        };
        const QDate was = before_.date();
        const QTime at = before_.time();
        const int y = value(QDateTimeEdit::YearSection, was.year());
        const int month = value(QDateTimeEdit::MonthSection, was.month());
        const int day =
            std::min(value(QDateTimeEdit::DaySection, was.day()), QDate(y, month, 1).daysInMonth());
        const QDateTime shown(QDate(y, month, day),
                              QTime(midnight ? 0 : value(QDateTimeEdit::HourSection, at.hour()),
                                    value(QDateTimeEdit::MinuteSection, at.minute()),
                                    value(QDateTimeEdit::SecondSection, at.second())));
        if (!shown.isValid() || shown < box_->minimumDateTime() || shown > box_->maximumDateTime())
            return {};
        return {Reads::Value, shown, sections_[std::min(reading.next, sections_.size() - 1)]};
    }

    // What the box does with an entry, by the rules in TypedTime.h.
    Outcome interpret(const QString& entry) const {
        const bool separated = std::any_of(entry.begin(), entry.end(), isSeparator);
        const Part clicked = partOf(sections_[clicked_]);
        std::vector<Part> parts{clicked};
        const Part other = clicked == Part::Date ? Part::Time : Part::Date;
        if (separated && has(other))
            parts.push_back(other);
        for (const Part part : parts)
            for (const std::size_t from : startsOf(part, separated))
                if (const auto reading = read(entry, from, sections_.size());
                    reading && whole(*reading, part))
                    if (const Outcome found = outcome(*reading, true); found.reads == Reads::Value)
                        return found;
        // Figures alone go into the clicked section only: one it cannot take
        // once full moves into no other section.
        if (!separated)
            if (const auto reading = read(entry, clicked_, clicked_ + 1))
                if (const Outcome found = outcome(*reading, false); found.reads == Reads::Value)
                    return found;
        bool notYet = false;
        for (const Part part : parts)
            for (const std::size_t from : startsOf(part, separated))
                if (const auto reading = read(entry, from, sections_.size())) {
                    const Outcome found = outcome(*reading, false);
                    if (found.reads == Reads::Value && separated)
                        return found;
                    notYet = notYet || found.reads != Reads::Nothing;
                }
        if (!notYet)
            return {};
        Outcome kept = separated ? Outcome{} : keptByClickedSection(entry);
        kept.reads = Reads::NotYet;
        return kept;
    }

    // Figures that went past the clicked section once it was full: the
    // section keeps what it took ("7" of "75" on the minute), if anything.
    Outcome keptByClickedSection(const QString& entry) const {
        for (qsizetype taken = entry.size() - 1; taken > 0; --taken)
            if (const auto reading = read(entry.left(taken), clicked_, clicked_ + 1);
                reading && reading->next > clicked_)
                if (const Outcome kept = outcome(*reading, false); kept.reads == Reads::Value)
                    return kept;
        return {};
    }

    // Shows what the entry reads as: its value, what the clicked section
    // keeps of it, or the box's value before it.
    Reads showEntry() {
        const Outcome found = interpret(typed_);
        if (found.value.isValid())
            show(found.value, found.section);
        else
            show(before_, sections_[clicked_]);
        return found.reads;
    }

    // The toolkit's cue for what a box cannot take: its value and text as
    // before the entry, and a beep.
    void refuse() {
        show(before_, sections_[clicked_]);
        beep();
    }

    void show(const QDateTime& value, Section section) {
        box_->setDateTime(value);
        box_->setCurrentSection(section);
        shown_ = box_->dateTime();
    }

    QDateTimeEdit* box_;
    TwoFigureYears years_;
    std::vector<Section> sections_;
    std::size_t clicked_ = 0;
    QString typed_;
    QDateTime before_, shown_;
    bool typing_ = false;
};

} // namespace

void readTypedEntries(QDateTimeEdit* box, TwoFigureYears years) {
    new TypedEntry(box, years);
}

void setBeepListener(std::function<void()> listener) {
    beepListener() = std::move(listener);
}

} // namespace tavik::ui
