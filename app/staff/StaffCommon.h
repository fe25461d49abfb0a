#pragma once

// What the course, coaching, fitness and staff windows share: the pick lists
// they fill, the main window's lists they refresh, document numbers that are
// never handed out twice, sums kept exact, and the member panel of the
// booking, appointment and fitness windows.

#include "facade/eTavecDBCall.h"
#include "ui/Dialog.h"
#include "ui/Texts.h"

#include <QGroupBox>
#include <QStringList>

#include <functional>

class QLabel;

namespace tavik::ui {

class ListFrame;
class ReportList;

namespace staff {

// Texts from the sources' literals (captions, column titles, list items).
QStringList titles(std::initializer_list<const char*> items);

// The values of one property of every record, in the order the library gives them.
template <class R> QStringList namesOf(const Records<R>& records, RecordText R::*property) {
    QStringList names;
    if (records)
        for (const R& record : *records)
            names << q(record.*property);
    return names;
}

QStringList coachNames();     // employees with a work group
QStringList positionNames();  // gw
QStringList shiftNames();     // bcsz
QStringList courseNames();    // kcsz
QStringList classroomNames(); // js
QStringList exerciseNames();  // xlxm
// Whether a control of the main window (a permission-gated toolbar button or
// menu item) may be chosen; true when the main window is not open.
bool mainAllows(const QString& control);

// Exports a list of a dialog under a title, its columns as the list shows them.
void exportList(QWidget* window, const ReportList* list, const QString& title);

// A text box for a number that says "类型错误" and keeps the focus when the
// operator types something that is no number (the text stays as typed).
void checkNumberWhileTyping(QWidget* window, QLineEdit* box);

} // namespace staff
} // namespace tavik::ui
