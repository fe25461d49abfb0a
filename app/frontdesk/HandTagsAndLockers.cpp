// The main window's hand-tag and locker lists, with their add and modify
// dialogs. Both sides are built alike; NumberKind tells them apart.

#include "frontdesk/FrontDeskWindows.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavik::ui {

using frontdesk::NumberKind;

namespace {
// The order matters: the add dialog preselects the first entry. That text is also what rentLocker
// requires of a locker before renting it out.
const QStringList Statuses = {QStringLiteral("空闲"), QStringLiteral("使用"), QStringLiteral("停用")};

bool isHandTag(NumberKind kind) {
    return kind == NumberKind::HandTag;
}
// Gives the key under which registerNumbers stores the refresher of that kind, so the two have to
// agree.
Refresh refresherOf(NumberKind kind) {
    return isHandTag(kind) ? Refresh::SPShow : Refresh::CWShow;
}
QString numberCaption(NumberKind kind) {
    return isHandTag(kind) ? QStringLiteral("手牌号") : QStringLiteral("号码");
}

// Without a main window, as when a dialog is created directly by a test, there is no list to
// rebuild and the call does nothing.
void refreshList(NumberKind kind) {
    if (MainWindow* main = MainWindow::instance())
        main->refresh(refresherOf(kind));
}

// The outlet, the number and the status, in the list's order.
template <class R>
constexpr std::initializer_list<RecordText R::*> NumberColumns = {&R::Rshop, &R::BH, &R::Status};

// A range bound: a whole number the counter can step through.
std::optional<int> bound(const QString& text) {
    // "12" gives 12, while 12.5 and 40000 are refused. The range is checked before the cast
    // because converting a double that does not fit into an int is undefined.
    const auto number = numberOf(text);
    if (!number || *number != std::floor(*number) || *number < -32768 || *number > 32767)
        return std::nullopt;
    return static_cast<int>(*number);
}

// With nothing selected the operator gets a message and the list is still rebuilt; declining the
// confirmation leaves it as it is. The removal is not wrapped in guarded() here, so an exception
// goes to the caller and skips the refresh.
void remove(MainWindow& main, ListFrame& frame, NumberKind kind) {
    const auto id = frame.list()->selectedId();
    if (!id) {
        infoBox(&main, QStringLiteral("内容为空"));
        main.refresh(refresherOf(kind));
        return;
    }
    if (!confirmDelete(&main))
        return;
    auto dbc = newFacade();
    if (isHandTag(kind))
        dbc->RemoveSP(*id);
    else
        dbc->RemoveCW(*id);
    main.refresh(refresherOf(kind));
}

// Add and Modify do not refresh the list here, because the dialogs do so themselves after a
// successful save. Modify without a selected row does nothing, whereas Delete shows a message.
void numberToolbar(MainWindow& main, ListFrame& frame, Button button, NumberKind kind) {
    switch (button) {
    case Button::Add: {
        NumberAddDialog add(&main, kind);
        add.exec();
        break;
    }
    case Button::Modify:
        if (auto id = frame.list()->selectedId()) {
            NumberModifyDialog modify(&main, kind, *id);
            modify.exec();
        }
        break;
    case Button::Delete:
        remove(main, frame, kind);
        break;
    default: // 查询, 查看 and 导出 have nothing to do here
        break;
    }
}
} // namespace

// Builds one form for both kinds; `kind` decides the object name, the number caption and later
// which table save() writes to. The single box and the two range boxes are all created, and the
// option buttons switch which of them can be typed in.
NumberAddDialog::NumberAddDialog(QWidget* parent, NumberKind kind)
    : Dialog(parent, QStringLiteral("新增"), NoCloseBox), kind_(kind) {
    setObjectName(isHandTag(kind) ? QStringLiteral("frmSPAdd") : QStringLiteral("frmCWAdd"));
    holdEntries();
    FormGrid grid(this, 1);
    outlet_ = grid.add(QStringLiteral("分店名称"), makeCombo(this, QStringLiteral("Combo1")));
    one_ = new QRadioButton(QStringLiteral("单个添加"), this);
    one_->setObjectName(QStringLiteral("Option1"));
    one_->setChecked(true);
    range_ = new QRadioButton(QStringLiteral("批量添加"), this);
    range_->setObjectName(QStringLiteral("Option2"));
    auto* options = new QHBoxLayout;
    options->addWidget(one_);
    options->addWidget(range_);
    options->addStretch();
    grid.addWide(options);
    single_ = makeAmount(this, QStringLiteral("Text2"));
    from_ = makeAmount(this, QStringLiteral("Text1"));
    to_ = makeAmount(this, QStringLiteral("Text3"));
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(new QLabel(numberCaption(kind), this));
    numbers->addWidget(single_);
    numbers->addWidget(new QLabel(QStringLiteral("从"), this));
    numbers->addWidget(from_);
    numbers->addWidget(new QLabel(QStringLiteral("至"), this));
    numbers->addWidget(to_);
    grid.addWide(numbers);
    status_ =
        grid.add(QStringLiteral("状态"), makeCombo(this, QStringLiteral("Combo2"), Statuses, Statuses[0]));
    grid.addWide(okLeaveRow(
        this, [this] { save(); }, &ok_));
    setLayout(grid.layout());

    for (QLineEdit* box : {single_, from_, to_}) {
        box->setMaxLength(50);
        keepNumeric(box, QStringLiteral("1"));
    }
    // Has to match the option checked above: "单个添加" starts checked, so the range boxes start
    // disabled.
    from_->setEnabled(false);
    to_->setEnabled(false);
    // clicked is emitted for a user's click but not for setChecked(), so code that switches the
    // option by setChecked() has to enable and disable the boxes itself.
    connect(one_, &QRadioButton::clicked, this, [this] {
        single_->setEnabled(true);
        from_->setEnabled(false);
        to_->setEnabled(false);
    });
    connect(range_, &QRadioButton::clicked, this, [this] {
        single_->setEnabled(false);
        from_->setEnabled(true);
        to_->setEnabled(true);
    });
    guarded(this, [this] { setComboItems(outlet_, outletNames()); });
}

// Checks only the boxes of the chosen option, so whatever is left in the disabled ones does not
// matter. Each failed check or write returns early, leaving OK enabled for another try.
void NumberAddDialog::save() {
    const QString outlet = outlet_->currentText(), status = status_->currentText();
    if (!allFilled(this, {{outlet_, QStringLiteral("所属分部不能为空")}}))
        return;
    if (one_->isChecked()) {
        if (!allFilled(this, {{single_, QStringLiteral("编号不能为空")}}))
            return;
        const bool saved = guarded(this, [&] {
            auto dbc = newFacade();
            if (isHandTag(kind_))
                dbc->AddSP(s(single_->text()), s(outlet), s(status));
            else
                dbc->AddCW(s(single_->text()), s(outlet), s(status));
        });
        if (!saved)
            return;
    } else {
        if (!allFilled(this,
                       {{from_, QStringLiteral("编号不能为空")}, {to_, QStringLiteral("编号不能为空")}}))
            return;
        // The bounds are checked one after the other, so that the refusal can point to the box
        // that is wrong.
        const auto first = bound(from_->text());
        if (!first)
            return refuse(this, QStringLiteral("类型错误"), from_);
        const auto last = bound(to_->text());
        if (!last)
            return refuse(this, QStringLiteral("类型错误"), to_);
        // The whole range is one unit of work: 5 to 8 adds four numbers, or none if one of the
        // writes throws.
        if (!guarded(this, [&] { frontdesk::addNumberRange(kind_, *first, *last, outlet, status); }))
            return;
    }
    // Reached only after a successful write. The dialog stays open, and disabling OK keeps a
    // second click from storing the same numbers again.
    entriesStored();
    ok_->setEnabled(false);
    refreshList(kind_);
}

// Lays out the form first and then fills it from the row with this ID, since the boxes have to
// exist before the stored values can be put in.
NumberModifyDialog::NumberModifyDialog(QWidget* parent, NumberKind kind, Id id)
    : Dialog(parent, QStringLiteral("修改"), NoCloseBox), kind_(kind), id_(id) {
    setObjectName(isHandTag(kind) ? QStringLiteral("frmSPMo") : QStringLiteral("frmCWMo"));
    holdEntries();
    FormGrid grid(this, 1);
    outlet_ = grid.add(QStringLiteral("分店名称"), makeCombo(this, QStringLiteral("Combo1")));
    number_ = grid.add(numberCaption(kind), makeAmount(this, QStringLiteral("Text2")));
    number_->setMaxLength(50);
    status_ = grid.add(QStringLiteral("状态"), makeCombo(this, QStringLiteral("Combo2"), Statuses));
    grid.addWide(okLeaveRow(
        this, [this] { save(); }, &ok_));
    setLayout(grid.layout());
    // The generic lambda lets one piece of code fill the boxes from a hand-tag or a locker result.
    // If the row is gone, the boxes are left untouched. setEditText shows a stored text even when
    // it is not among the combo's entries, but in Qt it acts only on an editable combo box.
    guarded(this, [this] {
        auto dbc = newFacade();
        auto show = [this](const auto& found) {
            if (found)
                for (const auto& r : *found) {
                    number_->setText(q(r.BH));
                    outlet_->setEditText(q(r.Rshop));
                    status_->setEditText(q(r.Status));
                }
        };
        if (isHandTag(kind_))
            show(dbc->ShowSPByID(id_));
        else
            show(dbc->ShowCWByID(id_));
    });
}

void NumberModifyDialog::save() {
    const QString outlet = outlet_->currentText(), number = number_->text(), status = status_->currentText();
    // A hand tag's outlet may stay empty.
    if (!isHandTag(kind_) && !allFilled(this, {{outlet_, QStringLiteral("所属分部不能为空")}}))
        return;
    // numberAtSave is asked only once the box is known to be filled, so an empty number gets the
    // message for empty boxes.
    if (!allFilled(this, {{number_, QStringLiteral("编号不能为空")}}) || !numberAtSave(this, number_))
        return;
    const bool saved = guarded(this, [&] {
        auto dbc = newFacade();
        if (isHandTag(kind_))
            dbc->ModifySP(id_, s(outlet), s(number), s(status));
        else
            dbc->ModifyCW(id_, s(outlet), s(number), s(status));
    });
    if (!saved)
        return;
    // As in the add dialog, this is reached only after the write went through; a failed one
    // returns above with the entries and OK as they were.
    entriesStored();
    ok_->setEnabled(false);
    refreshList(kind_);
}

namespace {
// Connects both kinds to the main window: a refresher that fills the list and a toolbar handler
// for each. The handlers capture nothing and work on the window and frame passed in, so they do
// not depend on the lifetime of a particular window.
void registerNumbers() {
    registerRefresher(Refresh::SPShow, [](MainWindow&, ListFrame& frame) {
        // Rows are handed to the sink as the library reads them, with the fields in NumberColumns
        // order; changing that order without the list's headings would put values under the wrong
        // ones.
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowSPRows(NumberColumns<SPRecord>, row);
        });
    });
    registerRefresher(Refresh::CWShow, [](MainWindow&, ListFrame& frame) {
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowCWRows(NumberColumns<CWRecord>, row);
        });
    });
    // The toolbar's name alone decides the kind: Toolbar15 works on hand tags and Toolbar18 on
    // lockers, through the same numberToolbar.
    registerToolbarHandler(QStringLiteral("Toolbar15"),
                           [](MainWindow& main, ListFrame& frame, Button button) {
                               numberToolbar(main, frame, button, NumberKind::HandTag);
                           });
    registerToolbarHandler(QStringLiteral("Toolbar18"),
                           [](MainWindow& main, ListFrame& frame, Button button) {
                               numberToolbar(main, frame, button, NumberKind::Locker);
                           });
}
} // namespace
// Nothing else here calls registerNumbers, so without this line neither the lists nor their
// toolbars would be connected.
TAVIK_REGISTER(registerNumbers);

} // namespace tavik::ui
