// The goods that points can be exchanged for.

#include "main/Registry.h"
#include "members/MemberWindows.h"
#include "ui/Controls.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

// The toolbar is built before list_, which works because its handler reaches the list through
// this, and only when a button is pressed. The double click handler and the fill need list_
// itself, so they come after it. A double click and the modify button share modify().
GoodsWindow::GoodsWindow(QWidget* parent) : Dialog(parent, QStringLiteral("兑换商品设置")) {
    setObjectName(QStringLiteral("frmDHSP"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = makeToolbar(
        this, QStringLiteral("Toolbar9"),
        {Button::Add, Button::View, Button::Modify, Button::Export, Button::Print, Button::Delete},
        [this](Button button) {
            if (button == Button::Add) {
                // No ID means new goods. The dialog calls showGoods itself after storing, so the
                // list needs no refresh here.
                GoodsDialog add(this, std::nullopt);
                add.exec();
            } else if (button == Button::Modify) {
                modify();
            } else if (button == Button::Delete) {
                remove();
            }
        });
    layout->addWidget(bar);
    list_ = new ReportList(this, QStringLiteral("lstDealer"));
    list_->setColumns(
        columnsOf({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("库存数量"),
                   QStringLiteral("兑换积分"), QStringLiteral("备注")}));
    list_->setDoubleClickHandler([this] { modify(); });
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(leaveButton(this, QStringLiteral("Command2")));
    layout->addLayout(row);
    guarded(this, [this] { showGoods(); });
}

// The key of a row is the record's ID, not the goods number shown in the first column, so modify
// and remove do not depend on that number being unique. The cells follow the column order set in
// the constructor.
void GoodsWindow::showGoods() {
    list_->beginFill();
    if (auto found = newFacade()->ShowSPDH())
        for (const auto& g : *found)
            list_->addRow(toKey(q(g.ID)), {q(g.BH), q(g.MC), q(g.SL), q(g.JF), q(g.Descri)});
    list_->endFill();
}

// Does nothing without a selected row, since the dialog would take a missing ID as a request to
// add goods.
void GoodsWindow::modify() {
    if (auto id = list_->selectedId()) {
        GoodsDialog dialog(this, *id);
        dialog.exec();
    }
}

// There are three ways through: no selection shows a message and still reloads the list, a
// declined question returns with the list untouched, and a confirmed one deletes and then reloads.
void GoodsWindow::remove() {
    const auto id = list_->selectedId();
    if (!id)
        infoBox(this, QStringLiteral("内容为空"));
    else if (!confirmDelete(this))
        return;
    guarded(this, [&] {
        // The ID is tested again because the path without a selection also gets here, and
        // dereferencing an empty optional is undefined.
        if (id)
            newFacade()->DeleteDHSP(*id);
        showGoods();
    });
}

// As with the categories, an empty ID means add and a value means modify. The choice also reaches
// into save, where it decides how a wrong number is handled and which call stores the goods.
GoodsDialog::GoodsDialog(GoodsWindow* owner, std::optional<Id> id)
    : Dialog(owner, id ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), owner_(owner),
      id_(id) {
    setObjectName(id ? QStringLiteral("frmDHSPUpdate") : QStringLiteral("frmDHSPAdd"));
    holdEntries();
    FormGrid grid(this, 1);
    code_ = grid.add(QStringLiteral("商品编号"), makeEdit(this, QStringLiteral("Text1")));
    name_ = grid.add(QStringLiteral("商品名称"), makeEdit(this, QStringLiteral("Text2")));
    stock_ =
        grid.add(QStringLiteral("库存数量"), makeEdit(this, QStringLiteral("Text3"), QStringLiteral("1")));
    points_ =
        grid.add(QStringLiteral("兑付积分"), makeEdit(this, QStringLiteral("Text4"), QStringLiteral("0")));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text5")));
    grid.addWide(okLeaveRow(this, [this] { save(); }));
    setLayout(grid.layout());
    // New goods start with one in stock; stored ones show their own count.
    if (!id_)
        markDefault(stock_);
    else
        guarded(this, [this] {
            // If no record is found, the boxes keep their start values, 1 for the stock and 0 for
            // the points.
            if (auto found = newFacade()->ShowSPDHByID(*id_))
                for (const auto& g : *found) {
                    code_->setText(q(g.BH));
                    name_->setText(q(g.MC));
                    stock_->setText(q(g.SL));
                    points_->setText(q(g.JF));
                    remark_->setText(q(g.Descri));
                }
        });
}

// Checks the entries in the order they stand on the form and stops at the first one refused. The
// write comes only after all of them.
void GoodsDialog::save() {
    // The add dialog puts a wrong number back to its start value; the modify
    // dialog keeps what was typed and puts the focus on it.
    const auto refuseNumber = [this](const QString& message, QLineEdit* box, const QString& start) {
        refuse(this, message, id_ ? box : nullptr);
        if (!id_)
            putBack(box, start);
    };
    if (!allFilled(
            this, {{code_, QStringLiteral("商品编号不能为空")}, {name_, QStringLiteral("商品名称不能为空")}}))
        return;
    // If "abc" is typed as the stock, the add dialog shows the message and returns the box to 1,
    // while the modify dialog leaves "abc" there to be corrected.
    if (!isNumeric(stock_->text()))
        return refuseNumber(QStringLiteral("库存数量应为数字"), stock_, QStringLiteral("1"));
    // Empty points are caught before the number test so that they get their own message.
    if (!allFilled(this, {{points_, QStringLiteral("兑付积分不能为空")}}))
        return;
    if (!isNumeric(points_->text()))
        return refuseNumber(QStringLiteral("兑付积分应为数字"), points_, QStringLiteral("0"));
    const bool saved = guarded(this, [this] {
        auto dbc = newFacade();
        // The two calls order their texts differently: ModifySPDH takes code, name, stock, points,
        // remark, but AddSPDH takes stock, name, code, points, remark. All of them come from s(),
        // so the compiler would not notice two swapped arguments.
        if (id_)
            dbc->ModifySPDH(*id_, s(code_->text()), s(name_->text()), s(stock_->text()), s(points_->text()),
                            s(remark_->text()));
        else
            dbc->AddSPDH(s(stock_->text()), s(name_->text()), s(code_->text()), s(points_->text()),
                         s(remark_->text()));
        owner_->showGoods();
    });
    // The dialog closes only when both the write and the owner's reload went through; otherwise
    // the entries stay on screen.
    if (saved)
        leave();
}

namespace {
// The registered name matches the objectName set in the window's constructor.
void registerGoods() {
    registerDialog<GoodsWindow>(QStringLiteral("frmDHSP"));
}
} // namespace
TAVIK_REGISTER(registerGoods);

} // namespace tavik::ui
