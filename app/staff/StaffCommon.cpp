/*
 * Turns library records into plain lists of names for the windows' drop-downs, and holds small
 * helpers for permissions, export and number boxes. Each name function reads afresh through a new
 * facade, so a later call sees rows added meanwhile.
 */
#include "staff/StaffCommon.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "ui/ExcelExport.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/MemberPicker.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavik::ui::staff {

QStringList titles(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

QStringList coachNames() {
    return namesOf(newFacade()->ShowWXG(), &Employee::EmployeeName);
}
QStringList positionNames() {
    return namesOf(newFacade()->ShowGW(), &GW::MC);
}
QStringList shiftNames() {
    return namesOf(newFacade()->BCSZSerach(), &BCSZ::MC);
}
QStringList courseNames() {
    return namesOf(newFacade()->KCSerach(), &KCSZ::MC);
}
QStringList classroomNames() {
    return namesOf(newFacade()->JSSerach(), &JS::MC);
}
QStringList exerciseNames() {
    return namesOf(newFacade()->XLXMSerach(), &XLXM::MC);
}

bool mainAllows(const QString& control) {
    MainWindow* main = MainWindow::instance();
    // A missing main window counts as permission, so a window created on its own is not locked.
    return !main || main->controlEnabled(control);
}

void exportList(QWidget* window, const ReportList* list, const QString& title) {
    ExportSpec spec;
    spec.title = title;
    spec.columnTitles = list->columnTitles();
    exportListToExcel(window, *list, spec);
}

void checkNumberWhileTyping(QWidget* window, QLineEdit* box) {
    // textEdited fires for the operator's typing but not for setText, so values loaded by code
    // raise no message. With the box as context the connection ends with it; the window must live
    // as long.
    QObject::connect(box, &QLineEdit::textEdited, box, [window, box](const QString& text) {
        if (!isNumeric(text))
            refuse(window, QStringLiteral("类型错误"), box);
    });
}

} // namespace tavik::ui::staff
