// Member categories: the list and its add and modify dialogs.

#include "main/Registry.h"
#include "members/MemberWindows.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

// The list gets its columns before the fill at the end, because showCategories writes into list_.
// The six captions stand in the same order as the cells showCategories adds, so a column added or
// moved here has to change there too.
CategoryListWindow::CategoryListWindow(QWidget* parent) : Dialog(parent, QStringLiteral("会员类别")) {
    setObjectName(QStringLiteral("frmHuiYuan"));
    auto* layout = new QVBoxLayout(this);
    list_ = new ReportList(this, QStringLiteral("lstHY"));
    list_->setColumns(
        columnsOf({QStringLiteral("会员类别"), QStringLiteral("收费形式"), QStringLiteral("收费标准"),
                   QStringLiteral("会籍周期"), QStringLiteral("折扣率"), QStringLiteral("备注")}));
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addWidget(makeButton(this, QStringLiteral("Command3"), QStringLiteral("增加"), [this] {
        // Passing nullopt puts the dialog in add mode. It reloads this list itself after storing,
        // so nothing is left to do once exec returns.
        CategoryDialog add(this, std::nullopt);
        add.exec();
    }));
    row->addWidget(makeButton(this, QStringLiteral("Command1"), QStringLiteral("修改"), [this] {
        // Without a selected row there is no ID to load, so the button does nothing.
        if (auto id = list_->selectedId()) {
            CategoryDialog modify(this, *id);
            modify.exec();
        }
    }));
    row->addWidget(
        makeButton(this, QStringLiteral("Command4"), QStringLiteral("删除"), [this] { remove(); }));
    auto* leaving = leaveButton(this, QStringLiteral("Command2"));
    makeDefault(leaving);
    row->addWidget(leaving);
    layout->addLayout(row);
    guarded(this, [this] { showCategories(); });
}

// Each row carries the record's ID as its key, and modify and remove get that ID back through
// selectedId. A null result adds no rows but still reaches endFill, so the fill is closed either
// way.
void CategoryListWindow::showCategories() {
    list_->beginFill();
    if (auto found = newFacade()->HYSearch())
        for (const auto& c : *found)
            list_->addRow(toKey(q(c.ID)),
                          {q(c.HName), q(c.SFXS), q(c.Price), q(c.ZQ), q(c.ZKL), q(c.Descri)});
    list_->endFill();
}

// With nothing selected this asks no question and deletes nothing; it only reloads the list.
// Declining the question leaves the list as it is.
void CategoryListWindow::remove() {
    const auto id = list_->selectedId();
    if (!id) {
        guarded(this, [this] { showCategories(); });
        return;
    }
    if (!confirmDelete(this))
        return;
    // The delete and the reload share one guarded step, so the list is read again only after
    // DeleteHY has returned.
    guarded(this, [&] {
        newFacade()->DeleteHY(*id);
        showCategories();
    });
}

// The optional ID decides the mode for the dialog's whole life: empty means add, a value means
// modify. It picks the caption, the object name and the period label here, whether stored values
// are loaded, and which call save makes. The owner is kept so that save can refresh its list.
CategoryDialog::CategoryDialog(CategoryListWindow* owner, std::optional<Id> id)
    : Dialog(owner, id ? QStringLiteral("修改") : QStringLiteral("增加"), NoCloseBox), owner_(owner),
      id_(id) {
    setObjectName(id ? QStringLiteral("frmHYUpdate") : QStringLiteral("frmHYAdd"));
    holdEntries();
    FormGrid grid(this, 1);
    name_ = grid.add(QStringLiteral("会员类别"), makeEdit(this, QStringLiteral("Text1")));
    form_ = grid.add(QStringLiteral("收费形式"), makeCombo(this, QStringLiteral("Combo1"),
                                                           {QStringLiteral("包时"), QStringLiteral("计次")},
                                                           QStringLiteral("包时"), true));
    fee_ = grid.add(QStringLiteral("收费标准(元)"), makeEdit(this, QStringLiteral("Text2")));
    period_ = grid.add(id ? QStringLiteral("会籍周期(月)") : QStringLiteral("会籍周期"),
                       makeEdit(this, QStringLiteral("Text3")));
    discount_ =
        grid.add(QStringLiteral("折扣率"), makeAmount(this, QStringLiteral("Text5"), QStringLiteral("1")));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text4")));
    grid.addWide(okLeaveRow(this, [this] { save(); }));
    setLayout(grid.layout());
    // The result is dropped here, as leaving the box only gives an early warning. The check that
    // blocks storing is the second call, in save.
    onLeave(discount_, [this] { discountInRange(); });
    // A new category is at full price until told otherwise; a stored one shows its own rate.
    if (!id_)
        markDefault(discount_);
    else
        guarded(this, [this] {
            // If no record comes back, the boxes keep the start values they were built with.
            if (auto found = newFacade()->HYSearchByID(*id_))
                for (const auto& c : *found) {
                    name_->setText(q(c.HName));
                    fee_->setText(q(c.Price));
                    period_->setText(q(c.ZQ));
                    remark_->setText(q(c.Descri));
                    discount_->setText(q(c.ZKL));
                    // setEditText changes only the text shown and selects no item, so a stored
                    // form that is neither of the two offered still appears as it was stored. save
                    // reads it back with currentText.
                    form_->setEditText(q(c.SFXS));
                }
        });
}

// Text that gives no number and a number out of range get different messages. The lower bound is
// excluded and the upper one included: 0.85 and 1 pass, while 0 and 1.2 are refused. A rate of 1
// is full price.
bool CategoryDialog::discountInRange() {
    const auto rate = members::singleOf(discount_->text());
    if (!rate)
        refuse(this, QStringLiteral("类型错误"), discount_);
    else if (*rate <= 0.0f || *rate > 1.0f)
        refuse(this, QStringLiteral("折扣率应在0-1之间"), discount_);
    else
        return true;
    return false;
}

// The checks run from left to right and stop at the first refusal, so one message shows at a time
// and nothing is written until all have passed. The period is not among the required entries
// because an empty one is filled in below.
void CategoryDialog::save() {
    if (!allFilled(this, {{name_, QStringLiteral("会员类别不能为空")},
                          {form_, QStringLiteral("收费形式不能为空")},
                          {fee_, QStringLiteral("收费标准不能为空")}}) ||
        !numberAtSave(this, fee_))
        return;
    // This has to come before the number check on the period, which then sees 1 instead of an
    // empty text. The user also sees the 1 that will be stored.
    if (period_->text().isEmpty())
        period_->setText(QStringLiteral("1"));
    // Checkout applies the rate to prices, so one outside 0-1 is never stored,
    // however the dialog was confirmed.
    if (!numberAtSave(this, period_) || !discountInRange())
        return;
    // The flag covers both the write and the reload of the owner's list. If either fails, the
    // dialog stays open with the entries still in it.
    const bool saved = guarded(this, [this] {
        auto dbc = newFacade();
        // Both calls take the texts in the same order, with the form last after the discount; the
        // update only puts the ID in front.
        if (id_)
            dbc->UpdateHY(*id_, s(name_->text()), s(fee_->text()), s(period_->text()), s(remark_->text()),
                          s(discount_->text()), s(form_->currentText()));
        else
            dbc->AddHY(s(name_->text()), s(fee_->text()), s(period_->text()), s(remark_->text()),
                       s(discount_->text()), s(form_->currentText()));
        owner_->showCategories();
    });
    if (saved)
        leave();
}

namespace {
// The window is registered under the same name that its constructor sets as objectName.
void registerCategories() {
    registerDialog<CategoryListWindow>(QStringLiteral("frmHuiYuan"));
}
} // namespace
TAVIK_REGISTER(registerCategories);

} // namespace tavik::ui
