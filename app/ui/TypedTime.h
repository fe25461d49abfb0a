#pragma once

// How a date, time or date-and-time box reads what a keyboard types. Every
// such box of the program is made by the pickers of Controls.h, and each
// reads keys this way.
//
// Characters. A figure is a digit, from the row above the letters or from
// the keypad. A separator is one the box's form has between two sections, or
// its like: between the sections of a date "-", "/" or "."; between those of
// a time ":" or "."; between a date and its time a blank. Characters come as
// key presses or as an input method's committed text, whose full-width forms
// count as the characters they stand for (its "：" as ":", "１" as "1", its
// full-width blank as a blank) and its "。" as ".". A key that types nothing
// (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock, Num Lock, Scroll Lock), pressed
// or released, is no key here: it neither ends nor resets an entry, so Shift
// held for ":" is part of typing "19:30".
//
// Entries. An entry is the figures and separators typed since it began; any
// other character, a click, the focus coming in, the wheel, any other key
// (an arrow, Tab, a key with Ctrl, Alt or Meta) or the value changed
// otherwise (the calendar) ends it, and the next figure starts another.
// Backspace takes back the entry's last character. The box has a date part
// (year, month, day), a time part (hour, minute, perhaps second) or both; the
// clicked section is the one the cursor was in when the entry began (the
// first, when the whole text is selected), the clicked part the part it is
// in.
//
// Reading. An entry is read from a section on: its figures go into that
// section until it can take no more (the year has four, the others two, or
// one more figure would pass its largest value), then into the next; a
// separator allowed after the section (or after the one just filled) moves
// on to the next. A figure that passes a section's largest value (hour 23,
// minute and second 59, month 12, the day its month's last), a month or day
// left at 0, a year ended before its fourth figure, a separator the form has
// no place for, or a character past the last section the reading may fill
// make the entry unreadable from there.
//
// What the box shows after each character, the first that applies:
//   1. A whole date or time. Read from the first section of the clicked part
//      (of the other part too, when the entry holds a separator), the entry
//      makes a whole one when it reaches the part's last needed section (a
//      date's day, a time's minute) and is more than one section could hold:
//      it holds a separator, or more figures than any section of the part
//      holds (four in a date, two in a time). Such an entry sets the whole
//      value whatever section was clicked: "19:00", "9:30", "7:5" (7:05),
//      "930" (9:30), "1930", "12：05", "2026-12-14" or "20261214"; read from
//      a date, it goes on into the time ("2026-12-14 08:00"). Every section
//      it typed into takes its figures; the other sections of each part it
//      typed into take their least ("9:30" in a box with seconds is 9:30:00),
//      and a part it did not type into keeps its value ("19:30" typed into a
//      date-and-time box changes only its time).
//   2. Figures alone that make no whole one go into the clicked section and
//      on into the next ones of its part, as a plain box takes them: "20"
//      after a click on the day sets the day, "2027" on the year sets the
//      year with the month and day kept, "45" on the minute sets the minute.
//   3. An entry with a separator that makes no whole one yet is read from the
//      first section of the clicked part (else of the other part): the
//      sections it reached take their figures and the others keep their
//      values ("19:" is 19 o'clock with the minute kept, "2027-6" June 2027).
//   4. Figures that fit none of these but start a whole one read from the
//      part's first section (a year typed after a click on the day) change
//      nothing yet: the box keeps what it showed until the entry makes one.
// Where a year has fewer than four figures yet, the year is not changed; a
// day past the end of its month becomes the month's last. A character that
// leaves the entry readable in none of these ways, or makes a value outside
// the box's range, is refused: the box keeps what it showed and the entry
// goes on without it ("25" on the hour shows 2:00). Nothing else is dropped.

class QDateTimeEdit;

namespace tavik::ui {

// Makes `box` read typed keys as written above. A box whose form these rules
// do not cover (a year of two figures, AM/PM, milliseconds) is left to Qt.
void readTypedEntries(QDateTimeEdit* box);

} // namespace tavik::ui
