#pragma once

// Finding a member by card number or name: the lookup every window uses and
// the one picker window that hands a member to the window that opened it.

#include "facade/eTavecDBCall.h"
#include "ui/Dialog.h"
#include "ui/ReportList.h"
#include "ui/TextListModel.h"

#include <functional>
#include <optional>

class QRadioButton;

namespace tavik::ui {

// The lookup: by the whole card number (blanks around it dropped) or by part
// of the name, from whichever box is chosen. An empty box is refused with
// "会员编号不能为空" / "会员名称不能为空" and gets the focus; then, as when the
// lookup fails (its failure shown), no value comes back.
std::optional<Records<CusRecord>> findMembers(QWidget* window, bool byNumber, TextCombo* box);
// The same lookup of a text as it stands, without the empty-box check: an
// empty text finds nobody by number, and everybody by name.
std::optional<Records<CusRecord>> findMembers(QWidget* window, bool byNumber, const QString& text);
// The same lookup from a plain text box.
std::optional<Records<CusRecord>> findMembers(QWidget* window, bool byNumber, QLineEdit* box);

// Fills the pick lists with every member's card number and every member's
// name, in card-number order, from one read; `each`, when given, also gets
// every member as it is read (ID, card number, name). When the members
// cannot be read the lists stay empty, without a word unless `each` was
// given (then the failure is thrown).
void loadMemberPickLists(TextListModel& numbers, TextListModel& names,
                         const eTavecDBCall::RowSink& each = {});

// The picker ("查询"): the options "会员卡号" (Option1) and "会员名称"
// (Option2) choose which box searches — Combo1 in Frame2, Combo2 in Frame3,
// each offering every member's number or name (kept compact: a club may
// have a million members); typing into the chosen box
// searches at once. The list lstEnp shows the members found; "确定"
// (Command1) searches and hands a member over, "离开" (Command2) closes.
class MemberPicker : public Dialog {
public:
    // Which member "确定" hands over after its search.
    enum class OkTakes { FirstRow, SelectedRow };
    // What a single click on a row does (a double-click hands over and closes).
    enum class Click { HandOver, HandOverAndLeave };

    struct Options {
        QString objectName;
        // The list's columns: the card number's and the name's titles, in the
        // order shown.
        bool numberFirst = true;
        QString numberTitle = QStringLiteral("客户卡号");
        QString nameTitle = QStringLiteral("客户名称");
        OkTakes okTakes = OkTakes::SelectedRow;
        Click click = Click::HandOver;
        // The list opens with the members that have open charges.
        bool listOpenChargesFirst = true;
    };

    // `handOver` gets the chosen member's card number and name.
    using HandOver = std::function<void(const QString& cardNumber, const QString& name)>;
    MemberPicker(QWidget* parent, Options options, HandOver handOver);

    ReportList* list() const { return list_; }
    // Searches by the chosen option; false (after saying why) when it could not.
    bool search();

private:
    // Adds a member's row (ID, card number, name) to the list, in its columns' order.
    eTavecDBCall::RowSink memberRows();
    void handOverRow(int row);
    int numberColumn() const { return options_.numberFirst ? 0 : 1; }

    Options options_;
    HandOver handOver_;
    QRadioButton* byNumber_ = nullptr;
    QRadioButton* byName_ = nullptr;
    TextCombo* numberBox_ = nullptr;
    TextCombo* nameBox_ = nullptr;
    TextListModel* numbers_ = nullptr;
    TextListModel* names_ = nullptr;
    ReportList* list_ = nullptr;
};

} // namespace tavik::ui
