#include "ui/TypedTime.h"

#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <optional>
#include <vector>

namespace tavik::ui {
namespace {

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
bool isSeparator(QChar c) {
    return endsDateSection(c) || endsTimeSection(c) || endsDate(c);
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

class TypedEntry : public QObject {
public:
    explicit TypedEntry(QDateTimeEdit* box) : QObject(box), box_(box) {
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
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            typing_ = false;
            return false;
        default:
            return false;
        }
    }

private:
    // What an entry says, read from one section on: each section's value and
    // how many figures it took, the section the next figure goes to, and
    // whether the last section was left by filling it (a separator may
    // still follow it).
    struct Reading {
        std::vector<int> values, figures;
        std::size_t next = 0;
        bool filled = false;
        bool separated = false;
        int figureCount = 0;
    };
    // What the box does with an entry: refuse its last character, keep what
    // it shows, or show a value with the cursor in a section.
    struct Outcome {
        bool taken = false;
        std::optional<QDateTime> value;
        Section section = QDateTimeEdit::NoSection;
    };

    bool pressed(const QKeyEvent& key) {
        if (typesNothing(key.key()))
            return false;
        if (box_->isReadOnly())
            return false;
        const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && key.key() == Qt::Key_Backspace && typing() && !typed_.isEmpty()) {
            typed_.chop(1);
            showLatest();
            return true;
        }
        const QString text = key.text();
        if (!plain || text.isEmpty()) {
            typing_ = false;
            return false;
        }
        return typed(text);
    }

    // Characters typed or committed by an input method; false hands them on.
    bool typed(QString text) {
        if (text.isEmpty() || box_->isReadOnly())
            return false;
        std::transform(text.begin(), text.end(), text.begin(), asTyped);
        if (!std::all_of(text.begin(), text.end(), isTyped)) {
            typing_ = false;
            return false;
        }
        if (!typing() && !begin())
            return false;
        for (const QChar c : text) {
            const Outcome outcome = interpret(typed_ + c);
            if (!outcome.taken)
                continue;
            typed_ += c;
            if (outcome.value)
                show(outcome);
        }
        return true;
    }

    // Whether an entry goes on: it ends when the value is changed otherwise.
    bool typing() {
        if (typing_ && box_->dateTime() != shown_)
            typing_ = false;
        return typing_;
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
            return 23;
        default:
            return 59;
        }
    }
    // Whether `c` may stand between the section at `at` and the next.
    bool separates(std::size_t at, QChar c) const {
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
        Reading reading{std::vector<int>(sections_.size()), std::vector<int>(sections_.size()), from};
        for (const QChar c : entry) {
            if (isSeparator(c)) {
                reading.separated = true;
                if (reading.next < end && reading.figures[reading.next] > 0) {
                    const Section section = sections_[reading.next];
                    if (!separates(reading.next, c) ||
                        (section == QDateTimeEdit::YearSection &&
                         reading.figures[reading.next] < widthOf(section)) ||
                        reading.values[reading.next] < leastOf(section))
                        return std::nullopt;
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
            int& value = reading.values[reading.next];
            int& figures = reading.figures[reading.next];
            const int extended = value * 10 + c.digitValue();
            if (extended > mostOf(reading, section))
                return std::nullopt;
            value = extended;
            ++figures;
            ++reading.figureCount;
            reading.filled = false;
            if (figures == widthOf(section) ||
                (section != QDateTimeEdit::YearSection && value * 10 > mostOf(reading, section))) {
                if (value < leastOf(section))
                    return std::nullopt;
                ++reading.next;
                reading.filled = true;
            }
        }
        return reading;
    }

    // Whether a reading from a part's first section makes a whole date or time.
    bool whole(const Reading& reading, Part part) const {
        const int last =
            indexOf(part == Part::Date ? QDateTimeEdit::DaySection : QDateTimeEdit::MinuteSection);
        return last >= 0 && reading.figures[static_cast<std::size_t>(last)] > 0 &&
               (reading.separated || reading.figureCount > (part == Part::Date ? 4 : 2));
    }

    // The value a reading shows: the sections typed take their figures; in a
    // whole entry the other sections of a part typed into take their least,
    // else they keep the entry's first value (a day past its month's end
    // becoming the last). None when it lies outside the box's range.
    std::optional<QDateTime> valueOf(const Reading& reading, bool whole) const {
        const auto partTyped = [&](Part part) {
            return std::any_of(sections_.begin(), sections_.end(),
                               [&](Section s) { return partOf(s) == part && typedValue(reading, s); });
        };
        const auto value = [&](Section section, int kept) {
            if (const auto typed = typedValue(reading, section))
                return *typed;
            return whole && partTyped(partOf(section)) ? leastOf(section) : kept;
        };
        const QDate was = before_.date();
        const QTime at = before_.time();
        const int year = value(QDateTimeEdit::YearSection, was.year());
        const int month = value(QDateTimeEdit::MonthSection, was.month());
        const int day =
            std::min(value(QDateTimeEdit::DaySection, was.day()), QDate(year, month, 1).daysInMonth());
        const QDateTime shown(QDate(year, month, day),
                              QTime(value(QDateTimeEdit::HourSection, at.hour()),
                                    value(QDateTimeEdit::MinuteSection, at.minute()),
                                    value(QDateTimeEdit::SecondSection, at.second())));
        if (!shown.isValid() || shown < box_->minimumDateTime() || shown > box_->maximumDateTime())
            return std::nullopt;
        return shown;
    }

    Outcome outcome(const Reading& reading, bool whole) const {
        const auto value = valueOf(reading, whole);
        return {value.has_value(), value, sections_[std::min(reading.next, sections_.size() - 1)]};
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
            if (const auto reading = read(entry, firstOf(part), sections_.size());
                reading && whole(*reading, part))
                if (const Outcome found = outcome(*reading, true); found.taken)
                    return found;
        if (!separated)
            if (const auto reading = read(entry, clicked_, endOf(clicked)))
                if (const Outcome found = outcome(*reading, false); found.taken)
                    return found;
        for (const Part part : parts)
            if (const auto reading = read(entry, firstOf(part), sections_.size()))
                if (const Outcome found = outcome(*reading, false); found.taken)
                    return separated ? found : Outcome{true, std::nullopt};
        return {};
    }

    void show(const Outcome& outcome) {
        box_->setDateTime(*outcome.value);
        box_->setCurrentSection(outcome.section);
        shown_ = box_->dateTime();
    }

    // Shows what the entry's characters showed last (after a Backspace).
    void showLatest() {
        Outcome latest{true, before_, sections_[clicked_]};
        for (qsizetype length = 1; length <= typed_.size(); ++length)
            if (const Outcome found = interpret(typed_.left(length)); found.value)
                latest = found;
        show(latest);
    }

    QDateTimeEdit* box_;
    std::vector<Section> sections_;
    std::size_t clicked_ = 0;
    QString typed_;
    QDateTime before_, shown_;
    bool typing_ = false;
};

} // namespace

void readTypedEntries(QDateTimeEdit* box) {
    new TypedEntry(box);
}

} // namespace tavik::ui
