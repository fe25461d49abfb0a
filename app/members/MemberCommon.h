#pragma once

// What the member, card and points windows share: record texts, the single
// precision of the points arithmetic, captioned field grids, pickers and the
// member list of the main window.

#include "facade/eTavecDBCall.h"
#include "ui/Dialog.h"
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

inline QString text(const RecordText& value) { return q(value.view()); }

// Points, totals and rates are worked in single precision and shown with at
// most seven significant digits ("12", "1.5", "1.677722E+07").
QString singleText(double value);
// A record's number text as single precision; nothing when it is no number.
std::optional<float> singleOf(const QString& text);

// Runs what a button does; a failure of the library shows its description in
// one "提示" box and the window carries on. False when it failed.
bool attempt(QWidget* parent, const std::function<void()>& action);

// Captioned boxes laid out row by row, `pairs` caption/box pairs to a row.
class FieldGrid {
public:
    FieldGrid(QWidget* owner, int pairs);
    QGridLayout* layout() const { return grid_; }
    template <class W>
    W* add(const QString& caption, W* widget) {
        place(caption, widget);
        return widget;
    }
    // A widget over the whole width on a row of its own.
    void addWide(QWidget* widget);
    void addWide(QLayout* layout);

private:
    void place(const QString& caption, QWidget* widget);
    QWidget* owner_;
    QGridLayout* grid_;
    int pairs_;
    int row_ = 0;
    int column_ = 0;
};

// A combo box; `editable` lets the operator type a text the list lacks.
QComboBox* makeCombo(QWidget* parent, const QString& name, const QStringList& items, const QString& text,
                     bool editable);
// A date picker showing today (by the library's clock).
QDateEdit* makeDatePicker(QWidget* parent, const QString& name);
// The picker's date as the library takes it ("2010-5-27").
QString pickerText(const QDateEdit* picker);
// Shows a record's date in a picker; an empty or unreadable one leaves it.
void setPicker(QDateEdit* picker, const QString& recordDate);
// A right-aligned box.
QLineEdit* makeAmount(QWidget* parent, const QString& name, const QString& text);
// A box that only shows looked-up values.
QLineEdit* makeShown(QWidget* parent, const QString& name, const QString& text = {});
// "确定" (default) and "离开" side by side.
QHBoxLayout* okLeaveRow(Dialog* dialog, const std::function<void()>& ok, QPushButton** okButton = nullptr,
                        const QString& leaveName = QStringLiteral("Command2"));

// Replaces a combo box's list, keeping its text.
void setComboItems(QComboBox* combo, const QStringList& items);
QStringList categoryNames();
QStringList memberCardNumbers();
QStringList memberNames();

// The member pickers' search: by the whole card number (blanks around it
// dropped) or by part of the name, from whichever box is chosen. An empty box
// is refused with "会员编号不能为空" / "会员名称不能为空" and gets the focus;
// then, as when the lookup fails, no value comes back.
std::optional<Records<CusRecord>> findMembers(QWidget* window, bool byNumber, TextCombo* box);

// The main window's member list (frame "fraCustomer", list "lstEnp"): the
// refresh and the searches fill it alike.
ListFrame* memberFrame();
void fillMemberList(ListFrame& frame, const Records<CusRecord>& found);
// The main window's points list (frame "Frame24", list "lstJFGL").
ListFrame* pointsFrame();
void fillPointsList(ListFrame& frame, const Records<CusRecord>& found);

// The member record's boxes, shared by the enrolment and the edit window.
struct MemberFields {
    QLineEdit *card, *name, *licence, *address, *phone, *homePhone, *form, *fee, *months, *visits, *unit,
        *unitPhone, *post, *code, *email, *qq, *remark;
    QComboBox *sex, *consultant, *source, *category, *status, *outlet, *payment, *contact, *hobby, *service;
    QDateEdit *joined, *ends, *born;
    // The chosen category's period (months or visits), never shown.
    QString period;

    // Lays the boxes out; `formBox` and `visitsBox` name the charge-form and
    // visits boxes, which the two windows name differently.
    void build(QWidget* owner, FieldGrid& grid, const QString& formBox, const QString& visitsBox);
    // Fills the pick lists, keeping what the boxes show.
    void fillLists();
    // The category's fee, charge form and period ("包时": months, "计次": visits).
    void showFee(const QString& categoryName);
    // The first failed check's message (focus on its box), or empty.
    QString check();
    // Fills the boxes from a member record.
    void show(const CusRecord& member);
    // The 32 values of AddCus/ModCus, in their order.
    std::vector<std::string> values() const;
};

// The ID of a list's selected row (its key without the "e"), or none.
std::optional<Id> selectedId(const ReportList* list);

} // namespace members
} // namespace tavik::ui

namespace tavik::ui::members {
// Runs `action` when the operator moves the focus out of the widget (Tab or
// a click elsewhere); not when a message box or another window takes it.
void onFocusOut(QWidget* widget, std::function<void()> action);
} // namespace tavik::ui::members
