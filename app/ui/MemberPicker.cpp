/*
 * Looks members up by number or name and runs the picker window built on that lookup. The
 * findMembers overloads return records to a caller, while the picker streams rows from the library
 * straight into its list. Its constructor loads the pick lists, and optionally the opening list,
 * in one read; after that, typing in the chosen box or pressing OK goes through search(). Clicks,
 * double-clicks and OK all pass their row to handOverRow, which calls the opener's callback. The
 * numberFirst option decides the column order, which filling and reading the list must both
 * follow.
 */
#include "ui/MemberPicker.h"

#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include "db/DbError.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavik::ui {

// The result is set only when the query returns. A failure inside guarded leaves it without a
// value, which callers can tell apart from a search that matched nobody.
std::optional<Records<CusRecord>> findMembers(QWidget* window, bool byNumber, const QString& text) {
    std::optional<Records<CusRecord>> found;
    guarded(window, [&] {
        auto dbc = newFacade();
        // Blanks are cut from a number only: " 0012 " looks for 0012, while a name is searched
        // with its blanks as typed.
        found =
            byNumber ? dbc->ShowCustomersEnpByNumber(s(text.trimmed())) : dbc->ShowCustomersEnpByKey(s(text));
    });
    return found;
}

namespace {
// An empty box is refused and gets the focus.
bool refusedEmpty(QWidget* window, bool byNumber, QWidget* box, const QString& text) {
    if (!text.isEmpty())
        return false;
    refuse(window, byNumber ? QStringLiteral("会员编号不能为空") : QStringLiteral("会员名称不能为空"), box);
    return true;
}

// The lookup from a box.
std::optional<Records<CusRecord>> lookUp(QWidget* window, bool byNumber, QWidget* box, const QString& text) {
    if (refusedEmpty(window, byNumber, box, text))
        return std::nullopt;
    return findMembers(window, byNumber, text);
}
} // namespace

std::optional<Records<CusRecord>> findMembers(QWidget* window, bool byNumber, TextCombo* box) {
    return lookUp(window, byNumber, box, box->text());
}

std::optional<Records<CusRecord>> findMembers(QWidget* window, bool byNumber, QLineEdit* box) {
    return lookUp(window, byNumber, box, box->text());
}

// Every row goes to both models in the same step, so entry n of one and entry n of the other
// belong to the same member.
void loadMemberPickLists(TextListModel& numbers, TextListModel& names, const eTavecDBCall::RowSink& each) {
    numbers.beginFill();
    names.beginFill();
    const auto fill = [&] {
        newFacade()->ShowCustomersEnpRows([&](eTavecDBCall::RowTexts member) {
            numbers.append(member[1]);
            names.append(member[2]);
            if (each)
                each(member);
        });
    };
    const auto end = [&] {
        numbers.endFill();
        names.endFill();
    };
    try {
        fill();
    } catch (const db::DbError&) {
        // Pick lists that cannot be read stay empty rather than stop the window.
        end();
        // The read may fail after some rows were appended. Once the open fill is closed, a second,
        // empty fill replaces those rows, so no half-read list is offered.
        numbers.beginFill();
        names.beginFill();
        end();
        // A caller that passed `each` may hold a half-filled list of its own, so it gets the
        // failure and can undo that part.
        if (each)
            throw;
        return;
    }
    end();
}

MemberPicker::MemberPicker(QWidget* parent, Options options, HandOver handOver)
    : Dialog(parent, QStringLiteral("查询"), NoCloseBox), options_(std::move(options)),
      handOver_(std::move(handOver)) {
    setObjectName(options_.objectName);
    auto* layout = new QVBoxLayout(this);

    byNumber_ = makeOption(this, QStringLiteral("Option1"), QStringLiteral("会员卡号"));
    byName_ = makeOption(this, QStringLiteral("Option2"), QStringLiteral("会员名称"));
    byNumber_->setChecked(true);
    layout->addWidget(optionGroup(this, {byNumber_, byName_}));

    numberBox_ = new TextCombo(this, QStringLiteral("Combo1"));
    nameBox_ = new TextCombo(this, QStringLiteral("Combo2"));
    QWidget* numberFrame =
        labelledBox(this, QStringLiteral("Frame2"), QStringLiteral("请输入会员卡号"), numberBox_);
    QWidget* nameFrame =
        labelledBox(this, QStringLiteral("Frame3"), QStringLiteral("请输入会员名称"), nameBox_);
    // The number option was checked before the toggled handler below is connected, so the first
    // state has to be set by hand.
    nameFrame->setVisible(false);
    layout->addWidget(numberFrame);
    layout->addWidget(nameFrame);
    connect(byNumber_, &QRadioButton::toggled, this, [numberFrame, nameFrame](bool byNumber) {
        numberFrame->setVisible(byNumber);
        nameFrame->setVisible(!byNumber);
    });

    list_ = new ReportList(this, QStringLiteral("lstEnp"));
    if (options_.numberFirst)
        list_->setColumns({{options_.numberTitle}, {options_.nameTitle}});
    else
        list_->setColumns({{options_.nameTitle}, {options_.numberTitle}});
    layout->addWidget(list_);
    layout->addLayout(okLeaveRow(this, [this] {
        // A refused or failed search hands nothing over, so a row left from an earlier search is
        // not taken by mistake.
        if (!search())
            return;
        // With FirstRow an empty result gives -1, which handOverRow ignores.
        const int row =
            options_.okTakes == OkTakes::FirstRow ? (list_->count() > 0 ? 0 : -1) : list_->selectedRow();
        handOverRow(row);
    }));

    // Each box searches only while its own option is chosen, so a change in the hidden box does
    // not replace the members shown.
    numberBox_->setChangeHandler([this](const QString&) {
        if (byNumber_->isChecked())
            search();
    });
    nameBox_->setChangeHandler([this](const QString&) {
        if (byName_->isChecked())
            search();
    });
    // A double-click also arrives as a click first, so the callback can run twice for the same
    // member and must allow for that.
    connect(list_, &QTreeView::clicked, this, [this] {
        handOverRow(list_->selectedRow());
        if (options_.click == Click::HandOverAndLeave)
            leave();
    });
    list_->setDoubleClickHandler([this] {
        handOverRow(list_->selectedRow());
        leave();
    });

    numbers_ = new TextListModel(this);
    names_ = new TextListModel(this);
    guarded(this, [this] {
        // One read fills both pick lists and, when it opens with every
        // member, the list.
        if (options_.listOpenChargesFirst) {
            list_->beginFill();
            try {
                // Passing memberRows() makes a read failure throw. The list's open fill is then
                // abandoned, and the rethrown failure reaches guarded, skipping the setComboList
                // calls below.
                loadMemberPickLists(*numbers_, *names_, memberRows());
            } catch (...) {
                list_->abandonFill();
                throw;
            }
            list_->endFill();
        } else {
            loadMemberPickLists(*numbers_, *names_);
        }
        setComboList(numberBox_, numbers_);
        setComboList(nameBox_, names_);
    });
    // The card number is looked for first: its box takes the first key.
    numberBox_->setFocus();
}

bool MemberPicker::search() {
    const bool byNumber = byNumber_->isChecked();
    TextCombo* box = byNumber ? numberBox_ : nameBox_;
    const QString text = box->text();
    if (refusedEmpty(this, byNumber, box, text))
        return false;
    // The members found go from the statement's rows straight into the list.
    return guarded(this, [&] {
        // The sink offered here is left unused: memberRows() adds to the same list itself, because
        // it must put number and name in the column order.
        list_->fillRecordRows([&](const eTavecDBCall::RowSink&) {
            auto dbc = newFacade();
            return byNumber ? dbc->ShowCustomersEnpByNumberRows(s(text.trimmed()), memberRows())
                            : dbc->ShowCustomersEnpByKeyRows(s(text), memberRows());
        });
    });
}

// The returned sink holds a pointer to this picker and writes to its list, so it must be used
// while the picker lives and a fill is open.
eTavecDBCall::RowSink MemberPicker::memberRows() {
    return [this](eTavecDBCall::RowTexts member) {
        const std::string_view number = member[1], name = member[2];
        list_->addRecordRow(member[0],
                            {options_.numberFirst ? number : name, options_.numberFirst ? name : number});
    };
}

void MemberPicker::handOverRow(int row) {
    // Covers a click or OK without a usable row, and a picker opened without a callback.
    if (row < 0 || row >= list_->count() || !handOver_)
        return;
    // The two columns are 0 and 1, so 1 minus the number's column is the name's: with the name
    // first, the number is read from 1 and the name from 0.
    handOver_(list_->text(row, numberColumn()), list_->text(row, 1 - numberColumn()));
}

} // namespace tavik::ui
