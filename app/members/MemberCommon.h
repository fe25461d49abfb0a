#pragma once

// What the member, card and points windows share: the single precision of
// the points arithmetic, the category names, the member record's boxes and
// the main window's member and points lists.

#include "facade/eTavecDBCall.h"
#include "members/MemberDetails.h"
#include "ui/Dialog.h"
#include "ui/Form.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace tavik::ui {

class ListFrame;
class ReportList;

namespace members {

// Points, totals and rates are worked in single precision and shown with at
// most seven significant digits ("12", "1.5", "1.677722E+07").
QString singleText(double value);
// A record's number text as single precision; nothing when it is no number.
std::optional<float> singleOf(const QString& text);

QStringList categoryNames();

// The main window's member list (frame "fraCustomer", list "lstEnp"): the
// refresh and the searches fill it alike.
ListFrame* memberFrame();
void fillMemberList(ListFrame& frame, const Records<CusRecord>& found);
// The whole member list, read row by row into the frame's list (a club may
// have a million members: no record is kept beside the list's rows).
void fillMemberList(ListFrame& frame);
// After an enrolment or an edit: the member's row of the main list, once the
// list has been filled, in place of reading the whole list again. A member
// no longer there leaves the list.
void showMemberRow(Id id);
// The main window's points list (frame "Frame24", list "lstJFGL").
ListFrame* pointsFrame();
// The points list filled from a row reader handing each account's ID, card
// number, category, name, consumption, reward and used points and outlet
// (the points search's ShowJFByWNRows with PointsShown); the remaining
// points are worked out for each row.
using PointsRows = std::function<bool(const eTavecDBCall::RowSink&)>;
void fillPointsList(ListFrame& frame, const PointsRows& read);
// What a points search reads for the list, in that order.
inline const std::initializer_list<RecordText CusRecord::*> PointsShown = {&CusRecord::CustomerNumber,
                                                                           &CusRecord::CType,
                                                                           &CusRecord::CustomerName,
                                                                           &CusRecord::JF,
                                                                           &CusRecord::JF1,
                                                                           &CusRecord::JF2,
                                                                           &CusRecord::SSFB};
// The whole points list, read row by row into the frame's list.
void fillPointsList(ListFrame& frame);

// The member record's boxes, shared by the enrolment and the edit window.
struct MemberFields {
    QLineEdit *card, *name, *licence, *address, *phone, *homePhone, *form, *fee, *months, *visits, *unit,
        *unitPhone, *post, *code, *email, *qq, *remark;
    QComboBox *sex, *consultant, *source, *category, *status, *outlet, *payment, *contact, *hobby, *service;
    QDateEdit *joined, *ends, *born;
    QLabel* codeCaption; // the caption of the company code's box
    // The chosen category's period (months or visits), never shown.
    QString period;

    // Lays the boxes out; `formBox` and `visitsBox` name the charge-form and
    // visits boxes, which the two windows name differently.
    void build(QWidget* owner, FormGrid& grid, const QString& formBox, const QString& visitsBox);
    // Fills the pick lists, keeping what the boxes show.
    void fillLists();
    // The category's fee, charge form and period ("包时": months, "计次": visits).
    void showFee(const QString& categoryName);
    // The checks on saving: the first that fails is refused in `window`.
    bool checked(QWidget* window);
    // Fills the boxes from a member record.
    void show(const CusRecord& member);
    // What the boxes hold, as the enrolment and a change store it.
    MemberDetails details() const;
};

} // namespace members
} // namespace tavik::ui
