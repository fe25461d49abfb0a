#pragma once

// How a date, time or date-and-time box reads what a keyboard types or the
// clipboard pastes. Every such box of the program is made by the pickers of
// Controls.h, and each reads keys and pastes this way: one reader for both.
//
// Characters. A figure is a digit, from the row above the letters or from
// the keypad. A separator is one the box's form has between two sections, or
// its like: between the sections of a date "-", "/" or "."; between those of
// a time ":" or "."; between a date and its time a blank; and "年", "月",
// "日" after the year, month and day ("2026年12月15日", a blank after "日"
// or none). Characters come as key presses or as an input method's committed
// text, whose full-width forms count as the characters they stand for (its
// "：" as ":", "１" as "1", its full-width blank as a blank) and its "。" as
// ".". A key that types nothing (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock,
// Num Lock, Scroll Lock), pressed or released, is no key here: it neither
// ends nor resets an entry, so Shift held for ":" is part of typing "19:30".
//
// Entries. An entry is the figures and separators typed since it began; any
// other character, a click, the focus coming in or going, the wheel, any
// other key (an arrow, Tab, a key with Ctrl, Alt or Meta) or the value
// changed otherwise (the calendar) ends it, and the next figure starts
// another. Backspace takes back the entry's last character. A paste (Ctrl+V,
// Shift+Insert, the box's menu) ends any entry and is one entry of its own:
// the clipboard's text without its leading and trailing blanks. The box has a
// date part (year, month, day), a time part (hour, minute, perhaps second) or
// both; the clicked section is the one the cursor was in when the entry began
// (the first, when the whole text is selected), the clicked part the part it
// is in.
//
// Reading. An entry is read from a section on: its figures go into that
// section until it can take no more (the year has four, the others two, or
// one more figure would pass its largest value), then into the next; a
// separator allowed after the section (or after the one just filled) moves
// on to the next. A year of two figures ended by its separator is that year
// of this century ("26-12-15" is 2026-12-15), in a date of birth the latest
// such year not after this one ("85-3-12" is 1985-03-12); one of one or
// three figures cannot be ended. A figure never spills past its section:
// after a separator every section is ended by a separator or the entry's
// end, and in a run of figures alone only the first section read may be
// left after one figure ("930" is 9:30). So a figure that passes a
// section's largest value (hour 23, minute and second 59, month 12, the day
// its month's last) makes the entry unreadable from there, whatever section
// follows ("23:60", "8:75", "2360", "12-45", "2011-2-30" are no 23:06:00,
// 8:07:05, 23:06:00, 2012-04-05 or 3 February at midnight), and so do a
// month or day left at 0, a separator the form has no place for, or a
// character past the last section the reading may fill. A box of a time of
// day alone (no date) also takes the hour 24 with minutes and seconds 0:
// "24:00" is midnight, 0:00, as a shift ending at midnight means it; beside
// a date it would be the next day's, and is refused. A date of birth takes
// no day after today.
//
// What an entry reads as, the first that applies:
//   1. A whole date or time. Read from the first section of the clicked part
//      (of the other part too, when the entry holds a separator), or, for a
//      date with a separator, from its month ("12-15", "3/15", "12月15日":
//      month and day, the year shown kept), the entry makes a whole one when
//      it reaches the part's last needed section (a date's day, a time's
//      minute) and is more than one section could hold: it holds a
//      separator, or more figures than any section of the part holds (four
//      in a date, two in a time). Such an entry sets the whole value
//      whatever section was clicked: "19:00", "9:30", "7:5" and "7.5"
//      (7:05), "930" (9:30), "1930", "12：05", "2026-12-14" or "20261214";
//      read from a date, it goes on into the time ("2026-12-14 08:00").
//      Every section it typed into takes its figures; the other sections of
//      each part it typed into take their least after the one it started at
//      ("9:30" in a box with seconds is 9:30:00) and keep their value before
//      it (the year of "12-15"), and a part it did not type into keeps its
//      value ("19:30" typed into a date-and-time box changes only its time).
//   2. Figures alone that make no whole one go into the clicked section, and
//      into it only: "20" after a click on the day sets the day, "2027" on
//      the year sets the year with the month and day kept, "45" on the
//      minute sets the minute. A figure the section cannot take once it is
//      full (after a 7 in the minute, after four figures in the year) goes
//      into no other section: the section keeps what it took and the rest is
//      refused (4), so "75" on the minute is 7 minutes with the seconds
//      kept, never 7 min 5 s, and "75" on the hour 7 o'clock, never 7:05,
//      unless more figures make a whole one ("753" is 7:53, by 1).
//   3. An entry with a separator that makes no whole one yet is read from
//      where a whole one would be: the sections it reached take their figures
//      and the others keep their values ("19:" is 19 o'clock with the minute
//      kept, "2027-6" June 2027).
//   4. Not yet a value: figures that fit none of these but start a whole one
//      read from the part's first section (figures gone past the clicked
//      section once it was full, a year typed after a click on the day), a
//      year short of its figures, "24" before its minutes.
//   5. Nothing: the entry is readable in none of these ways, or makes a
//      value outside the box's range.
// After each typed character the box shows the value the entry reads as;
// not yet a value (4), what the clicked section kept when figures went past
// it ("7" of "75" on the minute, "20" of "2026" on the day), else its value
// before the entry; nothing (5), its value before the entry. A character
// that makes the entry read as nothing is refused: the box beeps, keeps its
// value before the entry and shows its text again, and so does every
// character after it until Backspace takes it back or the entry ends ("25"
// on the hour leaves 0:00 as it was, never 2:00; "24:00" in a box with a
// date leaves it unchanged). An entry that ends not yet a value is refused
// with the beep, the box keeping what it shows: what the clicked section
// took, or its value before the entry. A paste that reads as no value (4 or
// 5) is refused whole: the value stays as it was. So an entry leaves the box
// with what it says, with the value it had, or with what the clicked section
// took of it, never a value read into sections it did not type into.

#include <functional>

class QDateTimeEdit;

namespace tavik::ui {

// What a year of two figures typed into a date means: that year of this
// century, or (a date of birth) the latest such year not after today's.
enum class TwoFigureYears { ThisCentury, NotAfterToday };

// Makes `box` read typed keys and pastes as written above. A box whose form
// these rules do not cover (a year of two figures, AM/PM, milliseconds) is
// left to Qt.
void readTypedEntries(QDateTimeEdit* box, TwoFigureYears years = TwoFigureYears::ThisCentury);

// Every beep a box gives for what it refused is told to `listener` as well
// as sounded (none is told while it is empty): a test hears the beeps the
// offscreen platform makes no sound of.
void setBeepListener(std::function<void()> listener);

} // namespace tavik::ui
